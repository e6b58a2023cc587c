/*
 * Checks the static property catalogue of the object-property editor: per-property kind, group and
 * flag tables, the fixed option lists that XinitialiseCatalogue fills, and captions and tooltips
 * looked up by current language. Small helpers turn table checks into comparisons of whole sets of
 * property indices, and read text-table cells with the same English fallback the catalogue is
 * expected to use. Lists and names are filled once, so a test sets the language before
 * initialising or constructing XObjectPropertyDisplay and resets it to 0 at the end.
 */
#include <gtest/gtest.h>
#include "editors/XObjectPropertyDisplay.h"
#include "localisation/XTextTables.h"
#include <set>

namespace propertycataloguetest
{

// Each test runs in its own process, so the catalogue's one-time filling starts afresh.
namespace
{
    using Catalogue = XObjectPropertyCatalogue;
    // Number of language columns the caption test walks, 0 to 6; column 0 is the English column
    // the cell helpers fall back to.
    constexpr int C_languages = 7;
    constexpr int C_italian = 4;
    constexpr int C_french = 5;

    // Runs the predicate on every property index and collects the matches, so a failure prints
    // both the missing and the extra indices in one comparison.
    std::set<int> propertiesWhere (std::function<bool (int)> test)
    {
        std::set<int> found;
        for (int p = 0; p < Catalogue::C_numProperties; ++p)
            if (test (p))
                found.insert (p);
        return found;
    }

    // Inclusive on both ends: range (13, 18) gives the six numbers 13 to 18, and first > last
    // gives an empty set.
    std::set<int> range (int first, int last)
    {
        std::set<int> numbers;
        for (int n = first; n <= last; ++n)
            numbers.insert (n);
        return numbers;
    }

    // Merges several index sets; an index listed in two parts appears once because std::set drops
    // duplicates.
    std::set<int> unite (std::initializer_list<std::set<int>> parts)
    {
        std::set<int> all;
        for (const auto& part : parts)
            all.insert (part.begin(), part.end());
        return all;
    }

    // A table cell in the given language, or the row's English cell when that one is empty.
    juce::String labelCell (int row, int language)
    {
        // Binds to the table cell without copying it and returns column 0 of the same row when
        // this language's cell is empty.
        const auto& cell = XLabelText::C_LabelText[row][language];
        return cell.isEmpty() ? XLabelText::C_LabelText[row][0] : cell;
    }

    juce::String tooltipCell (int row, int language)
    {
        const auto& cell = XTooltips::C_Tooltips[row][language];
        return cell.isEmpty() ? XTooltips::C_Tooltips[row][0] : cell;
    }

    // Holds references to the catalogue's own arrays, so each check sees their contents at the
    // time it runs, not when allLists was called; length is the size expected once filled.
    struct ListRef
    {
        const char* name;
        const juce::StringArray& texts;
        const juce::Array<int>& ids;
        int length;
    };

    // Seventeen lists with their expected sizes; device64IO has 65 entries and device128IO 129
    // because each holds "None" plus every count from 1 up.
    std::vector<ListRef> allLists()
    {
        return {
            { "fontSize", Catalogue::C_fontSizeString, Catalogue::C_fontSizeID, 13 },
            { "meterNumLED", Catalogue::C_meterNumLEDString, Catalogue::C_meterNumLEDID, 5 },
            { "controlPageButtonType", Catalogue::C_controlPageButtonTypeString, Catalogue::C_controlPageButtonTypeID, 2 },
            { "controlDialType", Catalogue::C_controlDialTypeString, Catalogue::C_controlDialTypeID, 12 },
            { "controlMeterType", Catalogue::C_controlMeterTypeString, Catalogue::C_controlMeterTypeID, 4 },
            { "controlButtonType", Catalogue::C_controlButtonTypeString, Catalogue::C_controlButtonTypeID, 13 },
            { "controlLineType", Catalogue::C_controlLineTypeString, Catalogue::C_controlLineTypeID, 16 },
            { "controlLineThickness", Catalogue::C_controlLineThicknessString, Catalogue::C_controlLineThicknessID, 10 },
            { "device64IO", Catalogue::C_device64IOString, Catalogue::C_device64IOID, 65 },
            { "device128IO", Catalogue::C_device128IOString, Catalogue::C_device128IOID, 129 },
            { "deviceEthernetIO", Catalogue::C_deviceEthernetIOString, Catalogue::C_deviceEthernetIOID, 9 },
            { "3rdPartyTransport", Catalogue::C_3rdPartyTransportString, Catalogue::C_3rdPartyTransportID, 2 },
            { "firNumOfTap", Catalogue::C_firNumOfTapString, Catalogue::C_firNumOfTapID, 10 },
            { "wallControlType", Catalogue::C_wallControlTypeString, Catalogue::C_wallControlTypeID, 6 },
            { "numOfDecimal", Catalogue::C_numOfDecimalString, Catalogue::C_numOfDecimalID, 4 },
            { "masterEnable", Catalogue::C_masterEnableString, Catalogue::C_masterEnableID, 2 },
            { "miniButtonAction", Catalogue::C_miniButtonActionString, Catalogue::C_miniButtonActionID, 2 },
        };
    }
}

TEST (PropertyCatalogue, KindsGroupsAndFlagSetsHoldTheirInvariants)
{
    // Each kind has as many properties as the sheet's pool of that kind holds widgets; the long
    // integer, date and time kinds are used by none.
    const int expectedPerKind[Catalogue::C_numEditorKinds] = { 39, 4, 15, 0, 11, 49, 31, 2, 12, 0, 0, 5, 3, 1, 24 };
    // Zero-initialised so that kinds no property uses stay at 0 and match the zeros in the
    // expected table.
    int perKind[Catalogue::C_numEditorKinds] = {};
    std::set<int> groupsUsed;
    for (int p = 0; p < Catalogue::C_numProperties; ++p)
    {
        // ASSERT rather than EXPECT: an out-of-range kind or group would otherwise be used as an
        // index into perKind.
        ASSERT_TRUE (juce::isPositiveAndBelow (Catalogue::C_PropertyType[p], Catalogue::C_numEditorKinds)) << p;
        ASSERT_TRUE (juce::isPositiveAndBelow (Catalogue::C_PropertyGroup[p], Catalogue::C_numGroups)) << p;
        ++perKind[Catalogue::C_PropertyType[p]];
        groupsUsed.insert (Catalogue::C_PropertyGroup[p]);
    }
    for (int k = 0; k < Catalogue::C_numEditorKinds; ++k)
        EXPECT_EQ (perKind[k], expectedPerKind[k]) << "kind " << k;
    // Since every group value was checked to be in range, equal size means each group index is
    // used by at least one property.
    EXPECT_EQ ((int) groupsUsed.size(), Catalogue::C_numGroups);

    // The advance flag is set on exactly ten properties: 0, 2, 13 to 18, 41 and 60.
    EXPECT_EQ (propertiesWhere ([] (int p) { return Catalogue::C_PropertyAdvance[p]; }),
               unite ({ { 0, 2 }, range (13, 18), { 41, 60 } }));

    // Multiple editing is turned off on exactly these fourteen properties and allowed on all
    // others.
    EXPECT_EQ (propertiesWhere ([] (int p) { return ! Catalogue::C_EnableMultipleEdit[p]; }),
               unite ({ { 19, 137, 145 }, range (155, 158), range (164, 166), { 177, 178, 195 } }));

    // The passwords: plain text rows of the panel password group.
    const auto passwords = propertiesWhere ([] (int p) { return Catalogue::XisPasswordProperty (p); });
    EXPECT_EQ (passwords, (std::set<int> { 69, 70, 172 }));
    for (int p : passwords)
    {
        // Each password property is a plain text editor in group 27, not a choice list.
        EXPECT_EQ (Catalogue::C_PropertyType[p], Catalogue::kindText) << p;
        EXPECT_EQ (Catalogue::C_PropertyGroup[p], 27) << p;
    }

    // The fixed-list flag is set on choices with a list of their own, the colours and one file.
    const auto isChoice = [] (int p)
    {
        return Catalogue::C_PropertyType[p] == Catalogue::kindNumberChoice
            || Catalogue::C_PropertyType[p] == Catalogue::kindTextChoice;
    };
    // Without the choice kinds, the fixed-list flag leaves exactly seven properties.
    EXPECT_EQ (propertiesWhere ([&] (int p) { return Catalogue::C_SystemDefinedLimits[p] && ! isChoice (p); }),
               (std::set<int> { 7, 8, 9, 30, 31, 41, 153 }));
}

TEST (PropertyCatalogue, EveryFixedChoiceHasItsListAndNoOtherPropertyHasOne)
{
    // The lists must be filled before querying; otherwise the pointer checks below would compare
    // against empty arrays.
    Catalogue::XinitialiseCatalogue();

    // Empty sentinels: both pointers start non-null, so the null checks prove that
    // XgetFixedOptionList overwrites them with null for a property without a list instead of
    // leaving them untouched.
    const juce::StringArray staleTexts;
    const juce::Array<int> staleIDs;
    for (int p = 0; p < Catalogue::C_numProperties; ++p)
    {
        const juce::StringArray* texts = &staleTexts;
        const juce::Array<int>* ids = &staleIDs;
        // A property has a list only when the fixed-list flag and a choice kind come together.
        const bool fixedChoice = Catalogue::C_SystemDefinedLimits[p]
            && (Catalogue::C_PropertyType[p] == Catalogue::kindNumberChoice
                || Catalogue::C_PropertyType[p] == Catalogue::kindTextChoice);

        EXPECT_EQ (Catalogue::XgetFixedOptionList (p, texts, ids), fixedChoice) << p;
        EXPECT_EQ (texts != nullptr, fixedChoice) << p;
        EXPECT_EQ (ids != nullptr, fixedChoice) << p;
    }

    // Which list each property gets, by its first text and length.
    struct Case { std::vector<int> properties; const juce::StringArray& texts; };
    // Several properties share one list, e.g. thirteen properties use the 64-entry I/O list and
    // the masterEnable list serves 164 to 166.
    const Case cases[] = {
        { { 22 }, Catalogue::C_fontSizeString },
        { { 28 }, Catalogue::C_miniButtonActionString },
        { { 71 }, Catalogue::C_controlLineThicknessString },
        { { 75 }, Catalogue::C_meterNumLEDString },
        { { 85 }, Catalogue::C_controlPageButtonTypeString },
        { { 86 }, Catalogue::C_controlDialTypeString },
        { { 87 }, Catalogue::C_controlMeterTypeString },
        { { 88 }, Catalogue::C_controlButtonTypeString },
        { { 89 }, Catalogue::C_controlLineTypeString },
        { { 96 }, Catalogue::C_deviceEthernetIOString },
        { { 97, 98, 99, 100, 101, 102, 103, 104, 105, 108, 109, 110, 111 }, Catalogue::C_device64IOString },
        { { 106, 107 }, Catalogue::C_device128IOString },
        { { 140 }, Catalogue::C_3rdPartyTransportString },
        { { 143, 170 }, Catalogue::C_numOfDecimalString },
        { { 164, 165, 166 }, Catalogue::C_masterEnableString },
        { { 175 }, Catalogue::C_wallControlTypeString },
        { { 176 }, Catalogue::C_firNumOfTapString },
        { { 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194 }, Catalogue::C_device64IOString },
    };
    for (const auto& c : cases)
        for (int p : c.properties)
        {
            const juce::StringArray* texts = nullptr;
            const juce::Array<int>* ids = nullptr;
            ASSERT_TRUE (Catalogue::XgetFixedOptionList (p, texts, ids)) << p;
            // Compares addresses: the property must be handed the catalogue's own array, not a
            // copy with equal contents.
            EXPECT_EQ (texts, &c.texts) << p;
            EXPECT_EQ (ids->size(), texts->size()) << p;
        }
}

TEST (PropertyCatalogue, OptionListsPairTextsWithNonZeroUniqueIDs)
{
    for (const auto& list : allLists())
    {
        // Nothing in this process has initialised the catalogue yet, so every list is still empty.
        EXPECT_TRUE (list.texts.isEmpty()) << list.name;
        EXPECT_TRUE (list.ids.isEmpty()) << list.name;
    }

    // The language is set before filling, because the text-choice lists take their entries from
    // the column current at that moment.
    XTextTables::XsetCurrentLanguage (3);
    Catalogue::XinitialiseCatalogue();

    for (const auto& list : allLists())
    {
        EXPECT_EQ (list.texts.size(), list.length) << list.name;
        EXPECT_EQ (list.ids.size(), list.length) << list.name;
        std::set<int> ids;
        for (int i = 0; i < list.ids.size(); ++i)
        {
            EXPECT_NE (list.ids[i], 0) << list.name;
            EXPECT_FALSE (list.texts[i].isEmpty()) << list.name;
            ids.insert (list.ids[i]);
        }
        // Duplicate IDs collapse in the set, so equal sizes mean all IDs in the list are distinct.
        EXPECT_EQ ((int) ids.size(), list.ids.size()) << list.name;
    }

    // Counts: "None" is 1, each count n is n + 1.
    struct Count { const juce::StringArray& texts; const juce::Array<int>& ids; juce::String text; int id; };
    // IDs are not positions in general: "Vertical Slider" is at index 0 with ID 2 and "Round Dial"
    // at index 6 with ID 1, while font size "72" has ID 72.
    const Count counts[] = {
        { Catalogue::C_device64IOString, Catalogue::C_device64IOID, "None", 1 },
        { Catalogue::C_device64IOString, Catalogue::C_device64IOID, "1", 2 },
        { Catalogue::C_device64IOString, Catalogue::C_device64IOID, "64", 65 },
        { Catalogue::C_device128IOString, Catalogue::C_device128IOID, "128", 129 },
        { Catalogue::C_deviceEthernetIOString, Catalogue::C_deviceEthernetIOID, "8", 9 },
        { Catalogue::C_numOfDecimalString, Catalogue::C_numOfDecimalID, "3", 4 },
        { Catalogue::C_controlDialTypeString, Catalogue::C_controlDialTypeID, "Vertical Slider", 2 },
        { Catalogue::C_controlDialTypeString, Catalogue::C_controlDialTypeID, "Round Dial", 1 },
        { Catalogue::C_controlDialTypeString, Catalogue::C_controlDialTypeID, "Up/Donn Dial with Scale", 6 },
        { Catalogue::C_wallControlTypeString, Catalogue::C_wallControlTypeID, "Momentary ON/OFF Button", 6 },
        { Catalogue::C_firNumOfTapString, Catalogue::C_firNumOfTapID, "4096 Taps", 10 },
        { Catalogue::C_fontSizeString, Catalogue::C_fontSizeID, "72", 72 },
    };
    for (const auto& c : counts)
    {
        // indexOf gives -1 for a missing text; the ASSERT stops before ids[-1] would be read.
        const int index = c.texts.indexOf (c.text);
        ASSERT_GE (index, 0) << c.text;
        EXPECT_EQ (c.ids[index], c.id) << c.text;
    }
    EXPECT_EQ (Catalogue::C_controlDialTypeString[0], "Vertical Slider");
    EXPECT_EQ (Catalogue::C_controlDialTypeString.indexOf ("Round Dial"), 6);
    EXPECT_EQ (Catalogue::C_wallControlTypeString.indexOf ("Momentary ON/OFF Button"), 2);
    EXPECT_EQ (Catalogue::C_device64IOString[64], "64");

    // The text choices are label rows in the language current when the lists were built.
    EXPECT_EQ (Catalogue::C_masterEnableString, juce::StringArray (labelCell (269, 3), labelCell (721, 3)));
    EXPECT_EQ (Catalogue::C_miniButtonActionString, juce::StringArray (labelCell (781, 3), labelCell (780, 3)));
    // The second entry must not be this fixed English wording, so the list comes from the table
    // column and not a literal.
    EXPECT_NE (Catalogue::C_miniButtonActionString[1], "Act as action button");
    EXPECT_EQ (Catalogue::C_miniButtonActionID, (juce::Array<int> { 1, 2 }));
}

TEST (PropertyCatalogue, ASecondConstructionLeavesTablesAndListsAsTheFirstFilledThem)
{
    XTextTables::XsetCurrentLanguage (3);
    // Constructing the display fills the catalogue and sets C_initialized; property 1's name then
    // comes from label row 114 in column 3.
    auto first = std::make_unique<XObjectPropertyDisplay>();
    EXPECT_TRUE (Catalogue::C_initialized);
    const juce::String german = Catalogue::C_PropertyName[1];
    EXPECT_EQ (german, labelCell (114, 3));

    // The first display is destroyed and the language changed, so a rebuilding constructor would
    // show different text.
    first.reset();
    XTextTables::XsetCurrentLanguage (C_french);
    XObjectPropertyDisplay second;

    // The second construction keeps the column 3 name and tooltip, so filling happens only once
    // per process.
    EXPECT_EQ (Catalogue::C_PropertyName[1], german);
    EXPECT_EQ (Catalogue::C_PropertyTooltip[1], tooltipCell (44, 3));
    for (const auto& list : allLists())
    {
        EXPECT_EQ (list.texts.size(), list.length) << list.name;
        EXPECT_EQ (list.ids.size(), list.length) << list.name;
    }
    EXPECT_EQ (Catalogue::C_masterEnableString[0], labelCell (269, 3));
    // Restores language 0 so the change does not leak into code that runs afterwards in this
    // process.
    XTextTables::XsetCurrentLanguage (0);
}

TEST (PropertyCatalogue, CaptionsAndTooltipsFollowTheLanguageWithEnglishFallbackAndFixedSuffixes)
{
    for (int language = 0; language < C_languages; ++language)
    {
        SCOPED_TRACE (language);
        XTextTables::XsetCurrentLanguage ((juce::uint32) language);

        // With the English fallback, no property or group caption is empty in any language.
        for (int p = 0; p < Catalogue::C_numProperties; ++p)
            EXPECT_FALSE (Catalogue::XgetPropertyCaption (p).isEmpty()) << p;
        for (int g = 0; g < Catalogue::C_numGroups; ++g)
            EXPECT_FALSE (Catalogue::XgetGroupCaption (g).isEmpty()) << g;

        // Group 36 is a fixed literal that no language translates.
        EXPECT_EQ (Catalogue::XgetGroupCaption (36), "SuperUser");
        // Groups 25 and 26 share label row 102 and differ only by their core suffix.
        EXPECT_EQ (Catalogue::XgetGroupCaption (25), labelCell (102, language) + " (Core 1)");
        EXPECT_EQ (Catalogue::XgetGroupCaption (26), labelCell (102, language) + " (Core 2)");

        // Memory captions: the label row and "A" or "B".
        struct Memory { int property; int row; const char* suffix; };
        // Memory rows pair a label row with a suffix; e.g. property 49 is row 161 plus "B", and 58
        // has no suffix.
        const Memory memories[] = {
            { 46, 161, "A" }, { 49, 161, "B" }, { 50, 162, "A" }, { 53, 162, "B" },
            { 54, 722, "A" }, { 57, 722, "B" }, { 62, 161, "A" }, { 67, 722, "B" }, { 58, 163, "" },
        };
        for (const auto& m : memories)
            EXPECT_EQ (Catalogue::XgetPropertyCaption (m.property), labelCell (m.row, language) + m.suffix) << m.property;

        // Properties 113 to 136 are card slots 1 to 24: label row 338 followed by the slot number,
        // e.g. slot 24 is property 136.
        for (int slot = 1; slot <= 24; ++slot)
            EXPECT_EQ (Catalogue::XgetPropertyCaption (112 + slot), labelCell (338, language) + juce::String (slot));

        // Per-core tooltips carry "1." or "2."; the tooltip-less rows have none.
        EXPECT_EQ (Catalogue::XgetPropertyTooltip (44), tooltipCell (84, language) + "1.");
        EXPECT_EQ (Catalogue::XgetPropertyTooltip (45), tooltipCell (84, language) + "2.");
        EXPECT_EQ (Catalogue::XgetPropertyTooltip (46), tooltipCell (85, language) + "1.");
        EXPECT_EQ (Catalogue::XgetPropertyTooltip (47), tooltipCell (85, language) + "2.");
        // These 34 properties have no tooltip in any language.
        for (int p : unite ({ range (48, 59), range (63, 68), range (121, 136) }))
            EXPECT_TRUE (Catalogue::XgetPropertyTooltip (p).isEmpty()) << p;
        // Together with the empty set above, these ranges cover every index from 0 to 195 exactly
        // once.
        for (int p : unite ({ range (0, 47), range (60, 62), range (69, 120), range (137, 195) }))
            EXPECT_FALSE (Catalogue::XgetPropertyTooltip (p).isEmpty()) << p;
        // Card slots 1 and 8 show the same tooltip.
        EXPECT_EQ (Catalogue::XgetPropertyTooltip (113), Catalogue::XgetPropertyTooltip (120));
    }

    XTextTables::XsetCurrentLanguage (0);
    EXPECT_EQ (Catalogue::XgetPropertyCaption (VELMAR_PROP_CARD_SLOT_24), "Card Slot 24");
    EXPECT_EQ (Catalogue::XgetPropertyCaption (VELMAR_PROP_INSTRUCTION_MEM_B_CORE_2), "Instruction Mem B");
    EXPECT_EQ (Catalogue::XgetGroupCaption (25), "Resource Usage (Core 1)");
    EXPECT_EQ (Catalogue::XgetPropertyTooltip (45), "DSP processing resource usage (MIPS) in core 2.");
    // An index past the table or below zero returns an empty caption instead of failing.
    EXPECT_TRUE (Catalogue::XgetPropertyCaption (196).isEmpty());
    EXPECT_TRUE (Catalogue::XgetGroupCaption (-1).isEmpty());
}

TEST (PropertyCatalogue, ItalianShowsEveryCaptionAndTooltipInEnglish)
{
    // Language 0 runs first, so the English texts exist before the Italian ones are compared with
    // them.
    for (int language : { 0, C_italian })
    {
        XTextTables::XsetCurrentLanguage ((juce::uint32) language);
        juce::StringArray texts;
        for (int p = 0; p < Catalogue::C_numProperties; ++p)
            texts.add (Catalogue::XgetPropertyCaption (p) + "|" + Catalogue::XgetPropertyTooltip (p));
        for (int g = 0; g < Catalogue::C_numGroups; ++g)
            texts.add (Catalogue::XgetGroupCaption (g));

        // Static so the English texts gathered on the first pass survive into the second; a plain
        // local would be recreated empty.
        static juce::StringArray english;
        if (language == 0)
            english = texts;
        else
            EXPECT_EQ (texts, english);
    }
    XTextTables::XsetCurrentLanguage (0);
}

TEST (PropertyCatalogue, AnUntranslatedCaptionFallsBackToEnglishBesideTranslatedNeighbours)
{
    // The catalogue is filled while French is current, so its names come from the French column.
    XTextTables::XsetCurrentLanguage (C_french);
    Catalogue::XinitialiseCatalogue();

    // French has no text for "Cable Color" (41) but has one for "Length" (39), and no tooltips.
    EXPECT_EQ (Catalogue::C_PropertyName[41], "Cable Color");
    // Property 39 takes the French cell of label row 447, while property 41 falls back to the
    // English caption.
    EXPECT_EQ (Catalogue::C_PropertyName[39], XLabelText::C_LabelText[447][C_french]);
    EXPECT_NE (Catalogue::C_PropertyName[39], "Length");
    // The group 36 literal stays the same in French as well.
    EXPECT_EQ (Catalogue::C_GroupName[36], "SuperUser");
    EXPECT_EQ (Catalogue::C_PropertyTooltip[0], "Object internal unique ID to identify the object within its parent.");
    // Restores language 0 for whatever runs later in this process.
    XTextTables::XsetCurrentLanguage (0);
}

} // namespace propertycataloguetest
