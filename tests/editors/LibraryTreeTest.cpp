/*
 * Checks how the display files definitions into its trees: which branch each category keyword
 * leads to, how branches and leaves are ordered, and which definitions the super user, region,
 * edition and obsolete filters drop. It also checks what each leaf hands on when dragged. Most
 * tests fill the cleared libraries, build one display and flatten a tree with leafPaths or
 * children to compare strings. Two tests use the static category table and the comparator
 * directly, with no display.
 */
#include "editors/LibraryTestSupport.h"

namespace librarytreetest
{

using namespace librarytest;

namespace
{
    // Short aliases for the two system libraries.
    constexpr int S = VELMAR_DEF_LIB_SYSTEM_COMPONENT;
    constexpr int O = VELMAR_DEF_LIB_ORVANE_DEVICE;
}

// Where a definition lands in the system tree by manufacturer, by its categories.
TEST_F (LibraryFixture, LibraryTreeFilesEachSystemDefinitionUnderItsCategoryBranches)
{
    struct Case { Def def; juce::StringArray paths; };
    // Unknown keywords become branches named by the keyword itself. The maker's own keyword in
    // lower case is a separate branch from the own category. An empty first category files under
    // the second, and equal categories nest twice. GENERIC, a hidden flag and a HIDDEN second
    // category each keep a definition out of the tree.
    const Case cases[] = {
        { { O, 70100, "Orvane box", "ORVANE" }, { "Devices/Orvane Processors/Orvane box" } },
        { { S, 70101, "Wedge", "SPEAKER", "AMPLIFIER" }, { "Devices/Speakers/Amplifiers/Wedge" } },
        { { S, 70102, "Plain", "", "" }, { "Devices/Plain" } },
        { { S, 70103, "Second only", "", "MIC" }, { "Devices/Microphones/Second only" } },
        { { S, 70104, "Twice", "MIC", "MIC" }, { "Devices/Microphones/Microphones/Twice" } },
        { { S, 70105, "Laser", "LASERS" }, { "Devices/LASERS/Laser" } },
        { { S, 70106, "Lower", "velmar" }, { "Devices/velmar/Lower" } },
        { { S, 70107, "Own", "Velmar" }, { "Devices/Velmar/Own" } },
        { { S, 70108, "Expander", "VELMAR_IO" }, { "Devices/IO Expansion Box/Expander" } },
        { { S, 70109, "Generic", "GENERIC" }, {} },
        { { S, 70110, "Hidden flag", "SPEAKER", "", 0, {}, {}, {}, true }, {} },
        { { S, 70111, "Hidden second", "SPEAKER", "HIDDEN" }, {} },
        { { S, 70112, "Line", "DRAWING_ELEMENTS" }, { "Other System Components/Drawing Elements/Line" } },
        { { S, 70113, "Logo", "IMAGE_ELEMENTS" },
          { "Devices/Image Elements/Logo", "Other System Components/Image Elements/Logo" } },
        { { O, 70114, "Own device", "USER_DEFINED" }, { "Other System Components/User Defined Devices/Own device" } },
    };
    for (const auto& c : cases)
        add (c.def);
    make();

    auto all = leafPaths (display->systemByManufacturerRoot.get());
    for (const auto& c : cases)
    {
        juce::StringArray found;
        // Matching by the "/desc" ending relies on every case having its own description.
        for (const auto& path : all)
            if (path.endsWith ("/" + c.def.desc))
                found.add (path);
        EXPECT_EQ (found, c.paths) << c.def.desc;
    }
    // The root holds exactly the two top branches, sorted by their texts.
    EXPECT_EQ (children (display->systemByManufacturerRoot.get()), "Devices|Other System Components");

    // An image element is a search item twice; a generic one never.
    int logos = 0, generics = 0;
    for (auto* leaf : display->systemSearchList)
    {
        logos += leaf->text == "Logo";
        generics += leaf->text == "Generic";
    }
    EXPECT_EQ (logos, 2);
    EXPECT_EQ (generics, 0);
}

TEST_F (LibraryFixture, LibraryTreeBranchesFollowTheCategoryOrderAndLeavesTheirDisplayOrder)
{
    add ({ { S, 70200, "m1", "MIXING_DEVICE", "", 2 },
           { S, 70201, "s1", "SPEAKER" },
           { S, 70202, "x1", "ZULU" },
           { S, 70203, "a1", "alpha" },
           { S, 70204, "v1", "Velmar" },
           { S, 70205, "o1", "OTHERS" },
           // Leaves by display order compared unsigned: -1 is the largest.
           { S, 70206, "m-last", "MIXING_DEVICE", "", -1 },
           { S, 70207, "m0", "MIXING_DEVICE", "", 0 },
           { S, 70208, "m-sub", "MIXING_DEVICE", "SPEAKER", 1 } });
    auto& d = make();

    // Velmar 10, Mixers 111, Speakers 114, then the unknown keywords (900, by text ignoring
    // case), then Others 1004.
    EXPECT_EQ (children (devices()), "Velmar|Mixers|Speakers|alpha|ZULU|Others");
    // Inside a category the sub-branch and the leaves: the leaves by unsigned display order.
    auto* mixers = find (devices(), "Mixers");
    juce::StringArray leaves;
    for (int i = 0; i < mixers->getNumSubItems(); ++i)
        if (dynamic_cast<XTreeLeafItem*> (mixers->getSubItem (i)) != nullptr)
            leaves.add (textOf (mixers->getSubItem (i)));
    // m-last has order -1, which read as a 32-bit unsigned value is 4294967295, so it follows m1
    // with order 2. m-sub is not counted, since it sits in a sub-branch.
    EXPECT_EQ (leaves.joinIntoString ("|"), "m0|m1|m-last");
    // The second category becomes a sub-branch inside the first.
    EXPECT_NE (find (devices(), "Mixers/Speakers/m-sub"), nullptr);
    (void) d;
}

TEST_F (LibraryFixture, LibraryTreeControllerTreeSortsAnUnknownKeywordBetweenItsNeighbours)
{
    add ({ { VELMAR_DEF_LIB_CTL, 3000, "script", "CTL_SCRIPT" },
           { VELMAR_DEF_LIB_CTL, 3001, "ui", "CTL_UI" },
           { VELMAR_DEF_LIB_CTL, 3002, "odd", "CTL_ODD" },
           { VELMAR_DEF_LIB_CTL, 3003, "net", "CTL_NETWORKIO" },
           { S, 70300, "Box", "DRAWING_ELEMENTS" } });
    make();
    // User Interface Modules has order 408 and Lua Script has 1000. The unknown CTL_ODD gets 900,
    // so it falls between them instead of going to the end.
    EXPECT_EQ (children (display->controllerControlRoot.get()),
               "Network IO|User Interface Modules|CTL_ODD|Lua Script|Drawing Elements");
    // The DSP tree takes the drawing elements too; the panel tree ends in the presets branch.
    EXPECT_EQ (children (display->dspRoot.get()), "Drawing Elements");
    // With no control definitions, the presets branch is the panel tree's only child.
    EXPECT_EQ (children (display->panelControlRoot.get()), "Project Presets");
}

// The filters by setting and edition, each case on a fresh display.
TEST_F (LibraryFixture, LibraryTreeFiltersBySuperUserRegionAndEdition)
{
    struct Case
    {
        const char* name;
        bool superUser;
        int region;
        int edition;
        Def def;
        const char* path;   // in the system tree by manufacturer; empty: absent
    };
    // Each case varies one filter: the super user keyword in either category, region lists with
    // "All" or several names, edition lists for devices versus other components, and a maker
    // keyword as first category, whose branch edition 1 drops so the leaf files under its second
    // category.
    const Case cases[] = {
        { "super user category, setting off", false, 1, 0, { S, 70400, "su", "SUPER_USER" }, "" },
        { "super user category, setting on", true, 1, 0, { S, 70400, "su", "SUPER_USER" }, "Devices/SUPER_USER/su" },
        { "super user second category", false, 1, 0, { S, 70400, "su", "SPEAKER", "SUPER_USER" }, "" },
        { "other region", false, 1, 0, { S, 70400, "r", "SPEAKER", "", 0, "M", "", "Asia_Pacific" }, "" },
        { "region filter off", false, 0, 0, { S, 70400, "r", "SPEAKER", "", 0, "M", "", "Asia_Pacific" }, "Devices/Speakers/r" },
        { "region All", false, 3, 0, { S, 70400, "r", "SPEAKER", "", 0, "M", "", "All" }, "Devices/Speakers/r" },
        { "several regions", false, 2, 0, { S, 70400, "r", "SPEAKER", "", 0, "M", "", "Europe North_America" }, "Devices/Speakers/r" },
        { "super user skips the region", true, 1, 0, { S, 70400, "r", "SPEAKER", "", 0, "M", "", "Asia_Pacific" }, "Devices/Speakers/r" },
        { "editions listed, devices", false, 1, 0, { S, 70400, "e", "SPEAKER", "", 0, "M", "Edition2 Velmar" }, "Devices/Speakers/e" },
        { "other edition, devices", false, 1, 0, { S, 70400, "e", "SPEAKER", "", 0, "M", "Edition2" }, "" },
        { "editions listed, others", false, 1, 0, { S, 70400, "e", "DRAWING_ELEMENTS", "", 0, "M", "Edition2 Velmar" }, "" },
        { "own edition, others", false, 1, 0, { S, 70400, "e", "DRAWING_ELEMENTS", "", 0, "M", "Velmar" }, "Other System Components/Drawing Elements/e" },
        { "all editions, others", false, 1, 0, { S, 70400, "e", "DRAWING_ELEMENTS", "", 0, "M", "OEM_ALL" }, "Other System Components/Drawing Elements/e" },
        { "firm category, edition 0", false, 1, 0, { S, 70400, "f", "HARBORAUDIO", "AMPLIFIER" }, "Devices/HARBORAUDIO/Amplifiers/f" },
        { "firm category, edition 1", false, 1, 1, { S, 70400, "f", "HARBORAUDIO", "AMPLIFIER" }, "Devices/Amplifiers/f" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Display and library are cleared per case so that no case's definition shows in the next.
        // All cases reuse ID 70400.
        display.reset();
        manager().XgetLibrary (S)->XcleanupLibraries();
        XSystemSetting::C_Singleton.superUser = c.superUser;
        XSystemSetting::C_Singleton.region = c.region;
        XOem::C_CurrentOEM = (juce::uint8) c.edition;
        add (c.def);
        make();
        auto paths = leafPaths (display->systemByManufacturerRoot.get());
        if (juce::String (c.path).isEmpty())
            EXPECT_TRUE (paths.isEmpty()) << paths.joinIntoString (", ");
        else
            EXPECT_EQ (paths.joinIntoString (", "), c.path);
        // The by-type tree is built only in edition 0.
        EXPECT_EQ (display->systemByTypeRoot != nullptr, c.edition == 0);
    }
}

TEST_F (LibraryFixture, LibraryTreeLeavesObsoleteModulesOutOfTheDspTreeAndItsSearch)
{
    add ({ { VELMAR_DEF_LIB_DSP, 1000, "Old gain", "SIGNALS", "", 0, {}, {}, {}, false, true },
           { VELMAR_DEF_LIB_DSP, 1001, "Gain", "SIGNALS" },
           // A logic module marked obsolete is still shown: the flag counts for the DSP library only.
           { VELMAR_DEF_LIB_CTL, 3100, "Old gate", "CTL_LOGICS", "", 0, {}, {}, {}, false, true } });
    make();
    EXPECT_EQ (leafPaths (display->dspRoot.get()).joinIntoString (", "), "Signals/Gain");
    ASSERT_EQ (display->dspSearchList.size(), 1);
    EXPECT_EQ (display->dspSearchList[0]->text, "Gain");
    // The logic module flagged obsolete is kept.
    EXPECT_EQ (leafPaths (display->controllerControlRoot.get()).joinIntoString (", "), "Logic Processing Modules/Old gate");
}

TEST_F (LibraryFixture, LibraryTreeSystemTreeByTypeFilesUnderTheSecondCategoryAndExcludesNothing)
{
    add ({ { S, 70500, "Wedge", "SPEAKER", "AMPLIFIER" },
           { S, 70501, "Generic", "GENERIC", "MIC" },
           { O, 70502, "Box", "ORVANE" } });
    make();
    // By type, the second category is the outer branch and the first sits inside it, so
    // SPEAKER/AMPLIFIER gives Amplifiers/Speakers. GENERIC, which the tree by manufacturer drops,
    // is kept here. With no second category, the first is used alone.
    EXPECT_EQ (leafPaths (display->systemByTypeRoot.get()).joinIntoString (", "),
               "Orvane Processors/Box, Amplifiers/Speakers/Wedge, Microphones/GENERIC/Generic");
}

// Each library hands its leaves the drag kind of its kind of definition.
TEST_F (LibraryFixture, LibraryTreeLeavesDragTheirKindAndDefinition)
{
    struct Case { Def def; int kind; };
    const Case cases[] = {
        { { O, 70600, "device", "ORVANE" }, 1 },
        { { S, 70601, "block", "SPEAKER" }, 2 },
        { { VELMAR_DEF_LIB_DSP, 1100, "module", "FILTERS" }, 4 },
        { { VELMAR_DEF_LIB_CTL, 3200, "logic", "CTL_UI" }, 5 },
        { { VELMAR_DEF_LIB_CONTROL, 112100, "slider", "SLIDERS" }, 6 },
        { { VELMAR_DEF_LIB_3RD_PARTY_CONTROL, 2600000, "third", "3RD_PARTY_CONTROL" }, 11 },
        { { VELMAR_DEF_LIB_GENERIC_CONTROL, 2700000, "generic", "CONTROLS" }, 12 },
    };
    juce::Array<XDragableDefinition*> definitions;
    for (const auto& c : cases)
        definitions.add (add (c.def));
    make();

    // Each leaf is looked up by its definition in the search list of its library, since that list
    // holds every leaf of the tree.
    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& c = cases[i];
        juce::Array<XTreeLeafItem*>* list = nullptr;
        switch (c.def.library)
        {
            case VELMAR_DEF_LIB_DSP: list = &display->dspSearchList; break;
            case VELMAR_DEF_LIB_CTL: list = &display->controllerControlSearchList; break;
            case VELMAR_DEF_LIB_CONTROL:
            case VELMAR_DEF_LIB_3RD_PARTY_CONTROL:
            case VELMAR_DEF_LIB_GENERIC_CONTROL: list = &display->panelControlSearchList; break;
            default: list = &display->systemSearchList; break;
        }
        XTreeLeafItem* leaf = nullptr;
        for (auto* candidate : *list)
            if (candidate->userData == definitions[i])
                leaf = candidate;
        ASSERT_NE (leaf, nullptr) << c.def.desc;
        EXPECT_EQ (leaf->tooltipRow, 9);
        EXPECT_EQ (leaf->getTooltip(), "Drag and drop component into design area to add component");
        juce::var keep;
        auto* drag = dragOf (leaf, keep);
        ASSERT_NE (drag, nullptr);
        EXPECT_EQ (drag->type, c.kind) << c.def.desc;
        EXPECT_EQ (drag->data, definitions[i]);
        // A disabled leaf drags kind 0 with its data.
        leaf->enabled = false;
        drag = dragOf (leaf, keep);
        // Disabled, the leaf keeps its data but drags kind 0.
        EXPECT_EQ (drag->type, 0);
        EXPECT_EQ (drag->data, definitions[i]);
    }
}

TEST_F (LibraryFixture, LibraryTreeSearchLeavesNameTheManufacturer)
{
    add ({ { S, 70700, "Wedge", "SPEAKER", "", 0, "Acme" }, { S, 70701, "Plain", "SPEAKER" } });
    make();
    juce::StringArray texts;
    for (auto* leaf : display->systemSearchList)
        texts.add (leaf->text);
    // Sorted, so the check does not depend on the order of the search list.
    texts.sort (false);
    EXPECT_EQ (texts.joinIntoString ("|"), "Acme - Wedge|Plain");
    // The tree shows the description alone.
    EXPECT_NE (find (devices(), "Speakers/Wedge"), nullptr);
}

TEST_F (LibraryFixture, LibraryTreeWithEmptyLibrariesHasTheFixedBranchesOnly)
{
    make();
    EXPECT_EQ (children (display->systemByManufacturerRoot.get()), "Devices|Other System Components");
    EXPECT_EQ (devices()->getNumSubItems(), 0);
    EXPECT_EQ (others()->getNumSubItems(), 0);
    EXPECT_EQ (display->dspRoot->getNumSubItems(), 0);
    EXPECT_EQ (children (display->panelControlRoot.get()), "Project Presets");
    EXPECT_EQ (display->projectPresetsRoot->getNumSubItems(), 0);
    // No tree kind has been chosen yet, so the view has no root.
    EXPECT_EQ (display->treeView->getRootItem(), nullptr);
    // The category keywords the tree by manufacturer leaves out.
    EXPECT_EQ (XComponentSelectionDisplay::C_excludeDeviceCategory.joinIntoString (" "), "GENERIC DRAWING_ELEMENTS USER_DEFINED");
    EXPECT_EQ (XTreeBranchItem::C_textColour[3], XGUIConstant::C_objectSelectionTextColour);
}

// The category table's labels and orders: every keyword names its own row's label.
TEST (LibraryCategories, EveryKeywordHasItsLabelAndOrder)
{
    XTextTables::XsetCurrentLanguage (0);
    struct Row { int index; const char* keyword; const char* label; int order; };
    // Two keywords may share a label, as Mixers and Meters show, but each has its own row and
    // order.
    const Row rows[] = { { 0, "Velmar", "Velmar", 10 }, { 1, "ORVANE", "Orvane Processors", 100 },
                         { 12, "MIXING_DEVICE", "Mixers", 111 }, { 26, "MIXERS", "Mixers", 207 },
                         { 22, "AUDIO_METERS", "Meters", 203 }, { 33, "METERS", "Meters", 303 },
                         { 43, "CTL_UI", "User Interface Modules", 408 }, { 44, "CTL_SCRIPT", "Lua Script", 1000 },
                         { 48, "OTHERS", "Others", 1004 }, { 49, "HIDDEN", "Unknown", 0 } };
    for (const auto& r : rows)
    {
        EXPECT_EQ (XComponentSelectionDisplay::C_categories[r.index], r.keyword);
        EXPECT_EQ (XLabelText::get (XComponentSelectionDisplay::C_categoriesLabels[r.index]), r.label) << r.keyword;
        EXPECT_EQ (XComponentSelectionDisplay::C_categoriesDisplayOrder[r.index], r.order) << r.keyword;
    }
    // Keywords are unique and the orders rise from row 0 to row 48.
    juce::StringArray keywords (XComponentSelectionDisplay::C_categories, XComponentSelectionDisplay::C_numCategories);
    keywords.removeDuplicates (false);
    EXPECT_EQ (keywords.size(), XComponentSelectionDisplay::C_numCategories);
    // The loop stops at row 48. Row 49, HIDDEN, has order 0 and breaks the rise.
    for (int i = 1; i < 49; ++i)
        EXPECT_LT (XComponentSelectionDisplay::C_categoriesDisplayOrder[i - 1], XComponentSelectionDisplay::C_categoriesDisplayOrder[i]) << i;
}

// A branch and a leaf compare equal, so a mixed list is no strict ordering: the sort stays in
// bounds and keeps every item once; items of one kind come out in order.
TEST (LibraryComparators, MixedBranchesAndLeavesSortWithinBounds)
{
    XTreeBranchItem root;
    juce::OwnedArray<XObjectDefinition> keep;
    // A fixed seed makes the mix of branches and leaves the same on every run.
    juce::Random random (42);
    juce::StringArray before;
    for (int i = 0; i < 300; ++i)
    {
        if (random.nextBool())
        {
            auto* branch = new XTreeBranchItem();
            branch->text = juce::String (i);
            branch->displayOrder = random.nextInt (5);
            root.addSubItem (branch);
        }
        else
        {
            // Display orders from -2 to 2. keep owns the definitions, because the leaves only
            // point at them.
            auto* definition = keep.add (makeDefinition ({ S, (juce::uint32) i, "x", "", "", random.nextInt (5) - 2 }));
            auto* leaf = new XTreeLeafItem();
            leaf->text = juce::String (i);
            leaf->userData = definition;
            root.addSubItem (leaf);
        }
        before.add (juce::String (i));
    }
    // Only membership is checked: both lists are sorted by text before they are compared, since a
    // mixed list has no strict order.
    XComponentSelectionDisplay::xsortSubItems (root, &XCategoryOrderComparator::compareElements);
    juce::StringArray after;
    for (int i = 0; i < root.getNumSubItems(); ++i)
        after.add (textOf (root.getSubItem (i)));
    after.sort (true);
    before.sort (true);
    EXPECT_EQ (after, before);
    // Deletes the sub-items so the same root can be filled again.
    root.clearSubItems();

    // Branches alone: by order, then by text ignoring case.
    for (auto [text, order] : { std::pair<const char*, int> { "b", 2 }, { "A", 2 }, { "c", 1 }, { "a2", 2 } })
    {
        auto* branch = new XTreeBranchItem();
        branch->text = text;
        branch->displayOrder = order;
        root.addSubItem (branch);
    }
    XComponentSelectionDisplay::xsortSubItems (root, &XCategoryOrderComparator::compareElements);
    // c with order 1 comes first, then the order-2 branches by text ignoring case: A, a2, b.
    EXPECT_EQ (children (&root), "c|A|a2|b");
    root.clearSubItems();
}

// Texts are taken in the language of construction (English where a cell is empty); the default
// open state names English texts, so in another language it opens nothing.
TEST_F (LibraryFixture, LibraryTreeTakesItsTextsInTheLanguageOfConstruction)
{
    add ({ { S, 71200, "Wedge", "SPEAKER" }, { S, 71201, "Rack", "Velmar" } });
    struct Case { int language; const char* devices; const char* speakers; bool devicesOpen; };
    const Case cases[] = { { 0, "Devices", "Speakers", true }, { 3, "Ger\xc3\xa4te", "Lautsprecher", false },
                           { 4, "Devices", "Speakers", true } };
    for (const auto& c : cases)
    {
        // The language is set only while the display is built and is reset right after, so the
        // expected texts are those it took at make().
        XTextTables::XsetCurrentLanguage ((juce::uint32) c.language);
        make();
        XTextTables::XsetCurrentLanguage (0);
        const auto devicesText = juce::String::fromUTF8 (c.devices);
        EXPECT_EQ (display->devicesBranch->text, devicesText) << c.language;
        EXPECT_NE (find (display->systemByManufacturerRoot.get(), devicesText + "/" + c.speakers + "/Wedge"), nullptr) << c.language;
        // The default open keys are English texts, so Devices opens only where its text is
        // English.
        EXPECT_EQ (display->devicesBranch->isOpen(), c.devicesOpen) << c.language;
    }
}

} // namespace librarytreetest
