#include "live/OrvaneProxyTestSupport.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "ids/XOrvaneDeviceID.h"
#include <thread>

namespace xorvaneproxylifetimestresstest
{

using namespace livetest;

namespace
{
    class XOrvaneProxyLifetimeStressTest : public OrvaneProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "ORVANE_DSP_16"; }
        void TearDown() override
        {
            XPhysicalDeviceManager::XdeleteInstance();
            OrvaneProxyTest::TearDown();
        }
    };
}

// Newer-family device proxies replaced (offline, another model) while their commands wait for
// the device's slow answers, heartbeats and status words arrive, readers copy identities
// through the directory and physical devices follow; run under the sanitizers.
TEST_F (XOrvaneProxyLifetimeStressTest, ProxiesReplacedMidCommand)
{
    manager().XstartService();
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    proxies()->XaddProxyAddedListener (physical);
    proxies()->XaddProxyRemovedListener (physical);
    simulator->setReplyDelay (5);
    const auto id = simulator->deviceID();
    std::atomic<bool> stop { false }, reported { false };
    std::atomic<int> replaced { 0 };

    std::thread reporter ([&]
    {
        const char* models[] = { "ORVANE_DSP_16", "TOLVA_WALL_4" };
        for (int i = 0; i < 60 && ! stop; ++i)
        {
            auto identity = reportedIdentity();
            identity->name = "Stress " + juce::String (i % 3);
            identity->modelName = models[i % 2];
            auto before = proxies()->XgetOrvaneDeviceProxy ((juce::int64) id);
            // Offline first, so that the report of the other model replaces the proxy.
            if (before != nullptr)
                before->XsetDeviceOnlineStatus (false);
            proxies()->XDeviceInfoReceived (id, identity.get(), true);
            if (proxies()->XgetOrvaneDeviceProxy ((juce::int64) id) != before)
                ++replaced;
            bool duplicate = false, fresh = false, ask = false;
            clock.advance (150);
            proxies()->XDeviceHeartBeatReceived (id, duplicate, fresh, ask);
            proxies()->XupdateDeviceOnlineCount (id, (unsigned) (i % 2 == 0 ? 0x20 : 0));
            proxies()->XDeviceLocalProgressUpdate (id, false, i % 2 == 0, "x", 0.5);
            proxies()->XDeviceUDPTestResultReceived (id);
            juce::Thread::sleep (3);
        }
        reported = true;
    });
    std::thread commander ([&]
    {
        while (! stop)
            if (auto proxy = proxies()->XgetOrvaneDeviceProxy ((juce::int64) id))
            {
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_TCP_TEST);
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_READ_DEVICE_AGAIN);
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_SET_NAME, juce::var ("n"));
                auto copy = XDeviceProxyDirectory::XfindDeviceIdentity (id);
                juce::ignoreUnused (copy);
                proxies()->XDeviceCheckDSPAllowUpdate (id);
                juce::Thread::sleep (2);
            }
    });

    // The message thread delivers the proxies' messages, takes the reporter's message-thread
    // locks, ticks the proxies and deletes released ones, until the reporter is through.
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    while (! reported && juce::Time::getMillisecondCounter() < deadline)
    {
        XdeliverPostedMessages();
        if (auto proxy = proxies()->XgetOrvaneDeviceProxy ((juce::int64) id))
            proxy->XtimerCallback();
    }
    ASSERT_TRUE (reported.load());
    reporter.join();
    stop = true;
    commander.join();
    proxies()->XremoveProxyAddedListener (physical);
    proxies()->XremoveProxyRemovedListener (physical);
    EXPECT_EQ (proxies()->XgetNumProxies(), 1);
    EXPECT_GE (replaced.load(), 30);
}

} // namespace xorvaneproxylifetimestresstest
