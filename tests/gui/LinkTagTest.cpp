/*
 * Tests how canvas links become wire tags: the popup a link offers, breaking it into a tag with a
 * prompted name, sharing or refusing names, renaming, resuming a plain wire, and deleting.
 * TagFixture joins two blocks with three links before building the editor, then maps each link
 * model to its GUI link. Tests drive popup actions on the GUI link and check the model fields. The
 * prompt member gives scripted answers and records each dialog shown. Tag drawing catches up with
 * the model later, so tests pump the message loop before checking labels.
 */
#include "gui/CanvasTestSupport.h"

namespace linktagtest
{

using namespace canvastest;

namespace
{
    struct TagFixture : CanvasFixture
    {
        void SetUp() override
        {
            CanvasFixture::SetUp();
            a = &addBlock (0, 2, -5, 15);
            b = &addBlock (3, 0, 297, 15, 100, 80, 1);   // inputs 0-2, in/out 3
            // first and second share a's output 0, so they share one tag name; other leaves output
            // 1 and holds the competing name.
            first = link (*a, 0, *b, 0);
            second = link (*a, 0, *b, 1);
            other = link (*a, 1, *b, 2);
            makeEditor();
            // The map is filled only here, so links made later in a test, such as toInOut, must be
            // found through their pin.
            for (auto* l : editor->getChildren())
                if (auto* g = dynamic_cast<XGUILink*> (l))
                    guiLinks.set (g->model, g);
        }

        // juce::HashMap returns a default value, here nullptr, for a model with no entry.
        XGUILink* gui (XLink* model) { return guiLinks[model]; }

        juce::StringArray menuOf (XGUILink* link)
        {
            juce::PopupMenu menu;
            EXPECT_TRUE (link->XpreparePopup (&menu));
            juce::StringArray items;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                items.add (it.getItem().isSeparator ? juce::String ("--") : juce::String (it.getItem().itemID) + " " + it.getItem().text);
            return items;
        }

        void waitForTag (XLink* model, bool on)
        {
            // tagMode is not set in the same call as isTag, so this waits for it and fails the
            // test if the 5000 limit passes first.
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return gui (model)->tagMode == on; }, 5000));
        }

        BlockModel* a = nullptr;
        BlockModel* b = nullptr;
        XLink* first = nullptr;
        XLink* second = nullptr;
        XLink* other = nullptr;
        juce::HashMap<XComponent*, XGUILink*> guiLinks;
    };
}

TEST_F (TagFixture, ThePopupOffersTagsForTheOneSelectedOrdinaryLinkInEditMode)
{
    editor->XguiLinkSingleSelectRequestHandler (gui (first));
    EXPECT_EQ (menuOf (gui (first)), juce::StringArray ({ "110 Break wire into wire tag", "--", "40 Delete" }));

    editor->XguiLinkMultipleSelectRequestHandler (gui (other));
    EXPECT_EQ (menuOf (gui (first)), juce::StringArray ("40 Delete"));

    // Ending at an in/out point: no tag.
    auto* toInOut = link (*a, 1, *b, 3);
    auto* inOutGUI = blockOf (*a)->outputPins[1]->outputLinks.getLast();
    ASSERT_EQ (inOutGUI->model, toInOut);
    editor->XguiLinkSingleSelectRequestHandler (inOutGUI);
    EXPECT_EQ (menuOf (inOutGUI), juce::StringArray ("40 Delete"));

    // In control mode, or in edit mode with drag and drop off, the popup has no items at all.
    editor->XsetGUIContainerMode (VELMAR_GUI_CONTROL_MODE);
    EXPECT_TRUE (menuOf (inOutGUI).isEmpty());
    editor->XsetGUIContainerMode (VELMAR_GUI_EDIT_MODE);
    editor->XsetSupportDragAndDrop (false);
    editor->XsetGUIContainerMode (VELMAR_GUI_EDIT_MODE);
    EXPECT_TRUE (menuOf (inOutGUI).isEmpty());
}

TEST_F (TagFixture, BreakingAWireIntoATagDrawsStubsWithLabels)
{
    auto* wire = gui (first);
    editor->XguiLinkSingleSelectRequestHandler (wire);
    prompt.textAnswer = "BUS";
    // Only this first break on output 0 raises the name prompt; isTag and tagName change at once.
    wire->XperformPopupAction (XGUILink::C_popupBreakIntoTag);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Wire Tag Name");
    EXPECT_EQ (prompt.shown[0].message, "Enter a unique name for the wire tag");
    EXPECT_TRUE (first->isTag);
    EXPECT_EQ (first->tagName, "BUS");
    waitForTag (first, true);

    ASSERT_NE (wire->startLabel, nullptr);
    ASSERT_NE (wire->endLabel, nullptr);
    EXPECT_EQ (wire->startLabel->getText(), "BUS");
    EXPECT_EQ (wire->startLabel->getBounds(), juce::Rectangle<int> (wire->startX + 10, wire->startY - 5, 50, 10));
    EXPECT_EQ (wire->endLabel->getBounds(), juce::Rectangle<int> (wire->endX - 60, wire->endY - 5, 50, 10));
    EXPECT_EQ (wire->startLabel->getParentComponent(), editor.get());
    EXPECT_EQ (wire->startLabel->findColour (juce::Label::backgroundColourId), juce::Colours::red);
    // hit takes editor coordinates and shifts them into the wire's own space before calling
    // hitTest.
    auto hit = [wire] (int x, int y) { const auto p = juce::Point<int> (x, y) - wire->getPosition(); return wire->hitTest (p.x, p.y); };
    // The start stub's hit area reaches x = startX + 60 and y = startY + 5 inclusive, so one pixel
    // further misses, and the middle of the wire misses too.
    EXPECT_TRUE (hit (wire->startX + 60, wire->startY + 5));
    EXPECT_FALSE (hit (wire->startX + 61, wire->startY));
    EXPECT_FALSE (hit (wire->startX + 30, wire->startY + 6));
    EXPECT_FALSE (hit ((wire->startX + wire->endX) / 2, wire->startY));

    // A second link from the same output takes the name without asking.
    gui (second)->XperformPopupAction (XGUILink::C_popupBreakIntoTag);
    // Still one prompt, because the name is taken from the link already tagged on output 0.
    EXPECT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (second->tagName, "BUS");

    // Resumed as a normal wire: the labels go and the whole wire is drawn again.
    wire->XperformPopupAction (XGUILink::C_popupResumeWire);
    waitForTag (first, false);
    EXPECT_EQ (wire->startLabel, nullptr);
    EXPECT_FALSE (first->isTag);
    EXPECT_TRUE (first->tagName.isEmpty());
}

TEST_F (TagFixture, ANameTakenByAnotherOutputIsRefused)
{
    // This first break is answered by whatever the prompt already held; isTag is then reset so
    // output 1 can be tagged "BUS".
    gui (other)->XperformPopupAction (XGUILink::C_popupBreakIntoTag);   // asks: textAnswer below
    prompt.textAnswer = "BUS";
    prompt.shown.clear();
    other->isTag = false;
    gui (other)->XperformPopupAction (XGUILink::C_popupBreakIntoTag);
    ASSERT_TRUE (other->isTag);

    gui (first)->XperformPopupAction (XGUILink::C_popupBreakIntoTag);
    // shown was cleared before other's second prompt, so the three dialogs are that prompt,
    // first's name prompt and the warning.
    ASSERT_EQ (prompt.shown.size(), 3u);
    EXPECT_EQ (prompt.shown[2].title, "Warning Detected!");
    EXPECT_EQ (prompt.shown[2].message,
               "\"BUS\" : this name has already been used by another wire!\n\nPlease use a different name for the tag");
    EXPECT_FALSE (first->isTag);

    // Cancelled: nothing happens.
    prompt.okAnswer = false;
    // Even an unused name is not applied when the prompt is cancelled.
    prompt.textAnswer = "FREE";
    gui (first)->XperformPopupAction (XGUILink::C_popupBreakIntoTag);
    EXPECT_FALSE (first->isTag);
}

TEST_F (TagFixture, RenamingATagRenamesEveryTaggedLinkOfThePoint)
{
    prompt.textAnswer = "BUS";
    gui (first)->XperformPopupAction (XGUILink::C_popupBreakIntoTag);
    gui (second)->XperformPopupAction (XGUILink::C_popupBreakIntoTag);
    a->modified = false;
    juce::var name ("MAIN");
    // A rename through the tag label property reaches both tagged links of output 0.
    EXPECT_TRUE (gui (first)->XupdatePropertyAttributes (VELMAR_PROP_WIRE_TAG_LABEL, name));
    EXPECT_EQ (first->tagName, "MAIN");
    EXPECT_EQ (second->tagName, "MAIN");
    EXPECT_TRUE (first->modified);
    waitForTag (second, true);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return gui (second)->endLabel != nullptr
                                                  && gui (second)->endLabel->getText() == "MAIN"; }, 5000));

    // A name in use elsewhere: the warning, nothing changed, still handled.
    other->isTag = true;
    // other is tagged directly in the model, so "AUX" is taken on output 1 without a prompt.
    other->tagName = "AUX";
    juce::var taken ("AUX");
    prompt.shown.clear();
    // The refused rename still returns true.
    EXPECT_TRUE (gui (first)->XupdatePropertyAttributes (VELMAR_PROP_WIRE_TAG_LABEL, taken));
    EXPECT_EQ (first->tagName, "MAIN");
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.shown[0].message.startsWith ("\"AUX\" : this name"));
}

TEST_F (TagFixture, DeleteIsOfferedAndAsksTheDisplay)
{
    RecordingListener listener;
    gui (first)->XaddGUIComponentEditListener (&listener);
    // The popup delete reaches the registered edit listener, which records it by name.
    gui (first)->XperformPopupAction (XGUILink::C_popupDelete);
    EXPECT_TRUE (listener.calls.contains ("delete"));
}

} // namespace linktagtest
