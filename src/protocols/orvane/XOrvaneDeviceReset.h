#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/orvane/XOrvaneControlCommandListener.h"
#include <atomic>

// A reset of the runtime that a peer asks for: the control-command listeners carry it out,
// once, either after a pause on a thread of its own or at once.
class XOrvaneDeviceReset : private juce::Thread
{
public:
    explicit XOrvaneDeviceReset (XSharedListenerList<XOrvaneControlCommandListener>& controlListeners);
    ~XOrvaneDeviceReset() override;

    // Starts the pause unless a reset was asked for already.
    void XstartDelayed (int delayMs);
    // Carries the reset out on the caller's thread unless one was asked for already.
    void XrunNow();
    bool XisStarted() const { return started; }
    void Xstop();

private:
    void run() override;
    void xreset();

    XSharedListenerList<XOrvaneControlCommandListener>& controlListeners;
    std::atomic<bool> started { false };
    int delayMs = 5000;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDeviceReset)
};
