#include "live/KalimbreProxyTestSupport.h"
#include "live/XPhysicalDeviceManager.h"
#include "ids/XKalimbreDeviceID.h"
#include <thread>

namespace xkalimbreproxylifetimestresstest
{

using namespace livetest;

namespace
{
    class XKalimbreProxyLifetimeStressTest : public KalimbreProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "KALIMBRE_DSP_8"; }
        void TearDown() override
        {
            XPhysicalDeviceManager::XdeleteInstance();
            KalimbreProxyTest::TearDown();
        }
    };
}

// Device proxies replaced (offline, another model) and reported again while commands run on
// workers, readers copy identities and physical devices follow; run under the sanitizers.
TEST_F (XKalimbreProxyLifetimeStressTest, ProxiesReplacedWhileCommandsRun)
{
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    proxies()->XaddProxyAddedListener (physical);
    proxies()->XaddProxyRemovedListener (physical);
    FakeClock clock;
    const auto id = simulator->deviceID();
    std::atomic<bool> stop { false }, reported { false };

    std::thread reporter ([&]
    {
        const char* models[] = { "KALIMBRE_DSP_8", "KALIMBRE_IO_BOX" };
        for (int i = 0; i < 60 && ! stop; ++i)
        {
            auto identity = simulator->makeIdentity();
            identity->name = "Stress " + juce::String (i % 3);
            identity->modelName = models[i % 2];
            // Offline first, so that the next report of the other model replaces the proxy.
            if (auto proxy = proxies()->XgetKalimbreDeviceProxy ((juce::int64) id))
                proxy->XsetDeviceOnlineStatus (false);
            proxies()->XDeviceInfoReceived (id, identity.get(), true);
            proxies()->XDeviceHeartBeatReceived (id, (juce::uint16) (i & 1));
            proxies()->XDeviceLocalProgressUpdate (id, false, i % 2 == 0, "x", 0.5);
        }
        reported = true;
    });
    std::thread commander ([&]
    {
        while (! stop)
            if (auto proxy = proxies()->XgetKalimbreDeviceProxy ((juce::int64) id))
            {
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_TCP_TEST);
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_READ_DEVICE_AGAIN);
                auto copy = proxies()->XgetKalimbreDeviceIDObj ((juce::int64) id);
                juce::ignoreUnused (copy);
                juce::Thread::sleep (1);
            }
    });

    // The message thread delivers the proxies' messages, takes the reporter's message-thread
    // locks and deletes released proxies, until the reporter is through.
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    while (! reported && juce::Time::getMillisecondCounter() < deadline)
    {
        XdeliverPostedMessages();
        if (auto proxy = proxies()->XgetKalimbreDeviceProxy ((juce::int64) id))
            proxy->XtimerCallback();
    }
    ASSERT_TRUE (reported.load());
    reporter.join();
    stop = true;
    commander.join();
    proxies()->XremoveProxyAddedListener (physical);
    proxies()->XremoveProxyRemovedListener (physical);
    EXPECT_EQ (proxies()->XgetNumProxies(), 1);
    EXPECT_LE (physical->XgetNumDevices(), 1);
}

} // namespace xkalimbreproxylifetimestresstest
