#include "devices/XKalimbreBaseDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "containers/XControlPanelWebContainer.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"
#include "model/XIOKinds.h"

namespace
{
    const auto C_kalManufacturerProperty = static_cast<VelmarPropertyID> (20);
    const auto C_kalModelProperty = static_cast<VelmarPropertyID> (42);
    constexpr int C_kalLiteralEmptyDanteLabel = 224;
    constexpr int C_kalLiteralDuplicateDanteLabel = 225;
    constexpr int C_kalLiteralConfigIP = 233;
    constexpr int C_kalLiteralUsedByDevice = 234;
    constexpr int C_kalLiteralEnterAnotherIP = 235;
    // IO types counted from the definition.
    constexpr VelmarIOType C_kalDanteIO = 2;
    constexpr VelmarIOType C_kalAudioIO = 4;
    constexpr VelmarIOType C_kalLogicIO = 5;

    // The text a point shows: its label, or its second label when the label is empty.
    const juce::String& xkalShownLabel (const XIO& point)
    {
        return point.label.isNotEmpty() ? point.label : point.baseLabel;
    }

    juce::String xkalBlankToEmpty (const juce::String& text)
    {
        return text.trim().isEmpty() ? juce::String() : text;
    }

    // The page kind of a child that gets a page editor, and that editor's object ID; 0 for
    // any other child.
    VelmarObjectID xkalPageEditorID (XBaseObject* child)
    {
        if (dynamic_cast<XControlPanelPCContainer*> (child) != nullptr)
            return XKalimbreBaseDevice::C_pcPanelEditorID;
        if (dynamic_cast<XControlPanelTouchContainer*> (child) != nullptr
            || dynamic_cast<XOrvaneControlPanelContainer*> (child) != nullptr)
            return XKalimbreBaseDevice::C_touchPanelEditorID;
        return 0;
    }

    bool xkalSameKind (XBaseObject* a, XBaseObject* b)
    {
        return a != nullptr && b != nullptr && typeid (*a) == typeid (*b);
    }
}

// ---- object and component ----

void XKalimbreBaseDevice::XobjectInitialize()
{
    XModuleConnectivityComponent::XobjectInitialize();
    allowedInputIO = XIO::C_DeviceAllowedInputIO;
    allowedOutputIO = XIO::C_DeviceAllowedOutputIO;
    allowedInputOutputIO = XIO::C_DeviceAllowedInputOutputIO;
    allowedIOCount = (juce::int32) std::size (XIO::C_DeviceAllowedInputIO);
    pasteMask |= 1u;
}

void XKalimbreBaseDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XModuleConnectivityComponent::XobjectClone (target, flag);
    if (dynamic_cast<XKalimbreBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XKalimbreBaseDevice::XobjectClone: Invalid object type!");
}

bool XKalimbreBaseDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XModuleConnectivityComponent::XloadXMLAttribute (element);
    mappedDeviceID = XUtility::XparseLeadingInt64 (element->getStringAttribute ("MAPPED_DEVICE_ID"));
    controlIPText = element->getStringAttribute ("MAPPED_CONTROL_IP");
    controlDeviceID = xcontrolDeviceIDFromText (controlIPText);
    return true;
}

bool XKalimbreBaseDevice::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    if (mappedDeviceID != 0 && ! XXMLUtility::XappendAttribute (stream, "MAPPED_DEVICE_ID", juce::String (mappedDeviceID)))
        return false;
    // Free text from the property sheet or a file: escaped like every value.
    return controlIPText.isEmpty() || XXMLUtility::XappendEscapedAttribute (stream, "MAPPED_CONTROL_IP", controlIPText);
}

bool XKalimbreBaseDevice::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XModuleConnectivityComponent::XloadPropertyAttributes (list, first, second);
    juce::String manufacturer = manufacturerOverride;
    juce::String model = modelOverride;
    bool readOnly = false;
    if (auto* device = XgetKalimbreDefinition())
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
    list.XaddPropertyData (C_kalManufacturerProperty, readOnly, juce::var (manufacturer));
    list.XaddPropertyData (C_kalModelProperty, readOnly, juce::var (model));
    return true;
}

bool XKalimbreBaseDevice::XpropagateChildModifiedState (bool modified)
{
    XModuleConnectivityComponent::XpropagateChildModifiedState (modified);
    for (auto* child : XgetChildrenSnapshot())
        if (auto* component = dynamic_cast<XComponent*> (child))
            component->XpropagateChildModifiedState (modified);
    return true;
}

bool XKalimbreBaseDevice::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                              juce::Point<int>* size, juce::uint32& handle, juce::uint32 colour)
{
    if (! XModuleConnectivityComponent::XprintDXFAttribute (stream, origin, size, handle, colour))
        return false;
    if (auto* picture = XDxfDocWriter::XaddImage (XgetDeviceImageName(), handle))
        XDxfDocWriter::XwriteImage (stream, handle, { origin->x + x + 3, origin->y - y - 19 }, width - 4, 0, *picture);
    return true;
}

void XKalimbreBaseDevice::XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                                        bool newItem, int& itemNumber, int& subNumber)
{
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreBaseDevice::XfillBOMList: null bomData");
        return;
    }
    auto* device = XgetKalimbreDefinition();
    row->manufacturer = manufacturerOverride.isNotEmpty() || device == nullptr ? manufacturerOverride : device->manufacturer;
    row->model = modelOverride.isNotEmpty() || device == nullptr ? modelOverride : device->description;
    XModuleConnectivityComponent::XfillBOMList (row, add, added, rows, newItem, itemNumber, subNumber);
}

bool XKalimbreBaseDevice::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                                       juce::String& name, juce::String& refusal)
{
    auto* point = dynamic_cast<XIO*> (origin);
    if (point != nullptr && point->pointType == XSystemNetworkAudioIO::C_ioType && point->ioBehavior == VELMAR_IO_OUTPUT)
    {
        if (name.isEmpty())
        {
            refusal = XLiteral::get (C_kalLiteralEmptyDanteLabel);
            return false;
        }
        for (int i = 0; i < numOutputs && i < outputPoints.size(); ++i)
        {
            auto* other = outputPoints.getUnchecked (i);
            if (other == nullptr || other == point || other->pointType != XSystemNetworkAudioIO::C_ioType)
                continue;
            if (xkalShownLabel (*other) == name)
            {
                refusal = XLiteral::get (C_kalLiteralDuplicateDanteLabel) + name;
                return false;
            }
        }
    }
    return XModuleConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (propagate, origin, source, name, refusal);
}

// ---- design device: answers of the definition ----

XKalimbreDeviceDefinition* XKalimbreBaseDevice::XgetKalimbreDefinition() const
{
    return dynamic_cast<XKalimbreDeviceDefinition*> (definition);
}

VelmarDSPType XKalimbreBaseDevice::XgetDSPDeviceType()
{
    auto* device = XgetKalimbreDefinition();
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
    if (auto* device = XgetKalimbreDefinition(); device != nullptr
        && (behaviour == VELMAR_IO_INPUT || behaviour == VELMAR_IO_OUTPUT))
    {
        const bool input = behaviour == VELMAR_IO_INPUT;
        switch (type)
        {
            case C_kalAudioIO: return input ? device->numIn : device->numOut;
            case C_kalDanteIO: return input ? device->numNetIn : device->numNetOut;
            case C_kalLogicIO: return input ? device->numLogIn : device->numLogOut;
            default: break;
        }
    }
    return mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetNumIOPoints (type, behaviour) : 0;
}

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

// ---- design device: mapping and control address ----

bool XKalimbreBaseDevice::XcheckConfigIPUsed (juce::String& ipAddress, juce::String& message)
{
    if (ipAddress != controlIPText)
        return false;
    message = XLiteral::get (C_kalLiteralConfigIP) + ipAddress + XLiteral::get (C_kalLiteralUsedByDevice) + name
            + XLiteral::get (C_kalLiteralEnterAnotherIP);
    return true;
}

bool XKalimbreBaseDevice::XmapPhysicalDevice (juce::int64 deviceID)
{
    if (! XBaseDevice::XmapPhysicalDevice (deviceID))
        return false;
    XpropagateParentModifiedState (true);
    return true;
}

bool XKalimbreBaseDevice::XunMapPhysicalDevice()
{
    XBaseDevice::XunMapPhysicalDevice();
    XpropagateParentModifiedState (true);
    return true;
}

bool XKalimbreBaseDevice::XsetControlDeviceID (const juce::String& ipAddress)
{
    XBaseDevice::XsetControlDeviceID (ipAddress);
    XpropagateParentModifiedState (true);
    return true;
}

bool XKalimbreBaseDevice::XclearControlDeviceID()
{
    XBaseDevice::XclearControlDeviceID();
    XpropagateParentModifiedState (true);
    return true;
}

// ---- Dante channels of the mapped unit ----

XPhysicalDevice* XKalimbreBaseDevice::xdanteDevice() const
{
    return XisDanteCapable (mappedPhysicalDevice) ? mappedPhysicalDevice : nullptr;
}

juce::Array<XSystemNetworkAudioIO*> XKalimbreBaseDevice::xnetworkAudioPoints (const juce::Array<XIO*>& list, int count)
{
    juce::Array<XSystemNetworkAudioIO*> points;
    for (int i = 0; i < count && i < list.size(); ++i)
        if (auto* point = dynamic_cast<XSystemNetworkAudioIO*> (list.getUnchecked (i)))
            points.add (point);
    return points;
}

void XKalimbreBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs)
{
    auto* device = xdanteDevice();
    if (device == nullptr)
        return;

    // A channel index is used directly; one above the count or past the list is skipped.
    inputs = device->XgetDanteNumOfInput();
    const auto receiveNames = device->XgetDanteReceiveChannelNames();
    if (! receiveNames.isEmpty())
        for (auto* point : xnetworkAudioPoints (inputPoints, numInputs))
            if (point->danteIndex >= 0 && point->danteIndex <= inputs && point->danteIndex < receiveNames.size())
                point->label = xkalBlankToEmpty (receiveNames[point->danteIndex]);

    outputs = device->XgetDanteNumOfOutput();
    const auto transmitNames = device->XgetDanteTransmitChannelNames();
    const auto transmitLabels = device->XgetDanteTransmitChannelLabels();
    if (transmitNames.isEmpty() || transmitLabels.isEmpty())
        return;
    for (auto* point : xnetworkAudioPoints (outputPoints, numOutputs))
    {
        const int n = point->danteIndex;
        if (n < 0 || n > outputs || n >= transmitNames.size())
            continue;
        const auto label = n < transmitLabels.size() ? transmitLabels[n] : juce::String();
        point->label = xkalBlankToEmpty (label.isNotEmpty() ? label : transmitNames[n]);
    }
}

void XKalimbreBaseDevice::xsetTransmitMute (bool muted)
{
    auto* device = xdanteDevice();
    if (device == nullptr)
        return;
    const int count = xnetworkAudioPoints (outputPoints, numOutputs).size();
    for (int channel = 0; channel < count; ++channel)
        device->XconfigSetDeviceTransmitChannelMute ((unsigned int) channel, muted);
}

bool XKalimbreBaseDevice::XpushProjectPreProcessing (VelmarResultStatus&, juce::String&)
{
    xsetTransmitMute (true);
    return true;
}

bool XKalimbreBaseDevice::XpushProjectPostProcessing (VelmarResultStatus&, juce::String&)
{
    xsetTransmitMute (false);
    return true;
}

bool XKalimbreBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool, juce::String&)
{
    auto* device = xdanteDevice();
    if (device == nullptr)
        return true;

    // Transmit channels after the output points (a label only when it is set and differs);
    // the unit's further transmit channels lose theirs.
    const auto transmitNames = device->XgetDanteTransmitChannelNames();
    int channel = 0;
    for (auto* point : xnetworkAudioPoints (outputPoints, numOutputs))
    {
        const auto& text = xkalShownLabel (*point);
        if (text.isNotEmpty() && channel < transmitNames.size() && text != transmitNames[channel])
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
        const auto& text = xkalShownLabel (*point);
        if (text.isNotEmpty() && channel < receiveNames.size() && text != receiveNames[channel])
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

// ---- editors ----

bool XKalimbreBaseDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                               juce::Array<XBaseObject*>& editors)
{
    auto* first = children.isEmpty() ? nullptr : children.getFirst();
    auto single = [&] (VelmarObjectID editorID, XBaseContainer* page)
    {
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
    if (child == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreBaseDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    VelmarObjectID editorID = 0;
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
