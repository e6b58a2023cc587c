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

    // Registers the listener with the manager, created when needed; false once the manager has
    // ended. Unlike a call on XgetInstance's result, safe against a shut-down on another thread.
    static bool XaddToInstance (XNetworkTimerListener* listener);
    // Unregisters the listener when a manager exists; never creates one. Safe against a
    // shut-down on another thread.
    static void XremoveFromExistingInstance (XNetworkTimerListener* listener);

    // Application shutdown: stops the watchdog, deletes the manager and clears C_Singleton.
    // No manager is created afterwards; an add or remove under way finishes first.
    static void XshutdownInstance();

    static XNetworkTimerManager* C_Singleton;
    static juce::CriticalSection C_createLock;
    static std::atomic<bool> C_timerExited;

    // Tick period and watchdog wait in milliseconds (1000); set before the first XgetInstance.
    static int C_periodMs;

private:
    XNetworkTimerManager();

    // The manager for one add or remove (created when asked and needed), or null; the
    // shut-down does not delete it until every one taken has been released.
    static XNetworkTimerManager* xacquire (bool create);
    static void xrelease();

    // Managers taken by xacquire and not yet released; guarded by C_createLock.
    static int C_users;
    static juce::WaitableEvent C_usersReleased;

    juce::Array<XNetworkTimerListener*> listeners;
    juce::CriticalSection listLock;
    std::atomic<bool> stopped { true };
    std::atomic<int> watchdogCountdown { 0 };

    JUCE_DECLARE_NON_COPYABLE (XNetworkTimerManager)
};
