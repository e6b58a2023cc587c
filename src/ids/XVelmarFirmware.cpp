/*
 * Base firmware image: a byte buffer with its size and type, read whole from a file or copied from
 * memory, which subclasses then parse their own way. XvalidateFirmwareData reads the last
 * C_trailerSize bytes as text. The first four characters are the hex boot ID and the next two the
 * hex code, and it checks the code before the boot ID.
 */
#include "ids/XVelmarFirmware.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include <cstring>

namespace
{
    // Keys given to XLiteral::get for the size and type error texts.
    constexpr int literalInvalidFirmwareSize = 211;
    constexpr int literalInvalidFirmwareType = 213;

    // "0x" and the bytes as Latin-1 characters, stopping at a zero byte.
    juce::String trailerText (const juce::uint8* bytes, int count)
    {
        return "0x" + XUtility::XcreateStringFromLatin1 (bytes, (size_t) juce::jmax (0, count));
    }

    juce::String typeMessage (const juce::String& actual, juce::uint32 expected)
    {
        // Builds the localised text, the found value, "->" and the expected value in lower-case
        // hex without a prefix, so an expected 26 ends in "->1a".
        return XLiteral::get (literalInvalidFirmwareType) + actual + "->" + juce::String::toHexString ((int) expected);
    }
}

XVelmarFirmware::XVelmarFirmware() = default;

XVelmarFirmware::~XVelmarFirmware() = default;

VelmarFirmwareType XVelmarFirmware::XgetFirmwareType (const juce::String& fwType)
{
    if (fwType == "Kalimbre_img") return VELMAR_FIRMWARE_KALIMBRE_IMG;
    if (fwType == "Kalimbre_zip") return VELMAR_FIRMWARE_KALIMBRE_ZIP;
    if (fwType == "Android_zip")  return VELMAR_FIRMWARE_ANDROID_ZIP;
    if (fwType == "Orvane_xfw")   return VELMAR_FIRMWARE_ORVANE_XFW;
    // Matching is exact and case-sensitive; any other string gives VELMAR_FIRMWARE_NONE.
    return VELMAR_FIRMWARE_NONE;
}

bool XVelmarFirmware::xisReadableFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile();
}

bool XVelmarFirmware::xreadWholeFile (const juce::File& file, bool& wasEmpty)
{
    wasEmpty = false;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    const juce::int64 length = in.getTotalLength();
    // Only a zero or negative length sets wasEmpty; an open failure doesn't, so callers can tell
    // the two apart.
    if (length <= 0)
    {
        wasEmpty = true;
        return false;
    }
    // size is 32 bits, so files above 0xFFFFFFFF bytes are refused.
    if (length > (juce::int64) 0xFFFFFFFFu)
    {
        XLogger::Xlog (XLOG_ERROR, "XVelmarFirmware::XloadFirmwareFile: firmware file too large:" + file.getFileName());
        return false;
    }
    juce::HeapBlock<juce::uint8> newData;
    newData.malloc ((size_t) length);
    if (newData == nullptr)
        return false;
    if (! XDeviceImageFile::XreadExactly (in, newData.get(), (size_t) length))
    {
        XLogger::Xlog (XLOG_ERROR, "XVelmarFirmware::XloadFirmwareFile: short read of firmware file:" + file.getFileName());
        return false;
    }
    // The new buffer is swapped in only after a full read, so any failure keeps the previous
    // image; the old buffer is freed with newData.
    data.swapWith (newData);
    size = (juce::uint32) length;
    return true;
}

bool XVelmarFirmware::XloadFirmwareFile (VelmarFirmwareType newType, const juce::File& file, juce::String& errorText)
{
    if (! xisReadableFile (file))
        return false;
    bool wasEmpty = false;
    if (! xreadWholeFile (file, wasEmpty))
    {
        // Only an empty file sets errorText; other failures leave it untouched.
        if (wasEmpty)
        {
            XLogger::Xlog (XLOG_ERROR, "XVelmarFirmware::XloadFirmwareFile: invalid firmware size for file:" + file.getFileName());
            errorText = XLiteral::get (literalInvalidFirmwareSize);
        }
        return false;
    }
    type = newType;
    return true;
}

bool XVelmarFirmware::XvalidateFirmwareData (juce::uint16 bootID, juce::uint8 code, juce::String& errorText)
{
    // Without a whole trailer there is nothing to compare: refuse on the type.
    if (data == nullptr || size < (juce::uint32) C_trailerSize)
    {
        // The message then shows a bare "0x" as the found value.
        errorText = typeMessage ("0x", code);
        return false;
    }
    const auto* trailer = data.get() + (size - (juce::uint32) C_trailerSize);
    const auto bootText = trailerText (trailer, 4);
    const auto codeText = trailerText (trailer + 4, 2);
    // A trailer starting with the text "12AB05" gives codeText "0x05" and bootText "0x12AB", which
    // must equal code 5 and boot ID 0x12AB.
    if ((juce::uint32) codeText.getHexValue32() != (juce::uint32) code)
    {
        errorText = typeMessage (codeText, code);
        return false;
    }
    if ((juce::uint32) bootText.getHexValue32() != (juce::uint32) bootID)
    {
        errorText = typeMessage (bootText, bootID);
        return false;
    }
    return true;
}

void XVelmarFirmware::XsetFirmwareData (VelmarFirmwareType newType, const void* bytes, juce::uint32 numBytes)
{
    type = newType;
    // Cleared first, so a null or empty source leaves an empty image that still takes the new
    // type.
    size = 0;
    data.free();
    if (bytes == nullptr || numBytes == 0)
        return;
    data.malloc (numBytes);
    std::memcpy (data.get(), bytes, numBytes);
    size = numBytes;
}
