#pragma once
#include "ids/XDSPVelmarPreset.h"

class XDSPVelmarParameterID;

// Newer-family presets: each image an 80-byte header (preset number, text length, no-mute
// byte, 32-byte name, 32-byte hash text) followed by a text of "target:value" entries joined
// by ";" and ended by CR, at most 1048576 bytes.
class XDSPOrvanePreset : public XDSPVelmarPreset
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPOrvanePreset>;

    static constexpr juce::uint32 C_headerSize = 80;
    static constexpr juce::uint32 C_textCapacity = 1048576;
    static constexpr juce::uint32 C_imageSize = C_headerSize + C_textCapacity;
    static constexpr juce::uint32 C_lengthOffset = 2;
    static constexpr juce::uint32 C_noMuteOffset = 6;
    static constexpr juce::uint32 C_nameOffset = 7;
    static constexpr juce::uint32 C_nameSize = 32;
    static constexpr juce::uint32 C_hashOffset = 39;
    static constexpr juce::uint32 C_hashSize = 32;

    XDSPOrvanePreset();
    ~XDSPOrvanePreset() override;

    void XinitializePresetHeader (juce::uint64 deviceID) override;
    bool XenablePreset (juce::uint16 n, const juce::String& name, bool noMute) override;
    bool XhasPreset (juce::uint16 n) override;
    juce::String XgenerateHash (juce::uint16 n) override;
    juce::String XgetPresetName (juce::uint16 n) override;
    bool XloadFromCacheFile() override;
    bool XwriteToCacheFile() override;
    using XDSPVelmarPreset::XwriteNextPresetValue;
    bool XwriteNextPresetValue (juce::uint16 n, const juce::String& target, juce::int32 value) override;

    // The next entry of preset n from the position on, decoded into the address and value.
    // True for every entry found, also one whose target does not decode (logged); decoded,
    // when given, tells which.
    bool XobtainParamIDAndDateFromBuffer (juce::uint16 n, juce::uint32& position, XDSPVelmarParameterID& address,
                                          juce::int32& value, bool* decoded = nullptr);
    // A copy of the whole set: device ID, count, buffer size, and every image with its fill
    // count and hash.
    Ptr XcreateCopy() const;

protected:
    juce::uint32 xgetFilledSize (juce::uint16 n) override;
    juce::int32 xgetMaximumFillCount() const override { return (juce::int32) C_textCapacity; }

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPOrvanePreset)
};
