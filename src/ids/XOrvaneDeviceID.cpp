/*
 * Reads, writes, compares and copies the newer-family device identity, handing the base part to
 * XDeviceID first in each method. Loading reads every value as attribute text, narrowing numbers
 * through the shared leading-integer reader and turning MAC and IPv4 texts into byte arrays.
 * Writing emits the same names but leaves out zero ports, zero card slots, an empty main version
 * or time zone and, unless asked for, passwords. Comparison and copying work only between
 * instances of this class, and a copy with keepLocal keeps this object's local password, design
 * hashes and scheduler, controller, project and panel settings.
 */
#include "ids/XOrvaneDeviceID.h"
#include "ids/XIdentityText.h"

namespace
{
    // Returns references to function-local statics, so each flag attribute reuses the same two
    // texts, which the loader's exact "TRUE" test reads back.
    const juce::String& flagText (bool on)
    {
        static const juce::String trueText ("TRUE"), falseText ("FALSE");
        return on ? trueText : falseText;
    }

    // n is the address width: 6 for MAC arrays and 4 for IPv4 ones.
    bool sameBytes (const juce::uint8* a, const juce::uint8* b, size_t n)
    {
        return std::memcmp (a, b, n) == 0;
    }
}

XOrvaneDeviceID::XOrvaneDeviceID() = default;
XOrvaneDeviceID::~XOrvaneDeviceID() = default;

bool XOrvaneDeviceID::XloadDeviceIDXMLAttribute (juce::XmlElement* element)
{
    // The base part is loaded even for a null element, which then leaves this class's fields
    // unchanged and still reports success.
    XDeviceID::XloadDeviceIDXMLAttribute (element);
    if (element == nullptr)
        return true;

    // Numbers are the leading integer in 64 bits, narrowed at each use; a port text of
    // "4294967297" wraps to 1 in the 32-bit field.
    auto number = [element] (const juce::String& attributeName)
    {
        return xidLeadingBits (element->getStringAttribute (attributeName));
    };

    controlPort = (juce::uint32) number ("CONTROL_PORT");
    updatePort = (juce::uint32) number ("UPDATE_PORT");
    localPassword = element->getStringAttribute ("LOCAL_PASS");
    devicePassword = element->getStringAttribute ("PASSWORD0");
    mainVersion = element->getStringAttribute ("MAIN_VER");

    xidStringToMac (element->getStringAttribute ("DANTE_MAC_1"), dante1Mac);
    xidStringToIp (element->getStringAttribute ("DANTE_IP_1"), dante1IP);
    xidStringToIp (element->getStringAttribute ("DANTE_GATEWAY_1"), dante1Gateway);
    xidStringToIp (element->getStringAttribute ("DANTE_SUBNET_1"), dante1SubnetMask);
    dante1Dhcp = (juce::uint8) number ("DANTE_DHCP_1");
    xidStringToMac (element->getStringAttribute ("DANTE_MAC_2"), dante2Mac);
    xidStringToIp (element->getStringAttribute ("DANTE_IP_2"), dante2IP);
    xidStringToIp (element->getStringAttribute ("DANTE_GATEWAY_2"), dante2Gateway);
    xidStringToIp (element->getStringAttribute ("DANTE_SUBNET_2"), dante2SubnetMask);
    dante2Dhcp = (juce::uint8) number ("DANTE_DHCP_2");
    xidStringToIp (element->getStringAttribute ("DNS_IP"), dnsServer);

    // The writer emits TRUE or FALSE for NTP, SCHEDULER and CONTROLLER and TRUE only for
    // UPGRADING, and each of these is read back here.
    ntp = xidReadFlag (element, "NTP");
    timeZone = element->getStringAttribute ("TIMEZONE");
    schedulerEnabled = xidReadFlag (element, "SCHEDULER");
    schedulerHash = element->getStringAttribute ("SCH_HASH");
    controllerEnabled = xidReadFlag (element, "CONTROLLER");
    controllerHash = element->getStringAttribute ("CTL_HASH");
    projectHash = element->getStringAttribute ("PRJ_HASH");
    panelHash = element->getStringAttribute ("GL_HASH");
    netlistSize = (juce::uint32) number ("NETLIST_SIZE");
    netlistHash = element->getStringAttribute ("NETLIST_HASH");
    schematicSize = (juce::uint32) number ("SCHEMATIC_SIZE");
    schematicHash = element->getStringAttribute ("SCHEMATIC_HASH");
    // Going through uint32 keeps the low 32 bits, so a negative text reads back with its sign.
    samplingRate = (juce::int32) (juce::uint32) number ("SAMPLING_RATE");
    upgrading = xidReadFlag (element, "UPGRADING");

    // An empty or missing option text leaves the flag as it is.
    const auto installed = element->getStringAttribute ("INSTALLED_OPTIONS");
    // Only the first character counts: "1" or "10" sets the flag, while "0" or "01" clears it.
    if (installed.isNotEmpty())
        optionInstalled = installed[0] == '1';
    const auto enabled = element->getStringAttribute ("ENABLED_OPTIONS");
    if (enabled.isNotEmpty())
        optionEnabled = enabled[0] == '1';

    // Attribute numbers run from 1 while the arrays are indexed from 0, so CARD_1 fills index 0.
    for (int slot = 1; slot <= C_numCardSlots; ++slot)
    {
        const juce::String n (slot);
        slotCards[slot - 1] = (juce::int32) (juce::uint32) number ("CARD_" + n);
        slotCardTypes[slot - 1] = (juce::int32) (juce::uint32) number ("CARDTYPE_" + n);
        cardVersions[slot - 1] = element->getStringAttribute ("CARD_VER_" + n);
    }
    danteCard = (juce::int32) (juce::uint32) number ("CARD_DANTE");
    danteCardType = (juce::int32) (juce::uint32) number ("CARD_DANTETYPE");
    return true;
}

bool XOrvaneDeviceID::XupdateDeviceIDXML (juce::FileOutputStream* stream)
{
    return xupdateDeviceIDElement (stream, "DEVICE_ORVANE");
}

bool XOrvaneDeviceID::XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream, bool writePasswords)
{
    // A failed base write stops the method before any attribute of this class is emitted.
    if (! XDeviceID::XupdateDeviceIDXMLAttribute (stream, writePasswords))
        return false;

    auto put = [stream] (const juce::String& attributeName, const juce::String& value)
    {
        return XXMLUtility::XappendAttribute (stream, attributeName, value);
    };
    // Free texts such as passwords, the version, the time zone and hashes are escaped; numbers,
    // addresses and flag words go plain.
    auto putText = [stream] (const juce::String& attributeName, const juce::String& value)
    {
        return XXMLUtility::XappendEscapedAttribute (stream, attributeName, value);
    };

    if (controlPort != 0 && ! put ("CONTROL_PORT", juce::String (controlPort)))
        return false;
    if (updatePort != 0 && ! put ("UPDATE_PORT", juce::String (updatePort)))
        return false;
    // Passwords are written only when writePasswords is true, and each one only when it is
    // non-empty.
    if (writePasswords)
    {
        if (localPassword.isNotEmpty() && ! putText ("LOCAL_PASS", localPassword))
            return false;
        if (devicePassword.isNotEmpty() && ! putText ("PASSWORD0", devicePassword))
            return false;
    }
    if (mainVersion.isNotEmpty() && ! putText ("MAIN_VER", mainVersion))
        return false;

    // Bytes are cast to int so they are written as decimals; the first failed append returns
    // false, with the earlier attributes already in the stream.
    if (! put ("LAST_RECALLED_PRESET", juce::String ((int) lastRecalledPreset))
        || ! put ("UNINIT", juce::String ((int) uninitialised))
        || ! put ("DANTE_MAC_1", xidMacToString (dante1Mac))
        || ! put ("DANTE_IP_1", xidIpToString (dante1IP))
        || ! put ("DANTE_GATEWAY_1", xidIpToString (dante1Gateway))
        || ! put ("DANTE_SUBNET_1", xidIpToString (dante1SubnetMask))
        || ! put ("DANTE_DHCP_1", juce::String ((int) dante1Dhcp))
        || ! put ("DANTE_MAC_2", xidMacToString (dante2Mac))
        || ! put ("DANTE_IP_2", xidIpToString (dante2IP))
        || ! put ("DANTE_GATEWAY_2", xidIpToString (dante2Gateway))
        || ! put ("DANTE_SUBNET_2", xidIpToString (dante2SubnetMask))
        || ! put ("DANTE_DHCP_2", juce::String ((int) dante2Dhcp))
        || ! put ("DNS_IP", xidIpToString (dnsServer))
        || ! put ("NTP", flagText (ntp)))
        return false;
    if (timeZone.isNotEmpty() && ! putText ("TIMEZONE", timeZone))
        return false;
    // Hashes are written even when empty, unlike the version and time zone above.
    if (! put ("SCHEDULER", flagText (schedulerEnabled))
        || ! putText ("SCH_HASH", schedulerHash)
        || ! put ("CONTROLLER", flagText (controllerEnabled))
        || ! putText ("CTL_HASH", controllerHash)
        || ! putText ("PRJ_HASH", projectHash)
        || ! putText ("GL_HASH", panelHash)
        || ! put ("NETLIST_SIZE", juce::String (netlistSize))
        || ! putText ("NETLIST_HASH", netlistHash)
        || ! put ("SCHEMATIC_SIZE", juce::String (schematicSize))
        || ! putText ("SCHEMATIC_HASH", schematicHash)
        || ! put ("SAMPLING_RATE", juce::String (samplingRate)))
        return false;
    if (upgrading && ! put ("UPGRADING", "TRUE"))
        return false;
    // The option flags go out as single characters, which the loader tests by their first
    // character.
    if (! put ("INSTALLED_OPTIONS", optionInstalled ? "1" : "0")
        || ! put ("ENABLED_OPTIONS", optionEnabled ? "1" : "0"))
        return false;

    for (int slot = 1; slot <= C_numCardSlots; ++slot)
    {
        // A slot holding card 0 is skipped whole, so its type and version are not written even
        // when they are set.
        if (slotCards[slot - 1] == 0)
            continue;
        const juce::String n (slot);
        if (! put ("CARD_" + n, juce::String (slotCards[slot - 1]))
            || ! put ("CARDTYPE_" + n, juce::String (slotCardTypes[slot - 1]))
            || ! putText ("CARD_VER_" + n, cardVersions[slot - 1]))
            return false;
    }
    if (danteCard != 0 && ! put ("CARD_DANTE", juce::String (danteCard)))
        return false;
    if (danteCardType != 0 && ! put ("CARD_DANTETYPE", juce::String (danteCardType)))
        return false;
    return true;
}

bool XOrvaneDeviceID::XisTheSameID (const XDeviceID* other) const
{
    // A null pointer or another identity class fails the cast and never matches.
    const auto* o = dynamic_cast<const XOrvaneDeviceID*> (other);
    if (o == nullptr || ! XDeviceID::XisTheSameID (other))
        return false;

    // Equality does not compare the local password, the design sizes and hashes, the scheduler,
    // controller, project and panel settings or the resource usage, so identities that differ only
    // there still match.
    if (devicePassword != o->devicePassword
        || controlPort != o->controlPort
        || updatePort != o->updatePort
        || mainVersion != o->mainVersion
        || ! sameBytes (dante1Mac, o->dante1Mac, 6)
        || ! sameBytes (dante1IP, o->dante1IP, 4)
        || ! sameBytes (dante1Gateway, o->dante1Gateway, 4)
        || ! sameBytes (dante1SubnetMask, o->dante1SubnetMask, 4)
        || dante1Dhcp != o->dante1Dhcp
        || ! sameBytes (dante2Mac, o->dante2Mac, 6)
        || ! sameBytes (dante2IP, o->dante2IP, 4)
        || ! sameBytes (dante2Gateway, o->dante2Gateway, 4)
        || ! sameBytes (dante2SubnetMask, o->dante2SubnetMask, 4)
        || dante2Dhcp != o->dante2Dhcp
        || ! sameBytes (dnsServer, o->dnsServer, 4)
        || ntp != o->ntp
        || timeZone != o->timeZone
        || upgrading != o->upgrading
        || optionInstalled != o->optionInstalled
        || optionEnabled != o->optionEnabled
        || samplingRate != o->samplingRate
        || danteCard != o->danteCard
        || danteCardType != o->danteCardType)
        return false;

    // Each card slot must match in card, type and version text.
    for (int i = 0; i < C_numCardSlots; ++i)
        if (slotCards[i] != o->slotCards[i]
            || slotCardTypes[i] != o->slotCardTypes[i]
            || cardVersions[i] != o->cardVersions[i])
            return false;
    return true;
}

void XOrvaneDeviceID::XcopyFromIDObject (const XDeviceID* source, bool keepLocal)
{
    XDeviceID::XcopyFromIDObject (source, keepLocal);
    // The base copy runs for any source; the rest is copied only from another instance of this
    // class, and never from this object itself.
    const auto* s = dynamic_cast<const XOrvaneDeviceID*> (source);
    if (s == nullptr || s == this)
        return;

    controlPort = s->controlPort;
    updatePort = s->updatePort;
    mainVersion = s->mainVersion;
    // A reply carries no local password: the keep copy leaves the operator's one in place.
    if (! keepLocal)
        localPassword = s->localPassword;
    devicePassword = s->devicePassword;
    optionInstalled = s->optionInstalled;
    optionEnabled = s->optionEnabled;
    samplingRate = s->samplingRate;
    danteCard = s->danteCard;
    danteCardType = s->danteCardType;
    for (int i = 0; i < C_numCardSlots; ++i)
    {
        slotCards[i] = s->slotCards[i];
        slotCardTypes[i] = s->slotCardTypes[i];
        cardVersions[i] = s->cardVersions[i];
    }
    std::memcpy (dante1Mac, s->dante1Mac, sizeof (dante1Mac));
    std::memcpy (dante1IP, s->dante1IP, sizeof (dante1IP));
    std::memcpy (dante1Gateway, s->dante1Gateway, sizeof (dante1Gateway));
    std::memcpy (dante1SubnetMask, s->dante1SubnetMask, sizeof (dante1SubnetMask));
    dante1Dhcp = s->dante1Dhcp;
    std::memcpy (dante2Mac, s->dante2Mac, sizeof (dante2Mac));
    std::memcpy (dante2IP, s->dante2IP, sizeof (dante2IP));
    std::memcpy (dante2Gateway, s->dante2Gateway, sizeof (dante2Gateway));
    std::memcpy (dante2SubnetMask, s->dante2SubnetMask, sizeof (dante2SubnetMask));
    dante2Dhcp = s->dante2Dhcp;
    std::memcpy (dnsServer, s->dnsServer, sizeof (dnsServer));
    ntp = s->ntp;
    timeZone = s->timeZone;
    // Usage entries from index RESOURCE_DSP_WRITE_ERRORS on are left as they are.
    for (int i = 0; i < RESOURCE_DSP_WRITE_ERRORS; ++i)
        resourceUsage[i] = s->resourceUsage[i];

    // With keepLocal, the design sizes and hashes and the scheduler, controller, project and panel
    // settings stay as this object has them, along with the local password.
    if (! keepLocal)
    {
        netlistSize = s->netlistSize;
        netlistHash = s->netlistHash;
        schematicSize = s->schematicSize;
        schematicHash = s->schematicHash;
        schedulerEnabled = s->schedulerEnabled;
        controllerEnabled = s->controllerEnabled;
        schedulerHash = s->schedulerHash;
        controllerHash = s->controllerHash;
        projectHash = s->projectHash;
        panelHash = s->panelHash;
    }
}
