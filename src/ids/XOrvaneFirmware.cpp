/*
 * Loads newer-family firmware by reading the whole file into the base's data and unzipping it to
 * memory. It checks the header of the unpacked bytes, then keeps their two version bytes and the
 * bytes themselves; validation against a device adds nothing.
 */
#include "ids/XOrvaneFirmware.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XUtility.h"

XOrvaneFirmware::XOrvaneFirmware()
{
    type = VELMAR_FIRMWARE_ORVANE_XFW;
}

XOrvaneFirmware::~XOrvaneFirmware() = default;

bool XOrvaneFirmware::XloadFirmwareFile (VelmarFirmwareType newType, const juce::File& file, juce::String& errorText)
{
    if (! xisReadableFile (file))
        return false;
    bool wasEmpty = false;
    if (! xreadWholeFile (file, wasEmpty))
        return false;

    juce::MemoryBlock entry;
    if (! XUtility::XunzipMemoryToMemory (data.get(), size, entry))
        return false;
    // Ten bytes are the 4-byte CRC, the 4-byte length and the two version bytes.
    if (entry.getSize() < 10)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (entry.getData());
    const auto entrySize = (juce::uint64) entry.getSize();
    if (XUtility::XcalculateCRC32 (bytes + 4, (size_t) (entrySize - 4)) != XDeviceImageFile::XgetBE32 (bytes))
    {
        errorText = "Invalid CRC32 checksum";
        return false;
    }
    // For example, a 100-byte entry must store 92 here.
    if ((juce::uint64) XDeviceImageFile::XgetBE32 (bytes + 4) + 8 != entrySize)
        return false;

    versionByte1 = bytes[8];
    versionByte2 = bytes[9];
    unpackedImage = std::move (entry);
    type = newType;
    return true;
}

bool XOrvaneFirmware::XvalidateFirmwareData (juce::uint16, juce::uint8, juce::String&)
{
    return true;
}
