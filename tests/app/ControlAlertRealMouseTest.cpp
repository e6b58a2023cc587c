#include "app/ControlPanelTestSupport.h"
#include "editors/RealInputSupport.h"
#include "localisation/XTextTables.h"
#include "support/XApplicationProcess.h"

namespace controlalertrealmousetest
{

using namespace paneltest;
using namespace realinput;

namespace
{
    // The framework's alert windows on the screen, oldest first.
    std::vector<juce::AlertWindow*> shownAlerts()
    {
        std::vector<juce::AlertWindow*> alerts;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                if (alert->isShowing())
                    alerts.push_back (alert);
        return alerts;
    }

    bool isShown (const juce::Component::SafePointer<juce::AlertWindow>& alert)
    {
        return alert != nullptr && alert->isShowing();
    }

    juce::Button* okOf (juce::AlertWindow& alert)
    {
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                if (button->getButtonText() == XLabelText::get (79))
                    return button;
        return nullptr;
    }

    // The message of a box, as its accessible label holds it.
    juce::String messageOf (const juce::Component::SafePointer<juce::AlertWindow>& alert)
    {
        if (alert != nullptr)
            for (auto* child : alert->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    return label->getText();
        return "<none>";
    }

    // The share of a box's pixels that the screen shows otherwise than the box paints itself.
    double shareNotShowingItself (juce::AlertWindow& alert)
    {
        // A round trip on the program's own connection: the display has handled what it sent.
        juce::Desktop::getMousePosition();
        const auto bounds = alert.getScreenBounds();
        const auto screen = XPrivateDisplay::XcaptureScreenAreaOf (std::getenv ("DISPLAY"), bounds);
        const auto own = alert.createComponentSnapshot (alert.getLocalBounds());
        if (screen.getWidth() != bounds.getWidth() || screen.getHeight() != bounds.getHeight())
            return 1.0;
        int differing = 0;
        for (int y = 0; y < bounds.getHeight(); ++y)
            for (int x = 0; x < bounds.getWidth(); ++x)
            {
                const auto a = screen.getPixelAt (x, y), b = own.getPixelAt (x, y);
                differing += (std::abs (a.getRed() - b.getRed()) > 16 || std::abs (a.getGreen() - b.getGreen()) > 16
                              || std::abs (a.getBlue() - b.getBlue()) > 16) ? 1 : 0;
            }
        return differing / (double) (bounds.getWidth() * bounds.getHeight());
    }

    // Control in a window of its own, with the framework's alert windows.
    struct RealMouseControlAlerts : PanelFixture
    {
        void TearDown() override
        {
            XUserPrompt::XsetInstance (&prompt);
            PanelFixture::TearDown();
        }
    };

    // The operator and a peer, one step at a time on the message thread, so that every box's
    // loop can end once its box is answered.
    struct AlertScript : juce::Timer
    {
        enum Step { firstBox, secondBox, tapped, clickedOnTop, closingOnTop, clickedBehind, closingBehind, done };

        explicit AlertScript (RealMouseControlAlerts& f) : fixture (f)
        {
            juce::Desktop::getInstance().addGlobalMouseListener (&presses);
        }

        ~AlertScript() override
        {
            juce::Desktop::getInstance().removeGlobalMouseListener (&presses);
        }

        // Every press the program sees, also those the boxes keep from the windows under them.
        struct Presses : juce::MouseListener
        {
            void mouseDown (const juce::MouseEvent&) override { ++count; }
            int count = 0;
        };

        void timerCallback() override
        {
            if (busy)
                return;
            const juce::ScopedValueSetter<bool> running (busy, true);
            const auto now = juce::Time::getMillisecondCounter();
            switch (step)
            {
                case firstBox:
                    if (shownAlerts().size() != 1)
                        return;
                    behind = shownAlerts().front();
                    behindMessage = messageOf (behind);
                    step = secondBox;
                    // What the screen shows when the second box has come up: the first thing
                    // its loop does.
                    juce::MessageManager::callAsync ([this] { lookAtTheSecondBox (10); });
                    {
                        // A peer's reload while the box is up: the second box's loop runs here.
                        const juce::ScopedValueSetter<bool> open (busy, false);
                        fixture.control->XrequestReload();
                        fixture.fire();
                    }
                    return;
                case secondBox:
                    if (shownAlerts().size() != 2 || onTop == nullptr)
                        return;
                    // The operator touches the panel beside the boxes: the framework brings the
                    // modal boxes to the front.
                    pressesBefore = presses.count;
                    if (! startClickAt (fixture.control->localPointToGlobal (juce::Point<int> (20, 20))))
                        return finish ("no touch on the panel");
                    since = now;
                    step = tapped;
                    return;
                case tapped:
                    if ((click.isRunning() || presses.count == pressesBefore) && now - since < 10000)
                        return;
                    if (presses.count == pressesBefore)
                        return finish ("the touch on the panel never arrived");
                    stack = XPrivateDisplay::XstackOf (std::getenv ("DISPLAY"));
                    placeOfTop = placeOf (onTop);
                    placeOfBehind = placeOf (behind);
                    if (! startClick (onTop))
                        return finish ("no click on the Ok of the box on top");
                    step = clickedOnTop;
                    return;
                case clickedOnTop:
                    if (click.isRunning())
                        return;
                    since = now;
                    step = closingOnTop;
                    return;
                case closingOnTop:
                    if (isShown (onTop) && isShown (behind) && now - since < 10000)
                        return;
                    topClosedByItsClick = ! isShown (onTop);
                    behindStayed = isShown (behind);
                    if (! isShown (behind))
                        return finish ({});
                    if (! startClick (behind))
                        return finish ("no click on the Ok of the box behind");
                    step = clickedBehind;
                    return;
                case clickedBehind:
                    if (click.isRunning())
                        return;
                    since = now;
                    step = closingBehind;
                    return;
                case closingBehind:
                    if (isShown (behind) && now - since < 10000)
                        return;
                    behindClosedByItsClick = ! isShown (behind);
                    return finish ({});
                case done:
                    return;
            }
        }

        void lookAtTheSecondBox (int triesLeft)
        {
            for (auto* alert : shownAlerts())
                if (alert != behind.getComponent())
                    onTop = alert;
            if (onTop == nullptr)
            {
                if (triesLeft > 0)
                    juce::MessageManager::callAsync ([this, triesLeft] { lookAtTheSecondBox (triesLeft - 1); });
                else
                    finish ("the second box did not come up");
                return;
            }
            onTopMessage = messageOf (onTop);
            notShowingItselfOnArrival = shareNotShowingItself (*onTop);
        }

        bool startClick (const juce::Component::SafePointer<juce::AlertWindow>& alert)
        {
            auto* ok = alert != nullptr ? okOf (*alert) : nullptr;
            return ok != nullptr && startClickAt (ok->getScreenBounds().getCentre());
        }

        bool startClickAt (juce::Point<int> point)
        {
            return click.start (juce::StringArray { "xdotool", "mousemove", juce::String (point.x), juce::String (point.y),
                                                    "sleep", "0.2", "click", "1" }, 0);
        }

        // Where a box stands in the display's stack, counted from the bottom; -1 when it is not there.
        int placeOf (juce::AlertWindow* alert) const
        {
            auto* peer = alert != nullptr ? alert->getPeer() : nullptr;
            return peer != nullptr ? stack.indexOf ((unsigned long) (juce::pointer_sized_int) peer->getNativeHandle()) : -1;
        }

        void finish (const juce::String& why)
        {
            failure = why;
            step = done;
            stopTimer();
            // Whatever is still up goes, so that no loop waits on it.
            for (auto* alert : shownAlerts())
                alert->exitModalState (0);
        }

        RealMouseControlAlerts& fixture;
        Step step = firstBox;
        bool busy = false;
        juce::uint32 since = 0;
        juce::ChildProcess click;
        Presses presses;
        int pressesBefore = 0;
        juce::Array<unsigned long> stack;
        juce::Component::SafePointer<juce::AlertWindow> behind, onTop;
        double notShowingItselfOnArrival = -1.0;
        int placeOfTop = -1, placeOfBehind = -1;
        bool topClosedByItsClick = false, behindStayed = false, behindClosedByItsClick = false;
        juce::String behindMessage, onTopMessage, failure;
    };
}

// A refused panel's two warnings of different kinds, the second brought by a peer's reload
// while the first is up, stand one over the other with their Ok buttons at nearly the same
// place. The box on top shows itself from the moment it is there (not the box under it, whose
// Ok the operator would click and so reach the one on top), and stays on top when the operator
// touches the panel beside the boxes; a real click on its Ok closes it and leaves the one
// behind, which its own Ok then closes.
TEST_F (RealMouseControlAlerts, AClickOnTheOkOfTheAlertOnTopClosesThatAlert)
{
    if (! haveDisplay())
        return;
    auto& ctl = startWithServices();
    ShownWindow shown (ctl, "Alerts");
    ASSERT_TRUE (shown.waitUntilShown());
    // A file of another kind: "Invalid Project File!" and, on a reload, "Error loading in config file!".
    writeConfig (panel (page (0, "Old"), {}, 4));
    XUserPrompt::XsetInstance (nullptr);

    AlertScript script (*this);
    script.startTimer (20);
    control->XrequestReload();
    ASSERT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);
    fire();
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return script.step == AlertScript::done; }, 60000)) << "step " << (int) script.step;
    script.stopTimer();
    for (auto* alert : shownAlerts())
        alert->exitModalState (0);
    XpumpMessageLoopUntil ([] { return shownAlerts().empty(); }, 10000);

    ASSERT_TRUE (script.failure.isEmpty()) << script.failure;
    EXPECT_TRUE (script.behindMessage.contains ("Invalid Project File!")) << script.behindMessage;
    EXPECT_TRUE (script.onTopMessage.contains ("Error loading in config file!")) << script.onTopMessage;
    EXPECT_GE (script.notShowingItselfOnArrival, 0.0);
    EXPECT_LT (script.notShowingItselfOnArrival, 0.02) << "the box on top came up showing something else over "
                                                      << juce::roundToInt (script.notShowingItselfOnArrival * 100) << " % of it";
    EXPECT_GE (script.placeOfBehind, 0);
    EXPECT_GT (script.placeOfTop, script.placeOfBehind) << "after a touch on the panel the box that takes the input stands "
                                                           "under the one it keeps from it";
    EXPECT_TRUE (script.topClosedByItsClick) << "the box on top stayed";
    EXPECT_TRUE (script.behindStayed) << "the box behind went with the click on the box on top";
    EXPECT_TRUE (script.behindClosedByItsClick) << "the box behind did not go with its own Ok";
    EXPECT_EQ (ctl.XgetPageCount(), 0);
}

// The runtime's start-up installs what presents each framework box at once.
TEST_F (PanelFixture, TheRuntimePresentsEachBoxAtOnce)
{
    XUserPrompt::XsetBoxPresenter ({});
    make();
    EXPECT_TRUE (XUserPrompt::XhasBoxPresenter());
    control.reset();
    EXPECT_FALSE (XUserPrompt::XhasBoxPresenter());
}

} // namespace controlalertrealmousetest
