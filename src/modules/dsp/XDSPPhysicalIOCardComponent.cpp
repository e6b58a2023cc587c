/*
 * Gives every IO card its slot bookkeeping, its extra saved attributes, slot-based channel offsets
 * and buffer numbers, its schematic box and the forwarding of point labels. XsetCardSlotNumber
 * stores the slot and point count, from which xslotOffset, xbufferOf and xresetChannels derive
 * channels and buffers; each kind picks its own step and base. A label change on a card point is
 * renumbered from its place among like points and typeOrder, then passed to the parent as a point
 * of the device's type and the opposite direction. The system-module pointers are neither saved
 * nor cloned and come only from XsetSystemModules.
 */
#include "modules/dsp/XDSPPhysicalIOCardComponent.h"
#include "modules/dsp/XDSPDanteLabelCheck.h"
#include "definitions/XDSPModuleDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

const juce::String XDSPPhysicalIOCardComponent::C_slotNumberTag (" Slot=\"");
const juce::String XDSPPhysicalIOCardComponent::C_pointsPerCardTag (" PointsPerCard=\"");
const juce::String XDSPPhysicalIOCardComponent::C_nameOverrideTag (" NameOverride=\"");
const juce::String XDSPPhysicalIOCardComponent::C_typeOrderTag (" TypeOrder=\"");

namespace
{
    // A 32-bit attribute written unsigned, read back to the same bits.
    juce::uint32 xreadUnsigned (const juce::XmlElement& element, const char* attribute)
    {
        // getLargeIntValue keeps values above the int32 range and the cast keeps the low 32 bits:
        // "4294967295" reads as 0xFFFFFFFF, which the int32 fields hold as -1, the same bits they
        // were written from; a missing attribute reads as 0.
        return (juce::uint32) element.getStringAttribute (attribute).getLargeIntValue();
    }

    juce::int32 xclampToInt (juce::int64 value)
    {
        // Saturates rather than wraps, e.g. 5000000000 becomes 2147483647.
        return (juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                           (juce::int64) std::numeric_limits<juce::int32>::max(), value);
    }
}

bool XDSPPhysicalIOCardComponent::XisInputCardID (VelmarObjectID id)
{
    // Only the listed object IDs are input cards; any other ID, 0 included, gives false.
    switch (id)
    {
        case 65507: case 65509: case 65511: case 65513: case 65515: case 65521: case 65523: case 65525: case 65527:
            return true;
        default:
            return false;
    }
}

XDSPPhysicalIOCardComponent::XDSPPhysicalIOCardComponent (VelmarIOType pointType) : devicePointType (pointType) {}

XDSPPhysicalIOCardComponent::~XDSPPhysicalIOCardComponent() = default;

void XDSPPhysicalIOCardComponent::XobjectInitialize()
{
    slotNumber = 0;
    typeOrder = 0;
    pointsPerCard = 0;
    nameOverride.clear();
    // With the system modules cleared, XresetSystemModuleParameters does nothing until
    // XsetSystemModules is called again.
    hardwareComponent = systemComponent = cpuComponent = nullptr;
    XDSPModuleComponent::XobjectInitialize();
    // inputCard is recomputed from objectID after the base initialization rather than kept.
    inputCard = XisInputCardID (objectID);
}

void XDSPPhysicalIOCardComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDSPModuleComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XDSPPhysicalIOCardComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPPhysicalIOCardComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->devicePointType = devicePointType;
    other->slotNumber = slotNumber;
    other->ioBufferBase = ioBufferBase;
    other->typeOrder = typeOrder;
    other->pointsPerCard = pointsPerCard;
    other->nameOverride = nameOverride;
    other->inputCard = inputCard;
    // The copy gets no system modules and needs its own XsetSystemModules call.
    other->hardwareComponent = other->systemComponent = other->cpuComponent = nullptr;
}

bool XDSPPhysicalIOCardComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XDSPModuleComponent::XloadXMLAttribute (element))
        return false;
    slotNumber = xreadUnsigned (*element, "Slot");
    pointsPerCard = (juce::int32) xreadUnsigned (*element, "PointsPerCard");
    typeOrder = (juce::int32) xreadUnsigned (*element, "TypeOrder");
    nameOverride = element->getStringAttribute ("NameOverride");
    return true;
}

bool XDSPPhysicalIOCardComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // Each attribute is appended only if the one before succeeded; the int32 fields are written
    // unsigned so that xreadUnsigned restores the same bits.
    return XDSPModuleComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_slotNumberTag + juce::String (slotNumber) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_pointsPerCardTag + juce::String ((juce::uint32) pointsPerCard) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_nameOverrideTag + XXMLUtility::XconvertTextForXML (nameOverride) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_typeOrderTag + juce::String ((juce::uint32) typeOrder) + C_endQuote);
}

void XDSPPhysicalIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    slotNumber = slot;
    // Compared as 64-bit so a signed and an unsigned value with the same bits stay different; an
    // unchanged count keeps the current points and only moves the slot.
    if ((juce::int64) points != (juce::int64) pointsPerCard)
    {
        pointsPerCard = (juce::int32) points;
        // numInputGroups follows the point count before the points are rebuilt from the
        // definition.
        numInputGroups = (juce::int32) points;
        XreConstructIOPointsFromDefinition();
    }
}

juce::int32 XDSPPhysicalIOCardComponent::xslotOffset (juce::int64 factor) const
{
    // Slot 3 with factor 8 gives 16; slot 0 gives -8.
    return xclampToInt (((juce::int64) slotNumber - 1) * factor);
}

juce::int32 XDSPPhysicalIOCardComponent::XgetModuleChannelOffset()
{
    return xslotOffset (pointsPerCard);
}

XSizableComponent::XDXFBox XDSPPhysicalIOCardComponent::XgetDXFBox()
{
    XDXFBox box;
    switch (slotNumber)
    {
        // Slots 31 to 34 get a fixed caption and one shared fill; any other slot is captioned "S"
        // plus its number and filled by point type and card direction.
        case 31: box.caption = "Dante"; break;
        case 32: box.caption = "Action Trigger"; break;
        case 33: box.caption = "Netowrk Logic"; break;
        case 34: box.caption = "Netowrk Voltage"; break;
        default: break;
    }
    if (box.caption.isNotEmpty())
        box.fill = 0xC0C0FFu;
    else
    {
        box.caption = "S" + juce::String (slotNumber);
        if (devicePointType == 4)
            box.fill = inputCard ? 0x60A060u : 0x8273FFu;
        else if (devicePointType == 5 || devicePointType == 8)
            box.fill = inputCard ? 0xE0A050u : 0xD06A3Eu;
        else
            box.fill = 0x6060FFu;
    }
    // A card of signals going out starts its caption beside its input points.
    auto* module = XgetDSPModuleDefinition();
    box.captionShifted = module != nullptr && ! module->isSignalSource;
    return box;
}

juce::uint16 XDSPPhysicalIOCardComponent::xbufferOf (int index, juce::int64 step) const
{
    // Base 256, index 2, step 8, slot 3 gives 256 + 2 + 16 = 274; a negative sum wraps, e.g. base
    // 0, index 0, step 8, slot 0 gives 65528.
    return (juce::uint16) (((juce::int64) ioBufferBase + index + step * ((juce::int64) slotNumber - 1)) & 0xFFFF);
}

juce::uint16 XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int)
{
    // Kinds override this; here it only logs and returns the 0xFFFF marker.
    XLogger::Xlog (XLOG_ERROR, "XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Not handled by child. Error!");
    return 0xFFFF;
}

int XDSPPhysicalIOCardComponent::xcardPointCount() const
{
    // An input card's own points are its output points, which carry its signals into the
    // schematic.
    return inputCard ? outputPoints.size() : inputPoints.size();
}

void XDSPPhysicalIOCardComponent::xresetChannels (std::initializer_list<XCompilableComponent*> components) const
{
    // Slot 2 with 8 points per card resets channels 8 to 15 when numInputGroups and the point
    // count are both at least 8; the uint8 cast wraps channel numbers above 255.
    const juce::int64 first = ((juce::int64) slotNumber - 1) * pointsPerCard;
    const int count = juce::jmin ((int) numInputGroups, xcardPointCount());
    for (int i = 0; i < count; ++i)
        for (auto* component : components)
            if (component != nullptr)
                component->XresetNoPresetValueParamToModule ((juce::uint8) (first + i));
}

bool XDSPPhysicalIOCardComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* point,
                                                                               XComponent* origin, juce::String& label,
                                                                               juce::String& refusal)
{
    auto* io = dynamic_cast<XIO*> (point);
    // Only the input points of a card of point type 2 are checked against the card's input point
    // labels; every other point goes to the base check.
    if (io != nullptr && devicePointType == 2 && io->XisInput())
        return XcheckDanteOutputLabel (*io, inputPoints, -1, label, refusal);
    return XDSPModuleComponent::XtriggerConnectivityComponentCheckLabelName (propagate, origin, point, label, refusal);
}

bool XDSPPhysicalIOCardComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point,
                                                                                          XComponent* origin,
                                                                                          juce::String& label)
{
    auto* io = dynamic_cast<XIO*> (point);
    if (io == nullptr || io->XisInOut())
        return true;
    const auto& list = io->XisOutput() ? outputPoints : inputPoints;
    int before = 0;
    bool found = false;
    // Counts the points of the same type and behaviour that come before this one, which gives its
    // number within its kind on the card.
    for (auto* entry : list)
    {
        if (entry == io)
        {
            found = true;
            break;
        }
        if (entry != nullptr && entry->pointType == io->pointType && entry->ioBehavior == io->ioBehavior)
            ++before;
    }
    auto* up = XgetParentComponent();
    // A point that is not in the list, or a card without a parent, stops here and still returns
    // true.
    if (! found || up == nullptr)
        return true;

    // E.g. the third like point (2 before it) with 8 points per card and typeOrder 1 becomes
    // number 10.
    const juce::int64 number = (juce::int64) before + (juce::int64) pointsPerCard * typeOrder;
    if (number < 0 || number > std::numeric_limits<juce::int32>::max())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPPhysicalIOCardComponent::XtriggerConnectivityComponentPostLabelChangeProcessing: Point position out of range");
        return true;
    }
    // A clone goes up so the card's own point stays untouched; it carries the device point type
    // and the opposite direction, so a card output stands for a device input.
    XIO temporary;
    io->XobjectClone (&temporary, false);
    temporary.pointNumber = (juce::int32) number;
    temporary.pointType = devicePointType;
    temporary.ioBehavior = io->XisOutput() ? VELMAR_IO_INPUT : VELMAR_IO_OUTPUT;
    up->XtriggerConnectivityComponentLabelChange (false, &temporary, origin, true, label);
    return true;
}
