/*
 * Checks the popup menu a module block builds, as flattened by menuOf into lines of item ID and
 * text. The lines also show "[off]" for disabled items, "[ticked]" for ticked ones and "--" for
 * separators. A ">" line opens a submenu whose items are indented by two spaces. Which items
 * appear, and whether they are enabled, depends on the project's presets, the DSP family, how many
 * blocks are selected, the operating mode, the copy buffer and the kind of module. countOf counts
 * lines containing a text, so a prefix such as "81 " finds an item by its ID.
 */
#include "gui/modules/ModuleBlockTestSupport.h"

namespace moduleblockpopuptest
{

using namespace dspguitest;

namespace
{
    // The tail every plain module menu ends with. Paste stays off because nothing has been copied
    // yet.
    const juce::StringArray C_commonTail {
        "--",
        "82 Copy Parameters to Similar Module",
        "83 Paste Parameters from Similar Module [off]",
        "84 Reset Parameters to Default",
        "--",
        "41 Copy",
        "40 Delete",
        "--",
        "42 Move to Top",
        "43 Move to Back",
    };
}

TEST_F (ModuleBlockTest, OlderFamilyModuleListsTheNamedPresetsTicksItsOwnAndOffersANewOne)
{
    intoProject();
    namePreset (0, "A");
    namePreset (1, "B");
    namePreset (2, "C");
    auto* gain = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_KALIMBRE);
    gain->XsetCurrentValueToPreset (1);
    auto* block = blockOf (gain);

    // Each named preset n is item 200 plus n, labelled n plus 1. Preset 1 is ticked because the
    // module's values were put into it. Removal is off because no preset is current yet.
    juce::StringArray expected {
        ">Save Module Values to Preset ...",
        "  200 (1) - A",
        "  201 (2) - B [ticked]",
        "  202 (3) - C",
        "  --",
        "  401 Create New Preset ...",
        "80 Remove from Current Preset [off]",
        "--",
        "81 Remove All 3rd Party Control Configuration [off]",
    };
    expected.addArray (C_commonTail);
    EXPECT_LINES (menuOf (*block), expected);

    // The current preset has values of the module: removal offered.
    project->presetList->currentPresetID = 1;
    // Preset 1 holds the module's values, so removal is enabled. Preset 2 holds none and 1000
    // names no preset, so removal is disabled again.
    EXPECT_EQ (countOf (menuOf (*block), "80 Remove from Current Preset [off]"), 0);
    EXPECT_EQ (countOf (menuOf (*block), "80 Remove from Current Preset"), 1);
    project->presetList->currentPresetID = 2;    // a preset without the module's values
    EXPECT_EQ (countOf (menuOf (*block), "80 Remove from Current Preset [off]"), 1);
    project->presetList->currentPresetID = 1000;
    EXPECT_EQ (countOf (menuOf (*block), "80 Remove from Current Preset [off]"), 1);
}

TEST_F (ModuleBlockTest, NewerFamilyModuleListsPresetsUpTo200AndHasNo3rdPartyItem)
{
    intoProject();
    namePreset (150, "High");
    namePreset (69, "Last Old");
    auto* gain = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_ORVANE);
    auto* block = blockOf (gain);
    const auto lines = menuOf (*block);
    // On the newer family, preset 150 is item 350, shown as 151, and the 3rd-party item is absent.
    EXPECT_EQ (countOf (lines, "  269 (70) - Last Old"), 1);
    EXPECT_EQ (countOf (lines, "  350 (151) - High"), 1);
    EXPECT_EQ (countOf (lines, "81 "), 0);
    EXPECT_EQ (countOf (lines, "401 Create New Preset ..."), 1);

    // The older family sees IDs 0 to 69 only.
    auto* older = make (moduletest::C_gain, 21, VELMAR_DSP_TYPE_KALIMBRE);
    const auto olderLines = menuOf (*blockOf (older, false));
    EXPECT_EQ (countOf (olderLines, "(70) - Last Old"), 1);
    EXPECT_EQ (countOf (olderLines, "High"), 0);
}

TEST_F (ModuleBlockTest, NoNewPresetWhenEverySlotIsNamed)
{
    intoProject();
    // Names all 70 slots the older family can use, 0 to 69.
    for (int n = 0; n < 70; ++n)
        namePreset (n, "P" + juce::String (n));
    auto* older = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_KALIMBRE);
    auto* newer = make (moduletest::C_gain, 21, VELMAR_DSP_TYPE_ORVANE);
    EXPECT_EQ (countOf (menuOf (*blockOf (older)), "401"), 0);
    EXPECT_EQ (countOf (menuOf (*blockOf (newer, false)), "401"), 1);   // IDs 70 to 199 are free
}

TEST_F (ModuleBlockTest, NoPresetSectionOutsideAProjectOrForANoPresetKind)
{
    auto* outside = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_KALIMBRE);
    auto lines = menuOf (*blockOf (outside));
    EXPECT_EQ (countOf (lines, "Save Module Values"), 0);
    EXPECT_EQ (countOf (lines, "80 "), 0);

    intoProject();
    namePreset (0, "A");
    // The kind made with 137 gets no preset section even inside a project, yet keeps the parameter
    // items.
    auto* expansion = make (137, 21, VELMAR_DSP_TYPE_KALIMBRE);
    lines = menuOf (*blockOf (expansion, false));
    EXPECT_EQ (countOf (lines, "Save Module Values"), 0);
    EXPECT_EQ (countOf (lines, "80 "), 0);
    EXPECT_EQ (countOf (lines, "82 "), 1);
}

TEST_F (ModuleBlockTest, ThirdPartyItemCountsTheConfigurations)
{
    auto* gain = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_KALIMBRE, 2, 2);
    XUniqueName names;
    juce::uint32 count = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (gain->Xset3rdPartyConfig ((juce::uint32) i << 16, "Config " + juce::String (i), names, count));
    auto* block = blockOf (gain);
    EXPECT_EQ (countOf (menuOf (*block), "81 Remove All 3rd Party Control Configuration - (3 Items)"), 1);
    EXPECT_EQ (countOf (menuOf (*block), "(3 Items) [off]"), 0);
}

TEST_F (ModuleBlockTest, SelectionModeAndEditCommandsDecideTheItems)
{
    auto* peq = make (moduletest::C_peq, 20, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* other = make (moduletest::C_gain, 21, VELMAR_DSP_TYPE_ORVANE);
    auto* block = blockOf (peq);
    auto* second = blockOf (other, false);

    const juce::StringArray one {
        "82 Copy Parameters to Similar Module",
        "83 Paste Parameters from Similar Module [off]",
        "84 Reset Parameters to Default",
        "--",
        "85 Export module config parameters to file ...",
        "86 Import module config parameters from file ...",
        "--",
        "41 Copy",
        "40 Delete",
        "--",
        "42 Move to Top",
        "43 Move to Back",
    };
    // With one block selected and a newer-family module outside a project, there are no preset or
    // 3rd-party items. The peq also gets export and import.
    EXPECT_LINES (menuOf (*block), one);

    // A second selected block disables every item tied to one module. Copy, delete and ordering
    // stay enabled.
    display->selectedComponents.add (second);
    const juce::StringArray two {
        "82 Copy Parameters to Similar Module [off]",
        "83 Paste Parameters from Similar Module [off]",
        "84 Reset Parameters to Default [off]",
        "--",
        "85 Export module config parameters to file ... [off]",
        "86 Import module config parameters from file ... [off]",
        "--",
        "41 Copy",
        "40 Delete",
        "--",
        "42 Move to Top",
        "43 Move to Back",
    };
    EXPECT_LINES (menuOf (*block), two);

    // Turning edit commands off drops copy, delete and both ordering items.
    block->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, false);   // edit commands off
    auto lines = menuOf (*block);
    EXPECT_EQ (countOf (lines, "41 "), 0);
    EXPECT_EQ (countOf (lines, "40 "), 0);
    EXPECT_EQ (countOf (lines, "42 "), 0);
    EXPECT_EQ (countOf (lines, "43 "), 0);

    block->XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, true);
    // Control mode gives an empty menu.
    EXPECT_TRUE (menuOf (*block).isEmpty());

    // A block whose model is gone adds nothing either.
    block->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    loseModel (*block);
    EXPECT_TRUE (menuOf (*block).isEmpty());
}

TEST_F (ModuleBlockTest, PasteIsOfferedOnlyForAModuleOfTheSameKindAndSize)
{
    auto* five = make (moduletest::C_peq, 20, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* six = make (moduletest::C_peq, 21, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* twin = make (moduletest::C_peq, 22, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    five->numFrequencyBands = 4;
    twin->numFrequencyBands = 4;
    six->numFrequencyBands = 8;
    auto* fiveBlock = blockOf (five);
    // The copy buffer starts empty, so nothing fits until five's values are copied.
    ASSERT_TRUE (fiveBlock->XcopyBufferFits() == false);
    fiveBlock->XperformPopupAction (XGUIDSPModuleComponent::C_itemCopyParameters);
    EXPECT_TRUE (fiveBlock->XcopyBufferFits());

    // Each block is made the only selection before its menu is read, since two selected blocks
    // would disable paste anyway. six has 8 bands, so paste stays off for it. twin matches five's
    // 4 bands, so paste is enabled there.
    display->selectedComponents.clear();
    auto* sixBlock = blockOf (six);
    EXPECT_EQ (countOf (menuOf (*sixBlock), "83 Paste Parameters from Similar Module [off]"), 1);
    display->selectedComponents.clear();
    auto* twinBlock = blockOf (twin);
    EXPECT_EQ (countOf (menuOf (*twinBlock), "83 Paste Parameters from Similar Module [off]"), 0);
    EXPECT_EQ (countOf (menuOf (*twinBlock), "83 Paste Parameters from Similar Module"), 1);
}

TEST_F (ModuleBlockTest, IOModuleAndCardBlocksShowCopyAndDeleteDisabled)
{
    intoProject();
    namePreset (0, "A");
    auto* audioIn = make<XDSPIOModuleComponent> (moduletest::C_audioIn, 10, VELMAR_DSP_TYPE_KALIMBRE, 2);
    auto* ioBlock = blockOf<XGUIDSPIOModuleComponent> (audioIn);
    auto lines = menuOf (*ioBlock);
    // The IO block lists copy and delete but disables them, while keeping ordering. With edit
    // commands off, all of these go.
    EXPECT_EQ (countOf (lines, "41 Copy [off]"), 1);
    EXPECT_EQ (countOf (lines, "40 Delete [off]"), 1);
    EXPECT_EQ (countOf (lines, "42 Move to Top"), 1);
    ioBlock->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, false);
    lines = menuOf (*ioBlock);
    EXPECT_EQ (countOf (lines, "41 "), 0);
    EXPECT_EQ (countOf (lines, "42 "), 0);

    display->selectedComponents.clear();
    auto* card = make<XDSPPhysicalIOCardComponent> (moduletest::C_analogInCard, 40, VELMAR_DSP_TYPE_ORVANE);
    card->XsetCardSlotNumber (3, 8);
    auto* cardBlock = blockOf<XGUIDSPPhysicalIOCardComponent> (card);
    // The card gets neither export, import nor preset items, even inside a project with a named
    // preset.
    const juce::StringArray expected {
        "82 Copy Parameters to Similar Module",
        "83 Paste Parameters from Similar Module [off]",
        "84 Reset Parameters to Default",
        "--",
        "41 Copy [off]",
        "40 Delete [off]",
        "--",
        "42 Move to Top",
        "43 Move to Back",
    };
    EXPECT_LINES (menuOf (*cardBlock), expected);

    // On the older family the card offers the 3rd-party item too, never presets.
    card->XsetDSPType (VELMAR_DSP_TYPE_KALIMBRE);
    lines = menuOf (*cardBlock);
    EXPECT_EQ (countOf (lines, "81 Remove All 3rd Party Control Configuration [off]"), 1);
    EXPECT_EQ (countOf (lines, "Save Module Values"), 0);
}

} // namespace moduleblockpopuptest
