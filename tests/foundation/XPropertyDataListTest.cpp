/*
 * Checks XPropertyDataList, a table of slots where a new list's slot i holds property ID i, so the
 * indexes used here (1, 5, 22, 23, 24) are those of the IDs published. XaddPropertyData publishes
 * a value into a slot and merges repeat publications, XsetPropertyOptions narrows a slot's option
 * lists, and XresetPropertyData or XclearPropertyData empty one slot or all of them. Each test
 * builds its own list, so no state carries over between tests.
 */
#include <gtest/gtest.h>
#include "foundation/XPropertyDataList.h"

namespace xpropertydatalisttest
{

namespace
{
    const auto kName = VELMAR_PROP_NAME;
    const auto kWidth = VELMAR_PROP_WIDTH;
}

TEST (XPropertyDataList, NewListIsEmptyWithSlotIndexes)
{
    XPropertyDataList list;
    EXPECT_FALSE (list.anyMultiple);
    for (int i = 0; i < VELMAR_PROPERTY_ID_COUNT; ++i)
    {
        EXPECT_EQ (i, list.slots[i].propertyID);
        EXPECT_FALSE (list.slots[i].present || list.slots[i].multiple || list.slots[i].readOnly
                      || list.slots[i].sameValue || list.slots[i].optionsSet || list.slots[i].differed);
    }
}

TEST (XPropertyDataList, PublishersMerge)
{
    XPropertyDataList list;
    list.XaddPropertyData (kName, false, "Gain");
    EXPECT_TRUE (list.slots[1].present);
    EXPECT_TRUE (list.slots[1].sameValue);
    EXPECT_FALSE (list.slots[1].multiple);
    EXPECT_FALSE (list.anyMultiple);

    // A second publication of an equal value marks the slot multiple and raises the list-wide
    // anyMultiple, while sameValue stays true and differed stays false.
    list.XaddPropertyData (kName, false, "Gain");
    EXPECT_TRUE (list.slots[1].multiple);
    EXPECT_TRUE (list.slots[1].sameValue);
    EXPECT_FALSE (list.slots[1].differed);
    EXPECT_TRUE (list.anyMultiple);

    // 5, 6, 5: the last comparison counts; the first value stays.
    list.XaddPropertyData (kWidth, true, 5);
    list.XaddPropertyData (kWidth, false, 6);
    EXPECT_FALSE (list.slots[5].sameValue);
    list.XaddPropertyData (kWidth, false, 5);
    EXPECT_TRUE (list.slots[5].sameValue);
    // ... while the sticky mark remembers that 6 differed.
    EXPECT_TRUE (list.slots[5].differed);
    // The later calls pass false for readOnly, yet the slot keeps the true of the first call along
    // with its value 5.
    EXPECT_EQ (5, (int) list.slots[5].value);
    EXPECT_TRUE (list.slots[5].readOnly);

    // Clearing resets every slot's flags and anyMultiple, so the next publication counts as a
    // first one again: its 9 and its false readOnly are taken as given.
    list.XclearPropertyData();
    EXPECT_FALSE (list.anyMultiple);
    EXPECT_FALSE (list.slots[5].present || list.slots[5].readOnly || list.slots[5].multiple || list.slots[5].differed);
    list.XaddPropertyData (kWidth, false, 9);
    EXPECT_EQ (9, (int) list.slots[5].value);
    EXPECT_FALSE (list.slots[5].readOnly);

    // Property IDs outside the table are ignored.
    list.XaddPropertyData ((VelmarPropertyID) 196, false, 1);
    // The test passes as long as these calls return; no slot is checked afterwards.
    list.XaddPropertyData ((VelmarPropertyID) -1, false, 1);
    list.XsetPropertyOptions ((VelmarPropertyID) 500, { "A" }, { 1 });
}

TEST (XPropertyDataList, OptionListsNarrow)
{
    XPropertyDataList list;
    const auto p = VELMAR_PROP_FONT_SIZE;
    list.XsetPropertyOptions (p, { "A", "B", "C" }, { 1, 2, 3 });
    // Narrowing keeps the names found in both lists, in the first list's order and with the first
    // list's IDs: {A,B,C}/{1,2,3} against {C,A} leaves {A,C}/{1,3}, and the new IDs 9 and 8 are
    // dropped.
    list.XsetPropertyOptions (p, { "C", "A" }, { 9, 8 });
    EXPECT_EQ (juce::StringArray ({ "A", "C" }), list.slots[22].optionNames);
    EXPECT_EQ (juce::Array<int> ({ 1, 3 }), list.slots[22].optionIDs);

    // Names match case-sensitively, so "a" matches nothing and both lists end empty, yet
    // optionsSet stays true.
    list.XsetPropertyOptions (p, { "a", "X" }, {});
    EXPECT_TRUE (list.slots[22].optionNames.isEmpty());
    EXPECT_TRUE (list.slots[22].optionIDs.isEmpty());
    EXPECT_TRUE (list.slots[22].optionsSet);

    const auto q = VELMAR_PROP_UI_MAX_VALUE;
    // Only A has an ID here, so after narrowing to {A,C} the name C comes out with ID 0.
    list.XsetPropertyOptions (q, { "A", "B", "C" }, { 4 });
    list.XsetPropertyOptions (q, { "A", "C" }, { 1, 2 });
    EXPECT_EQ (juce::StringArray ({ "A", "C" }), list.slots[23].optionNames);
    EXPECT_EQ (juce::Array<int> ({ 4, 0 }), list.slots[23].optionIDs);
}

TEST (XPropertyDataList, RangePartStartsEmptyAndEmptiesWithItsSlot)
{
    auto expectEmptyRange = [] (const XPropertyData& slot)
    {
        EXPECT_FALSE (slot.rangeSet);
        EXPECT_EQ (slot.rangeMax, 2147483647);
        // The minimum is the negated INT_MAX, one above INT_MIN.
        EXPECT_EQ (slot.rangeMin, -2147483647);
        EXPECT_EQ (slot.rangeExtra, 0);
    };
    XPropertyDataList list;
    for (const auto& slot : list.slots)
        expectEmptyRange (slot);

    auto fill = [&list] (int index)
    {
        auto& slot = list.slots[index];
        list.XaddPropertyData ((VelmarPropertyID) index, false, 3);
        slot.rangeSet = true;
        slot.rangeMax = 10;
        slot.rangeMin = -10;
        slot.rangeExtra = 2;
    };
    fill (23);
    fill (24);
    // Publishing again leaves the range as it is.
    list.XaddPropertyData (VELMAR_PROP_UI_MAX_VALUE, false, 4);
    EXPECT_TRUE (list.slots[23].rangeSet);
    EXPECT_EQ (list.slots[23].rangeMax, 10);

    // Resetting one ID empties only that slot's range; slot 24 keeps its range until the whole
    // list is cleared.
    list.XresetPropertyData (VELMAR_PROP_UI_MAX_VALUE);
    expectEmptyRange (list.slots[23]);
    EXPECT_TRUE (list.slots[24].rangeSet);
    list.XclearPropertyData();
    expectEmptyRange (list.slots[24]);
}

} // namespace xpropertydatalisttest
