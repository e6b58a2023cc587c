/*
 * Keeps each newer-family preset as one in-memory image: an 80-byte header written by
 * XenablePreset, then the entry text that XwriteNextPresetValue appends, with the fill count
 * mirrored into the header's length field. XgenerateHash digests header plus text and stores the
 * result both in hashTexts and in the header. The cache file is the used part of each image,
 * written back to back. Loading reads the images in order and rehashes each one.
 * XobtainParamIDAndDateFromBuffer walks the text entry by entry and turns each target into a
 * parameter address.
 */
#include "ids/XDSPOrvanePreset.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <climits>
#include <cstring>

XDSPOrvanePreset::XDSPOrvanePreset()
{
    // Every image of this family is header plus full text capacity: 80 + 1048576 = 1048656 bytes.
    bufferSize = C_imageSize;
}

XDSPOrvanePreset::~XDSPOrvanePreset() = default;

void XDSPOrvanePreset::XinitializePresetHeader (juce::uint64 newDeviceID)
{
    // Reset on each initialization, ahead of the base call, to the full slot count and this
    // family's image size.
    count = C_maxNumOfPreset;
    bufferSize = C_imageSize;
    XDSPVelmarPreset::XinitializePresetHeader (newDeviceID);
}

bool XDSPOrvanePreset::XenablePreset (juce::uint16 n, const juce::String& name, bool noMute)
{
    if (! XDSPVelmarPreset::XenablePreset (n, name, noMute))
        return false;
    // The base has made the image; the header now gets the preset number (big-endian, bytes 0-1),
    // a zero text length, the no-mute byte and the 32-byte name. The stored number is what the
    // cache writer checks against the slot.
    auto* image = buffers[n].get();
    XDeviceImageFile::XputBE16 (image, n);
    XDeviceImageFile::XputBE32 (image + C_lengthOffset, 0);
    image[C_noMuteOffset] = noMute ? 0xFF : 0x00;
    XDeviceImageFile::XputFixedText (image + C_nameOffset, C_nameSize, name);
    return true;
}

bool XDSPOrvanePreset::XhasPreset (juce::uint16 n)
{
    // An enabled preset with no entries yet counts as absent, because a fill count of 0 fails the
    // second test.
    return XDSPVelmarPreset::XhasPreset (n) && fillCounts[n] > 0;
}

juce::uint32 XDSPOrvanePreset::xgetFilledSize (juce::uint16 n)
{
    // The fill count is clamped to 0..C_textCapacity before the header is added: a fill of 20
    // gives 100 bytes, and a negative fill gives 80.
    const auto fill = juce::jlimit (0, (int) C_textCapacity, (int) fillCounts[n]);
    return (juce::uint32) fill + C_headerSize;
}

bool XDSPOrvanePreset::XwriteNextPresetValue (juce::uint16 n, const juce::String& target, juce::int32 value)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPOrvanePreset->XwriteNextPresetValue", n);
        return false;
    }
    // Besides a valid number, an image must exist and its fill count must lie in range, since the
    // fill count is used as the write position.
    if (buffers[n] == nullptr || fillCounts[n] < 0 || fillCounts[n] > (juce::int32) C_textCapacity)
        return false;

    // The magnitude as unsigned, so that the most negative value reads "-2147483648".
    const auto magnitude = value < 0 ? (juce::uint32) 0 - (juce::uint32) value : (juce::uint32) value;
    const auto valueText = (value < 0 ? juce::String ("-") : juce::String()) + juce::String (magnitude);
    const auto t = target.toUTF8();
    const auto v = valueText.toUTF8();
    // The helper appends the entry at the fill count and leaves the end position in position,
    // which becomes the new fill count. On failure nothing below runs, so the fill count and
    // header keep their old values.
    auto position = (juce::uint32) fillCounts[n];
    auto* text = buffers[n].get() + C_headerSize;
    if (! XUtility::XaddNextNumericSegmentToBuffer (text, C_textCapacity, position,
                                                    (const juce::uint8*) t.getAddress(), (juce::uint32) target.getNumBytesAsUTF8(),
                                                    (const juce::uint8*) v.getAddress(), (juce::uint32) valueText.getNumBytesAsUTF8()))
        return false;
    fillCounts[n] = (juce::int32) position;
    // The length field mirrors the fill count, since the cache writer reads the text length from
    // the header, not from fillCounts.
    XDeviceImageFile::XputBE32 (buffers[n].get() + C_lengthOffset, position);
    return true;
}

juce::String XDSPOrvanePreset::XgenerateHash (juce::uint16 n)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPOrvanePreset->XgenerateHash", n);
        return XUtility::C_stringEmpty;
    }
    // An absent or empty preset gets an empty hash, and its header is left as it is.
    if (buffers[n] == nullptr || fillCounts[n] <= 0 || fillCounts[n] > (juce::int32) C_textCapacity)
    {
        hashTexts[n] = XUtility::C_stringEmpty;
        return hashTexts[n];
    }
    auto* image = buffers[n].get();
    // The hash field is set to 0xFF bytes before digesting, so the digest never depends on an
    // earlier hash stored there. The first 32 bytes of the new hash text are then written into
    // that field.
    std::memset (image + C_hashOffset, 0xFF, C_hashSize);
    hashTexts[n] = XDeviceImageFile::Xmd5Text (image, (size_t) fillCounts[n] + C_headerSize);
    std::memcpy (image + C_hashOffset, hashTexts[n].toRawUTF8(), C_hashSize);
    return hashTexts[n];
}

juce::String XDSPOrvanePreset::XgetPresetName (juce::uint16 n)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPOrvanePreset->XgetPresetName", n);
        return XUtility::C_stringEmpty;
    }
    if (buffers[n] == nullptr)
        return XUtility::C_stringEmpty;
    // The name comes from the fixed 32-byte field at offset 7 that XenablePreset fills.
    return XUtility::XcreateStringFromCharArray (buffers[n].get() + C_nameOffset, (int) C_nameSize);
}

bool XDSPOrvanePreset::XobtainParamIDAndDateFromBuffer (juce::uint16 n, juce::uint32& position, XDSPVelmarParameterID& address,
                                                        juce::int32& value, bool* decoded)
{
    // Cleared first so that every early return leaves decoded false.
    if (decoded != nullptr)
        *decoded = false;
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPOrvanePreset->XobtainParamIDAndDateFromBuffer", n);
        return false;
    }
    // The position must lie inside the text capacity and the image; this is checked before the
    // preset itself.
    if (position > C_textCapacity - 1 || position >= bufferSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvanePreset->XobtainParamIDAndDateFromBuffer: BufferIndex out of range. Max size of buffer:"
                                       + juce::String (C_textCapacity) + " pointer:" + juce::String (position));
        return false;
    }
    if (buffers[n] == nullptr || fillCounts[n] < 1 || fillCounts[n] > (juce::int32) C_textCapacity)
        return false;

    const juce::uint8* target = nullptr;
    const juce::uint8* valueBytes = nullptr;
    juce::uint32 targetLength = 0, valueLength = 0;
    // Reads the entry at position within the filled text only; an entry with an empty target is
    // refused.
    if (! XUtility::XobtainNextTargetDataPairFromBuffer (buffers[n].get() + C_headerSize, (juce::uint32) fillCounts[n], position,
                                                         target, targetLength, valueBytes, valueLength)
        || targetLength == 0)
        return false;

    // atoi of the value text, kept inside the 32-bit range.
    juce::int64 parsed = 0;
    bool negative = false;
    juce::uint32 i = 0;
    if (i < valueLength && (valueBytes[i] == '-' || valueBytes[i] == '+'))
        negative = valueBytes[i++] == '-';
    // The running value stops at INT_MAX + 1, which cannot overflow int64 and is just enough for
    // the most negative value. "-2147483648" gives INT_MIN, "99999999999" gives INT_MAX, "12ab"
    // gives 12 and an empty value gives 0.
    for (; i < valueLength && valueBytes[i] >= '0' && valueBytes[i] <= '9'; ++i)
        parsed = juce::jmin ((juce::int64) INT_MAX + 1, parsed * 10 + (valueBytes[i] - '0'));
    value = (juce::int32) (negative ? -parsed : juce::jmin (parsed, (juce::int64) INT_MAX));

    const auto targetText = juce::String::fromUTF8 ((const char*) target, (int) targetLength);
    // The device's physical ID is placed in the address before the target text is decoded.
    address.XsetDevicePhysicalID (deviceID);
    const bool ok = address.XdecodeParameterFromControlString (targetText);
    if (! ok)
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvanePreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : " + targetText);
    // The proxy key is regenerated whether or not decoding worked, and the call still returns
    // true, so a caller can skip an undecodable entry and go on.
    address.XregenerateProxyKey();
    if (decoded != nullptr)
        *decoded = ok;
    return true;
}

XDSPOrvanePreset::Ptr XDSPOrvanePreset::XcreateCopy() const
{
    // A deep copy: each existing image is duplicated at bufferSize bytes, absent images stay null,
    // and hashes and fill counts are copied for every slot.
    Ptr copy (new XDSPOrvanePreset());
    copy->deviceID = deviceID;
    copy->count = count;
    copy->bufferSize = bufferSize;
    for (int n = 0; n < C_maxNumOfPreset; ++n)
    {
        copy->hashTexts[n] = hashTexts[n];
        copy->fillCounts[n] = fillCounts[n];
        if (buffers[n] == nullptr)
            continue;
        copy->buffers[n].reset (new juce::uint8[bufferSize]);
        std::memcpy (copy->buffers[n].get(), buffers[n].get(), bufferSize);
    }
    return copy;
}

bool XDSPOrvanePreset::XwriteToCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvanePreset->XwriteToCacheFile: Cannot read, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Preset.dat");
    return XDeviceImageFile::XreplaceFile (file, [this] (juce::OutputStream& out)
    {
        // Only the used part of each image is written, header plus text-length bytes, back to back
        // with no separator; the loader finds each boundary from the length field.
        for (juce::uint32 n = 0; n < count && n < (juce::uint32) C_maxNumOfPreset; ++n)
        {
            const auto* image = buffers[n].get();
            // Images whose stored number does not match their slot are skipped, as are empty ones.
            // Text lengths past capacity are logged and skipped.
            if (image == nullptr || XDeviceImageFile::XgetBE16 (image) != n)
                continue;
            const auto length = XDeviceImageFile::XgetBE32 (image + C_lengthOffset);
            if (length == 0)
                continue;
            if (length > C_textCapacity)
            {
                XLogger::Xlog (XLOG_ERROR, "XDSPOrvanePreset->XwriteToCacheFile: Invalid text length :" + juce::String (length)
                                               + " preset:" + juce::String (n));
                continue;
            }
            // A failed write ends the writer at once with false.
            if (! out.write (image, (size_t) length + C_headerSize))
                return false;
        }
        out.flush();
        return true;
    }, "XDSPOrvanePreset->XwriteToCacheFile", "XDSPOrvanePreset->XwriteToCacheFile: error removing old preset File:");
}

bool XDSPOrvanePreset::XloadFromCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvanePreset->XloadFromCacheFile: Cannot load, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Preset.dat");
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvanePreset->XloadFromCacheFile: File Not Found" + file.getFileName());
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvanePreset->XloadFromCacheFile: cannot open File:" + file.getFileName());
        return false;
    }

    juce::uint8 header[C_headerSize];
    for (;;)
    {
        // Each record starts with a full 80-byte header. Reading nothing means end of file and a
        // successful finish, while a partial header fails the load.
        const auto got = in.read (header, (int) C_headerSize);
        if (got <= 0)
            return true;
        if (got < (int) C_headerSize)
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPOrvanePreset->XloadFromCacheFile: short preset header in File:" + file.getFileName());
            return false;
        }
        const auto n = XDeviceImageFile::XgetBE16 (header);
        const auto length = XDeviceImageFile::XgetBE32 (header + C_lengthOffset);
        if (! xisValid (n) || length > C_textCapacity)
            continue;

        // A fresh image takes the header as stored, then exactly length text bytes. It replaces
        // whatever the slot held, and the fill count comes from the header's length field.
        auto image = xcreateBuffer();
        std::memcpy (image.get(), header, C_headerSize);
        if (! XDeviceImageFile::XreadExactly (in, image.get() + C_headerSize, length))
        {
            XLogger::Xlog (XLOG_ERROR, "Cannot read in full data segment of size :" + juce::String (length));
            return false;
        }
        buffers[n] = std::move (image);
        fillCounts[n] = (juce::int32) length;
        // Rehashing rewrites the header's hash field from the loaded bytes.
        XgenerateHash (n);
    }
}
