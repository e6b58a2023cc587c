/*
 * Declares the older-family device identity: the base identity plus boot, analog and panel
 * identifiers, two network interfaces, a DNS server, time settings and design sizes and hashes,
 * each a public field that the .cpp loads from XML, writes, compares and copies.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDeviceID.h"

// Identity of an older-family device.
class XKalimbreDeviceID : public XDeviceID
{
public:
    XKalimbreDeviceID();
    ~XKalimbreDeviceID() override;

    bool XloadDeviceIDXMLAttribute (juce::XmlElement* element) override;
    bool XupdateDeviceIDXML (juce::FileOutputStream* stream) override;
    bool XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream, bool writePasswords = true) override;
    bool XisTheSameID (const XDeviceID* other) const override;
    void XcopyFromIDObject (const XDeviceID* source, bool keepLocal) override;

    // Replaced from the source only when a copy is made without keepLocal.
    juce::String localPassword;
    juce::String devicePassword;
    // Written as a decimal number and read back through a 16-bit cast.
    juce::uint16 bootID = 0;
    juce::uint8 analogID = 0;
    juce::uint8 analogVersion = 0;
    juce::uint8 panelID = 0;
    juce::uint8 panelVersion = 0;
    juce::uint8 reportedByteA = 0xFF;   // further bytes of the device-information reply, carried only
    juce::uint8 reportedByteB = 1;
    juce::uint8 lastRecalledPreset = 0;
    juce::uint8 uninitialised = 0;
    juce::uint8 dante1IP[4] = {};
    juce::uint8 dante1Gateway[4] = {};
    juce::uint8 dante1SubnetMask[4] = {};
    // Stays 1 until it is loaded or copied; the second interface starts the same way.
    juce::uint8 dante1Dhcp = 1;
    juce::uint8 dante2IP[4] = {};
    juce::uint8 dante2Gateway[4] = {};
    juce::uint8 dante2SubnetMask[4] = {};
    juce::uint8 dante2Dhcp = 1;
    juce::uint8 dnsServer[4] = {};
    bool ntp = false;
    juce::String timeZone;
    juce::int32 consoleApplication = 0;
    juce::uint32 netlistSize = 0;
    juce::String netlistHash;
    juce::uint32 schematicSize = 0;
    juce::String schematicHash;
    bool firmwareUpgradeMode = false;
    bool upgrading = false;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreDeviceID)
};
