/*
 * Drives the component selection display through its public handlers, as a user would, to check
 * searching, layout, the organise buttons, the open state of branches and the project preset
 * leaves. Each fixture fills the process-wide definition libraries and only then calls make(), so
 * every display is built from what was added before it. Typing is simulated by setting the box
 * text without notification and calling textEditorTextChanged by hand. Results are read back as
 * the texts of the search result branch. The preset tests own a preset container next to the
 * display and reset the display first, so it can leave a container that still exists.
 */
#include "editors/LibraryTestSupport.h"
#include "containers/XProjectPreset.h"
#include "containers/XProjectPresetContainer.h"

namespace librarysearchtest
{

using namespace librarytest;

namespace
{
    // Short aliases for the two system libraries that most fixture definitions go into.
    constexpr int S = VELMAR_DEF_LIB_SYSTEM_COMPONENT;
    constexpr int O = VELMAR_DEF_LIB_ORVANE_DEVICE;

    // A small library: two makers' system definitions, DSP modules, panel controls.
    struct LibrarySearchFixture : LibraryFixture
    {
        // Three definitions carry the same maker text in three casings, with display orders 30, 10
        // and 20. One has another maker, and the image element has no maker. A DSP module and a
        // panel control also contain "Wedge", so a search shows which tree's list it looked in.
        void SetUp() override
        {
            LibraryFixture::SetUp();
            add ({ { S, 70800, "Wedge 12", "SPEAKER", "", 30, "Acme" },
                   { S, 70801, "Amp 2x", "AMPLIFIER", "", 10, "acme" },
                   { O, 70802, "Zeta box", "ORVANE", "", 20, "ACME" },
                   { S, 70803, "Wedge 8", "SPEAKER", "", 5, "Other" },
                   { S, 70804, "Logo", "IMAGE_ELEMENTS", "", 1 },
                   { VELMAR_DEF_LIB_DSP, 1200, "Wedge filter", "FILTERS" },
                   { VELMAR_DEF_LIB_CONTROL, 112200, "Wedge slider", "SLIDERS" } });
            // Built after the definitions are added, so the display's trees and search lists
            // include them.
            make();
        }

        // The search result as shown: the texts of the result branch's sub-items in the order the
        // display put them in.
        juce::StringArray results() const
        {
            juce::StringArray texts;
            for (int i = 0; i < display->searchResultBranch->getNumSubItems(); ++i)
                texts.add (textOf (display->searchResultBranch->getSubItem (i)));
            return texts;
        }

        // With the notification flag false, setText does not tell the listener, so
        // textEditorTextChanged is called directly to start, narrow or end a search.
        void type (const juce::String& text)
        {
            display->searchBox->setText (text, false);
            display->textEditorTextChanged (*display->searchBox);
        }

        // True only when every trace of a search is gone: the flag, the enabled Done button, the
        // box text and the grey label colour. A running search turns the label black.
        bool searchIsClear() const
        {
            return ! display->searching && ! display->doneButton->isEnabled() && display->searchBox->isEmpty()
                   && display->searchLabel->findColour (juce::Label::textColourId) == juce::Colours::grey;
        }
    };
}

TEST_F (LibrarySearchFixture, LibrarySearchListsAManufacturersDefinitionsByDisplayOrderIgnoringCase)
{
    // The project tree is the system tree by manufacturer, whose search leaves read "maker -
    // description".
    display->XsetSelectionTree (VELMAR_TREE_PROJECT);
    // Mixed case still finds all three casings of the maker, so matching ignores case.
    type ("aCmE");
    EXPECT_TRUE (display->searching);
    EXPECT_TRUE (display->doneButton->isEnabled());
    EXPECT_EQ (display->searchLabel->findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (display->treeView->getRootItem(), display->searchResultBranch.get());
    // By display order (10, 20, 30), not by text.
    EXPECT_EQ (results().joinIntoString ("|"), "acme - Amp 2x|ACME - Zeta box|Acme - Wedge 12");
    EXPECT_TRUE (display->searchResultBranch->isOpen());
    // The tree by manufacturer hides its root row, and so does its search.
    EXPECT_FALSE (display->treeView->isRootItemVisible());

    // A narrower text searches the same list again; an image element matches twice.
    type ("wedge");
    // Wedge 8 has order 5 and Wedge 12 has order 30, so "Other - Wedge 8" comes first even though
    // its text sorts after "Acme - Wedge 12".
    EXPECT_EQ (results().joinIntoString ("|"), "Other - Wedge 8|Acme - Wedge 12");
    type ("logo");
    // The image element sits under both top branches, so it has two search leaves. Neither has a
    // maker prefix, because it has no maker.
    EXPECT_EQ (results().joinIntoString ("|"), "Logo|Logo");
}

TEST_F (LibrarySearchFixture, LibrarySearchLooksInTheShownTreeOnly)
{
    // Each tree kind, with the texts its search for "Wedge" yields and whether the root row is
    // visible during that search.
    struct Case { juce::int32 kind; const char* results; bool rootVisible; };
    const Case cases[] = { { VELMAR_TREE_SCHEMATIC, "Wedge filter", true },
                           { VELMAR_TREE_CONTROL_PANEL, "Wedge slider", true },
                           { VELMAR_TREE_SCHEDULE_AND_WALL_CONTROLLER, "", true },
                           { VELMAR_TREE_PROJECT, "Other - Wedge 8|Acme - Wedge 12", false } };
    for (const auto& c : cases)
    {
        // The same display is reused. Switching to another kind ends the previous case's search,
        // so each case starts with no search running.
        display->XsetSelectionTree (c.kind);
        type ("Wedge");
        EXPECT_EQ (results().joinIntoString ("|"), c.results) << c.kind;
        EXPECT_EQ (display->treeView->isRootItemVisible(), c.rootVisible) << c.kind;
    }
}

TEST_F (LibrarySearchFixture, LibrarySearchEndsByEscapeDoneOrAnEmptiedBoxAndShowsTheTreeAgain)
{
    display->XsetSelectionTree (VELMAR_TREE_SCHEMATIC);
    // Three ways to end a search. Each one runs after a fresh search of the schematic tree.
    const std::function<void()> ways[] = {
        [this] { display->textEditorEscapeKeyPressed (*display->searchBox); },
        [this] { display->buttonClicked (display->doneButton.get()); },
        [this] { type (""); },
    };
    for (const auto& end : ways)
    {
        type ("Wedge");
        // Only the DSP "Wedge filter" matches in the schematic tree. Asserting it proves a search
        // was under way before it is ended.
        ASSERT_EQ (results().size(), 1);
        end();
        EXPECT_TRUE (searchIsClear());
        // Ending restores the tree shown before the search and empties the result branch, so a
        // later search starts from nothing.
        EXPECT_EQ (display->treeView->getRootItem(), display->dspRoot.get());
        EXPECT_EQ (display->shownTreeKind, VELMAR_TREE_SCHEMATIC);
        EXPECT_EQ (display->searchResultBranch->getNumSubItems(), 0);
    }
}

TEST_F (LibrarySearchFixture, LibrarySearchReturnInAnEmptyBoxShowsAnEmptyResult)
{
    display->XsetSelectionTree (VELMAR_TREE_SCHEMATIC);
    // Return starts a search even with empty text: the empty result branch becomes the root.
    // Emptying the box by typing ends the search instead.
    display->textEditorReturnKeyPressed (*display->searchBox);
    EXPECT_TRUE (display->searching);
    EXPECT_TRUE (display->doneButton->isEnabled());
    EXPECT_EQ (display->treeView->getRootItem(), display->searchResultBranch.get());
    EXPECT_EQ (display->searchResultBranch->getNumSubItems(), 0);
}

TEST_F (LibrarySearchFixture, LibrarySearchSurvivesAskingForTheShownKindAgainButNotAnotherKind)
{
    display->XsetSelectionTree (VELMAR_TREE_SCHEMATIC);
    type ("Wedge");
    // Asking again for the kind already shown leaves the running search and its result in place.
    display->XsetSelectionTree (VELMAR_TREE_SCHEMATIC);
    EXPECT_TRUE (display->searching);
    EXPECT_EQ (results().size(), 1);

    // A kind above 5 keeps the tree and list but clears the search.
    display->XsetSelectionTree (9);
    EXPECT_EQ (display->shownTreeKind, 9);
    EXPECT_TRUE (searchIsClear());
    // The DSP search list stays current, so a search typed now would still look in the schematic
    // leaves.
    EXPECT_EQ (display->currentSearchList, &display->dspSearchList);
    EXPECT_EQ (results().size(), 0);

    display->XsetSelectionTree (VELMAR_TREE_CONTROL_PANEL);
    EXPECT_EQ (display->treeView->getRootItem(), display->panelControlRoot.get());
    // The none kind removes both the root item and the search list.
    display->XsetSelectionTree (VELMAR_TREE_NONE);
    EXPECT_EQ (display->treeView->getRootItem(), nullptr);
    EXPECT_EQ (display->currentSearchList, nullptr);
    // Without a search list a search leaves the result as it was.
    type ("Wedge");
    EXPECT_EQ (results().size(), 0);
}

// The organise row: shown in edition 0 for the system tree only.
TEST_F (LibraryFixture, LibraryLayoutShowsTheOrganiseRowForTheSystemTreeOfEditionZeroOnly)
{
    struct Case { int edition; juce::int32 kind; bool row; };
    const Case cases[] = { { 0, VELMAR_TREE_PROJECT, true }, { 1, VELMAR_TREE_PROJECT, false },
                           { 0, VELMAR_TREE_SCHEMATIC, false }, { 0, VELMAR_TREE_CONTROL_PANEL, false },
                           { 0, VELMAR_TREE_SCHEDULE_AND_WALL_CONTROLLER, false } };
    for (const auto& c : cases)
    {
        // Each case sets the edition and then builds a fresh display with it.
        XOem::C_CurrentOEM = (juce::uint8) c.edition;
        make();
        // With width 201, the organise buttons take 100 pixels each, the search box spans 40 to
        // 166 and Done spans 168 to 198.
        display->setBounds (0, 0, 201, 400);
        display->XsetSelectionTree (c.kind);
        SCOPED_TRACE (juce::String (c.edition) + "/" + juce::String (c.kind));
        // The organise row is 20 high under the 25-pixel search row. With it the tree starts at 45
        // and is 400 - 45 = 355 high; without it, 25 and 375.
        EXPECT_EQ (display->treeView->getY(), c.row ? 45 : 25);
        EXPECT_EQ (display->treeView->getHeight(), c.row ? 355 : 375);
        EXPECT_EQ (display->organizeByManufacturerButton->isVisible(), c.row);
        EXPECT_EQ (display->organizeByTypeButton->isVisible(), c.row);
        if (c.row)
        {
            EXPECT_EQ (display->organizeByManufacturerButton->getBounds(), juce::Rectangle<int> (0, 25, 100, 20));
            EXPECT_EQ (display->organizeByTypeButton->getBounds(), juce::Rectangle<int> (100, 25, 100, 20));
        }
        EXPECT_EQ (display->searchLabel->getBounds(), juce::Rectangle<int> (0, 4, 37, 18));
        EXPECT_EQ (display->doneButton->getBounds(), juce::Rectangle<int> (168, 3, 30, 20));
        EXPECT_EQ (display->searchBox->getBounds(), juce::Rectangle<int> (40, 3, 126, 18));
    }
}

TEST_F (LibraryFixture, LibraryOrganiseButtonsSwitchTheSystemTree)
{
    add ({ { S, 70900, "Wedge", "SPEAKER", "AMPLIFIER" } });
    make();
    display->XsetSelectionTree (VELMAR_TREE_PROJECT);
    EXPECT_EQ (display->treeView->getRootItem(), display->systemByManufacturerRoot.get());
    EXPECT_FALSE (display->treeView->isRootItemVisible());
    auto& byMaker = *display->organizeByManufacturerButton;
    auto& byType = *display->organizeByTypeButton;
    // The active organisation's button gets the selection background, and the other gets light
    // grey with dark grey text.
    EXPECT_EQ (byMaker.findColour (juce::TextButton::buttonColourId), XGUIConstant::C_objectSelectionBackgroundColour);
    EXPECT_EQ (byType.findColour (juce::TextButton::buttonColourId), juce::Colours::lightgrey);
    EXPECT_EQ (byType.findColour (juce::TextButton::textColourOffId), juce::Colours::darkgrey);

    // Switching keeps the shown kind but swaps the root to the by-type tree, whose root row is
    // visible, unlike the tree by manufacturer.
    display->buttonClicked (&byType);
    EXPECT_FALSE (display->organizeByManufacturer);
    EXPECT_EQ (display->shownTreeKind, VELMAR_TREE_PROJECT);
    EXPECT_EQ (display->treeView->getRootItem(), display->systemByTypeRoot.get());
    EXPECT_TRUE (display->treeView->isRootItemVisible());
    EXPECT_EQ (byType.findColour (juce::TextButton::buttonColourId), XGUIConstant::C_objectSelectionBackgroundColour);
    EXPECT_EQ (byMaker.findColour (juce::TextButton::textColourOnId), juce::Colours::darkgrey);

    // The active organisation's button does nothing, the other switches back.
    display->buttonClicked (&byType);
    EXPECT_EQ (display->treeView->getRootItem(), display->systemByTypeRoot.get());
    display->buttonClicked (&byMaker);
    EXPECT_TRUE (display->organizeByManufacturer);
    EXPECT_EQ (display->treeView->getRootItem(), display->systemByManufacturerRoot.get());

    // While searching, the button colours stay as they were.
    display->searchBox->setText ("W", false);
    display->textEditorTextChanged (*display->searchBox);
    // A colour the display never sets here, so any repaint by xsetSortButtonEnableState during the
    // search would show.
    byMaker.setColour (juce::TextButton::buttonColourId, juce::Colours::hotpink);
    display->xsetSortButtonEnableState();
    EXPECT_EQ (byMaker.findColour (juce::TextButton::buttonColourId), juce::Colours::hotpink);
}

TEST_F (LibraryFixture, LibraryOrganiseButtonsDoNothingOutsideEditionZero)
{
    XOem::C_CurrentOEM = 1;
    make();
    display->XsetSelectionTree (VELMAR_TREE_PROJECT);
    // Outside edition 0 the by-type tree is never built, so the click changes neither the flag nor
    // the root.
    display->buttonClicked (display->organizeByTypeButton.get());
    EXPECT_TRUE (display->organizeByManufacturer);
    EXPECT_EQ (display->treeView->getRootItem(), display->systemByManufacturerRoot.get());
    EXPECT_EQ (display->systemByTypeRoot, nullptr);
}

// ---- open branches ----

namespace
{
    // Definitions with second categories, plus one in the maker's own category, to see which
    // branches start open. make() is left to each test so saved keys can be set first.
    struct LibraryStateFixture : LibraryFixture
    {
        void SetUp() override
        {
            LibraryFixture::SetUp();
            add ({ { S, 71000, "Own", "Velmar", "SPEAKER" },
                   { S, 71001, "Wedge", "SPEAKER", "AMPLIFIER" },
                   { S, 71002, "Line", "DRAWING_ELEMENTS", "MIC" },
                   { VELMAR_DEF_LIB_DSP, 1300, "Gain", "SIGNALS", "DELAYS" },
                   { VELMAR_DEF_LIB_DSP, 1301, "Eq", "EQUALIZERS" } });
        }

        // Fails the test when the path is missing, so a false result from a found path means a
        // closed branch.
        bool open (juce::TreeViewItem* root, const juce::String& path)
        {
            auto* item = find (root, path);
            EXPECT_NE (item, nullptr) << path;
            return item != nullptr && item->isOpen();
        }
    };
}

TEST_F (LibraryStateFixture, LibraryStateDefaultOpensDevicesOtherComponentsAndTheMakersOwnCategory)
{
    make();
    auto* root = display->systemByManufacturerRoot.get();
    EXPECT_TRUE (root->isOpen());
    EXPECT_TRUE (open (root, "Devices"));
    EXPECT_TRUE (open (root, "Other System Components"));
    // The maker's own category opens by default, while its sub-branches and the other categories
    // stay closed.
    EXPECT_TRUE (open (root, "Devices/Velmar"));
    EXPECT_FALSE (open (root, "Devices/Velmar/Speakers"));
    EXPECT_FALSE (open (root, "Devices/Speakers"));
    EXPECT_FALSE (open (root, "Devices/Speakers/Amplifiers"));
    EXPECT_FALSE (open (root, "Other System Components/Drawing Elements"));
    EXPECT_FALSE (open (root, "Other System Components/Drawing Elements/Microphones"));
    // With nothing saved the DSP tree keeps every category open; the presets branch is closed.
    EXPECT_TRUE (open (display->dspRoot.get(), "Signals"));
    EXPECT_TRUE (open (display->dspRoot.get(), "Signals/Delays"));
    // The presets branch sits under the panel control root and starts closed.
    EXPECT_FALSE (open (display->panelControlRoot.get(), "Project Presets"));
}

TEST_F (LibraryStateFixture, LibraryStateSavedKeysOpenTheirBranchesAndCloseTheOthers)
{
    auto& settings = XSystemSetting::C_Singleton;
    // Keys are branch text paths joined by "->" and wrapped in parentheses. "(nothing)" matches no
    // branch and does no harm, and "(Devices)" opens Devices without its children.
    settings.systemKalimbreBrandTree = "(nothing)(Devices)(Devices->Speakers->Amplifiers)(Other System Components->Drawing Elements)";
    settings.dspTree = "(Equalizers)(Signals->Delays)";
    // Set before make() so the new display reads these texts, not the defaults.
    make();
    auto* root = display->systemByManufacturerRoot.get();
    EXPECT_TRUE (open (root, "Devices"));
    // A saved text replaces the defaults: the maker's own category, open by default, is closed
    // here.
    EXPECT_FALSE (open (root, "Devices/Velmar"));
    EXPECT_FALSE (open (root, "Devices/Speakers"));
    EXPECT_TRUE (open (root, "Devices/Speakers/Amplifiers"));
    // No key names this top branch, so it stays closed even though its child is open.
    EXPECT_FALSE (open (root, "Other System Components"));
    EXPECT_TRUE (open (root, "Other System Components/Drawing Elements"));
    // A key without its parent's key still opens the child only.
    EXPECT_TRUE (open (display->dspRoot.get(), "Equalizers"));
    EXPECT_FALSE (open (display->dspRoot.get(), "Signals"));
    EXPECT_TRUE (open (display->dspRoot.get(), "Signals/Delays"));
    // The root itself is not touched.
    EXPECT_TRUE (display->dspRoot->isOpen());
}

TEST (LibraryState, KeysAreCaseSensitiveSubstringsOfTheSavedText)
{
    // root owns a and b through addSubItem, so the sub-items made with new are deleted with it.
    XTreeBranchItem root;
    auto* a = new XTreeBranchItem();
    a->text = "Alpha";
    root.addSubItem (a);
    auto* b = new XTreeBranchItem();
    b->text = "Beta";
    a->addSubItem (b);
    struct Case { const char* saved; bool aOpen; bool bOpen; };
    // A key matches as a substring anywhere in the text, but only with its parentheses and in the
    // exact case. The last case has no parentheses and opens nothing.
    const Case cases[] = { { "(Alpha)", true, false }, { "(alpha)", false, false }, { "x(Alpha->Beta)y", false, true },
                           { "(Alpha)(Alpha->Beta)", true, true }, { "Alpha->Beta", false, false } };
    for (const auto& c : cases)
    {
        // Each call sets every branch anew. A branch opened by an earlier case closes again when
        // its key is absent, as "(alpha)" shows after "(Alpha)".
        XComponentSelectionDisplay::xinitializeBranchOpenState (&root, c.saved);
        EXPECT_EQ (a->isOpen(), c.aOpen) << c.saved;
        EXPECT_EQ (b->isOpen(), c.bOpen) << c.saved;
    }
    // An empty text or no root: nothing changes.
    XComponentSelectionDisplay::xinitializeBranchOpenState (&root, {});
    XComponentSelectionDisplay::xinitializeBranchOpenState (nullptr, "(Alpha)");
    // Both are still closed, as the last case left them, so the two calls changed nothing.
    EXPECT_FALSE (a->isOpen());
    EXPECT_FALSE (b->isOpen());
}

// ---- project presets ----

namespace
{
    struct LibraryPresetFixture : LibraryFixture
    {
        void SetUp() override
        {
            LibraryFixture::SetUp();
            // The container is made through the object factory by its type number and cast. If it
            // is not a preset container the cast yields null and the assert stops the test.
            presets.reset (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, nullptr, nullptr)));
            ASSERT_NE (presets, nullptr);
            make();
        }

        // The display goes before the container, so leaving the container's listener list finds
        // the container still alive.
        void TearDown() override
        {
            display.reset();
            presets.reset();
            LibraryFixture::TearDown();
        }

        // Adds through the container and then looks up the new child by ID, since the add call
        // only reports success. Returns null if no child has that ID.
        XProjectPreset* addPreset (int id, const juce::String& name)
        {
            juce::String text (name);
            EXPECT_TRUE (presets->XaddProjectPresetData ((juce::uint16) id, text, true));
            for (auto* child : presets->XgetChildrenSnapshot())
                if (auto* preset = dynamic_cast<XProjectPreset*> (child); preset != nullptr && preset->presetID == id)
                    return preset;
            return nullptr;
        }

        XTreeBranchItem* panelBranch() { return display->panelControlPresetsBranch; }
        XTreeBranchItem* presetRoot() { return display->projectPresetsRoot.get(); }

        std::unique_ptr<XProjectPresetContainer> presets;
    };
}

TEST_F (LibraryPresetFixture, LibraryPresetsWithoutAListShowNoPresetDefined)
{
    struct Case { const char* name; bool withList; juce::Colour colour; };
    const Case cases[] = { { "no list", false, XGUIConstant::C_objectSelectionTextColour },
                           { "list without presets", true, juce::Colours::red } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Null stands for no list. Otherwise the container is passed up through XComponent to its
        // XBaseObject base.
        display->XpresetModified (c.withList ? static_cast<XBaseObject*> (static_cast<XComponent*> (presets.get())) : nullptr);
        for (auto* branch : { panelBranch(), presetRoot() })
        {
            ASSERT_EQ (branch->getNumSubItems(), 1);
            auto* leaf = dynamic_cast<XTreeLeafItem*> (branch->getSubItem (0));
            ASSERT_NE (leaf, nullptr);
            EXPECT_EQ (leaf->text, "No Preset Defined");
            EXPECT_EQ (leaf->getTooltip(), "No preset defined for this project.");
            // With no list the placeholder keeps the normal text colour. A list without presets
            // shows it in red.
            EXPECT_EQ (leaf->enabledTextColour, c.colour);
            EXPECT_TRUE (leaf->enabled);
            juce::var keep;
            auto* drag = dragOf (leaf, keep);
            // The placeholder is enabled, yet it drags kind 0 and carries no data.
            EXPECT_EQ (drag->type, 0);
            EXPECT_EQ (drag->data, nullptr);
            EXPECT_TRUE (branch->isOpen());
        }
    }
}

TEST_F (LibraryPresetFixture, LibraryPresetsListTheNamedPresetsInIDOrderAndFollowAdditions)
{
    // Registers the display as a listener of the container, so later additions rebuild its leaves.
    display->XsetPresetContainer (presets.get());
    EXPECT_TRUE (presets->presetListeners.contains (display.get()));
    // Added out of ID order, 7 before 2, to show that the leaves follow ID order rather than order
    // of addition.
    auto* later = addPreset (7, "Evening");
    auto* first = addPreset (2, "Morning");
    // The list told the display of each addition.
    EXPECT_EQ (children (panelBranch()), "Preset Button : Morning|Preset Button : Evening");
    EXPECT_EQ (children (presetRoot()), "Morning|Evening");

    struct Case { XTreeBranchItem* branch; int index; const char* tooltip; XProjectPreset* preset; };
    const Case cases[] = { { panelBranch(), 0, "Drag and drop preset to control device or control elements", first },
                           { panelBranch(), 1, "Drag and drop preset to control device or control elements", later },
                           { presetRoot(), 0, "Drag and drop preset to scheduler editor", first },
                           { presetRoot(), 1, "Drag and drop preset to scheduler editor", later } };
    for (const auto& c : cases)
    {
        auto* leaf = dynamic_cast<XTreeLeafItem*> (c.branch->getSubItem (c.index));
        ASSERT_NE (leaf, nullptr);
        EXPECT_EQ (leaf->getTooltip(), c.tooltip);
        EXPECT_EQ (leaf->enabledTextColour, XGUIConstant::C_objectSelectionTextColour);
        juce::var keep;
        auto* drag = dragOf (leaf, keep);
        // Every preset leaf drags kind 13 with its own preset as data, under both the panel branch
        // and the scheduler root.
        EXPECT_EQ (drag->type, 13);
        EXPECT_EQ (drag->data, c.preset);
    }
}

// A removal tells no listener: the leaves stay, but a removed preset is never handed on.
TEST_F (LibraryPresetFixture, LibraryPresetsARemovedPresetsDragCarriesNoData)
{
    display->XsetPresetContainer (presets.get());
    auto* kept = addPreset (1, "Kept");
    auto* removed = addPreset (4, "Gone");
    ASSERT_NE (removed, nullptr);
    presets->XremoveChild (removed);   // deletes it

    // No listener heard of the removal, so both leaves remain. Only the lookup of the removed ID
    // now fails.
    ASSERT_EQ (panelBranch()->getNumSubItems(), 2);
    for (auto* branch : { panelBranch(), presetRoot() })
    {
        juce::var keep;
        // The first leaf still hands on its live preset.
        EXPECT_EQ (dragOf (branch->getSubItem (0), keep)->data, kept);
        auto* drag = dragOf (branch->getSubItem (1), keep);
        EXPECT_EQ (drag->type, 13);
        EXPECT_EQ (drag->data, nullptr);
    }

    // A preset added for the freed ID rebuilds the leaves, which then hand it on.
    auto* replacement = addPreset (4, "New");
    juce::var keep;
    EXPECT_EQ (dragOf (presetRoot()->getSubItem (1), keep)->data, replacement);
}

TEST_F (LibraryPresetFixture, LibraryPresetsANamedIDWithoutItsPresetDragsNoData)
{
    auto* preset = addPreset (5, "Moved");
    preset->presetID = 6;   // the name table still names ID 5
    // Rebuilds by hand, since no listener was registered here. The one leaf comes from the name
    // table's ID 5, for which no preset exists any more.
    display->XpresetModified (presets.get());
    ASSERT_EQ (presetRoot()->getNumSubItems(), 1);
    juce::var keep;
    auto* drag = dragOf (presetRoot()->getSubItem (0), keep);
    EXPECT_EQ (drag->type, 13);
    EXPECT_EQ (drag->data, nullptr);
}

TEST_F (LibraryPresetFixture, LibraryPresetsTheDisplayLeavesItsListWhenItGoes)
{
    display->XsetPresetContainer (presets.get());
    // Exactly one registration, however many times the display was told of the container.
    EXPECT_EQ (presets->presetListeners.size(), 1);
    display.reset();
    EXPECT_EQ (presets->presetListeners.size(), 0);
    // Adding now reaches no deleted display.
    addPreset (3, "After");
}

// The list may go first (its project is closed while the process-wide library stays): the
// display forgets it and its leaves, and leaving or switching later touches nothing freed.
TEST_F (LibraryPresetFixture, LibraryPresetsTheListGoingFirstLeavesNoLeafNamingIt)
{
    display->XsetPresetContainer (presets.get());
    addPreset (2, "Morning");
    ASSERT_EQ (children (presetRoot()), "Morning");
    // Deleting the container makes the display drop it and rebuild both branches to the
    // placeholder.
    presets.reset();
    EXPECT_EQ (children (panelBranch()), "No Preset Defined");
    EXPECT_EQ (children (presetRoot()), "No Preset Defined");
    juce::var keep;
    EXPECT_EQ (dragOf (presetRoot()->getSubItem (0), keep)->data, nullptr);

    // A second container made after the first is gone, to check that registering and leaving then
    // act on it alone.
    std::unique_ptr<XProjectPresetContainer> next (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, nullptr, nullptr)));
    display->XsetPresetContainer (next.get());
    EXPECT_EQ (next->presetListeners.size(), 1);
    display.reset();
    EXPECT_EQ (next->presetListeners.size(), 0);
}

TEST_F (LibraryPresetFixture, LibraryPresetsSwitchingListsMovesTheRegistration)
{
    std::unique_ptr<XProjectPresetContainer> other (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, nullptr, nullptr)));
    display->XsetPresetContainer (presets.get());
    // Setting another container leaves the first, so only one container holds the display at a
    // time.
    display->XsetPresetContainer (other.get());
    EXPECT_EQ (presets->presetListeners.size(), 0);
    EXPECT_EQ (other->presetListeners.size(), 1);
    // Null leaves the current container and shows the placeholder again.
    display->XsetPresetContainer (nullptr);
    EXPECT_EQ (other->presetListeners.size(), 0);
    EXPECT_EQ (children (presetRoot()), "No Preset Defined");
}

} // namespace librarysearchtest
