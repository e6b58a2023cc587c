#pragma once
#include "foundation/XJuceHeaders.h"

// The preset images of one device: up to 200 slots, each with an image buffer (absent until
// the slot is enabled, received or loaded), a fill count and the MD5 text of the image.
// Every buffer of a set has the set's buffer size and is 0xFF-filled when created.
class XDSPVelmarPreset : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPVelmarPreset>;

    static constexpr int C_maxNumOfPreset = 200;

    XDSPVelmarPreset();
    ~XDSPVelmarPreset() override;

    virtual void XinitializePresetHeader (juce::uint64 deviceID);
    virtual bool XenablePreset (juce::uint16 n, const juce::String& name, bool noMute);
    virtual bool XhasPreset (juce::uint16 n);
    virtual juce::String XgenerateHash (juce::uint16 n) = 0;
    virtual juce::String XgetPresetName (juce::uint16 n) = 0;
    virtual bool XloadFromCacheFile() = 0;
    virtual bool XwriteToCacheFile() = 0;
    virtual bool XwriteNextPresetValue (juce::uint16 n, juce::int32 value);
    virtual bool XwriteNextPresetValue (juce::uint16 n, const juce::String& target, juce::int32 value);
    virtual bool XwriteNextDisabledPresetValue (juce::uint16 n);

    void XclearPreset (juce::uint16 n);
    // The slot's image and, in size, the bytes that go to the device; null without an image.
    juce::uint8* XgetFilledPresetBuffer (juce::uint16 n, juce::uint32& size);
    // The slot's whole buffer (created when missing) for an image coming from the device.
    juce::uint8* XgetEntirePresetBuffer (juce::uint16 n, juce::uint32& size);
    const juce::String& XgetHash (juce::uint16 n);
    // Sets the fill count after an image was received. A size outside 0 and the family's
    // maximum is refused with a log line (false) and changes nothing.
    bool XupdatePresetDataSize (juce::uint16 n, juce::int32 size);

    juce::uint64 XgetDeviceID() const { return deviceID; }
    void XsetDeviceID (juce::uint64 id) { deviceID = id; }
    juce::uint32 XgetCount() const { return count; }
    juce::uint32 XgetBufferSize() const { return bufferSize; }
    juce::int32 XgetFillCount (juce::uint16 n) const { return n < C_maxNumOfPreset ? fillCounts[n] : 0; }

protected:
    virtual juce::uint32 xgetFilledSize (juce::uint16 n) = 0;
    // Largest fill count the family's images can hold.
    virtual juce::int32 xgetMaximumFillCount() const = 0;

    bool xisValid (juce::uint16 n) const { return (juce::uint32) n < count && n < C_maxNumOfPreset; }
    void xlogInvalid (const char* context, juce::uint16 n) const;
    // A buffer of the set's size, every byte 0xFF.
    std::unique_ptr<juce::uint8[]> xcreateBuffer() const;

    juce::uint64 deviceID = 0;
    juce::String hashTexts[C_maxNumOfPreset];
    std::unique_ptr<juce::uint8[]> buffers[C_maxNumOfPreset];
    juce::int32 fillCounts[C_maxNumOfPreset] = {};
    juce::uint32 count = C_maxNumOfPreset;
    juce::uint32 bufferSize = 20992;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPVelmarPreset)
};
