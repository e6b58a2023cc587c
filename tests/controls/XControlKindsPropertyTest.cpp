/*
 * Checks which property record ids each control kind publishes, compared with a preset-update
 * control given the same binding. It also checks the values and read-only flags of records for a
 * bound slot control and a small-panel button. The differences are computed in both directions
 * with std::set_difference, giving the records a kind adds and the records it drops.
 */
#include "controls/ControlKindsTestSupport.h"
#include "controls/XControlMiniControlComponent.h"
#include "controls/XControlPresetButtonComponent.h"
#include "controls/XControlTolvaControlComponent.h"
#include "localisation/XTextTables.h"

namespace xcontrolkindspropertytest
{

using namespace kindstest;

namespace
{
    class XControlKindsPropertyTest : public KindsTest {};

    // std::set_difference needs both inputs sorted ascending. Its output is in ascending order,
    // which is why the expected lists are written that way.
    std::vector<int> difference (const std::vector<int>& a, const std::vector<int>& b)
    {
        std::vector<int> result;
        std::set_difference (a.begin(), a.end(), b.begin(), b.end(), std::back_inserter (result));
        return result;
    }
}

TEST_F (XControlKindsPropertyTest, EachKindAddsAndDropsItsOwnRecordsOnTopOfTheBase)
{
    struct Case
    {
        const char* name;
        VelmarObjectID id;
        std::function<void (XControlBaseComponent&)> setUp;
        std::vector<int> added;     // compared with a plain control of the same settings
        std::vector<int> dropped;
    };
    // Gives a control one address of its own; the same binding is applied to the plain control so
    // that records driven by binding cancel out.
    auto bind = [] (XControlBaseComponent& c) { c.parameterIds.add (ownAddress (1, "GAIN___0", 0).release()); };
    // Builds a setUp that optionally binds and then sets the slot's action type.
    auto tolva = [bind] (int type, bool bound)
    {
        return [=] (XControlBaseComponent& c)
        {
            if (bound)
                bind (c);
            dynamic_cast<XControlTolvaControlComponent&> (c).actionType = type;
        };
    };
    auto mini = [] (bool action) { return [=] (XControlBaseComponent& c) { dynamic_cast<XControlMiniButtonComponent&> (c).asAction = action; }; };
    // Each case gives the records a kind adds to and drops from the plain control's list. The
    // graph and the preset update itself match it exactly.
    const Case cases[] = {
        { "graph", C_graphID, {}, {}, {} },
        { "slot without binding", C_tolvaID, tolva (0, false), { 33 }, { 23, 24, 25, 95 } },
        { "bound toggle slot", C_tolvaID, tolva (1, true), { 32, 33, 78, 79, 175, 179 }, { 23, 24, 25, 95 } },
        { "bound momentary slot", C_tolvaID, tolva (5, true), { 32, 33, 78, 79, 175, 179 }, { 23, 24, 25, 95 } },
        { "bound action slot", C_tolvaID, tolva (2, true), { 26, 33, 175, 179 }, { 23, 24, 25, 95 } },
        { "bound slider slot", C_tolvaID, tolva (3, true), { 33, 175, 179 }, { 95 } },
        { "bound selection slot", C_tolvaID, tolva (4, true), { 33, 175, 179 }, { 23, 24, 25, 95 } },
        { "small-panel dial", C_miniDialID, {}, { 33 }, { 95 } },
        { "small-panel toggle button", C_miniButtonID, mini (false), { 28, 32, 33 }, { 23, 24, 25, 95 } },
        { "small-panel action button", C_miniButtonID, mini (true), { 26, 28, 32, 33 }, { 23, 24, 25, 95 } },
        { "CAN button", C_canButtonID, {}, {}, { 95 } },
        { "CAN dial", C_canDialID, {}, {}, { 95 } },
        { "preset button", C_presetButtonID, {}, {}, { 23, 24, 25 } },
        { "preset update", C_presetUpdateID, {}, {}, {} },
        { "text box", C_textBoxID, {}, {}, {} },
        { "logic text box", C_ctlTextBoxID, {}, {}, {} },
        { "logic text editor", C_ctlTextEditorID, {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto control = make<XControlBaseComponent> (c.id);
        // The preset-update kind is the baseline; its own case shows it adds and drops nothing.
        auto plain = make<XControlBaseComponent> (C_presetUpdateID);
        if (c.setUp)
        {
            c.setUp (*control);
            // The plain control is bound only when the case bound the control, so both lists are
            // compared under the same binding.
            if (! control->parameterIds.isEmpty())
                bind (*plain);
        }
        XPropertyDataList mine, base;
        EXPECT_TRUE (control->XloadPropertyAttributes (mine, true, true));
        // Only the baseline's list is used here; its return value is not checked.
        plain->XloadPropertyAttributes (base, true, true);
        EXPECT_EQ (difference (published (mine), published (base)), c.added);
        EXPECT_EQ (difference (published (base), published (mine)), c.dropped);
    }
}

TEST_F (XControlKindsPropertyTest, RecordValuesAndTheReadOnlyRule)
{
    auto slot = make<XControlTolvaControlComponent> (C_tolvaID);
    slot->parameterIds.add (ownAddress (1, "GAIN___0", 0).release());
    slot->actionType = 1;
    slot->reverse = 2;
    slot->tolvaLabel = "Zone";
    slot->advance = true;
    struct Case { bool editing, drag, nonEditable, readOnly; };
    // A record is read-only unless editing and dragging are both on and the slot is editable; only
    // the first case is writable.
    const Case cases[] = { { true, true, false, false }, { true, false, false, true }, { false, true, false, true }, { true, true, true, true } };
    for (const auto& c : cases)
    {
        slot->nonEditable = c.nonEditable;
        XPropertyDataList list;
        slot->XloadPropertyAttributes (list, c.editing, c.drag);
        EXPECT_EQ (list.slots[33].readOnly, c.readOnly);
        EXPECT_EQ (list.slots[175].readOnly, c.readOnly);
        // The record values follow the slot's fields the same way in every case, whatever the
        // read-only flag.
        EXPECT_EQ (recordValue (list, 33).toString(), "Zone");
        EXPECT_EQ ((int) recordValue (list, 175), 2);
        EXPECT_TRUE ((bool) recordValue (list, 179));
        EXPECT_FALSE ((bool) recordValue (list, 32));   // 2 shows as not inverted
    }

    auto button = make<XControlMiniButtonComponent> (C_miniButtonID);
    XPropertyDataList list;
    button->XloadPropertyAttributes (list, true, true);
    // A toggle button shows label text 781; set as an action button it shows 780.
    EXPECT_EQ (recordValue (list, 28).toString(), XLabelText::get (781));
    button->asAction = true;
    button->configuredValue = 5;
    XPropertyDataList action;
    button->XloadPropertyAttributes (action, true, true);
    EXPECT_EQ (recordValue (action, 28).toString(), XLabelText::get (780));
    // Record 26 holds the display string of the configured value 5.
    EXPECT_EQ (recordValue (action, 26).toString(), button->XgetDSPDisplayStirngFromDisplayRawValue (5));
}

} // namespace xcontrolkindspropertytest
