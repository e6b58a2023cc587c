/*
 * Tests project presets and the list that holds them: defaults, reading and writing attributes,
 * cloning, and the rules for adding, removing and naming presets. Presets enter a list either
 * through XaddProjectPresetData, which checks ID and name, logs refusals and tells listeners, or
 * as children added the way a file load adds them, which tells nobody. The list keeps two derived
 * views the tests compare: the option names and IDs, led by a fixed "Last Power Off Value" entry
 * at 201, and a slot name per preset ID. Log lines are collected by LogCapture objects and matched
 * exactly.
 */
#include "containers/ProjectTestSupport.h"
#include "localisation/XTextTables.h"

namespace xprojectpresettest
{

using namespace projecttest;

namespace
{
    // The name XgetPresetName returns for IDs 200 and 1000 in language 0, and the name of the
    // list's fixed first option.
    const juce::String C_lastPowerOff ("Last Power Off Value");

    std::unique_ptr<XProjectPresetContainer> makeList()
    {
        registerProjectTestKinds();
        return make<XProjectPresetContainer> (78100);
    }

    // A preset made by the factory and added as a child, as a file load adds it.
    XProjectPreset* addLoaded (XProjectPresetContainer& list, int id, const juce::String& name)
    {
        // Built by the factory and added with addChild, so none of XaddProjectPresetData's checks
        // or listener calls apply; presets with refused IDs are still added, and the list logs
        // them.
        return addChild<XProjectPreset> (list, 78101, [&] (XProjectPreset& p)
        {
            p.presetID = (juce::uint16) id;
            p.name = name;
        });
    }

    // "name=ID" per option, in order.
    Lines options (const XProjectPresetContainer& list)
    {
        juce::StringArray result;
        // Pairs the two arrays by index, so both must stay the same length.
        for (int i = 0; i < list.optionNames.size(); ++i)
            result.add (list.optionNames[i] + "=" + juce::String (list.optionIDs[i]));
        return toLines (result);
    }

    class RecordingPresetListener : public XProjectPresetContainerListener
    {
    public:
        RecordingPresetListener (juce::StringArray& sharedLog, juce::String tagText) : log (sharedLog), tag (std::move (tagText)) {}
        void XpresetModified (XBaseObject* presetList) override
        {
            // Writes "list" only when the notifying object is the one stored in seen, so the log
            // shows who was called, in what order, and with which object.
            log.add (tag + (presetList == seen ? " list" : " other"));
        }
        // A reference shared by both listeners, so their calls interleave in one array in call
        // order.
        juce::StringArray& log;
        juce::String tag;
        const XBaseObject* seen = nullptr;
    };
}

TEST (XProjectPreset, DefaultsAttributesAndTheTwoNoPresetForms)
{
    registerProjectTestKinds();
    auto preset = make<XProjectPreset> (78101);
    EXPECT_EQ (preset->presetID, 1000);
    EXPECT_TRUE (preset->name.isEmpty());
    // A new preset defaults to noMute true, although a loaded element without NOMUTE reads false.
    EXPECT_TRUE (preset->noMute);
    EXPECT_EQ (preset->guiObjectID, VELMAR_NO_OBJECT_ID);

    struct Case
    {
        const char* element;
        int id;
        const char* name;
        bool noMute;
    };
    // NOMUTE is true only for the exact text "TRUE"; ID 70000 keeps its low 16 bits (70000 - 65536
    // = 4464); " -1x" parses its leading -1, which as a 16-bit unsigned value is 65535; an absent
    // ID reads 200; non-numeric "abc" reads 0.
    const Case cases[] = {
        { "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NAME=\"Day\" NOMUTE=\"TRUE\"/>", 3, "Day", true },
        { "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NOMUTE=\"true\"/>", 3, "", false },
        { "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"70000\" NOMUTE=\"FALSE\"/>", 4464, "", false },
        { "<PROJECT_PRESET DEF_ID=\"78101\" ID=\" -1x\"/>", 65535, "", false },
        { "<PROJECT_PRESET DEF_ID=\"78101\" NAME=\"a\"/>", 200, "a", false },
        { "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"abc\"/>", 0, "", false },
    };
    for (const auto& c : cases)
    {
        auto element = juce::parseXML (c.element);
        auto loaded = make<XProjectPreset> (78101);
        // Each of these loads returns true, malformed IDs included.
        EXPECT_TRUE (loaded->XloadXML (element.get())) << c.element;
        EXPECT_EQ (loaded->presetID, c.id) << c.element;
        EXPECT_EQ (loaded->name, juce::String (c.name)) << c.element;
        EXPECT_EQ (loaded->noMute, c.noMute) << c.element;
    }

    // A preset of ID 200 writes the component's attributes only, and reads back as one.
    preset->presetID = 200;
    preset->name = "kept only in memory";
    preset->componentID = 4;
    // At ID 200 only DEF_ID and COMP_ID are written; the name set in memory is not in the file.
    EXPECT_TEXT (elementText (*preset), "\n<PROJECT_PRESET DEF_ID=\"78101\" COMP_ID=\"4\">\n</PROJECT_PRESET>");
    auto back = make<XProjectPreset> (78101);
    // Reads back as 200 because an absent ID reads as 200, and the name stays empty.
    back->XloadXML (juce::parseXML (elementText (*preset)).get());
    EXPECT_EQ (back->presetID, 200);
    EXPECT_TRUE (back->name.isEmpty());

    preset->presetID = 1000;
    preset->name = juce::String::fromUTF8 ("A&\"<>'é");
    preset->noMute = false;
    // Each of the five XML special characters in NAME is escaped, é is written as itself, and
    // noMute false writes "FALSE".
    EXPECT_TEXT (elementText (*preset), juce::String::fromUTF8 ("\n<PROJECT_PRESET DEF_ID=\"78101\" COMP_ID=\"4\" ID=\"1000\" "
                                                            "NAME=\"A&amp;&quot;&lt;&gt;&apos;é\" NOMUTE=\"FALSE\">\n</PROJECT_PRESET>"));
}

TEST (XProjectPreset, CloneCopiesItsFieldsAndRefusesOtherKinds)
{
    LogCapture log;
    registerProjectTestKinds();
    auto preset = make<XProjectPreset> (78101);
    preset->presetID = 9;
    preset->name = "Nine";
    preset->noMute = false;
    auto copy = make<XProjectPreset> (78101);
    // A clone into a preset copies presetID, name and noMute.
    preset->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->presetID, 9);
    EXPECT_EQ (copy->name, "Nine");
    EXPECT_FALSE (copy->noMute);

    TestNamed other ("OTHER");
    // A target of another kind gets no fields and the preset logs the line checked below.
    preset->XobjectClone (&other, true);
    EXPECT_TRUE (log.lines().contains ("XProjectPreset::XobjectClone: Invalid object type!"));
}

TEST (XProjectPresetContainer, NewListWritesBothSettingsAndAnAbsentOneReads200)
{
    auto list = makeList();
    EXPECT_EQ (list->containerWidth, 0);
    EXPECT_EQ (list->containerHeight, 0);
    // Unlike the scheduler, the preset list has no name registry.
    EXPECT_EQ (list->nameRegistry, nullptr);
    const auto text = elementText (*list);
    // A new list writes both last-preset attributes with its in-memory value 1000.
    EXPECT_TRUE (text.contains (" LAST_ONLINE=\"1000\" LAST_OFFLINE=\"1000\">")) << text;
    EXPECT_TRUE (text.startsWith ("\n<PROJECT_PRESET_LIST DEF_ID=\"78100\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</PROJECT_PRESET_LIST>")) << text;

    auto element = juce::parseXML ("<PROJECT_PRESET_LIST DEF_ID=\"78100\" NAME=\"P\"/>");
    ASSERT_TRUE (list->XloadXML (element.get()));
    // Absent attributes read 200, not the 1000 a new list holds.
    EXPECT_EQ (list->lastOnlinePreset, 200);
    EXPECT_EQ (list->lastOfflinePreset, 200);
    EXPECT_EQ (list->name, "P");

    // Accepts a paste mask of 4 and refuses one made of the bits 1, 2 and 8.
    EXPECT_TRUE (list->XallowComponentPaste (0x4));
    EXPECT_FALSE (list->XallowComponentPaste (0x1 | 0x2 | 0x8));
}

TEST (XProjectPresetContainer, AddPresetDataRefusalsAndLogLines)
{
    LogCapture log;
    auto list = makeList();
    juce::String name ("Morning");
    // Seeds ID 5 "Morning" so the duplicate cases below have something to collide with.
    ASSERT_TRUE (list->XaddProjectPresetData (5, name, true));

    struct Case
    {
        int id;
        const char* name;
        bool added;
        const char* logLine;
    };
    // IDs 200, 201, 1000 and 65535 are refused while 0 and 199 are accepted; an empty name is
    // refused; a repeated ID or the exact name "Morning" is a duplicate, but "morning" is
    // accepted, so names are compared case-sensitively.
    const Case cases[] = {
        { 200, "Noon", false, "XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:200" },
        { 201, "Noon", false, "XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:201" },
        { 1000, "Noon", false, "XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:1000" },
        { 65535, "Noon", false, "XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:65535" },
        { 6, "", false, "XProjectPresetContainer::XaddProjectPresetData: Preset name cannot be empty string." },
        { 5, "Noon", false, "XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name" },
        { 6, "Morning", false, "XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name" },
        { 6, "morning", true, nullptr },
        { 199, "Night", true, nullptr },
        { 0, "Zero", true, nullptr },
    };
    for (const auto& c : cases)
    {
        // A capture per case, so only the lines logged by this one call are compared.
        LogCapture one;
        const int before = list->children.size();
        juce::String text (c.name);
        EXPECT_EQ (list->XaddProjectPresetData ((juce::uint16) c.id, text, false), c.added) << c.id << " " << c.name;
        // A refusal leaves the children unchanged; an acceptance adds exactly one.
        EXPECT_EQ (list->children.size(), before + (c.added ? 1 : 0));
        if (c.logLine != nullptr)
            EXPECT_EQ (toLines (one.lines()), toLines ({ c.logLine })) << c.id;
        else
            EXPECT_TRUE (one.lines().isEmpty()) << c.id;
    }
    EXPECT_EQ (list->XgetPresetSlotName (6), "morning");
    EXPECT_EQ (list->XgetPresetSlotName (199), "Night");
    // children[1] is "morning", added with false as the third argument, so that argument sets
    // noMute; the seed at index 0 was added with true.
    EXPECT_FALSE (dynamic_cast<XProjectPreset*> (list->children[1])->noMute);

    // The factory cannot make presets: refused with its own line.
    XObjectFactory::XregisterCreator ("XProjectPreset", nullptr);
    LogCapture refused;
    juce::String another ("Evening");
    EXPECT_FALSE (list->XaddProjectPresetData (7, another, true));
    EXPECT_TRUE (refused.lines().contains ("XProjectPresetContainer::XaddProjectPresetData: Error creating preset."));
}

TEST (XProjectPresetContainer, OptionsFollowAdditionsAndLoadsNotRemovals)
{
    auto list = makeList();
    // A new list offers only the fixed entry at 201.
    EXPECT_EQ (options (*list), Lines ({ "Last Power Off Value=201" }));
    juce::String first ("Five"), second ("Two");
    list->XaddProjectPresetData (5, first, true);
    list->XaddProjectPresetData (2, second, true);
    // Each option ID is the preset ID plus one (5 gives 6, 2 gives 3), listed in the order the
    // presets were added, not by ID.
    EXPECT_EQ (options (*list), Lines ({ "Last Power Off Value=201", "Five=6", "Two=3" }));

    // Removing does not rebuild the choices; the next addition does.
    list->XremoveChild (list->children[0]);
    EXPECT_EQ (options (*list), Lines ({ "Last Power Off Value=201", "Five=6", "Two=3" }));
    // The slot name goes at once, even though the option is still listed.
    EXPECT_TRUE (list->XgetPresetSlotName (5).isEmpty());
    juce::String third ("Nine");
    list->XaddProjectPresetData (9, third, true);
    // The rebuild reads the current children: "Five" has gone and "Nine" appears at 10.
    EXPECT_EQ (options (*list), Lines ({ "Last Power Off Value=201", "Two=3", "Nine=10" }));
}

TEST (XProjectPresetContainer, PresetsOutsideTheSlotsAreKeptButAreNoChoice)
{
    LogCapture log;
    auto list = makeList();
    auto element = juce::parseXML (
        "<PROJECT_PRESET_LIST DEF_ID=\"78100\">"
        "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NAME=\"Three\"/>"
        "<PROJECT_PRESET DEF_ID=\"78101\" NAME=\"was 200\"/>"
        "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"1000\" NAME=\"new\"/>"
        "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"250\" NAME=\"far\"/>"
        "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"4\"/>"
        "</PROJECT_PRESET_LIST>");
    ASSERT_TRUE (list->XloadXML (element.get()));
    // All five children are kept, the three whose IDs have no slot included.
    ASSERT_EQ (list->children.size(), 5);
    // ID 200 would share 201 with "Last Power Off Value"; 1000 and 250 name no slot. A slot
    // preset without a name is still a choice, as the list offers it.
    EXPECT_EQ (options (*list), Lines ({ "Last Power Off Value=201", "Three=4", "=5" }));
    EXPECT_EQ (list->XgetPresetSlotName (3), "Three");
    EXPECT_TRUE (list->XgetPresetSlotName (4).isEmpty());
    // Four identical lines for five children; "Three" is the only one with both a slot ID and a
    // name.
    EXPECT_EQ (log.lines().size(), 4);
    for (const auto& line : log.lines())
        EXPECT_EQ (line, "XProjectPresetContainer::XaddChild: Invalid preset ID or name");

    // Written back as they came.
    const auto text = elementText (*list);
    EXPECT_TRUE (text.contains ("ID=\"1000\" NAME=\"new\"")) << text;
    EXPECT_TRUE (text.contains ("ID=\"250\" NAME=\"far\"")) << text;
    // The preset read at 200 is written with component attributes only, so its name text is
    // absent.
    EXPECT_EQ (text.indexOf ("was 200"), -1) << text;
}

TEST (XProjectPresetContainer, RemovingAPresetOfAnyIDAndTheSlotOfARepeatedID)
{
    auto list = makeList();
    auto* first = addLoaded (*list, 7, "First seven");
    auto* second = addLoaded (*list, 7, "Second seven");
    auto* far = addLoaded (*list, 250, "Far");
    // Two presets share ID 7; the slot names the later one.
    EXPECT_EQ (list->XgetPresetSlotName (7), "Second seven");

    // The first one goes: the slot still names the one that is there.
    list->XremoveChild (first);
    EXPECT_EQ (list->XgetPresetSlotName (7), "Second seven");
    addLoaded (*list, 7, "Third seven");
    // Removing the slot's own preset moves the slot name instead of leaving it empty.
    list->XremoveChild (second);
    // The slot goes to the other preset of that ID that stays.
    EXPECT_EQ (list->XgetPresetSlotName (7), "Third seven");

    // A preset outside the slots is removed too (logged), so a clear leaves nothing.
    LogCapture log;
    // Reset first, so the check below shows that XremoveChild sets the flag.
    list->modified = false;
    // ID 250 has no slot: the removal logs a line but still takes the child out.
    list->XremoveChild (far);
    EXPECT_EQ (list->children.size(), 1);
    EXPECT_TRUE (list->modified);
    EXPECT_EQ (toLines (log.lines()), toLines ({ "XProjectPresetContainer::XremoveChild: Invalid preset ID" }));
    addLoaded (*list, 1000, "Thousand");
    // The clear removes the preset at 1000 as well and leaves no slot name behind.
    list->XclearContainer();
    EXPECT_TRUE (list->children.isEmpty());
    EXPECT_TRUE (list->XgetPresetSlotName (7).isEmpty());
}

TEST (XProjectPresetContainer, PresetNamesAndListenersLastEnteredFirst)
{
    auto list = makeList();
    juce::String name ("Evening");
    list->XaddProjectPresetData (12, name, true);
    // A second preset with ID 12, loaded after "Evening".
    addLoaded (*list, 12, "Later twelve");
    {
        LogCapture log;
        EXPECT_EQ (list->XgetPresetName (200), C_lastPowerOff);
        EXPECT_EQ (list->XgetPresetName (1000), C_lastPowerOff);
        // ID 12 gives "Evening", the earlier of the two twelves, although the slot name in the
        // removal test follows the later preset of an ID.
        EXPECT_EQ (list->XgetPresetName (12), "Evening");
        EXPECT_TRUE (log.lines().isEmpty());
    }
    {
        LogCapture log;
        // An unknown ID returns fixed text and logs the ID it looked for.
        EXPECT_EQ (list->XgetPresetName (13), "Invalid Preset");
        EXPECT_EQ (toLines (log.lines()), toLines ({ "XProjectPresetContainer::XgetPresetName: Cannot locate preset:13" }));
    }
    // The current language's label, English where its cell is empty.
    XTextTables::XsetCurrentLanguage (3);
    // Language 3's cell is used when it has text, otherwise English; the expected value is chosen
    // the same way.
    EXPECT_EQ (list->XgetPresetName (200), XLabelText::C_LabelText[696][3].isNotEmpty() ? XLabelText::C_LabelText[696][3]
                                                                                         : C_lastPowerOff);
    // Back to language 0, so the rest of this test does not read language 3's labels.
    XTextTables::XsetCurrentLanguage (0);

    juce::StringArray calls;
    RecordingPresetListener a (calls, "a"), b (calls, "b");
    a.seen = b.seen = list.get();
    // a is added twice and nullptr once, yet one addition reaches b then a, each once: repeats and
    // null are skipped and listeners are called in reverse order of registration.
    list->XaddPresetListener (&a);
    list->XaddPresetListener (&b);
    list->XaddPresetListener (&a);
    list->XaddPresetListener (nullptr);
    juce::String another ("Dawn");
    list->XaddProjectPresetData (1, another, true);
    EXPECT_EQ (toLines (calls), Lines ({ "b list", "a list" }));

    // Refusals and loads tell nobody.
    calls.clear();
    // Refused as a duplicate of the "Dawn" preset just added.
    list->XaddProjectPresetData (1, another, true);
    addLoaded (*list, 2, "Loaded");
    EXPECT_TRUE (calls.isEmpty());
    list->XremovePresetListener (&b);
    juce::String last ("Dusk");
    list->XaddProjectPresetData (3, last, true);
    // With b removed, only a hears the next addition.
    EXPECT_EQ (toLines (calls), Lines ({ "a list" }));
}

} // namespace xprojectpresettest
