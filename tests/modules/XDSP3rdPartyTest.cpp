/*
 * Exercises a module's list of third-party control configurations: the limit per DSP family and
 * per loaded list, renaming against a shared name registry, removing one entry or all of them,
 * loading and writing the list as XML, and filling one export list from several modules. Each test
 * makes modules on the fixture's schematic. Every set or remove call gets a caller-owned
 * XUniqueName registry and a running count. The test then checks the list, the registry and the
 * count together, so all three must stay in step.
 */
#include "modules/ModuleTestSupport.h"

namespace xdsp3rdpartytest
{

using namespace moduletest;

namespace
{
    // Packs message type, channel, aux and parameter through XModuleValue::XpackKey, with each
    // value cut to one byte. The key is returned unsigned, as Xset3rdPartyConfig and XgetConfig
    // take it. Xremove3rdPartyConfig takes it cast back to signed, where -1 stands for every
    // entry.
    juce::uint32 key (int mt, int c, int a, int p)
    {
        return (juce::uint32) XModuleValue::XpackKey ((juce::uint8) mt, (juce::uint8) c, (juce::uint8) a, (juce::uint8) p);
    }

    // Writes the list through XupdateXML into the given file and returns the whole text, leading
    // newlines included, so expected output can be compared exactly.
    juce::String listText (XDSP3rdPartyControlList& list, const juce::File& file)
    {
        return writeToText (file, [&] (juce::FileOutputStream* s) { return list.XupdateXML (s, true, false, false); });
    }
}

class XDSP3rdPartyTest : public ModuleTest {};

TEST_F (XDSP3rdPartyTest, LimitsByFamilyAndByLoadedList)
{
    // A list made by a request takes 1000 on the newer family, 100 on the older.
    for (auto type : { VELMAR_DSP_TYPE_ORVANE, VELMAR_DSP_TYPE_KALIMBRE })
    {
        SCOPED_TRACE ((int) type);
        // Empties the schematic so that the module made for the second family starts from the same
        // state as the first.
        schematic.children.clear();
        auto* module = make (C_gain, 1, type);
        XUniqueName names;
        const juce::uint32 limit = type == VELMAR_DSP_TYPE_ORVANE ? 1000 : 100;
        // Starting one below the limit, the first request takes the count to the limit: 999 to
        // 1000 on the newer family, 99 to 100 on the older. The second request is then refused and
        // only one configuration is stored.
        juce::uint32 count = limit - 1;
        EXPECT_TRUE (module->Xset3rdPartyConfig (key (0, 0, 0, 0), "Last", names, count));
        EXPECT_EQ (count, limit);
        EXPECT_FALSE (module->Xset3rdPartyConfig (key (0, 0, 0, 1), "Over", names, count));
        EXPECT_EQ (module->XgetThirdPartyList()->XgetNumConfigs(), 1);
    }

    // A refused first request leaves an empty list, saved without children.
    auto* module = make (C_gain, 2);
    XUniqueName names;
    names.XaddName ("TAKEN");
    juce::uint32 count = 0;
    // "taken" clashes with "TAKEN" already in the registry, so names are compared without regard
    // to case. The refused request still leaves a list behind, and the count stays at 0.
    EXPECT_FALSE (module->Xset3rdPartyConfig (key (0, 0, 0, 0), "taken", names, count));
    ASSERT_NE (module->XgetThirdPartyList(), nullptr);
    // The MAX_CONFIG of 1000 matches the limit the loop found for the newer family.
    EXPECT_TEXT (listText (*module->XgetThirdPartyList(), file ("l.xml")),
                 "\n<DSP_3RDPARTY_LIST DEF_ID=\"230003\" MAX_CONFIG=\"1000\">\n</DSP_3RDPARTY_LIST>");
    EXPECT_EQ (count, 0u);
}

TEST_F (XDSP3rdPartyTest, RenameRules)
{
    auto* module = make (C_gain, 1);
    XUniqueName names;
    juce::uint32 count = 0;
    ASSERT_TRUE (module->Xset3rdPartyConfig (key (0, 0, 0, 0), "Level", names, count));
    ASSERT_TRUE (module->Xset3rdPartyConfig (key (0, 0, 0, 1), "Mute", names, count));

    // The rows rename key 0 in order, so each row depends on the ones before it: "Volume" frees
    // "Level", and the last row can take it back.
    const struct { const char* name; bool accepted; const char* result; } cases[] = {
        { "Level", true, "Level" },     // exactly its own name: nothing changes
        { "LEVEL", false, "Level" },    // its own name in other case: the registry still holds it
        { "mute", false, "Level" },     // another configuration's name
        { "Volume", true, "Volume" },
        { "Level", true, "Level" },     // the old name was freed
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (module->Xset3rdPartyConfig (key (0, 0, 0, 0), c.name, names, count), c.accepted);
        juce::String name;
        EXPECT_TRUE (module->Xget3rdPartyConfigName (key (0, 0, 0, 0), name));
        EXPECT_TEXT (name, c.result);
    }
    // Both entries still exist, so renaming, whether accepted or refused, never changes the count.
    EXPECT_EQ (count, 2u);
    // "Volume" was the name just before the last rename, so its absence shows that a rename
    // releases the old name from the registry.
    EXPECT_FALSE (names.names.contains (XUniqueName::XgenerateNameKey ("Volume")));
    juce::String name ("kept?");
    // An unknown key returns false and clears the output string instead of leaving "kept?" in
    // place.
    EXPECT_FALSE (module->Xget3rdPartyConfigName (key (9, 9, 9, 9), name));
    EXPECT_TEXT (name, "");
}

TEST_F (XDSP3rdPartyTest, RemoveOneOrAll)
{
    auto* module = make (C_mixer, 1, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    XUniqueName names;
    juce::uint32 count = 0;
    for (int p = 0; p < 3; ++p)
        ASSERT_TRUE (module->Xset3rdPartyConfig (key (0, 0, 0, p), "C" + juce::String (p), names, count));
    // Key 9 was never set, so removal fails and leaves the list, the registry and the count as
    // they were.
    EXPECT_FALSE (module->Xremove3rdPartyConfig ((juce::int32) key (0, 0, 0, 9), names, count));
    EXPECT_TRUE (module->Xremove3rdPartyConfig ((juce::int32) key (0, 0, 0, 1), names, count));
    EXPECT_EQ (count, 2u);
    EXPECT_FALSE (names.names.contains (XUniqueName::XgenerateNameKey ("C1")));

    // All of them: the count goes down once per entry but never below 0.
    count = 1;
    EXPECT_TRUE (module->Xremove3rdPartyConfig (-1, names, count));
    EXPECT_EQ (count, 0u);
    EXPECT_EQ (module->XgetThirdPartyList()->XgetNumConfigs(), 0);
    // The registry ends empty, so removing all entries frees every name, "C0" and "C2" included.
    EXPECT_EQ (names.names.size(), 0);
    auto* bare = make (C_gain, 2);
    // A module that never got a configuration has no list, so removing all entries reports
    // failure.
    EXPECT_FALSE (bare->Xremove3rdPartyConfig (-1, names, count));
}

TEST_F (XDSP3rdPartyTest, LoadingKeepsTheFirstOfAKeyAndReadsExactNames)
{
    // The second entry repeats key (0,1,0,0) and is rejected with one log line. The lower-case tag
    // is skipped without a log line. The long form with MOD_TYPE 0, CHNL_ID 3 and PARAM_ID 1 is
    // read as key (0,3,0,1).
    auto element = juce::XmlDocument::parse ("<DSP_3RDPARTY_LIST MAX_CONFIG=\"12\">"
                                              "<DSP_3RD_PARTY MT=\"0\" C=\"1\" A=\"0\" P=\"0\" N=\"A &amp; B\"/>"
                                              "<DSP_3RD_PARTY MT=\"0\" C=\"1\" A=\"0\" P=\"0\" N=\"Second\"/>"
                                              "<dsp_3rd_party MT=\"0\" C=\"2\" A=\"0\" P=\"0\" N=\"Lower\"/>"
                                              "<DSP_3RD_PARTY MOD_DEF_NAME=\"GAIN___0\" MOD_TYPE=\"0\" CHNL_ID=\"3\" PARAM_ID=\"1\" N=\"Long\"/>"
                                              "</DSP_3RDPARTY_LIST>");
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (230003, nullptr, nullptr));
    auto* list = dynamic_cast<XDSP3rdPartyControlList*> (object.get());
    ASSERT_NE (list, nullptr);
    // A list created without XML starts with a limit of 100, and MAX_CONFIG replaces it on load.
    EXPECT_EQ (list->maximum, 100);
    ASSERT_TRUE (list->XloadXML (element.get()));
    EXPECT_EQ (list->maximum, 12);
    EXPECT_EQ (list->XgetNumConfigs(), 2);
    EXPECT_TEXT (list->XgetConfig (key (0, 1, 0, 0))->name, "A & B");
    EXPECT_NE (list->XgetConfig (key (0, 3, 0, 1)), nullptr);
    EXPECT_EQ (countLog ("XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list"), 1);

    // Written back escaped, one line per entry, and read back the same.
    const auto text = listText (*list, file ("list.xml"));
    // The ampersand is escaped again on write, and each entry is written as an open and close tag
    // pair, not as a self-closing tag.
    EXPECT_TRUE (text.contains ("<DSP_3RD_PARTY MT=\"0\" C=\"1\" A=\"0\" P=\"0\" N=\"A &amp; B\"></DSP_3RD_PARTY>")) << text;
    std::unique_ptr<XBaseObject> again (XBaseObject::XcreateObject (230003, nullptr, nullptr));
    auto* reread = dynamic_cast<XDSP3rdPartyControlList*> (again.get());
    auto element2 = juce::XmlDocument::parse (text);
    // Loading the written text gives the same two entries, so writing and loading agree.
    ASSERT_TRUE (reread->XloadXML (element2.get()));
    EXPECT_EQ (reread->XgetNumConfigs(), 2);
}

TEST_F (XDSP3rdPartyTest, FillingSortsAcrossModulesAndFillsOnce)
{
    auto* b = make (C_mixer, 2, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* a = make (C_gain, 1, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    // Both modules get the same name, so the order across modules falls to channel, aux and
    // parameter.
    a->name = b->name = "Same";
    XUniqueName names;
    juce::uint32 count = 0;
    ASSERT_TRUE (b->Xset3rdPartyConfig (key (0, 1, 1, 0), "B gain 1/1", names, count));
    ASSERT_TRUE (b->Xset3rdPartyConfig (key (0, 0, 1, 2), "B out", names, count));
    ASSERT_TRUE (a->Xset3rdPartyConfig (key (0, 1, 0, 1), "A mute 1", names, count));
    ASSERT_TRUE (a->Xset3rdPartyConfig (key (0, 0, 0, 9), "A missing", names, count));

    juce::Array<XDSP3rdPartyConfigData*> list;
    juce::int32 sequence = 0;
    // The sequence counter carries across calls: b's two entries and then a's two take it from 0
    // to 4.
    b->XfillModule3rdPartyControlConfigList (list, sequence, 77, "Dev");
    a->XfillModule3rdPartyControlConfigList (list, sequence, 77, "Dev");
    EXPECT_EQ (sequence, 4);
    ASSERT_EQ (list.size(), 4);
    // Same names: by channel, aux (the gain module does not use aux: -1), parameter.
    juce::StringArray order;
    for (auto* entry : list)
        order.add (entry->name);
    // Worked order: "A missing" (channel 0, aux 0) before "B out" (channel 0, aux 1), then "A mute
    // 1" (channel 1, aux -1) before "B gain 1/1" (channel 1, aux 1).
    EXPECT_LIST (order, juce::StringArray ({ "A missing", "B out", "A mute 1", "B gain 1/1" }));

    auto* missing = list[0];
    // Key (0,0,0,9) has no parameter definition on the gain module.
    EXPECT_EQ (missing->aux, 0);   // no parameter definition: aux and name stay as they were
    EXPECT_TEXT (missing->parameterName, "");
    auto* mute = list[2];
    EXPECT_EQ (mute->aux, -1);
    EXPECT_TEXT (mute->parameterName, "Mute");
    EXPECT_EQ (mute->thirdPartyType, 1);
    EXPECT_TRUE (mute->toggle);
    EXPECT_TEXT (mute->maximumText, "On");
    EXPECT_TEXT (mute->minimumText, "Off");
    EXPECT_EQ (mute->deviceComponentID, 77);
    EXPECT_EQ (mute->moduleComponentID, 1);
    auto* gain = list[3];
    EXPECT_EQ (gain->aux, 1);
    EXPECT_TEXT (gain->maximumText, "10.0");   // the parameter's display format

    // A second fill renumbers but keeps the first export fields (the names are refreshed).
    a->name = "Renamed";
    list.clear();
    a->XfillModule3rdPartyControlConfigList (list, sequence, 99, "Dev");
    EXPECT_EQ (mute->sequenceNumber, 6);
    EXPECT_EQ (mute->deviceComponentID, 77);
    EXPECT_TEXT (mute->moduleName, "Renamed");
}

} // namespace xdsp3rdpartytest
