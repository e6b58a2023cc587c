/*
 * Identity of the IP232 bridge kind: the common device identity plus its serial-bridge settings.
 * Each method runs the XDeviceID step first and then handles the bridge fields. Those fields are
 * read from and written to XML attributes, and are compared and copied field by field.
 */
#include "ids/XIP232DeviceID.h"
#include "ids/XIdentityText.h"

const juce::String XIP232DeviceID::C_defaultManufacture ("Velmar");
const juce::String XIP232DeviceID::C_defaultModelName ("IP232 Bridge");
const juce::String XIP232DeviceID::C_defaultIPAddressString ("0.0.0.0");
const juce::uint8 XIP232DeviceID::C_defaultIPAddress[4] = { 0, 0, 0, 0 };

XIP232DeviceID::XIP232DeviceID()
{
    // A new bridge starts named after its model, with DHCP off.
    name = C_defaultModelName;
    modelName = C_defaultModelName;
    dhcp = 0;
}

XIP232DeviceID::~XIP232DeviceID() = default;

bool XIP232DeviceID::XloadDeviceIDXMLAttribute (juce::XmlElement* element)
{
    // The base part is loaded first and its result is not used; a null element still returns true.
    XDeviceID::XloadDeviceIDXMLAttribute (element);
    if (element == nullptr)
        return true;

    // Each numeric attribute goes through xidLeadingBits and is cut to its field's width by the
    // casts below.
    auto number = [element] (const char* attributeName)
    {
        return xidLeadingBits (element->getStringAttribute (attributeName));
    };

    versionByte = (juce::uint8) number ("IP232_VER");
    xidStringToIp (element->getStringAttribute ("TARGET_IP"), targetIP);
    // Ports pass through uint16, so the low 16-bit pattern is kept in the signed field.
    targetPort = (juce::int16) (juce::uint16) number ("TARGET_PORT");
    devicePort = (juce::int16) (juce::uint16) number ("DEVICE_PORT");
    mode = (juce::uint8) number ("IP232_MODE");
    baudRate = (juce::uint32) number ("BAUDRATE");
    serialParameter = (juce::uint8) number ("IP232_PARAM");
    bridgeID = (juce::uint16) number ("IP232_ID");
    bridgeIDType = (juce::uint8) number ("IP232_IDTYPE");
    // The text form is rebuilt from the loaded address bytes so the two stay in step.
    targetIPText = xidIpToString (targetIP);
    return true;
}

bool XIP232DeviceID::XupdateDeviceIDXML (juce::FileOutputStream* stream)
{
    // Only the tag name differs here; the element frame comes from the base class.
    return xupdateDeviceIDElement (stream, "DEVICE_IP232");
}

bool XIP232DeviceID::XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream, bool writePasswords)
{
    // The chain stops at the first failed write and returns false; the bridge attributes follow
    // the base ones.
    return XDeviceID::XupdateDeviceIDXMLAttribute (stream, writePasswords)
        && XXMLUtility::XappendAttribute (stream, "IP232_VER", juce::String ((int) versionByte))
        && XXMLUtility::XappendAttribute (stream, "TARGET_IP", xidIpToString (targetIP))
        && XXMLUtility::XappendAttribute (stream, "TARGET_PORT", juce::String ((int) targetPort))
        && XXMLUtility::XappendAttribute (stream, "DEVICE_PORT", juce::String ((int) devicePort))
        && XXMLUtility::XappendAttribute (stream, "IP232_MODE", juce::String ((int) mode))
        && XXMLUtility::XappendAttribute (stream, "BAUDRATE", juce::String (baudRate))
        && XXMLUtility::XappendAttribute (stream, "IP232_PARAM", juce::String ((int) serialParameter))
        && XXMLUtility::XappendAttribute (stream, "IP232_ID", juce::String ((int) bridgeID))
        && XXMLUtility::XappendAttribute (stream, "IP232_IDTYPE", juce::String ((int) bridgeIDType));
}

bool XIP232DeviceID::XisTheSameID (const XDeviceID* other) const
{
    // Null or any other kind never matches. After the base comparison, only the stored numbers and
    // address bytes are compared, not the texts.
    const auto* o = dynamic_cast<const XIP232DeviceID*> (other);
    if (o == nullptr || ! XDeviceID::XisTheSameID (other))
        return false;
    return versionByte == o->versionByte
        && std::memcmp (targetIP, o->targetIP, 4) == 0
        && targetPort == o->targetPort
        && devicePort == o->devicePort
        && mode == o->mode
        && baudRate == o->baudRate
        && serialParameter == o->serialParameter
        && bridgeID == o->bridgeID
        && bridgeIDType == o->bridgeIDType;
}

void XIP232DeviceID::XcopyFromIDObject (const XDeviceID* source, bool keepLocal)
{
    // The base part is copied even when the source is another kind. The bridge fields are copied
    // only from an IP232 source, and keepLocal has no effect on them.
    XDeviceID::XcopyFromIDObject (source, keepLocal);
    const auto* s = dynamic_cast<const XIP232DeviceID*> (source);
    if (s == nullptr || s == this)
        return;

    versionByte = s->versionByte;
    versionText = s->versionText;
    std::memcpy (targetIP, s->targetIP, 4);
    targetPort = s->targetPort;
    targetIPText = s->targetIPText;
    devicePort = s->devicePort;
    mode = s->mode;
    baudRate = s->baudRate;
    serialParameter = s->serialParameter;
    bridgeID = s->bridgeID;
    bridgeIDType = s->bridgeIDType;
}
