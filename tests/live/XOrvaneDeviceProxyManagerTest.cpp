#include "live/OrvaneProxyTestSupport.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "live/XDSPVelmarProxy.h"

namespace xorvanedeviceproxymanagertest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;

    class XOrvaneDeviceProxyManagerTest : public OrvaneProxyTest {};

    // Records the proxies a manager announces.
    class ProxyListenerRecord : public XProxyListener
    {
    public:
        void XproxyAddedHandler (XBaseProxy* p) override { added.add (p); }
        void XproxyRemovedHandler (XBaseProxy* p) override { removed.add (p); }
        void XproxyUpdatedHandler (XBaseProxy* p) override { updated.add (p); }
        juce::Array<XBaseProxy*> added, removed, updated;
    };

    struct Beat { bool duplicate, newDevice, request; };

    Beat heartbeat (juce::uint64 id)
    {
        Beat b { true, true, true };
        XOrvaneDeviceProxyManager::XgetInstance()->XDeviceHeartBeatReceived (id, b.duplicate, b.newDevice, b.request);
        return b;
    }
}

// A parameter proxy follows its device: once the device's move to another address and port is
// confirmed, the next value goes there.
TEST_F (XOrvaneDeviceProxyManagerTest, ParameterProxiesFollowTheirDeviceToItsNewAddress)
{
    auto device = discover();
    ASSERT_NE (device, nullptr);
    manager().XstartService();
    XDSPVelmarParameterID address;
    address.dspType = VELMAR_DSP_TYPE_ORVANE;
    address.processType = ORVANE_PROCESS_DSP;
    address.moduleDefinitionName = "GAIN";
    address.modulePermID = 3;
    address.description.param = 1;
    address.devicePhysicalID = simulator->deviceID();
    address.XregenerateProxyKey();
    auto proxy = manager().XgetDSPProxyObject ((juce::int64) address.devicePhysicalID, &address);
    ASSERT_NE (proxy, nullptr);

    auto setsOf = [&] (const XOrvaneDeviceSimulator& sim)
    {
        std::vector<std::string> values;
        for (auto& r : sim.received (Sim::CONTROL, VelmarOrvaneCommandSet))
            for (auto& segment : r.segments)
                if (segment.first == address.controlString.toStdString())
                    values.push_back (segment.second);
        return values;
    };
    juce::var first (7);
    ASSERT_TRUE (proxy->XupdateNetwork (first, false));
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim& s) { return setsOf (s) == std::vector<std::string> { "7" }; }, 10000));
    ASSERT_TRUE (settle (*proxy));

    // The same device (same MAC and model) now answers at 127.0.0.3 on another control port.
    auto moved = simulator->getConfig();
    moved.address = "127.0.0.3";
    moved.controlPort = 0;
    moved.updatePort = 0;
    moved.udpPort = 0;
    simulator->stop();
    Sim elsewhere (moved);
    ASSERT_TRUE (elsewhere.start());
    ASSERT_NE (elsewhere.controlPort(), simulator->controlPort());
    auto report = elsewhere.makeIdentity();
    report->version = moved.version;
    proxies()->XDeviceInfoReceived (elsewhere.deviceID(), report.get(), true);
    ASSERT_TRUE (XwaitUntil ([&] { return device->XgetDeviceIPAddressString() == "127.0.0.3"; }, 20000));

    juce::var second (9);
    ASSERT_TRUE (proxy->XupdateNetwork (second, false));
    EXPECT_TRUE (elsewhere.waitFor ([&] (const Sim& s) { return setsOf (s) == std::vector<std::string> { "9" }; }, 10000));
    ASSERT_TRUE (settle (*proxy));
    EXPECT_EQ (setsOf (*simulator), std::vector<std::string> { "7" });
    elsewhere.stop();
}

TEST_F (XOrvaneDeviceProxyManagerTest, HeartbeatsCountOncePer100msAndAskForInformationEvery10001ms)
{
    const juce::uint64 id = simulator->deviceID();
    // Without a proxy every counted heartbeat asks; a second one 40 ms later is a duplicate.
    auto b = heartbeat (id);
    EXPECT_FALSE (b.duplicate);
    EXPECT_TRUE (b.newDevice);
    EXPECT_TRUE (b.request);
    clock.advance (40);
    b = heartbeat (id);
    EXPECT_TRUE (b.duplicate);
    EXPECT_FALSE (b.newDevice);
    EXPECT_FALSE (b.request);
    clock.advance (80);   // 120 ms after the first: counts again
    EXPECT_FALSE (heartbeat (id).duplicate);

    // With a proxy (last asked at 0): asked at its first counted heartbeat, then not until
    // 10001 ms have passed.
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    clock.advance (200);
    b = heartbeat (id);
    EXPECT_FALSE (b.newDevice);
    EXPECT_TRUE (b.request);
    const auto askedAt = proxy->XgetLastInfoRequestTime();
    EXPECT_EQ (askedAt, clock.now.load());
    struct Row { juce::int64 ago; bool asked; };
    for (const auto& row : { Row { 10000, false }, Row { 10001, true } })
    {
        SCOPED_TRACE (row.ago);
        clock.advance (200);
        const auto asked = clock.now.load() - row.ago;
        proxy->XsetLastInfoRequestTime (asked);
        b = heartbeat (id);
        EXPECT_FALSE (b.duplicate);
        EXPECT_EQ (b.request, row.asked);
        EXPECT_EQ (proxy->XgetLastInfoRequestTime(), row.asked ? clock.now.load() : asked);
    }
}

TEST_F (XOrvaneDeviceProxyManagerTest, ANewDeviceHeardGetsAnOfflineProxyOfItsModelsClassThenGoesOnline)
{
    const juce::uint64 id = 0x0000A1B2C3D4E5F6ull;
    proxies()->XNewDeviceHeartBeatReceived (id, "", "10.77.0.9", "10.77.0.254", "255.255.255.0", false);
    EXPECT_EQ (proxies()->XgetNumProxies(), 0);
    proxies()->XNewDeviceHeartBeatReceived (id, "NO_SUCH_MODEL", "10.77.0.9", "10.77.0.254", "255.255.255.0", false);
    EXPECT_EQ (proxies()->XgetNumProxies(), 0);
    EXPECT_EQ (countInLog ("OrvaneDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\"\" device Model \"NO_SUCH_MODEL\""), 1);

    struct Row { const char* model; bool tolva; };
    for (const auto& row : { Row { "TOLVA_WALL_4", true }, Row { "GLINTA_PANEL_7", false } })
    {
        SCOPED_TRACE (row.model);
        const juce::uint64 deviceID = row.tolva ? id : id + 1;
        proxies()->XNewDeviceHeartBeatReceived (deviceID, row.model, "10.77.0.9", "10.77.0.254", "255.255.255.0", true);
        auto proxy = proxies()->XgetOrvaneDeviceProxy ((juce::int64) deviceID);
        ASSERT_NE (proxy, nullptr);
        EXPECT_EQ (dynamic_cast<XTolvaDeviceProxy*> (proxy.get()) != nullptr, row.tolva);
        EXPECT_EQ (dynamic_cast<XGlintaDeviceProxy*> (proxy.get()) != nullptr, ! row.tolva);
        EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
        auto record = proxy->XcopyDeviceID();
        if (row.tolva)
        {
            EXPECT_EQ (XUtility::XconvertMacAddressToString (record->mac), "A1-B2-C3-D4-E5-F6");
        }
        EXPECT_EQ (record->ipText, "10.77.0.9");
        EXPECT_EQ (XUtility::XconvertIpAddressToString (record->gateway), "10.77.0.254");
        EXPECT_EQ (XUtility::XconvertIpAddressToString (record->subnetMask), "255.255.255.0");
        EXPECT_EQ (record->broadcastText, "10.77.0.255");
        EXPECT_EQ (record->dhcp, 1);

        // No control port is known from a heartbeat: a status alone does not take it online.
        proxies()->XupdateDeviceOnlineCount (deviceID, 0);
        EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
        // Its information announces the ports: online, which queues command 6: ready; the
        // statuses that follow keep it so.
        auto* reported = dynamic_cast<XOrvaneDeviceID*> (record.get());
        ASSERT_NE (reported, nullptr);
        reported->controlPort = 19150;
        reported->updatePort = 19151;
        proxies()->XDeviceInfoReceived (deviceID, reported, true);
        proxies()->XupdateDeviceOnlineCount (deviceID, 0);
        EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));
    }
}

TEST_F (XOrvaneDeviceProxyManagerTest, AnotherModelReplacesTheProxyOnlyWhileItIsOffline)
{
    ProxyListenerRecord listener;
    proxies()->XaddProxyAddedListener (&listener);
    proxies()->XaddProxyRemovedListener (&listener);
    auto first = discover (true);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (listener.added.size(), 1);

    // Online: another model name only updates the proxy.
    auto glinta = reportedIdentity();
    glinta->modelName = "GLINTA_PANEL_7";
    proxies()->XDeviceInfoReceived (simulator->deviceID(), glinta.get(), true);
    EXPECT_EQ (proxies()->XgetOrvaneDeviceProxy ((juce::int64) simulator->deviceID()), first);
    EXPECT_EQ (listener.updated.size(), 1);
    EXPECT_EQ (first->XgetDeviceModelName(), "GLINTA_PANEL_7");

    // Offline with yet another model: replaced by the new model's class; the old proxy lives on
    // in its holder (this test) and the removal was told.
    first->XsetDeviceOnlineStatus (false);
    auto tolva = reportedIdentity();
    tolva->modelName = "TOLVA_WALL_4";
    proxies()->XDeviceInfoReceived (simulator->deviceID(), tolva.get(), false);
    auto second = proxies()->XgetOrvaneDeviceProxy ((juce::int64) simulator->deviceID());
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, first);
    EXPECT_NE (dynamic_cast<XTolvaDeviceProxy*> (second.get()), nullptr);
    EXPECT_EQ (listener.removed.size(), 1);
    EXPECT_EQ (listener.removed[0], first.get());
    EXPECT_EQ (listener.added.size(), 2);
    EXPECT_EQ (first->XgetDeviceModelName(), "GLINTA_PANEL_7");
    proxies()->XremoveProxyAddedListener (&listener);
    proxies()->XremoveProxyRemovedListener (&listener);
}

TEST_F (XOrvaneDeviceProxyManagerTest, AnOnlineReplyToAProxyThatFailedToReadQueuesCommand6)
{
    auto proxy = discover (true);
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));
    const auto countdownBefore = proxy->XgetOfflineCountdown();
    proxy->XtimerCallback();
    EXPECT_EQ (proxy->XgetOfflineCountdown(), countdownBefore - 1);

    // Ready status 2: the reply queues command 6, which makes the device ready again, and the
    // countdown is refilled.
    proxy->XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
    auto identity = reportedIdentity();
    proxies()->XDeviceInfoReceived (simulator->deviceID(), identity.get(), true);
    EXPECT_EQ (proxy->XgetOfflineCountdown(), 3);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));
}

TEST_F (XOrvaneDeviceProxyManagerTest, AFailedInformationRequestKeepsTheAddressBehindTheGateAndMarksTheDevice)
{
    auto proxy = discover (true);
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));
    // The online command stores the status before it announces it ("b"): the recording starts
    // once that command has ended, so that its announcement is not counted here.
    ASSERT_TRUE (waitForCommandsToEnd());
    ActionRecorder actions (proxy.get());
    const auto record = proxy->XcopyDeviceID();
    const auto id = simulator->deviceID();

    // The same settings as stored: nothing changes but the ready status (2, with "b").
    proxies()->XUpdateDeviceIPConfigAfterFailed (id, record->ipText, XUtility::XconvertIpAddressToString (record->gateway),
                                                 XUtility::XconvertIpAddressToString (record->subnetMask), record->dhcp != 0);
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READ_FAILED);
    XpumpMessageLoopUntil ([&] { return actions.count ("b") >= 1; }, 5000);
    EXPECT_EQ (actions.count ("b"), 1);
    EXPECT_EQ (actions.count ("a"), 0);

    // Another address claimed by a heartbeat: kept aside until the device answers there (no
    // device answers at 127.0.0.99), logged; the known address stays.
    proxies()->XUpdateDeviceIPConfigAfterFailed (id, "127.0.0.99", "127.0.0.1", "255.0.0.0", false);
    EXPECT_EQ (proxy->XgetDeviceIPAddressString(), simulator->getConfig().address);
    EXPECT_GE (countInLog ("XOrvaneDeviceProxyManager::XUpdateDeviceIPConfigAfterFailed: device " + juce::String ((juce::int64) id)
                           + " did not answer at 127.0.0.1, heartbeat claims 127.0.0.99"), 1);
    EXPECT_TRUE (XwaitUntil ([&] { return countInLog ("did not answer at 127.0.0.99, address kept") >= 1; }, 20000));
    EXPECT_EQ (proxy->XgetDeviceIPAddressString(), simulator->getConfig().address);
    XdeliverPostedMessages();
    EXPECT_EQ (actions.count ("a"), 0);
}

TEST_F (XOrvaneDeviceProxyManagerTest, UdpTestRepliesCountInTheirLatencyBuckets)
{
    auto proxy = discover (true);
    ASSERT_NE (proxy, nullptr);
    const auto id = simulator->deviceID();

    // A plain test: a reply marks it passed.
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_UDP_TEST));
    EXPECT_EQ (proxy->XgetNetworkTestRecord().udpTestState, 1u);
    proxies()->XDeviceUDPTestResultReceived (id);
    EXPECT_EQ (proxy->XgetNetworkTestRecord().udpTestState, 2u);
    EXPECT_EQ (proxy->XgetNetworkTestRecord().udpReplyWait, -1);

    struct Row { juce::int64 ms; int bucket; };
    const Row rows[] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 3 }, { 6, 4 }, { 10, 4 }, { 11, 5 }, { 20, 5 },
                         { 21, 6 }, { 30, 6 }, { 31, 7 }, { 50, 7 }, { 51, 8 }, { 100, 8 }, { 101, 9 }, { 500, 9 },
                         { 501, 10 }, { 1000, 10 }, { 1001, 11 }, { 2000, 11 }, { 2001, 12 }, { 60000, 12 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.ms);
        // An interface test clears the counts and sends one request.
        ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_UDP_TEST_ON_INTERFACE, juce::var ("127.0.0.1")));
        clock.advance (row.ms);
        proxies()->XDeviceUDPTestResultReceived (id);
        const auto record = proxy->XgetNetworkTestRecord();
        EXPECT_EQ (record.udpRepliesReceived, 1u);
        for (int k = 0; k < 13; ++k)
            EXPECT_EQ (record.histogram[k], k == row.bucket ? 1u : 0u) << k;
        // A reply while none is awaited changes nothing.
        proxies()->XDeviceUDPTestResultReceived (id);
        EXPECT_EQ (proxy->XgetNetworkTestRecord().udpRepliesReceived, 1u);
    }
    // Replies of devices without a proxy are ignored.
    proxies()->XDeviceUDPTestResultReceived (id + 1);
}

TEST_F (XOrvaneDeviceProxyManagerTest, ProgressReachesTheProxyAndUnknownDevicesAreLogged)
{
    auto proxy = discover (true);
    ASSERT_NE (proxy, nullptr);
    proxies()->XDeviceLocalProgressUpdate (simulator->deviceID(), true, false, "Sending", 0.5);
    EXPECT_NE (proxy->XgetDeviceLocalStatusFlags() & XDeviceProxy::C_localTransfer, 0u);
    EXPECT_EQ (proxy->XgetDeviceProgressText(), "Sending");
    proxies()->XDeviceLocalProgressUpdate (simulator->deviceID() + 1, true, false, "Sending", 0.5);
    EXPECT_EQ (countInLog ("XOrvaneDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object"), 1);
    // Identity copies and online flags through the directory.
    bool online = false;
    EXPECT_TRUE (XDeviceProxyDirectory::XfindDeviceOnlineStatus (simulator->deviceID(), online));
    EXPECT_TRUE (online);
    auto copy = XDeviceProxyDirectory::XfindDeviceIdentity (simulator->deviceID());
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (dynamic_cast<XOrvaneDeviceID*> (copy.get()), nullptr);
}

} // namespace xorvanedeviceproxymanagertest
