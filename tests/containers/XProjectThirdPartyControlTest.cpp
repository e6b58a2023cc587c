/*
 * Tests the third-party control entry and its container. An entry starts with precision 0 and
 * reads its name and three-part parameter address from XML. It writes PRECISION between NAME and
 * the address attributes, and writing, reading and writing again gives the same text. Cloning
 * copies name, precision and address, and logs when the target is another kind. The container
 * fills sorted lists by device or by name and makes its editor through the factory. It writes its
 * children as nested elements that load back into identical text.
 */
#include "containers/ProjectTestSupport.h"

namespace xprojectthirdpartycontroltest
{

using namespace projecttest;

namespace
{
    using Entry = XProjectThirdPartyControlComponent;

    // Registers the test kinds before every make, so each test can build its own list with object
    // ID 130016 without depending on test order.
    std::unique_ptr<XProjectThirdPartyControlContainer> makeList()
    {
        registerProjectTestKinds();
        return make<XProjectThirdPartyControlContainer> (130016);
    }

    Entry* addEntry (XProjectThirdPartyControlContainer& list, const juce::String& name, int deviceProjectID)
    {
        // Children are created with the entry kind 78105 and set up in the callback, so name and
        // device ID are in place before the test reads them.
        return addChild<Entry> (list, 78105, [&] (Entry& e)
        {
            e.name = name;
            // The cast keeps the full unsigned 16-bit range the ordering test uses: 65535 and
            // 32768 go in unchanged.
            e.parameterID.XsetDeviceProjectPermID ((juce::uint16) deviceProjectID);
        });
    }

    // Turns a filled list into comparable lines, so a failed ordering check prints the names in
    // the order they came out.
    Lines namesOf (const juce::Array<Entry*>& list)
    {
        juce::StringArray names;
        for (auto* e : list)
            names.add (e->name);
        return toLines (names);
    }
}

TEST (XProjectThirdPartyControlComponent, PrecisionIsWrittenBeforeTheAddressAndReadsZeroWhenAbsent)
{
    registerProjectTestKinds();
    auto entry = make<Entry> (78105);
    EXPECT_EQ (entry->precision, 0);
    // Any registered ID given to make ends up as the object's objectID, here 114000.
    EXPECT_EQ (make<Entry> (114000)->objectID, 114000);

    auto element = juce::parseXML ("<THIRD_PARTY_CONTROL_OBJECT DEF_ID=\"78105\" NAME=\"Gain\" DSP_TYPE=\"1\" MN=\"MIXER\" "
                                   "MID=\"12\" DEVICE_PERM_ID=\"3\" MT=\"1\" C=\"2\" A=\"0\" P=\"4\"/>");
    // The element has no PRECISION attribute, so the load must leave precision at its default of 0
    // rather than fail.
    ASSERT_TRUE (entry->XloadXML (element.get()));
    EXPECT_EQ (entry->precision, 0);
    EXPECT_EQ (entry->name, "Gain");
    EXPECT_EQ (entry->parameterID.XgetDeviceProjectPermID(), 3);
    EXPECT_EQ (entry->parameterID.XgetModulePermID(), 12);
    EXPECT_EQ (entry->parameterID.XgetDSPParamID(), 4);

    // Attribute order is checked by text position: NAME must come before PRECISION, and PRECISION
    // before DSP_TYPE.
    const auto text = elementText (*entry);
    const int precision = text.indexOf (" PRECISION=\"0\"");
    const int address = text.indexOf (" DSP_TYPE=");
    EXPECT_GT (precision, text.indexOf (" NAME=\"Gain\"")) << text;
    EXPECT_GT (address, precision) << text;
    EXPECT_TRUE (text.startsWith ("\n<THIRD_PARTY_CONTROL_OBJECT DEF_ID=\"78105\"")) << text;
    EXPECT_TRUE (text.endsWith (">\n</THIRD_PARTY_CONTROL_OBJECT>")) << text;

    // Written, read and written again: the same text.
    for (const char* value : { "-3", "2", "junk" })
    {
        // For each value the stored int must equal JUCE's getIntValue of the text: "-3" gives -3,
        // "2" gives 2, and "junk" gives 0.
        element->setAttribute ("PRECISION", value);
        ASSERT_TRUE (entry->XloadXML (element.get()));
        auto again = make<Entry> (78105);
        // The reload reads the entry's own written text, so the following check compares a second
        // write with the first.
        again->XloadXML (juce::parseXML (elementText (*entry)).get());
        EXPECT_EQ (elementText (*again), elementText (*entry)) << value;
        EXPECT_EQ (again->precision, juce::String (value).getIntValue()) << value;
    }
}

TEST (XProjectThirdPartyControlComponent, CloneCopiesNameAddressAndPrecision)
{
    LogCapture log;
    registerProjectTestKinds();
    auto entry = make<Entry> (78105);
    entry->name = "Level";
    entry->precision = 2;
    entry->parameterID.XsetDeviceProjectPermID (9);
    entry->parameterID.XsetModuleDefinitionName ("GAIN");
    auto copy = make<Entry> (78105);
    entry->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->name, "Level");
    EXPECT_EQ (copy->precision, 2);
    EXPECT_EQ (copy->parameterID.XgetDeviceProjectPermID(), 9);
    EXPECT_EQ (copy->parameterID.XgetModuleDefinitionName(), "GAIN");
    // Cloning into an object of the same kind logs nothing.
    EXPECT_TRUE (log.lines().isEmpty());

    TestNamed other ("OTHER");
    // A target of another kind still receives the name, but the clone logs the invalid type.
    entry->XobjectClone (&other, true);
    EXPECT_EQ (other.name, "Level");
    EXPECT_EQ (toLines (log.lines()), toLines ({ "XProjectThirdPartyControlComponent::XobjectClone: Invalid object type!" }));
}

TEST (XProjectThirdPartyControlContainer, SortedFillingByDeviceAndByName)
{
    auto list = makeList();
    EXPECT_NE (list->nameRegistry, nullptr);
    EXPECT_EQ (list->selectionTreeKind, 0);
    addEntry (*list, "b", 7);
    addEntry (*list, "C", 2);
    addEntry (*list, "a", 5);
    juce::Array<Entry*> byDevice, byName;
    // With the flag false, the list is sorted by device ID: C(2), a(5), b(7).
    list->Xfill3rdPartyControlList (byDevice, false);
    // With the flag true, the list is sorted by name. "C" sorts before "a" because uppercase
    // letters order first, so the result matches the device order here.
    list->Xfill3rdPartyControlList (byName, true);
    EXPECT_EQ (namesOf (byDevice), Lines ({ "C", "a", "b" }));
    EXPECT_EQ (namesOf (byName), Lines ({ "C", "a", "b" }));

    // Entries of one device keep the order the insertion rule gives them.
    auto same = makeList();
    addEntry (*same, "p", 4);
    addEntry (*same, "q", 4);
    addEntry (*same, "r", 4);
    addEntry (*same, "s", 1);
    juce::Array<Entry*> ties;
    same->Xfill3rdPartyControlList (ties, false);
    // Device 1 comes first. The three entries of device 4 come out as p, r, q, the order the
    // container's insertion gives them, not their adding order.
    EXPECT_EQ (namesOf (ties), Lines ({ "s", "p", "r", "q" }));

    // Device IDs across the whole 16-bit range order as unsigned numbers.
    auto wide = makeList();
    addEntry (*wide, "top", 65535);
    addEntry (*wide, "zero", 0);
    addEntry (*wide, "mid", 32768);
    juce::Array<Entry*> ordered;
    wide->Xfill3rdPartyControlList (ordered, false);
    // Compared as signed 16-bit values, 32768 and 65535 would be negative and sort before 0. The
    // expected zero, mid, top shows unsigned order.
    EXPECT_EQ (namesOf (ordered), Lines ({ "zero", "mid", "top" }));
}

TEST (XProjectThirdPartyControlContainer, EditorAndElement)
{
    auto list = makeList();
    VelmarEditingPanelType kind = 9;
    juce::Array<XBaseObject*> editors;
    TestNamed owner ("OWNER");
    // The editor call resets the panel kind from 9 to 0 and appends one editor with ID 220014
    // whose subject is the list.
    ASSERT_TRUE (list->XcreateObjectEditor (&owner, kind, editors));
    EXPECT_EQ (kind, 0);
    ASSERT_EQ (editors.size(), 1);
    std::unique_ptr<XBaseObject> editor (editors[0]);
    EXPECT_EQ (editor->objectID, 220014);
    EXPECT_EQ (dynamic_cast<TestEditor*> (editor.get())->subject, static_cast<XBaseContainer*> (list.get()));

    // With the editor's creator registered as null, creation fails and the array keeps its one
    // earlier editor.
    XObjectFactory::XregisterCreator ("XSM3rdPartyControlEditor", nullptr);
    EXPECT_FALSE (list->XcreateObjectEditor (&owner, kind, editors));
    EXPECT_EQ (editors.size(), 1);

    // The ampersand in the name checks that escaping survives the save and load round trip.
    addEntry (*list, "Gain & Trim", 1)->precision = 3;
    const auto text = elementText (*list);
    EXPECT_TRUE (text.startsWith ("\n<THIRD_PARTY_CONTROL DEF_ID=\"130016\"")) << text;
    EXPECT_TRUE (text.contains ("\n<THIRD_PARTY_CONTROL_OBJECT DEF_ID=\"78105\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</THIRD_PARTY_CONTROL_OBJECT>\n</THIRD_PARTY_CONTROL>")) << text;

    auto loaded = makeList();
    ASSERT_TRUE (loaded->XloadXML (juce::parseXML (text).get()));
    ASSERT_EQ (loaded->children.size(), 1);
    EXPECT_EQ (dynamic_cast<Entry*> (loaded->children[0])->precision, 3);
    // The reloaded list must write exactly the text it was read from, child precision included.
    EXPECT_EQ (elementText (*loaded), text);
}

} // namespace xprojectthirdpartycontroltest
