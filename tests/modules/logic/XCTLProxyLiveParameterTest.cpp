#include "live/LiveTestSupport.h"
#include "live/OrvaneSimulatorUpdates.h"
#include "modules/logic/LogicModuleTestSupport.h"
#include "modules/logic/XCTLProxyLiveParameter.h"
#include "modules/logic/XCTLProcessingDriver.h"
#include "modules/logic/XCTLIOModuleKinds.h"
#include "ids/XDSPVelmarParameterID.h"
#include "protocols/orvane/XOrvaneService.h"
#include "support/XLogicModuleSet.h"
#include "support/XOrvaneDeviceSimulator.h"
#include <thread>

namespace xctlproxyliveparametertest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;

    // IO modules on the parameter proxies of a simulated newer-family device: the service's
    // clients only, the device's identity from a fake device manager.
    class XCTLProxyLiveParameterTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XloadLogicModuleDefinitions();
            simulator = std::make_unique<Sim> (Sim::Config());
            ASSERT_TRUE (simulator->start());
            directory.add (*simulator->makeIdentity(), true);
            startOrvaneClientOnFreePorts();
            manager().XstartService();
            driver.XsetClock (&clock);
            driver.XsetLiveParameterSource (&source);
        }

        void TearDown() override
        {
            driver.XunloadModules();
            LiveTest::TearDown();
            XOrvaneService::C_Singleton.XstopClient();
            simulator.reset();
        }

        // A setting of a DSP module on the simulated device.
        std::unique_ptr<XDSPVelmarParameterID> address (juce::uint8 param) const
        {
            auto a = std::make_unique<XDSPVelmarParameterID>();
            a->dspType = VELMAR_DSP_TYPE_ORVANE;
            a->processType = ORVANE_PROCESS_DSP;
            a->moduleDefinitionName = "GAIN____";
            a->modulePermID = 3;
            a->description.param = param;
            a->devicePhysicalID = simulator->deviceID();
            a->XregenerateProxyKey();
            a->XupdateVelmarControlString();
            return a;
        }

        // A numeric IO module bound to the parameter, input buffer 0, output buffer 1, scaling
        // 0..1000 on the device to 0..100.
        XCTLNumericIOModuleComponent& addNumericModule (juce::uint8 param)
        {
            auto* module = dynamic_cast<XCTLNumericIOModuleComponent*> (modules.XaddModule (logictest::C_numericIO, 1, { 0 }, { 1 }));
            EXPECT_NE (module, nullptr);
            module->binding = address (param);
            module->uiMax = 100;
            module->uiMin = 0;
            module->dspMax = 1000;
            module->dspMin = 0;
            return *module;
        }

        static juce::String targetOf (const XCTLModuleComponent& module)
        {
            return dynamic_cast<const XDSPVelmarParameterID&> (*module.binding).controlString;
        }

        XDSPProxy& proxyOf (XCTLIOModuleComponent& module)
        {
            auto parameter = std::dynamic_pointer_cast<XCTLProxyLiveParameter> (module.XgetLiveParameter());
            EXPECT_NE (parameter, nullptr);
            return parameter->XgetProxy();
        }

        static bool waitForWorkers (XDSPProxy& proxy)
        {
            return XwaitUntil ([&] { return proxy.getReferenceCount() <= 2 && proxy.XgetState() == XDSPProxy::XSTATE_IDLE; }, 10000);
        }

        FakeDirectory directory { XDeviceProxyDirectory::XNEWER_FAMILY };
        std::unique_ptr<Sim> simulator;
        XCTLProxyLiveParameterSource source;
        XLogicModuleSet modules;
        XFakeCTLClock clock;
        XCTLProcessingDriver driver;
    };
}

TEST_F (XCTLProxyLiveParameterTest, ABoundModuleShowsTheValueTheDeviceReports)
{
    auto& module = addNumericModule (1);
    ASSERT_TRUE (driver.XloadModules (modules.modules, 0));
    ASSERT_TRUE (driver.XstartProcessing());
    auto& proxy = proxyOf (module);
    EXPECT_EQ (proxy.XgetUseCount(), 1);
    EXPECT_EQ (manager().XgetNumProxies ((juce::int64) simulator->deviceID()), 1);

    // Nothing read yet: the output stays empty.
    driver.XrunPass();
    EXPECT_FALSE (driver.XisBufferPresent (1));

    ASSERT_TRUE (openUpdateConnection (*simulator));
    // Updates as they arrive on the update connection, subscribed or not: what the runtime
    // makes of them is under test here.
    ASSERT_TRUE (simulator->pushUnsolicited ({ { targetOf (module), "500" } }));
    ASSERT_TRUE (XwaitUntil ([&] { return proxy.XhasReceivedValue(); }, 10000));
    driver.XrunPass();
    EXPECT_TRUE (driver.XisBufferPresent (1));
    EXPECT_EQ ((double) driver.XgetBufferValue (1), 50.0);
    // Written back as read: the proxy has nothing to send.
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);

    ASSERT_TRUE (simulator->pushUnsolicited ({ { targetOf (module), "250" } }));
    ASSERT_TRUE (XwaitUntil ([&] { return proxy.XgetValue() == juce::var (250); }, 10000));
    driver.XrunPass();
    EXPECT_EQ ((double) driver.XgetBufferValue (1), 25.0);
    EXPECT_TRUE (valuesSentTo (*simulator, targetOf (module)).empty());

    driver.XstopProcessing();
    EXPECT_EQ (module.XgetLiveParameter(), nullptr);
}

TEST_F (XCTLProxyLiveParameterTest, AWriteOfTheModuleReachesTheDeviceOnce)
{
    XLogicModuleHarness h (logictest::C_logicIO);
    auto& io = h.as<XCTLLogicIOModuleComponent>();
    io.dspMax = 1;
    io.dspMin = 0;
    io.binding = address (2);
    io.XsetLiveParameter (source.XobtainLiveParameter (io, *io.binding));
    ASSERT_NE (io.XgetLiveParameter(), nullptr);
    auto& proxy = proxyOf (io);
    h.Xinitialize();

    h.XsetInput (0, true);
    h.Xpass();
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim&) { return ! valuesSentTo (*simulator, targetOf (io)).empty(); }, 10000));
    ASSERT_TRUE (waitForWorkers (proxy));
    // The same input written again: the proxy holds that value and sends nothing.
    h.XmarkInputChanged (0);
    h.Xpass();
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_EQ (valuesSentTo (*simulator, targetOf (io)), std::vector<std::string> { "1" });
    EXPECT_EQ (simulator->getValue (targetOf (io)), "1");
    io.XsetLiveParameter (nullptr);
}

TEST_F (XCTLProxyLiveParameterTest, AnOfflineDeviceIsNotOnlineAndIsNotWritten)
{
    directory.add (*simulator->makeIdentity(), false);
    XLogicModuleHarness h (logictest::C_logicIO);
    auto& io = h.as<XCTLLogicIOModuleComponent>();
    io.dspMax = 1;
    io.dspMin = 0;
    io.binding = address (3);
    auto parameter = source.XobtainLiveParameter (io, *io.binding);
    ASSERT_NE (parameter, nullptr);
    EXPECT_FALSE (parameter->XisOnline());
    EXPECT_FALSE (parameter->XhasDeviceValue());
    io.XsetLiveParameter (parameter);
    h.Xinitialize();

    h.XsetInput (0, true);
    h.Xpass();
    // Not handed to the proxy: it still holds its first value and has nothing to send.
    auto& proxy = proxyOf (io);
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_TRUE (proxy.XgetValue().equalsWithSameType (0));
    EXPECT_TRUE (simulator->received (Sim::CONTROL, VelmarOrvaneCommandSet).empty());
    io.XsetLiveParameter (nullptr);
}

TEST_F (XCTLProxyLiveParameterTest, AHeldProxyOutlivesTheSweepAndTheManager)
{
    auto& module = addNumericModule (4);
    const auto device = (juce::int64) simulator->deviceID();
    ASSERT_TRUE (driver.XloadModules (modules.modules, 0));

    // While the module runs, a sweep keeps its proxy; after the run the next sweep removes it.
    ASSERT_TRUE (driver.XstartProcessing());
    XDSPProxy::C_needDSPProxyCleanup = true;
    manager().XtimerCallback();
    EXPECT_EQ (manager().XgetNumProxies (device), 1);
    driver.XstopProcessing();
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());
    manager().XtimerCallback();
    EXPECT_EQ (manager().XgetNumProxies (device), 0);

    // A live parameter still held when the manager is gone keeps its proxy usable, and the
    // proxy goes with the last holder, released on another thread.
    ASSERT_TRUE (driver.XstartProcessing());
    auto held = module.XgetLiveParameter();
    ASSERT_NE (held, nullptr);
    driver.XstopProcessing();
    manager().XstopService();
    XDSPProxyManager::XdeleteInstance();
    EXPECT_TRUE (held->XisOnline());
    EXPECT_FALSE (held->XhasDeviceValue());
    EXPECT_TRUE (held->XgetValue().equalsWithSameType (0));
    std::thread releaser ([&] { held.reset(); });
    releaser.join();
    XdeliverPostedMessages();
}

} // namespace xctlproxyliveparametertest
