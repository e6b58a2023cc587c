#include "devices/XOrvaneDSPDevice.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XOrvaneDSPDevice::C_allowedXMLNode[1] = { "SCHEMATIC" };
const juce::String XOrvaneDSPDevice::C_elementName ("ORVANE_DSP_DEVICE");

XOrvaneDSPDevice::XOrvaneDSPDevice()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

void XOrvaneDSPDevice::XobjectInitialize()
{
    webOption = false;
    scheduleOption = false;
    controllerOption = false;
    freshDevice = true;
    associatedDeviceIDs.clear();
    associatedDevices.clear();
    XCardConnectivityComponent::XobjectInitialize();
}

bool XOrvaneDSPDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XCardConnectivityComponent::XloadXMLAttribute (element);
    webOption = element->getStringAttribute ("WEB_OPTION") == "TRUE";
    scheduleOption = element->getStringAttribute ("SCHEDULE_OPTION") == "TRUE";
    controllerOption = element->getStringAttribute ("CONTROLLER_OPTION") == "TRUE";
    associatedDeviceIDs.clear();
    for (const auto& token : juce::StringArray::fromTokens (element->getStringAttribute ("GLINTA_ID"), " \n\r\t", {}))
        if (token.isNotEmpty())
            associatedDeviceIDs.add ((juce::uint16) XUtility::XparseLeadingInt (token));
    freshDevice = false;
    return true;
}

bool XOrvaneDSPDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
}

bool XOrvaneDSPDevice::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XCardConnectivityComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    const std::pair<const char*, bool> options[] = {
        { "WEB_OPTION", webOption }, { "SCHEDULE_OPTION", scheduleOption }, { "CONTROLLER_OPTION", controllerOption } };
    for (const auto& option : options)
        if (option.second && ! XXMLUtility::XappendAttribute (stream, option.first, "TRUE"))
            return false;

    juce::StringArray ids;
    for (auto id : associatedDeviceIDs)
        if (id != C_ownControlDeviceID)
            ids.add (juce::String ((int) id));
    return ids.isEmpty() || XXMLUtility::XappendAttribute (stream, "GLINTA_ID", ids.joinIntoString (" "));
}

void XOrvaneDSPDevice::XreGenerateAssociatedControlDeviceObject()
{
    auto* project = dynamic_cast<XBaseContainer*> (const_cast<XBaseObject*> (parent));
    if (project == nullptr)
        return;
    associatedDevices.clear();
    for (auto id : associatedDeviceIDs)
    {
        // The own control device is not held here.
        auto* device = id == C_ownControlDeviceID ? nullptr : dynamic_cast<XBaseDevice*> (project->XgetChildComponent (id));
        associatedDevices.add (device);
    }
}

void XOrvaneDSPDevice::XremoveAssoicatedControlDevice (XBaseObject* controlDevice)
{
    auto* device = dynamic_cast<XBaseDevice*> (controlDevice);
    if (device == nullptr || device->XgetProjectDeviceKind() != VELMAR_PROJECT_DEVICE_ORVANE_CONTROL)
        return;
    const int objectIndex = associatedDevices.indexOf (device);
    const int idIndex = associatedDeviceIDs.indexOf (controlDevice->componentID);
    if (objectIndex < 0 || idIndex < 0)
        return;
    associatedDevices.remove (objectIndex);
    associatedDeviceIDs.remove (idIndex);
    associatedDevices.minimiseStorageOverheads();
    associatedDeviceIDs.minimiseStorageOverheads();
    xsendChangeMessage();
    XpropagateParentModifiedState (true);
}
