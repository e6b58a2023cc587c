/*
 * Tests that a control display subscribes and unsubscribes a periodically broadcast meter
 * parameter through its proxy as pages are shown or left. SetUp starts a simulated device and
 * registers its identity in a fake directory, then starts the Orvane client and the proxy service.
 * It builds two pages, each holding one BroadcastControl bound to the meter's proxy; the first
 * page's control also holds a proxy for a device the directory does not know. A
 * SubscriptionRecorder listens on both proxies. sent() reads back what the simulator received, and
 * marker subscriptions show that earlier messages on the connection have arrived.
 */
#include "live/LiveTestSupport.h"
#include "gui/CanvasTestSupport.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XPanelControlPageRequests.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XDSPVelmarParameterID.h"
#include "live/XDSPVelmarProxy.h"
#include "protocols/orvane/XOrvaneService.h"
#include "support/XOrvaneDeviceSimulator.h"

namespace controldisplaysubscriptiontest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;

    // A panel control as a page sees it, fed by periodic broadcasts, with its proxies.
    struct BroadcastControl : XSizableComponent, XPanelControlPageRequests
    {
        void XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap&, XDeviceIDMap&, XGenericParameterMap&, XDSPTypeMap&) override {}
        juce::int32 XgetControlTargetType() const override { return XTARGET_OWN_PARAMETERS; }
        int XgetNumParameterIDs() const override { return 0; }
        XDSPParameterID* XgetParameterID (int) const override { return nullptr; }
        void XsynchronizeWithRemoteDSPValue() override {}
        // The display reads the periodic, online and subscribed answers below; the tests set
        // online and subscribed directly to steer it.
        bool XisPeriodicBroadcast() const override { return true; }
        bool XisOnline() const override { return online; }
        bool XgetSubscribedState() const override { return subscribed; }
        void XsetSubscribedState (bool s) override { subscribed = s; }
        // The proxies are not owned here; the fixture's Ptr members keep them alive.
        int XgetNumAttachedProxies() const override { return proxies.size(); }
        XDSPProxy* XgetAttachedProxy (int i) const override { return proxies[i]; }

        juce::Array<XDSPProxy*> proxies;
        bool subscribed = false;
        bool online = true;
    };

    // Records each subscription-state change as "hexdevice target on|off" in arrival order.
    struct SubscriptionRecorder : XDSPVelmarProxyListener
    {
        void XDSPSubscriptionStateChangedHandler (juce::uint64 device, juce::String& target, bool subscribed) override
        {
            // The lock guards calls, and get() returns a copy taken under the same lock.
            const juce::ScopedLock sl (lock);
            // Example: device 0x1a, target "/x", subscribed true gives "1a /x on"; toHexString
            // writes no leading zeros.
            calls.add (juce::String::toHexString ((juce::int64) device) + " " + target + (subscribed ? " on" : " off"));
        }
        juce::StringArray get() const { const juce::ScopedLock sl (lock); return calls; }
        juce::CriticalSection lock;
        juce::StringArray calls;
    };

    // Two pages showing the same meter of a simulated newer-family device, and the service
    // talking to it; the device's identities come from a fake device manager.
    class PageSubscriptionTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            // Constants, test kinds and libraries come first, since page creation and proxy lookup
            // below depend on them.
            XGUIConstant::XinitializeConstant();
            canvastest::registerTestKinds();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            simulator = std::make_unique<Sim> (Sim::Config());
            ASSERT_TRUE (simulator->start());
            // Only the simulator's identity goes into the directory, so the meter's device is
            // known and the stranger's is not.
            directory.add (*simulator->makeIdentity(), true);
            startOrvaneClientOnFreePorts();
            manager().XstartService();

            // Both addresses are built with the same module definition; only the device and the
            // module type differ.
            meter = address (simulator->deviceID(), 1);
            stranger = address (0x0000aabbccddeeffull, 9);   // a device nobody knows
            meterProxy = manager().XgetDSPProxyObject ((juce::int64) meter->devicePhysicalID, meter.get());
            strangerProxy = manager().XgetDSPProxyObject ((juce::int64) stranger->devicePhysicalID, stranger.get());
            // This check makes the static_casts to XDSPVelmarProxy below valid for the meter.
            ASSERT_NE (dynamic_cast<XDSPVelmarProxy*> (meterProxy.get()), nullptr);
            for (auto* proxy : { meterProxy.get(), strangerProxy.get() })
                static_cast<XDSPVelmarProxy*> (proxy)->XaddDSPVelmarProxyListener (&recorder);

            // Page 0's control carries both proxies and page 1's only the meter, so the meter is
            // shared while the stranger is held by one page.
            for (int p = 0; p < 2; ++p)
            {
                pages.emplace_back (XBaseObject::XcreateObject (canvastest::C_pageID, nullptr, nullptr));
                auto* page = dynamic_cast<XControlPanelContainer*> (pages.back().get());
                auto* control = new BroadcastControl();
                control->proxies.add (meterProxy.get());
                if (p == 0)
                    control->proxies.add (strangerProxy.get());
                // This ID selects a widget from the kinds registered by
                // canvastest::registerTestKinds.
                control->guiObjectID = 501304;   // a widget of the test kinds
                // The page takes the control; the raw pointer in controls is never deleted by the
                // fixture.
                page->XaddChild (control);
                controls.push_back (control);
                // Each display comes from its own page and is owned by displays.
                displays.emplace_back (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));
                displays.back()->XinstantiateContainerGUIComponent();
            }

            // The update connection is open before the pages are shown.
            sendMarker ("/Int/First");
        }

        void TearDown() override
        {
            // Displays go before the pages that made them, and the recorder is removed while the
            // proxies are still held.
            displays.clear();
            pages.clear();
            for (auto* proxy : { meterProxy.get(), strangerProxy.get() })
                if (proxy != nullptr)
                    static_cast<XDSPVelmarProxy*> (proxy)->XremoveDSPVelmarProxyListener (&recorder);
            meterProxy = nullptr;
            strangerProxy = nullptr;
            LiveTest::TearDown();
            // The client is stopped before the simulator it talks to is destroyed.
            XOrvaneService::C_Singleton.XstopClient();
            simulator.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            XMouseMoveEventFilter::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        static XDSPProxyManager& manager() { return *XDSPProxyManager::XgetInstance(); }

        static std::unique_ptr<XDSPVelmarParameterID> address (juce::uint64 device, juce::uint8 moduleType)
        {
            auto a = std::make_unique<XDSPVelmarParameterID>();
            a->dspType = VELMAR_DSP_TYPE_ORVANE;
            a->processType = ORVANE_PROCESS_DSP;
            a->moduleDefinitionName = "METER___";
            a->modulePermID = 4;
            a->description.moduleType = moduleType;
            a->devicePhysicalID = device;
            a->XregenerateProxyKey();
            a->XupdateVelmarControlString();
            return a;
        }

        // Sends a subscription of a target of its own and waits until the device has it: every
        // message sent before it on the connection has arrived too.
        void sendMarker (const juce::String& target)
        {
            // The marker is addressed with a fresh copy of the simulator's identity, the same
            // device the meter lives on.
            auto identity = simulator->makeIdentity();
            juce::String marker (target);
            juce::Array<juce::String*> markers { &marker };
            ASSERT_TRUE (XOrvaneService::C_Singleton.XsendDSPSubscriptionMessage (identity.get(), markers));
            // Passes once any received UPDATE Subscribe carries a segment equal to the marker,
            // giving up after the 10000 limit.
            ASSERT_TRUE (simulator->waitFor ([&] (const Sim& s)
            {
                for (auto& r : s.received (Sim::UPDATE, VelmarOrvaneCommandSubscribe))
                    for (auto& segment : r.segments)
                        if (segment.first == target.toStdString())
                            return true;
                return false;
            }, 10000));
        }

        // The targets of the messages of one command since the first marker, marker excluded.
        std::vector<std::string> sent (VelmarOrvaneCommandID command) const
        {
            std::vector<std::string> targets;
            // The first marker is itself a Subscribe, so Subscribe targets count only after it.
            // Other commands count from the start. Example: Subscribe segments "/Int/First",
            // target, "/Int/Second" give { target, "/Int/Second" }; later markers are kept.
            bool counting = command != VelmarOrvaneCommandSubscribe;
            for (auto& r : simulator->received (Sim::UPDATE, command))
                for (auto& segment : r.segments)
                {
                    if (segment.first == "/Int/First")
                        counting = true;
                    else if (counting)
                        targets.push_back (segment.first);
                }
            return targets;
        }

        // The meter proxy's subscription count; both pages add to and take from this one value.
        int count() const { return static_cast<XDSPVelmarProxy*> (meterProxy.get())->XgetSubscriptionCount(); }

        FakeDirectory directory { XDeviceProxyDirectory::XNEWER_FAMILY };
        std::unique_ptr<Sim> simulator;
        std::unique_ptr<XDSPVelmarParameterID> meter, stranger;
        // The Ptr members hold the proxies; TearDown clears them before LiveTest::TearDown.
        XDSPProxy::Ptr meterProxy, strangerProxy;
        SubscriptionRecorder recorder;
        std::vector<std::unique_ptr<XBaseObject>> pages;
        std::vector<BroadcastControl*> controls;
        std::vector<std::unique_ptr<XControlDisplay>> displays;
    };
}

TEST_F (PageSubscriptionTest, APageSharedParameterIsSubscribedOnceAndLetGoByTheLastPage)
{
    // The meter's control string is the target both Subscribe and Unsubscribe must carry.
    const std::string target = meter->controlString.toStdString();

    // The first page shown subscribes; showing it again changes nothing.
    displays[0]->XcheckControlDisplayOrvaneSubscriptionState (true, true);
    // Showing the same display again leaves the count at 1.
    displays[0]->XcheckControlDisplayOrvaneSubscriptionState (true, true);
    EXPECT_EQ (count(), 1);
    EXPECT_TRUE (controls[0]->subscribed);

    // The second page holds the same parameter: counted, nothing sent.
    displays[1]->XcheckControlDisplayOrvaneSubscriptionState (true, true);
    EXPECT_EQ (count(), 2);
    // The marker follows any message the second page might have sent, so only one Subscribe for
    // the target shows up before it.
    sendMarker ("/Int/Second");
    EXPECT_EQ (sent (VelmarOrvaneCommandSubscribe), (std::vector<std::string> { target, "/Int/Second" }));

    // Leaving one page sends nothing; leaving the other sends one Unsubscribe.
    displays[0]->XcheckControlDisplayOrvaneSubscriptionState (false, true);
    EXPECT_EQ (count(), 1);
    EXPECT_FALSE (controls[0]->subscribed);
    // These arguments let the second display go as well; the count reaches 0 and one Unsubscribe
    // is awaited.
    displays[1]->XcheckControlDisplayOrvaneSubscriptionState (true, false);
    EXPECT_EQ (count(), 0);
    ASSERT_TRUE (simulator->waitForCount (Sim::UPDATE, VelmarOrvaneCommandUnsubscribe, 1, 10000));
    // The marker shows nothing else is still in flight before the Unsubscribe targets are read.
    sendMarker ("/Int/Third");
    EXPECT_EQ (sent (VelmarOrvaneCommandUnsubscribe), (std::vector<std::string> { target }));

    // The proxy's listeners heard of both changes, and of the unknown device's parameter,
    // for which nothing was sent.
    const auto device = juce::String::toHexString ((juce::int64) simulator->deviceID());
    const auto strangerText = juce::String::toHexString ((juce::int64) stranger->devicePhysicalID) + " " + stranger->controlString;
    // Order: meter on with the first page, stranger on with it, stranger off when the first page
    // leaves, meter off only when the count reaches 0.
    EXPECT_EQ (recorder.get(), juce::StringArray (juce::Array<juce::String> { device + " " + meter->controlString + " on", strangerText + " on",
                                                    strangerText + " off", device + " " + meter->controlString + " off" }));
    // The stranger's device is not in the directory, so no Subscribe may name its target.
    for (auto& t : sent (VelmarOrvaneCommandSubscribe))
        EXPECT_NE (t, stranger->controlString.toStdString());
}

TEST_F (PageSubscriptionTest, OfflineControlsAreSkippedAndCountsMayGoBelowZero)
{
    // An offline control is passed over: nothing counted and its flag stays false.
    controls[0]->online = false;
    displays[0]->XcheckControlDisplayOrvaneSubscriptionState (true, true);
    EXPECT_EQ (count(), 0);
    EXPECT_FALSE (controls[0]->subscribed);

    // A page that was never shown going away does not unsubscribe: the count may go below 0
    // and the next subscription sets it back to 1.
    displays[1]->subscribed = true;
    displays[1]->XcheckControlDisplayOrvaneSubscriptionState (false, false);
    EXPECT_EQ (count(), 0);   // its control never took the subscribed state
    // With both flags set, leaving unsubscribes a parameter never counted on, taking the count
    // from 0 to -1.
    controls[1]->subscribed = true;
    displays[1]->subscribed = true;
    displays[1]->XcheckControlDisplayOrvaneSubscriptionState (false, false);
    EXPECT_EQ (count(), -1);
    controls[0]->online = true;
    displays[0]->subscribed = false;
    displays[0]->XcheckControlDisplayOrvaneSubscriptionState (true, true);
    // Showing the first page then sets the count to 1, not 0.
    EXPECT_EQ (count(), 1);
}

} // namespace controldisplaysubscriptiontest
