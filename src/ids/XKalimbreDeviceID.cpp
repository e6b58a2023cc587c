/*
 * Reads, writes, compares and copies the older-family device identity, always handing the base
 * identity's part to XDeviceID first. Loading takes each attribute as text, narrowing numbers
 * through the shared leading-integer reader and addresses through the dotted-text conversion.
 * Writing emits the same attribute names, so a written element loads back, but passwords, the time
 * zone and the two upgrade flags are written only when set. Comparison and copying go through a
 * dynamic_cast, so an identity of another class never matches and gives a copy only its base part.
 */
#include "ids/XKalimbreDeviceID.h"
#include "ids/XIdentityText.h"

namespace
{
    // Compares the first four bytes of two IPv4 address arrays; both must hold at least four
    // bytes.
    bool sameBytes (const juce::uint8* a, const juce::uint8* b)
    {
        return std::memcmp (a, b, 4) == 0;
    }
}

XKalimbreDeviceID::XKalimbreDeviceID() = default;
XKalimbreDeviceID::~XKalimbreDeviceID() = default;

bool XKalimbreDeviceID::XloadDeviceIDXMLAttribute (juce::XmlElement* element)
{
    // The base part is loaded before the null test, so a null element still reaches the base,
    // leaves every field of this class unchanged and reports success.
    XDeviceID::XloadDeviceIDXMLAttribute (element);
    if (element == nullptr)
        return true;

    // Each number is the text's leading integer held in 64 bits, then narrowed by the cast at its
    // use; for example "300" read into the 8-bit analogID becomes 300 - 256 = 44.
    auto number = [element] (const char* attributeName)
    {
        return xidLeadingBits (element->getStringAttribute (attributeName));
    };

    localPassword = element->getStringAttribute ("LOCAL_PASS");
    devicePassword = element->getStringAttribute ("PASSWORD0");
    bootID = (juce::uint16) number ("BOOT_ID");
    analogID = (juce::uint8) number ("ANALOG_ID");
    analogVersion = (juce::uint8) number ("ANALOG_VERSION");
    panelID = (juce::uint8) number ("PANEL_ID");
    panelVersion = (juce::uint8) number ("PANEL_VERSION");
    lastRecalledPreset = (juce::uint8) number ("LAST_RECALLED_PRESET");
    uninitialised = (juce::uint8) number ("UNINIT");
    xidStringToIp (element->getStringAttribute ("DANTE_IP_1"), dante1IP);
    xidStringToIp (element->getStringAttribute ("DANTE_GATEWAY_1"), dante1Gateway);
    xidStringToIp (element->getStringAttribute ("DANTE_SUBNET_1"), dante1SubnetMask);
    dante1Dhcp = (juce::uint8) number ("DANTE_DHCP_1");
    xidStringToIp (element->getStringAttribute ("DANTE_IP_2"), dante2IP);
    xidStringToIp (element->getStringAttribute ("DANTE_GATEWAY_2"), dante2Gateway);
    xidStringToIp (element->getStringAttribute ("DANTE_SUBNET_2"), dante2SubnetMask);
    dante2Dhcp = (juce::uint8) number ("DANTE_DHCP_2");
    xidStringToIp (element->getStringAttribute ("DNS_IP"), dnsServer);
    // Only the exact text "TRUE" sets a flag, so "true" or "1" read as false.
    ntp = xidReadFlag (element, "NTP");
    timeZone = element->getStringAttribute ("TIMEZONE");
    // Narrowing through uint32 keeps the low 32 bits, so a negative text such as "-5" reads back
    // as -5.
    consoleApplication = (juce::int32) (juce::uint32) number ("CONSOLE_APP");
    netlistSize = (juce::uint32) number ("NETLIST_SIZE");
    netlistHash = element->getStringAttribute ("NETLIST_HASH");
    schematicSize = (juce::uint32) number ("SCHEMATIC_SIZE");
    schematicHash = element->getStringAttribute ("SCHEMATIC_HASH");
    firmwareUpgradeMode = xidReadFlag (element, "FW_UPGRADE");
    upgrading = xidReadFlag (element, "UPGRADING");
    return true;
}

bool XKalimbreDeviceID::XupdateDeviceIDXML (juce::FileOutputStream* stream)
{
    return xupdateDeviceIDElement (stream, "DEVICE_KALIMBRE");
}

bool XKalimbreDeviceID::XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream, bool writePasswords)
{
    // A failure in the base attributes stops the write before any attribute of this class is
    // emitted.
    if (! XDeviceID::XupdateDeviceIDXMLAttribute (stream, writePasswords))
        return false;

    // Plain attributes carry numbers, address texts and fixed flag words; free texts such as
    // passwords, the time zone and hashes go through the escaping variant.
    auto put = [stream] (const char* attributeName, const juce::String& value)
    {
        return XXMLUtility::XappendAttribute (stream, attributeName, value);
    };
    auto putText = [stream] (const char* attributeName, const juce::String& value)
    {
        return XXMLUtility::XappendEscapedAttribute (stream, attributeName, value);
    };

    // Passwords go out only when writePasswords is true, and each one only when it is non-empty.
    if (writePasswords)
    {
        if (localPassword.isNotEmpty() && ! putText ("LOCAL_PASS", localPassword))
            return false;
        if (devicePassword.isNotEmpty() && ! putText ("PASSWORD0", devicePassword))
            return false;
    }
    // Bytes are cast to int so they are written as decimal numbers; the first failed append ends
    // the chain and returns false, with the earlier attributes already in the stream.
    if (! put ("BOOT_ID", juce::String ((int) bootID))
        || ! put ("ANALOG_ID", juce::String ((int) analogID))
        || ! put ("ANALOG_VERSION", juce::String ((int) analogVersion))
        || ! put ("PANEL_ID", juce::String ((int) panelID))
        || ! put ("PANEL_VERSION", juce::String ((int) panelVersion))
        || ! put ("LAST_RECALLED_PRESET", juce::String ((int) lastRecalledPreset))
        || ! put ("UNINIT", juce::String ((int) uninitialised))
        || ! put ("DANTE_IP_1", xidIpToString (dante1IP))
        || ! put ("DANTE_GATEWAY_1", xidIpToString (dante1Gateway))
        || ! put ("DANTE_SUBNET_1", xidIpToString (dante1SubnetMask))
        || ! put ("DANTE_DHCP_1", juce::String ((int) dante1Dhcp))
        || ! put ("DANTE_IP_2", xidIpToString (dante2IP))
        || ! put ("DANTE_GATEWAY_2", xidIpToString (dante2Gateway))
        || ! put ("DANTE_SUBNET_2", xidIpToString (dante2SubnetMask))
        || ! put ("DANTE_DHCP_2", juce::String ((int) dante2Dhcp))
        || ! put ("DNS_IP", xidIpToString (dnsServer))
        || ! put ("NTP", ntp ? "TRUE" : "FALSE"))
        return false;
    if (timeZone.isNotEmpty() && ! putText ("TIMEZONE", timeZone))
        return false;
    // Sizes and hashes are written every time, even when a hash is empty.
    if (! put ("CONSOLE_APP", juce::String (consoleApplication))
        || ! put ("NETLIST_SIZE", juce::String (netlistSize))
        || ! putText ("NETLIST_HASH", netlistHash)
        || ! put ("SCHEMATIC_SIZE", juce::String (schematicSize))
        || ! putText ("SCHEMATIC_HASH", schematicHash))
        return false;
    // The upgrade flags are written only when set; an absent attribute loads back as false, so the
    // round trip holds.
    if (firmwareUpgradeMode && ! put ("FW_UPGRADE", "TRUE"))
        return false;
    if (upgrading && ! put ("UPGRADING", "TRUE"))
        return false;
    return true;
}

bool XKalimbreDeviceID::XisTheSameID (const XDeviceID* other) const
{
    // A null pointer or an identity of another class fails the cast and never matches.
    const auto* o = dynamic_cast<const XKalimbreDeviceID*> (other);
    if (o == nullptr || ! XDeviceID::XisTheSameID (other))
        return false;

    // Beyond the base, only these fields decide equality: the local password, the preset, the
    // uninitialised byte, the reported bytes and the design sizes and hashes are not compared, so
    // identities that differ only there still match.
    return devicePassword == o->devicePassword
        && bootID == o->bootID
        && analogID == o->analogID
        && analogVersion == o->analogVersion
        && panelID == o->panelID
        && panelVersion == o->panelVersion
        && sameBytes (dante1IP, o->dante1IP)
        && sameBytes (dante1Gateway, o->dante1Gateway)
        && sameBytes (dante1SubnetMask, o->dante1SubnetMask)
        && dante1Dhcp == o->dante1Dhcp
        && sameBytes (dante2IP, o->dante2IP)
        && sameBytes (dante2Gateway, o->dante2Gateway)
        && sameBytes (dante2SubnetMask, o->dante2SubnetMask)
        && dante2Dhcp == o->dante2Dhcp
        && sameBytes (dnsServer, o->dnsServer)
        && ntp == o->ntp
        && timeZone == o->timeZone
        && consoleApplication == o->consoleApplication
        && firmwareUpgradeMode == o->firmwareUpgradeMode
        && upgrading == o->upgrading;
}

void XKalimbreDeviceID::XcopyFromIDObject (const XDeviceID* source, bool keepLocal)
{
    XDeviceID::XcopyFromIDObject (source, keepLocal);
    // The base copy runs first for any source; the fields below are copied only from another
    // instance of this class, and a copy from itself stops here.
    const auto* s = dynamic_cast<const XKalimbreDeviceID*> (source);
    if (s == nullptr || s == this)
        return;

    // keepLocal leaves the local password as it is; every other field, including the reported
    // bytes, is taken from the source.
    if (! keepLocal)
        localPassword = s->localPassword;
    devicePassword = s->devicePassword;
    bootID = s->bootID;
    analogID = s->analogID;
    analogVersion = s->analogVersion;
    panelID = s->panelID;
    panelVersion = s->panelVersion;
    reportedByteA = s->reportedByteA;
    reportedByteB = s->reportedByteB;
    lastRecalledPreset = s->lastRecalledPreset;
    uninitialised = s->uninitialised;
    std::memcpy (dante1IP, s->dante1IP, 4);
    std::memcpy (dante1Gateway, s->dante1Gateway, 4);
    std::memcpy (dante1SubnetMask, s->dante1SubnetMask, 4);
    dante1Dhcp = s->dante1Dhcp;
    std::memcpy (dante2IP, s->dante2IP, 4);
    std::memcpy (dante2Gateway, s->dante2Gateway, 4);
    std::memcpy (dante2SubnetMask, s->dante2SubnetMask, 4);
    dante2Dhcp = s->dante2Dhcp;
    std::memcpy (dnsServer, s->dnsServer, 4);
    ntp = s->ntp;
    timeZone = s->timeZone;
    consoleApplication = s->consoleApplication;
    netlistSize = s->netlistSize;
    netlistHash = s->netlistHash;
    schematicSize = s->schematicSize;
    schematicHash = s->schematicHash;
    firmwareUpgradeMode = s->firmwareUpgradeMode;
    upgrading = s->upgrading;
}
