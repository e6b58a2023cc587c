#include "gui/CanvasTestSupport.h"
#include "editors/RealInputSupport.h"
#include "gui/surface/XTooltipHost.h"

namespace linkrealmousetest
{

using namespace canvastest;

namespace
{
    // Notes which component each real button press reaches inside the editor.
    struct PressRecorder : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent& e) override
        {
            presses.push_back ({ e.eventComponent, e.getEventRelativeTo (editor).getPosition() });
        }
        juce::Component* editor = nullptr;
        std::vector<std::pair<juce::Component*, juce::Point<int>>> presses;
    };

    // Two blocks and a link between them on an editor in a desktop window, clicked with the
    // X server's pointer.
    struct LinkRealMouse : CanvasFixture
    {
        void SetUp() override
        {
            CanvasFixture::SetUp();
            a = &addBlock (0, 2, -5, 15);      // output 0 starts at (100, 60)
            b = &addBlock (2, 0, 297, 15);     // input 0 ends at (300, 60)
            model = link (*a, 0, *b, 0);
            makeEditor();
            wire = blockOf (*a)->outputPins[0]->outputLinks[0];
            recorder.editor = editor.get();
            editor->addMouseListener (&recorder, true);
        }

        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            editor->removeMouseListener (&recorder);
            shown.reset();
            CanvasFixture::TearDown();
        }

        bool show()
        {
            if (! realinput::haveDisplay())
                return false;
            shown = std::make_unique<realinput::ShownWindow> (*editor, "Link hits");
            return shown->waitUntilShown() && shown->waitForPointer();
        }

        // Presses a button at a point of the editor and waits until the press has arrived;
        // the component it reached.
        juce::Component* pressAt (juce::Point<int> point, int button = 1)
        {
            recorder.presses.clear();
            const auto global = editor->localPointToGlobal (point);
            auto arguments = realinput::moveTo (global);
            arguments.addArray ({ "click", juce::String (button) });
            EXPECT_TRUE (realinput::xdotool (arguments));
            // Xlib may hold the press in its queue after a round trip of the window's own; a
            // pointer move brings more events and with them JUCE reads the press.
            for (int attempt = 0; attempt < 10 && recorder.presses.empty(); ++attempt)
                if (! XpumpMessageLoopUntil ([this] { return ! recorder.presses.empty(); }, 1000))
                    realinput::xdotool (realinput::moveTo (global + juce::Point<int> (0, attempt % 2 == 0 ? 40 : 0)));
            EXPECT_FALSE (recorder.presses.empty());
            if (recorder.presses.empty())
                return nullptr;
            EXPECT_EQ (recorder.presses.front().second, point);
            return recorder.presses.front().first;
        }

        BlockModel* a = nullptr;
        BlockModel* b = nullptr;
        XLink* model = nullptr;
        XGUILink* wire = nullptr;
        PressRecorder recorder;
        std::unique_ptr<realinput::ShownWindow> shown;
    };
}

TEST_F (LinkRealMouse, APressUpToThreeUnitsBesideASegmentSelectsTheLink)
{
    ASSERT_TRUE (show());
    struct Case
    {
        const char* what;
        std::vector<juce::Point<int>> corners;
        int endY;
        juce::Point<int> press;
        bool hits;
    };
    const Case cases[] = {
        { "straight, 3 below", {}, 60, { 200, 63 }, true },
        { "straight, 3 above", {}, 60, { 200, 57 }, true },
        { "straight, 4 below", {}, 60, { 200, 64 }, false },
        { "straight, 4 above", {}, 60, { 200, 56 }, false },
        { "routed, 3 beside the vertical", { { 150, 60 }, { 150, 120 } }, 120, { 153, 90 }, true },
        { "routed, 3 past its lowest corner", { { 150, 60 }, { 150, 120 } }, 120, { 150, 123 }, true },
        { "routed, 3 below its last segment", { { 150, 60 }, { 150, 120 } }, 120, { 250, 123 }, true },
        { "routed, 4 below its last segment", { { 150, 60 }, { 150, 120 } }, 120, { 250, 124 }, false },
        { "routed, 3 above its first segment", { { 150, 60 }, { 150, 120 } }, 120, { 120, 57 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        wire->startX = 100;
        wire->startY = 60;
        wire->endX = 300;
        wire->endY = c.endY;
        wire->cornerCount = (int) c.corners.size();
        wire->routeKind = c.corners.empty() ? 1 : 2;
        for (size_t i = 0; i < c.corners.size(); ++i)
        {
            wire->cornerX[i] = c.corners[i].x;
            wire->cornerY[i] = c.corners[i].y;
        }
        wire->XupdatePathPosition();
        editor->xdeSelectAll();

        auto* reached = pressAt (c.press);
        EXPECT_EQ (reached == wire, c.hits);
        EXPECT_EQ (editor->selectedLinks.contains (wire), c.hits);
    }
}

TEST_F (LinkRealMouse, PressingAWireTagLabelSelectsTheLinkAndOpensItsPopup)
{
    model->isTag = true;
    model->tagName = "BUS";
    model->sendChangeMessage();
    ASSERT_TRUE (XpumpMessageLoopUntil ([this] { return wire->tagMode && wire->startLabel != nullptr; }, 5000));
    ASSERT_TRUE (show());
    ASSERT_NE (wire->endLabel, nullptr);

    // Left on the start label and on the end label, near their edges (beside the stubs): the
    // link is selected.
    for (auto* label : { wire->startLabel.get(), wire->endLabel.get() })
    {
        for (const int dy : { -4, 4 })
        {
            SCOPED_TRACE (dy);
            editor->xdeSelectAll();
            EXPECT_EQ (pressAt (label->getBounds().getCentre().translated (0, dy)), wire);
            EXPECT_TRUE (editor->selectedLinks.contains (wire));
        }
    }

    // Right on a label: its popup.
    editor->xdeSelectAll();
    EXPECT_EQ (pressAt (wire->startLabel->getBounds().getCentre().translated (0, 4), 3), wire);
    EXPECT_TRUE (editor->selectedLinks.contains (wire));
    EXPECT_TRUE (XpumpMessageLoopUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 10000));

    // Beside the labels' band nothing of the link is hit.
    editor->xdeSelectAll();
    EXPECT_NE (pressAt ({ wire->startX + 30, wire->startY + 7 }), wire);
    EXPECT_FALSE (editor->selectedLinks.contains (wire));
}

// The labels let presses through to the link (above), and hovering one still shows its tooltip,
// the tag name, through the tooltip host as the application has one: the window is made by the
// pointer's move and the tip shows beside the label; over the stub beside it no tip shows.
TEST_F (LinkRealMouse, HoveringAWireTagLabelShowsTheTagNameAsTooltip)
{
    model->isTag = true;
    model->tagName = "BUS";
    model->sendChangeMessage();
    ASSERT_TRUE (XpumpMessageLoopUntil ([this] { return wire->tagMode && wire->startLabel != nullptr; }, 5000));
    ASSERT_TRUE (show());
    ASSERT_EQ (shown->focus (*editor), juce::String()) << "tips show only while the application has the focus";
    XTooltipHost host (*editor, 100, 4000);

    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    auto tipUnderPointer = [&]
    {
        auto* window = host.XgetWindow();
        auto* under = mouse.getComponentUnderMouse();
        return window != nullptr && window->isVisible() && under != nullptr ? window->getTipFor (*under) : juce::String();
    };
    auto hover = [&] (juce::Point<int> point)
    {
        const auto global = editor->localPointToGlobal (point);
        EXPECT_TRUE (realinput::xdotool (realinput::moveTo (global)));
        EXPECT_TRUE (realinput::xdotool (realinput::moveTo (global + juce::Point<int> (1, 0))));
    };
    const juce::Point<int> away { 200, 200 };
    // Away from the link, no tip shows any more.
    auto tipHidden = [&] { return host.XgetWindow() == nullptr || ! host.XgetWindow()->isVisible(); };
    // The tip shows the text beside the point.
    auto tipShownAt = [&] (juce::Point<int> point, const juce::String& text)
    {
        return tipUnderPointer() == text
               && host.XgetWindow()->getScreenBounds().expanded (40).contains (editor->localPointToGlobal (point));
    };

    for (auto* label : { wire->startLabel.get(), wire->endLabel.get() })
    {
        hover (away);
        ASSERT_TRUE (XpumpMessageLoopUntil (tipHidden, 10000));
        const auto centre = label->getBounds().getCentre();
        hover (centre);
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return tipShownAt (centre, "BUS"); }, 10000))
            << "no tip beside the label at " << centre.toString();
        EXPECT_EQ (mouse.getComponentUnderMouse(), wire);
    }

    // A renamed tag shows its new name.
    model->tagName = "MAIN";
    model->sendChangeMessage();
    ASSERT_TRUE (XpumpMessageLoopUntil ([this] { return wire->startLabel->getTooltip() == "MAIN"; }, 5000));
    hover (away);
    ASSERT_TRUE (XpumpMessageLoopUntil (tipHidden, 10000));
    const auto start = wire->startLabel->getBounds().getCentre();
    hover (start);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return tipShownAt (start, "MAIN"); }, 10000));

    // The stub left of the start label is the link's too, without a tip.
    hover ({ wire->startX + 4, wire->startY });
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return mouse.getComponentUnderMouse() == wire && tipUnderPointer().isEmpty(); }, 10000));
}

} // namespace linkrealmousetest
