#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include "app/ControlTestSupport.h"
#include "live/LiveTestSupport.h"
#include "live/XKalimbreDeviceProxyManager.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XPhysicalDeviceManager.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyProcessorPool.h"
#include "ids/XDSPVelmarParameterID.h"

namespace controldeviceproxywiringtest
{

using Sim = XKalimbreDeviceSimulator;

namespace
{
    // Control's hooks as they are, noting what ran when.
    struct OrderRecordingServices : XControlServiceHooks
    {
        void XunregisterProxyManagers() override
        {
            calls.add (juce::String ("unregister") + (XKalimbreService::C_Singleton.isThreadRunning() ? " services running" : " services stopped"));
            XControlServiceHooks::XunregisterProxyManagers();
        }
        void XstopServices() override
        {
            calls.add (juce::String ("stop") + (XKalimbreService::C_Singleton.isThreadRunning() ? " services running" : " services stopped")
                       + (XProxyProcessorPool::C_Singleton.load() != nullptr ? " pool" : "")
                       + (XKalimbreDeviceProxyManager::C_Singleton.load() != nullptr ? " older" : "")
                       + (XOrvaneDeviceProxyManager::C_Singleton.load() != nullptr ? " newer" : "")
                       + (XPhysicalDeviceManager::C_Singleton.load() != nullptr ? " physical" : "")
                       + (XDSPProxyManager::C_Singleton.load() != nullptr ? " parameters" : ""));
            XControlServiceHooks::XstopServices();
        }
        juce::StringArray calls;
    };
}

// Control started through its events on fakes, with the real device services on free ports, an
// older-family DSP processor and a newer-family wall panel simulated.
class ControlDeviceProxyWiringTest : public XControlFixture
{
protected:
    void SetUp() override
    {
        XControlFixture::SetUp();
        hosts.ips = { "10.77.0.1" };
        hosts.macs = { "02-00-0A-4D-00-01" };
    }

    void TearDown() override
    {
        control.reset();
        XControlFixture::TearDown();
        if (older != nullptr)
            older->stop();
        if (newer != nullptr)
            newer->stop();
    }

    // Control (which reads the settings), the devices, then events 1 and 2.
    void startRuntime()
    {
        environment.timer = &timer;
        environment.services = &hooks;
        control = std::make_unique<Control> (environment);

        auto settings = XKalimbreService::C_Singleton.XgetSettings();
        Sim::Config config;
        config.runtimeUdpPort = settings.udpPort;
        config.model = "KALIMBRE_DSP_8";
        older = std::make_unique<Sim> (config);
        ASSERT_TRUE (older->start());
        settings.deviceTcpPort = older->tcpPort();
        settings.deviceUdpPort = older->udpPort();
        settings.replyTimeoutMs = 2000;
        XKalimbreService::C_Singleton.XsetSettings (settings);

        XOrvaneDeviceSimulator::Config newerConfig;
        newerConfig.model = "TOLVA_WALL_4";
        newer = std::make_unique<XOrvaneDeviceSimulator> (newerConfig);
        ASSERT_TRUE (newer->start());

        fire();
        fire();
        ASSERT_TRUE (control->XisKalimbreServiceStarted());
        ASSERT_TRUE (control->XisOrvaneServiceStarted());
        // No periodic reads of their own: every value read here comes from Control.
        XSystemSetting::C_Singleton.dspPeriodicRead = 0;
    }

    // The older device's proxy and physical device, once its answer to the start-up request
    // has arrived.
    XKalimbreDeviceProxy::Ptr olderDevice()
    {
        XKalimbreDeviceProxy::Ptr proxy;
        XpumpMessageLoopUntil ([&] {
            auto* proxies = XKalimbreDeviceProxyManager::C_Singleton.load();
            auto* physical = XPhysicalDeviceManager::C_Singleton.load();
            proxy = proxies != nullptr ? proxies->XgetKalimbreDeviceProxy ((juce::int64) older->deviceID()) : nullptr;
            return proxy != nullptr && physical != nullptr && physical->XgetDevice ((juce::int64) older->deviceID()) != nullptr;
        }, 10000);
        return proxy;
    }

    static bool poolIdle()
    {
        auto* pool = XProxyProcessorPool::C_Singleton.load();
        return pool == nullptr || pool->XgetNumBusyProcessors() == 0;
    }

    // Value reads the older device has seen: full (the current-value block) or partial (a batch).
    size_t valueReads() const
    {
        size_t n = 0;
        for (auto& r : older->received (Sim::TCP))
            n += (r.payloadType == 2 || (r.payloadType == 1 && r.command == XKALIMBRE_CMD_PRESET_READ_BEGIN && r.preset == 70)) ? 1 : 0;
        return n;
    }

    void resumeReadsAgain (bool full);

    OrderRecordingServices hooks;
    livetest::FakeClock clock;
    std::unique_ptr<Sim> older;
    std::unique_ptr<XOrvaneDeviceSimulator> newer;
};

TEST_F (ControlDeviceProxyWiringTest, StartUpWiresBothFamiliesProxyManagersAndThePhysicalDevices)
{
    startRuntime();

    // Older family: the answer to the start-up request makes the model's proxy, and the
    // physical-device manager, listening to the proxies, its physical device.
    auto proxy = olderDevice();
    ASSERT_NE (proxy, nullptr);
    EXPECT_NE (dynamic_cast<XKalimbreDSPDeviceProxy*> (proxy.get()), nullptr);
    auto* physical = XPhysicalDeviceManager::C_Singleton.load();
    ASSERT_NE (physical, nullptr);
    auto* device = physical->XgetDevice ((juce::int64) older->deviceID());
    ASSERT_NE (device, nullptr);
    EXPECT_NE (dynamic_cast<XKalimbreDSPPhysicalDevice*> (device), nullptr);
    EXPECT_EQ (device->XgetDeviceProxy(), proxy.get());

    // Newer family: a heartbeat at the service's port makes the proxy and the physical device.
    const auto newerID = (juce::int64) newer->deviceID();
    XOrvaneDeviceProxy::Ptr newerProxy;
    int polls = 0;
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] {
        if (polls++ % 20 == 0)
            newer->sendHeartBeat ("127.0.0.1", XOrvaneService::C_Singleton.XgetSettings().udpPort);
        newerProxy = XOrvaneDeviceProxyManager::XgetInstance()->XgetOrvaneDeviceProxy (newerID);
        return newerProxy != nullptr && physical->XgetDevice (newerID) != nullptr;
    }, 10000));
    EXPECT_NE (dynamic_cast<XTolvaPhysicalDevice*> (physical->XgetDevice (newerID)), nullptr);
    EXPECT_EQ (physical->XgetDevice (newerID)->XgetDeviceProxy(), newerProxy.get());
    EXPECT_EQ (physical->XgetNumDevices(), 2);
}

// Full read (FULL_PARAM_READ, the current-value block) or partial read (a batch of the values in use).
void ControlDeviceProxyWiringTest::resumeReadsAgain (bool full)
{
    XwriteSettings (full ? "FULL_PARAM_READ=\"TRUE\"" : "FULL_PARAM_READ=\"FALSE\"");
    startRuntime();
    ASSERT_EQ (XKalimbreDSPDeviceProxy::C_proxyBehaviour.load(), full ? 0 : 1);
    auto proxy = olderDevice();
    ASSERT_NE (proxy, nullptr);
    // Going online has ended: the device holds no design, so a full check gives up after its
    // three tries; a partial one has nothing to read.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] {
        return (full ? proxy->XgetReadyStatus() == VELMAR_DEVICE_NO_DESIGN && clock.count() >= 3
                     : proxy->XgetReadyStatus() == VELMAR_DEVICE_READY) && poolIdle(); }, 20000));

    // Without parameter proxies of the device a resume reads nothing.
    older->clearRecords();
    control->XsuspendApplication();
    control->XresumeApplication();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return poolIdle(); }, 20000));
    EXPECT_EQ (valueReads(), 0u);

    // With one, the resume queues one read of the device's values.
    auto* parameters = XDSPProxyManager::C_Singleton.load();
    ASSERT_NE (parameters, nullptr);
    XDSPVelmarParameterID address;
    address.dspType = VELMAR_DSP_TYPE_KALIMBRE;
    address.XsetModuleDefinitionName (juce::String ("GAIN"));
    address.XsetDSPModType (2);
    address.XsetModulePermID (5);
    address.XsetDSPChannelID (1);
    address.XsetDSPParamID (3);
    address.devicePhysicalID = older->deviceID();
    address.XregenerateProxyKey();
    auto value = parameters->XgetDSPProxyObject ((juce::int64) older->deviceID(), &address);
    ASSERT_NE (value, nullptr);
    value->XaddUse();
    older->setValue ({ "GAIN", 2, 5, 1, 0, 3 }, -7);
    control->XsuspendApplication();
    control->XresumeApplication();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return valueReads() >= 1 && poolIdle(); }, 20000));
    EXPECT_EQ (valueReads(), 1u);
    // A partial read's answer reaches the parameter proxy.
    if (! full)
    {
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return value->XgetValue().equalsWithSameType (-7); }, 20000));
    }
    value->XreleaseUse();
}

TEST_F (ControlDeviceProxyWiringTest, ResumeReadsTheValuesOfDevicesWithParameterProxiesAgain)
{
    resumeReadsAgain (true);
}

TEST_F (ControlDeviceProxyWiringTest, ResumeReadsTheValuesInUseOfDevicesWithParameterProxiesAgain)
{
    resumeReadsAgain (false);
}

TEST_F (ControlDeviceProxyWiringTest, ShutDownUnregistersWhileServicesRunAndDeletesAfterTheyStop)
{
    startRuntime();
    ASSERT_NE (olderDevice(), nullptr);
    control.reset();
    ASSERT_EQ (hooks.calls.size(), 2);
    EXPECT_EQ (hooks.calls[0], "unregister services running");
    EXPECT_EQ (hooks.calls[1], "stop services stopped pool older newer physical parameters");
    EXPECT_EQ (XProxyProcessorPool::C_Singleton.load(), nullptr);
    EXPECT_EQ (XKalimbreDeviceProxyManager::C_Singleton.load(), nullptr);
    EXPECT_EQ (XOrvaneDeviceProxyManager::C_Singleton.load(), nullptr);
    EXPECT_EQ (XPhysicalDeviceManager::C_Singleton.load(), nullptr);
    EXPECT_EQ (XDSPProxyManager::C_Singleton.load(), nullptr);
}

} // namespace controldeviceproxywiringtest
