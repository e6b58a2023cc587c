/*
 * Checks, in a fresh process, the start values of the editors' shared static tables: the copy
 * buffer, the library category keywords, labels and order, the property sheet's captions and
 * option lists, and the scheduler's date and recurrence lists. It then shows the two points where
 * tables change. Building the first XObjectPropertyDisplay fills the property captions and option
 * lists. Building the library tree through the fixture's make() fills the excluded-category list.
 * The checks before those points hold only while nothing in the process has yet built a sheet or a
 * tree.
 */
#include "editors/LibraryTestSupport.h"
#include "editors/XBaseEditor.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XSchedulerTable.h"
#include "gui/surface/XSelectableDisplay.h"
#include <functional>

namespace editorstatictablestest
{

using namespace librarytest;

// The editing unit's shared tables as the process starts (each test runs in a process of its
// own), and the two category lists once the library tree has been built.
TEST_F (LibraryFixture, EditorStaticTablesHoldTheirStartValues)
{
    // Nothing has been copied yet, so the buffer shared by all editors starts empty.
    EXPECT_TRUE (XBaseEditor::C_globalCopyBuffer.isEmpty());

    // The category keywords, index by index.
    const char* const keywords[] = {
        "Velmar", "ORVANE", "VANTREL", "VELMAR_IO", "KALIMBRE", "QEV", "ZYR", "VELMAR_PQ", "PROCESSOR",
        "AUDIO_PROCESSOR", "VIDEO_PROCESSOR", "DANTE_INTERFACE", "MIXING_DEVICE", "AMPLIFIER", "MIC", "SPEAKER",
        "MEDIA_CENTER", "CONTROL", "NETWORK", "CONFERENCING", "SPECIAL_PURPOSE", "SIGNALS", "AUDIO_METERS",
        "DELAYS", "EQUALIZERS", "FILTERS", "MIXERS", "DYNAMICS", "GENERATORS", "LOGICS", "CONTROLS", "SLIDERS",
        "TOGGLES", "METERS", "DIALS", "3RD_PARTY_CONTROL", "CTL_NETWORKIO", "CTL_LOGICS", "CTL_PERCENTS",
        "CTL_NUMERICS", "CTL_BINARYS", "CTL_CONVERTORS", "CTL_FEEDBACK", "CTL_UI", "CTL_SCRIPT", "USER_DEFINED",
        "DRAWING_ELEMENTS", "IMAGE_ELEMENTS", "OTHERS", "HIDDEN"
    };
    // Fails the build if the keyword list and the category count drift apart, so the index loop
    // below cannot read past either array.
    static_assert (std::size (keywords) == XComponentSelectionDisplay::C_numCategories);
    const juce::StringArray categories (XComponentSelectionDisplay::C_categories, XComponentSelectionDisplay::C_numCategories);
    for (int i = 0; i < XComponentSelectionDisplay::C_numCategories; ++i)
    {
        EXPECT_EQ (categories[i], keywords[i]) << i;
        // Looking each keyword back up by its text returns its own index, which holds only if no
        // keyword appears twice earlier in the table.
        EXPECT_EQ (categories.indexOf (keywords[i]), i) << keywords[i];
    }
    // Matched exactly and with case; words of no category have no index.
    for (const char* other : { "GENERIC", "I/O", "velmar", "Orvane", "VANTREL ", "" })
        EXPECT_EQ (categories.indexOf (other, false), -1) << other;
    // The third series is captioned by its name and " Processors", and its branch follows the
    // maker's first series.
    EXPECT_EQ (XLabelText::get (XComponentSelectionDisplay::C_categoriesLabels[2]), "Vantrel Processors");
    EXPECT_EQ (XComponentSelectionDisplay::C_categoriesDisplayOrder[2], 101);

    // Before make() both lists are empty; the loop at the end shows which of them building the
    // tree fills.
    EXPECT_TRUE (XComponentSelectionDisplay::C_excludeDeviceCategory.isEmpty());
    EXPECT_TRUE (XComponentSelectionDisplay::C_emptyCategory.isEmpty());

    // The property sheet's captions and option lists stay empty until the first sheet is built.
    using D = XObjectPropertyDisplay;
    // The flag stays false until an XObjectPropertyDisplay is constructed, and the captions and
    // lists below are filled only then.
    EXPECT_FALSE (D::C_initialized);
    for (int g = 0; g < D::C_numGroups; ++g)
        EXPECT_TRUE (D::C_GroupName[g].isEmpty()) << g;
    for (int p = 0; p < D::C_numProperties; ++p)
        EXPECT_TRUE (D::C_PropertyName[p].isEmpty()) << p;
    const std::pair<const juce::StringArray*, const juce::Array<int>*> optionLists[] = {
        { &D::C_fontSizeString, &D::C_fontSizeID }, { &D::C_meterNumLEDString, &D::C_meterNumLEDID },
        { &D::C_controlPageButtonTypeString, &D::C_controlPageButtonTypeID },
        { &D::C_controlDialTypeString, &D::C_controlDialTypeID }, { &D::C_controlMeterTypeString, &D::C_controlMeterTypeID },
        { &D::C_controlButtonTypeString, &D::C_controlButtonTypeID }, { &D::C_controlLineTypeString, &D::C_controlLineTypeID },
        { &D::C_controlLineThicknessString, &D::C_controlLineThicknessID }, { &D::C_device64IOString, &D::C_device64IOID },
        { &D::C_device128IOString, &D::C_device128IOID }, { &D::C_deviceEthernetIOString, &D::C_deviceEthernetIOID },
        { &D::C_3rdPartyTransportString, &D::C_3rdPartyTransportID }, { &D::C_firNumOfTapString, &D::C_firNumOfTapID },
        { &D::C_wallControlTypeString, &D::C_wallControlTypeID }, { &D::C_numOfDecimalString, &D::C_numOfDecimalID },
        { &D::C_masterEnableString, &D::C_masterEnableID }, { &D::C_miniButtonActionString, &D::C_miniButtonActionID },
    };
    // Seventeen pairs are listed; a row added here or dropped from here breaks the build until the
    // count is changed to match.
    static_assert (std::size (optionLists) == 17);
    for (const auto& [texts, ids] : optionLists)
    {
        EXPECT_TRUE (texts->isEmpty());
        EXPECT_TRUE (ids->isEmpty());
    }

    // The scheduler's option lists against their rules.
    auto twoDigits = [] (int i) { return juce::String (i).paddedLeft ('0', 2); };
    const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const char* const recurrences[] = { "One Time", "Daily", "Weekly", "Monthly", "Yearly" };
    // One scheduler list: its two arrays, its length including any closing N/A entry, and
    // functions giving the expected text and ID at each index.
    struct List
    {
        const char* name;
        const juce::String* texts;
        const int* ids;
        int count;
        std::function<juce::String (int)> text;
        std::function<int (int)> id;
        bool endsNotApplicable;
    };
    // Each count includes the N/A entry where there is one: 51 years are 2015 to 2064 plus N/A,
    // and 13 months, 32 days, 25 hours and 61 minutes are built the same way, while the 5
    // recurrences have no N/A.
    const List lists[] = {
        { "year", XSchedulerTable::C_yearList, XSchedulerTable::C_yearID, 51,
          [] (int i) { return juce::String (2015 + i); }, [] (int i) { return 2015 + i; }, true },
        { "month", XSchedulerTable::C_monthList, XSchedulerTable::C_monthID, 13,
          [&] (int i) { return juce::String (months[i]); }, [] (int i) { return i + 1; }, true },
        { "day", XSchedulerTable::C_dayList, XSchedulerTable::C_dayID, 32,
          [] (int i) { return juce::String (i + 1); }, [] (int i) { return i + 1; }, true },
        { "hour", XSchedulerTable::C_hourList, XSchedulerTable::C_hourID, 25, twoDigits, [] (int i) { return i + 1; }, true },
        { "minute", XSchedulerTable::C_minList, XSchedulerTable::C_minID, 61, twoDigits, [] (int i) { return i + 1; }, true },
        { "recurrence", XSchedulerTable::C_recurringList, XSchedulerTable::C_recurringID, 5,
          [&] (int i) { return juce::String (recurrences[i]); }, [] (int i) { return i + 1; }, false },
    };
    for (const auto& list : lists)
    {
        SCOPED_TRACE (list.name);
        // Only the real values are checked against the rules; for the year list that is indices 0
        // to 49.
        const int values = list.endsNotApplicable ? list.count - 1 : list.count;
        for (int i = 0; i < values; ++i)
        {
            EXPECT_EQ (list.texts[i], list.text (i)) << i;
            EXPECT_EQ (list.ids[i], list.id (i)) << i;
            // No value uses ID 0, so the IDs start at 1 even where the text starts at 00.
            EXPECT_NE (list.ids[i], 0) << i;
        }
        if (list.endsNotApplicable)
        {
            // In every list that has one, the last slot is N/A with ID 9999.
            EXPECT_EQ (list.texts[list.count - 1], "N/A");
            EXPECT_EQ (list.ids[list.count - 1], 9999);
        }
    }
    EXPECT_EQ (XSchedulerTable::C_yearList[49], "2064");
    // Text and ID are offset by one: the hour "00" has ID 1, so an hour's ID is its value plus
    // one, and minutes follow the same rule.
    EXPECT_EQ (XSchedulerTable::C_hourList[0], "00");
    EXPECT_EQ (XSchedulerTable::C_hourID[0], 1);

    EXPECT_EQ (XSelectableDisplay::C_emptyName, "No Name");

    // The first sheet fills the captions and lists; a pair's texts and IDs match in length.
    {
        // The sheet lives only in this block; the tables it fills are static and outlive it.
        XObjectPropertyDisplay sheet;
        EXPECT_TRUE (D::C_initialized);
        EXPECT_EQ (D::C_PropertyName[VELMAR_PROP_X], "X");
        for (const auto& [texts, ids] : optionLists)
        {
            EXPECT_FALSE (texts->isEmpty());
            // The option text at index i goes with the ID at index i, so the two arrays of a pair
            // must match in length.
            EXPECT_EQ (texts->size(), ids->size());
        }
    }

    // Building the library tree fills the excluded categories and leaves the empty list empty,
    // however often it is built.
    for (int build = 0; build < 2; ++build)
    {
        make();
        EXPECT_EQ (XComponentSelectionDisplay::C_excludeDeviceCategory,
                   juce::StringArray ({ "GENERIC", "DRAWING_ELEMENTS", "USER_DEFINED" }));
        EXPECT_TRUE (XComponentSelectionDisplay::C_emptyCategory.isEmpty());
    }
}

} // namespace editorstatictablestest
