/*
 * Throttles drag gestures through one shared filter made on first use. XpostMouseEvent replaces
 * the latest event under the lock and starts a 40 ms timer only when nothing is pending;
 * timerCallback then hands that single latest event to every listener. XcancelMouseEvent drops a
 * pending event, and XdeliverHandleDrag lets the first drag of a handle press skip the wait.
 */
#include "gui/surface/XMouseMoveEventFilter.h"
#include "foundation/XListenerList.h"

XMouseMoveEventFilter* XMouseMoveEventFilter::C_Singleton = nullptr;
VelmarMouseEventType XMouseMoveEventFilter::C_mouseEventType = VELMAR_MOUSE_EVENT_NONE;

XMouseMoveEventFilter* XMouseMoveEventFilter::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XMouseMoveEventFilter();
    return C_Singleton;
}

void XMouseMoveEventFilter::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XMouseMoveEventFilter::~XMouseMoveEventFilter()
{
    // The timer is stopped so it cannot fire on a destroyed filter.
    stopTimer();
}

void XMouseMoveEventFilter::XaddMouseEventListener (XMouseFilterEventListener* listener)
{
    XListenerList::Xadd (listeners, listener);
}

void XMouseMoveEventFilter::XremoveMouseEventListener (XMouseFilterEventListener* listener)
{
    XListenerList::Xremove (listeners, listener);
}

void XMouseMoveEventFilter::XpostMouseEvent (VelmarMouseEventType type, int v1, int v2, int v3, int v4)
{
    const juce::ScopedLock sl (lock);
    C_mouseEventType = type;
    values[0] = v1;
    values[1] = v2;
    values[2] = v3;
    values[3] = v4;
    // Later posts only overwrite the values and the timer is not restarted, so delivery comes 40
    // ms after the first post, not the last: posts at 0, 15 and 30 ms give one delivery near 40 ms
    // carrying the 30 ms values.
    if (! pending)
    {
        pending = true;
        startTimer (40);
    }
}

void XMouseMoveEventFilter::XdeliverHandleDrag (XMouseFilterEventListener& listener, bool& firstDragPending, int dx, int dy)
{
    if (firstDragPending)
    {
        firstDragPending = false;
        listener.XmouseFilterEventHandler (VELMAR_MOUSE_EVENT_HANDLE_DRAG, dx, dy, 0, 0);
        return;
    }
    // Later drags go through the shared throttle, so every registered listener receives them, not
    // only this one.
    XgetInstance()->XpostMouseEvent (VELMAR_MOUSE_EVENT_HANDLE_DRAG, dx, dy, 0, 0);
}

void XMouseMoveEventFilter::XcancelMouseEvent()
{
    const juce::ScopedLock sl (lock);
    C_mouseEventType = VELMAR_MOUSE_EVENT_NONE;
    pending = false;
    values[0] = values[1] = values[2] = values[3] = 0;
    stopTimer();
}

void XMouseMoveEventFilter::timerCallback()
{
    // One-shot use: stopping here lets the next post start a fresh 40 ms wait.
    stopTimer();
    bool wasPending;
    int v[4];
    {
        // Values are copied under the lock and listeners are called without it, so posts from
        // other threads are not held up by listener work.
        const juce::ScopedLock sl (lock);
        wasPending = pending;
        for (int i = 0; i < 4; ++i)
            v[i] = values[i];
        pending = false;
    }
    // Nothing is delivered after a cancel.
    if (! wasPending)
        return;
    const auto type = C_mouseEventType;
    listeners.call ([type, &v] (XMouseFilterEventListener& l)
    {
        l.XmouseFilterEventHandler (type, v[0], v[1], v[2], v[3]);
    });
}
