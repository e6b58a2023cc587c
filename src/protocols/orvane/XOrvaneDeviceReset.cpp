/*
 * Runs a reset at most once: started's atomic exchange admits only the first XstartDelayed or
 * XrunNow, which pauses on its own thread or resets at once.
 */
#include "protocols/orvane/XOrvaneDeviceReset.h"
#include "foundation/XAssertionHook.h"

XOrvaneDeviceReset::XOrvaneDeviceReset (XSharedListenerList<XOrvaneControlCommandListener>& control)
    : juce::Thread ("Orvane Device Reset Thread"), controlListeners (control)
{
}

XOrvaneDeviceReset::~XOrvaneDeviceReset()
{
    Xstop();
}

void XOrvaneDeviceReset::Xstop()
{
    stopThread (10000);
}

void XOrvaneDeviceReset::XstartDelayed (int pause)
{
    if (started.exchange (true))
        return;
    delayMs = pause;
    startThread();
}

void XOrvaneDeviceReset::XrunNow()
{
    if (! started.exchange (true))
        xreset();
}

void XOrvaneDeviceReset::run()
{
    // A stop during the pause wakes wait early with the exit flag set, so no reset follows.
    X_ASSERT_NOT_MESSAGE_THREAD
    if (wait (delayMs) && threadShouldExit())
        return;
    if (threadShouldExit())
        return;
    xreset();
}

void XOrvaneDeviceReset::xreset()
{
    controlListeners.XcallReverse ([] (XOrvaneControlCommandListener& l) { l.XProcessDeviceReset(); });
}
