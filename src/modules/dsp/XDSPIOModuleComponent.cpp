/*
 * Implements the device IO modules of a DSP schematic. Clone and initialize copy or reset the
 * counts of physically backed inputs and outputs. Loading properties blanks two slots when the
 * family shows device IO on its IO modules. DXF export draws an "Active Physical IO" band and
 * recolours the backed points. Label changes take two steps: a check that applies the shared Dante
 * rule to a Dante module's inputs, and a follow-up that hands the new label to the parent as the
 * mirror point on the device.
 */
#include "modules/dsp/XDSPIOModuleComponent.h"
#include "modules/dsp/XDSPDanteLabelCheck.h"
#include "modules/family/XDSPFamily.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"

namespace
{
    constexpr juce::uint32 C_activePointColour = 0xFF00EE33u;
}

XDSPIOModuleComponent::XDSPIOModuleComponent (VelmarIOType type) : systemIOType (type) {}

XDSPIOModuleComponent::~XDSPIOModuleComponent() = default;

void XDSPIOModuleComponent::XobjectInitialize()
{
    physicalInputConnections = 0;
    physicalOutputConnections = 0;
    XDSPCompilableComponent::XobjectInitialize();
}

void XDSPIOModuleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is copied even when the target is of another type; only the counts need the
    // cast.
    XDSPCompilableComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XDSPIOModuleComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPIOModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->physicalInputConnections = physicalInputConnections;
    other->physicalOutputConnections = physicalOutputConnections;
}

bool XDSPIOModuleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XDSPCompilableComponent::XloadPropertyAttributes (list, first, second);
    // The device gives the point counts of its family's IO modules.
    if (XgetFamily().XshowsDeviceIOOnIOModules())
        for (int property : { 10, 11 })
        {
            // Slots 10 and 11 are replaced by empty data that carries only the property ID, which
            // clears whatever the base call put there.
            auto& slot = list.slots[property];
            slot = XPropertyData();
            slot.propertyID = property;
        }
    return true;
}

bool XDSPIOModuleComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                                juce::Point<int>* size, juce::uint32& handle, juce::uint32 colour)
{
    if (! XDSPCompilableComponent::XprintDXFAttribute (stream, origin, size, handle, colour))
        return false;
    // The bar height follows the larger of the two counts; with neither count positive, or no
    // origin, nothing extra is drawn.
    const juce::int64 rows = juce::jmax (physicalInputConnections, physicalOutputConnections);
    if (rows <= 0 || origin == nullptr)
        return true;

    XDxfDocWriter::XwriteString (stream, handle, "Active Physical IO", { x + origin->x, origin->y - y - 25 }, width, 6, 5.0f,
                                 VELMAR_DXF_MIDDLE_CENTER, 0x00EE33u);
    // Ten units per row less one, so 4 rows give a 39-unit bar; the 64-bit product is capped at
    // the int maximum before the cast.
    const auto barHeight = (int) juce::jmin ((juce::int64) std::numeric_limits<int>::max(), 10 * rows - 1);
    XDxfDocWriter::XwriteFillRectangle (stream, handle, { x + origin->x + 16, origin->y - y - 35 }, width - 32, barHeight, 3,
                                        0x6F6F6Fu);
    // Only the first physicalInputConnections points are recoloured, never past the end of the
    // list, and null entries are skipped.
    for (int i = 0; i < physicalInputConnections && i < inputPoints.size(); ++i)
        if (auto* point = inputPoints.getUnchecked (i))
            point->labelColour = C_activePointColour;
    for (int i = 0; i < physicalOutputConnections && i < outputPoints.size(); ++i)
        if (auto* point = outputPoints.getUnchecked (i))
            point->labelColour = C_activePointColour;
    return true;
}

bool XDSPIOModuleComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* point,
                                                                         XComponent* origin, juce::String& label,
                                                                         juce::String& refusal)
{
    auto* io = dynamic_cast<XIO*> (point);
    // Only a Dante module (system type 2) checks an input point here, comparing it against its own
    // inputs of point type 0; every other case goes to the base check.
    if (io != nullptr && systemIOType == 2 && io->XisInput())
        return XcheckDanteOutputLabel (*io, inputPoints, 0, label, refusal);
    return XDSPCompilableComponent::XtriggerConnectivityComponentCheckLabelName (propagate, origin, point, label, refusal);
}

bool XDSPIOModuleComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point,
                                                                                    XComponent* origin, juce::String& label)
{
    auto* io = dynamic_cast<XIO*> (point);
    auto* up = XgetParentComponent();
    if (io == nullptr || up == nullptr)
        return true;
    // The point must sit in this module's list for its direction; a point held by another owner is
    // ignored.
    const bool input = io->XisInput() && inputPoints.contains (io);
    const bool output = io->XisOutput() && outputPoints.contains (io);
    if (! input && ! output)
        return true;

    // The mirror point is a copy with its direction flipped, since a module input stands for a
    // device output and the reverse, and its type is set to the module's system IO type.
    XIO temporary;
    io->XobjectClone (&temporary, false);
    temporary.ioBehavior = input ? VELMAR_IO_OUTPUT : VELMAR_IO_INPUT;
    temporary.pointType = systemIOType;
    // The parent receives the copy, not the module's own point, and the copy lives only for this
    // call.
    up->XtriggerConnectivityComponentLabelChange (false, &temporary, origin, true, label);
    return true;
}
