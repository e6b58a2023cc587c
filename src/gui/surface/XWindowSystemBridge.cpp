// Compiled on its own, without the precompiled header and outside the batches: it needs the
// framework's X11 declarations, and the X headers bring their macros with them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include "gui/surface/XWindowSystemBridge.h"

namespace xwindowsystembridge
{
    static juce::XWindowSystem* windowSystem()
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        return system != nullptr && system->getDisplay() != nullptr ? system : nullptr;
    }
}

bool XWindowSystemBridge::XsettlePaints (juce::ComponentPeer& peer)
{
    auto* system = xwindowsystembridge::windowSystem();
    if (system == nullptr)
        return true;
    const auto window = (::Window) peer.getNativeHandle();
    if (system->getNumPaintsPendingForWindow (window) > 0)
        system->processPendingPaintsForWindow (window);
    return system->getNumPaintsPendingForWindow (window) == 0;
}

void XWindowSystemBridge::Xflush()
{
    if (auto* system = xwindowsystembridge::windowSystem())
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xFlush (system->getDisplay());
    }
}

bool XWindowSystemBridge::XwakeForQueuedEvents (juce::ComponentPeer& peer)
{
    auto* system = xwindowsystembridge::windowSystem();
    if (system == nullptr)
        return false;
    auto* display = system->getDisplay();
    // Asked at every frame: the queue's length read without the display's lock first (a stale
    // read only puts the wake off to the next frame), the lock taken only when events wait.
    if (QLength (display) <= 0)
        return false;
    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    if (x->xEventsQueued (display, QueuedAlready) <= 0)
        return false;
    static const auto wakeAtom = x->xInternAtom (display, "STARHARBOR_EVENT_WAKE", False);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = (::Window) peer.getNativeHandle();
    event.xclient.message_type = wakeAtom;
    event.xclient.format = 32;
    // No event mask: the message goes to this client, the window's creator; the framework
    // ignores a message type it does not know.
    x->xSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    x->xFlush (display);
    return true;
}

void XWindowSystemBridge::XsetRefreshRateWhereNoneIsKnown()
{
    // The display list is the desktop's own (made at run time); it is handed out read-only.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    for (auto& display : displays.displays)
        if (! display.verticalFrequencyHz.has_value() || *display.verticalFrequencyHz < 1.0)
            display.verticalFrequencyHz = C_refreshRateWhereNoneIsKnown;
}

XQueuedEventWake::XQueuedEventWake (juce::Component& w)
    : window (w),
      refresh (&w, [this] {
          if (auto* peer = window.getPeer())
              XWindowSystemBridge::XwakeForQueuedEvents (*peer);
      })
{
}
