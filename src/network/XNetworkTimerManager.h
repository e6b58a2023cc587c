#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XNetworkTimerListener.h"
#include <atomic>

// The process-wide network tick: calls every registered listener once a period on the
// message thread. A watchdog thread restarts the tick when five waits pass without one.
class XNetworkTimerManager : public juce::Timer, public juce::Thread
{
public:
    ~XNetworkTimerManager() override;

    // The manager, created on the first call; null once its watchdog thread has ended.
    static XNetworkTimerManager* XgetInstance();

    void XaddTimerListener (XNetworkTimerListener* listener);
    void XremoveTimerListener (XNetworkTimerListener* listener);

    void timerCallback() override;
    void run() override;

    // While stopped, ticks call no listener and the watchdog ends after its next wait.
    void XsetStopped (bool shouldBeStopped) { stopped = shouldBeStopped; }
    bool XisStopped() const { return stopped; }

    // Unregisters the listener when a manager exists; never creates one.
    static void XremoveFromExistingInstance (XNetworkTimerListener* listener);

    // Application shutdown: stops the watchdog, deletes the manager and clears C_Singleton.
    static void XshutdownInstance();

    static XNetworkTimerManager* C_Singleton;
    static juce::CriticalSection C_createLock;
    static std::atomic<bool> C_timerExited;

    // Tick period and watchdog wait in milliseconds (1000); set before the first XgetInstance.
    static int C_periodMs;

private:
    XNetworkTimerManager();

    juce::Array<XNetworkTimerListener*> listeners;
    juce::CriticalSection listLock;
    std::atomic<bool> stopped { true };
    std::atomic<int> watchdogCountdown { 0 };

    JUCE_DECLARE_NON_COPYABLE (XNetworkTimerManager)
};
