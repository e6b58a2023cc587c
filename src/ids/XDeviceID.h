#pragma once
#include "foundation/XJuceHeaders.h"

// Identity and network setup of one device. Each device family derives its own kind.
class XDeviceID
{
public:
    XDeviceID();
    virtual ~XDeviceID();

    bool XloadDeviceIDXML (juce::XmlElement* element) { return XloadDeviceIDXMLAttribute (element); }
    virtual bool XloadDeviceIDXMLAttribute (juce::XmlElement* element);
    virtual bool XupdateDeviceIDXML (juce::FileOutputStream* stream);
    virtual bool XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream);
    virtual bool XisTheSameID (const XDeviceID* other) const;
    virtual void XcopyFromIDObject (const XDeviceID* source, bool keepPresetHashes);
    virtual const juce::String& XgetDeviceVersion() const { return version; }

    // Sets the mask and keeps the broadcast address and its text in step.
    void XsetDeviceSubnetMask (juce::uint8 b0, juce::uint8 b1, juce::uint8 b2, juce::uint8 b3);

    juce::uint64 deviceID = 0;
    juce::String name;
    juce::String modelName;
    juce::String version;
    juce::String ipText;
    juce::String broadcastText { "255.255.255.255" };
    juce::uint8 mac[6] = {};
    juce::uint8 ip[4] = {};
    juce::uint8 gateway[4] = {};
    juce::uint8 subnetMask[4] = {};
    juce::uint8 broadcast[4] = { 255, 255, 255, 255 };
    juce::uint8 dhcp = 1;
    juce::HashMap<juce::int16, juce::String> presetHashes { 101 };
    juce::uint32 statusFlags = 0;
    juce::uint32 localStatusFlags = 0;
    juce::String progressText;
    double progress = 0.0;

    JUCE_DECLARE_NON_COPYABLE (XDeviceID)
};
