/*
 * Checks how the panel control kinds write and read their element attributes, copy one another
 * through XobjectClone, and handle property edits. The mini button writes its own attributes, and
 * the mini dial ignores the button-only ones while still being reachable through
 * XPanelControlBinding. For the CAN controls, the element's number is cut to 8 bits and is written
 * only when it is non-zero. Each test builds objects with make or load from the KindsTest fixture
 * and compares the text that elementText produces.
 */
#include "controls/ControlKindsTestSupport.h"
#include "controls/XControlCANControlComponent.h"
#include "controls/XControlMiniControlComponent.h"
#include "localisation/XTextTables.h"

namespace xcontrolpanelfamiliestest
{

using namespace kindstest;

namespace
{
    class XControlPanelFamiliesTest : public KindsTest {};
}

TEST_F (XControlPanelFamiliesTest, MiniButtonWritesItsTwoAttributesAfterTwoBlanks)
{
    auto button = make<XControlMiniButtonComponent> (C_miniButtonID);
    // A controllerId of 3 fits in 8 bits, so it should come back unchanged in the CONTROLLER_ID
    // attribute.
    button->controllerId = 3;
    // The quotes and the ampersand must be escaped as &quot; and &amp; in the written element, and
    // restored on load.
    button->miniLabel = "Mute \"A\" & B";
    button->reverse = 1;
    button->asAction = true;
    const auto text = elementText (*button);
    // REVERSE and AS_ACTION are each preceded by two spaces, so the expected text has to match
    // that spacing exactly.
    EXPECT_TRUE (text.contains (" CONTROLLER_ID=\"3\" MINI_LABEL=\"Mute &quot;A&quot; &amp; B\"  REVERSE=\"1\"  AS_ACTION=\"TRUE\"")) << text;

    // Loading the written text back shows that the escaping round-trips and that both button
    // attributes are read.
    auto again = load<XControlMiniButtonComponent> (text);
    EXPECT_EQ (again->miniLabel, button->miniLabel);
    EXPECT_EQ (again->reverse, 1);
    EXPECT_TRUE (again->asAction);
}

TEST_F (XControlPanelFamiliesTest, MiniDialNeverReadsOrWritesTheButtonAttributes)
{
    // The element carries the button attributes and a CONTROLLER_ID of 256, which is out of 8-bit
    // range.
    auto dial = load<XControlMiniDialComponent> ("<COMPONENT DEF_ID=\"113001\" CONTROLLER_ID=\"256\" REVERSE=\"1\" AS_ACTION=\"TRUE\" MINI_LABEL=\"Dial 1\"/>");
    ASSERT_NE (dial, nullptr);
    EXPECT_EQ (dial->controllerId, 0);   // 256 keeps its low 8 bits
    EXPECT_EQ (dial->reverse, 0);
    // After the load cut the id to 0, no CONTROLLER_ID is written, and the two button attributes
    // are left out entirely.
    const auto text = elementText (*dial);
    EXPECT_FALSE (text.contains ("REVERSE"));
    EXPECT_FALSE (text.contains ("AS_ACTION"));
    EXPECT_FALSE (text.contains ("CONTROLLER_ID"));
    EXPECT_TRUE (text.contains (" MINI_LABEL=\"Dial 1\""));
    // Pages re-bind it through the control's binding interface.
    XBaseObject* object = dial.get();
    EXPECT_NE (dynamic_cast<XPanelControlBinding*> (object), nullptr);
}

TEST_F (XControlPanelFamiliesTest, CloneOfAMiniButtonKeepsTheTargetsActionChoice)
{
    auto a = make<XControlMiniButtonComponent> (C_miniButtonID);
    a->controllerId = 4;
    a->miniLabel = "B";
    a->reverse = 1;
    a->asAction = true;
    auto b = make<XControlMiniButtonComponent> (C_miniButtonID);
    // XobjectClone copies the id, the label and reverse, but b keeps its own asAction, which is
    // still false.
    a->XobjectClone (b.get(), false);
    EXPECT_EQ (b->controllerId, 4);
    EXPECT_EQ (b->miniLabel, "B");
    EXPECT_EQ (b->reverse, 1);
    EXPECT_FALSE (b->asAction);

    LogCapture log;
    auto can = make<XControlCANButtonComponent> (C_canButtonID);
    // A CAN button is not a mini control, so the clone is refused and only a log line records it.
    a->XobjectClone (can.get(), false);
    auto lines = log.lines();
    EXPECT_TRUE (lines.contains ("XControlMiniControlComponent::XobjectClone: Invalid object type!"));
}

TEST_F (XControlPanelFamiliesTest, MiniButtonActionChoiceSetsTheValueButReportsNotTaken)
{
    auto button = make<XControlMiniButtonComponent> (C_miniButtonID);
    // With minValue at -20, choosing the action form should set configuredValue to that minimum.
    button->minValue = -20;
    button->modified = false;
    juce::var action (XLabelText::get (780));
    // The call returns false even though the choice was applied, and modified stays false
    // afterwards.
    EXPECT_FALSE (button->XupdatePropertyAttributes (VELMAR_PROP_ACT_AS_ACTION_BUTTON, action));
    EXPECT_TRUE (button->asAction);
    EXPECT_EQ (button->configuredValue, -20);
    juce::var toggle (XLabelText::get (781));
    // Switching back to toggle clears asAction and sets configuredValue to -1.
    EXPECT_FALSE (button->XupdatePropertyAttributes (VELMAR_PROP_ACT_AS_ACTION_BUTTON, toggle));
    EXPECT_FALSE (button->asAction);
    EXPECT_EQ (button->configuredValue, -1);
    EXPECT_FALSE (button->modified);

    juce::var yes (true);
    // Unlike the action choice, an invert edit or a label edit is reported as taken and marks the
    // button modified.
    EXPECT_TRUE (button->XupdatePropertyAttributes (VELMAR_PROP_INVERT, yes));
    EXPECT_EQ (button->reverse, 1);
    juce::var label ("Lbl");
    EXPECT_TRUE (button->XupdatePropertyAttributes (VELMAR_PROP_LABEL_TEXT, label));
    EXPECT_EQ (button->miniLabel, "Lbl");
    EXPECT_TRUE (button->modified);
}

TEST_F (XControlPanelFamiliesTest, CANControlNumber)
{
    struct Case { const char* element; int id; const char* written; };
    const Case cases[] = {
        { "<COMPONENT DEF_ID=\"113004\"/>", 0, nullptr },
        { "<COMPONENT DEF_ID=\"113005\" CONTROL_ID=\"17\"/>", 17, " CONTROL_ID=\"17\"" },
        { "<COMPONENT DEF_ID=\"113004\" CONTROL_ID=\"-1\"/>", 255, " CONTROL_ID=\"255\"" },
    };
    for (const auto& c : cases)
    {
        auto control = load<XControlCANControlComponent> (c.element);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->controlId, c.id) << c.element;
        const auto text = elementText (*control);
        EXPECT_EQ (text.contains ("CONTROL_ID"), c.written != nullptr) << text;
        if (c.written != nullptr)
        {
            EXPECT_TRUE (text.contains (c.written)) << text;
        }
    }
    auto a = make<XControlCANButtonComponent> (C_canButtonID);
    a->controlId = 9;
    auto b = make<XControlCANDialComponent> (C_canDialID);
    // Cloning a CAN button into a CAN dial is accepted, and controlId is copied across the two
    // kinds.
    a->XobjectClone (b.get(), false);
    EXPECT_EQ (b->controlId, 9);
}

} // namespace xcontrolpanelfamiliestest
