/*
 * Implements the card-based device base. Most design-device answers read one field of the device
 * definition and fall back to a fixed value when there is no definition. Loading maps the device
 * to its physical unit when the map-on-load flag allows it. Bill-of-materials rows gain the
 * counted IO cards and the Dante card. The compile step reports mapping state from the config and
 * control mapping answers, and the push sets Dante channels on the first pass.
 */
#include "devices/XOrvaneBaseDevice.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "model/XIOKinds.h"

// One shared empty list for the whole class.
const juce::StringArray XOrvaneBaseDevice::C_emptyStringArray;

// ---- object and component ----

void XOrvaneBaseDevice::XobjectInitialize()
{
    // Set first. A later XloadXML maps the device only while the flag stays set.
    mapOnLoad = true;
    XConnectedDevice::XobjectInitialize();
}

void XOrvaneBaseDevice::XobjectClone (XBaseObject* target, bool flag)
{
    // Only the card part is copied. A target of the wrong type is logged after the copy, not
    // refused.
    XCardConnectivityComponent::XobjectClone (target, flag);
    if (dynamic_cast<XOrvaneBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XOrvaneBaseDevice::XobjectClone: Invalid object type!");
}

bool XOrvaneBaseDevice::XloadXML (juce::XmlElement* element)
{
    if (! XCardConnectivityComponent::XloadXML (element))
        return false;
    // An ID of 0 leaves the device unmapped after loading.
    if (mapOnLoad && mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);
    return true;
}

void XOrvaneBaseDevice::XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                                      bool newItem, int& itemNumber, int& subNumber)
{
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneBaseDevice::XfillBOMList: null bomData");
        return;
    }
    // Maker and model are filled in before the component's own row.
    xfillMakerAndModel (*row);
    XCardConnectivityComponent::XfillBOMList (row, add, added, rows, newItem, itemNumber, subNumber);
    auto* device = XgetDeviceDefinition();
    if (device == nullptr)
        return;

    // The SKU is preferred and the description is the fallback. An empty name marks an empty slot,
    // which is skipped below.
    auto cardName = [] (const XDeviceIOCard* card)
    {
        if (card == nullptr || card->cardDefinition == nullptr)
            return juce::String();
        return card->cardDefinition->sku.isNotEmpty() ? card->cardDefinition->sku : card->cardDefinition->description;
    };
    juce::StringArray names;
    juce::Array<int> counts;
    if (device->ioCardConfigurable)
        for (int slot = 0; slot < juce::jmin (device->ioCardMax, (int) C_numSlots); ++slot)
        {
            const auto card = cardName (slotCards[slot].get());
            if (card.isEmpty())
                continue;
            // Counts stay parallel to names, in first-seen order: cards A, B, A give "2 x (A), 1 x
            // (B)".
            const int at = names.indexOf (card);
            if (at < 0)
            {
                names.add (card);
                counts.add (1);
            }
            else
            {
                counts.set (at, counts[at] + 1);
            }
        }
    juce::StringArray items;
    for (int i = 0; i < names.size(); ++i)
        items.add (juce::String (counts[i]) + " x (" + names[i] + ")");
    auto text = items.joinIntoString (", ");
    // Added whenever the definition offers the Dante option. The comma appears only when card
    // entries come before it.
    if (device->danteOptionAvailable)
        text << (text.isNotEmpty() ? ", " : "") << "1 x (" << cardName (danteCard.get()) << ")";
    // Appended to whatever configuration text the row already holds.
    row->configuration << text;
}

// ---- design device: answers of the definition ----

const XManufacturerDefinition* XOrvaneBaseDevice::xmodelDefinition() const
{
    // The device definition serves as the manufacturer definition.
    return XgetDeviceDefinition();
}

juce::String XOrvaneBaseDevice::XgetDeviceModel()
{
    if (auto* device = XgetDeviceDefinition())
        return device->name;
    // Without a definition, the base class's model is used.
    return XBaseDevice::XgetDeviceModel();
}

juce::String XOrvaneBaseDevice::XgetDevicePhysicalModelName()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->physicalModel : juce::String();
}

juce::String XOrvaneBaseDevice::XgetDevicePhysicalProcessorName()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->processorName : juce::String();
}

bool XOrvaneBaseDevice::XisDeviceFixedArchitecture()
{
    auto* device = XgetDeviceDefinition();
    // No definition counts as fixed architecture, while fixed modules defaults to false.
    return device == nullptr || device->fixedArchitecture;
}

bool XOrvaneBaseDevice::XisDeviceFixedModules()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr && device->fixedModules;
}

int XOrvaneBaseDevice::XgetNetworkViewGUIObjectID()
{
    auto* device = XgetDeviceDefinition();
    // A missing model or a GUI ID of 0 or below gives the default ID.
    if (device == nullptr || device->deviceModel == nullptr || device->deviceModel->nvGUI <= 0)
        return C_defaultNetworkViewGUIObjectID;
    return device->deviceModel->nvGUI;
}

bool XOrvaneBaseDevice::XisSupportImportDesign()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr && device->exportDesign;
}

bool XOrvaneBaseDevice::XisSupportExportDesign()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr && device->importDesign;
}

bool XOrvaneBaseDevice::XisSupportConfigMapping()
{
    auto* device = XgetDeviceDefinition();
    if (device == nullptr)
        return false;
    // Config mapping is also available through a fitted Dante card when the definition offers the
    // option.
    return device->configMapping || (device->danteOptionAvailable && danteCard != nullptr);
}

bool XOrvaneBaseDevice::XisSupportControlMapping()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr && device->controlMapping;
}

juce::String XOrvaneBaseDevice::XgetDeviceImageName()
{
    // The mapped physical device's image wins over the definition's. An empty definition image
    // falls back to the default.
    if (mappedPhysicalDevice != nullptr)
        return mappedPhysicalDevice->XgetDeviceImageName();
    if (auto* device = XgetDeviceDefinition())
        if (device->image.isNotEmpty())
            return device->image;
    return C_deviceDefaultImageName;
}

VelmarDSPType XOrvaneBaseDevice::XgetDSPDeviceType()
{
    auto* device = XgetDeviceDefinition();
    // Without a definition the type is 0.
    return (VelmarDSPType) (device != nullptr ? device->dspDeviceType : 0);
}

int XOrvaneBaseDevice::XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour)
{
    // Every behaviour other than output reads the input list.
    const auto& list = behaviour == VELMAR_IO_OUTPUT ? outputPoints : inputPoints;
    const int count = behaviour == VELMAR_IO_OUTPUT ? numOutputs : numInputs;
    int found = 0;
    // Bounded by both the declared count and the list size. Null entries are skipped.
    for (int i = 0; i < count && i < list.size(); ++i)
        if (auto* point = list.getUnchecked (i))
            if (point->pointType == type && point->ioBehavior == behaviour)
                ++found;
    return found;
}

// Each generated getter returns one processor field, or 0 when the definition or its processor is
// missing.
#define XPROCESSOR_FIELD(Operation, Field)                                           \
    juce::uint16 XOrvaneBaseDevice::Operation()                                     \
    {                                                                                \
        auto* device = XgetDeviceDefinition();                                       \
        return device != nullptr && device->processor != nullptr ? device->processor->Field : 0; \
    }

XPROCESSOR_FIELD (XgetDeviceMaxAudioIO, maxAudioIO)
XPROCESSOR_FIELD (XgetDeviceMaxNetworkAudioIO, maxNetworkIO)
XPROCESSOR_FIELD (XgetDeviceMaxReservedIO, maxReservedIO)
XPROCESSOR_FIELD (XgetDeviceMaxLogicIO, maxLogicIO)
XPROCESSOR_FIELD (XgetDeviceMaxControlIO, maxControlIO)
XPROCESSOR_FIELD (XgetDeviceMaxTriggerIO, maxTriggerIO)
XPROCESSOR_FIELD (XgetDeviceHWModuleID, hwModuleID)
XPROCESSOR_FIELD (XgetDeviceSysModuleID, sysModuleID)
XPROCESSOR_FIELD (XgetDeviceCPUModuleID, cpuModuleID)
#undef XPROCESSOR_FIELD

juce::uint16 XOrvaneBaseDevice::XgetDeviceMaxHWChannel()
{
    auto* device = XgetDeviceDefinition();
    // 0 without a definition, as with the two getters below.
    return device != nullptr ? device->maxHWChannels : 0;
}

juce::uint16 XOrvaneBaseDevice::XgetDeviceMaxSysChannel()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->maxSysChannels : 0;
}

juce::uint16 XOrvaneBaseDevice::XgetDeviceMaxCPUChannel()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->maxCPUChannels : 0;
}

// ---- compile and Dante setup ----

bool XOrvaneBaseDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XGenericParameterMap&, XDSPTypeMap&, bool& mapped,
                                        juce::String& physicalDeviceName, bool& online,
                                        VelmarDSPNetlistModifiedType& netlistModified, juce::String&, VelmarResultStatus& status)
{
    // Checks run in order. Config mapping without a mapped device gives a warning first, then
    // control mapping without an address gives a warning. Both cases return true with mapped
    // false.
    const bool configMapping = XisSupportConfigMapping();
    if (configMapping && (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr))
    {
        mapped = false;
        status = VELMAR_RESULT_WARNING;
        return true;
    }
    if (XisSupportControlMapping() && controlDeviceID == 0)
    {
        mapped = false;
        netlistModified = VELMAR_NETLIST_CONTROL_ADDRESS;
        status = VELMAR_RESULT_WARNING;
        return true;
    }
    mapped = true;
    if (configMapping && mappedPhysicalDevice != nullptr)
    {
        netlistModified = VELMAR_NETLIST_NOT_COMPARED;
        auto* proxy = mappedPhysicalDevice->XgetDeviceProxy();
        // Online state and name come from the proxy when there is one. Without a proxy, the
        // device's own online state is used and the name stays empty.
        online = proxy != nullptr ? proxy->XgetProxyOnlineStatus() : mappedPhysicalDevice->XgetOnlineStatus();
        physicalDeviceName = proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
        return true;
    }
    // With no config mapping and no control address, mapped is true and the other outputs are left
    // as they came in.
    if (controlDeviceID == 0)
        return true;
    netlistModified = VELMAR_NETLIST_CONTROL_ADDRESS;
    online = false;
    // A control address only: its text serves as the device name, and the device is reported
    // offline.
    physicalDeviceName = controlIPText;
    return true;
}

bool XOrvaneBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool second, juce::String&)
{
    // Channels are pushed only when the second flag is false. The result is true either way.
    if (auto* device = xdanteDevice(); device != nullptr && ! second)
        xpushDanteChannels (*device, false);
    return true;
}
