#pragma once
#include "foundation/XJuceHeaders.h"

// The configuration image of a small older-family panel: a 15360-byte buffer of 64-byte
// records. The hash and the cache file "<device ID>_MiniPanel.dat" cover the used size
// rounded up to the next 1024-byte boundary.
class XKalimbreMiniPanelConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKalimbreMiniPanelConfig>;

    static constexpr juce::uint32 C_bufferSize = 15360;
    static constexpr juce::uint32 C_blockSize = 1024;

    XKalimbreMiniPanelConfig();
    ~XKalimbreMiniPanelConfig() override;

    // Empty text (and a log line) when the used size exceeds the buffer.
    juce::String XgenerateHash();
    bool XloadFromCacheFile();
    bool XwriteToCacheFile();

    juce::uint8* XgetBuffer() { return buffer; }
    const juce::uint8* XgetBuffer() const { return buffer; }
    const juce::String& XgetHash() const { return hash; }
    juce::uint64 XgetDeviceID() const { return deviceID; }
    void XsetDeviceID (juce::uint64 id) { deviceID = id; }

    juce::uint32 writePosition = 0;
    juce::uint32 usedSize = 0;

private:
    // The used size rounded up to a multiple of 1024; false when beyond the buffer.
    bool xgetCoveredSize (juce::uint32& size, const char* context) const;

    juce::uint64 deviceID = 0;
    juce::String hash;
    juce::uint8 buffer[C_bufferSize];

    JUCE_DECLARE_NON_COPYABLE (XKalimbreMiniPanelConfig)
};
