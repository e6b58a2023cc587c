#include "devices/XOrvaneBaseDevice.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"
#include "model/XIOKinds.h"

const juce::StringArray XOrvaneBaseDevice::C_emptyStringArray;

namespace
{
    const auto C_manufacturerProperty = static_cast<VelmarPropertyID> (20);
    const auto C_modelProperty = static_cast<VelmarPropertyID> (42);
    constexpr int C_literalEmptyDanteLabel = 224;
    constexpr int C_literalDuplicateDanteLabel = 225;
    constexpr int C_literalConfigIP = 233;
    constexpr int C_literalUsedByDevice = 234;
    constexpr int C_literalEnterAnotherIP = 235;

    // The text a point shows: its label, or its second label when the label is empty.
    const juce::String& xshownLabel (const XIO& point)
    {
        return point.label.isNotEmpty() ? point.label : point.baseLabel;
    }
}

// ---- object and component ----

void XOrvaneBaseDevice::XobjectInitialize()
{
    mapOnLoad = true;
    XCardConnectivityComponent::XobjectInitialize();
    allowedInputIO = XIO::C_DeviceAllowedInputIO;
    allowedOutputIO = XIO::C_DeviceAllowedOutputIO;
    allowedInputOutputIO = XIO::C_DeviceAllowedInputOutputIO;
    allowedIOCount = (juce::int32) std::size (XIO::C_DeviceAllowedInputIO);
    pasteMask |= 1u;
}

void XOrvaneBaseDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XCardConnectivityComponent::XobjectClone (target, flag);
    if (dynamic_cast<XOrvaneBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XOrvaneBaseDevice::XobjectClone: Invalid object type!");
}

bool XOrvaneBaseDevice::XloadXML (juce::XmlElement* element)
{
    if (! XCardConnectivityComponent::XloadXML (element))
        return false;
    if (mapOnLoad && mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);
    return true;
}

bool XOrvaneBaseDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XCardConnectivityComponent::XloadXMLAttribute (element);
    mappedDeviceID = XUtility::XparseLeadingInt64 (element->getStringAttribute ("MAPPED_DEVICE_ID"));
    controlIPText = element->getStringAttribute ("MAPPED_CONTROL_IP");
    controlDeviceID = xcontrolDeviceIDFromText (controlIPText);
    return true;
}

bool XOrvaneBaseDevice::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XCardConnectivityComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    if (mappedDeviceID != 0 && ! XXMLUtility::XappendAttribute (stream, "MAPPED_DEVICE_ID", juce::String (mappedDeviceID)))
        return false;
    // The address is free text from the property sheet or a file: escaped like every value.
    return controlIPText.isEmpty() || XXMLUtility::XappendEscapedAttribute (stream, "MAPPED_CONTROL_IP", controlIPText);
}

bool XOrvaneBaseDevice::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XCardConnectivityComponent::XloadPropertyAttributes (list, first, second);
    juce::String manufacturer = manufacturerOverride;
    juce::String model = modelOverride;
    bool readOnly = false;
    if (auto* device = XgetDeviceDefinition())
    {
        if (device->manufacturer == C_3rdPartyVendorName)
        {
            manufacturer = manufacturerOverride.isNotEmpty() ? manufacturerOverride : device->manufacturer;
            model = modelOverride.isNotEmpty() ? modelOverride : device->description;
        }
        else
        {
            manufacturer = device->manufacturer;
            model = device->description;
            readOnly = true;
        }
    }
    list.XaddPropertyData (C_manufacturerProperty, readOnly, juce::var (manufacturer));
    list.XaddPropertyData (C_modelProperty, readOnly, juce::var (model));
    return true;
}

bool XOrvaneBaseDevice::XpropagateChildModifiedState (bool modified)
{
    XCardConnectivityComponent::XpropagateChildModifiedState (modified);
    for (auto* child : XgetChildrenSnapshot())
        if (auto* component = dynamic_cast<XComponent*> (child))
            component->XpropagateChildModifiedState (modified);
    return true;
}

bool XOrvaneBaseDevice::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                            juce::Point<int>* size, juce::uint32& handle, juce::uint32 colour)
{
    if (! XCardConnectivityComponent::XprintDXFAttribute (stream, origin, size, handle, colour))
        return false;
    // The writer keeps the picture's own proportions within the width.
    if (auto* picture = XDxfDocWriter::XaddImage (XgetDeviceImageName(), handle))
        XDxfDocWriter::XwriteImage (stream, handle, { origin->x + x + 3, origin->y - y - 19 }, width - 4, 0, *picture);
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
    auto* device = XgetDeviceDefinition();
    row->manufacturer = manufacturerOverride.isNotEmpty() || device == nullptr ? manufacturerOverride : device->manufacturer;
    row->model = modelOverride.isNotEmpty() || device == nullptr ? modelOverride : device->description;
    XCardConnectivityComponent::XfillBOMList (row, add, added, rows, newItem, itemNumber, subNumber);
    if (device == nullptr)
        return;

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
            const auto name = cardName (slotCards[slot].get());
            if (name.isEmpty())
                continue;
            const int at = names.indexOf (name);
            if (at < 0)
            {
                names.add (name);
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
    if (device->danteOptionAvailable)
        text << (text.isNotEmpty() ? ", " : "") << "1 x (" << cardName (danteCard.get()) << ")";
    row->configuration << text;
}

bool XOrvaneBaseDevice::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                                     juce::String& name, juce::String& refusal)
{
    auto* point = dynamic_cast<XIO*> (origin);
    if (point != nullptr && point->pointType == XSystemNetworkAudioIO::C_ioType && point->ioBehavior == VELMAR_IO_OUTPUT)
    {
        if (name.isEmpty())
        {
            refusal = XLiteral::get (C_literalEmptyDanteLabel);
            return false;
        }
        for (int i = 0; i < numOutputs && i < outputPoints.size(); ++i)
        {
            auto* other = outputPoints.getUnchecked (i);
            if (other == nullptr || other == point || other->pointType != XSystemNetworkAudioIO::C_ioType)
                continue;
            if (xshownLabel (*other) == name)
            {
                refusal = XLiteral::get (C_literalDuplicateDanteLabel) + name;
                return false;
            }
        }
    }
    return XCardConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (propagate, origin, source, name, refusal);
}

// ---- design device: answers of the definition ----

juce::String XOrvaneBaseDevice::XgetDeviceModel()
{
    if (auto* device = XgetDeviceDefinition())
        return device->name;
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
    return device->configMapping || (device->danteOptionAvailable && danteCard != nullptr);
}

bool XOrvaneBaseDevice::XisSupportControlMapping()
{
    auto* device = XgetDeviceDefinition();
    return device != nullptr && device->controlMapping;
}

juce::String XOrvaneBaseDevice::XgetDeviceImageName()
{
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
    return (VelmarDSPType) (device != nullptr ? device->dspDeviceType : 0);
}

int XOrvaneBaseDevice::XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour)
{
    const auto& list = behaviour == VELMAR_IO_OUTPUT ? outputPoints : inputPoints;
    const int count = behaviour == VELMAR_IO_OUTPUT ? numOutputs : numInputs;
    int found = 0;
    for (int i = 0; i < count && i < list.size(); ++i)
        if (auto* point = list.getUnchecked (i))
            if (point->pointType == type && point->ioBehavior == behaviour)
                ++found;
    return found;
}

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

// ---- design device: mapping and control address ----

bool XOrvaneBaseDevice::XcheckConfigIPUsed (juce::String& ipAddress, juce::String& message)
{
    if (ipAddress != controlIPText)
        return false;
    message = XLiteral::get (C_literalConfigIP) + ipAddress + XLiteral::get (C_literalUsedByDevice) + name
            + XLiteral::get (C_literalEnterAnotherIP);
    return true;
}

bool XOrvaneBaseDevice::XmapPhysicalDevice (juce::int64 deviceID)
{
    if (! XBaseDevice::XmapPhysicalDevice (deviceID))
        return false;
    XpropagateParentModifiedState (true);
    return true;
}

bool XOrvaneBaseDevice::XunMapPhysicalDevice()
{
    XBaseDevice::XunMapPhysicalDevice();
    XpropagateParentModifiedState (true);
    return true;
}

bool XOrvaneBaseDevice::XsetControlDeviceID (const juce::String& ipAddress)
{
    XBaseDevice::XsetControlDeviceID (ipAddress);
    XpropagateParentModifiedState (true);
    return true;
}

bool XOrvaneBaseDevice::XclearControlDeviceID()
{
    XBaseDevice::XclearControlDeviceID();
    XpropagateParentModifiedState (true);
    return true;
}

// ---- compile and Dante setup ----

bool XOrvaneBaseDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XGenericParameterMap&, XDSPTypeMap&, bool& mapped,
                                        juce::String& physicalDeviceName, bool& online,
                                        VelmarDSPNetlistModifiedType& modified, juce::String&, VelmarResultStatus& status)
{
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
        modified = VELMAR_NETLIST_CONTROL_ADDRESS;
        status = VELMAR_RESULT_WARNING;
        return true;
    }
    mapped = true;
    if (configMapping && mappedPhysicalDevice != nullptr)
    {
        modified = VELMAR_NETLIST_NOT_COMPARED;
        auto* proxy = mappedPhysicalDevice->XgetDeviceProxy();
        online = proxy != nullptr ? proxy->XgetProxyOnlineStatus() : mappedPhysicalDevice->XgetOnlineStatus();
        physicalDeviceName = proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
        return true;
    }
    if (controlDeviceID == 0)
        return true;
    modified = VELMAR_NETLIST_CONTROL_ADDRESS;
    online = false;
    physicalDeviceName = controlIPText;
    return true;
}

XPhysicalDevice* XOrvaneBaseDevice::xdanteDevice() const
{
    return XisDanteCapable (mappedPhysicalDevice) ? mappedPhysicalDevice : nullptr;
}

juce::Array<XSystemNetworkAudioIO*> XOrvaneBaseDevice::xnetworkAudioPoints (const juce::Array<XIO*>& list, int count)
{
    juce::Array<XSystemNetworkAudioIO*> points;
    for (int i = 0; i < count && i < list.size(); ++i)
        if (auto* point = dynamic_cast<XSystemNetworkAudioIO*> (list.getUnchecked (i)))
            points.add (point);
    return points;
}

void XOrvaneBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs)
{
    auto* device = xdanteDevice();
    if (device == nullptr)
        return;
    auto blankToEmpty = [] (const juce::String& text) { return text.trim().isEmpty() ? juce::String() : text; };

    inputs = device->XgetDanteNumOfInput();
    const auto receiveNames = device->XgetDanteReceiveChannelNames();
    if (! receiveNames.isEmpty())
        for (auto* point : xnetworkAudioPoints (inputPoints, numInputs))
            if (point->danteIndex >= 0 && point->danteIndex <= inputs && point->danteIndex < receiveNames.size())
                point->label = blankToEmpty (receiveNames[point->danteIndex]);

    outputs = device->XgetDanteNumOfOutput();
    const auto transmitNames = device->XgetDanteTransmitChannelNames();
    const auto transmitLabels = device->XgetDanteTransmitChannelLabels();
    if (! transmitNames.isEmpty() && ! transmitLabels.isEmpty())
        for (auto* point : xnetworkAudioPoints (outputPoints, numOutputs))
        {
            const int n = point->danteIndex;
            if (n < 0 || n > outputs || n >= transmitNames.size())
                continue;
            const auto label = n < transmitLabels.size() ? transmitLabels[n] : juce::String();
            point->label = blankToEmpty (label.isNotEmpty() ? label : transmitNames[n]);
        }
}

void XOrvaneBaseDevice::xsetTransmitMute (bool muted)
{
    auto* device = xdanteDevice();
    if (device == nullptr)
        return;
    const int count = xnetworkAudioPoints (outputPoints, numOutputs).size();
    for (int channel = 0; channel < count; ++channel)
        device->XconfigSetDeviceTransmitChannelMute ((unsigned int) channel, muted);
}

bool XOrvaneBaseDevice::XpushProjectPreProcessing (VelmarResultStatus&, juce::String&)
{
    xsetTransmitMute (true);
    return true;
}

bool XOrvaneBaseDevice::XpushProjectPostProcessing (VelmarResultStatus&, juce::String&)
{
    xsetTransmitMute (false);
    return true;
}

bool XOrvaneBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool second, juce::String&)
{
    auto* device = xdanteDevice();
    if (device == nullptr || second)
        return true;

    // Transmit channels after the output points; the rest lose their labels.
    const auto transmitNames = device->XgetDanteTransmitChannelNames();
    int channel = 0;
    for (auto* point : xnetworkAudioPoints (outputPoints, numOutputs))
    {
        const auto& text = xshownLabel (*point);
        if (text != transmitNames[channel])
            device->XconfigSetDeviceTransmitChannelLabel ((unsigned int) channel, text);
        ++channel;
    }
    for (const int count = device->XgetDanteNumOfOutput(); channel < count; ++channel)
        device->XconfigSetDeviceTransmitChannelLabel ((unsigned int) channel, {});

    // Receive channels after the input points, subscribed to their sources; the rest cleared.
    const auto receiveNames = device->XgetDanteReceiveChannelNames();
    channel = 0;
    for (auto* point : xnetworkAudioPoints (inputPoints, numInputs))
    {
        const auto& text = xshownLabel (*point);
        if (text != receiveNames[channel])
            device->XconfigSetDeviceReceiveChannelName ((unsigned int) channel, text);
        juce::String sourceDevice, sourceChannel;
        point->XgetConnectedDanteSourceInfo (sourceDevice, sourceChannel);
        if (sourceDevice.isNotEmpty())
            device->XconfigConnectDeviceReceiveChannel ((unsigned int) channel, sourceDevice, sourceChannel);
        else
            device->XconfigClearDeviceReceiveChannel ((unsigned int) channel);
        ++channel;
    }
    for (const int count = device->XgetDanteNumOfInput(); channel < count; ++channel)
        device->XconfigClearDeviceReceiveChannel ((unsigned int) channel);
    return true;
}
