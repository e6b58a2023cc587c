/*
 * Tests the cache files that device image objects write to and read from the test's data folder,
 * each file named by the object's device ID. A device ID of 0 refuses both writing and loading and
 * logs why. Each hash is checked against the MD5 of the written file's first bytes. Schematics
 * hash and store their whole text. Panels hash and store only their configuration, not their
 * protocol. Mini panels write their used size rounded up to a 1024-byte block and refuse sizes
 * past their 15360-byte buffer.
 */
#include "images/ImagesTestSupport.h"
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XKalimbreMiniPanelConfig.h"
#include "ids/XKalimbrePanelConfig.h"
#include "ids/XKalimbrePanelImageConfig.h"
#include "ids/XKalimbreWebFileListConfig.h"
#include <sys/stat.h>

namespace xschematicpanelimagetest
{

class SchematicPanelImageTest : public ImagesTest {};

TEST_F (SchematicPanelImageTest, SchematicHashCacheAndReplace)
{
    XDSPVelmarSchematic::Ptr schematic (new XDSPVelmarSchematic());
    EXPECT_EQ (schematic->XgenerateHash(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_FALSE (schematic->XwriteToCacheFile());
    EXPECT_FALSE (schematic->XloadFromCacheFile());
    EXPECT_TRUE (logHas ("XDSPVelmarSchematic->XwriteToCacheFile: Cannot read, device ID 0"));
    EXPECT_TRUE (logHas ("XDSPVelmarSchematic->XloadFromCacheFile: Cannot load, device ID 0"));
    // The refused write and load leave the folder holding exactly one file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    schematic->XsetDeviceID (1234);
    EXPECT_FALSE (schematic->XloadFromCacheFile());
    // With an ID set, a load fails only for want of the file, whose name is the ID followed by
    // "_Schematic.xml".
    EXPECT_TRUE (logHas ("XDSPVelmarSchematic->XloadFromCacheFile: File Not Found1234_Schematic.xml"));
    // A document of about 2 KB, so the later 9-byte write must shrink the file rather than
    // overwrite only its start.
    const juce::String longXml = "<?xml version=\"1.0\"?><VELMAR>" + juce::String::repeatedString ("<A/>", 500) + "</VELMAR>";
    schematic->XsetData (longXml.toRawUTF8(), (juce::uint32) longXml.getNumBytesAsUTF8());
    const auto hash = schematic->XgenerateHash();
    ASSERT_TRUE (schematic->XwriteToCacheFile());
    const auto cache = file ("1234_Schematic.xml");
    // The hash of the whole cache file equals the object's hash, so the file holds exactly the
    // data set, with nothing added.
    EXPECT_EQ (md5sumOfHead (cache, cache.getSize()), hash);

    const juce::String shortXml = "<VELMAR/>";
    schematic->XsetData (shortXml.toRawUTF8(), 9);
    ASSERT_TRUE (schematic->XwriteToCacheFile());
    // The file now holds only the 9 new bytes, with none of the longer text left behind.
    EXPECT_EQ (cache.loadFileAsString(), shortXml);

    XDSPVelmarSchematic loaded;
    loaded.XsetDeviceID (1234);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_EQ (loaded.XgetSize(), 9u);
    // A fresh object loading the same file gets the same size and hash, so a write followed by a
    // load keeps every byte.
    EXPECT_EQ (loaded.XgenerateHash(), schematic->XgenerateHash());
}

TEST_F (SchematicPanelImageTest, PanelConfigHashesAndCachesConfigurationOnly)
{
    XKalimbrePanelConfig panel;
    EXPECT_FALSE (panel.XwriteToCacheFile());
    EXPECT_TRUE (logHas ("XKalimbrePanelConfig->XwriteToCacheFile: Cannot read, device ID 0"));
    panel.XsetDeviceID (5);
    panel.XsetConfiguration ("<PANEL/>", 8);
    const auto hash = panel.XgenerateHash();
    panel.XsetProtocol ("<PROTOCOL/>", 11);
    // Setting a protocol leaves the hash unchanged, so the hash covers the configuration alone.
    EXPECT_EQ (panel.XgenerateHash(), hash);
    ASSERT_TRUE (panel.XwriteToCacheFile());
    EXPECT_EQ (file ("5_Panel.xml").loadFileAsString(), "<PANEL/>");
    // The hash over the file's 8 bytes matches, so the protocol is not written either.
    EXPECT_EQ (md5sumOfHead (file ("5_Panel.xml"), 8), hash);
    // The panel file carries its passwords: readable by its owner only.
    struct stat info {};
    ASSERT_EQ (stat (file ("5_Panel.xml").getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

TEST_F (SchematicPanelImageTest, MiniPanelCoversUsedSizeUpToTheBlockBoundary)
{
    XKalimbreMiniPanelConfig mini;
    mini.XsetDeviceID (66);
    for (int i = 0; i < 64; ++i)
        mini.XgetBuffer()[i] = (juce::uint8) i;
    // Only the first 64 buffer bytes are marked as used. Each holds its own index, so byte 63
    // reads 63.
    mini.usedSize = 64;
    const auto hash = mini.XgenerateHash();
    ASSERT_TRUE (mini.XwriteToCacheFile());
    const auto cache = file ("66_MiniPanel.dat");
    const auto bytes = bytesOf (cache);
    // A used size of 64 is written as one whole 1024-byte block.
    ASSERT_EQ (bytes.getSize(), 1024u);
    EXPECT_EQ (static_cast<const juce::uint8*> (bytes.getData())[63], 63);
    // Bytes past the used size but inside the block are written as 0xFF, and the hash covers all
    // 1024 bytes.
    EXPECT_EQ (static_cast<const juce::uint8*> (bytes.getData())[64], 0xFF);
    EXPECT_EQ (md5sumOfHead (cache, 1024), hash);

    mini.usedSize = 2048;
    ASSERT_TRUE (mini.XwriteToCacheFile());
    // A size that is already a multiple of 1024 is written unchanged, at 2048 bytes.
    EXPECT_EQ (cache.getSize(), 2048);
    mini.usedSize = 0;
    // A used size of 0 hashes to the same value as a fresh schematic holding no data.
    EXPECT_EQ (mini.XgenerateHash(), "d41d8cd98f00b204e9800998ecf8427e");

    // A used size beyond the buffer is refused rather than read past it.
    mini.usedSize = 15361;
    EXPECT_TRUE (mini.XgenerateHash().isEmpty());
    EXPECT_FALSE (mini.XwriteToCacheFile());
    // The refused write leaves the earlier 2048-byte file as it was.
    EXPECT_EQ (cache.getSize(), 2048);

    juce::MemoryBlock data (15361);
    data.fillWith (0x42);
    // The file is filled with exactly 15360 bytes of 0x42, the largest size a load accepts.
    cache.replaceWithData (data.getData(), 15360);
    XKalimbreMiniPanelConfig loaded;
    loaded.XsetDeviceID (66);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_EQ (loaded.usedSize, 15360u);
    EXPECT_EQ (loaded.XgetBuffer()[15359], 0x42);
    cache.replaceWithData (data.getData(), 15361);
    EXPECT_FALSE (loaded.XloadFromCacheFile());
    // A file one byte over the limit fails to load and resets the used size to 0.
    EXPECT_EQ (loaded.usedSize, 0u);
    EXPECT_TRUE (logHas ("XKalimbreMiniPanelConfig->XloadFromCacheFile: cache file size too large"));
}

TEST_F (SchematicPanelImageTest, ImageListNamesAndWebFileLists)
{
    XKalimbrePanelImageConfig::Ptr images (new XKalimbrePanelImageConfig());
    juce::MemoryBlock a, b, c;
    // Each added image gets a name numbered from 1 in the order of adding.
    EXPECT_EQ (images->XsetNextImage (&a), "PanelImage_1");
    EXPECT_EQ (images->XsetNextImage (&b), "PanelImage_2");
    EXPECT_EQ (images->XsetNextImage (&c), "PanelImage_3");
    ASSERT_EQ (images->XgetNumOfImages(), 3);
    // Images are read back by index from 0, and the same pointers that were added come back.
    EXPECT_EQ (images->XgetImage (0), &a);
    EXPECT_EQ (images->XgetImage (2), &c);

    XKalimbreWebFileListConfig lists;
    for (auto& list : lists.lists)
        list.add ("page.html");
    lists.XclearArrays();
    // A second clear, on lists that are already empty, still leaves every list empty.
    lists.XclearArrays();
    for (auto& list : lists.lists)
        EXPECT_TRUE (list.isEmpty());
}

} // namespace xschematicpanelimagetest
