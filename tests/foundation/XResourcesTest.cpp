/*
 * Checks the resources embedded through BinaryData. The fixed names the program asks for must
 * resolve to images that decode at the listed pixel sizes, and every embedded entry must match its
 * source file's byte count and be zero-terminated. The default system-device XML must have an
 * exact layout and attribute list. Lookups of unknown, empty, null or hash-colliding names must
 * return null with size 0. Each lookup goes through getNamedResource, which fills the size
 * out-parameter alongside the returned pointer.
 */
#include <gtest/gtest.h>
#include "foundation/XResources.h"
#include "foundation/XOem.h"

namespace xresourcestest
{

namespace
{
    struct PngCase { const char* name; int width, height; };

    // Every file asked for by a fixed name, with its pixel size.
    const PngCase kPictures[] = {
        { "AboutIcon_png", 50, 50 }, { "ConfigIcon_png", 50, 50 }, { "ScreensIcon_png", 49, 50 }, { "LockIcon_png", 50, 50 },
        { "EditionLogo_png", 195, 77 }, { "LeftArrowIcon_png", 30, 30 }, { "RightArrowIcon_png", 30, 30 },
        { "WebBack_png", 256, 256 }, { "WebForward_png", 256, 256 }, { "WebHome_png", 256, 256 }, { "WebRefresh_png", 256, 256 },
        { "BlankImage_png", 400, 400 }, { "NetworkPortOn_png", 20, 15 }, { "NetworkPortOff_png", 20, 15 },
        { "NetworkInterface_png", 10, 8 }, { "RS232_png", 10, 8 }, { "RS485_png", 10, 8 }, { "Pot_png", 10, 8 },
        { "PleaseWait_png", 100, 100 }, { "Ready_png", 100, 100 }, { "Stop_png", 100, 100 }, { "Warning_png", 50, 50 },
        { "ReadyIcon_png", 15, 15 }, { "ClockOkIcon_png", 30, 30 }, { "ClockWarningIcon_png", 30, 30 },
        { "ModifiedIcon_png", 30, 30 }, { "MuteIcon_png", 30, 30 }, { "DanteIcon_png", 20, 20 },
        { "WarningIcon_png", 30, 30 }, { "ErrorIcon_png", 30, 30 },
        { "Tile_png", 50, 50 }, { "TransparentTileBlack_png", 50, 50 }, { "StopCursor_png", 20, 20 },
        { "device_velmar_png", 66, 20 }, { "device_default_png", 150, 15 }, { "device_dante_png", 52, 15 },
        { "device_ip232_png", 50, 20 }, { "device_generic_png", 70, 15 },
    };
    // Names checked only for presence and for decoding to a valid image, not for pixel size.
    const char* const kOtherPictures[] = {
        "device_ashley_png", "device_atterotech_png", "device_bose_png", "device_powersoft_png", "device_rdl_png",
        "device_yamaha_png", "Speaker_Symbol_png", "Logic_Symbol_png", "Mic_Symbol_png", "Network_Symbol_png",
        "Dante_Symbol_png", "Amplifier_Symbol_png", "Audio_Symbol_png", "LogoWhiteOnBlack_png",
    };
}

TEST (XResources, FixedNamesResolveToDecodablePictures)
{
    for (const auto& c : kPictures)
    {
        // Starts at -1 so a lookup that never writes the size fails the size check below.
        int size = -1;
        const char* data = BinaryData::getNamedResource (c.name, size);
        ASSERT_NE (nullptr, data) << c.name;
        EXPECT_GT (size, 0) << c.name;
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (c.width, image.getWidth()) << c.name;
        EXPECT_EQ (c.height, image.getHeight()) << c.name;
    }
    for (auto name : kOtherPictures)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (nullptr, data) << name;
        EXPECT_TRUE (juce::ImageFileFormat::loadFrom (data, (size_t) size).isValid()) << name;
    }
    for (int edition = 0; edition < XOem::C_numEditions; ++edition)
    {
        int size = 0;
        // Editions with an empty image name have no picture to look up and are skipped.
        if (XOem::C_oemImageName[edition].isNotEmpty())
        {
            EXPECT_NE (nullptr, BinaryData::getNamedResource (XOem::C_oemImageName[edition].toRawUTF8(), size)) << edition;
        }
    }
}

TEST (XResources, EverySizeMatchesItsFile)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        int size = -1;
        const char* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        ASSERT_NE (nullptr, data) << BinaryData::namedResourceList[i];
        // Resources lie in src/resources and its subfolders; each file name once.
        const auto files = juce::File (STARHARBOR_TEST_SOURCE_DIR).getSiblingFile ("src/resources")
                               .findChildFiles (juce::File::findFiles, true, BinaryData::originalFilenames[i]);
        // Exactly one match is required, so the size comparison cannot pick up a same-named file
        // from another subfolder.
        ASSERT_EQ (files.size(), 1) << BinaryData::originalFilenames[i];
        EXPECT_EQ (files[0].getSize(), (juce::int64) size) << BinaryData::namedResourceList[i];
        // The byte just past the data must be 0, so a text resource can also be read as a C
        // string.
        EXPECT_EQ (0, data[size]) << BinaryData::namedResourceList[i];
    }
}

TEST (XResources, SystemDeviceDefault)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource ("SystemDevice_xml", size);
    ASSERT_NE (nullptr, data);
    // The exact byte count pins the whole content, line ends included.
    EXPECT_EQ (494, size);
    EXPECT_EQ (0, data[size]);
    const juce::String text (juce::CharPointer_UTF8 (data), (size_t) size);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"));
    // With every CRLF pair removed no lone line feed may remain, so each line ends in CRLF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto root = juce::XmlDocument::parse (text);
    ASSERT_NE (nullptr, root);
    EXPECT_EQ (juce::String ("VELMAR"), root->getTagName());
    const auto* header = root->getChildByName ("VELMAR_HEADER");
    ASSERT_NE (nullptr, header);
    EXPECT_EQ (juce::String ("4"), header->getStringAttribute ("XML_TYPE"));
    EXPECT_EQ (juce::String ("10/29/2010 1:07:23 AM"), header->getStringAttribute ("XML_MOD_TIME"));
    const auto* device = root->getChildByName ("DEVICE");
    ASSERT_NE (nullptr, device);
    const char* const expected[][2] = {
        { "ID", "129" }, { "NAME", "Starharbor Control II" }, { "MODEL_NAME", "STARHARBOR_CONTROL_II" }, { "VIRTUAL", "FALSE" },
        { "IP", "192.168.0.21" }, { "MAC", "00:00:00:00:00:81" }, { "GATEWAY", "0.0.0.0" }, { "SUBNET_MASK", "0.0.0.0" },
        { "DHCP", "FALSE" }, { "ACTIVE_PRESET", "0" }, { "PRESET_CHANGED", "FALSE" },
        { "PRESET0", "" }, { "PRESET1", "" }, { "PRESET2", "" }, { "PRESET3", "" }, { "PRESET4", "" },
        { "PRESET5", "" }, { "PRESET6", "" }, { "PRESET7", "" }, { "PRESET8", "" },
    };
    // The loop compares by position, so an added, missing or reordered attribute fails as well as
    // a wrong value.
    ASSERT_EQ ((int) std::size (expected), device->getNumAttributes());
    for (int i = 0; i < device->getNumAttributes(); ++i)
    {
        EXPECT_EQ (juce::String (expected[i][0]), device->getAttributeName (i));
        EXPECT_EQ (juce::String (expected[i][1]), device->getAttributeValue (i));
    }
}

TEST (XResources, UnknownNamesFindNothing)
{
    // Near misses of real names: other case, a dot in place of the underscore, an empty name, and
    // names not embedded at all.
    const char* const missing[] = {
        "NetworkConfigIcon_png", "UnlockIcon_png", "device_karray_png",
        "VelmarIOConf_xml", "VelmarLinkConf_xml", "VelmarDeviceProcessorConf_xml", "VelmarIOBoardConf_xml",
        "VelmarEditorConf_xml", "VelmarMiniPanelConf_xml", "VelmarKalimbreDeviceComponentConf_xml",
        "SystemDevice.xml", "systemdevice_xml", "", "placeholder_txt",
    };
    for (auto name : missing)
    {
        // A non-zero start value shows that a miss actively writes 0 into size.
        int size = 77;
        EXPECT_EQ (nullptr, BinaryData::getNamedResource (name, size)) << name;
        EXPECT_EQ (0, size) << name;
    }
    int size = 77;
    // A null name is reported as a miss in the same way.
    EXPECT_EQ (nullptr, BinaryData::getNamedResource (nullptr, size));
    EXPECT_EQ (0, size);
}

// Names built to share the 31-based hash of an embedded name must not find its file.
TEST (XResources, HashCollisionDoesNotReturnAnotherFile)
{
    // The 31-based hash over the name's characters, wrapping around in unsigned arithmetic.
    auto hashOf = [] (const std::string& s)
    {
        unsigned int h = 0;
        for (char c : s)
            h = 31 * h + (unsigned int) c;
        return h;
    };
    // "Aa" and "BB" hash alike; swapping such a pair keeps the hash of the whole name.
    const std::string real = "AboutIcon_png";
    std::string twin = real;
    // Change two neighbouring characters (x, y) to (x + 1, y - 31): same hash.
    twin[0] = (char) (twin[0] + 1);
    twin[1] = (char) (twin[1] - 31);
    ASSERT_EQ (hashOf (real), hashOf (twin));
    ASSERT_NE (real, twin);
    int size = 0;
    ASSERT_NE (nullptr, BinaryData::getNamedResource (real.c_str(), size));
    size = 77;
    // The lookup has to compare the full name, not only its hash, so the twin finds nothing and
    // size is set to 0.
    EXPECT_EQ (nullptr, BinaryData::getNamedResource (twin.c_str(), size));
    EXPECT_EQ (0, size);
}

} // namespace xresourcestest
