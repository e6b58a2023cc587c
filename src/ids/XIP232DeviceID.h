#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDeviceID.h"

// Identity of an RS232-over-IP bridge; shared through reference-counting pointers.
class XIP232DeviceID : public XDeviceID, public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XIP232DeviceID>;

    XIP232DeviceID();
    ~XIP232DeviceID() override;

    bool XloadDeviceIDXMLAttribute (juce::XmlElement* element) override;
    bool XupdateDeviceIDXML (juce::FileOutputStream* stream) override;
    bool XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream, bool writePasswords = true) override;
    bool XisTheSameID (const XDeviceID* other) const override;
    void XcopyFromIDObject (const XDeviceID* source, bool keepLocal) override;
    // The bridge's version text, not the base's.
    const juce::String& XgetDeviceVersion() const override { return versionText; }

    static const juce::String C_defaultManufacture;
    static const juce::String C_defaultModelName;
    static const juce::String C_defaultIPAddressString;
    static const juce::uint8 C_defaultIPAddress[4];

    juce::uint8 versionByte = 0;   // major in the high nibble, minor in the low one
    juce::String versionText;
    juce::String targetIPText;
    juce::uint8 targetIP[4] = {};
    juce::int16 targetPort = 0;    // a port above 32767 is held negative with the same 16 bits
    juce::int16 devicePort = 0;
    juce::uint8 mode = 2;
    juce::uint32 baudRate = 115200;
    juce::uint8 serialParameter = 3;
    juce::uint16 bridgeID = 0;
    juce::uint8 bridgeIDType = 0;

    JUCE_DECLARE_NON_COPYABLE (XIP232DeviceID)
};
