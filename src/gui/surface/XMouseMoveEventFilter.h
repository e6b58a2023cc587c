#pragma once
#include "foundation/XJuceHeaders.h"

// Kind of a filtered mouse event: 0 none (cancelled), 1 move, 2 canvas drag, 3 handle drag.
enum VelmarMouseEventType : int
{
    VELMAR_MOUSE_EVENT_NONE = 0,
    VELMAR_MOUSE_EVENT_MOVE = 1,
    VELMAR_MOUSE_EVENT_CANVAS_DRAG = 2,
    VELMAR_MOUSE_EVENT_HANDLE_DRAG = 3
};

class XMouseFilterEventListener
{
public:
    virtual ~XMouseFilterEventListener() = default;
    virtual void XmouseFilterEventHandler (VelmarMouseEventType type, int v1, int v2, int v3, int v4) = 0;
};

// The one throttle of drag gestures: keeps only the latest posted event and delivers it to
// every listener at most once per 40 ms, counted from the first post of a quiet period.
class XMouseMoveEventFilter : private juce::Timer
{
public:
    static XMouseMoveEventFilter* XgetInstance();
    // Deletes the filter (application shut-down); the next XgetInstance makes a new one.
    static void XdeleteInstance();

    ~XMouseMoveEventFilter() override;

    void XaddMouseEventListener (XMouseFilterEventListener* listener);
    void XremoveMouseEventListener (XMouseFilterEventListener* listener);
    void XpostMouseEvent (VelmarMouseEventType type, int v1, int v2, int v3, int v4);
    void XcancelMouseEvent();
    // A handle drag: the first of a press reaches the listener at once (and clears the
    // flag), later ones through the throttle.
    static void XdeliverHandleDrag (XMouseFilterEventListener& listener, bool& firstDragPending, int dx, int dy);

    static XMouseMoveEventFilter* C_Singleton;
    static VelmarMouseEventType C_mouseEventType;

private:
    XMouseMoveEventFilter() = default;
    void timerCallback() override;

    bool pending = false;
    int values[4] = {};
    juce::ListenerList<XMouseFilterEventListener> listeners;
    juce::CriticalSection lock;
};
