#include "network/XNetworkTimerManager.h"
#include "foundation/XAssertionHook.h"
#include "foundation/XLogger.h"
#include <cstdio>

XNetworkTimerManager* XNetworkTimerManager::C_Singleton = nullptr;
juce::CriticalSection XNetworkTimerManager::C_createLock;
std::atomic<bool> XNetworkTimerManager::C_timerExited { false };
int XNetworkTimerManager::C_periodMs = 1000;
int XNetworkTimerManager::C_users = 0;
juce::WaitableEvent XNetworkTimerManager::C_usersReleased;

namespace
{
    constexpr int watchdogReload = 4000;
    constexpr int watchdogStep = 1000;
}

XNetworkTimerManager::XNetworkTimerManager()
    : juce::Thread ("XNetworkTimerThrad")
{
}

XNetworkTimerManager::~XNetworkTimerManager()
{
    stopTimer();
    stopped = true;
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
    const juce::ScopedLock sl (listLock);
    listeners.clear();
}

XNetworkTimerManager* XNetworkTimerManager::XgetInstance()
{
    const juce::ScopedLock sl (C_createLock);
    if (C_timerExited)
        return nullptr;
    if (C_Singleton != nullptr)
        return C_Singleton;

    C_Singleton = new XNetworkTimerManager();
    C_Singleton->startTimer (juce::jmax (1, C_periodMs));
    C_Singleton->startThread();
    C_Singleton->watchdogCountdown = watchdogReload;
    return C_Singleton;
}

void XNetworkTimerManager::XshutdownInstance()
{
    // Taken out under the creation lock, stopped and deleted outside it: a listener called
    // under the list lock may ask for the instance, so the two locks are never held the other
    // way round.
    XNetworkTimerManager* manager = nullptr;
    {
        const juce::ScopedLock sl (C_createLock);
        manager = C_Singleton;
        C_Singleton = nullptr;
        // The watchdog sets it as it ends; set now, no thread creates a manager meanwhile.
        if (manager != nullptr)
            C_timerExited = true;
    }
    if (manager == nullptr)
        return;
    // A thread that took the manager before it was cleared finishes its add or remove first.
    for (;;)
    {
        {
            const juce::ScopedLock sl (C_createLock);
            if (C_users == 0)
                break;
        }
        C_usersReleased.wait (20);
    }
    manager->stopped = true;
    manager->signalThreadShouldExit();
    manager->notify();
    manager->waitForThreadToExit (2000);
    delete manager;
}

XNetworkTimerManager* XNetworkTimerManager::xacquire (bool create)
{
    const juce::ScopedLock sl (C_createLock);
    auto* manager = create ? XgetInstance() : C_Singleton;
    if (manager != nullptr)
        ++C_users;
    return manager;
}

void XNetworkTimerManager::xrelease()
{
    const juce::ScopedLock sl (C_createLock);
    if (--C_users == 0)
        C_usersReleased.signal();
}

// The list lock is taken outside the creation lock: a listener called under the list lock may
// ask for the instance, so the two locks are never held the other way round.
bool XNetworkTimerManager::XaddToInstance (XNetworkTimerListener* listener)
{
    auto* manager = xacquire (true);
    if (manager == nullptr)
        return false;
    manager->XaddTimerListener (listener);
    xrelease();
    return true;
}

void XNetworkTimerManager::XremoveFromExistingInstance (XNetworkTimerListener* listener)
{
    if (auto* manager = xacquire (false))
    {
        manager->XremoveTimerListener (listener);
        xrelease();
    }
}

void XNetworkTimerManager::XaddTimerListener (XNetworkTimerListener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (listLock);
    listeners.addIfNotAlreadyThere (listener);
}

void XNetworkTimerManager::XremoveTimerListener (XNetworkTimerListener* listener)
{
    const juce::ScopedLock sl (listLock);
    listeners.removeFirstMatchingValue (listener);
}

void XNetworkTimerManager::timerCallback()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (listLock);
    watchdogCountdown = watchdogReload;
    if (stopped)
        return;

    // Walk a snapshot, last registered first; a listener removed meanwhile is skipped and
    // one added meanwhile waits for the next tick.
    // The lock is held through the walk: XremoveTimerListener waits for it, so a removed
    // listener is never called afterwards.
    const auto snapshot = listeners;
    for (int n = snapshot.size(); --n >= 0;)
    {
        auto* listener = snapshot.getUnchecked (n);
        if (! listeners.contains (listener))
            continue;
        try
        {
            listener->XtimerCallback();
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XNetworkTimerManager->timerCallback: Exception detected in timer listener");
        }
    }
}

void XNetworkTimerManager::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    stopped = false;
    while (! threadShouldExit())
    {
        wait (juce::jmax (1, C_periodMs));
        if (threadShouldExit())
            break;
        watchdogCountdown -= watchdogStep;
        if (watchdogCountdown < 0)
        {
            if (stopped)
                break;
            const char* text = "***** Detected failed timer, need to restart timer";
            XLogger::Xlog (XLOG_ERROR, text);
            std::printf ("\n%s\n", text);
            std::fflush (stdout);
            stopTimer();
            startTimer (juce::jmax (1, C_periodMs));
            watchdogCountdown = watchdogReload;
        }
        if (stopped)
            break;
    }
    stopTimer();
    std::printf ("\n%s\n", "****  XNetworkTimerManager exited");
    std::fflush (stdout);
    stopped = true;
    C_timerExited = true;
}
