#pragma once
#include "foundation/XJuceHeaders.h"

// The 3rd-party control configuration image of a device: a record count followed by
// fixed-size records, one per configured parameter; every byte not written is 0xFF.
class XDSPVelmar3rdPartyControlConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPVelmar3rdPartyControlConfig>;

    ~XDSPVelmar3rdPartyControlConfig() override;

    // Clears the device ID and gives the image a new 0xFF buffer with count 0.
    virtual void XinitializeBuffer();
    virtual juce::uint32 XgetNumOfConfig() const;
    // The whole buffer as "<device ID>_3rdParty.dat" in the data folder.
    bool XwriteToCacheFile();
    // MD5 text of the whole buffer, by which two images are compared.
    juce::String XgenerateHash() const;

    juce::uint64 XgetDeviceID() const { return deviceID; }
    void XsetDeviceID (juce::uint64 id) { deviceID = id; }
    juce::uint32 XgetMaxCount() const { return maxCount; }
    juce::uint8* XgetBuffer() { return buffer.get(); }
    const juce::uint8* XgetBuffer() const { return buffer.get(); }
    juce::uint32 XgetBufferSize() const { return bufferSize; }

protected:
    XDSPVelmar3rdPartyControlConfig (juce::uint32 maxCount, juce::uint32 bufferSize);

    // Name, flags, string type, decimals, scale, minimum and maximum: the 48 bytes that
    // start both families' records.
    static void xwriteRecordHead (juce::uint8* record, const juce::String& name, juce::uint8 flags, juce::uint8 stringType,
                                  juce::uint8 displayDecimals, juce::uint32 scale, juce::int32 minimum, juce::int32 maximum);

    juce::uint32 maxCount;
    juce::HeapBlock<juce::uint8> buffer;
    juce::uint32 bufferSize;
    juce::uint64 deviceID = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPVelmar3rdPartyControlConfig)
};

// Older family: 8192 bytes, count in byte 0, up to 100 records of 64 bytes from byte 1.
class XDSPKalimbre3rdPartyControlConfig : public XDSPVelmar3rdPartyControlConfig
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPKalimbre3rdPartyControlConfig>;

    static constexpr juce::uint32 C_maxCount = 100;
    static constexpr juce::uint32 C_bufferSize = 8192;
    static constexpr juce::uint32 C_recordSize = 64;

    XDSPKalimbre3rdPartyControlConfig();

    bool XwriteKalimbreNextConfigValue (const juce::String& name, juce::uint8 flags, juce::uint8 stringType,
                                        juce::uint8 displayDecimals, juce::uint32 scale, juce::int32 minimum,
                                        juce::int32 maximum, juce::uint16 modulePermID, juce::uint8 channel,
                                        juce::uint8 aux, juce::uint8 paramID);
};

// Newer family: 131072 bytes, big-endian u16 count in bytes 0-1, up to 1000 records of 128
// bytes from byte 2, each naming its parameter by target string.
class XDSPOrvane3rdPartyControlConfig : public XDSPVelmar3rdPartyControlConfig
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPOrvane3rdPartyControlConfig>;

    static constexpr juce::uint32 C_maxCount = 1000;
    static constexpr juce::uint32 C_bufferSize = 131072;
    static constexpr juce::uint32 C_recordSize = 128;
    static constexpr juce::uint32 C_targetSize = 64;

    XDSPOrvane3rdPartyControlConfig();

    void XinitializeBuffer() override;
    juce::uint32 XgetNumOfConfig() const override;

    bool XwriteOrvaneNextConfigValue (const juce::String& name, juce::uint8 flags, juce::uint8 stringType,
                                      juce::uint8 displayDecimals, juce::uint32 scale, juce::int32 minimum,
                                      juce::int32 maximum, const juce::String& target);
};
