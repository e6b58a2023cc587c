#include "controls/ControlLiveTestSupport.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlLedComponent.h"
#include "ids/XDSPVelmarParameterID.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/kalimbre/XKalimbreMessage.h"
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include <iostream>

namespace xcontrololderfamilynetworktest
{

using namespace controltest;
using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    // Controls bound to a parameter of a simulated older-family device: the process's
    // older-family service with its clients and UDP servers on free ports, the device's
    // identity from a fake older-family device directory.
    class XControlOlderFamilyNetworkTest : public ControlLiveTest
    {
    protected:
        void SetUp() override
        {
            ControlLiveTest::SetUp();
            XSystemSetting::C_Singleton.systemDevice.reset (new XOrvaneDeviceID());
            auto* system = XSystemSetting::C_Singleton.systemDevice.get();
            const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
            std::memcpy (system->mac, mac, 6);
            system->deviceID = 0x02000A4D0001ull;

            settings = XkalimbreTestSettings();
            simulator = XstartKalimbreSimulator (settings);
            ASSERT_NE (simulator, nullptr);
            directory.add (*simulator->makeIdentity(), true);
            service().XsetSettings (settings);
            service().XstartClient();
            juce::Array<int> failed;
            ASSERT_TRUE (service().XstartService (system, false, false, failed));
            manager().XstartService();
        }

        void TearDown() override
        {
            ControlLiveTest::TearDown();
            service().XstopService();
            service().stopThread (10000);
            service().XstopClient();
            if (simulator != nullptr)
                simulator->stop();
            XKalimbreMessage::C_systemDevice = nullptr;
            XSystemSetting::C_Singleton.systemDevice.reset();
        }

        static XKalimbreService& service() { return XKalimbreService::C_Singleton; }

        // A control of one kind on parameter 2 of the test module (module 7) of the device.
        template <typename Kind>
        std::unique_ptr<XControlBaseComponent> boundKind (VelmarObjectID objectID)
        {
            auto control = std::make_unique<Kind>();
            control->objectID = objectID;
            control->XobjectInitialize();
            auto a = ownParameter (2, simulator->deviceID(), 7);
            a->dspType = VELMAR_DSP_TYPE_KALIMBRE;
            a->XregenerateProxyKey();
            control->XaddDSPParameter (a.release());
            EXPECT_TRUE (control->xremapAllDSPProxy());
            return control;
        }

        // The network tick of the service's client (which clears away a connection a failed
        // exchange dropped) and of the parameter proxy manager.
        static void tick()
        {
            if (auto client = service().XgetTCPClient())
                client->XtimerCallback();
            manager().XtimerCallback();
        }

        // The same parameter as the device's frames carry it.
        const Sim::Address mute { C_testModuleName, 0, 7, 0, 0, 2 };
        XKalimbreServiceSettings settings;
        FakeDirectory directory { XDeviceProxyDirectory::XOLDER_FAMILY };
        std::unique_ptr<Sim> simulator;
    };
}

TEST_F (XControlOlderFamilyNetworkTest, AWriteWhoseReplyHasABadChecksumShowsTheDevicesValueAndReadsItBack)
{
    // A mute button and its LED on the same parameter; the device holds 0.
    auto button = boundKind<XControlButtonComponent> (112005);
    auto led = boundKind<XControlLedComponent> (112006);
    auto& proxy = *button->XgetAttachedProxies()[0];
    ASSERT_EQ (&proxy, led->XgetAttachedProxies()[0].get());
    simulator->setValue (mute, 0);
    ASSERT_TRUE (proxy.XreadProxyDSPValueFromNetwork());
    auto both = [&] (int value) { return (int) button->dspValue == value && (int) led->dspValue == value; };
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return both (0) && button->onlineState && led->onlineState; }, 10000));

    // The device applies mute = 1, but its reply has a wrong checksum (byte 3 off by one).
    simulator->setReplyMutator ([] (Sim::Bytes& frame) { frame[3] = (juce::uint8) (frame[3] + 1); });
    button->XupdateNetworkDSPValue (1);
    juce::int32 held = 0;
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim& s) { return s.getValue (mute, held) && held == 1; }, 10000));

    // The failed write shows the device's last known value on both controls.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy.XisReadBackOwed() && both (0); }, 20000));
    simulator->setReplyMutator (nullptr);
    EXPECT_TRUE (log->lines().contains ("XDSPVelmarProxy->xDSPWrite: Error sending Kalimbre DSP write command"));
    EXPECT_TRUE (log->lines().joinIntoString ("\n").contains ("Or wrong CRC code"));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_SENDING);

    // A periodic read's report meets the sending state and is ignored, as before.
    juce::var reported (1);
    proxy.XupdateUIObject (reported);
    XdeliverPostedMessages();
    EXPECT_TRUE (both (0));

    // The device answers again: the proxy's own read-back, started by the manager's tick,
    // brings the 1 the device holds to both controls and ends the sending state.
    const auto readsBefore = simulator->received (Sim::TCP).size();
    const double took = XtickEverySecondUntil ([&] { tick(); },
                                               [&] { return both (1) && proxy.XgetState() == XDSPProxy::XSTATE_IDLE; }, 20000);
    ASSERT_GE (took, 0.0) << "value " << proxy.XgetValue().toString() << " state " << (int) proxy.XgetState() << " owed "
                          << proxy.XisReadBackOwed() << " online " << proxy.XgetProxyOnlineStatus() << " uses " << proxy.XgetUseCount()
                          << " button " << button->dspValue.toString() << " led " << led->dspValue.toString() << "\n"
                          << log->lines().joinIntoString ("\n");
    std::cout << "[ figure   ] older family: controls show the device's value " << juce::roundToInt (took)
              << " ms after the device answers again" << std::endl;
    EXPECT_FALSE (proxy.XisReadBackOwed());
    EXPECT_TRUE (button->onlineState && led->onlineState);
    // One read, no second write.
    EXPECT_EQ (simulator->received (Sim::TCP).size(), readsBefore + 1);

    // Reports are taken again.
    juce::var later (0);
    proxy.XupdateUIObject (later);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return both (0); }, 10000));
}

} // namespace xcontrololderfamilynetworktest
