/*
 * Implements the older-family device base: device questions are answered from the definition cast
 * to the older-family type, with fixed defaults when the cast fails. Point counts come from the
 * definition for audio, Dante and logic inputs and outputs, and otherwise from the mapped physical
 * device. Editors follow the first child's kind: a schematic or mini page gets one editor, while
 * PC, touch and Orvane control pages get one editor per page in display order. The push only sets
 * up the mapped Dante unit's channels.
 */
#include "devices/XKalimbreBaseDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "containers/XControlPanelWebContainer.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "model/XIOKinds.h"

namespace
{
    // IO types counted from the definition.
    constexpr VelmarIOType C_kalDanteIO = 2;
    // These IO type values must match the ones the physical side uses for audio and logic points.
    constexpr VelmarIOType C_kalAudioIO = 4;
    constexpr VelmarIOType C_kalLogicIO = 5;

    // The page kind of a child that gets a page editor, and that editor's object ID; 0 for
    // any other child.
    VelmarObjectID xkalPageEditorID (XBaseObject* child)
    {
        // PC pages get the PC editor; touch and Orvane control pages share the touch editor.
        if (dynamic_cast<XControlPanelPCContainer*> (child) != nullptr)
            return XKalimbreBaseDevice::C_pcPanelEditorID;
        if (dynamic_cast<XControlPanelTouchContainer*> (child) != nullptr
            || dynamic_cast<XOrvaneControlPanelContainer*> (child) != nullptr)
            return XKalimbreBaseDevice::C_touchPanelEditorID;
        return 0;
    }

    bool xkalSameKind (XBaseObject* a, XBaseObject* b)
    {
        // Compares exact dynamic types, so a subclass of the first child's type does not count as
        // the same kind.
        return a != nullptr && b != nullptr && typeid (*a) == typeid (*b);
    }
}

// ---- object and component ----

void XKalimbreBaseDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XModuleConnectivityComponent::XobjectClone (target, flag);
    // A target of the wrong type is only logged; the base clone has already run.
    if (dynamic_cast<XKalimbreBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XKalimbreBaseDevice::XobjectClone: Invalid object type!");
}

void XKalimbreBaseDevice::XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                                        bool newItem, int& itemNumber, int& subNumber)
{
    // A null row is logged and nothing is added, not even the base component's row.
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreBaseDevice::XfillBOMList: null bomData");
        return;
    }
    xfillMakerAndModel (*row);
    XModuleConnectivityComponent::XfillBOMList (row, add, added, rows, newItem, itemNumber, subNumber);
}

// ---- design device: answers of the definition ----

XKalimbreDeviceDefinition* XKalimbreBaseDevice::XgetKalimbreDefinition() const
{
    // Null when the definition is missing or belongs to another family; every answer below falls
    // back on that.
    return dynamic_cast<XKalimbreDeviceDefinition*> (definition);
}

const XManufacturerDefinition* XKalimbreBaseDevice::xmodelDefinition() const
{
    return XgetKalimbreDefinition();
}

VelmarDSPType XKalimbreBaseDevice::XgetDSPDeviceType()
{
    auto* device = XgetKalimbreDefinition();
    // With no older-family definition the type is 0.
    return (VelmarDSPType) (device != nullptr ? device->dspDeviceType : 0);
}

juce::String XKalimbreBaseDevice::XgetDeviceModel()
{
    if (auto* device = XgetKalimbreDefinition())
        return device->name;
    return XBaseDevice::XgetDeviceModel();
}

juce::String XKalimbreBaseDevice::XgetDevicePhysicalModelName()
{
    auto* device = XgetKalimbreDefinition();
    return device != nullptr ? device->physicalModel : juce::String();
}

juce::String XKalimbreBaseDevice::XgetDevicePhysicalProcessorName()
{
    auto* device = XgetKalimbreDefinition();
    return device != nullptr ? device->processorName : juce::String();
}

bool XKalimbreBaseDevice::XisDeviceFixedArchitecture()
{
    auto* device = XgetKalimbreDefinition();
    // A device without a definition is treated as fixed architecture.
    return device == nullptr || device->fixedArchitecture;
}

bool XKalimbreBaseDevice::XisSupportImportDesign()
{
    auto* device = XgetKalimbreDefinition();
    return device != nullptr && device->exportDesign;
}

bool XKalimbreBaseDevice::XisSupportExportDesign()
{
    auto* device = XgetKalimbreDefinition();
    return device != nullptr && device->importDesign;
}

bool XKalimbreBaseDevice::XisSupportConfigMapping()
{
    auto* device = XgetKalimbreDefinition();
    return device != nullptr && device->configMapping;
}

bool XKalimbreBaseDevice::XisSupportControlMapping()
{
    auto* device = XgetKalimbreDefinition();
    return device != nullptr && device->controlMapping;
}

int XKalimbreBaseDevice::XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour)
{
    // The definition answers only input and output counts; any other behaviour, or no definition,
    // falls through to the mapped device. For example, type 4 as input gives numIn.
    if (auto* device = XgetKalimbreDefinition(); device != nullptr
        && (behaviour == VELMAR_IO_INPUT || behaviour == VELMAR_IO_OUTPUT))
    {
        const bool input = behaviour == VELMAR_IO_INPUT;
        switch (type)
        {
            case C_kalAudioIO: return input ? device->numIn : device->numOut;
            case C_kalDanteIO: return input ? device->numNetIn : device->numNetOut;
            case C_kalLogicIO: return input ? device->numLogIn : device->numLogOut;
            // Types other than audio, Dante and logic also fall through to the mapped device even
            // when a definition exists.
            default: break;
        }
    }
    return mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetNumIOPoints (type, behaviour) : 0;
}

// Each generated getter returns one definition field, or 0 without an older-family definition.
#define XKALIMBRE_FIELD(Operation, Field)                          \
    juce::uint16 XKalimbreBaseDevice::Operation()                 \
    {                                                              \
        auto* device = XgetKalimbreDefinition();                   \
        return device != nullptr ? device->Field : (juce::uint16) 0; \
    }

XKALIMBRE_FIELD (XgetDeviceMaxAudioIO, maxAudioIO)
XKALIMBRE_FIELD (XgetDeviceMaxNetworkAudioIO, maxNetworkAudioIO)
XKALIMBRE_FIELD (XgetDeviceMaxLogicIO, maxLogicIO)
XKALIMBRE_FIELD (XgetDeviceMaxReservedIO, maxReservedIO)
XKALIMBRE_FIELD (XgetDeviceMaxHWChannel, maxHWChannels)
XKALIMBRE_FIELD (XgetDeviceHWModuleID, hwModuleID)
XKALIMBRE_FIELD (XgetDeviceMaxCPUChannel, maxCPUChannels)
XKALIMBRE_FIELD (XgetDeviceCPUModuleID, cpuModuleID)
XKALIMBRE_FIELD (XgetDeviceMaxSysChannel, maxSysChannels)
XKALIMBRE_FIELD (XgetDeviceSysModuleID, sysModuleID)
#undef XKALIMBRE_FIELD

// ---- Dante channels of the mapped unit ----

bool XKalimbreBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool, juce::String&)
{
    // Only a mapped Dante unit gets its channels set; without one the push still succeeds.
    if (auto* device = xdanteDevice())
        xpushDanteChannels (*device, true);
    return true;
}

// ---- editors ----

bool XKalimbreBaseDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                               juce::Array<XBaseObject*>& editors)
{
    // The first child decides which editors open; an empty device has no first child and ends in
    // the logged failure.
    auto* first = children.isEmpty() ? nullptr : children.getFirst();
    auto single = [&] (VelmarObjectID editorID, XBaseContainer* page)
    {
        // Kind 0 marks a single editor and is set even when that editor cannot be made.
        kind = 0;
        auto* editor = XBaseObject::XcreateObject (editorID, owner, page);
        if (editor == nullptr)
            return false;
        editors.add (editor);
        return true;
    };
    if (auto* schematic = dynamic_cast<XSchematicContainer*> (first))
        return single (C_schematicEditorID, schematic);
    if (auto* mini = dynamic_cast<XControlPanelMiniContainer*> (first))
        return single (C_miniPanelEditorID, mini);

    const auto editorID = xkalPageEditorID (first);
    if (editorID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreBaseDevice::XcreateObjectEditor: Not able to obtain child for device");
        kind = 0;
        return false;
    }
    // Kind 1 marks a set of page editors, even if none of them can be made.
    kind = 1;
    // Display orders 0, 1, 2 ... up to the first number no child has; children of another
    // kind take their number but get no editor.
    auto withOrder = [this] (juce::int64 order) -> XBaseObject*
    {
        for (auto* child : children)
            if (child != nullptr && (juce::int64) child->displayOrder == order)
                return child;
        return nullptr;
    };
    // Stops at the first order no child has: with orders 0, 1 and 3 only pages 0 and 1 are
    // reached.
    for (juce::int64 order = 0;; ++order)
    {
        auto* page = withOrder (order);
        if (page == nullptr)
            break;
        if (xkalSameKind (page, first))
            if (auto* editor = XBaseObject::XcreateObject (editorID, owner, dynamic_cast<XBaseContainer*> (page)))
                editors.add (editor);
    }
    return true;
}

XBaseObject* XKalimbreBaseDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    // Only the device's own children get an editor.
    if (child == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreBaseDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    VelmarObjectID editorID = 0;
    // The checks run in this order, and web pages get an editor here but never in
    // XcreateObjectEditor.
    if (dynamic_cast<XSchematicContainer*> (child) != nullptr)
        editorID = C_schematicEditorID;
    else if (dynamic_cast<XControlPanelMiniContainer*> (child) != nullptr)
        editorID = C_miniPanelEditorID;
    else if (dynamic_cast<XControlPanelWebContainer*> (child) != nullptr)
        editorID = C_webPanelEditorID;
    else
        editorID = xkalPageEditorID (child);
    if (editorID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreBaseDevice::XcreateObjectEditorForChild: Not able to obtain child for device");
        return nullptr;
    }
    return XBaseObject::XcreateObject (editorID, owner, dynamic_cast<XBaseContainer*> (child));
}
