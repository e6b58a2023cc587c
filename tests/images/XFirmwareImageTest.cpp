/*
 * Tests firmware loading for three kinds. XVelmarFirmware maps definition texts to types, loads a
 * file and checks a text trailer against an expected boot ID and code. XOrvaneFirmware loads a zip
 * archive, checks its CRC and entry length, and keeps the archive itself as the data to send.
 * XOrvaneRecoveryFirmware splits a recovery file into blocks by length fields and can build a
 * zipped network recovery buffer. Test archives and checks come from the outside decoder and
 * unzip.
 */
#include "images/ImagesTestSupport.h"
#include "ids/XOrvaneFirmware.h"
#include "ids/XOrvaneRecoveryFirmware.h"
#include "ids/XDeviceImageFile.h"

namespace xfirmwareimagetest
{

class FirmwareImageTest : public ImagesTest
{
protected:
    // Replaces any earlier file of that name, so loop cases can reuse one name.
    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto f = file (name);
        f.replaceWithData (bytes.getData(), bytes.getSize());
        return f;
    }

    juce::File writeFile (const juce::String& name, const char* bytes, size_t size)
    {
        return writeFile (name, juce::MemoryBlock (bytes, size));
    }
};

TEST_F (FirmwareImageTest, FirmwareTypesFromDefinitionTexts)
{
    EXPECT_EQ (XVelmarFirmware::XgetFirmwareType ("Kalimbre_img"), VELMAR_FIRMWARE_KALIMBRE_IMG);
    EXPECT_EQ (XVelmarFirmware::XgetFirmwareType ("Kalimbre_zip"), VELMAR_FIRMWARE_KALIMBRE_ZIP);
    EXPECT_EQ (XVelmarFirmware::XgetFirmwareType ("Android_zip"), VELMAR_FIRMWARE_ANDROID_ZIP);
    EXPECT_EQ (XVelmarFirmware::XgetFirmwareType ("Orvane_xfw"), VELMAR_FIRMWARE_ORVANE_XFW);
    // Type texts match with case, and an unknown or empty text gives VELMAR_FIRMWARE_NONE.
    EXPECT_EQ (XVelmarFirmware::XgetFirmwareType ("orvane_xfw"), VELMAR_FIRMWARE_NONE);
    EXPECT_EQ (XVelmarFirmware::XgetFirmwareType (""), VELMAR_FIRMWARE_NONE);
}

TEST_F (FirmwareImageTest, OlderFamilyLoadAndTrailerChecks)
{
    XVelmarFirmware::Ptr firmware (new XVelmarFirmware());
    juce::String error;
    EXPECT_FALSE (firmware->XloadFirmwareFile (VELMAR_FIRMWARE_KALIMBRE_IMG, file ("missing.img"), error));
    // A folder is refused like a missing file; only the empty file is checked for the error text
    // and log line.
    EXPECT_FALSE (firmware->XloadFirmwareFile (VELMAR_FIRMWARE_KALIMBRE_IMG, folder, error));
    ASSERT_TRUE (file ("empty.img").create());
    EXPECT_FALSE (firmware->XloadFirmwareFile (VELMAR_FIRMWARE_KALIMBRE_IMG, file ("empty.img"), error));
    EXPECT_EQ (error, "Invalid Firmware File Size. Operation Abort!!");
    EXPECT_TRUE (logHas ("XVelmarFirmware::XloadFirmwareFile: invalid firmware size for file:empty.img"));
    EXPECT_EQ (firmware->XgetType(), VELMAR_FIRMWARE_NONE);

    // Trailer: 4 boot ID characters and 2 code characters at the end of the file.
    struct Case { const char* trailer; size_t length; juce::uint16 bootID; juce::uint8 code; bool ok; const char* message; };
    // The trailer is read as hex text: four characters for the boot ID, two for the code,
    // lower-case allowed, and zero bytes after "40" still give 0x40. A mismatch shows the file's
    // value after 0x and the requested value after the arrow.
    const Case cases[] = {
        { "404000", 6, 0x4040, 0, true, "" },
        { "404001", 6, 0x4040, 0, false, "Invalid Firmware File Type. (Expected->Actual) : 0x01->0" },
        { "404100", 6, 0x4040, 0, false, "Invalid Firmware File Type. (Expected->Actual) : 0x4041->4040" },
        { "40\0\0" "00", 6, 0x40, 0, true, "" },
        { "abcd1f", 6, 0xABCD, 0x1F, true, "" },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock bytes ("BODYBODY", 8);
        bytes.append (c.trailer, c.length);
        ASSERT_TRUE (firmware->XloadFirmwareFile (VELMAR_FIRMWARE_KALIMBRE_IMG, writeFile ("fw.img", bytes), error));
        EXPECT_EQ (firmware->XgetType(), VELMAR_FIRMWARE_KALIMBRE_IMG);
        EXPECT_EQ (firmware->XgetSize(), (juce::uint32) bytes.getSize());
        // text starts as unchanged to show that a passing check leaves the message alone.
        juce::String text ("unchanged");
        EXPECT_EQ (firmware->XvalidateFirmwareData (c.bootID, c.code, text), c.ok) << c.trailer;
        EXPECT_EQ (text, c.ok ? juce::String ("unchanged") : juce::String (c.message)) << c.trailer;
    }

    // Shorter than the trailer: refused on the type without reading before the data.
    ASSERT_TRUE (firmware->XloadFirmwareFile (VELMAR_FIRMWARE_KALIMBRE_IMG, writeFile ("tiny.img", "40", 2), error));
    juce::String text;
    EXPECT_FALSE (firmware->XvalidateFirmwareData (0x4040, 0, text));
    EXPECT_TRUE (text.startsWith ("Invalid Firmware File Type. (Expected->Actual) : "));
}

TEST_F (FirmwareImageTest, NewerFamilyArchivesBuiltWithZipfile)
{
    const auto good = file ("good.zip"), badCrc = file ("badcrc.zip"), badLength = file ("badlength.zip");
    // made["length"] is the entry length of the good archive, used below for the unpacked size.
    const auto made = decode ({ "make-orvane-firmware", good.getFullPathName(), "good" });
    decode ({ "make-orvane-firmware", badCrc.getFullPathName(), "bad-crc" });
    decode ({ "make-orvane-firmware", badLength.getFullPathName(), "bad-length" });

    XOrvaneFirmware firmware;
    EXPECT_EQ (firmware.XgetType(), VELMAR_FIRMWARE_ORVANE_XFW);
    juce::String error ("unchanged");
    ASSERT_TRUE (firmware.XloadFirmwareFile (VELMAR_FIRMWARE_ORVANE_XFW, good, error));
    EXPECT_EQ (error, "unchanged");
    // The version bytes 3 and 7 come from the archive the decoder built; the unpacked image is the
    // entry's length plus 8 bytes.
    EXPECT_EQ (firmware.XgetVersionByte1(), 3);
    EXPECT_EQ (firmware.XgetVersionByte2(), 7);
    EXPECT_EQ (firmware.XgetUnpackedImage().getSize(), (size_t) (int) made["length"] + 8);
    EXPECT_EQ (firmware.XgetSize(), (juce::uint32) good.getSize()); // the archive itself is sent
    // Validation passes for boot ID 1 and code 2, values unrelated to the archive.
    EXPECT_TRUE (firmware.XvalidateFirmwareData (1, 2, error));

    XOrvaneFirmware crcFirmware;
    EXPECT_FALSE (crcFirmware.XloadFirmwareFile (VELMAR_FIRMWARE_ORVANE_XFW, badCrc, error));
    EXPECT_EQ (error, "Invalid CRC32 checksum");

    XOrvaneFirmware lengthFirmware;
    error = "unchanged";
    EXPECT_FALSE (lengthFirmware.XloadFirmwareFile (VELMAR_FIRMWARE_ORVANE_XFW, badLength, error));
    // A bad length fails without setting error, unlike the CRC failure.
    EXPECT_EQ (error, "unchanged");

    // Not an archive, and an archive whose entry is shorter than 10 bytes.
    EXPECT_FALSE (lengthFirmware.XloadFirmwareFile (VELMAR_FIRMWARE_ORVANE_XFW, writeFile ("plain.zip", "not a zip", 9), error));
    juce::MemoryOutputStream zip;
    {
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream ("123456789", 9, false), 0, "short.bin", juce::Time::getCurrentTime());
        builder.writeToStream (zip, nullptr);
    }
    // A 9-byte entry is one short of the 10-byte minimum and is refused without an error text.
    EXPECT_FALSE (lengthFirmware.XloadFirmwareFile (VELMAR_FIRMWARE_ORVANE_XFW, writeFile ("short.zip", zip.getMemoryBlock()), error));
    EXPECT_EQ (error, "unchanged");
}

namespace
{
    // Big-endian 4-byte encoding, used for the length fields of recovery files.
    juce::MemoryBlock be32 (juce::uint32 value)
    {
        juce::uint8 bytes[4];
        XDeviceImageFile::XputBE32 (bytes, value);
        return juce::MemoryBlock (bytes, 4);
    }

    // A network recovery file: CRC, boot ID, L1, block A, block B, then optional parts.
    juce::MemoryBlock recoveryFile (const juce::MemoryBlock& tail)
    {
        juce::MemoryBlock bytes ("\0\0\0\0\x40\x41", 6);
        // L1 = 3 matches the three bytes "AAA" of block A.
        bytes.append (be32 (3).getData(), 4);
        bytes.append ("AAA", 3);
        // Block B has the fixed size C_blockBSize, zero-filled, with no length field before it.
        juce::MemoryBlock blockB ((size_t) XOrvaneRecoveryFirmware::C_blockBSize, true);
        bytes.append (blockB.getData(), blockB.getSize());
        bytes.append (tail.getData(), tail.getSize());
        return bytes;
    }
}

TEST_F (FirmwareImageTest, RecoveryFileLengths)
{
    XOrvaneRecoveryFirmware kind0 (0);
    // Kind 0 needs at least 6 bytes, the CRC and two ID bytes; whatever follows them is block A.
    EXPECT_FALSE (kind0.XloadDataFromFirmwareFile (writeFile ("r5.bin", "\1\2\3\4\5", 5)));
    ASSERT_TRUE (kind0.XloadDataFromFirmwareFile (writeFile ("r6.bin", "\1\2\3\4\x40\x41", 6)));
    EXPECT_EQ (kind0.XgetBlockA().getSize(), 0u);
    EXPECT_EQ (kind0.XgetIDByte1(), 0x40);
    EXPECT_EQ (kind0.XgetIDByte2(), 0x41);
    ASSERT_TRUE (kind0.XloadDataFromFirmwareFile (writeFile ("r9.bin", "\1\2\3\4\x40\x41xyz", 9)));
    EXPECT_EQ (kind0.XgetBlockA(), juce::MemoryBlock ("xyz", 3));

    XOrvaneRecoveryFirmware network (XOrvaneRecoveryFirmware::C_networkRecovery);
    // Only two bytes follow the ID bytes, too few for the 4-byte L1 field.
    EXPECT_FALSE (network.XloadDataFromFirmwareFile (writeFile ("n8.bin", "\1\2\3\4\x40\x41\0\0", 8)));
    // A length L1 near 4 GiB must not wrap the size check.
    juce::MemoryBlock huge ("\0\0\0\0\x40\x41", 6);
    huge.append (be32 (0xFFFFFFF0u).getData(), 4);
    huge.append ("0123456789012345678901234567890123456789", 40);
    EXPECT_FALSE (network.XloadDataFromFirmwareFile (writeFile ("huge.bin", huge)));

    // Ends right after an L2 of 0: loads, blocks C and D empty, and the network buffer is refused.
    ASSERT_TRUE (network.XloadDataFromFirmwareFile (writeFile ("n0.bin", recoveryFile (be32 (0)))));
    EXPECT_EQ (network.XgetBlockA(), juce::MemoryBlock ("AAA", 3));
    EXPECT_EQ (network.XgetBlockB().getSize(), (size_t) 0x2000000);
    EXPECT_EQ (network.XgetBlockC().getSize(), 0u);
    EXPECT_EQ (network.XgetBlockD().getSize(), 0u);
    EXPECT_FALSE (network.XprepareNetworkRecoveryBuffer());
    EXPECT_TRUE (logHas ("XOrvaneRecoveryFirmware::XprepareNetworkRecoveryBuffer: Invalid data buffer"));

    // Block D held only in part stays empty.
    juce::MemoryBlock partial = be32 (2);
    partial.append ("cc", 2);
    // Block D declares 10 bytes but only 3 follow.
    partial.append (be32 (10).getData(), 4);
    partial.append ("ddd", 3);
    ASSERT_TRUE (network.XloadDataFromFirmwareFile (writeFile ("np.bin", recoveryFile (partial))));
    EXPECT_EQ (network.XgetBlockC(), juce::MemoryBlock ("cc", 2));
    EXPECT_EQ (network.XgetBlockD().getSize(), 0u);
}

TEST_F (FirmwareImageTest, NetworkRecoveryBufferCheckedWithZlibAndUnzip)
{
    juce::MemoryBlock tail = be32 (2);
    tail.append ("cc", 2);
    tail.append (be32 (3).getData(), 4);
    tail.append ("ddd", 3);
    // The 26 bytes after block D belong to no block.
    tail.append ("trailing bytes are ignored", 26);
    XOrvaneRecoveryFirmware network (XOrvaneRecoveryFirmware::C_networkRecovery);
    ASSERT_TRUE (network.XloadDataFromFirmwareFile (writeFile ("rec.bin", recoveryFile (tail))));
    EXPECT_EQ (network.XgetBlockD(), juce::MemoryBlock ("ddd", 3));
    // A stale recovery.zip is written first so the test shows the prepare step replaces it.
    file ("recovery.zip").replaceWithText ("stale");

    ASSERT_TRUE (network.XprepareNetworkRecoveryBuffer());
    const auto xfw = file ("recovery.xfw");
    // 21 bytes: a 4-byte CRC, two 4-byte fields 13 and 2, then 9 bytes: "cc", a 4-byte length 3
    // and "ddd"; 13 is the count of bytes after the first field.
    ASSERT_EQ (xfw.getSize(), 21);
    const auto checked = decode ({ "crc-after-four", xfw.getFullPathName() });
    // The decoder recomputes CRC32 over everything after the first four bytes, and it must equal
    // the value stored there.
    EXPECT_EQ ((juce::int64) checked["stored"], (juce::int64) checked["crc32"]);
    EXPECT_EQ ((int) checked["fields"][0], 13);
    EXPECT_EQ ((int) checked["fields"][1], 2);
    const auto bytes = bytesOf (xfw);
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + 12, 9), juce::MemoryBlock ("cc\0\0\0\x03" "ddd", 9));

    int exitCode = -1;
    // unzip -t tests the archive; exit code 0 and the name recovery.xfw in its output show the zip
    // holds that file.
    const auto output = run ({ "unzip", "-t", file ("recovery.zip").getFullPathName() }, &exitCode);
    EXPECT_EQ (exitCode, 0) << output;
    EXPECT_TRUE (output.contains ("recovery.xfw")) << output;
    const auto zipBytes = bytesOf (file ("recovery.zip"));
    // The data sent for a network recovery is the zip file's bytes, not the xfw.
    ASSERT_EQ (network.XgetSize(), (juce::uint32) zipBytes.getSize());
    EXPECT_EQ (juce::MemoryBlock (network.XgetData(), network.XgetSize()), zipBytes);
}

} // namespace xfirmwareimagetest
