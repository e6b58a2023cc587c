#include "live/KalimbreProxyTestSupport.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "ids/XKalimbreDeviceID.h"
#include "live/XPhysicalDeviceManager.h"
#include "live/XKalimbrePhysicalDevices.h"
#include <cstring>

namespace xkalimbredeviceproxymanagertest
{

using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    class XKalimbreDeviceProxyManagerTest : public KalimbreProxyTest
    {
    protected:
        // Information of the simulated device as the service reports it, with changes.
        std::unique_ptr<XKalimbreDeviceID> reported() const
        {
            auto id = simulator->makeIdentity();
            id->name = simulator->getConfig().name;
            id->modelName = simulator->getConfig().model;
            return id;
        }

        static void tick (XDeviceProxy& proxy, int times)
        {
            for (int i = 0; i < times; ++i)
                proxy.XtimerCallback();
        }

        // A datagram handed to the service as its UDP servers do, with the address it came from.
        static void deliver (const std::vector<juce::uint8>& frame, const juce::String& from)
        {
            juce::MemoryBlock block (frame.data(), frame.size());
            unsigned char status = 0xFF;
            service().XudpMessageWithSenderHandler (block, (unsigned) frame.size(), &status, from);
        }

        // A host at another address with the device's MAC, model and TCP port: it answers every
        // request as the device would.
        std::unique_ptr<Sim> startElsewhere (const juce::String& address) const
        {
            auto config = simulator->getConfig();
            config.address = address;
            config.udpPort = 0;
            auto host = std::make_unique<Sim> (config);
            return host->start() ? std::move (host) : nullptr;
        }
    };

    // Frames of the family written out from its frame layout: start byte 0x04, the length
    // (bytes 1 to the last payload byte, big-endian), the checksum (8-bit sum of those bytes
    // without byte 3), transport 2 (UDP), the sender's MAC, six bytes 0xFF (a broadcast),
    // payload type 1 (CPU), result 0, the payload and the end byte 0x05.
    std::vector<juce::uint8> cpuFrame (const juce::uint8* source, const std::vector<juce::uint8>& payload)
    {
        const size_t length = 18 + payload.size();
        std::vector<juce::uint8> frame { 0x04, (juce::uint8) (length >> 8), (juce::uint8) length, 0x00, 0x02 };
        frame.insert (frame.end(), source, source + 6);
        frame.insert (frame.end(), 6, 0xFF);
        frame.push_back (0x01);
        frame.push_back (0x00);
        frame.insert (frame.end(), payload.begin(), payload.end());
        juce::uint8 sum = 0;
        for (size_t i = 1; i <= length; ++i)
            if (i != 3)
                sum = (juce::uint8) (sum + frame[i]);
        frame[3] = sum;
        frame.push_back (0x05);
        return frame;
    }

    // A heartbeat: command word 0x8000, preset 0, the status word.
    std::vector<juce::uint8> heartBeatFrame (const juce::uint8* mac, juce::uint16 status)
    {
        return cpuFrame (mac, { 0x80, 0x00, 0x00, 0x00, (juce::uint8) (status >> 8), (juce::uint8) status });
    }

    // Device information: command word 0x800E and the 1030-byte payload with the model at 8,
    // the version at 40, the password at 56, the MAC at 120, IP, gateway and mask at 126, 130
    // and 134, the name at 138, the two fields after the panel version at 177 and 178 and no
    // firmware upgrade at 206.
    std::vector<juce::uint8> deviceInfoFrame (const juce::uint8* mac, const juce::uint8* ip)
    {
        std::vector<juce::uint8> payload (1030, 0);
        payload[0] = 0x80;
        payload[1] = 0x0E;
        auto text = [&] (size_t at, const char* value) { std::memcpy (payload.data() + at, value, std::strlen (value)); };
        text (8, "KALIMBRE_IO_BOX");
        text (40, "2.0.1");
        text (56, "kal-pass");
        std::memcpy (payload.data() + 120, mac, 6);
        std::memcpy (payload.data() + 126, ip, 4);
        const juce::uint8 gateway[4] = { ip[0], ip[1], ip[2], 254 }, mask[4] = { 255, 255, 255, 0 };
        std::memcpy (payload.data() + 130, gateway, 4);
        std::memcpy (payload.data() + 134, mask, 4);
        text (138, "Simulated");
        payload[177] = 0xFF;
        payload[178] = 0x01;
        payload[206] = 0xFF;
        return cpuFrame (mac, payload);
    }
}

TEST_F (XKalimbreDeviceProxyManagerTest, DeviceInformationMakesTheModelsProxyOnline)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDeviceName(), "Simulated");
    EXPECT_EQ (proxy->XgetDeviceModelName(), "KALIMBRE_IO_BOX");
    EXPECT_EQ (proxy->objectID, 300001);
    EXPECT_EQ (proxy->XgetNetworkViewGUIObjectID(), 410001);
    EXPECT_EQ (proxy->XgetDeviceModelDescription(), "Kalimbre IO Box");
    EXPECT_EQ (proxy->XgetOfflineCountdown(), 3);
    EXPECT_EQ (proxies()->XgetNumProxies(), 1);
    EXPECT_EQ (proxies()->XgetProxyByName ("Simulated"), proxy);

    // The identity handed out is a copy of the proxy's.
    auto copy = proxies()->XgetKalimbreDeviceIDObj ((juce::int64) simulator->deviceID());
    ASSERT_NE (copy, nullptr);
    copy->name = "changed";
    EXPECT_EQ (proxy->XgetDeviceName(), "Simulated");
    bool online = false;
    EXPECT_TRUE (XDeviceProxyDirectory::XfindDeviceOnlineStatus (simulator->deviceID(), online));
    EXPECT_TRUE (online);
}

TEST_F (XKalimbreDeviceProxyManagerTest, HeartBeatsKeepTheDeviceOnlineAndSilenceTakesItOffline)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    ActionRecorder actions (proxy.get());

    for (int second = 0; second < 10; ++second)
    {
        const auto before = simulator->received (Sim::UDP).size();
        juce::ignoreUnused (before);
        ASSERT_TRUE (simulator->sendHeartBeat (0x0004));
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetOfflineCountdown() == 3; }, 5000));
        tick (*proxy, 1);
        EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    }
    EXPECT_EQ (proxy->XgetDeviceStatusFlags(), 0x0004u);

    // Silence: offline at the fourth tick after it was last heard.
    proxy->XsetDeviceOnlineStatus (true);
    tick (*proxy, 3);
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    tick (*proxy, 1);
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
    EXPECT_EQ (proxy->XgetOfflineCountdown(), -1);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("c") >= 1 && actions.count ("e") >= 1; }, 5000));

    // A heartbeat with bit 0 set does not bring an offline proxy back: it counts as missed and
    // asks for device information, whose reply does.
    // The device holds its answer until the proxy has been looked at.
    simulator->clearRecords();
    simulator->holdDeviceInfoAnswers (true);
    proxies()->XDeviceHeartBeatReceived (simulator->deviceID(), 0x0001);
    EXPECT_EQ (proxies()->XgetMissedHeartBeatCount ((juce::int64) simulator->deviceID()), 1);
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, 14, 1, 5000));
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
    simulator->holdDeviceInfoAnswers (false);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetProxyOnlineStatus(); }, 5000));

    // One with bit 0 clear brings it back by itself and drops the counter.
    proxy->XsetDeviceOnlineStatus (false);
    proxies()->XDeviceHeartBeatReceived (simulator->deviceID(), 0x0000);
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_EQ (proxies()->XgetMissedHeartBeatCount ((juce::int64) simulator->deviceID()), 0);
}

TEST_F (XKalimbreDeviceProxyManagerTest, OfflineToleranceZeroTakesTheDeviceOfflineAtTheFirstTick)
{
    XSystemSetting::C_Singleton.offlineTorance = 0;
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    tick (*proxy, 1);
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
}

TEST_F (XKalimbreDeviceProxyManagerTest, MissedHeartBeatsAskForDeviceInformationAtPowersOfTwo)
{
    const juce::uint64 unknown = 0x0200DEAD0001ull;
    simulator->clearRecords();
    for (int i = 0; i < 300; ++i)
        proxies()->XDeviceHeartBeatReceived (unknown, 0);
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, 14, 9, 5000));
    // The requests go out from this thread as the heartbeats come; a datagram of another kind sent
    // the same way afterwards arrives behind any tenth one.
    XKalimbreCPUCommandMessage marker;
    marker.XinitializeMessage();
    marker.XloadCommand (XKALIMBRE_CMD_FLASH, 0, 0);
    ASSERT_TRUE (XKalimbreService::C_Singleton.xudpSendCommandToAllInterfaces (nullptr, &marker));
    ASSERT_TRUE (simulator->waitForCount (Sim::UDP, XKALIMBRE_CMD_FLASH, 1, 5000));
    EXPECT_EQ (simulator->received (Sim::UDP, 14).size(), 9u);
    EXPECT_EQ (countInLog ("XKalimbreDeviceProxyManager::XDeviceHeartBeatReceived: *** Sending missed device info request!"), 8);
    EXPECT_EQ (proxies()->XgetMissedHeartBeatCount ((juce::int64) unknown), 300);
}

TEST_F (XKalimbreDeviceProxyManagerTest, ModelChangeReplacesTheProxyOnlyWhileOffline)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    const auto id = (juce::int64) simulator->deviceID();

    struct Listener : XProxyListener
    {
        juce::Array<XBaseProxy*> added, removed;
        void XproxyAddedHandler (XBaseProxy* p) override { added.add (p); }
        void XproxyRemovedHandler (XBaseProxy* p) override { removed.add (p); }
        void XproxyUpdatedHandler (XBaseProxy*) override {}
    } listener;
    proxies()->XaddProxyAddedListener (&listener);
    proxies()->XaddProxyRemovedListener (&listener);
    // A null registration is ignored: the walks below reach only the listener.
    proxies()->XaddProxyAddedListener (nullptr);
    proxies()->XaddProxyRemovedListener (nullptr);

    // Online: another model only updates the identity.
    auto other = reported();
    other->modelName = "KALIMBRE_SM";
    proxies()->XDeviceInfoReceived ((juce::uint64) id, other.get(), true);
    EXPECT_EQ (proxies()->XgetKalimbreDeviceProxy (id), proxy);
    EXPECT_EQ (proxy->XgetDeviceModelName(), "KALIMBRE_SM");

    // Offline and another model: replaced; the old proxy lives on while held here.
    proxy->XsetDeviceOnlineStatus (false);
    other->modelName = "KALIMBRE_IO_BOX";
    other->name = "Renamed";
    proxies()->XDeviceInfoReceived ((juce::uint64) id, other.get(), true);
    auto replacement = proxies()->XgetKalimbreDeviceProxy (id);
    ASSERT_NE (replacement, nullptr);
    EXPECT_NE (replacement, proxy);
    EXPECT_EQ (replacement->XgetDeviceName(), "Renamed");
    EXPECT_EQ (proxy->XgetDeviceName(), "Simulated");
    EXPECT_EQ (listener.removed.size(), 1);
    EXPECT_EQ (listener.removed[0], proxy.get());
    EXPECT_EQ (listener.added.size(), 1);
    EXPECT_EQ (listener.added[0], replacement.get());
    EXPECT_EQ (proxies()->XgetProxyByName ("Simulated"), nullptr);
    EXPECT_EQ (proxies()->XgetNumProxies(), 1);

    proxies()->XremoveProxyAddedListener (&listener);
    proxies()->XremoveProxyRemovedListener (&listener);
}

TEST_F (XKalimbreDeviceProxyManagerTest, UnknownModelsAndDuplicateNamesAreLogged)
{
    auto unknown = reported();
    unknown->modelName = "NO_SUCH_MODEL";
    proxies()->XDeviceInfoReceived (unknown->deviceID, unknown.get(), true);
    EXPECT_EQ (proxies()->XgetNumProxies(), 0);
    EXPECT_EQ (countInLog ("XKalimbreDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! "
                           "Device Name=\"Simulated\" device Model \"NO_SUCH_MODEL\""), 1);

    auto first = reported();
    proxies()->XDeviceInfoReceived (first->deviceID, first.get(), true);
    auto second = reported();
    second->deviceID += 1;
    second->mac[5] += 1;
    proxies()->XDeviceInfoReceived (second->deviceID, second.get(), true);
    EXPECT_EQ (proxies()->XgetNumProxies(), 2);
    EXPECT_EQ (proxies()->XgetProxyByName ("Simulated"), proxies()->XgetKalimbreDeviceProxy ((juce::int64) second->deviceID));
    EXPECT_EQ (countInLog ("* XKalimbreDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name \"" + juce::String ((juce::int64) second->deviceID)
                           + "\" device Name \"Simulated\""), 1);

    // Progress of a device without a proxy.
    proxies()->XDeviceLocalProgressUpdate (0x0200BEEF0001ull, true, false, "x", 0.5);
    EXPECT_EQ (countInLog ("XKalimbreDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object"), 1);
}

TEST_F (XKalimbreDeviceProxyManagerTest, SpoofedAddressChangesNothingAndARealMoveCounts)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    const auto id = simulator->deviceID();

    // Another sender claims the device at 127.0.0.9, where nothing answers.
    auto spoof = reported();
    spoof->ipText = "127.0.0.9";
    spoof->ip[3] = 9;
    spoof->name = "Spoofed";
    proxies()->XDeviceInfoReceived (id, spoof.get(), true);
    EXPECT_EQ (proxy->XgetDeviceName(), "Spoofed");
    EXPECT_EQ (proxy->XgetDeviceIPAddressString(), "127.0.0.2");
    // The check forgets the candidate, then logs.
    ASSERT_TRUE (XwaitUntil ([&] { return countInLog ("did not answer at 127.0.0.9, address kept") >= 1; }, 10000));
    EXPECT_TRUE (proxy->XgetPendingAddress().isEmpty());
    EXPECT_EQ (proxy->XgetDeviceIPAddressString(), "127.0.0.2");

    // The device really moves to 127.0.0.3 (same port, same MAC).
    XKalimbreDeviceSimulator::Config moved = simulator->getConfig();
    moved.address = "127.0.0.3";
    simulator->stop();
    auto movedSimulator = std::make_unique<XKalimbreDeviceSimulator> (moved);
    ASSERT_TRUE (movedSimulator->start());
    auto real = reported();
    real->ipText = "127.0.0.3";
    real->ip[3] = 3;
    proxies()->XDeviceInfoReceived (id, real.get(), true);
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->XgetDeviceIPAddressString() == "127.0.0.3"; }, 10000));
    EXPECT_TRUE (proxy->XgetPendingAddress().isEmpty());
    movedSimulator->stop();
}

// Hosts at other addresses answer with the device's MAC in frame and payload, as a device that
// really moved would, while the device's heartbeats still come from its known address: the
// proxy stays there, nothing is asked at the other addresses, and the operator's writes go on
// reaching the device.
TEST_F (XKalimbreDeviceProxyManagerTest, HostsElsewhereWithTheDevicesMacDoNotTakeOverADeviceStillHeardAtItsAddress)
{
    XSystemSetting::C_Singleton.offlineTorance = 1000;   // heard for as long as the test runs
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    const auto* mac = simulator->getConfig().mac;
    const juce::String id ((juce::int64) simulator->deviceID());

    std::vector<std::unique_ptr<Sim>> others;
    for (juce::uint8 host = 3; host <= 5; ++host)
    {
        const juce::String address ("127.0.0." + juce::String (host));
        SCOPED_TRACE (address);
        others.push_back (startElsewhere (address));
        ASSERT_NE (others.back(), nullptr);
        deliver (heartBeatFrame (mac, 0), "127.0.0.2");
        const juce::uint8 ip[4] = { 127, 0, 0, host };
        deliver (deviceInfoFrame (mac, ip), address);
        // The check of the new address has run once nothing is pending.
        ASSERT_TRUE (XwaitUntil ([&] { return proxy->XgetPendingAddress().isEmpty(); }, 20000));
        EXPECT_EQ (proxy->XgetDeviceIPAddressString(), "127.0.0.2");
        EXPECT_TRUE (XwaitUntil ([&] { return countInLog ("device " + id + " did not answer at " + address + ", address kept") == 1; }, 5000));
    }
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_MUTE, juce::var (true)));
    EXPECT_EQ (simulator->received (Sim::TCP, XKALIMBRE_CMD_MUTE).size(), 1u);
    for (auto& other : others)
    {
        EXPECT_TRUE (other->received (Sim::TCP).empty());
        other->stop();
    }
}

// The same through the service's own UDP server: the device beats from its address while a
// host at another address sends heartbeats and device information that name the device's MAC,
// and would answer the address check as the device. The proxy stays at the device's address,
// nothing is asked of the other host, and a Mute click reaches the device.
TEST_F (XKalimbreDeviceProxyManagerTest, AHostElsewhereSendingAsTheDeviceDoesNotTakeOverADeviceBeatingFromItsAddress)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    const juce::String id ((juce::int64) simulator->deviceID());
    // A heartbeat has been handled once the proxy's countdown is full again.
    tick (*proxy, 1);
    ASSERT_TRUE (simulator->sendHeartBeat (0));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetOfflineCountdown() == 3; }, 5000));

    auto impostor = startElsewhere ("127.0.0.3");
    ASSERT_NE (impostor, nullptr);
    const juce::String kept ("device " + id + " did not answer at 127.0.0.3, address kept");
    const juce::String moved ("device " + id + " confirmed at 127.0.0.3");
    double lastBeat = 0;
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        SCOPED_TRACE (attempt);
        ASSERT_TRUE (impostor->sendHeartBeat (0));
        ASSERT_TRUE (impostor->sendDeviceInfo());
        // The device goes on beating every half second meanwhile.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&]
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();
            if (now - lastBeat >= 500)
            {
                lastBeat = now;
                simulator->sendHeartBeat (0);
            }
            return countInLog (kept) == attempt || countInLog (moved) > 0;
        }, 20000));
        EXPECT_EQ (countInLog (moved), 0);
        EXPECT_EQ (proxy->XgetDeviceIPAddressString(), "127.0.0.2");
    }

    // The Mute request (command 42, action byte 1) from the runtime's MAC to the device's over TCP.
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_MUTE, juce::var (true)));
    const Sim::Bytes mute { 0x04, 0x00, 0x19, 0xFC, 0x01, 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01, 0x02, 0x00, 0x0B, 0x4D,
                            0x00, 0x02, 0x01, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x01, 0x05 };
    const auto mutes = simulator->received (Sim::TCP, XKALIMBRE_CMD_MUTE);
    ASSERT_EQ (mutes.size(), 1u);
    EXPECT_EQ (mutes[0].raw, mute);
    EXPECT_TRUE (impostor->received (Sim::TCP).empty());
    impostor->stop();
}

// The device moves: its heartbeats come from the new address, no longer from the known one.
// Once it is not heard there any more, its report from the new address moves the proxy, and
// the move is logged.
TEST_F (XKalimbreDeviceProxyManagerTest, ADeviceNoLongerHeardAtItsAddressMovesWhereItAnswers)
{
    XSystemSetting::C_Singleton.offlineTorance = 0;   // heard for a second after a heartbeat
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    const auto* mac = simulator->getConfig().mac;
    const juce::String id ((juce::int64) simulator->deviceID());
    deliver (heartBeatFrame (mac, 0), "127.0.0.2");

    auto moved = startElsewhere ("127.0.0.3");
    ASSERT_NE (moved, nullptr);
    simulator->stop();
    const juce::uint8 ip[4] = { 127, 0, 0, 3 };
    double last = 0;
    EXPECT_TRUE (XwaitUntil ([&]
    {
        // The device beats and reports itself from there every 200 ms.
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (now - last >= 200)
        {
            last = now;
            deliver (heartBeatFrame (mac, 0), "127.0.0.3");
            deliver (deviceInfoFrame (mac, ip), "127.0.0.3");
        }
        return proxy->XgetDeviceIPAddressString() == "127.0.0.3";
    }, 20000));
    // The line follows the move on the probing thread.
    EXPECT_TRUE (XwaitUntil ([&] { return countInLog ("XDeviceProxy::XcheckAndUpdateDeviceID: device " + id + " confirmed at 127.0.0.3") == 1; },
                             10000));
    moved->stop();
}

// A burst of reports, each naming a new address, of a device not heard anywhere: one address is
// probed at a time. The first probe waits on a host that takes the request and never answers;
// the reports that arrive meanwhile start no probe of their own.
TEST_F (XKalimbreDeviceProxyManagerTest, ABurstOfNewAddressesStartsOneProbeAtATime)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    const auto* mac = simulator->getConfig().mac;
    std::vector<std::unique_ptr<Sim>> hosts;
    for (juce::uint8 host = 10; host < 16; ++host)
    {
        hosts.push_back (startElsewhere ("127.0.0." + juce::String (host)));
        ASSERT_NE (hosts.back(), nullptr);
    }
    hosts[0]->setFault (Sim::FAULT_SILENT, -1);
    auto report = [&] (juce::uint8 host)
    {
        const juce::uint8 ip[4] = { 127, 0, 0, host };
        deliver (deviceInfoFrame (mac, ip), "127.0.0." + juce::String (host));
    };

    report (10);
    ASSERT_TRUE (hosts[0]->waitForCount (Sim::TCP, XKALIMBRE_CMD_TCP_TEST, 1, 10000));
    for (juce::uint8 host = 11; host < 16; ++host)
        report (host);
    ASSERT_TRUE (XwaitUntil ([&] { return countInLog ("did not answer at 127.0.0.10, address kept") == 1; }, 20000));
    for (size_t n = 1; n < hosts.size(); ++n)
        EXPECT_TRUE (hosts[n]->received (Sim::TCP).empty()) << n;
    EXPECT_EQ (hosts[0]->received (Sim::TCP).size(), 1u);
    EXPECT_EQ (proxy->XgetDeviceIPAddressString(), "127.0.0.2");
    for (auto& host : hosts)
        host->stop();
}

TEST_F (XKalimbreDeviceProxyManagerTest, UdpTestRepliesAreCountedByRoundTrip)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    FakeClock clock;
    ActionRecorder actions (proxy.get());

    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_UDP_TEST_ON_INTERFACE, juce::var ("127.0.0.1")));
    auto record = proxy->XgetNetworkTestRecord();
    EXPECT_TRUE (record.repeatedUdpTest);
    EXPECT_EQ (record.udpRequestsSent, 1u);

    // A reply after 7 ms lands in entry 4; the simulator's own reply is dropped as late.
    clock.advance (7);
    EXPECT_TRUE (proxy->XcountUDPTestReply());
    EXPECT_FALSE (proxy->XcountUDPTestReply());
    record = proxy->XgetNetworkTestRecord();
    EXPECT_EQ (record.histogram[4], 1u);
    EXPECT_EQ (record.udpRepliesReceived, 1u);

    // The next tick sends the next request; five silent ticks count it as lost.
    proxy->XtimerCallback();
    EXPECT_EQ (proxy->XgetNetworkTestRecord().udpRequestsSent, 2u);
    for (int i = 0; i < 5; ++i)
        proxies()->XgetKalimbreDeviceProxy ((juce::int64) simulator->deviceID())->XtimerCallback();
    record = proxy->XgetNetworkTestRecord();
    EXPECT_GE (record.udpRepliesLost + record.udpRepliesReceived, 2u);

    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_CLEAR_UDP_TEST));
    EXPECT_FALSE (proxy->XgetNetworkTestRecord().repeatedUdpTest);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("h") >= 2; }, 5000));
}

namespace
{
    // An older-family proxy whose UDP test send returns only once the service thread has handed
    // the device's reply to it: a device that answers before the send call returns. Its sends
    // can be made to fail.
    class AnsweredWithinTheSendProxy : public XKalimbreDeviceProxy, public XKalimbreDeviceServiceListener
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<AnsweredWithinTheSendProxy>;
        AnsweredWithinTheSendProxy (XDeviceID* heldIdentity, juce::uint64 id) : XKalimbreDeviceProxy (heldIdentity), deviceID (id) {}

        void XDeviceUDPTestResultReceived (juce::uint64 id) override
        {
            if (id != deviceID)
                return;
            XcountUDPTestReply();
            ++repliesHandedOver;
        }

        std::atomic<bool> sendsFail { false };
        std::atomic<int> repliesHandedOver { 0 };
        std::atomic<bool> replyMissed { false };

    protected:
        bool xperformUDPTest() override
        {
            juce::String everywhere ("127.0.0.1");
            return xsendAndAwaitReply (everywhere);
        }
        bool xperformUDPTestOnInterface (juce::String& interfaceAddress) override { return xsendAndAwaitReply (interfaceAddress); }

    private:
        bool xsendAndAwaitReply (juce::String& interfaceAddress)
        {
            return xrunUdpTestSend ([this, &interfaceAddress] (XDeviceID* d)
            {
                if (sendsFail)
                    return false;
                const int before = repliesHandedOver.load();
                if (! XKalimbreService::C_Singleton.XperformUdpTestOnInterface (d, interfaceAddress))
                    return false;
                if (! XwaitUntil ([&] { return repliesHandedOver.load() > before; }, 20000))
                    replyMissed = true;
                return true;
            });
        }

        const juce::uint64 deviceID;
    };
}

TEST_F (XKalimbreDeviceProxyManagerTest, UdpTestRepliesHandledBeforeTheSendReturnsAreCounted)
{
    FakeClock clock;
    AnsweredWithinTheSendProxy::Ptr proxy (new AnsweredWithinTheSendProxy (simulator->makeIdentity().release(), simulator->deviceID()));
    proxy->objectID = 300001;
    proxy->XobjectInitialize();
    service().XaddDeviceServiceListener (proxy.get());
    struct Unlisten
    {
        ~Unlisten() { XKalimbreService::C_Singleton.XremoveDeviceServiceListener (listener); }
        XKalimbreDeviceServiceListener* listener;
    } unlisten { proxy.get() };

    // The repeated test: the first request and one per tick after it, every reply counted
    // (round trip 0 ms on the test's clock), none lost.
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_UDP_TEST_ON_INTERFACE, juce::var ("127.0.0.1")));
    for (int i = 0; i < 6; ++i)
        proxy->XtimerCallback();
    EXPECT_FALSE (proxy->replyMissed.load());
    auto record = proxy->XgetNetworkTestRecord();
    EXPECT_EQ (record.udpRequestsSent, 7u);
    EXPECT_EQ (record.udpRepliesReceived, 7u);
    EXPECT_EQ (record.udpRepliesLost, 0u);
    EXPECT_EQ (record.histogram[0], 7u);
    EXPECT_EQ (record.histogram[12], 0u);
    EXPECT_EQ (record.udpTestState, 1u);

    // A send that fails is taken back and ends the test.
    proxy->sendsFail = true;
    proxy->XtimerCallback();
    record = proxy->XgetNetworkTestRecord();
    EXPECT_EQ (record.udpRequestsSent, 7u);
    EXPECT_EQ (record.udpTestState, 3u);
    EXPECT_EQ (record.udpReplyWait, -1);
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_CLEAR_UDP_TEST));

    // A single test answered within its send has passed, with nothing left outstanding.
    proxy->sendsFail = false;
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_UDP_TEST));
    EXPECT_FALSE (proxy->replyMissed.load());
    record = proxy->XgetNetworkTestRecord();
    EXPECT_EQ (record.udpTestState, 2u);
    EXPECT_EQ (record.udpReplyWait, -1);
    for (int i = 0; i < 70; ++i)
        proxy->XtimerCallback();
    EXPECT_EQ (proxy->XgetNetworkTestRecord().udpTestState, 2u);
}

namespace
{
    // A DSP processor's discovery with the physical-device manager listening to the proxies, as
    // Control wires them.
    class XKalimbreDeviceDiscoveryTest : public KalimbreDSPProxyTest
    {
    protected:
        void SetUp() override
        {
            KalimbreDSPProxyTest::SetUp();
            proxies()->XaddProxyAddedListener (physical());
            proxies()->XaddProxyRemovedListener (physical());
        }

        void TearDown() override
        {
            proxies()->XremoveProxyAddedListener (physical());
            proxies()->XremoveProxyRemovedListener (physical());
            XPhysicalDeviceManager::XdeleteInstance();
            KalimbreDSPProxyTest::TearDown();
        }

        static XPhysicalDeviceManager* physical() { return XPhysicalDeviceManager::XgetInstance(); }
    };
}

TEST_F (XKalimbreDeviceDiscoveryTest, DeviceInformationMakesTheProxyAndItsPhysicalDevice)
{
    // The device's information datagram alone: the model's proxy and its physical device.
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    const auto id = (juce::int64) simulator->deviceID();
    EXPECT_NE (dynamic_cast<XKalimbreDSPDeviceProxy*> (proxy.get()), nullptr);
    XPhysicalDevice* device = nullptr;
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { device = physical()->XgetDevice (id); return device != nullptr; }, 5000));
    EXPECT_NE (dynamic_cast<XKalimbreDSPPhysicalDevice*> (device), nullptr);
    EXPECT_EQ (device->XgetDeviceProxy(), proxy.get());
    EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410002);
    EXPECT_EQ (physical()->XgetNumDevices(), 1);
    juce::Array<juce::int64> ofModel;
    EXPECT_TRUE (physical()->XgetDeviceListForModel ("KALIMBRE_DSP_8", ofModel));
    EXPECT_EQ (ofModel, juce::Array<juce::int64> ({ id }));
    // The device list file names it.
    const auto list = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("Devices.xml");
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return list.loadFileAsString().contains ("Simulated"); }, 5000));

    // The same information again changes neither, nor does a heartbeat after it. Information
    // and heartbeats arrive on separate ports and are handled by separate workers, so each is
    // waited for on its own: both restart the offline countdown.
    proxy->XtimerCallback();
    ASSERT_LT (proxy->XgetOfflineCountdown(), 3);
    ASSERT_TRUE (simulator->sendDeviceInfo());
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetOfflineCountdown() == 3; }, 5000)) << "information";
    proxy->XtimerCallback();
    ASSERT_LT (proxy->XgetOfflineCountdown(), 3);
    ASSERT_TRUE (simulator->sendHeartBeat (0x0004));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetOfflineCountdown() == 3; }, 5000)) << "heartbeat";
    XdeliverPostedMessages();
    EXPECT_EQ (proxies()->XgetKalimbreDeviceProxy (id), proxy);
    EXPECT_EQ (physical()->XgetDevice (id), device);

    // Offline and reported as another model: both are replaced.
    proxy->XsetDeviceOnlineStatus (false);
    auto other = simulator->makeIdentity();
    other->modelName = "KALIMBRE_SM";
    proxies()->XDeviceInfoReceived ((juce::uint64) id, other.get(), true);
    auto replacement = proxies()->XgetKalimbreDeviceProxy (id);
    ASSERT_NE (replacement, nullptr);
    EXPECT_NE (replacement, proxy);
    XPhysicalDevice* replaced = nullptr;
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { replaced = physical()->XgetDevice (id);
                                              return replaced != nullptr && replaced->XgetDeviceProxy() == replacement.get(); }, 5000));
    EXPECT_NE (dynamic_cast<XKalimbreSMPhysicalDevice*> (replaced), nullptr);
    EXPECT_EQ (physical()->XgetNumDevices(), 1);
}

TEST (XKalimbreDeviceProxyBuckets, RoundTripTimesFallIntoTheirEntries)
{
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 3 }, { 6, 4 }, { 10, 4 },
                                          { 11, 5 }, { 20, 5 }, { 21, 6 }, { 30, 6 }, { 31, 7 }, { 50, 7 }, { 51, 8 },
                                          { 100, 8 }, { 101, 9 }, { 500, 9 }, { 501, 10 }, { 1000, 10 }, { 1001, 11 },
                                          { 2000, 11 }, { 2001, 12 }, { 99999, 12 } };
    for (auto [t, bucket] : cases)
        EXPECT_EQ (XKalimbreDeviceProxy::XgetRoundTripBucket (t), bucket) << t;
}

} // namespace xkalimbredeviceproxymanagertest
