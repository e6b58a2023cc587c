#include "controls/ControlLiveTestSupport.h"
#include "live/OrvaneSimulatorUpdates.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlLedComponent.h"
#include <iostream>
#include "protocols/orvane/XOrvaneService.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "support/XThreadStartFailure.h"

namespace xcontrolnetworktest
{

using namespace controltest;
using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;

    // Controls bound to parameters of a simulated newer-family device (in the test's network
    // namespace): the service's clients, the device's identity from a fake device directory.
    class XControlNetworkTest : public ControlLiveTest
    {
    protected:
        void SetUp() override
        {
            ControlLiveTest::SetUp();
            simulator = std::make_unique<Sim> (Sim::Config());
            ASSERT_TRUE (simulator->start());
            directory.add (*simulator->makeIdentity(), true);
            startOrvaneClientOnFreePorts();
            manager().XstartService();
        }

        void TearDown() override
        {
            ControlLiveTest::TearDown();
            XOrvaneService::C_Singleton.XstopClient();
            simulator.reset();
        }

        std::unique_ptr<XDSPVelmarParameterID> address (juce::uint8 param) const
        {
            auto a = ownParameter (param, simulator->deviceID(), 3);
            a->dspType = VELMAR_DSP_TYPE_ORVANE;
            a->processType = ORVANE_PROCESS_DSP;
            a->XregenerateProxyKey();
            a->XupdateVelmarControlString();
            return a;
        }

        std::unique_ptr<XControlBaseComponent> boundControl (juce::uint8 param)
        {
            return bind (makeControl(), param);
        }

        // A control of one kind, initialised as the factory does.
        template <typename Kind>
        std::unique_ptr<XControlBaseComponent> boundKind (VelmarObjectID objectID, juce::uint8 param)
        {
            auto control = std::make_unique<Kind>();
            control->objectID = objectID;
            control->XobjectInitialize();
            return bind (std::move (control), param);
        }

        std::unique_ptr<XControlBaseComponent> bind (std::unique_ptr<XControlBaseComponent> control, juce::uint8 param)
        {
            control->XaddDSPParameter (address (param).release());
            EXPECT_TRUE (control->xremapAllDSPProxy());
            return control;
        }

        static juce::String targetOf (XControlBaseComponent& control)
        {
            auto* id = dynamic_cast<XDSPVelmarParameterID*> (control.parameterIds.getFirst());
            id->XupdateVelmarControlString();
            return id->controlString;
        }

        static bool waitForIdle (XDSPProxy& proxy)
        {
            return XwaitUntil ([&] { return proxy.XgetState() == XDSPProxy::XSTATE_IDLE && proxy.getReferenceCount() <= 3; }, 10000);
        }

        // The network tick of the service's clients (which clear away connections that failed
        // exchanges dropped) and of the parameter proxy manager.
        static void tick()
        {
            for (auto client : { XOrvaneService::C_Singleton.XgetControlClient(), XOrvaneService::C_Singleton.XgetUpdateClient() })
                if (client != nullptr)
                    client->XtimerCallback();
            manager().XtimerCallback();
        }

        FakeDirectory directory { XDeviceProxyDirectory::XNEWER_FAMILY };
        std::unique_ptr<Sim> simulator;
    };
}

TEST_F (XControlNetworkTest, AMovedDialSendsOneSetAndTheSameValueNothing)
{
    auto dial = boundKind<XControlDialComponent> (112000, 1);
    auto& proxy = *dial->XgetAttachedProxies()[0];
    const auto target = targetOf (*dial);

    dial->XupdateNetworkDSPValue (42);   // snapped to 40
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim&) { return ! valuesSentTo (*simulator, target).empty(); }, 10000));
    ASSERT_TRUE (waitForIdle (proxy));
    dial->XupdateNetworkDSPValue (40);
    dial->XupdateNetworkDSPValue (43);   // snaps to the same 40
    ASSERT_TRUE (waitForIdle (proxy));
    EXPECT_EQ (valuesSentTo (*simulator, target), std::vector<std::string> { "40" });
    EXPECT_EQ (simulator->getValue (target), "40");
}

TEST_F (XControlNetworkTest, AnActionButtonSendsEveryPress)
{
    // An action button (type 1) writes even when the value has not changed.
    auto button = boundKind<XControlButtonComponent> (112005, 2);
    ASSERT_TRUE (button->forceWrite);
    auto& proxy = *button->XgetAttachedProxies()[0];
    const auto target = targetOf (*button);
    button->XupdateNetworkDSPValue (1);
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim&) { return valuesSentTo (*simulator, target).size() >= 1; }, 10000));
    ASSERT_TRUE (waitForIdle (proxy));
    button->XupdateNetworkDSPValue (1);
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim&) { return valuesSentTo (*simulator, target).size() >= 2; }, 10000));
    ASSERT_TRUE (waitForIdle (proxy));
    EXPECT_EQ (valuesSentTo (*simulator, target), (std::vector<std::string> { "1", "1" }));
}

TEST_F (XControlNetworkTest, AnUpdateOfTheDeviceReachesTheWidgetOnce)
{
    auto control = boundControl (3);
    RecordingListener a ("A"), b ("B");
    std::vector<std::string> journal;
    a.journal = b.journal = &journal;
    control->XaddControlComponentListener (&a);
    control->XaddControlComponentListener (&b);
    const auto target = targetOf (*control);
    ASSERT_TRUE (openUpdateConnection (*simulator));
    // Updates as they arrive on the update connection, subscribed or not: what the runtime
    // makes of them is under test here.

    ASSERT_TRUE (simulator->pushUnsolicited ({ { target, "125" } }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control->displayRawValue == 125; }, 10000));
    XdeliverPostedMessages();
    EXPECT_EQ (control->displayString, "12.5dB");
    EXPECT_EQ (std::count (journal.begin(), journal.end(), "A:value"), 1);
    EXPECT_EQ (std::count (journal.begin(), journal.end(), "B:value"), 1);
    EXPECT_TRUE (control->onlineState);

    // The same value again: nobody is told.
    journal.clear();
    ASSERT_TRUE (simulator->pushUnsolicited ({ { target, "125" }, { "/Int/Other", "1" } }));
    ASSERT_TRUE (simulator->pushUnsolicited ({ { target, "-7" } }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control->displayRawValue == -7; }, 10000));
    XdeliverPostedMessages();
    EXPECT_EQ (journal, (std::vector<std::string> { "B:value", "A:value" }));
    // Read as sent: nothing written back.
    EXPECT_TRUE (valuesSentTo (*simulator, target).empty());
}

TEST_F (XControlNetworkTest, AFailedSetShowsTheDevicesValueOnEveryBoundControlUntilItIsReadBack)
{
    // A mute button and its LED on the same parameter; the device holds 0.
    auto button = boundKind<XControlButtonComponent> (112005, 2);
    auto led = boundKind<XControlLedComponent> (112006, 2);
    auto& proxy = *button->XgetAttachedProxies()[0];
    ASSERT_EQ (&proxy, led->XgetAttachedProxies()[0].get());
    const auto target = targetOf (*button);
    simulator->setValue (target, "0");
    ASSERT_TRUE (proxy.XreadProxyDSPValueFromNetwork());
    auto both = [&] (int value) { return (int) button->dspValue == value && (int) led->dspValue == value; };
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return both (0) && button->onlineState && led->onlineState; }, 10000));

    // The control port stops answering (the device stays online): the operator's Set gets no
    // answer. (When the connection's keep-alive falls due first, its missing answer ends the
    // connection and the Set fails before it is written.)
    simulator->setSilent (true);
    button->XupdateNetworkDSPValue (1);
    EXPECT_EQ ((int) button->dspValue, 1);
    EXPECT_EQ ((int) led->dspValue, 0);

    // The failed Set shows the device's last known value on both controls, still online.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy.XisReadBackOwed() && both (0); }, 20000));
    const auto setsSent = valuesSentTo (*simulator, target);
    EXPECT_LE (setsSent.size(), 1u);
    EXPECT_TRUE (proxy.XgetValue().equalsWithSameType (0));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_TRUE (button->onlineState && led->onlineState);
    EXPECT_TRUE (log->lines().contains ("XDSPVelmarProxy->xDSPWrite: Error sending Orvane DSP write command"));

    // A read-back while the port is still silent fails and changes nothing.
    tick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return log->lines().contains ("XDSPVelmarProxy->xDSPRead: Error sending Orvane DSP read command"); }, 20000));
    EXPECT_TRUE (both (0));
    EXPECT_TRUE (proxy.XisReadBackOwed());

    // The device answers again and holds 1 (set from its front panel meanwhile): the proxy's
    // own read-back, started by the manager's tick, brings 1 to both controls.
    simulator->setValue (target, "1");
    simulator->setSilent (false);
    const double took = XtickEverySecondUntil ([&] { tick(); },
                                               [&] { return both (1) && proxy.XgetState() == XDSPProxy::XSTATE_IDLE; }, 20000);
    ASSERT_GE (took, 0.0);
    std::cout << "[ figure   ] newer family: controls show the device's value " << juce::roundToInt (took)
              << " ms after the device answers again" << std::endl;
    EXPECT_FALSE (proxy.XisReadBackOwed());
    EXPECT_TRUE (button->onlineState && led->onlineState);
    // Read, not written again.
    EXPECT_EQ (valuesSentTo (*simulator, target), setsSent);
}

TEST_F (XControlNetworkTest, AWriteWhoseWorkerCannotStartShowsTheDevicesValueAndTheNextWriteIsSent)
{
    auto dial = boundKind<XControlDialComponent> (112000, 1);
    auto& proxy = *dial->XgetAttachedProxies()[0];
    const auto target = targetOf (*dial);
    simulator->setValue (target, "20");
    ASSERT_TRUE (proxy.XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dial->displayRawValue == 20 && dial->onlineState; }, 20000));
    ASSERT_TRUE (waitForIdle (proxy));
    ASSERT_TRUE (openUpdateConnection (*simulator));

    // The system has no room for another thread: the operator's write cannot be handed on.
    {
        XThreadStartFailure noThreads;
        ASSERT_TRUE (noThreads.active);
        dial->XupdateNetworkDSPValue (60);
        EXPECT_EQ (dial->displayRawValue, 60);
    }
    EXPECT_TRUE (log->lines().contains ("XDSPProxy->XupdateNetwork: Cannot get processor."));
    // The dial shows the device's value again, and the proxy takes the device's reports.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dial->displayRawValue == 20; }, 20000));
    EXPECT_NE (proxy.XgetState(), XDSPProxy::XSTATE_WRITE_PENDING);
    ASSERT_TRUE (simulator->pushUnsolicited ({ { target, "30" } }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dial->displayRawValue == 30; }, 20000));
    EXPECT_TRUE (valuesSentTo (*simulator, target).empty());

    // Threads start again: the same write now reaches the device.
    dial->XupdateNetworkDSPValue (60);
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim&) { return ! valuesSentTo (*simulator, target).empty(); }, 20000));
    ASSERT_TRUE (waitForIdle (proxy));
    EXPECT_EQ (valuesSentTo (*simulator, target), std::vector<std::string> { "60" });
    EXPECT_EQ (simulator->getValue (target), "60");
    XdeliverPostedMessages();
    EXPECT_EQ (dial->displayRawValue, 60);
}

} // namespace xcontrolnetworktest
