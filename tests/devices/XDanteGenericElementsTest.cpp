/*
 * Tests the XML elements of Dante, generic and third-party devices. Names full of markup,
 * non-ASCII text, newlines and long text must write valid XML, read back to the same name and
 * point counts, and rewrite to the same bytes except for one added offset flag. Generic control
 * parameters are made once, and only when the definition's protocol declares device attributes. A
 * fixed-seed fuzz loop loads mutated elements and mutated page files, and only requires that any
 * child made is a child of its device.
 */
#include "devices/DanteDeviceTestSupport.h"
#include "model/ModelTestSupport.h"
#include <random>

namespace xdantegenericelementstest
{

using namespace dantetest;

namespace
{
    // The protocol attributes shared by every protocol these tests add.
    const juce::String C_attributes ("TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\" REMOTE_PORT=\"4001\"");
    // Two device attributes, which is the count made->deviceAttributes must report.
    const juce::String C_deviceAttributes ("<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Unit\" DEFAULT=\"7\"/>"
                                           "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" NAME=\"Room\" DEFAULT=\"Hall\"/>");

    // Quotes, markup characters, non-ASCII text, a newline, comment and CDATA terminators, and a
    // 40-character name.
    const char* const C_hostileNames[] = {
        "Stage \"A\" & <B> 'C'",
        "Bühne – 東京 ✓",
        "two\nlines",
        "]]> --> <!-- &amp; &#x26;",
        "0123456789012345678901234567890123456789",
    };

    std::pair<int, int> countsOfPoints (XOrvaneBaseDevice& device)
    {
        return { (int) device.numInputs, (int) device.numOutputs };
    }

    // Writes the element through XupdateXML, requires the write to succeed and the file to pass
    // xmllint, and returns the text.
    juce::String written (XBaseObject& device)
    {
        const auto file = XTestEnvironment::home().getChildFile ("element.xml");
        bool ok = false;
        const auto text = modeltest::writeToText (file, [&] (juce::FileOutputStream* out) { return device.XupdateXML (out, true, false, false); }, &ok);
        EXPECT_TRUE (ok);
        EXPECT_TRUE (modeltest::xmllintAccepts (file)) << text;
        return text;
    }

    constexpr VelmarObjectID C_danteModelID = 950001;

    // Loads an element into a fresh device with mapping on load turned off. If parsing fails, the
    // device is still returned after the failed expectation is recorded.
    template <typename Device>
    std::unique_ptr<Device> readBack (VelmarObjectID id, const juce::String& text)
    {
        auto device = make<Device> (id);
        if (device == nullptr)
            return device;
        device->mapOnLoad = false;
        auto element = juce::parseXML (text);
        EXPECT_NE (element, nullptr);
        if (element != nullptr)
        {
            EXPECT_TRUE (device->XloadXML (element.get()));
        }
        return device;
    }
}

class XDanteGenericElementsTest : public DanteTest {};

TEST_F (XDanteGenericElementsTest, ElementsWithHostileNamesReadBackAndWriteTheSameBytes)
{
    addProtocol (2600001, C_attributes, C_deviceAttributes);
    // A Dante model whose channels are a custom master card, with a protocol that declares
    // device attributes.
    auto* model = conntest::defineDevice (C_danteModelID, [] (XOrvaneDeviceDefinition& d)
    {
        d.masterIOCard = "CUSTOM";
        d.controlProtocol = 2600001;
    });

    for (const auto* name : C_hostileNames)
    {
        SCOPED_TRACE (name);
        // The same name for the Dante model, a generic device and a third-party device.
        for (const auto id : { C_danteModelID, C_genericID, C_3rdPartyID })
        {
            auto device = make<XOrvaneBaseDevice> (id);
            device->name = juce::String::fromUTF8 (name);
            if (auto* dante = dynamic_cast<XDanteDevice*> (device.get()))
            {
                ASSERT_EQ (dante->XgetDeviceDefinition(), model);
                dante->XsetControlDeviceID ("10.0.0.9");
                dante->XsetNumOfDanteInputOutput (1, 2, 3);
                // The model's protocol declares device attributes, so the generic parameter must
                // exist.
                ASSERT_NE (dante->XgetGenericControlDeviceParameter(), nullptr);
            }
            const auto first = written (*device);
            const juce::String tag (id == C_genericID ? "GENERIC_DEVICE" : id == C_3rdPartyID ? "THIRD_PARTY_DEVICE" : "DANTE_DEVICE");
            // The text is written with a leading newline before the opening tag.
            EXPECT_TRUE (first.startsWith ("\n<" + tag + " "));
            EXPECT_TRUE (first.endsWith ("\n</" + tag + ">"));
            // Only the Dante device writes device attributes.
            EXPECT_EQ (first.contains ("<DEV_ATTR"), id == C_danteModelID);

            auto back = readBack<XOrvaneBaseDevice> (id, first);
            EXPECT_EQ (back->name, device->name);
            EXPECT_EQ (countsOfPoints (*back), countsOfPoints (*device));
            const auto second = written (*back);
            // A loaded device notes that its channel offsets are done; nothing else changes.
            EXPECT_EQ (second.replace (" CH_OFFSET_DONE=\"TRUE\"", ""), first);
            // After one load the output no longer changes.
            EXPECT_EQ (written (*readBack<XOrvaneBaseDevice> (id, second)), second);
        }
    }
}

TEST_F (XDanteGenericElementsTest, GenericAttributesAreMadeOnceAndOnlyForAProtocolThatDeclaresThem)
{
    addProtocol (2600002, C_attributes, C_deviceAttributes);
    addProtocol (2600003, C_attributes, "");
    struct Case
    {
        int protocol;
        bool made;
        int descriptions;
    };
    const Case cases[] = {
        { 2600002, true, 2 },
        { 2600003, false, 0 },      // no device attribute declared
        { 9999999, false, -1 },     // no protocol
        { 2700000, false, -1 },     // an unknown one
        { 701002, false, -1 },      // a definition of another kind
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.protocol);
        auto device = make<XDanteDevice> (C_danteID);
        // The fixture definition is pointed at each case's protocol ID and is detached again at
        // the end of the case.
        definition.controlProtocol = c.protocol;
        device->definition = &definition;
        auto* made = device->XgetGenericControlDeviceParameter();
        EXPECT_EQ (made != nullptr, c.made);
        // A second call must return the same object, so the parameter is made only once.
        EXPECT_EQ (device->XgetGenericControlDeviceParameter(), made);
        auto* descriptions = device->XgetGenericControlDeviceParamDescription();
        // A protocol with no declared attributes gives an empty list. No protocol, an unknown
        // protocol or a definition of another kind gives no list (-1).
        EXPECT_EQ (descriptions == nullptr ? -1 : descriptions->size(), c.descriptions);
        if (made != nullptr)
        {
            EXPECT_EQ (made->deviceAttributes.count, 2u);
        }
        device->definition = nullptr;
    }
}

TEST_F (XDanteGenericElementsTest, MutatedElementsAndPageFilesLoadOrFailCleanly)
{
    addProtocol (2600004, C_attributes, C_deviceAttributes);
    definition.configMapping = false;
    definition.controlProtocol = 2600004;
    auto dante = make<XDanteDevice> (C_danteID);
    dante->definition = &definition;
    dante->name = "Seed";
    dante->XsetNumOfDanteInputOutput (2, 4, 4);
    // Making the generic parameter first puts the device attributes into the seed element.
    dante->XgetGenericControlDeviceParameter();
    const auto seedElement = written (*dante).toStdString();
    dante->definition = nullptr;

    // Header type 4, with one panel in upper-case tags and one in lower-case tags.
    const std::string seedPages = "<?xml version=\"1.0\"?><VELMAR><VELMAR_HEADER XML_TYPE=\"4\"/>"
                                  "<ORVANE_PANEL DEF_ID=\"130020\" NAME=\"One\" CONTAINER_WIDTH=\"800\"/>"
                                  "<orvane_panel DEF_ID=\"130020\" NAME=\"Two\"/></VELMAR>";
    const auto pageFile = screenFolder().getChildFile ("fuzz.xml");
    // The definition's child resource names the fuzzed page file, so XcreateDefaultChild reads it.
    definition.childResource = "fuzz.xml";

    // A fixed seed gives the same mutations on every run.
    std::mt19937 random (20261213u);
    // sizeof minus 1 leaves out the terminating zero. The last two bytes are picked one at a time,
    // so a mutation can leave a broken multi-byte sequence.
    const char alphabet[] = "<>/=\"'& \n0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ_x\xC3\xA9";
    auto mutate = [&] (std::string text)
    {
        // From 1 to 6 edits per text.
        const int edits = 1 + (int) (random() % 6);
        for (int e = 0; e < edits && ! text.empty(); ++e)
        {
            const size_t at = random() % text.size();
            switch (random() % 4)
            {
                case 0: text[at] = alphabet[random() % (sizeof (alphabet) - 1)]; break;
                // erase stops at the end of the text, so up to 8 characters go.
                case 1: text.erase (at, 1 + random() % 8); break;
                // Copies up to 23 characters from a random place; substr stops at the end of the
                // text.
                case 2: text.insert (at, text.substr (random() % text.size(), random() % 24)); break;
                default: text.insert (at, 1, alphabet[random() % (sizeof (alphabet) - 1)]); break;
            }
        }
        return text;
    };

    for (int round = 0; round < 300; ++round)
    {
        // Only mutants that still parse are loaded. The load results are not checked, only that
        // loading returns.
        if (auto element = juce::parseXML (juce::String::fromUTF8 (mutate (seedElement).c_str())))
        {
            for (const auto id : { C_danteID, C_genericID, C_3rdPartyID })
            {
                auto device = make<XOrvaneBaseDevice> (id);
                device->mapOnLoad = false;
                device->definition = &definition;
                device->XloadXML (element.get());
                device->definition = nullptr;
            }
        }
        pageFile.replaceWithText (juce::String::fromUTF8 (mutate (seedPages).c_str()));
        for (const auto id : { C_danteID, C_genericID })
        {
            auto device = make<XOrvaneBaseDevice> (id);
            device->definition = &definition;
            // When the mutated file still gives a default child, it must be a child of the device.
            if (auto* last = device->XcreateDefaultChild())
            {
                EXPECT_TRUE (device->XisChild (last));
            }
            device->definition = nullptr;
        }
    }
}

} // namespace xdantegenericelementstest
