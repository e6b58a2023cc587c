/*
 * Exercises the netlist images of both families. Images are built through header setters, program
 * words, parameter slots, module entries and text targets. The tests then hash an image, write and
 * reload the per-device cache file, and rebuild the lookup table from the buffer. An independent
 * decoder reads the cache to confirm that the byte layout agrees with what the classes report.
 * Further tests pin the limits: core block ends, slot counts, text section capacity, invalid core
 * numbers, file sizes outside the allowed range, and the exact text of the debug dumps.
 */
#include "images/ImagesTestSupport.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"

namespace xnetlistimagetest
{

class NetlistImageTest : public ImagesTest {};

namespace
{
    // One parameter slot as written: module perm ID, four address bytes and a default value. The
    // table covers both int32 extremes and address bytes up to 255.
    struct Slot { juce::uint16 perm; juce::uint8 type, channel, aux, param; juce::int32 value; };
    // A module entry and the name expected back; names are cut to eight characters, so
    // ParametricEQ comes back as Parametr.
    struct Module { juce::uint16 perm, dynamic; const char* name; const char* expectedName; };

    // Perm IDs 5, 7 and 9 are each used by slots below, and those slots are written in table
    // order.
    const Module modules[] = { { 5, 1, "Gain", "Gain" }, { 7, 2, "ParametricEQ", "Parametr" }, { 9, 3, "Mx", "Mx" } };
    const Slot slots[] = { { 5, 1, 0, 0, 0, 0 }, { 5, 1, 1, 0, 0, -120 }, { 7, 4, 2, 3, 1, 2147483647 },
                           { 7, 4, 2, 3, 2, -2147483647 - 1 }, { 9, 250, 255, 254, 253, 42 } };

    // A compiled one-core image: header, program words, slots and module entries, closed.
    void compileKalimbre (XDSPKalimbreNetlist& net, juce::uint64 deviceID)
    {
        // The header is initialised first, because a refused initialisation leaves the image
        // without a buffer; XupdateNetlistSize runs last, after every section has been written.
        net.XinitializeNetlistHeader (deviceID, 1);
        net.XsetHeaderNumOfModule (0, 3);
        net.XsetHeaderNumOfAudioIOBuffer (0, 54);
        net.XsetHeaderNumOfFIR (0, 0x01020304);
        net.XsetHeaderSamplingRate (0, 2);
        // 100 two-byte program words after the 24-byte header give the 24 + 200 used bytes that
        // the decoder reports.
        for (juce::uint16 w = 0; w < 100; ++w)
            ASSERT_TRUE (net.XwriteBinaryDataArray (0, (juce::uint16) (0xA000 + w)));
        for (const auto& s : slots)
            ASSERT_TRUE (net.XwriteParameterSlot (s.perm, s.type, s.channel, s.aux, s.param, s.value));
        for (const auto& m : modules)
            ASSERT_TRUE (net.XwriteModuleEntry (m.perm, m.dynamic, m.name));
        net.XupdateNetlistSize();
    }
}

TEST_F (NetlistImageTest, KalimbreNetlistCacheRoundTripAgreesWithIndependentDecoder)
{
    XDSPKalimbreNetlist net;
    compileKalimbre (net, 1234);
    // The hash is taken before the cache is written. It must equal the md5 of the file's first
    // 4096 bytes, the one-core block, and the decoder's core_md5 as well.
    const auto hash = net.XgenerateHash();
    ASSERT_TRUE (net.XwriteToCacheFile());

    const auto cache = file ("1234_Netlist.dat");
    // After XupdateNetlistSize this one-core image is 65536 bytes, and the cache file holds all of
    // it.
    ASSERT_EQ (cache.getSize(), 65536);
    EXPECT_EQ (hash, md5sumOfHead (cache, 4096));

    const auto decoded = decode ({ "kalimbre-netlist", cache.getFullPathName() });
    EXPECT_EQ ((int) decoded["modules"], 3);
    EXPECT_EQ ((int) decoded["used"], 24 + 200);
    EXPECT_EQ (decoded["core_md5"].toString(), hash);
    const auto* decodedSlots = decoded["slots"].getArray();
    ASSERT_NE (decodedSlots, nullptr);
    ASSERT_EQ (decodedSlots->size(), (int) std::size (slots));
    // Slots decode in write order; slot i holds row i of the table, including the int32 minimum
    // and maximum defaults.
    for (int i = 0; i < decodedSlots->size(); ++i)
    {
        const auto& d = decodedSlots->getReference (i);
        SCOPED_TRACE (i);
        EXPECT_EQ ((int) d["slot"], i);
        EXPECT_EQ ((int) d["perm"], slots[i].perm);
        EXPECT_EQ ((int) d["type"], slots[i].type);
        EXPECT_EQ ((int) d["channel"], slots[i].channel);
        EXPECT_EQ ((int) d["aux"], slots[i].aux);
        EXPECT_EQ ((int) d["param"], slots[i].param);
        EXPECT_EQ ((int) d["default"], slots[i].value);
    }
    const auto* entries = decoded["entries"].getArray();
    ASSERT_NE (entries, nullptr);
    ASSERT_EQ (entries->size(), 3);
    // Module entries decode in write order with their dynamic IDs and eight-character names.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ ((int) entries->getReference (i)["perm"], modules[i].perm);
        EXPECT_EQ ((int) entries->getReference (i)["dynamic"], modules[i].dynamic);
        EXPECT_EQ (entries->getReference (i)["name"].toString(), modules[i].expectedName);
    }

    // Reload into a fresh image: the same lookups and the same addresses per slot.
    XDSPKalimbreNetlist loaded;
    loaded.XinitializeNetlistHeader (1234, 1);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_EQ (loaded.XgetNetlistSize(), 65536u);
    EXPECT_EQ (loaded.XgenerateHash(), hash);
    net.XUpdateCacheFromBuffer (65536);
    EXPECT_EQ (loaded.XgetNumOfLookupEntries(), net.XgetNumOfLookupEntries());
    for (const auto& m : modules)
    {
        juce::uint16 dynamic = 0;
        juce::String name;
        // Lookups take the perm ID as a signed 16-bit key and return the dynamic ID and the cut
        // name.
        ASSERT_TRUE (loaded.XgetDynamicID ((juce::int16) m.perm, dynamic));
        EXPECT_EQ (dynamic, m.dynamic);
        ASSERT_TRUE (loaded.XgetModuleName ((juce::int16) m.perm, name));
        EXPECT_EQ (name, m.expectedName);
    }
    for (juce::uint32 i = 0; i < std::size (slots); ++i)
    {
        XDSPVelmarParameterID address;
        auto slot = i;
        // The slot index is passed by reference and comes back unchanged for a written slot. The
        // address carries device ID 1234 and that slot's fields.
        ASSERT_TRUE (loaded.XobtainParamIDFromIndex (slot, address));
        EXPECT_EQ (slot, i);
        EXPECT_EQ (address.XgetDevicePhysicalID(), 1234u);
        EXPECT_EQ (address.XgetModulePermID(), slots[i].perm);
        EXPECT_EQ (address.XgetDSPModType(), slots[i].type);
        EXPECT_EQ (address.XgetDSPChannelID(), slots[i].channel);
        EXPECT_EQ (address.XgetDSPAuxID(), slots[i].aux);
        EXPECT_EQ (address.XgetDSPParamID(), slots[i].param);
    }
    XDSPVelmarParameterID address;
    // One past the last written slot has no module and is refused.
    juce::uint32 slot = (juce::uint32) std::size (slots);
    EXPECT_FALSE (loaded.XobtainParamIDFromIndex (slot, address));
}

TEST_F (NetlistImageTest, NetlistCoreBlockFillsUpAndTrailerTakesThePosition)
{
    XDSPKalimbreNetlist net;
    net.XinitializeNetlistHeader (1, 1);
    // 24 header bytes plus 2035 two-byte words put the write position at 24 + 4070 = 4094.
    for (int i = 0; i < 2035; ++i)
        ASSERT_TRUE (net.XwriteBinaryDataArray (0, 0x1111)) << i;
    EXPECT_EQ (net.XgetNetlistPos (0), 4094);
    // The next word does not fit, so the write is refused and the position jumps to the block end,
    // 4096.
    EXPECT_FALSE (net.XwriteBinaryDataArray (0, 0x2222));
    EXPECT_EQ (net.XgetNetlistPos (0), 4096);
    net.XupdateNetlistSize();
    const auto* b = net.XgetBuffer();
    // After the size update the four bytes at 4092 read 10000000, the byte at 4096 keeps its 0xFF
    // fill, and the refused write logged nothing.
    EXPECT_EQ (juce::String::toHexString (b + 4092, 4, 0), "10000000");
    EXPECT_EQ (b[4096], 0xFF);
    EXPECT_TRUE (logText().isEmpty());

    // Two newer-family cores: core 0 stops at its own block end, core 1's header stays.
    XDSPOrvaneNetlist two;
    // Each newer-family core has an 8192-byte block. Core 0 accepts (8188 − 24) / 2 + 1 = 4083
    // words and stops at 8192, where core 1's header begins.
    two.XinitializeNetlistHeader (1, 2);
    two.XsetHeaderNumOfModule (1, 0x0102);
    int written = 0;
    while (two.XwriteBinaryDataArray (0, 0xABCD))
        ++written;
    EXPECT_EQ (written, (8188 - 24) / 2 + 1);
    EXPECT_EQ (two.XgetNetlistPos (0), 8192);
    // Filling core 0 does not touch core 1's module count 0x0102, and core 1's position, counted
    // within its own block, is still its 24-byte header size.
    EXPECT_EQ (XDeviceImageFile::XgetBE16 (two.XgetBuffer() + 8192), 0x0102);
    EXPECT_EQ (two.XgetNetlistPos (1), 24);
}

TEST_F (NetlistImageTest, NetlistRefusesBadCoresAndSizes)
{
    XDSPKalimbreNetlist net;
    // The older family takes exactly one core; a request for two is logged and leaves no buffer.
    net.XinitializeNetlistHeader (1, 2);
    EXPECT_TRUE (logHas ("XDSPKalimbreNetlist::XinitializeNetlistHeader: number of core must be 1"));
    EXPECT_EQ (net.XgetBuffer(), nullptr);
    // Never initialised: loading and rebuilding refuse instead of reading unset sections.
    EXPECT_FALSE (net.XUpdateCacheFromBuffer (65536));
    // Setting the device ID alone does not give the image a buffer, so even a full-size file of
    // zeros is refused.
    net.XsetDeviceID (77);
    juce::MemoryBlock junk (65536, true);
    file ("77_Netlist.dat").replaceWithData (junk.getData(), junk.getSize());
    EXPECT_FALSE (net.XloadFromCacheFile());

    net.XinitializeNetlistHeader (77, 1);
    // Core 2 is beyond the one initialised core: the setter, the position query (which answers 0)
    // and the writer each log the invalid core number.
    net.XsetHeaderNumOfModule (2, 1);
    EXPECT_EQ (net.XgetNetlistPos (2), 0);
    EXPECT_FALSE (net.XwriteBinaryDataArray (2, 1));
    EXPECT_TRUE (logHas ("XDSPVelmarNetlist::XsetHeaderNumOfModule: Invalid core number :2"));
    EXPECT_TRUE (logHas ("XDSPVelmarNetlist::XgetNetlistPos: Invalid core number :2"));
    EXPECT_TRUE (logHas ("XDSPVelmarNetlist::XwriteBinaryDataArray: Invalid core number :2"));

    XDSPOrvaneNetlist orvane;
    // Two newer-family cores give a 16384-byte core area. The capacity adds 0x106000, and the
    // initial netlist size is the text start, 0x6000 past the core area.
    orvane.XinitializeNetlistHeader (5, 2);
    EXPECT_EQ (orvane.XgetCoreAreaSize(), 16384u);
    EXPECT_EQ (orvane.XgetCapacity(), 16384u + 0x106000u);
    EXPECT_EQ (orvane.XgetNetlistSize(), 16384u + 0x6000u);
    // Three cores exceed the limit; the request is logged and ignored, so the device ID stays 5
    // and the core count stays 2.
    orvane.XinitializeNetlistHeader (6, 3);
    EXPECT_TRUE (logHas ("XDSPOrvaneNetlist::XinitializeNetlistHeader: exceed max number of core"));
    EXPECT_EQ (orvane.XgetDeviceID(), 5u);
    EXPECT_EQ (orvane.XgetNumOfCores(), 2u);
    // A size below the text start would make the text length wrap: refused, nothing changes.
    EXPECT_FALSE (orvane.XUpdateCacheFromBuffer (16384 + 0x6000 - 1));
    // One byte above capacity is refused too, and the netlist size stays at the text start.
    EXPECT_FALSE (orvane.XUpdateCacheFromBuffer (orvane.XgetCapacity() + 1));
    EXPECT_EQ (orvane.XgetNetlistSize(), 16384u + 0x6000u);
    // A size ten bytes past the text start is accepted and gives a text length of 10.
    EXPECT_TRUE (orvane.XUpdateCacheFromBuffer (16384 + 0x6000 + 10));
    EXPECT_EQ (orvane.XgetTextLength(), 10u);
}

TEST_F (NetlistImageTest, NetlistRebuildTakesFirstEntryPerPermIDAndReadsThreeMore)
{
    XDSPKalimbreNetlist net;
    net.XinitializeNetlistHeader (1, 1);
    // The header declares two modules, and perm and dynamic words are placed straight into their
    // sections, including a repeated 5 at index 3 and 0xFFFF at index 4.
    net.XsetHeaderNumOfModule (0, 2);
    auto* perm = net.XgetPermIDSection();
    auto* dynamic = net.XgetDynamicIDSection();
    const juce::uint16 perms[] = { 5, 7, 9, 5, 0xFFFF };
    for (int i = 0; i < 5; ++i)
    {
        XDeviceImageFile::XputBE16 (perm + 2 * i, perms[i]);
        XDeviceImageFile::XputBE16 (dynamic + 2 * i, (juce::uint16) (100 + i));
    }
    ASSERT_TRUE (net.XUpdateCacheFromBuffer (65536));
    // The rebuild reads 2 + 3 = 5 entries and keeps four keys. The repeated 5 keeps its first
    // dynamic ID 100, and 0xFFFF is kept as key −1 with 104.
    EXPECT_EQ (net.XgetNumOfLookupEntries(), 4);
    juce::uint16 d = 0;
    for (auto [key, expected] : { std::pair<int, int> { 5, 100 }, { 7, 101 }, { 9, 102 }, { -1, 104 } })
    {
        ASSERT_TRUE (net.XgetDynamicID ((juce::int16) key, d)) << key;
        EXPECT_EQ (d, expected);
    }
    // Perm 11 was never written, so the lookup fails.
    EXPECT_FALSE (net.XgetDynamicID (11, d));
}

TEST_F (NetlistImageTest, KalimbreSlotRangeAndEmptySlots)
{
    XDSPKalimbreNetlist net;
    net.XinitializeNetlistHeader (1, 1);
    XDSPVelmarParameterID address;
    // With no modules, index 4093 is refused without a log line, while 4094 is out of range and
    // logged, so valid slot indices run from 0 to 4093.
    juce::uint32 slot = 4093;
    EXPECT_FALSE (net.XobtainParamIDFromIndex (slot, address));
    EXPECT_TRUE (logText().isEmpty());
    slot = 4094;
    EXPECT_FALSE (net.XobtainParamIDFromIndex (slot, address));
    EXPECT_TRUE (logHas ("XDSPKalimbreNetlist->XobtainParamIDFromIndex: Index out of range. Max number of module:0 index:4094"));

    // 4094 slots fill the section; the next write is refused, and the perm word after the last
    // slot keeps 0xFFFF.
    for (int i = 0; i < 4094; ++i)
        ASSERT_TRUE (net.XwriteParameterSlot (1, 1, 1, 1, 1, i));
    EXPECT_FALSE (net.XwriteParameterSlot (1, 1, 1, 1, 1, 0));
    EXPECT_EQ (XDeviceImageFile::XgetBE16 (net.XgetParameterSection() + 2 * 4094), 0xFFFF);
}

TEST_F (NetlistImageTest, NetlistCacheFileRules)
{
    XDSPKalimbreNetlist net;
    // Device ID 0 blocks both writing and loading, with one log line each.
    net.XinitializeNetlistHeader (0, 1);
    EXPECT_FALSE (net.XwriteToCacheFile());
    EXPECT_FALSE (net.XloadFromCacheFile());
    EXPECT_TRUE (logHas ("XDSPVelmarNetlist->XwriteToCacheFile: Cannot read, device ID 0"));
    EXPECT_TRUE (logHas ("XDSPVelmarNetlist->XloadFromCacheFile: Cannot load, device ID 0"));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1); // the log only

    net.XinitializeNetlistHeader (42, 1);
    // Device 42 has no cache file yet, so the load fails and logs the file name.
    EXPECT_FALSE (net.XloadFromCacheFile());
    EXPECT_TRUE (logHas ("XDSPVelmarNetlist->XloadFromCacheFile: File Not Found42_Netlist.dat"));

    // 4095 bytes (below the core area) and 65537 (above the capacity) are refused and the
    // image is unchanged; a shorter valid file keeps the bytes behind it.
    const auto cache = file ("42_Netlist.dat");
    juce::MemoryBlock data (65537);
    data.fillWith (0x5A);
    for (const int size : { 4095, 65537 })
    {
        cache.replaceWithData (data.getData(), (size_t) size);
        EXPECT_FALSE (net.XloadFromCacheFile()) << size;
        // Byte 0 still reads 0 after each refused file, so a refused load copies nothing into the
        // image.
        EXPECT_EQ (net.XgetBuffer()[0], 0) << size;
    }
    EXPECT_TRUE (logHas ("File data less than netlist size or larger than buffer. Invalid netlist file42_Netlist.dat"));
    cache.replaceWithData (data.getData(), 5000);
    // A 5000-byte file lies between the 4096-byte core area and the 65536-byte capacity. The
    // netlist size becomes 5000, and byte 5000 keeps its 0xFF fill.
    EXPECT_TRUE (net.XloadFromCacheFile());
    EXPECT_EQ (net.XgetNetlistSize(), 5000u);
    EXPECT_EQ (net.XgetBuffer()[4999], 0x5A);
    EXPECT_EQ (net.XgetBuffer()[5000], 0xFF);

    // Rewriting replaces the file wholly with the netlist size; a folder in the way fails.
    ASSERT_TRUE (net.XwriteToCacheFile());
    // The rewritten file is exactly the 5000-byte netlist size.
    EXPECT_EQ (cache.getSize(), 5000);
    cache.deleteFile();
    cache.createDirectory();
    EXPECT_FALSE (net.XwriteToCacheFile());
    EXPECT_TRUE (logHas ("XDSPVelmarNetlist->XwriteToCacheFile: error removing old netlist File:42_Netlist.dat"));
    // The failed write leaves the directory where it was.
    EXPECT_TRUE (cache.isDirectory());
}

TEST_F (NetlistImageTest, NetlistHashCoversCoreBlocksOnly)
{
    XDSPOrvaneNetlist a, b;
    // Images for devices 1 and 2, one carrying a text target and a changed last capacity byte,
    // still hash alike because the hash reads only the core blocks.
    a.XinitializeNetlistHeader (1, 2);
    b.XinitializeNetlistHeader (2, 2);
    a.XwriteParameterTarget ("/DSP/Gain/1/1/0/0/0", 3);
    a.XgetBuffer()[a.XgetCapacity() - 1] = 0;
    EXPECT_EQ (a.XgenerateHash(), b.XgenerateHash());
    EXPECT_EQ (a.XgetNetlistHash().length(), 32);
    // One program word in core 1 lies inside the core area, so it changes the hash.
    b.XwriteBinaryDataArray (1, 7);
    EXPECT_NE (a.XgenerateHash(), b.XgenerateHash());
}

TEST_F (NetlistImageTest, OrvaneParameterTargetEntries)
{
    XDSPOrvaneNetlist net;
    EXPECT_FALSE (net.XwriteParameterTarget ("/CTL/x/1/1/0/0/0", "abc")); // not initialised
    net.XinitializeNetlistHeader (9, 1);
    // With one core the text starts at 8192 + 0x6000. XgetParameterSection points at the text and
    // XgetTextLength gives its length.
    const juce::uint32 textStart = 8192 + 0x6000;
    auto text = [&net] { return juce::String::fromUTF8 ((const char*) net.XgetParameterSection(), (int) net.XgetTextLength()); };

    // A numeric entry is written as target:value followed by a closing '\r'.
    ASSERT_TRUE (net.XwriteParameterTarget ("/DSP/Gain/1/1/0/0/0", -12));
    EXPECT_EQ (text(), "/DSP/Gain/1/1/0/0/0:-12\r");
    // Each further entry turns the previous closing '\r' into ';' and ends with a new '\r'.
    ASSERT_TRUE (net.XwriteParameterTarget ("/DSP/Gain/1/1/0/0/1", 0));
    EXPECT_EQ (text(), "/DSP/Gain/1/1/0/0/0:-12;/DSP/Gain/1/1/0/0/1:0\r");
    EXPECT_TRUE (logText().isEmpty());

    const juce::uint32 before = net.XgetTextLength();
    // A string entry adds 19 target bytes, ':' and 6 value bytes, then a NUL and the closing byte,
    // for 28 more bytes in all.
    ASSERT_TRUE (net.XwriteParameterTarget ("/CTL/Name/2/3/0/0/0", "abcdef"));
    EXPECT_EQ (net.XgetTextLength(), before + 19 + 1 + 6 + 2);
    EXPECT_EQ (net.XgetParameterSection()[net.XgetTextLength() - 2], 0x00);
    EXPECT_EQ (net.XgetParameterSection()[before - 1], ';');
    EXPECT_TRUE (logText().isEmpty());
    // The netlist size always follows the text: text start plus text length.
    EXPECT_EQ (net.XgetNetlistSize(), textStart + net.XgetTextLength());

    // A string value for a target outside /CTL/ and /D_B/ is still written, but a warning is
    // logged.
    ASSERT_TRUE (net.XwriteParameterTarget ("/DSP/Text/2/3/0/0/0", "abcdef"));
    EXPECT_TRUE (logHas ("XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as string. Warning this can cause error !!!!"));
    // A numeric value for a /D_B/ target is also written with a warning.
    ASSERT_TRUE (net.XwriteParameterTarget ("/D_B/Bin/2/3/0/0/0", 5));
    EXPECT_TRUE (logHas ("Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!"));
    const auto l = net.XgetTextLength();
    ASSERT_TRUE (net.XwriteParameterTarget (juce::String::fromUTF8 ("/DSP/Pegel\xc3\xa4/1/1/0/0/0"), 1));
    // Lengths count UTF-8 bytes: the target is 22 bytes because of its two-byte letter, plus ':',
    // one digit and one net byte for the separator and closing byte.
    EXPECT_EQ (net.XgetTextLength(), l + 22 + 1 + 1 + 1);

    // Fill up to exactly the end of the text section; one byte more is refused.
    const juce::uint32 available = 0x100000;
    // Entries of 60005 target bytes fill the text until fewer than 70000 bytes remain. The last
    // target is left − 3 bytes, and with ':', '1' and the closing byte it takes exactly the
    // remaining left bytes.
    while (available - net.XgetTextLength() > 70000)
        ASSERT_TRUE (net.XwriteParameterTarget ("/DSP/" + juce::String::repeatedString ("x", 60000), 1));
    const auto left = available - net.XgetTextLength();
    const auto fill = "/DSP/" + juce::String::repeatedString ("y", (int) left - 8);
    const auto snapshot = net.XgetTextLength();
    // One byte more does not fit; the length stays the same and the previous entry is not joined
    // with ';'.
    EXPECT_FALSE (net.XwriteParameterTarget (fill + "z", 1));
    EXPECT_EQ (net.XgetTextLength(), snapshot);
    EXPECT_NE (net.XgetParameterSection()[snapshot - 1], ';');
    EXPECT_TRUE (net.XwriteParameterTarget (fill, 1));
    // The text ends exactly at 0x100000 bytes, so the size is core area + 0x6000 + 0x100000, which
    // is the capacity.
    EXPECT_EQ (net.XgetTextLength(), available);
    EXPECT_EQ (net.XgetNetlistSize(), net.XgetCapacity());
}

TEST_F (NetlistImageTest, OrvaneNetlistCacheRoundTripAndTables)
{
    XDSPOrvaneNetlist net;
    net.XinitializeNetlistHeader (555, 1);
    net.XsetHeaderNumOfModule (0, 2);
    net.XwriteBinaryDataArray (0, 0x1234);
    // XwriteModuleIDs pairs perm 30 with dynamic ID 1 and perm 31 with 2; the reload later looks
    // up 31.
    ASSERT_TRUE (net.XwriteModuleIDs (30, 1));
    ASSERT_TRUE (net.XwriteModuleIDs (31, 2));
    // Action trigger indices run from 0 to 63; 64 is refused.
    ASSERT_TRUE (net.XwriteActionTrigger (63, 0x0102));
    EXPECT_FALSE (net.XwriteActionTrigger (64, 1));
    net.XwriteParameterTarget ("/DSP/Gain/30/1/0/0/0", 7);
    net.XwriteParameterTarget ("/CTL/Text/31/2/0/0/0", "");
    net.XupdateNetlistSize();
    const auto hash = net.XgenerateHash();
    // The newer-family cache file is exactly the netlist size, and the hash matches the md5 of the
    // first 8192 bytes, the one core block.
    ASSERT_TRUE (net.XwriteToCacheFile());
    const auto cache = file ("555_Netlist.dat");
    EXPECT_EQ (cache.getSize(), (juce::int64) net.XgetNetlistSize());
    EXPECT_EQ (md5sumOfHead (cache, 8192), hash);

    XDSPOrvaneNetlist loaded;
    loaded.XinitializeNetlistHeader (555, 1);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_EQ (loaded.XgetTextLength(), net.XgetTextLength());
    EXPECT_EQ (loaded.XgenerateHash(), hash);
    juce::uint16 d = 0;
    EXPECT_TRUE (loaded.XgetDynamicID (31, d));
    EXPECT_EQ (d, 2);
    // Trigger records sit 256 bytes apart; record 63 holds 1, then the 16-bit big-endian value,
    // then 0xFF fill.
    const auto* record = loaded.XgetActionTriggerSection() + 63 * 256;
    EXPECT_EQ (record[0], 1);
    EXPECT_EQ (XDeviceImageFile::XgetBE16 (record + 1), 0x0102);
    EXPECT_EQ (record[3], 0xFF);

    // A cache file shorter than the text start is refused (the text length would wrap).
    cache.replaceWithData (bytesOf (cache).getData(), 8192 + 100);
    EXPECT_FALSE (loaded.XloadFromCacheFile());

    loaded.XdumpParamSection();
    const auto dump = file ("DSP_paramDebug.txt").loadFileAsString();
    // The dump lists each target with its value, shows an empty string as Null Data, prints
    // trigger records by channel and shows module IDs 30 and 31 as 00 1e and 00 1f.
    EXPECT_TRUE (dump.contains ("/DSP/Gain/30/1/0/0/0 : 7\r\n"));
    EXPECT_TRUE (dump.contains ("/CTL/Text/31/2/0/0/0 : Null Data\r\n"));
    EXPECT_TRUE (dump.contains ("     * Channel : 63\r\n        01 01 02 ff  ff ff ff ff    ff ff ff ff  ff ff ff ff\r\n"));
    EXPECT_TRUE (dump.contains ("000000: 00 1e 00 1f  ff ff"));

    // Voltage entries are 12 bytes each, so index 63 starts at 756 and holds the 64-bit value and
    // then −2 as a 32-bit word, both big-endian. Indices 64 and −1 are logged and ignored.
    net.XsetNetworkVoltageConfig (63, 0x0102030405060708ull, -2);
    net.XsetNetworkVoltageConfig (64, 1, 1);
    net.XsetNetworkVoltageConfig (-1, 1, 1);
    // Logic config entry 0 holds 9 as a big-endian 64-bit word followed by 3 as a 32-bit word.
    net.XsetNetworkLogicConfig (0, 9, 3);
    EXPECT_TRUE (logHas ("XDSPOrvaneNetlist->XsetNetworkVoltageConfig: Invalid Index : 64"));
    EXPECT_TRUE (logHas ("XDSPOrvaneNetlist->XsetNetworkVoltageConfig: Invalid Index : -1"));
    EXPECT_EQ (juce::String::toHexString (net.XgetNetworkVoltageConfig() + 756, 12, 0), "0102030405060708fffffffe");
    EXPECT_EQ (juce::String::toHexString (net.XgetNetworkLogicConfig(), 12, 0), "000000000000000900000003");
    // 64 voltage entries of 12 bytes make 768 bytes.
    EXPECT_EQ (net.XgetNetworkVoltageConfigSize(), 768u);

    // A list of 25 card slots is refused. A list of two is stored little-endian, so 0x01020304
    // reads back as 04030201.
    EXPECT_FALSE (net.XsetCardSlotList (juce::Array<juce::uint32> (std::vector<juce::uint32> (25, 1).data(), 25)));
    ASSERT_TRUE (net.XsetCardSlotList ({ 1u, 0x01020304u }));
    EXPECT_EQ (juce::String::toHexString (net.XgetCardSlotData().getData(), 8, 0), "0100000004030201");
}

TEST_F (NetlistImageTest, NetlistDebugDumps)
{
    XDSPKalimbreNetlist net;
    net.XinitializeNetlistHeader (1, 1);
    // Four slots on perm 1 carry defaults 1, −1, 0 and the int32 maximum, which the dump shows in
    // hex and decimal.
    ASSERT_TRUE (net.XwriteParameterSlot (1, 1, 0, 0, 0, 1));
    ASSERT_TRUE (net.XwriteParameterSlot (1, 1, 0, 0, 1, -1));
    ASSERT_TRUE (net.XwriteParameterSlot (1, 1, 0, 0, 2, 0));
    ASSERT_TRUE (net.XwriteParameterSlot (1, 1, 0, 0, 3, 2147483647));
    ASSERT_TRUE (net.XwriteModuleEntry (1, 1, "AB"));
    net.XdumpParamSection();
    const auto dump = file ("DSP_paramDebug.txt").loadFileAsString();
    // Each dump row prints 16 hex bytes. Unwritten bytes show as ff, and the name section pads
    // "AB" with zeros to eight bytes.
    EXPECT_TRUE (dump.startsWith ("******** Module Number Section *********** \r\n000000: 00 01 00 01  00 01 00 01    ff ff ff ff  ff ff ff ff \r\n"));
    EXPECT_TRUE (dump.contains ("\r\n\r\n******** Default Value Section *********** \r\n"
                                "000000: 00 00 00 01  ff ff ff ff    00 00 00 00  7f ff ff ff     (         1,         -1,          0, 2147483647)\r\n"));
    EXPECT_TRUE (dump.contains ("******** Module Name Section *********** \r\n"
                                "000000: 41 42 00 00  00 00 00 00    ff ff ff ff  ff ff ff ff     (AB...... ........)\r\n"));
    EXPECT_TRUE (dump.contains ("******** Dynamic ID Section *********** \r\n000000: 00 01 ff ff"));

    // The debug dump writes the 4096-byte core block of core 0 as 1024 lines of 32-bit hex words.
    net.XdumpDebug (0);
    const auto lines = juce::StringArray::fromLines (file ("DSP_debug_0.txt").loadFileAsString().trimEnd());
    EXPECT_EQ (lines.size(), 1024);
    EXPECT_EQ (lines[0], "0x00000000,");
    EXPECT_EQ (lines[6], "0xffffffff,");
}

} // namespace xnetlistimagetest
