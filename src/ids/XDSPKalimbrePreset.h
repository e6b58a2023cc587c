#pragma once
#include "ids/XDSPVelmarPreset.h"

// Older-family presets: each image a fixed 20992-byte record: presence byte, 32-byte name,
// 32-byte hash text, no-mute byte, 4096 enable bytes and 4096 big-endian 32-bit values.
class XDSPKalimbrePreset : public XDSPVelmarPreset
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPKalimbrePreset>;

    static constexpr juce::uint32 C_imageSize = 20992;
    static constexpr juce::uint32 C_numOfDevicePreset = 70;
    static constexpr juce::uint32 C_nameOffset = 1;
    static constexpr juce::uint32 C_nameSize = 32;
    static constexpr juce::uint32 C_hashOffset = 33;
    static constexpr juce::uint32 C_hashSize = 32;
    static constexpr juce::uint32 C_noMuteOffset = 65;
    static constexpr juce::uint32 C_enableOffset = 512;
    static constexpr juce::uint32 C_valueOffset = 4608;
    static constexpr juce::uint32 C_numOfWritableValues = 4094;

    XDSPKalimbrePreset();
    ~XDSPKalimbrePreset() override;

    void XinitializePresetHeader (juce::uint64 deviceID) override;
    bool XenablePreset (juce::uint16 n, const juce::String& name, bool noMute) override;
    bool XhasPreset (juce::uint16 n) override;
    juce::String XgenerateHash (juce::uint16 n) override;
    juce::String XgetPresetName (juce::uint16 n) override;
    bool XloadFromCacheFile() override;
    bool XwriteToCacheFile() override;
    using XDSPVelmarPreset::XwriteNextPresetValue;
    bool XwriteNextPresetValue (juce::uint16 n, juce::int32 value) override;
    bool XwriteNextDisabledPresetValue (juce::uint16 n) override;

    // The value at position i of preset n, when the preset exists and the position is enabled.
    bool XgetPresetDataValue (juce::uint16 n, juce::uint32 i, juce::int32& value);

protected:
    juce::uint32 xgetFilledSize (juce::uint16) override { return bufferSize; }
    juce::int32 xgetMaximumFillCount() const override { return (juce::int32) C_numOfWritableValues; }

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPKalimbrePreset)
};
