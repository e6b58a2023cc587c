/*
 * Tests the preset images of both families. The tests enable a slot with a name and a mute flag,
 * append values, hash the slot, write and reload the per-device cache file, and read the values
 * back. In the older family each slot is a fixed 20992-byte record with numbered value positions.
 * In the newer family a slot holds an 80-byte header and a text of target:value entries, and only
 * slots that hold entries reach the cache. An independent decoder checks names, mute bytes, stored
 * hashes and values against the hashes the classes give; other tests pin the bounds of slots,
 * values, text, reported sizes and damaged cache files.
 */
#include "images/ImagesTestSupport.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPOrvanePreset.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"
#include <cstring>

namespace xpresetimagetest
{

class PresetImageTest : public ImagesTest {};

TEST_F (PresetImageTest, KalimbrePresetCacheRoundTripAgreesWithHashlibAndStruct)
{
    XDSPKalimbrePreset set;
    // A 40-character name is cut to 32 characters. The third argument shows up in the record as
    // no_mute 0 for false and 255 for true.
    set.XinitializePresetHeader (77);
    const auto longName = juce::String::repeatedString ("N", 40);
    ASSERT_TRUE (set.XenablePreset (0, longName, false));
    ASSERT_TRUE (set.XenablePreset (3, "Night", true));
    // Values take consecutive positions: 11 at 0, a disabled position at 1 and −7 at 2. The
    // decoder finds no value at the disabled position.
    ASSERT_TRUE (set.XwriteNextPresetValue (0, 11));
    ASSERT_TRUE (set.XwriteNextDisabledPresetValue (0));
    ASSERT_TRUE (set.XwriteNextPresetValue (0, -7));
    ASSERT_TRUE (set.XwriteNextPresetValue (3, 2147483647));
    const auto hash0 = set.XgenerateHash (0);
    const auto hash3 = set.XgenerateHash (3);
    // Hashing the same slot again gives the same result, and the decoder finds that value stored
    // in the record as well as in its own md5.
    EXPECT_EQ (set.XgenerateHash (0), hash0);
    ASSERT_TRUE (set.XwriteToCacheFile());

    const auto cache = file ("77_Preset.dat");
    const auto decoded = decode ({ "kalimbre-presets", cache.getFullPathName() });
    // The older family writes 70 records of 20992 bytes, present or not.
    EXPECT_EQ ((int) decoded["size"], 70 * 20992);
    const auto* records = decoded["records"].getArray();
    ASSERT_NE (records, nullptr);
    ASSERT_EQ (records->size(), 70);
    const auto& r0 = records->getReference (0);
    EXPECT_TRUE ((bool) r0["present"]);
    EXPECT_EQ (r0["name"].toString(), juce::String::repeatedString ("N", 32));
    EXPECT_EQ ((int) r0["no_mute"], 0);
    EXPECT_EQ (r0["stored_hash"].toString(), hash0);
    EXPECT_EQ (r0["md5"].toString(), hash0);
    EXPECT_EQ ((int) r0["values"]["0"], 11);
    EXPECT_FALSE (r0["values"].hasProperty ("1"));
    EXPECT_EQ ((int) r0["values"]["2"], -7);
    const auto& r3 = records->getReference (3);
    EXPECT_EQ (r3["name"].toString(), "Night");
    EXPECT_EQ ((int) r3["no_mute"], 255);
    EXPECT_EQ (r3["md5"].toString(), hash3);
    EXPECT_EQ ((int) r3["values"]["0"], 2147483647);
    EXPECT_FALSE ((bool) records->getReference (1)["present"]);

    XDSPKalimbrePreset loaded;
    loaded.XinitializePresetHeader (77);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    // Only slots 0 and 3 come back as present.
    for (juce::uint16 n = 0; n < 70; ++n)
        EXPECT_EQ (loaded.XhasPreset (n), n == 0 || n == 3) << n;
    EXPECT_EQ (loaded.XgenerateHash (0), hash0);
    EXPECT_EQ (loaded.XgetPresetName (0), juce::String::repeatedString ("N", 32));
    EXPECT_EQ (loaded.XgetPresetName (3), "Night");
    juce::int32 value = 0;
    EXPECT_TRUE (loaded.XgetPresetDataValue (0, 2, value));
    EXPECT_EQ (value, -7);
    // Position 1 was written as disabled and slot 1 is empty, so both reads fail. 4094 is past the
    // last position, 4093, and is logged.
    EXPECT_FALSE (loaded.XgetPresetDataValue (0, 1, value));
    EXPECT_FALSE (loaded.XgetPresetDataValue (1, 0, value));
    EXPECT_FALSE (loaded.XgetPresetDataValue (0, 4094, value));
    EXPECT_TRUE (logHas ("XDSPKalimbrePreset->XgetPresetDataValue: Invalid data index:4094"));
}

TEST_F (PresetImageTest, KalimbreValuesStopAt4094AndHashIgnoresItsOwnField)
{
    XDSPKalimbrePreset set;
    set.XinitializePresetHeader (1);
    ASSERT_TRUE (set.XenablePreset (5, "P", false));
    // 4094 alternating writes fill positions 0–4093, and the reported slot image is 20992 bytes.
    for (int i = 0; i < 4094; ++i)
        ASSERT_TRUE (i % 2 == 0 ? set.XwriteNextPresetValue (5, i) : set.XwriteNextDisabledPresetValue (5));
    juce::uint32 size = 0;
    const auto* image = set.XgetFilledPresetBuffer (5, size);
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (size, 20992u);
    const juce::MemoryBlock before (image, size);
    // With every position used, both writers refuse and the image stays byte for byte the same.
    EXPECT_FALSE (set.XwriteNextPresetValue (5, 1));
    EXPECT_FALSE (set.XwriteNextDisabledPresetValue (5));
    EXPECT_EQ (juce::MemoryBlock (image, size), before);
    // A per-position byte table starts at 512: position 4093 was disabled and reads 0xFF, while
    // 4092 holds a value and reads 0x00.
    EXPECT_EQ (image[512 + 4093], 0xFF);
    EXPECT_EQ (image[512 + 4092], 0x00);

    const auto hash = set.XgenerateHash (5);
    auto* writable = set.XgetEntirePresetBuffer (5, size);
    writable[40] ^= 0x55; // inside the hash field
    EXPECT_EQ (set.XgenerateHash (5), hash);
    // Byte 4608 lies outside the hash field, so flipping it changes the hash.
    writable[4608] ^= 0x01;
    EXPECT_NE (set.XgenerateHash (5), hash);
}

TEST_F (PresetImageTest, EveryPerSlotOperationRefusesTheSlotEqualToTheCount)
{
    // The older set has 70 slots and the newer one 200, so 70 and 200 are the first invalid slot
    // numbers. Each call below refuses, returns null or an empty string, and leaves size at 0.
    XDSPKalimbrePreset k;
    k.XinitializePresetHeader (1);
    XDSPOrvanePreset o;
    o.XinitializePresetHeader (1);
    juce::uint32 size = 0;
    juce::int32 value = 0;
    juce::uint32 position = 0;
    XDSPVelmarParameterID address;

    EXPECT_FALSE (k.XenablePreset (70, "x", false));
    EXPECT_FALSE (k.XhasPreset (70));
    k.XclearPreset (70);
    EXPECT_EQ (k.XgetFilledPresetBuffer (70, size), nullptr);
    EXPECT_EQ (k.XgetEntirePresetBuffer (70, size), nullptr);
    EXPECT_TRUE (k.XgetHash (70).isEmpty());
    EXPECT_FALSE (k.XupdatePresetDataSize (70, 1));
    EXPECT_TRUE (k.XgenerateHash (70).isEmpty());
    EXPECT_TRUE (k.XgetPresetName (70).isEmpty());
    EXPECT_FALSE (k.XgetPresetDataValue (70, 0, value));
    EXPECT_FALSE (o.XwriteNextPresetValue (200, "/DSP/a/1/1/0/0/0", 1));
    EXPECT_TRUE (o.XgenerateHash (200).isEmpty());
    EXPECT_TRUE (o.XgetPresetName (200).isEmpty());
    EXPECT_FALSE (o.XobtainParamIDAndDateFromBuffer (200, position, address, value));
    EXPECT_EQ (size, 0u);

    for (const char* text : { "XDSPVelmarPreset->XenablePreset: Invalid preset ID:70",
                              "XDSPVelmarPreset->XhasPreset: Invalid preset ID:70",
                              "XDSPVelmarPreset->XclearPreset: Invalid preset ID:70",
                              "XDSPVelmarPreset->XgetFilledPresetBuffer: Invalid preset ID:70",
                              "XDSPVelmarPreset->XgetEntirePresetBuffer: Invalid preset ID:70",
                              "XDSPVelmarPreset->XgetHash: Invalid preset ID:70",
                              "XDSPVelmarPreset->XupdatePresetDataSize: Invalid preset ID:70",
                              "XDSPKalimbrePreset->XgenerateHash: Invalid preset ID:70",
                              "XDSPKalimbrePreset->XgetPresetName: Invalid preset ID:70",
                              "XDSPKalimbrePreset->XgetPresetDataValue: Invalid preset ID:70",
                              "XDSPOrvanePreset->XwriteNextPresetValue: Invalid preset ID:200",
                              "XDSPOrvanePreset->XgenerateHash: Invalid preset ID:200",
                              "XDSPOrvanePreset->XgetPresetName: Invalid preset ID:200",
                              "XDSPOrvanePreset->XobtainParamIDAndDateFromBuffer: Invalid preset ID:200" })
        EXPECT_TRUE (logHas (text)) << text;

    // The family that does not take a form answers with the program-error lines.
    EXPECT_FALSE (o.XwriteNextPresetValue (0, 1));
    // The newer family takes only target entries, so the positional writers fail and log a program
    // error.
    EXPECT_FALSE (o.XwriteNextDisabledPresetValue (0));
    EXPECT_TRUE (logHas ("XDSPVelmarPreset::XwriteNextPresetValue: Program error, should not be called"));
    EXPECT_TRUE (logHas ("XDSPVelmarPreset::XwriteNextDisabledPresetValue: Program error, should not be called"));
}

TEST_F (PresetImageTest, KalimbreCacheFileEdgeCases)
{
    XDSPKalimbrePreset set;
    // A set that was never initialised has device ID 0, and both cache directions refuse it.
    EXPECT_FALSE (set.XwriteToCacheFile());
    EXPECT_FALSE (set.XloadFromCacheFile());
    EXPECT_TRUE (logHas ("XDSPKalimbrePreset->XwriteToCacheFile: Cannot read, device ID 0"));
    EXPECT_TRUE (logHas ("XDSPKalimbrePreset->XloadFromCacheFile: Cannot load, device ID 0"));

    // The construction count of 200: a set without buffers gives 200 records of 0xFF.
    set.XsetDeviceID (9);
    EXPECT_FALSE (set.XloadFromCacheFile());
    EXPECT_TRUE (logHas ("XDSPKalimbrePreset->XloadFromCacheFile: File Not Found9_Preset.dat"));
    // No enabled slot gives 200 × 20992 bytes, all 0xFF, and loading that file finds no preset.
    ASSERT_TRUE (set.XwriteToCacheFile());
    const auto cache = file ("9_Preset.dat");
    const auto bytes = bytesOf (cache);
    ASSERT_EQ (bytes.getSize(), (size_t) 200 * 20992);
    juce::MemoryBlock allFF (bytes.getSize());
    allFF.fillWith (0xFF);
    EXPECT_EQ (bytes, allFF);
    ASSERT_TRUE (set.XloadFromCacheFile());
    for (juce::uint16 n = 0; n < 200; ++n)
        ASSERT_FALSE (set.XhasPreset (n));

    // A record whose presence byte is 0xFF is no image; the name of such a record is empty.
    set.XinitializePresetHeader (9);
    ASSERT_TRUE (set.XenablePreset (1, "One", false));
    ASSERT_TRUE (set.XenablePreset (2, "Two", false));
    juce::uint32 size = 0;
    // Setting byte 0 of slot 2 to 0xFF marks the record as no image, so its name reads empty and
    // only slot 1 is present after reloading.
    set.XgetEntirePresetBuffer (2, size)[0] = 0xFF;
    EXPECT_TRUE (set.XgetPresetName (2).isEmpty());
    ASSERT_TRUE (set.XwriteToCacheFile());
    XDSPKalimbrePreset loaded;
    loaded.XinitializePresetHeader (9);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_TRUE (loaded.XhasPreset (1));
    EXPECT_FALSE (loaded.XhasPreset (2));

    // A file cut inside a record: the complete records load, the rest is no image, and the
    // load reports the short file.
    const auto whole = bytesOf (cache);
    // Two whole records plus 100 bytes: records 0 and 1 load, and record 2 is cut short, reported
    // and left as no image.
    cache.replaceWithData (whole.getData(), 20992 * 2 + 100);
    EXPECT_FALSE (loaded.XloadFromCacheFile());
    EXPECT_TRUE (loaded.XhasPreset (1));
    EXPECT_FALSE (loaded.XhasPreset (2));
    EXPECT_TRUE (logHas ("XDSPKalimbrePreset->XloadFromCacheFile: short preset File:9_Preset.dat record:2"));

    // Lookups of an empty slot.
    EXPECT_EQ (loaded.XgetFilledPresetBuffer (5, size), nullptr);
    EXPECT_TRUE (logHas ("XDSPVelmarPreset->XgetFilledPresetBuffer: Null buffer detected"));
    size = 0;
    const auto* fresh = loaded.XgetEntirePresetBuffer (5, size);
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (size, 20992u);
    EXPECT_EQ (loaded.XgetFillCount (5), 0);
    EXPECT_EQ (fresh[0], 0xFF);
    EXPECT_EQ (fresh[20991], 0xFF);
}

namespace
{
    // Builds a DSP target for the given module, perm ID and parameter, with the other three
    // address fields fixed at 3, 1 and 0.
    juce::String target (const char* module, juce::uint16 perm, juce::uint8 param)
    {
        return XDSPVelmarParameterID::XgenerateProtocolTargetString (ORVANE_PROCESS_DSP, module, perm, 3, 1, 0, param);
    }
}

TEST_F (PresetImageTest, OrvanePresetCacheRoundTripAgreesWithHashlibAndStruct)
{
    XDSPOrvanePreset set;
    set.XinitializePresetHeader (31);
    ASSERT_TRUE (set.XenablePreset (0, "Day", true));
    ASSERT_TRUE (set.XenablePreset (5, "Evening", false));
    ASSERT_TRUE (set.XenablePreset (6, "Unused", false)); // enabled but empty: not cached
    ASSERT_TRUE (set.XenablePreset (7, "Moved", false));
    EXPECT_FALSE (set.XhasPreset (6));
    EXPECT_TRUE (set.XgenerateHash (6).isEmpty());
    ASSERT_TRUE (set.XwriteNextPresetValue (0, target ("Gain", 12, 0), -5));
    ASSERT_TRUE (set.XwriteNextPresetValue (0, target ("Gain", 12, 1), 0));
    ASSERT_TRUE (set.XwriteNextPresetValue (5, target ("Mix", 40, 2), -2147483647 - 1));
    ASSERT_TRUE (set.XwriteNextPresetValue (7, target ("Mix", 40, 3), 1));
    juce::uint32 size = 0;
    // Rewriting slot 7's first header word to 8 keeps it out of the cache, so only slots 0 and 5
    // are written, and slot 7 is absent after the reload.
    XDeviceImageFile::XputBE16 (set.XgetEntirePresetBuffer (7, size), 8); // header names another slot
    const auto hash0 = set.XgenerateHash (0);
    const auto hash5 = set.XgenerateHash (5);
    ASSERT_TRUE (set.XwriteToCacheFile());

    const auto decoded = decode ({ "orvane-presets", file ("31_Preset.dat").getFullPathName() });
    EXPECT_EQ ((int) decoded["rest"], 0);
    const auto* records = decoded["records"].getArray();
    ASSERT_NE (records, nullptr);
    ASSERT_EQ (records->size(), 2);
    const auto& r0 = records->getReference (0);
    EXPECT_EQ ((int) r0["n"], 0);
    EXPECT_EQ ((int) r0["no_mute"], 255);
    EXPECT_EQ (r0["name"].toString(), "Day");
    EXPECT_EQ (r0["stored_hash"].toString(), hash0);
    EXPECT_EQ (r0["md5"].toString(), hash0);
    EXPECT_TRUE ((bool) r0["ends_with_cr"]);
    // Entries decode as target and value-text pairs, and the record length equals the slot's fill
    // count.
    EXPECT_EQ (juce::JSON::toString (r0["entries"], true),
               "[[\"" + target ("Gain", 12, 0) + "\", \"-5\"], [\"" + target ("Gain", 12, 1) + "\", \"0\"]]");
    EXPECT_EQ ((int) r0["length"], set.XgetFillCount (0));
    const auto& r5 = records->getReference (1);
    EXPECT_EQ ((int) r5["n"], 5);
    EXPECT_EQ (r5["md5"].toString(), hash5);
    // The int32 minimum comes back as its decimal text.
    EXPECT_EQ (r5["entries"][0][1].toString(), "-2147483648");

    XDSPOrvanePreset loaded;
    loaded.XinitializePresetHeader (31);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_EQ (loaded.XgetHash (0), hash0);
    EXPECT_EQ (loaded.XgetHash (5), hash5);
    EXPECT_FALSE (loaded.XhasPreset (7));
    EXPECT_EQ (loaded.XgetPresetName (5), "Evening");

    // position starts at 0 and is advanced by each read. The address is marked as the newer DSP
    // type before each read, and the two entries come back with device 31, perm 12, module Gain
    // and parameters 0 and 1.
    juce::uint32 position = 0;
    juce::int32 value = 99;
    const juce::int32 expected[] = { -5, 0 };
    for (int i = 0; i < 2; ++i)
    {
        XDSPVelmarParameterID address;
        address.dspType = VELMAR_DSP_TYPE_ORVANE;
        ASSERT_TRUE (loaded.XobtainParamIDAndDateFromBuffer (0, position, address, value));
        EXPECT_EQ (value, expected[i]);
        EXPECT_EQ (address.XgetDevicePhysicalID(), 31u);
        EXPECT_EQ (address.XgetModulePermID(), 12);
        EXPECT_EQ (address.XgetModuleDefinitionName(), "Gain");
        EXPECT_EQ (address.XgetDSPParamID(), i);
    }
    XDSPVelmarParameterID address;
    // A third read past the last entry fails. A position of 1048576, the text limit, is logged as
    // out of range.
    EXPECT_FALSE (loaded.XobtainParamIDAndDateFromBuffer (0, position, address, value));
    position = 1048576;
    EXPECT_FALSE (loaded.XobtainParamIDAndDateFromBuffer (0, position, address, value));
    EXPECT_TRUE (logHas ("XDSPOrvanePreset->XobtainParamIDAndDateFromBuffer: BufferIndex out of range. Max size of buffer:1048576 pointer:1048576"));
}

TEST_F (PresetImageTest, OrvaneTextLimitsHashScopeAndReportedSizes)
{
    XDSPOrvanePreset set;
    set.XinitializePresetHeader (3);
    ASSERT_TRUE (set.XenablePreset (1, "Full", false));
    // Entries of 60005 target bytes fill slot 1 until fewer than 70000 bytes remain; the final
    // target of left − 3 bytes plus ':', '1' and the closing byte takes exactly the left bytes.
    while (set.XgetFillCount (1) < 1048576 - 70000)
        ASSERT_TRUE (set.XwriteNextPresetValue (1, "/DSP/" + juce::String::repeatedString ("x", 60000), 1));
    const auto left = 1048576 - set.XgetFillCount (1);
    const auto fill = "/DSP/" + juce::String::repeatedString ("y", left - 8); // entry length = left
    juce::uint32 size = 0;
    const auto* image = set.XgetFilledPresetBuffer (1, size);
    const juce::MemoryBlock before (image, size);
    // One byte more is refused, and the filled image stays byte for byte the same.
    EXPECT_FALSE (set.XwriteNextPresetValue (1, fill + "z", 1));
    EXPECT_EQ (juce::MemoryBlock (set.XgetFilledPresetBuffer (1, size), size), before);
    ASSERT_TRUE (set.XwriteNextPresetValue (1, fill, 1));
    // The text is now exactly 1048576 bytes, and the reported size adds the 80-byte header, making
    // 1048656.
    EXPECT_EQ (set.XgetFillCount (1), 1048576);
    set.XgetFilledPresetBuffer (1, size);
    EXPECT_EQ (size, 1048656u);

    set.XwriteNextPresetValue (1, "/CTL/Text/1/1/0/0/0", 1);
    set.XenablePreset (2, "Warn", false);
    // A numeric value for a /D_B/ target is written to slot 2 with a warning in the log.
    EXPECT_TRUE (set.XwriteNextPresetValue (2, "/D_B/Bin/1/1/0/0/0", 1));
    EXPECT_TRUE (logHas ("Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!"));

    // Hash covers header and text only.
    const auto hash = set.XgenerateHash (2);
    auto* raw = set.XgetEntirePresetBuffer (2, size);
    // The byte right after the text, at 80 + fill count, is outside the hash, while byte 8 of the
    // header is inside it.
    raw[80 + set.XgetFillCount (2)] = 0x00;
    EXPECT_EQ (set.XgenerateHash (2), hash);
    raw[8] = 'X';
    EXPECT_NE (set.XgenerateHash (2), hash);

    // Sizes reported by a device are checked before use.
    EXPECT_FALSE (set.XupdatePresetDataSize (2, 1048577));
    // −1 is refused as well; 10 is accepted and becomes the fill count.
    EXPECT_FALSE (set.XupdatePresetDataSize (2, -1));
    EXPECT_TRUE (logHas ("XDSPVelmarPreset->XupdatePresetDataSize: Invalid data size:1048577"));
    EXPECT_TRUE (set.XupdatePresetDataSize (2, 10));
    EXPECT_EQ (set.XgetFillCount (2), 10);
}

TEST_F (PresetImageTest, OrvaneCacheLoadPassesOverBadHeadersAndReportsShortRecords)
{
    XDSPOrvanePreset set;
    set.XinitializePresetHeader (8);
    for (juce::uint16 n : { 1, 2, 3 })
    {
        ASSERT_TRUE (set.XenablePreset (n, "P" + juce::String (n), false));
        ASSERT_TRUE (set.XwriteNextPresetValue (n, target ("Gain", n, 0), n));
    }
    ASSERT_TRUE (set.XwriteToCacheFile());
    const auto cache = file ("8_Preset.dat");
    auto bytes = bytesOf (cache);
    // Each slot holds one entry, so each record in the file is 80 header bytes plus that slot's
    // fill count.
    const auto recordSize = (size_t) set.XgetFillCount (1) + 80;
    ASSERT_EQ (bytes.getSize(), recordSize * 3);

    // A header with a length above the text limit is passed over; the last record is cut.
    auto* b = static_cast<juce::uint8*> (bytes.getData());
    juce::MemoryBlock patched;
    juce::uint8 bogus[80];
    std::memset (bogus, 0xFF, sizeof (bogus));
    // The bogus header names slot 1 with a length of 1048577, above the 1048576 limit, so the
    // loader passes over these 80 bytes and reads the real records after them.
    XDeviceImageFile::XputBE16 (bogus, 1);
    XDeviceImageFile::XputBE32 (bogus + 2, 1048577);
    patched.append (bogus, 80);
    patched.append (b, recordSize * 2);
    patched.append (b + recordSize * 2, recordSize - 3); // last record cut short
    cache.replaceWithData (patched.getData(), patched.getSize());

    XDSPOrvanePreset loaded;
    loaded.XinitializePresetHeader (8);
    // The cut third record makes the load fail and is logged with its expected size. Slots 1 and 2
    // still load, and slot 2 keeps its hash.
    EXPECT_FALSE (loaded.XloadFromCacheFile());
    EXPECT_TRUE (logHas ("Cannot read in full data segment of size :" + juce::String (set.XgetFillCount (3))));
    EXPECT_TRUE (loaded.XhasPreset (1));
    EXPECT_TRUE (loaded.XhasPreset (2));
    EXPECT_FALSE (loaded.XhasPreset (3));
    EXPECT_EQ (loaded.XgetHash (2), set.XgenerateHash (2));

    // A default-constructed set has device ID 0, so it cannot write a cache file.
    EXPECT_FALSE (XDSPOrvanePreset().XwriteToCacheFile());
    EXPECT_TRUE (logHas ("XDSPOrvanePreset->XwriteToCacheFile: Cannot read, device ID 0"));
}

} // namespace xpresetimagetest
