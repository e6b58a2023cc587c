/*
 * Slot bookkeeping shared by the preset families. Each public method first checks the slot number
 * against both count and the 200-slot arrays, and on failure logs and returns false, null or the
 * empty string. A received image goes into the whole buffer from XgetEntirePresetBuffer, its
 * length is then set with XupdatePresetDataSize, and XgetFilledPresetBuffer hands it out again.
 */
#include "ids/XDSPVelmarPreset.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

XDSPVelmarPreset::XDSPVelmarPreset() = default;

XDSPVelmarPreset::~XDSPVelmarPreset() = default;

void XDSPVelmarPreset::xlogInvalid (const char* context, juce::uint16 n) const
{
    XLogger::Xlog (XLOG_ERROR, juce::String (context) + ": Invalid preset ID:" + juce::String (n));
}

std::unique_ptr<juce::uint8[]> XDSPVelmarPreset::xcreateBuffer() const
{
    std::unique_ptr<juce::uint8[]> block (new juce::uint8[bufferSize]);
    std::memset (block.get(), 0xFF, bufferSize);
    return block;
}

void XDSPVelmarPreset::XinitializePresetHeader (juce::uint64 newDeviceID)
{
    deviceID = newDeviceID;
    // Bounded by both count and 200, so a larger count cannot index past the arrays. Existing
    // buffers are refilled with 0xFF, and absent ones stay absent.
    for (juce::uint32 n = 0; n < count && n < (juce::uint32) C_maxNumOfPreset; ++n)
    {
        hashTexts[n] = XUtility::C_stringEmpty;
        if (buffers[n] != nullptr)
            std::memset (buffers[n].get(), 0xFF, bufferSize);
        fillCounts[n] = 0;
    }
}

// Name and noMute are unused here. An existing buffer keeps its bytes; only the hash and the fill
// count are reset.
bool XDSPVelmarPreset::XenablePreset (juce::uint16 n, const juce::String&, bool)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPVelmarPreset->XenablePreset", n);
        return false;
    }
    if (buffers[n] == nullptr)
        buffers[n] = xcreateBuffer();
    hashTexts[n] = XUtility::C_stringEmpty;
    fillCounts[n] = 0;
    return true;
}

bool XDSPVelmarPreset::XhasPreset (juce::uint16 n)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPVelmarPreset->XhasPreset", n);
        return false;
    }
    return buffers[n] != nullptr;
}

void XDSPVelmarPreset::XclearPreset (juce::uint16 n)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPVelmarPreset->XclearPreset", n);
        return;
    }
    // Without a buffer, XhasPreset is false and XgetFilledPresetBuffer returns null until the slot
    // is enabled or XgetEntirePresetBuffer recreates it.
    buffers[n].reset();
    hashTexts[n] = XUtility::C_stringEmpty;
    fillCounts[n] = 0;
}

juce::uint8* XDSPVelmarPreset::XgetFilledPresetBuffer (juce::uint16 n, juce::uint32& size)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPVelmarPreset->XgetFilledPresetBuffer", n);
        return nullptr;
    }
    if (buffers[n] == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarPreset->XgetFilledPresetBuffer: Null buffer detected");
        return nullptr;
    }
    // The size comes from the family's xgetFilledSize, not from bufferSize. It is left untouched
    // on the null returns above, so callers must check the pointer.
    size = xgetFilledSize (n);
    return buffers[n].get();
}

juce::uint8* XDSPVelmarPreset::XgetEntirePresetBuffer (juce::uint16 n, juce::uint32& size)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPVelmarPreset->XgetEntirePresetBuffer", n);
        return nullptr;
    }
    // The buffer is created rather than refused, so this call also makes XhasPreset true for the
    // slot.
    if (buffers[n] == nullptr)
    {
        buffers[n] = xcreateBuffer();
        fillCounts[n] = 0;
    }
    size = bufferSize;
    return buffers[n].get();
}

const juce::String& XDSPVelmarPreset::XgetHash (juce::uint16 n)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPVelmarPreset->XgetHash", n);
        return XUtility::C_stringEmpty;
    }
    return hashTexts[n];
}

bool XDSPVelmarPreset::XupdatePresetDataSize (juce::uint16 n, juce::int32 size)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPVelmarPreset->XupdatePresetDataSize", n);
        return false;
    }
    // Example: with a family maximum of 1000, sizes 0 to 1000 are stored, while -1 or 1001 is
    // refused. The buffer itself is neither checked nor resized.
    if (size < 0 || size > xgetMaximumFillCount())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarPreset->XupdatePresetDataSize: Invalid data size:" + juce::String (size));
        return false;
    }
    fillCounts[n] = size;
    return true;
}

// This class does not support single-value writes. Both overloads and the disabled-value write
// only log and return false.
bool XDSPVelmarPreset::XwriteNextPresetValue (juce::uint16, juce::int32)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPVelmarPreset::XwriteNextPresetValue: Program error, should not be called");
    return false;
}

bool XDSPVelmarPreset::XwriteNextPresetValue (juce::uint16, const juce::String&, juce::int32)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPVelmarPreset::XwriteNextPresetValue: Program error, should not be called");
    return false;
}

bool XDSPVelmarPreset::XwriteNextDisabledPresetValue (juce::uint16)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPVelmarPreset::XwriteNextDisabledPresetValue: Program error, should not be called");
    return false;
}
