/*
 * Exercises XProjectContainer: how it builds its preset list, scheduler and control schematic, how
 * it writes and reads its XML, and how it reacts to edits of its documents and children. Most
 * tests start from makeProject; others build a project from an XML string through loadProject,
 * which runs XloadXML, and then check fields, XML text or logged lines. The power-on preset ties
 * the project to its preset list. The project listens to that list, so a list change reaches
 * XpresetModified, which may reset the power-on preset. Object factory registrations are
 * process-wide, unlike the per-test projects.
 */
#include "containers/ProjectTestSupport.h"
#include "localisation/XTextTables.h"

namespace xprojectcontainertest
{

using namespace projecttest;

namespace
{
    // The project attributes after the document's: the text between NAME's end and ">".
    juce::String projectAttributes (XProjectContainer& project)
    {
        const auto text = elementText (project);
        const auto start = text.fromFirstOccurrenceOf ("<PROJECT ", false, false);
        // The leading space is kept, so `NAME="Name" PROJECT_TYPE="0">` yields `
        // PROJECT_TYPE="0"`; cutting at the first ">" is sound only because values are written
        // escaped, as the "K>" case shows with KEY="K&gt;".
        return start.upToFirstOccurrenceOf (">", false, false).fromFirstOccurrenceOf ("NAME=\"Name\"", false, false);
    }

    // Failures are recorded with EXPECT rather than ASSERT, so the calling test goes on and still
    // gets the project back, possibly only partly loaded.
    std::unique_ptr<XProjectContainer> loadProject (const juce::String& xml)
    {
        auto project = makeProject();
        auto element = juce::parseXML (xml);
        EXPECT_NE (element, nullptr) << xml;
        EXPECT_TRUE (project->XloadXML (element.get())) << xml;
        return project;
    }

    // Returns the preset names in the list's child order, which is the order the tests compare
    // against.
    Lines presetNames (const XProjectContainer& project)
    {
        juce::StringArray names;
        for (auto* child : project.presetList->children)
            names.add (dynamic_cast<XProjectPreset*> (child)->name);
        return toLines (names);
    }
}

TEST (XProjectContainer, ConstructionMakesTheThreeDocumentsWithTheProjectAsParent)
{
    auto project = makeProject();
    ASSERT_NE (project->presetList, nullptr);
    ASSERT_NE (project->scheduler, nullptr);
    ASSERT_NE (project->controlSchematic, nullptr);
    // Each document's parent is the project itself, and the project is registered as a listener on
    // its preset list; that registration is what lets preset additions reach XpresetModified
    // later.
    EXPECT_EQ (project->presetList->parent, project.get());
    EXPECT_EQ (project->scheduler->parent, project.get());
    EXPECT_EQ (project->controlSchematic->parent, project.get());
    // These object IDs match the DEF_ID values used for the same elements in the XML strings of
    // the later tests.
    EXPECT_EQ (project->presetList->objectID, 78100);
    EXPECT_EQ (project->scheduler->objectID, 130017);
    EXPECT_EQ (project->controlSchematic->objectID, 130022);
    EXPECT_TRUE (project->presetList->presetListeners.contains (project.get()));
    EXPECT_NE (project->nameRegistry, nullptr);
    EXPECT_NE (project->idAllocator, nullptr);
    EXPECT_EQ (project->selectionTreeKind, 1);
    EXPECT_TRUE (project->growOnPaste);
    EXPECT_TRUE (project->childrenDrawn);
    EXPECT_EQ (project->powerOnPreset, 1000);
    EXPECT_TRUE (project->projectFilePath.isEmpty());
    // The table of allowed child element names holds 13 entries, and THIRD_PARTY_DEVICE is the
    // last one.
    EXPECT_EQ (project->allowedXMLNodeCount, 13);
    EXPECT_EQ (project->allowedXMLNode[12], "THIRD_PARTY_DEVICE");

    // Paste permission depends on the component ID: two of these IDs are accepted and the third is
    // refused.
    EXPECT_TRUE (project->XallowComponentPaste (0x1));
    EXPECT_TRUE (project->XallowComponentPaste (0x1db));
    EXPECT_FALSE (project->XallowComponentPaste (0xd8));

    // The control schematic as the project needs it.
    EXPECT_TRUE (project->controlSchematic->growOnPaste);
    EXPECT_EQ (project->controlSchematic->selectionTreeKind, 3);
    EXPECT_EQ (project->controlSchematic->allowedXMLNode[0], "COMPONENT");
}

TEST (XProjectContainer, ANewProjectWritesTypeZeroAndTheThreeDocuments)
{
    auto project = makeProject();
    EXPECT_TEXT (projectAttributes (*project), " PROJECT_TYPE=\"0\"");
    const auto text = elementText (*project);
    // The three documents must appear in the order preset list, scheduler, control schematic, each
    // opening on a new line after the project's own opening tag.
    const int list = text.indexOf ("\n<PROJECT_PRESET_LIST");
    const int scheduler = text.indexOf ("\n<SCHEDULER");
    const int schematic = text.indexOf ("\n<CTL_SCHEMATIC");
    EXPECT_GT (list, 0);
    EXPECT_GT (scheduler, list);
    EXPECT_GT (schematic, scheduler);
    EXPECT_TRUE (text.contains ("LAST_OFFLINE=\"1000\">\n</PROJECT_PRESET_LIST>")) << text;
    EXPECT_TRUE (text.contains ("NAME=\"Name\">\n</SCHEDULER>")) << text;
    EXPECT_TRUE (text.contains (" MAX_IO_BUF=\"0\">\n</CTL_SCHEMATIC>")) << text;
    EXPECT_TRUE (text.endsWith ("\n</PROJECT>")) << text;
    // At its default value of 1000 the power-on preset is not written at all.
    EXPECT_EQ (text.indexOf ("POWERON_PRESET"), -1);

    project->companyName = "A & B";
    project->powerOnPreset = 3;
    // The file path is a runtime field and does not appear among the written attributes.
    project->projectFilePath = "/tmp/never written";
    EXPECT_TEXT (projectAttributes (*project), " COMPANY_NAME=\"A &amp; B\" PROJECT_TYPE=\"0\" POWERON_PRESET=\"3\"");

    project->projectType = -4;
    project->projectID = "ID<1>";
    project->companyAddress = "Street \"1\"";
    project->author = "O'Neil";
    project->description = "Desc";
    project->note = "Note";
    project->key = "K>";
    project->title = "T";
    // This fixes the written attribute order, DOC_TITLE through POWERON_PRESET, and shows each of
    // the five XML escapes in use: &amp; &lt; &gt; &quot; &apos;.
    EXPECT_TEXT (projectAttributes (*project),
                 " DOC_TITLE=\"T\" COMPANY_NAME=\"A &amp; B\" PROJECT_TYPE=\"-4\" PROJECT_ID=\"ID&lt;1&gt;\" "
                 "COMPANY_ADDRESS=\"Street &quot;1&quot;\" AUTHOR=\"O&apos;Neil\" DESC=\"Desc\" NOTE=\"Note\" "
                 "KEY=\"K&gt;\" POWERON_PRESET=\"3\"");
}

TEST (XProjectContainer, AttributeReadingTable)
{
    struct Case
    {
        const char* attributes;
        int type;
        int powerOn;
    };
    // Worked rows: " -2x" reads as -2, so leading space and trailing junk are ignored; 70000
    // becomes 4464 (70000 - 65536) and -1 becomes 65535, so the preset is held in 16 bits;
    // unreadable text gives 0; a lower-case attribute name is not matched, so the defaults 0 and
    // 1000 stay.
    const Case cases[] = {
        { "", 0, 1000 },
        { "PROJECT_TYPE=\"1\" POWERON_PRESET=\"3\"", 1, 3 },
        { "PROJECT_TYPE=\" -2x\" POWERON_PRESET=\"70000\"", -2, 4464 },
        { "PROJECT_TYPE=\"junk\" POWERON_PRESET=\"junk\"", 0, 0 },
        { "POWERON_PRESET=\"-1\"", 0, 65535 },
        { "project_type=\"1\"", 0, 1000 },
    };
    for (const auto& c : cases)
    {
        auto project = loadProject ("<PROJECT DEF_ID=\"130001\" " + juce::String (c.attributes) + "/>");
        EXPECT_EQ (project->projectType, c.type) << c.attributes;
        EXPECT_EQ (project->powerOnPreset, c.powerOn) << c.attributes;
    }
    // Each text attribute lands in its own field, and NAME sets name; the title-block getters
    // below return these same fields.
    auto project = loadProject ("<PROJECT DEF_ID=\"130001\" PROJECT_ID=\"p\" COMPANY_NAME=\"c\" COMPANY_ADDRESS=\"ca\" "
                                "AUTHOR=\"a\" DESC=\"d\" NOTE=\"n\" KEY=\"k\" NAME=\"Proj\"/>");
    juce::StringArray texts;
    texts.addArray ({ project->projectID, project->companyName, project->companyAddress, project->author,
                      project->description, project->note, project->key, project->name });
    EXPECT_EQ (toLines (texts), Lines ({ "p", "c", "ca", "a", "d", "n", "k", "Proj" }));
    EXPECT_EQ (project->XgetTitleBlockProjectName(), "Proj");
    EXPECT_EQ (project->XgetTitleBlockCompanyName(), "c");
    EXPECT_EQ (project->XgetTitleBlockCompanyAddress(), "ca");
    EXPECT_EQ (project->XgetTitleBlockAuthor(), "a");
}

TEST (XProjectContainer, PresetListLayouts)
{
    const juce::String list1 ("<PROJECT_PRESET_LIST DEF_ID=\"78100\" LAST_ONLINE=\"4\">"
                              "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"1\" NAME=\"One\"/></PROJECT_PRESET_LIST>");
    const juce::String list2 ("<PROJECT_PRESET_LIST DEF_ID=\"78100\">"
                              "<PROJECT_PRESET DEF_ID=\"78101\" ID=\"2\" NAME=\"Two\"/></PROJECT_PRESET_LIST>");
    const juce::String loose ("<PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NAME=\"Three\"/>"
                              "<project_preset DEF_ID=\"78101\" ID=\"4\" NAME=\"Four\"/>");

    // Two lists: the first only.
    auto two = loadProject ("<PROJECT DEF_ID=\"130001\">" + list1 + list2 + "</PROJECT>");
    // When two lists are present only the first is read, and its LAST_ONLINE attribute becomes
    // lastOnlinePreset.
    EXPECT_EQ (presetNames (*two), Lines ({ "One" }));
    EXPECT_EQ (two->presetList->lastOnlinePreset, 4);

    // The older layout: loose presets, and the choices offer them.
    auto older = loadProject ("<PROJECT DEF_ID=\"130001\">" + loose + "</PROJECT>");
    // Loose presets are accepted whatever the case of their tag and keep document order.
    EXPECT_EQ (presetNames (*older), Lines ({ "Three", "Four" }));
    EXPECT_EQ (older->presetList->optionNames, juce::StringArray ({ "Last Power Off Value", "Three", "Four" }));
    // Each option ID is the preset ID plus one (ID 3 gives 4, ID 4 gives 5), after the fixed "Last
    // Power Off Value" entry with 201; XgetPresetSlotName takes the preset ID, so 4 gives "Four".
    EXPECT_EQ (older->presetList->optionIDs, juce::Array<int> ({ 201, 4, 5 }));
    EXPECT_EQ (older->presetList->XgetPresetSlotName (4), "Four");

    // Both: the list only; a list in another case is a list too.
    auto both = loadProject ("<PROJECT DEF_ID=\"130001\">" + loose + list1.replace ("PROJECT_PRESET_LIST", "Project_Preset_List")
                             + "</PROJECT>");
    // Once a list element has been found, the loose presets before it are dropped rather than
    // merged in.
    EXPECT_EQ (presetNames (*both), Lines ({ "One" }));

    // A loose preset that cannot be read ends the load.
    registerProjectTestKinds();
    auto broken = makeProject();
    // Registering a null creator leaves XProjectPreset with nothing to build it, so reading the
    // loose presets fails.
    XObjectFactory::XregisterCreator ("XProjectPreset", nullptr);
    auto element = juce::parseXML ("<PROJECT DEF_ID=\"130001\">" + loose + "</PROJECT>");
    EXPECT_FALSE (broken->XloadXML (element.get()));
}

TEST (XProjectContainer, SchedulersAndSchematicsTheLastOneStays)
{
    auto project = loadProject (
        "<PROJECT DEF_ID=\"130001\">"
        "<SCHEDULER DEF_ID=\"130017\" NAME=\"First\"><SCHEDULE_OBJECT DEF_ID=\"78103\" NAME=\"a\" PRESET_ID=\"1\"/></SCHEDULER>"
        "<CTL_SCHEMATIC DEF_ID=\"130022\" MAX_IO_BUF=\"4\"><COMPONENT DEF_ID=\"800100\" NAME=\"and\"/></CTL_SCHEMATIC>"
        "<scheduler DEF_ID=\"130017\" NAME=\"Second\"><SCHEDULE_OBJECT DEF_ID=\"78103\" NAME=\"b\" PRESET_ID=\"2\"/>"
        "<SCHEDULE_OBJECT DEF_ID=\"114001\" NAME=\"a\" PRESET_ID=\"3\"/></scheduler>"
        "<CTL_SCHEMATIC DEF_ID=\"130022\"><COMPONENT DEF_ID=\"800100\" NAME=\"or\"/></CTL_SCHEMATIC>"
        "</PROJECT>");
    // The lower-case scheduler tag is still read, and it replaces the first scheduler; nothing is
    // merged.
    EXPECT_EQ (project->scheduler->name, "Second");
    ASSERT_EQ (project->scheduler->children.size(), 2);
    EXPECT_EQ (dynamic_cast<XProjectScheduleComponent*> (project->scheduler->children[0])->name, "b");
    // The child with DEF_ID 114001 is also read as a schedule component, and children keep
    // document order: b, then a.
    EXPECT_EQ (dynamic_cast<XProjectScheduleComponent*> (project->scheduler->children[1])->name, "a");
    ASSERT_EQ (project->controlSchematic->children.size(), 1);
    EXPECT_EQ (dynamic_cast<XNamedComponent*> (project->controlSchematic->children[0])->name, "or");
    // The second schematic carries no MAX_IO_BUF, so the 4 from the first one is not kept: each
    // load starts from a cleared schematic.
    EXPECT_EQ (project->controlSchematic->maxIOBuffer, 0);
    // The cleared schematic keeps nothing in its undo buffer.
    EXPECT_TRUE (project->controlSchematic->XgetUndoEntries().empty());

    // A scheduler or schematic that does not load ends the load.
    for (const char* inner : { "<SCHEDULER DEF_ID=\"130017\"><SCHEDULE_OBJECT DEF_ID=\"999\"/></SCHEDULER>",
                               "<CTL_SCHEMATIC DEF_ID=\"130022\"><COMPONENT DEF_ID=\"800999\"/></CTL_SCHEMATIC>" })
    {
        auto failing = makeProject();
        auto element = juce::parseXML ("<PROJECT DEF_ID=\"130001\">" + juce::String (inner) + "</PROJECT>");
        EXPECT_FALSE (failing->XloadXML (element.get())) << inner;
    }
}

TEST (XProjectContainer, LoadingLeavesEverythingUnmodified)
{
    auto project = loadProject (
        "<PROJECT DEF_ID=\"130001\"><COMPONENT DEF_ID=\"70000\" NAME=\"block\"/>"
        "<PROJECT_PRESET_LIST DEF_ID=\"78100\"><PROJECT_PRESET DEF_ID=\"78101\" ID=\"1\" NAME=\"One\"/></PROJECT_PRESET_LIST>"
        "</PROJECT>");
    // Loading marks nothing modified, not the project, its documents or a loaded child, and it
    // leaves no undo entries behind.
    EXPECT_FALSE (project->modified);
    EXPECT_FALSE (project->presetList->modified);
    EXPECT_FALSE (dynamic_cast<XComponent*> (project->children[0])->modified);
    EXPECT_TRUE (project->XgetUndoEntries().empty());
    EXPECT_FALSE (project->XisLoading());

    // A true value passed down reaches all three documents and the ordinary children.
    project->XpropagateChildModifiedState (true);
    EXPECT_TRUE (project->presetList->modified);
    EXPECT_TRUE (project->scheduler->modified);
    EXPECT_TRUE (project->controlSchematic->modified);
    EXPECT_TRUE (dynamic_cast<XComponent*> (project->children[0])->modified);

    // A change in a document marks the project.
    project->XpropagateChildModifiedState (false);
    juce::String name ("Two");
    project->presetList->XaddProjectPresetData (2, name, true);
    EXPECT_TRUE (project->modified);
}

TEST (XProjectContainer, PowerOnPresetProperty)
{
    auto project = makeProject();
    juce::String three ("Three"), five ("Five");
    project->presetList->XaddProjectPresetData (3, three, true);
    project->presetList->XaddProjectPresetData (5, five, true);
    // Added directly with addChild, so ID 250 bypasses XaddProjectPresetData but still sits in the
    // list's children.
    addChild<XProjectPreset> (*project->presetList, 78101, [] (XProjectPreset& p)
    {
        p.presetID = 250;
        p.name = "Far";
    });
    const auto property = VELMAR_PROP_POWER_ON_PRESET;

    // Only a project of type 1 offers it.
    {
        XPropertyDataList list;
        project->XloadPropertyAttributes (list, true, true);
        // Slot 112 is where the power-on preset property lands in the list; for the default
        // project type 0 it stays absent.
        EXPECT_FALSE (list.slots[112].present);
    }
    project->projectType = 1;
    // The slot is editable only when both flags are true; each of the other two combinations
    // yields read-only.
    for (auto flags : { std::make_pair (true, true), std::make_pair (true, false), std::make_pair (false, true) })
    {
        XPropertyDataList list;
        EXPECT_TRUE (project->XloadPropertyAttributes (list, flags.first, flags.second));
        ASSERT_TRUE (list.slots[112].present);
        EXPECT_EQ (list.slots[112].value.toString(), "Last Power Off Value");
        EXPECT_EQ (list.slots[112].readOnly, ! (flags.first && flags.second));
        // "Far", with ID 250, is left out of the choices; the other option IDs follow the preset
        // ID plus one rule (3 gives 4, 5 gives 6).
        EXPECT_EQ (list.slots[112].optionNames, juce::StringArray ({ "Last Power Off Value", "Three", "Five" }));
        EXPECT_EQ (list.slots[112].optionIDs, juce::Array<int> ({ 201, 4, 6 }));
    }
    // nonEditable overrides the flags and makes the slot read-only even with both flags true.
    project->nonEditable = true;
    {
        XPropertyDataList list;
        project->XloadPropertyAttributes (list, true, true);
        EXPECT_TRUE (list.slots[112].readOnly);
    }

    struct Case
    {
        const char* value;
        bool changed;
        int powerOn;
    };
    // The rows run in order, and each starts from the previous row's state. "Five" sets 5;
    // repeating it changes nothing. Lower-case "five" matches no option, so the value falls back
    // to 1000, and that counts as a change. "Far" also falls back from 3 to 1000. "Nobody" falls
    // back as well, but 1000 is already the value, so it reports no change. Modified follows the
    // returned flag in every row.
    const Case cases[] = {
        { "Last Power Off Value", false, 1000 },
        { "Five", true, 5 },
        { "Five", false, 5 },
        { "five", true, 1000 },
        { "Three", true, 3 },
        { "Far", true, 1000 },
        { "Nobody", false, 1000 },
    };
    for (const auto& c : cases)
    {
        project->modified = false;
        juce::var value (c.value);
        EXPECT_EQ (project->XupdatePropertyAttributes (property, value), c.changed) << c.value;
        EXPECT_EQ (project->powerOnPreset, c.powerOn) << c.value;
        EXPECT_EQ (project->modified, c.changed) << c.value;
    }

    // The value names the power-on preset.
    project->powerOnPreset = 5;
    XPropertyDataList list;
    project->XloadPropertyAttributes (list, true, true);
    // The displayed value is the name of the preset whose ID equals powerOnPreset, so 5 shows
    // "Five".
    EXPECT_EQ (list.slots[112].value.toString(), "Five");

    // The document's own properties still go to the document.
    juce::var title ("New title");
    EXPECT_TRUE (project->XupdatePropertyAttributes (VELMAR_PROP_TITLE, title));
    EXPECT_EQ (project->title, "New title");
    juce::var other (1);
    // A property the project does not handle is reported as unchanged by returning false.
    EXPECT_FALSE (project->XupdatePropertyAttributes (VELMAR_PROP_CARD_SLOT_1, other));
}

TEST (XProjectContainer, PowerOnPresetFallsBackWhenItsPresetIsGone)
{
    auto project = makeProject();
    juce::String seven ("Seven"), eight ("Eight");
    project->presetList->XaddProjectPresetData (7, seven, true);
    project->powerOnPreset = 7;
    project->modified = false;

    // Still there: unchanged.
    project->presetList->XaddProjectPresetData (8, eight, true);
    // An addition to the list triggers a check of the power-on preset, which keeps 7 as long as a
    // preset with ID 7 remains.
    EXPECT_EQ (project->powerOnPreset, 7);

    // Gone when the list next reports an addition: back to 1000, not marked modified.
    project->presetList->XremoveChild (project->presetList->children[0]);
    project->modified = false;
    juce::String nine ("Nine");
    project->presetList->XaddProjectPresetData (9, nine, true);
    // Removing the preset alone does not reset the value; the reset happens on the next
    // notification, here the addition of ID 9.
    EXPECT_EQ (project->powerOnPreset, 1000);

    // A preset of ID 250 is no power-on preset.
    addChild<XProjectPreset> (*project->presetList, 78101, [] (XProjectPreset& p)
    {
        p.presetID = 250;
        p.name = "Far";
    });
    project->powerOnPreset = 250;
    // Called directly with the project's own preset list, this is the same check a list change
    // triggers.
    project->XpresetModified (project->presetList.get());
    EXPECT_EQ (project->powerOnPreset, 1000);

    // Told by something that is no preset list, or with nothing: nothing happens.
    project->powerOnPreset = 4;
    project->XpresetModified (nullptr);
    project->XpresetModified (project->scheduler.get());
    // Only the project's own preset list counts as a sender; a null pointer or the scheduler
    // leaves the value as it was.
    EXPECT_EQ (project->powerOnPreset, 4);
}

TEST (XProjectContainer, EditorForAChildAndItsRefusal)
{
    LogCapture log;
    auto project = makeProject();
    auto* block = addChild<XNamedComponent> (*project, C_systemBlockID);
    TestNamed owner ("OWNER");
    std::unique_ptr<XBaseObject> editor (project->XcreateObjectEditorForChild (&owner, block));
    ASSERT_NE (editor, nullptr);
    // The editor is created with the owner as its parent, and its subject is the project, seen
    // through its XBaseContainer base, rather than the block.
    EXPECT_EQ (editor->objectID, 220000);
    EXPECT_EQ (editor->parent, &owner);
    EXPECT_EQ (dynamic_cast<TestEditor*> (editor.get())->subject, static_cast<XBaseContainer*> (project.get()));

    // The scheduler is a document and not one of the project's children, so it is refused in the
    // same way as null, and each refusal adds one log line.
    EXPECT_EQ (project->XcreateObjectEditorForChild (&owner, project->scheduler.get()), nullptr);
    EXPECT_EQ (project->XcreateObjectEditorForChild (&owner, nullptr), nullptr);
    EXPECT_EQ (toLines (log.lines()), toLines ({ "XProjectContainer->XcreateObjectEditorForChild: Child not found!",
                                                 "XProjectContainer->XcreateObjectEditorForChild: Child not found!" }));
}

TEST (XProjectContainer, AddingAndRemovingChildrenGrowsAndRecordsTheDocument)
{
    auto project = makeProject();
    auto* block = addChild<XNamedComponent> (*project, C_systemBlockID, [] (XNamedComponent& b)
    {
        b.x = 1000;
        b.y = 900;
        b.width = 100;
        b.height = 50;
    });
    // The child's right edge is 1000 + 100 = 1100 and its bottom edge is 900 + 50 = 950; the
    // container grows to 1400 by 1150, which is 300 and 200 beyond those edges.
    EXPECT_EQ (project->containerWidth, 1400);
    EXPECT_EQ (project->containerHeight, 1150);
    // Adding one child through addChild leaves two undo entries, and a null child is refused.
    EXPECT_EQ (project->XgetUndoEntries().size(), 2u);
    EXPECT_FALSE (project->XaddChild (nullptr));

    project->XremoveChild (block);
    EXPECT_TRUE (project->children.isEmpty());
    // With the child gone, the width shrinks back to 700, and undoing the removal restores the
    // child.
    EXPECT_EQ (project->containerWidth, 700);
    project->XperformUndoAction();
    EXPECT_EQ (project->children.size(), 1);
}

} // namespace xprojectcontainertest
