#pragma once
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "foundation/XJuceHeaders.h"
#include "gui/surface/XWindowSystemBridge.h"

// Real X input for tests under Xvfb: xdotool drives the pointer and the keyboard while the
// message loop runs, and a window with a native title bar shows the component under test.
namespace realinput
{
    // Runs xdotool while the message loop goes on, so the window answers as the events come;
    // false when it fails or has not finished within ten seconds (it is stopped then).
    inline bool xdotool (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        juce::StringArray all { "xdotool" };
        all.addArray (arguments);
        if (! process.start (all, 0))
            return false;
        if (! XpumpMessageLoopUntil ([&process] { return ! process.isRunning(); }, 10000))
        {
            process.kill();
            return false;
        }
        return process.waitForProcessToFinish (1000) && process.getExitCode() == 0;
    }

    inline juce::StringArray moveTo (juce::Point<int> p) { return { "mousemove", juce::String (p.x), juce::String (p.y) }; }

    // An upward swipe with the left button over a component, at x 400 from y 300 to 150 of it
    // (over the runtime's page, it brings the menu bar).
    inline bool swipeUp (juce::Component& over)
    {
        auto at = [&] (int y) { return moveTo (over.localPointToGlobal (juce::Point<int> (400, y))); };
        if (! xdotool (at (300)) || ! xdotool ({ "mousedown", "1" }))
            return false;
        for (int y : { 260, 220, 180, 150 })
            if (! xdotool (at (y)))
                return false;
        return xdotool ({ "mouseup", "1" });
    }

    // Notes that the pointer moved over a component or its children.
    struct MoveSeen : juce::MouseListener
    {
        void mouseEnter (const juce::MouseEvent&) override { seen = true; }
        void mouseMove (const juce::MouseEvent&) override { seen = true; }
        bool seen = false;
    };

    // A desktop window around a component, shown at (30, 30) under a title of its own.
    class ShownWindow
    {
    public:
        ShownWindow (juce::Component& content, const juce::String& titlePrefix)
            : window (titlePrefix + " " + juce::String (juce::Random::getSystemRandom().nextInt (1000000)),
                      juce::Colours::lightgrey, 0)
        {
            window.setUsingNativeTitleBar (true);
            window.setContentNonOwned (&content, true);
            window.setTopLeftPosition (30, 30);
            window.setVisible (true);
        }

        ~ShownWindow() { window.clearContentComponent(); }

        // Waits until the window is on the desktop with its content showing.
        bool waitUntilShown()
        {
            return XpumpMessageLoopUntil ([this] {
                return window.isOnDesktop() && window.getPeer() != nullptr && window.getContentComponent()->isShowing();
            }, 10000);
        }

        // Moves the pointer over the content until JUCE sees it there: the window may be mapped
        // a little after it is shown, and a press sent before that is lost. False when it never is.
        bool waitForPointer()
        {
            auto* content = window.getContentComponent();
            MoveSeen moves;
            content->addMouseListener (&moves, true);
            for (int attempt = 0; attempt < 20 && ! moves.seen; ++attempt)
            {
                xdotool (moveTo (content->getScreenBounds().getCentre() + juce::Point<int> (attempt % 2, 0)));
                XpumpMessageLoopUntil ([&moves] { return moves.seen; }, 500);
            }
            content->removeMouseListener (&moves);
            return moves.seen;
        }

        // Gives the window the X input focus (what a window manager does when the user
        // activates it; Xvfb has none) and then the component JUCE's keyboard focus. Empty when
        // both hold; otherwise what is missing.
        juce::String focus (juce::Component& target)
        {
            auto* peer = window.getPeer();
            if (peer == nullptr)
                return "the window has no peer";
            const auto id = juce::String ((juce::int64) (juce::pointer_sized_int) peer->getNativeHandle());
            // The window may be mapped a little after it is shown: ask again until it takes the focus.
            bool xFocused = peer->isFocused();
            for (int attempt = 0; attempt < 20 && ! xFocused; ++attempt)
            {
                xdotool ({ "windowfocus", "--sync", id });
                xFocused = XpumpMessageLoopUntil ([peer] { return peer->isFocused(); }, 500);
            }
            if (! xFocused)
                return "the X input focus never reached window " + id;
            // Xlib keeps the events it reads while waiting for a reply (isFocused asks the server),
            // and JUCE reads them only when more arrive: a focus change left there would reach the
            // window with the next key and take the focus back from the component. A pointer move
            // over the window brings more; once JUCE has seen it, it has seen what came before.
            MoveSeen moves;
            window.addMouseListener (&moves, true);
            const auto centre = window.getScreenBounds().getCentre();
            xdotool (moveTo (centre));
            xdotool (moveTo (centre + juce::Point<int> (1, 1)));
            const bool seen = XpumpMessageLoopUntil ([&moves] { return moves.seen; }, 5000);
            window.removeMouseListener (&moves);
            if (! seen)
                return "window " + id + " holds the X input focus, but JUCE saw no pointer move over it";
            // JUCE gives a component the keyboard focus only while its window holds the X focus.
            target.grabKeyboardFocus();
            if (! XpumpMessageLoopUntil ([&target] { return target.hasKeyboardFocus (false); }, 5000))
            {
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                return "the component did not take the keyboard focus (wants it: "
                       + juce::String ((int) target.getWantsKeyboardFocus()) + ", focused now: "
                       + (focused != nullptr ? juce::String (typeid (*focused).name()) : juce::String ("none")) + ")";
            }
            return {};
        }

        juce::DocumentWindow window;
        // As the application's main window: X input Xlib queued behind another call is dispatched at
        // the next refresh instead of waiting for more input.
        XQueuedEventWake eventWake { window };
    };

    // A drag with the left button from one screen point to another in twelve steps. The
    // button goes up only once JUCE has taken in the last move with its drag under way: let go
    // before that, the drag would end wherever the window had got to.
    inline bool dragWithRealMouse (juce::Component& source, juce::Point<int> from, juce::Point<int> to)
    {
        auto press = moveTo (from);
        press.addArray ({ "mousedown", "1" });
        if (! xdotool (press))
            return false;
        for (int step = 1; step <= 12; ++step)
            if (! xdotool (moveTo (from + (to - from) * step / 12)))
                return false;
        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&source);
        const bool overTarget = XpumpMessageLoopUntil ([&] {
            return container != nullptr && container->isDragAndDropActive()
                && juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt() == to;
        }, 10000);
        return xdotool ({ "mouseup", "1" }) && overTarget;
    }

    // Fails the calling test when there is no X display to drive.
    inline bool haveDisplay()
    {
        const bool have = std::getenv ("DISPLAY") != nullptr;
        EXPECT_TRUE (have) << "real input needs an X display: run the tests under xvfb-run";
        return have;
    }
}
