/*
 * Drives Control through its events on fakes while the real older-family service runs on free
 * ports against a simulated device. The tests cover start-up, a write exchange, suspend and
 * resume, shutdown while a reply is still awaited, and the proxy manager's teardown. Each test
 * calls startRuntime first. It builds the control, starts the simulator from the service's
 * settings, writes a reply timeout back and fires the first two events. Only one test adds the
 * device-info listener, but every TearDown removes it, and the simulator stops only after the
 * fixture's own teardown.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include "app/ControlTestSupport.h"
#include "network/XTCPClient.h"
#include "network/XNetworkTimerManager.h"
#include "ids/XDSPVelmarParameterID.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyProcessorPool.h"
#include <thread>

namespace contrololderfamilytest
{

using Sim = XKalimbreDeviceSimulator;

// Control started through its events on fakes, with the real older-family service on free
// ports and a simulated older-family device.
class ControlOlderFamilyTest : public XControlFixture
{
protected:
    void SetUp() override
    {
        XControlFixture::SetUp();
        hosts.ips = { "10.77.0.1" };
        hosts.macs = { "02-00-0A-4D-00-01" };
        // The one parameter every write command in these tests addresses: module definition EQ
        // with module ID 10.
        parameter.XsetModuleDefinitionName (juce::String ("EQ"));
        parameter.XsetModulePermID (10);
    }

    void TearDown() override
    {
        // Runs in every test, whether or not that test added the listener.
        XKalimbreService::C_Singleton.XremoveDeviceServiceListener (&listener);
        XControlFixture::TearDown();
        // The simulator stops last, so it is still running while the fixture's teardown shuts down
        // what the control started.
        if (simulator != nullptr)
            simulator->stop();
    }

    // Control (which reads the settings), then the device, then events 1 and 2.
    void startRuntime()
    {
        make();
        auto settings = XKalimbreService::C_Singleton.XgetSettings();
        simulator = XstartKalimbreSimulator (settings);
        ASSERT_NE (simulator, nullptr);
        // Only the reply timeout changes here. The other settings go back exactly as the simulator
        // was started with them.
        settings.replyTimeoutMs = 2000;
        XKalimbreService::C_Singleton.XsetSettings (settings);
        device = simulator->makeIdentity();
        fire();
        fire();
        ASSERT_TRUE (control->XisKalimbreServiceStarted());
        // After the two start-up events, the periodic event is the one left pending.
        ASSERT_EQ (control->XgetPendingEvent(), Control::XEVENT_PERIODIC);
    }

    // Counts device-info callbacks. The counter is atomic because the test thread reads it while
    // pumping the message loop, whichever thread makes the call.
    struct InfoListener : XKalimbreDeviceServiceListener
    {
        std::atomic<int> infos { 0 };
        void XDeviceInfoReceived (juce::uint64, XDeviceID*, bool) override { ++infos; }
    } listener;
    std::unique_ptr<Sim> simulator;
    std::unique_ptr<XKalimbreDeviceID> device;
    XDSPVelmarParameterID parameter;
};

TEST_F (ControlOlderFamilyTest, RunsWithoutServerOrHeartbeatAndAsksForDevicesAtStartUp)
{
    XKalimbreService::C_Singleton.XaddDeviceServiceListener (&listener);
    startRuntime();
    auto& service = XKalimbreService::C_Singleton;
    // The older family runs without a TCP server and without announcing, yet has its thread and
    // three UDP servers.
    EXPECT_EQ (service.XgetTCPServer(), nullptr);
    EXPECT_FALSE (service.XisAnnouncing());
    EXPECT_TRUE (service.isThreadRunning());
    for (int i = 0; i < 3; ++i)
        EXPECT_NE (service.XgetUDPServer (i), nullptr);

    // The request at the end of start-up reaches the device, and its answer the service.
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, 14, 1, 5000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return listener.infos > 0; }, 5000));
    // Every UDP request the device saw is the start-up request, command 14.
    for (auto& r : simulator->received (Sim::UDP))
        EXPECT_EQ (r.command, 14);
    // A write exchange still succeeds after the start-up request has been answered.
    EXPECT_TRUE (service.XsendDSPWriteCommand (device.get(), &parameter, 3));
}

TEST_F (ControlOlderFamilyTest, SuspendResumeAndShutDownAfterAnExchange)
{
    startRuntime();
    auto& service = XKalimbreService::C_Singleton;
    ASSERT_TRUE (service.XsendDSPWriteCommand (device.get(), &parameter, 1));

    // Suspension drops the TCP client and the UDP servers, so a write fails until resume brings
    // them back.
    control->XsuspendApplication();
    EXPECT_EQ (service.XgetTCPClient(), nullptr);
    EXPECT_EQ (service.XgetUDPServer (0), nullptr);
    EXPECT_FALSE (service.XsendDSPWriteCommand (device.get(), &parameter, 2));
    control->XresumeApplication();
    EXPECT_NE (service.XgetUDPServer (0), nullptr);
    EXPECT_TRUE (service.isThreadRunning());
    EXPECT_TRUE (service.XsendDSPWriteCommand (device.get(), &parameter, 3));

    // Destroying the control shuts the service down completely: thread stopped, every client and
    // server gone.
    control.reset();
    EXPECT_FALSE (service.isThreadRunning());
    EXPECT_EQ (service.XgetTCPClient(), nullptr);
    EXPECT_EQ (service.XgetUDPClient(), nullptr);
    EXPECT_EQ (service.XgetUDPServer (0), nullptr);
}

TEST_F (ControlOlderFamilyTest, ShutDownWhileAnExchangeWaitsForItsReply)
{
    startRuntime();
    auto& service = XKalimbreService::C_Singleton;
    // The simulator stops answering, so the write below never gets its reply.
    simulator->setFault (Sim::FAULT_SILENT, -1);
    std::atomic<bool> result { true };
    // The write blocks while it waits for the reply, so it runs on its own thread and the test can
    // shut down meanwhile.
    std::thread worker ([&]
    {
        result = service.XsendDSPWriteCommand (device.get(), &parameter, 4);
    });
    // The request is at the device: the exchange now waits for a reply that does not come.
    ASSERT_TRUE (simulator->waitFor ([] (const Sim& s) { return ! s.received (Sim::TCP).empty(); }, 5000));
    // Shutdown must end the waiting exchange. join returns only once the write has given up, and
    // it reports failure.
    control.reset();
    worker.join();
    EXPECT_FALSE (result);
    EXPECT_EQ (service.XgetTCPClient(), nullptr);
    EXPECT_FALSE (service.isThreadRunning());
}

TEST_F (ControlOlderFamilyTest, TheParameterProxyManagerTakesTheDevicesValuesUntilShutDown)
{
    startRuntime();
    auto* manager = XDSPProxyManager::C_Singleton.load();
    ASSERT_NE (manager, nullptr);
    XDSPVelmarParameterID address;
    address.dspType = VELMAR_DSP_TYPE_KALIMBRE;
    address.XsetModuleDefinitionName (juce::String ("GAIN"));
    address.XsetDSPModType (2);
    address.XsetModulePermID (5);
    address.XsetDSPChannelID (1);
    address.XsetDSPParamID (3);
    address.devicePhysicalID = simulator->deviceID();
    address.XregenerateProxyKey();
    // The proxy is keyed by the simulator's device ID and the full address built above.
    auto proxy = manager->XgetDSPProxyObject ((juce::int64) simulator->deviceID(), &address);
    ASSERT_NE (proxy, nullptr);

    // The manager is one of the service's listeners: a batch of the device's values reaches
    // the proxy.
    ASSERT_TRUE (simulator->sendValues ({ { { "GAIN", 2, 5, 1, 0, 3 }, -12 } }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetValue().equalsWithSameType (-12); }, 5000));

    // The test drops its proxy reference before shutdown. Destroying the control then clears both
    // the proxy manager and processor pool singletons.
    proxy = nullptr;
    control.reset();
    EXPECT_EQ (XDSPProxyManager::C_Singleton.load(), nullptr);
    EXPECT_EQ (XProxyProcessorPool::C_Singleton.load(), nullptr);
}

} // namespace contrololderfamilytest
