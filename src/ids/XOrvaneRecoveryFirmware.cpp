/*
 * Reads a newer-family recovery file and rebuilds from it the buffer sent for a network recovery.
 * The loader reads a 6-byte head and keeps its last two bytes. For most kinds it then takes the
 * rest of the file as block A; for the network kind it reads A, the fixed-size block B, then C and
 * D in order, with A, C and D each behind a big-endian 32-bit length.
 * XprepareNetworkRecoveryBuffer frames C and D with a CRC-32 and lengths, writes recovery.xfw,
 * zips it to recovery.zip and reads the archive into the base's data.
 */
#include "ids/XOrvaneRecoveryFirmware.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

namespace
{
    // Reads a block of the given size whole, or leaves it empty.
    bool readBlock (juce::InputStream& in, juce::MemoryBlock& block, juce::uint64 size)
    {
        // The block is filled in a local and moved in only after a full read, so a failed read
        // leaves the caller's block as it was; a size of 0 gives an empty block.
        juce::MemoryBlock result;
        if (size > 0)
        {
            result.setSize ((size_t) size, false);
            if (! XDeviceImageFile::XreadExactly (in, result.getData(), (size_t) size))
                return false;
        }
        block = std::move (result);
        return true;
    }

    bool readBE32 (juce::InputStream& in, juce::uint32& value)
    {
        juce::uint8 bytes[4];
        if (! XDeviceImageFile::XreadExactly (in, bytes, 4))
            return false;
        value = XDeviceImageFile::XgetBE32 (bytes);
        return true;
    }
}

XOrvaneRecoveryFirmware::XOrvaneRecoveryFirmware (VelmarOrvaneRecoveryType kind)
    : recoveryKind (kind)
{
    type = VELMAR_FIRMWARE_ORVANE_XFW;
}

XOrvaneRecoveryFirmware::~XOrvaneRecoveryFirmware() = default;

bool XOrvaneRecoveryFirmware::XloadDataFromFirmwareFile (const juce::File& file)
{
    if (! xisReadableFile (file))
        return false;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // All lengths in 64 bits: a block length near 4 GiB must not wrap the checks.
    const auto fileLength = (juce::uint64) juce::jmax ((juce::int64) 0, in.getTotalLength());
    if (fileLength < 6)
        return false;
    juce::uint8 head[6];
    if (! XDeviceImageFile::XreadExactly (in, head, 6))
        return false;
    idByte1 = head[4];
    idByte2 = head[5];

    // Any kind but network recovery takes everything after the head as block A, which is empty for
    // a 6-byte file.
    if (recoveryKind != C_networkRecovery)
        return readBlock (in, blockA, fileLength - 6);

    juce::uint32 l1 = 0;
    if (fileLength < 10 || ! readBE32 (in, l1))
        return false;
    const juce::uint64 blockBSize = C_blockBSize;
    // 14 is the head plus the l1 and l2 words; with l1 = 100 the file must hold at least 100 +
    // 33554432 + 14 bytes.
    if (fileLength < (juce::uint64) l1 + blockBSize + 14)
        return false;
    if (! readBlock (in, blockA, l1) || ! readBlock (in, blockB, blockBSize))
        return false;
    juce::uint32 l2 = 0;
    if (! readBE32 (in, l2))
        return false;

    // From here the load succeeds; a block the file holds only in part stays empty.
    blockC.reset();
    blockD.reset();
    // 18 adds the l3 word. A skipped or failed read leaves C or D empty, which
    // XprepareNetworkRecoveryBuffer then refuses.
    if (fileLength >= (juce::uint64) l1 + l2 + blockBSize + 18 && readBlock (in, blockC, l2))
    {
        juce::uint32 l3 = 0;
        if (readBE32 (in, l3) && fileLength >= (juce::uint64) l1 + l2 + l3 + blockBSize + 18)
            readBlock (in, blockD, l3);
    }
    return true;
}

bool XOrvaneRecoveryFirmware::XprepareNetworkRecoveryBuffer()
{
    if (blockC.getSize() == 0 || blockD.getSize() == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneRecoveryFirmware::XprepareNetworkRecoveryBuffer: Invalid data buffer");
        return false;
    }
    const juce::uint64 l2 = blockC.getSize();
    const juce::uint64 l3 = blockD.getSize();
    // Checked in 64 bits because the total must fit the 32-bit length field.
    if (l2 + l3 + 16 > 0xFFFFFFFFu)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneRecoveryFirmware::XprepareNetworkRecoveryBuffer: Invalid data buffer");
        return false;
    }

    juce::MemoryBlock recovery;
    // Layout is CRC, total minus 8, l2, C, l3, D; with l2 = 10 and l3 = 20 the buffer is 46 bytes
    // and its length field holds 38.
    recovery.setSize ((size_t) (l2 + l3 + 16), false);
    auto* bytes = static_cast<juce::uint8*> (recovery.getData());
    XDeviceImageFile::XputBE32 (bytes + 4, (juce::uint32) (l2 + l3 + 8));
    XDeviceImageFile::XputBE32 (bytes + 8, (juce::uint32) l2);
    std::memcpy (bytes + 12, blockC.getData(), (size_t) l2);
    XDeviceImageFile::XputBE32 (bytes + 12 + l2, (juce::uint32) l3);
    std::memcpy (bytes + 16 + l2, blockD.getData(), (size_t) l3);
    // The CRC goes in last because it covers every byte after it, the length fields included.
    XDeviceImageFile::XputBE32 (bytes, XUtility::XcalculateCRC32 (bytes + 4, recovery.getSize() - 4));

    const auto xfw = XDeviceImageFile::XgetDataFolderFile ("recovery.xfw");
    const auto zip = XDeviceImageFile::XgetDataFolderFile ("recovery.zip");
    if (xfw.existsAsFile())
        xfw.deleteFile();
    if (zip.existsAsFile())
        zip.deleteFile();

    if (! XDeviceImageFile::XreplaceFile (xfw, [&recovery] (juce::OutputStream& out) { return out.write (recovery.getData(), recovery.getSize()); },
                                          "XOrvaneRecoveryFirmware::XprepareNetworkRecoveryBuffer",
                                          "XOrvaneRecoveryFirmware::XprepareNetworkRecoveryBuffer: cannot replace File:"))
        return false;

    juce::ZipFile::Builder builder;
    // The archive stores recovery.xfw at compression level 9, read from the file just written.
    builder.addFile (xfw, 9, "recovery.xfw");
    if (! XDeviceImageFile::XreplaceFile (zip, [&builder] (juce::OutputStream& out) { return builder.writeToStream (out, nullptr); },
                                          "XOrvaneRecoveryFirmware::XprepareNetworkRecoveryBuffer",
                                          "XOrvaneRecoveryFirmware::XprepareNetworkRecoveryBuffer: cannot replace File:"))
        return false;

    bool wasEmpty = false;
    return xreadWholeFile (zip, wasEmpty);
}
