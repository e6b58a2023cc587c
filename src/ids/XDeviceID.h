#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemIdentity.h"

// Identity and network setup of one device. Each device family derives its own kind.
// Addresses are held in network order (first byte = first dotted number).
class XDeviceID : public XSystemIdentity
{
public:
    XDeviceID();
    ~XDeviceID() override;

    bool XloadDeviceIDXML (juce::XmlElement* element) { return XloadDeviceIDXMLAttribute (element); }
    virtual bool XloadDeviceIDXMLAttribute (juce::XmlElement* element);
    // Writes the whole element, as the device list file keeps it: device passwords are left out.
    virtual bool XupdateDeviceIDXML (juce::FileOutputStream* stream);
    // Writes the attributes only. writePasswords false leaves out the device passwords of the
    // family kinds (the plain identity has none).
    virtual bool XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream, bool writePasswords = true);
    virtual bool XisTheSameID (const XDeviceID* other) const;
    // keepLocal keeps what only this side knows (the preset hashes here; each family adds its own).
    virtual void XcopyFromIDObject (const XDeviceID* source, bool keepLocal);
    virtual const juce::String& XgetDeviceVersion() const { return version; }

    // XSystemIdentity, for the runtime's own identity.
    bool XloadIdentityXML (juce::XmlElement* element) override { return XloadDeviceIDXML (element); }
    bool XwriteIdentityXMLAttributes (juce::FileOutputStream* stream) override { return XupdateDeviceIDXMLAttribute (stream); }
    juce::String XgetIdentityName() const override { return name; }
    void XsetIdentityName (const juce::String& newName) override { name = newName; }
    juce::String XgetIdentityModelName() const override { return modelName; }
    juce::String XgetIdentityAddressText() const override { return ipText; }
    void XsetIdentityModelName (const juce::String& newModelName) override { modelName = newModelName; }
    void XtakeHostAddresses (const juce::String& ipAddress, const juce::String& macAddress, const juce::String& newVersion) override;

    // Stores the mask and recomputes the broadcast address and text from the current IP.
    void XsetDeviceSubnetMask (const juce::uint8* mask);
    void XsetDeviceSubnetMask (juce::uint8 b0, juce::uint8 b1, juce::uint8 b2, juce::uint8 b3);

    static const int C_maxPresetHashNumber = 199;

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

protected:
    // The element frame shared by every kind: line feed, start tag, attributes, end tag.
    bool xupdateDeviceIDElement (juce::FileOutputStream* stream, const char* tagName);
    void xupdateBroadcastAddress();

    JUCE_DECLARE_NON_COPYABLE (XDeviceID)
};
