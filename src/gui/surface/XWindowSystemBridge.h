#pragma once
#include "foundation/XJuceHeaders.h"

// The few things the framework's X11 window system does not do on its own. Its event loop
// dispatches X events only when the display connection's socket turns readable, so events that
// another X call has already read into Xlib's queue (a shared-memory paint being settled, a
// pointer query) wait there until the next packet comes; and a window with a shared-memory
// paint in flight paints again only at its next refresh.
struct XWindowSystemBridge
{
    // Settles the shared-memory paints of the window that the display has finished; true when
    // none is left in flight, so the window can paint now.
    static bool XsettlePaints (juce::ComponentPeer& peer);

    // Sends what the window system holds in Xlib's output buffer, the paints just made among
    // it: the framework leaves a paint there until some later call flushes it.
    static void Xflush();

    // When X events wait in Xlib's queue, sends the window a message of its own so that the
    // event loop wakes and dispatches them all. True when it had to.
    static bool XwakeForQueuedEvents (juce::ComponentPeer& peer);

    // Windows are refreshed at their display's rate; where the display reports none (a virtual
    // display), the framework falls back to 100 Hz. Call before the first window: such displays
    // are taken to refresh at C_refreshRateWhereNoneIsKnown, the rate of a panel's screen.
    static void XsetRefreshRateWhereNoneIsKnown();
    static constexpr double C_refreshRateWhereNoneIsKnown = 60.0;
};

// Watches, at each refresh of a window, for X events left waiting in Xlib's queue (see above).
// One is enough for the application: the queue belongs to the display connection.
class XQueuedEventWake
{
public:
    explicit XQueuedEventWake (juce::Component& window);

private:
    juce::Component& window;
    juce::VBlankAttachment refresh;

    JUCE_DECLARE_NON_COPYABLE (XQueuedEventWake)
};
