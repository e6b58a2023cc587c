/*
 * Tests the two third-party control config buffers. Records are appended by the write-next methods
 * up to a fixed limit; past it a write fails, logs and leaves the buffer unchanged. The cache
 * file, named after the device ID, must hold exactly the buffer bytes. The outside decoder parses
 * it back into records and an MD5 that must equal XgenerateHash.
 */
#include "images/ImagesTestSupport.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"

namespace x3rdpartyconfigimagetest
{

class ThirdPartyConfigImageTest : public ImagesTest {};

TEST_F (ThirdPartyConfigImageTest, KalimbreRecordsCacheAndLimit)
{
    XDSPKalimbre3rdPartyControlConfig config;
    EXPECT_EQ (config.XgetNumOfConfig(), 0u);
    // A fresh buffer holds 0 in its first byte and 0xFF at byte 8191.
    EXPECT_EQ (config.XgetBuffer()[0], 0x00);
    EXPECT_EQ (config.XgetBuffer()[8191], 0xFF);
    config.XsetDeviceID (4321);

    // A 33-character name leaves no room for a terminating zero in its field.
    const auto name33 = juce::String::repeatedString ("A", 33);
    ASSERT_TRUE (config.XwriteKalimbreNextConfigValue (name33, 3, 1, 2, 100, -50, 50, 0x1234, 7, 8, 9));
    // The extreme int32 bounds check that min and max keep their full range through the decoder.
    ASSERT_TRUE (config.XwriteKalimbreNextConfigValue ("Vol", 19, 0, 0, 1, -2147483647 - 1, 2147483647, 1, 0, 0, 0));
    for (int k = 2; k < 100; ++k)
        ASSERT_TRUE (config.XwriteKalimbreNextConfigValue ("R" + juce::String (k), 0, 0, 0, 1, 0, 1, (juce::uint16) k, 0, 0, 0));
    EXPECT_EQ (config.XgetBuffer()[1 + 33], 3); // the 33-byte name has no zero byte
    // Record 1 starts at byte 1 + 64, so its fourth byte is the zero after "Vol".
    EXPECT_EQ (config.XgetBuffer()[1 + 64 + 3], 0x00);
    EXPECT_EQ (config.XgetBuffer()[6400], 0x00); // last byte of record 100 (perm ID of "R99")
    // 1 + 100 * 64 = 6401 is the first byte past the hundredth record and is still 0xFF.
    EXPECT_EQ (config.XgetBuffer()[6401], 0xFF);
    const auto before = juce::MemoryBlock (config.XgetBuffer(), config.XgetBufferSize());
    // The hundred-first record is refused; the snapshot taken before shows the failed write
    // changed no byte.
    EXPECT_FALSE (config.XwriteKalimbreNextConfigValue ("Over", 0, 0, 0, 1, 0, 1, 1, 0, 0, 0));
    EXPECT_TRUE (logHas ("XDSPKalimbre3rdPartyControlConfig->XwriteKalimbreNextConfigValue: reached max number of 3rd Party control config :100"));
    EXPECT_EQ (juce::MemoryBlock (config.XgetBuffer(), config.XgetBufferSize()), before);

    ASSERT_TRUE (config.XwriteToCacheFile());
    // The cache is the device ID followed by _3rdParty.dat in the data folder.
    const auto cache = file ("4321_3rdParty.dat");
    EXPECT_EQ (bytesOf (cache), before);
    const auto decoded = decode ({ "third-party", cache.getFullPathName(), "kalimbre" });
    EXPECT_EQ ((int) decoded["count"], 100);
    EXPECT_TRUE ((bool) decoded["rest_is_ff"]);
    EXPECT_EQ (decoded["md5"].toString(), config.XgenerateHash());
    const auto& r0 = decoded["records"][0];
    EXPECT_EQ (r0["name"].toString(), name33);
    EXPECT_EQ ((int) r0["flags"], 3);
    EXPECT_EQ ((int) r0["string_type"], 1);
    EXPECT_EQ ((int) r0["decimals"], 2);
    EXPECT_EQ ((int) r0["scale"], 100);
    EXPECT_EQ ((int) r0["min"], -50);
    EXPECT_EQ ((int) r0["perm"], 0x1234);
    EXPECT_EQ ((int) r0["channel"], 7);
    EXPECT_EQ ((int) r0["aux"], 8);
    EXPECT_EQ ((int) r0["param"], 9);
    const auto& r1 = decoded["records"][1];
    EXPECT_EQ (r1["name"].toString(), "Vol");
    EXPECT_EQ ((int) r1["min"], -2147483647 - 1);
    EXPECT_EQ ((int) r1["max"], 2147483647);
    EXPECT_EQ ((int) decoded["records"][99]["perm"], 99);

    // XinitializeBuffer also resets the device ID to 0, after which the cache write fails and logs
    // under the XDSPVelmar3rdPartyControlConfig name.
    config.XinitializeBuffer();
    EXPECT_EQ (config.XgetDeviceID(), 0u);
    EXPECT_EQ (config.XgetNumOfConfig(), 0u);
    EXPECT_FALSE (config.XwriteToCacheFile());
    EXPECT_TRUE (logHas ("XDSPVelmar3rdPartyControlConfig->XwriteToCacheFile: Cannot read, device ID 0"));
}

TEST_F (ThirdPartyConfigImageTest, OrvaneRecordsCacheAndLimit)
{
    XDSPOrvane3rdPartyControlConfig config;
    EXPECT_EQ (config.XgetNumOfConfig(), 0u);
    // In a fresh buffer byte 1 is 0 and byte 2, where records begin at 128 bytes each, is 0xFF.
    EXPECT_EQ (config.XgetBuffer()[1], 0x00);
    EXPECT_EQ (config.XgetBuffer()[2], 0xFF);
    config.XsetDeviceID (88);
    // A target of 75 characters checks that the record keeps only the first 64.
    const auto longTarget = "/DSP/" + juce::String::repeatedString ("t", 70);
    ASSERT_TRUE (config.XwriteOrvaneNextConfigValue ("Gain", 19, 4, 1, 10, -100, 100, longTarget));
    for (int k = 1; k < 1000; ++k)
        ASSERT_TRUE (config.XwriteOrvaneNextConfigValue ("G" + juce::String (k), 0, 0, 0, 1, 0, k, "/DSP/g/1/1/0/0/" + juce::String (k % 256)));
    EXPECT_FALSE (config.XwriteOrvaneNextConfigValue ("Over", 0, 0, 0, 1, 0, 1, "/DSP/x"));
    EXPECT_TRUE (logHas ("XDSPOrvane3rdPartyControlConfig->XwriteOrvaneNextConfigValue: reached max number of 3rd Party control config :1000"));
    EXPECT_EQ (config.XgetNumOfConfig(), 1000u);
    EXPECT_EQ (config.XgetBuffer()[2 + 128 * 999], 'G');

    ASSERT_TRUE (config.XwriteToCacheFile());
    const auto cache = file ("88_3rdParty.dat");
    // The file is 131072 bytes, more than 2 + 1000 * 128 = 128002, and the decoder finds the rest
    // 0xFF.
    EXPECT_EQ (cache.getSize(), 131072);
    const auto decoded = decode ({ "third-party", cache.getFullPathName(), "orvane" });
    EXPECT_EQ ((int) decoded["count"], 1000);
    EXPECT_TRUE ((bool) decoded["rest_is_ff"]);
    EXPECT_EQ (decoded["md5"].toString(), config.XgenerateHash());
    const auto& r0 = decoded["records"][0];
    EXPECT_EQ (r0["name"].toString(), "Gain");
    EXPECT_EQ ((int) r0["flags"], 19);
    EXPECT_EQ ((int) r0["scale"], 10);
    EXPECT_EQ ((int) r0["min"], -100);
    EXPECT_EQ (r0["target"].toString(), longTarget.substring (0, 64));
    // The 16 bytes after the target stay 0xFF.
    EXPECT_EQ (r0["tail"].toString(), juce::String::repeatedString ("ff", 16));
    EXPECT_EQ (decoded["records"][999]["target"].toString(), "/DSP/g/1/1/0/0/231");
    // Record 1's target starts 48 bytes into the record and has 16 characters, so bytes 18 and 63
    // of its 64-byte field hold zero, not 0xFF.
    EXPECT_EQ (config.XgetBuffer()[2 + 128 + 48 + 18], 0x00); // short target zero-filled
    EXPECT_EQ (config.XgetBuffer()[2 + 128 + 111], 0x00);
}

} // namespace x3rdpartyconfigimagetest
