#pragma once
#include "network/NetworkTestSupport.h"
#include "live/XProxyClock.h"
#include "live/XDeviceProxyDirectory.h"
#include "live/XProxyProcessorPool.h"
#include "live/XDSPProxyManager.h"
#include "live/XDSPProxy.h"
#include "ids/XDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XKalimbreDeviceID.h"
#include "protocols/orvane/XOrvaneService.h"
#include <map>
#include <set>

namespace livetest
{
    // A clock the test drives. Every sleep is recorded and numbered from 1; in gated mode a
    // sleep blocks until the test releases it, otherwise it returns at once. A sleep that
    // returns advances the clock by its length.
    class FakeClock : public XProxyClock
    {
    public:
        FakeClock() { XProxyClock::XsetInstance (this); }
        // Proxy commands started under this clock may still be pausing on it (a retry after a
        // test has seen what it waited for): they are let go and ended before the clock goes.
        ~FakeClock() override
        {
            setGated (false);
            XProxyProcessorPool::XshutdownInstance();
            XProxyClock::XsetInstance (nullptr);
        }

        juce::int64 XnowMilliseconds() override { return now.load(); }

        void Xsleep (int milliseconds) override
        {
            int ticket = 0;
            {
                const juce::ScopedLock sl (lock);
                sleeps.push_back (milliseconds);
                ticket = (int) sleeps.size();
            }
            while (true)
            {
                {
                    const juce::ScopedLock sl (lock);
                    if (! gated || released.count (ticket) != 0)
                        break;
                }
                wake.wait (2);
            }
            now += milliseconds;
        }

        void setGated (bool shouldGate) { const juce::ScopedLock sl (lock); gated = shouldGate; }
        // Lets sleep number ticket return (it may not have started yet).
        void release (int ticket) { const juce::ScopedLock sl (lock); released.insert (ticket); }
        void advance (juce::int64 milliseconds) { now += milliseconds; }

        std::vector<int> requested() const { const juce::ScopedLock sl (lock); return sleeps; }
        size_t count() const { const juce::ScopedLock sl (lock); return sleeps.size(); }
        bool waitForSleeps (size_t n, int timeoutMs = 10000) const { return XwaitUntil ([&] { return count() >= n; }, timeoutMs); }

        std::atomic<juce::int64> now { 1000000 };

    private:
        mutable juce::CriticalSection lock;
        std::vector<int> sleeps;
        std::set<int> released;
        bool gated = false;
        juce::WaitableEvent wake;
    };

    // A device proxy manager of one family as the parameter proxies see it: identities and
    // online flags set by the test.
    class FakeDirectory : public XDeviceProxyDirectory
    {
    public:
        explicit FakeDirectory (Family f) : family (f) { XDeviceProxyDirectory::XsetDirectory (family, this); }
        ~FakeDirectory() override { XDeviceProxyDirectory::XsetDirectory (family, nullptr); }

        std::shared_ptr<XDeviceID> XcopyDeviceIdentity (juce::uint64 deviceID) override
        {
            const juce::ScopedLock sl (lock);
            ++lookups;
            auto found = identities.find (deviceID);
            if (found == identities.end())
                return nullptr;
            return xcopyOf (*found->second);
        }

        bool XgetDeviceOnlineStatus (juce::uint64 deviceID, bool& online) override
        {
            const juce::ScopedLock sl (lock);
            auto found = onlineFlags.find (deviceID);
            if (found == onlineFlags.end())
                return false;
            online = found->second;
            return true;
        }

        // Keeps a copy of the identity, of its own family's kind.
        void add (const XDeviceID& identity, bool online)
        {
            auto copy = xcopyOf (identity);
            const juce::ScopedLock sl (lock);
            onlineFlags[identity.deviceID] = online;
            identities[identity.deviceID] = std::move (copy);
        }

        void remove (juce::uint64 deviceID)
        {
            const juce::ScopedLock sl (lock);
            identities.erase (deviceID);
            onlineFlags.erase (deviceID);
        }

        int lookupCount() const { const juce::ScopedLock sl (lock); return lookups; }

    private:
        static std::shared_ptr<XDeviceID> xcopyOf (const XDeviceID& identity)
        {
            std::shared_ptr<XDeviceID> copy;
            if (dynamic_cast<const XKalimbreDeviceID*> (&identity) != nullptr)
                copy = std::make_shared<XKalimbreDeviceID>();
            else
                copy = std::make_shared<XOrvaneDeviceID>();
            copy->XcopyFromIDObject (&identity, false);
            return copy;
        }

        Family family;
        mutable juce::CriticalSection lock;
        std::map<juce::uint64, std::shared_ptr<XDeviceID>> identities;
        std::map<juce::uint64, bool> onlineFlags;
        int lookups = 0;
    };

    // Starts the newer-family service's clients (3 s reply time-out), with its own ports free so
    // that tests running side by side do not meet.
    inline void startOrvaneClientOnFreePorts()
    {
        XOrvaneServiceSettings settings;
        settings.controlPort = XfreeTcpPort();
        settings.updatePort = XfreeTcpPort();
        settings.groupPort = XfreeTcpPort();
        settings.udpPort = XfreeUdpPort();
        settings.clientTimings.replyTimeoutMs = 3000;
        XOrvaneService::C_Singleton.XsetSettings (settings);
        XOrvaneService::C_Singleton.XstartClient();
    }

    // Runs tick once a second, the first at once, as the network timer does, with the message
    // loop running, until the condition holds: the milliseconds it took, or -1 after timeoutMs.
    inline double XtickEverySecondUntil (std::function<void()> tick, std::function<bool()> condition, int timeoutMs)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto nextTick = start;
        const bool met = XpumpMessageLoopUntil ([&]
        {
            if (juce::Time::getMillisecondCounterHiRes() >= nextTick)
            {
                tick();
                nextTick += 1000.0;
            }
            return condition();
        }, timeoutMs);
        return met ? juce::Time::getMillisecondCounterHiRes() - start : -1.0;
    }

    // Counts the change messages a proxy delivers on the message thread.
    class ChangeCounter : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        std::atomic<int> count { 0 };
    };

    // Log lines to the test's data folder; the pool, the manager and the network singletons
    // are gone after each test, and proxies released on other threads are deleted.
    class LiveTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            // The tests drive the network ticks themselves.
            XNetworkTimerManager::C_periodMs = 3600000;
            XDSPProxy::C_needDSPProxyCleanup = false;
            XDSPProxy::C_needDSPProxyReadBack = false;
        }

        void TearDown() override
        {
            XProxyProcessorPool::XshutdownInstance();
            if (auto* manager = XDSPProxyManager::C_Singleton.load())
                manager->XstopService();
            XDSPProxyManager::XdeleteInstance();
            // Proxies whose last reference went on a worker are deleted on this thread.
            XdeliverPostedMessages();
            XDSPProxy::C_needDSPProxyCleanup = false;
            XDSPProxy::C_needDSPProxyReadBack = false;
            NetworkTest::TearDown();
        }

        static XProxyProcessorPool& pool() { return *XProxyProcessorPool::XgetInstance(); }
        // Waits until every command handed to the pool has ended (the test runs the pool's tick,
        // which takes a processor back once its thread has ended).
        static bool waitForCommandsToEnd (int timeoutMs = 20000)
        {
            return XpumpMessageLoopUntil ([]
            {
                pool().XtimerCallback();
                return pool().XgetNumBusyProcessors() == 0;
            }, timeoutMs);
        }
        static XDSPProxyManager& manager() { return *XDSPProxyManager::XgetInstance(); }
    };
}
