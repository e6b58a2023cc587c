#include "controls/ControlLiveTestSupport.h"
#include "controls/XControlPresetButtonComponent.h"

namespace xcontrolproxytest
{

using namespace controltest;
using namespace livetest;

namespace
{
    // Controls on parameter proxies of the manager, device identities and online flags from a
    // fake device directory; no network: the proxies are driven as the services would.
    class XControlProxyTest : public ControlLiveTest
    {
    protected:
        XDSPProxy& proxyOf (XDSPParameterID& id)
        {
            auto proxy = manager().XgetExistingDSPProxyObject ((juce::int64) id.XgetDevicePhysicalID(), &id);
            EXPECT_NE (proxy, nullptr);
            return *proxy;
        }

        // A device report as the manager applies it: the value, received, change message.
        static void report (XDSPProxy& proxy, const juce::var& value)
        {
            juce::var v (value);
            proxy.XupdateUIObject (v);
            proxy.XmarkValueReceived();
        }

        FakeDirectory directory { XDeviceProxyDirectory::XOLDER_FAMILY };
    };
}

TEST_F (XControlProxyTest, AttachmentHoldsOneUsePerBindingAndDetachReleasesIt)
{
    auto control = makeControl();
    for (juce::uint8 p : { 1, 3 })
        control->XaddDSPParameter (ownParameter (p, 0x10).release());
    control->XaddDSPParameter (ownParameter (1, 0x11).release());
    RecordingListener widget;
    control->XaddControlComponentListener (&widget);
    ASSERT_TRUE (control->xremapAllDSPProxy());
    ASSERT_EQ (control->XgetAttachedProxies().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (control->XgetAttachedProxies()[i].get(), &proxyOf (*control->parameterIds[i]));
    EXPECT_EQ (proxyOf (*control->parameterIds[0]).XgetUseCount(), 1);
    // Offline devices: the control is offline and tells its widget once.
    EXPECT_FALSE (control->onlineState);
    EXPECT_EQ (widget.calls.back(), "L:offline");

    auto other = makeControl();
    other->XaddDSPParameter (ownParameter (1, 0x10).release());
    ASSERT_TRUE (other->xremapAllDSPProxy());
    auto& shared = proxyOf (*control->parameterIds[0]);
    EXPECT_EQ (shared.XgetUseCount(), 2);

    XDSPProxy::C_needDSPProxyCleanup = false;
    control->xdetachAllDSPProxy();
    EXPECT_TRUE (control->XgetAttachedProxies().isEmpty());
    EXPECT_EQ (shared.XgetUseCount(), 1);
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());   // the other two reached zero
    XDSPProxy::C_needDSPProxyCleanup = false;
    other.reset();   // destruction detaches as well
    EXPECT_EQ (shared.XgetUseCount(), 0);
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());
}

TEST_F (XControlProxyTest, RemapWithoutBindingsOrOnANonCurrentValueParameter)
{
    auto empty = makeControl();
    RecordingListener widget;
    empty->XaddControlComponentListener (&widget);
    EXPECT_TRUE (empty->xremapAllDSPProxy());
    EXPECT_TRUE (widget.calls.empty());
    EXPECT_TRUE (empty->onlineState);

    auto meter = makeControl();
    meter->XaddControlComponentListener (&widget);
    meter->XaddDSPParameter (ownParameter (4).release());
    EXPECT_TRUE (meter->xremapAllDSPProxy());
    EXPECT_TRUE (meter->XgetAttachedProxies().isEmpty());
    EXPECT_FALSE (meter->onlineState);
    EXPECT_EQ (widget.calls, std::vector<std::string> { "L:offline" });
}

TEST_F (XControlProxyTest, OnlineDecisionsAsATable)
{
    struct Case
    {
        const char* name;
        bool toAllDevices, alwaysOnline, onlineDisable;
        bool firstOnline, firstReceived, secondOnline, secondReceived;
        bool expectedState, expectedTold;
        int expectedValue;
    };
    const Case cases[] = {
        { "both online, one without a value", false, false, false, true, true, true, false, false, false, 22 },
        { "both online with values", false, false, false, true, true, true, true, true, true, 22 },
        { "always online", false, true, false, true, false, false, false, true, true, 22 },
        { "to all devices: one online suffices", true, false, false, false, false, true, false, true, true, 22 },
        { "to all devices: none online", true, false, false, false, false, false, false, false, false, 22 },
        { "online disabled reports offline", false, false, true, true, true, true, true, true, false, 22 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto control = makeControl();
        control->toAllDevices = c.toAllDevices;
        control->alwaysOnline = c.alwaysOnline;
        control->onlineDisable = c.onlineDisable;
        control->XaddDSPParameter (ownParameter (1, 0x21).release());
        control->XaddDSPParameter (ownParameter (1, 0x22).release());
        ASSERT_TRUE (control->xremapAllDSPProxy());
        auto& first = *control->XgetAttachedProxies()[0];
        auto& second = *control->XgetAttachedProxies()[1];
        // Put the proxies in the case's state, then start from offline.
        first.XsetProxyOnlineStatus (c.firstOnline);
        second.XsetProxyOnlineStatus (c.secondOnline);
        juce::var v1 (11), v2 (22);
        first.XupdateUIObject (v1);
        second.XupdateUIObject (v2);
        if (c.firstReceived) first.XmarkValueReceived();
        if (c.secondReceived) second.XmarkValueReceived();
        XdeliverPostedMessages();
        control->onlineState = false;

        RecordingListener widget;
        control->XaddControlComponentListener (&widget);
        control->changeListenerCallback (&second);
        EXPECT_EQ (control->onlineState, c.expectedState);
        const bool toldOnline = std::find (widget.calls.begin(), widget.calls.end(), "L:online") != widget.calls.end();
        EXPECT_EQ (toldOnline, c.expectedTold);
        if (c.onlineDisable)
        {
            EXPECT_EQ (widget.calls.front(), "L:offline");
        }
        EXPECT_EQ ((int) control->dspValue, c.expectedValue);
    }
}

TEST_F (XControlProxyTest, AReportChangesTheValueAndTellsEachListenerOnce)
{
    XKalimbreDeviceID identity;
    identity.deviceID = 0x31;
    directory.add (identity, true);
    auto control = makeControl();
    control->XaddDSPParameter (ownParameter (3, 0x31).release());
    ASSERT_TRUE (control->xremapAllDSPProxy());
    std::vector<std::string> journal;
    RecordingListener a ("A"), b ("B");
    a.journal = b.journal = &journal;
    control->XaddControlComponentListener (&a);
    control->XaddControlComponentListener (&b);
    auto& proxy = *control->XgetAttachedProxies()[0];

    report (proxy, 55);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control->displayRawValue == 55; }, 10000));
    XdeliverPostedMessages();
    EXPECT_EQ (journal, (std::vector<std::string> { "B:online", "A:online", "B:value", "A:value" }));
    EXPECT_EQ (control->displayString, "5.5dB");
    EXPECT_EQ (control->displayDouble, 5.5);

    // The same value again tells nobody.
    journal.clear();
    control->changeListenerCallback (&proxy);
    EXPECT_TRUE (journal.empty());

    // Going offline: told once, and the value is unchanged.
    proxy.XsetProxyOnlineStatus (false);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! control->onlineState; }, 10000));
    XdeliverPostedMessages();
    EXPECT_EQ (journal, (std::vector<std::string> { "B:offline", "A:offline" }));

    // A broadcaster that is no proxy is ignored.
    juce::ChangeBroadcaster stranger;
    control->changeListenerCallback (&stranger);
    control->changeListenerCallback (nullptr);
    EXPECT_EQ (control->displayRawValue, 55);
}

TEST_F (XControlProxyTest, ATextParameterShowsItsTextANumberItsConversion)
{
    XKalimbreDeviceID identity;
    identity.deviceID = 0x32;
    directory.add (identity, true);
    struct Case { juce::uint8 param; juce::var value; juce::String shown; juce::int32 raw; };
    const Case cases[] = {
        { 5, "hello", "hello", 0 },      // Text (VT 3)
        { 5, "42", "42", 0 },
        { 3, "125", "12.5dB", 125 },     // Gain: a number sent as text is still a number
        { 3, -7, "-0.7dB", -7 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value.toString());
        auto control = makeControl();
        control->XaddDSPParameter (ownParameter (c.param, 0x32).release());
        ASSERT_TRUE (control->xremapAllDSPProxy());
        report (*control->XgetAttachedProxies()[0], c.value);
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control->displayString == c.shown; }, 10000));
        EXPECT_EQ (control->displayRawValue, c.raw);
        EXPECT_EQ (control->dspValue.toString(), c.value.toString());
    }
}

TEST_F (XControlProxyTest, WritesGoToEveryAttachedProxyWithTheControlsSettings)
{
    auto control = makeControl();
    control->netDelay = 300;
    control->XaddDSPParameter (ownParameter (1, 0x41).release());
    control->XaddDSPParameter (ownParameter (1, 0x42).release());
    ASSERT_TRUE (control->xremapAllDSPProxy());
    auto& first = *control->XgetAttachedProxies()[0];
    auto& second = *control->XgetAttachedProxies()[1];
    // The workers wait out the control's spacing on the test's clock, which holds them there
    // until released: the last send lies less than the spacing back.
    FakeClock clock;
    clock.now = 50;
    clock.setGated (true);

    // Offline devices: the write is stored and handed to the proxies all the same.
    control->XupdateNetworkDSPValue (37);
    ASSERT_TRUE (clock.waitForSleeps (2));
    EXPECT_EQ (clock.requested(), (std::vector<int> { 300, 300 }));
    for (auto* proxy : { &first, &second })
    {
        EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (35));
        EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_WRITE_PENDING);
        EXPECT_EQ (proxy->XgetWriteSpacing(), 300);
    }
    EXPECT_EQ (control->displayRawValue, 35);

    // Until the workers take it, a later write replaces the pending value: a text to an own
    // integer parameter is stored (a definition is cached); a binary block too.
    control->XupdateNetworkDSPValue (juce::String ("abc"));
    EXPECT_TRUE (first.XgetValue().equalsWithSameType ("abc"));
    juce::MemoryBlock block ("\x01\xff", 2);
    control->XupdateNetworkDSPValue (block);
    EXPECT_EQ (control->displayString, "01 ff");
    ASSERT_NE (first.XgetValue().getBinaryData(), nullptr);

    // Let go, each worker finds no device to send to: its proxy goes back to the device's last
    // value (still the initial 0) and owes a read-back.
    clock.release (1);
    clock.release (2);
    ASSERT_TRUE (XwaitUntil ([&] { return first.XisReadBackOwed() && second.XisReadBackOwed(); }, 10000));
    for (auto* proxy : { &first, &second })
    {
        EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (0));
        EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
    }
    EXPECT_EQ (clock.count(), 2u);

    // Refused forms leave the proxies untouched.
    auto third = makeControl();
    third->XsetBindingKind (2);
    third->XupdateNetworkDSPValue (juce::String ("x"));
    third->XupdateNetworkDSPValue (2.5);
    third->XupdateNetworkDSPValue (block);
    const auto lines = log->lines();
    EXPECT_TRUE (lines.contains ("XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter"));
    EXPECT_TRUE (lines.contains ("XControlBaseComponent->XupdateNetworkDSPValue: Double type not supported other than Generic parameter"));
    EXPECT_TRUE (third->dspValue.equalsWithSameType (-1));
}

TEST_F (XControlProxyTest, AControlShowingABlockShowsTheZeroThatAFailedWriteRestores)
{
    // The device is offline: the write finds no device, and the proxy goes back to the
    // device's last value, still the initial integer 0.
    auto control = makeControl();
    control->XaddDSPParameter (ownParameter (1, 0x43).release());
    ASSERT_TRUE (control->xremapAllDSPProxy());
    auto& proxy = *control->XgetAttachedProxies()[0];
    RecordingListener widget;
    control->XaddControlComponentListener (&widget);

    juce::MemoryBlock block ("\x01\xff", 2);
    control->XupdateNetworkDSPValue (block);
    ASSERT_NE (control->dspValue.getBinaryData(), nullptr);
    EXPECT_EQ (control->displayString, "01 ff");
    widget.calls.clear();
    ASSERT_TRUE (XwaitUntil ([&] { return proxy.XisReadBackOwed(); }, 20000));
    ASSERT_TRUE (proxy.XgetValue().equalsWithSameType (0));

    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control->dspValue.getBinaryData() == nullptr; }, 20000));
    EXPECT_TRUE (control->dspValue.equalsWithSameType (0));
    EXPECT_EQ (control->displayRawValue, 0);
    EXPECT_NE (control->displayString, "01 ff");
    EXPECT_EQ (widget.calls, std::vector<std::string> { "L:value" });
}

TEST_F (XControlProxyTest, DestroyedWithProxiesAttachedAndChangeMessagesPending)
{
    // Under the address sanitizer: nothing is touched after the control is gone, the proxies
    // outlive it with their uses released.
    // Plain controls and preset buttons in turn (graphs have their own test).
    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<XControlBaseComponent> control;
        if (round % 2 == 0)
        {
            control = makeControl();
        }
        else
        {
            control = std::make_unique<XControlPresetButtonComponent>();
            control->objectID = 112012;
            control->XobjectInitialize();
        }
        RecordingListener widget;
        control->XaddControlComponentListener (&widget);
        for (juce::uint8 p : { 1, 2, 3 })
            control->XaddDSPParameter (ownParameter (p, 0x50 + (juce::uint64) (round % 3)).release());
        ASSERT_TRUE (control->xremapAllDSPProxy());
        juce::Array<XDSPProxy::Ptr> proxies (control->XgetAttachedProxies());
        for (auto& proxy : proxies)
        {
            juce::var v (round);
            proxy->XupdateUIObject (v);
            proxy->XsetProxyOnlineStatus (round % 2 == 0);
        }
        control->XpropagateParentModifiedState (true);
        control.reset();   // change messages of the proxies and of the control still queued
        for (auto& proxy : proxies)
            EXPECT_EQ (proxy->XgetUseCount(), 0);
        XdeliverPostedMessages();
    }
}

TEST_F (XControlProxyTest, MovingEveryBindingToOneDevice)
{
    auto control = makeControl();
    control->XaddDSPParameter (ownParameter (1, 0x61).release());
    control->XaddDSPParameter (ownParameter (3, 0x62).release());
    ASSERT_TRUE (control->xremapAllDSPProxyToNewDevice (0x99, nullptr));
    for (auto* id : control->parameterIds)
        EXPECT_EQ (id->XgetDevicePhysicalID(), 0x99u);
    EXPECT_EQ (control->XgetAttachedProxies().size(), 2);
    EXPECT_EQ (manager().XgetNumProxies (0x99), 2);
}

} // namespace xcontrolproxytest
