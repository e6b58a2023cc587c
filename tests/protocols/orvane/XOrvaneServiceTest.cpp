/*
 * Exercises an XOrvaneService against an in-process device simulator. Some tests go over real UDP
 * and TCP ports, and others call the service's handlers directly with hand-built bytes. The
 * fixture gives the runtime's own identity a fixed MAC, address, name and password. It starts the
 * simulator on a free UDP port that the service's settings also name, and registers three
 * recording listeners. Each test calls start() before it exchanges anything, and TearDown stops
 * the service, its thread and its client in that order. The listeners record under a lock because
 * service threads call them while the test thread polls through waitUntil. A fuzz subclass turns
 * file logging off, and a last test checks the 3rd-party control service's reply limit on its own.
 */
#include <gtest/gtest.h>
#include "network/NetworkTestSupport.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "support/XOrvaneFuzzInput.h"
#include "support/XOrvaneWrittenBytes.h"
#include "protocols/orvane/XOrvaneService.h"
#include "network/XTCPServer.h"
#include "protocols/orvane/XOrvane3rdPartyControlService.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include <map>
#include <set>
#include <random>
#include <thread>

namespace xorvaneservicetest
{

namespace
{
    // Records what the service tells the device listeners.
    struct DeviceListener : XOrvaneDeviceServiceListener
    {
        // Guards every container below: service threads append from callbacks while the test
        // thread reads, either through count/infoCount or by taking this lock itself.
        juce::CriticalSection lock;
        std::vector<juce::uint64> heartbeats, newDevices, online, udpResults;
        std::vector<juce::String> newModels;
        // Each identity is copied into an owned object so the test can inspect it after the
        // callback has returned, without relying on the pointer the service passed in.
        std::vector<std::unique_ptr<XOrvaneDeviceID>> infos;
        std::vector<double> progress;
        int starts = 0, ends = 0;
        // Written back to the service through the heartbeat callback's out-parameters. Tests set
        // both to false so that a heartbeat which is taken asks nothing further of the device; the
        // default true lets the first heartbeat lead to a device information request.
        bool answerUnknown = true, answerRefresh = true;

        // The first flag is left as the service set it; only the unknown and refresh answers are
        // filled in.
        void XDeviceHeartBeatReceived (juce::uint64 id, bool&, bool& unknown, bool& refresh) override
        {
            const juce::ScopedLock sl (lock);
            heartbeats.push_back (id);
            unknown = answerUnknown;
            refresh = answerRefresh;
        }
        void XNewDeviceHeartBeatReceived (juce::uint64 id, const juce::String& model, const juce::String&, const juce::String&,
                                          const juce::String&, bool) override
        {
            const juce::ScopedLock sl (lock);
            newDevices.push_back (id);
            newModels.push_back (model);
        }
        void XupdateDeviceOnlineCount (juce::uint64 id, unsigned) override
        {
            const juce::ScopedLock sl (lock);
            online.push_back (id);
        }
        void XDeviceInfoReceived (juce::uint64, XDeviceID* identity, bool) override
        {
            const juce::ScopedLock sl (lock);
            auto copy = std::make_unique<XOrvaneDeviceID>();
            copy->XcopyFromIDObject (identity, false);
            infos.push_back (std::move (copy));
        }
        // Start and end calls are only counted, and fractions are recorded only for calls in
        // between. For a three-chunk upload the test expects starts == 1, ends == 1 and three
        // fractions ending at 1.0.
        void XDeviceLocalProgressUpdate (juce::uint64, bool start, bool end, const juce::String&, double fraction) override
        {
            const juce::ScopedLock sl (lock);
            starts += start ? 1 : 0;
            ends += end ? 1 : 0;
            if (! start && ! end)
                progress.push_back (fraction);
        }
        void XDeviceUDPTestResultReceived (juce::uint64 id) override
        {
            const juce::ScopedLock sl (lock);
            udpResults.push_back (id);
        }
        // Takes the vector by reference and reads its size under the lock, so waitUntil can poll
        // it while a callback is pushing to it.
        size_t count (std::vector<juce::uint64>& v) { const juce::ScopedLock sl (lock); return v.size(); }
        size_t infoCount() { const juce::ScopedLock sl (lock); return infos.size(); }
    };

    struct DSPListener : XOrvaneDSPServiceListener
    {
        juce::CriticalSection lock;
        std::map<juce::int64, juce::String> values;
        // Atomic so that waitUntil predicates and plain asserts can read the counters without
        // taking the lock.
        std::atomic<int> deliveries { 0 }, startupAsks { 0 };
        juce::StringArray startupTargets;
        // The service receives raw String pointers, so every string handed out is kept alive here
        // for the listener's lifetime. The array grows with each ask.
        juce::OwnedArray<juce::String> owned;

        void XDSPOrvaneDataUpdated (juce::int64, juce::int64 hash, juce::String& value) override
        {
            const juce::ScopedLock sl (lock);
            values[hash] = value;
            ++deliveries;
        }
        // Counted before the lock is taken. Tests read a rise in startupAsks as the sign that an
        // update connection to a device was opened.
        void XObtainStartupSubscriptionList (juce::int64, juce::Array<juce::String*>& targets) override
        {
            ++startupAsks;
            const juce::ScopedLock sl (lock);
            // Each configured target is copied into a new owned String, and its pointer is
            // appended to the service's list.
            for (auto& t : startupTargets)
                targets.add (owned.add (new juce::String (t)));
        }
    };

    // Counts resets and uploads only. An upload answers with result code 0 so the request
    // succeeds; every other request leaves the reply message untouched.
    struct ControlListener : XOrvaneControlCommandListener
    {
        std::atomic<int> resets { 0 }, uploads { 0 };
        void XProcessTCPCommandTarget (VelmarOrvaneCommandID, juce::uint8*, unsigned, juce::uint8*, unsigned, XOrvaneMessage*) override {}
        void XProcessFileInfoRequest (juce::uint8*, unsigned, XOrvaneMessage*) override {}
        void XProcessFileUploadRequest (juce::uint8*, unsigned, juce::uint8*, unsigned, juce::Array<unsigned>&, XOrvaneMessage* reply) override
        {
            ++uploads;
            reply->XsetResultCode (0);
        }
        void XProcessFileDownloadRequest (juce::uint8*, unsigned, juce::uint8*, unsigned, juce::Array<unsigned>&, XOrvaneMessage*) override {}
        void XProcessFileDeleteRequest (juce::uint8*, unsigned, XOrvaneMessage*) override {}
        void XProcessDeviceReset() override { ++resets; }
        void XProcessDeviceEthernetSetup (const juce::uint8*, const juce::uint8*, const juce::uint8*, bool, const juce::uint8*) override {}
        void XUpdateTCPConnectionDetected (int) override {}
        void XUpdateTCPConnectionDisconnected (int) override {}
        void XClearAllGroupDeviceRequest() override {}
        void XUpdateGroupDeviceRequest (juce::uint64*, unsigned) override {}
        void XProcessUpdateTCPCommandTarget (int, VelmarOrvaneCommandID, juce::uint8*, unsigned, juce::uint8*, unsigned) override {}
    };

    // Turns raw message bytes into a std::string so that two sends can be compared byte for byte.
    std::string text (const std::vector<juce::uint8>& bytes) { return std::string (bytes.begin(), bytes.end()); }

    // Polls every 5 ms and returns false only once more than timeoutMs has passed since the call.
    // The condition is checked before the clock, so a condition that is already true returns at
    // once, even with a zero timeout.
    bool waitUntil (std::function<bool()> condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            juce::Thread::sleep (5);
        }
        return true;
    }
}

// Fixture whose members live for one test: the runtime identity, the settings the service starts
// with, the simulator, the service and the recording listeners.
class XOrvaneServiceTest : public NetworkTest
{
protected:
    // Whether log lines are written; set before any thread of the test runs.
    virtual bool logs() const { return true; }

    void SetUp() override
    {
        NetworkTest::SetUp();
        // Set from the virtual logs() before any service or simulator thread exists, so that every
        // thread sees one value.
        XSystemSetting::C_Singleton.logToFile = logs();
        // Request files resolve below the test home; RequestsToTheRuntime expects resolved files
        // to be children of it.
        XSystemSetting::C_Singleton.fileRequestFolder = XTestEnvironment::home().getFullPathName();
        // MAC 02-00-00-00-00-01. Read as a 48-bit number that is 0x020000000001, the ID
        // StopLetsTheSystemDeviceGo expects, and the text appears as the heartbeat's /Int/SrcMac.
        system.mac[0] = 0x02; system.mac[5] = 0x01;
        system.ip[0] = 10; system.ip[1] = 77; system.ip[2] = 0; system.ip[3] = 1;
        system.ipText = "10.77.0.1";
        system.XsetDeviceSubnetMask (255, 255, 255, 0);
        system.modelName = "StarharborControl";
        system.name = "Runtime";
        // RequestsToTheRuntime checks that this password appears in the device information answer
        // and never in the log.
        system.devicePassword = "runtime-secret";

        XOrvaneDeviceSimulator::Config config;
        // The runtime's UDP port is picked first, because the simulator must be told where to send
        // its heartbeats before it starts.
        settings.udpPort = XfreeUdpPort();
        config.runtimeUdpPort = settings.udpPort;
        simulator = std::make_unique<XOrvaneDeviceSimulator> (config);
        // A fatal failure here makes gtest skip the test body; TearDown still runs and copes with
        // a service that was never created.
        ASSERT_TRUE (simulator->start());

        // Each of the service's listening ports gets its own free port, while the device ports
        // come from the simulator that was just started.
        settings.controlPort = XfreeTcpPort();
        settings.updatePort = XfreeTcpPort();
        settings.groupPort = XfreeTcpPort();
        settings.deviceUdpPort = simulator->udpPort();
        settings.deviceControlPort = simulator->controlPort();
        // A 3 s reply timeout and a 200 ms resend delay after a busy answer keep failing exchanges
        // short within one test.
        settings.clientTimings.replyTimeoutMs = 3000;
        settings.clientTimings.busyResendDelayMs = 200;
        settings.resetDelayMs = 100;
        service = std::make_unique<XOrvaneService>();
        service->XsetSettings (settings);
        service->XaddDeviceServiceListener (&devices);
        service->XaddDSPServiceListener (&dsp);
        service->XaddControlCommandListener (&control);
        // Identity of the simulated device, passed as the target of every send call.
        device = simulator->makeIdentity();
    }

    // The client is started before the service. The result is true only if XstartService succeeds
    // and reports no failed ports. threadToo also runs the service thread, which the heartbeat and
    // suspend tests need.
    bool start (bool threadToo = false)
    {
        service->XstartClient();
        juce::Array<int> failed;
        const bool ok = service->XstartService (&system, true, true, true, false, failed);
        if (threadToo)
            service->startThread();
        return ok && failed.isEmpty();
    }

    // Stops the service, joins its thread for up to 10 s, stops the client and deletes the
    // service, in that order. The null check covers tests that already deleted the service
    // themselves. The simulator goes only after the service.
    void TearDown() override
    {
        if (service != nullptr)
        {
            service->XstopService();
            service->stopThread (10000);
            service->XstopClient();
            service.reset();
        }
        simulator.reset();
        NetworkTest::TearDown();
    }

    // The runtime's own identity. It stays owned by the fixture and is lent to XstartService by
    // pointer.
    XOrvaneDeviceID system;
    XOrvaneServiceSettings settings;
    std::unique_ptr<XOrvaneDeviceSimulator> simulator;
    std::unique_ptr<XOrvaneService> service;
    std::unique_ptr<XOrvaneDeviceID> device;
    // The listeners are declared after service, so they are destroyed before it. TearDown
    // therefore deletes the service first, leaving it no chance to call a destroyed listener.
    DeviceListener devices;
    DSPListener dsp;
    ControlListener control;
};

TEST_F (XOrvaneServiceTest, HeartBeatLeadsToDeviceInfoAndOneSubscribeOnTheUpdateConnection)
{
    // These become the startup subscription sent when the update connection to the device opens.
    dsp.startupTargets = { "/DSP/Gain/1/2/0/0/1/", "/CTL/Logic/3/1/0/0/2/" };
    ASSERT_TRUE (start());
    ASSERT_TRUE (simulator->sendHeartBeat ("127.0.0.1", settings.udpPort));

    // Waits for both the delivered device information and at least one online count, since the two
    // callbacks may come from different steps.
    ASSERT_TRUE (waitUntil ([&] { return devices.infoCount() == 1 && devices.count (devices.online) >= 1; }, 5000));
    {
        const juce::ScopedLock sl (devices.lock);
        ASSERT_EQ (devices.newDevices.size(), 1u);
        EXPECT_EQ (devices.newDevices[0], simulator->deviceID());
        EXPECT_EQ (devices.newModels[0], "OrvSim");
        auto& info = *devices.infos[0];
        EXPECT_EQ (info.deviceID, simulator->deviceID());
        EXPECT_EQ (info.name, "Simulated");
        EXPECT_EQ (info.devicePassword, "sim-pass");
        EXPECT_EQ (info.ipText, "127.0.0.1");
        EXPECT_EQ ((int) info.controlPort, simulator->controlPort());
        EXPECT_EQ ((int) info.updatePort, simulator->updatePort());
        EXPECT_EQ (info.slotCards[2], 17);
        EXPECT_EQ (info.cardVersions[2], "2.1");
    }
    // Exactly one device information request went out on the control connection, however long the
    // wait above took.
    EXPECT_EQ (simulator->received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandDevInfo).size(), 1u);

    // A marker after everything the update connection carried so far: what came before it is in.
    juce::String marker ("/Int/Marker");
    juce::Array<juce::String*> markerTargets { &marker };
    ASSERT_TRUE (service->XsendDSPUnsubscriptionMessage (device.get(), markerTargets));
    ASSERT_TRUE (simulator->waitForCount (XOrvaneDeviceSimulator::UPDATE, VelmarOrvaneCommandUnsubscribe, 1, 5000));
    // The connection's keep-alives run on their own clock and may come first.
    auto update = simulator->received (XOrvaneDeviceSimulator::UPDATE);
    // Keep-alives are dropped before looking at the first message, because their timing does not
    // depend on the subscription.
    update.erase (std::remove_if (update.begin(), update.end(), [] (const auto& r) { return r.command == VelmarOrvaneCommandKeepAlive; }), update.end());
    ASSERT_FALSE (update.empty());
    EXPECT_EQ (update.front().command, VelmarOrvaneCommandSubscribe);
    ASSERT_EQ (update.front().segments.size(), 2u);
    EXPECT_EQ (update.front().segments[0].first, "/DSP/Gain/1/2/0/0/1/");
    // A subscribe segment carries only the target path, with an empty value.
    EXPECT_TRUE (update.front().segments[0].second.empty());
    EXPECT_EQ (simulator->received (XOrvaneDeviceSimulator::UPDATE, VelmarOrvaneCommandSubscribe).size(), 1u);
    EXPECT_EQ (simulator->updateConnectionCount(), 1);

    // Values pushed on the update connection reach the DSP listeners by target hash.
    ASSERT_TRUE (simulator->pushUpdate ({ { "/DSP/Gain/1/2/0/0/1/", "-12" } }));
    ASSERT_TRUE (waitUntil ([&] { return dsp.deliveries >= 1; }, 3000));
    // The lock is held to the end of the test; no callback needs it after the delivery has been
    // awaited.
    const juce::ScopedLock sl (dsp.lock);
    EXPECT_EQ (dsp.values[juce::String ("/DSP/Gain/1/2/0/0/1/").hashCode64()], "-12");
}

TEST_F (XOrvaneServiceTest, OwnAndForeignHeartBeatsAreDropped)
{
    ASSERT_TRUE (start());
    // Handed to the service's UDP handler directly, so that "no call" is known at once.
    auto deliver = [&] (const void* data, size_t size)
    {
        juce::MemoryBlock message (data, size);
        // Called on the test thread, so the listener counts can be checked right after the call
        // returns without waiting.
        service->XudpMessageHandler (message, (unsigned) size, nullptr);
    };
    auto heartBeat = [&] (const juce::String& destination)
    {
        XOrvaneStringMessage m;
        m.XinitializeMessage (VelmarOrvaneCommandHeartBeat);
        m.XaddSegment (VelmarOrvaneCommandHeartBeat, "/Int/SrcMac", simulator->macText());
        m.XaddSegment (VelmarOrvaneCommandHeartBeat, "/Int/DestMac", destination);
        m.XaddSegment (VelmarOrvaneCommandHeartBeat, "/Sys/CtrlPort", juce::String (simulator->controlPort()));
        m.XaddSegment (VelmarOrvaneCommandHeartBeat, "/Sys/Ip", "127.0.0.1");
        return std::vector<juce::uint8> (m.XgetBuildBuffer(), m.XgetBuildBuffer() + m.XgetBuildLength());
    };
    // Keeps a heartbeat that is taken from triggering a device information request to the
    // simulator.
    devices.answerUnknown = devices.answerRefresh = false;
    // Addressed to another device: no listener call.
    const auto foreign = heartBeat ("02-00-00-00-00-99");
    deliver (foreign.data(), foreign.size());
    // The runtime's own heartbeat (its MAC as source) is dropped too.
    auto own = service->XgetHeartBeatMessage();
    ASSERT_NE (own, nullptr);
    deliver (own->getData(), own->getSize());
    // Neither the foreign heartbeat nor the runtime's own one reached the heartbeat listener.
    EXPECT_EQ (devices.count (devices.heartbeats), 0u);
    // The same heartbeat addressed to all devices is taken.
    const auto toAll = heartBeat ("00-00-00-00-00-00");
    deliver (toAll.data(), toAll.size());
    // A destination of all zero MAC bytes addresses every device, so this one is counted.
    EXPECT_EQ (devices.count (devices.heartbeats), 1u);
}

TEST_F (XOrvaneServiceTest, AnnouncedPortsOutsideTheirRangeMakeTheDeviceIgnoredAndAreLoggedOnce)
{
    ASSERT_TRUE (start());
    // A single NUL byte, the terminator of each value in the raw messages below.
    const std::string z (1, '\0');
    auto deliver = [&] (const std::string& text)
    {
        juce::MemoryBlock message (text.data(), text.size());
        service->XudpMessageHandler (message, (unsigned) text.size(), nullptr);
    };
    // A device's heartbeat in the family's order, values ended by NUL.
    auto heartBeat = [&] (const std::string& mac, const std::string& port)
    {
        // Raw layout: ESC, the command word and a space, then ";"-separated path:value segments
        // with each value ended by NUL, and CR last. The "\x1b" literal stands apart so that the
        // letters after it cannot be read as further hex digits.
        return "\x1b" "HeartBeat /Int/SrcMac:" + mac + z + ";/Int/DestMac:00-00-00-00-00-00" + z + ";/Sys/CtrlPort:" + port + z
             + ";/Sys/Status:0" + z + ";/Sys/Ip:127.0.0.1" + z + "\r";
    };
    const juce::String line ("XOrvaneService->XudpMessageHandler: Invalid port ");
    devices.answerUnknown = devices.answerRefresh = false;

    struct Case { const char* port; bool taken; };
    // 65536 is one past the largest port and -5 is negative. 4294967297 is 2^32 + 1, chosen so
    // that truncating it to 32 bits would give the valid port 1. 65535 and 1 are the range's own
    // ends and are taken.
    const Case cases[] = { { "-5", false }, { "65536", false }, { "4294967297", false }, { "65535", true }, { "1", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.port);
        const auto before = devices.count (devices.heartbeats);
        deliver (heartBeat ("02-00-0A-4D-00-31", c.port));
        // A refused port leaves the heartbeat count unchanged; a taken one adds exactly one.
        EXPECT_EQ (devices.count (devices.heartbeats), before + (c.taken ? 1 : 0));
    }
    // One line for that device, however often it announces a bad port; one more for another.
    deliver (heartBeat ("02-00-0A-4D-00-31", "-5"));
    // Four bad announcements by 02-00-0A-4D-00-31 (-5, 65536, 4294967297, -5 again) gave one line,
    // and that line names the first bad value, -5.
    EXPECT_EQ (countInLog (line), 1);
    EXPECT_EQ (countInLog (line + "-5 announced by device 02-00-0A-4D-00-31. Device ignored"), 1);
    deliver (heartBeat ("02-00-0A-4D-00-32", "0"));     // no port: dropped without a line
    deliver (heartBeat ("02-00-0A-4D-00-32", "70000"));
    EXPECT_EQ (countInLog (line), 2);
    // Only the two in-range cases of the table were counted; the second device's "0" and "70000"
    // added nothing.
    EXPECT_EQ (devices.count (devices.heartbeats), 2u);

    // A device information answer with an update port out of range reports nothing.
    XOrvaneStringMessage info;
    const std::string answer = "\x1b" "Ok /Int/SrcMac:02-00-0A-4D-00-33" + z + ";/Int/DestMac:00-00-00-00-00-00" + z
                             + ";/Sys/Ip:127.0.0.1" + z + ";/Sys/CtrlPort:19150" + z + ";/Sys/UpdatePort:-19151" + z + "\r";
    ASSERT_TRUE (info.XinterpretMessageBuffer (reinterpret_cast<const juce::uint8*> (answer.data()), (unsigned) answer.size()));
    // Handed straight to the reply handler, so no control connection is needed for this answer.
    service->xhandleDeviceInfoReplyMessage (info);
    EXPECT_EQ (devices.infoCount(), 0u);
    EXPECT_EQ (countInLog ("XOrvaneService->xhandleDeviceInfoReplyMessage: Invalid port -19151 announced by device 02-00-0A-4D-00-33"), 1);
}

namespace
{
    using orvanewritten::bytesOf;

    // Thin wrappers around the orvanewritten builders that fix the model text to "OrvSim".
    std::string heartBeatBytes (const std::string& mac, int controlPort, const std::string& ip)
    {
        return orvanewritten::heartBeat (mac, controlPort, ip, "OrvSim");
    }

    std::string infoAnswerBytes (const std::string& sourceMac, const std::string& ip, const std::string& mac,
                                 const std::string& controlPort, const std::string& updatePort, const std::string& version = "1.0.0")
    {
        return orvanewritten::infoAnswer (sourceMac, ip, mac, "OrvSim", controlPort, updatePort, version);
    }
}

// A second device that answers the information request naming a known device (in "/Sys/Mac",
// or consistently while that device is heard elsewhere), or for another address than it was
// asked at, changes no device: no report, no update connection to it, one line each.
TEST_F (XOrvaneServiceTest, AnInformationAnswerContradictingItselfOrWhereTheDeviceIsHeardChangesNoDevice)
{
    // Keeps the real device from going offline while the impostor cases run, so each refusal can
    // be checked against a device that is still heard.
    XSystemSetting::C_Singleton.offlineTorance = 1000000;   // the real device stays heard
    ASSERT_TRUE (start());
    auto deliver = [&] (const std::string& text)
    {
        juce::MemoryBlock message (text.data(), text.size());
        service->XudpMessageHandler (message, (unsigned) text.size(), nullptr);
    };
    const std::string realMac = "02-00-0A-4D-00-02";
    ASSERT_EQ (simulator->macText(), juce::String (realMac));
    deliver (heartBeatBytes (realMac, simulator->controlPort(), "127.0.0.1"));
    // The information is already delivered when the handler returns, so this is asserted without
    // waiting.
    ASSERT_EQ (devices.infoCount(), 1u);
    ASSERT_TRUE (simulator->waitFor ([] (const XOrvaneDeviceSimulator& s) { return s.updateConnectionCount() == 1; }, 10000));

    XOrvaneDeviceSimulator::Config config;
    config.address = "127.0.0.2";
    // Only the last MAC byte differs from the default configuration, giving 02-00-0A-4D-00-66.
    config.mac[5] = 0x66;
    XOrvaneDeviceSimulator impostor (config);
    ASSERT_TRUE (impostor.start());
    const auto ctrl = std::to_string (impostor.controlPort()), update = std::to_string (impostor.updatePort());
    const std::string prefix = "XOrvaneService->xhandleDeviceInfoReplyMessage: ";

    struct Case { std::string heartBeatMac, answer, line; };
    // Case one names the real device in /Sys/Mac. Case two answers for an address other than the
    // one that was asked. Case three is the real MAC answering from the impostor's address while
    // the real device is still heard at 127.0.0.1.
    const Case cases[] = {
        { "02-00-0A-4D-00-66", infoAnswerBytes ("02-00-0A-4D-00-66", "127.0.0.2", realMac, ctrl, update),
          "Answer from 02-00-0A-4D-00-66 names device 02-00-0A-4D-00-02 in /Sys/Mac. Ignored" },
        { "02-00-0A-4D-00-67", infoAnswerBytes ("02-00-0A-4D-00-67", "127.0.0.1", "02-00-0A-4D-00-67", ctrl, update),
          "Device 02-00-0A-4D-00-67 asked at 127.0.0.2 answered as device 02-00-0A-4D-00-67 at 127.0.0.1. Ignored" },
        { realMac, infoAnswerBytes (realMac, "127.0.0.2", realMac, ctrl, update),
          "Device 02-00-0A-4D-00-02 answered at 127.0.0.2 while it is heard at another address. Ignored" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // The next answer of the impostor's control connection is replaced by exactly these bytes.
        impostor.setNextRawReply (bytesOf (c.answer));
        const auto asked = impostor.received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandDevInfo).size();
        deliver (heartBeatBytes (c.heartBeatMac, impostor.controlPort(), "127.0.0.2"));
        // Every case did cause one device information request, so the refusal is of the answer and
        // not of the heartbeat.
        EXPECT_EQ (impostor.received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandDevInfo).size(), asked + 1);
        EXPECT_EQ (countInLog (prefix + c.line), 1);
        // The single delivered identity is still the one from the real device.
        EXPECT_EQ (devices.infoCount(), 1u);
    }
    {
        const juce::ScopedLock sl (devices.lock);
        EXPECT_EQ (devices.infos[0]->ipText, "127.0.0.1");
        // Only the real device's heartbeat counted it online.
        EXPECT_EQ (devices.online, std::vector<juce::uint64> { simulator->deviceID() });
    }
    // The connections made to ask the second device go again (at the client's next tick once
    // their keep-alive is done); none was opened for updates, not even by that keep-alive.
    auto client = service->XgetControlClient();
    ASSERT_NE (client, nullptr);
    juce::String impostorIp ("127.0.0.2");
    EXPECT_TRUE (waitUntil ([&]
    {
        // Runs one client tick by hand on each poll, so connection cleanup proceeds without
        // waiting for the client's own timer.
        client->XtimerCallback();
        // The three MACs read as 48-bit IDs, e.g. 02-00-0A-4D-00-66 becomes 0x02000A4D0066.
        for (juce::uint64 id : { 0x02000A4D0066ull, 0x02000A4D0067ull, 0x02000A4D0002ull })
            if (client->XcheckTCPConnectionExists (id, impostorIp, impostor.controlPort()))
                return false;
        return true;
    }, 10000));
    EXPECT_EQ (impostor.updateConnectionCount(), 0);
    EXPECT_EQ (simulator->updateConnectionCount(), 1);
    impostor.stop();
}

// Ports a connection cannot go to in a device information answer, after a valid heartbeat:
// the device is ignored (no update connection, its control connection goes, not counted
// online) until its answer announces valid ports again.
TEST_F (XOrvaneServiceTest, AnInformationAnswerWithPortsOutOfRangeLeavesTheDeviceWithoutConnectionsUntilItsPortsAreValid)
{
    ASSERT_TRUE (start());
    auto deliver = [&] (const std::string& text)
    {
        juce::MemoryBlock message (text.data(), text.size());
        service->XudpMessageHandler (message, (unsigned) text.size(), nullptr);
    };
    const std::string mac = "02-00-0A-4D-00-02";
    const auto heartBeat = heartBeatBytes (mac, simulator->controlPort(), "127.0.0.1");
    // 4294967296 is 2^32, which truncated to 32 bits would be port 0. Only the next reply is
    // replaced, so later answers carry the simulator's real ports.
    simulator->setNextRawReply (bytesOf (infoAnswerBytes (mac, "127.0.0.1", mac, "4294967296", "4294967296")));
    deliver (heartBeat);
    EXPECT_EQ (countInLog ("XOrvaneService->xhandleDeviceInfoReplyMessage: Invalid port 4294967296 announced by device 02-00-0A-4D-00-02. Device ignored"), 1);
    EXPECT_EQ (devices.infoCount(), 0u);
    EXPECT_EQ (devices.count (devices.online), 0u);

    auto client = service->XgetControlClient();
    ASSERT_NE (client, nullptr);
    juce::String ip ("127.0.0.1");
    EXPECT_TRUE (waitUntil ([&]
    {
        client->XtimerCallback();
        // Polls until the control connection used for the refused answer has been removed by a
        // client tick.
        return ! client->XcheckTCPConnectionExists (simulator->deviceID(), ip, simulator->controlPort());
    }, 10000));

    // Heartbeats that ask nothing do not count it online either.
    devices.answerUnknown = devices.answerRefresh = false;
    deliver (heartBeat);
    deliver (heartBeat);
    // Three heartbeats: the first one, which asked for the refused answer, plus these two.
    EXPECT_EQ (devices.count (devices.heartbeats), 3u);
    EXPECT_EQ (devices.count (devices.online), 0u);
    EXPECT_EQ (simulator->updateConnectionCount(), 0);
    // No update connection was opened, so no startup subscription list was ever asked for.
    EXPECT_EQ (dsp.startupAsks.load(), 0);

    // Its next answer with its real ports takes it back.
    devices.answerRefresh = true;
    // With refresh asked for, the device is queried again; the raw reply was used up, so the
    // simulator answers with its real ports.
    deliver (heartBeat);
    EXPECT_EQ (devices.infoCount(), 1u);
    EXPECT_EQ (devices.count (devices.online), 1u);
    EXPECT_TRUE (simulator->waitFor ([] (const XOrvaneDeviceSimulator& s) { return s.updateConnectionCount() == 1; }, 10000));
}

// Texts a device sends are bounded: a 300,000-character version is refused with one line and
// the rest of the answer taken.
TEST_F (XOrvaneServiceTest, AnOverlongTextInAnInformationAnswerIsRefusedWithOneLine)
{
    ASSERT_TRUE (start());
    const std::string mac = "02-00-0A-4D-00-02";
    // Together with the "4." prefix the version value is 300002 bytes, the length the log line
    // reports.
    const std::string version (300000, '7');
    simulator->setNextRawReply (bytesOf (infoAnswerBytes (mac, "127.0.0.1", mac, std::to_string (simulator->controlPort()),
                                                          std::to_string (simulator->updatePort()), "4." + version)));
    const auto heartBeat = heartBeatBytes (mac, simulator->controlPort(), "127.0.0.1");
    juce::MemoryBlock message (heartBeat.data(), heartBeat.size());
    service->XudpMessageHandler (message, (unsigned) heartBeat.size(), nullptr);

    ASSERT_EQ (devices.infoCount(), 1u);
    {
        const juce::ScopedLock sl (devices.lock);
        EXPECT_EQ (devices.infos[0]->name, "Answered");
        // Only the overlong value is dropped; the name in the same answer was still taken.
        EXPECT_TRUE (devices.infos[0]->version.isEmpty());
    }
    EXPECT_EQ (countInLog ("XOrvaneService->xhandleDeviceInfoReplyMessage: Value of /Sys/Version too long (300002 bytes, at most 256). Ignored"), 1);
}

// A heartbeat that names this host and the runtime's own control port names the runtime itself:
// it is not connected to as a device (its own connections would count against its own ports).
TEST_F (XOrvaneServiceTest, AHeartBeatNamingTheRuntimeItselfOpensNoConnectionToIt)
{
    ASSERT_TRUE (start());
    // The runtime's own control port, so the heartbeat below names this host and that port.
    const juce::String port (settings.controlPort);
    // HeartBeat, string values each ended by a 0 byte, from device 02-00-0A-4D-00-09 to all.
    std::string bytes ("\x1b" "HeartBeat /Int/SrcMac:02-00-0A-4D-00-09");
    // The lengths are given explicitly because the literals contain NULs; without them
    // construction would stop at the first NUL. 1 + 1 + 13 + 17 = 32 bytes here.
    bytes += std::string ("\0;/Int/DestMac:00-00-00-00-00-00", 32);
    bytes += std::string ("\0;/Sys/CtrlPort:", 16) + port.toStdString();
    // 15 + 19 + 19 + 2 = 55 bytes: the status, address and model segments, then the last NUL and
    // CR.
    bytes += std::string ("\0;/Sys/Status:0\0;/Sys/Ip:127.0.0.1\0;/Dev/Model:OrvSim\0\r", 55);
    juce::MemoryBlock message (bytes.data(), bytes.size());
    service->XudpMessageHandler (message, (unsigned) bytes.size(), nullptr);

    // 02-00-0A-4D-00-09 read as a 48-bit ID.
    const juce::uint64 claimed = 0x02000A4D0009ull;
    // The heartbeat itself still reaches the listener; only the connection to the named address is
    // refused.
    EXPECT_EQ (devices.count (devices.heartbeats), 1u);
    EXPECT_EQ (countInLog ("XTCPOrvaneClient->xgetConnection: Refusing to connect to the runtime's own address 127.0.0.1:" + port), 1);
    auto client = service->XgetControlClient();
    ASSERT_NE (client, nullptr);
    EXPECT_EQ (client->XgetConnectionCount(), 0);
    // The address and port stay barred for that ID, and neither the client nor the service's first
    // TCP server holds a connection.
    EXPECT_TRUE (client->XisBarred (claimed, "127.0.0.1", settings.controlPort));
    EXPECT_EQ (service->XgetTCPServer (0)->XgetConnectionCount(), 0);
    EXPECT_EQ (devices.infoCount(), 0u);
}

TEST_F (XOrvaneServiceTest, AKeepAliveAnswerWithAnUpdatePortOutsideItsRangeIsIgnoredAndLoggedOnce)
{
    ASSERT_TRUE (start());
    juce::String ip ("127.0.0.1");
    // A device's answer to the runtime's keep-alive on the control connection.
    auto answer = [&] (juce::uint64 deviceID, const std::string& port)
    {
        // The keep-alive answer carries no NUL after its values, unlike the heartbeats above.
        const std::string text = "\x1b" "KeepAlive /Sys/UpdatePort:" + port + ";/Sys/Status:0\r";
        juce::MemoryBlock message (text.data(), text.size());
        // Handed to the client-side handler as if it had arrived from deviceID on the device
        // control port.
        service->XorvaneMessageHandler (deviceID, ip, settings.deviceControlPort, message, (unsigned) text.size());
    };
    const juce::String line ("XOrvaneService->XorvaneMessageHandler: Invalid port ");
    const juce::uint64 first = 0x02000A4D0041ull, second = 0x02000A4D0042ull;

    struct Case { const char* port; bool connects; };
    // All four values are outside 1..65535. -19151 is also the negative of the update port used in
    // the information-answer test.
    const Case cases[] = { { "-5", false }, { "65536", false }, { "4294967297", false }, { "-19151", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.port);
        answer (first, c.port);
        EXPECT_EQ (dsp.startupAsks.load(), 0);   // no update connection is opened
    }
    // Four refusals for the same device produced one line, naming its first bad value, -5.
    EXPECT_EQ (countInLog (line), 1);
    EXPECT_EQ (countInLog (line + "-5 announced by device 02-00-0A-4D-00-41. Device ignored"), 1);
    // A different device gets its own line, even though the previous device has already logged
    // one.
    answer (second, "70000");
    EXPECT_EQ (countInLog (line), 2);
    EXPECT_EQ (countInLog (line + "70000 announced by device 02-00-0A-4D-00-42. Device ignored"), 1);

    // The same answer with the device's real update port opens the update connection.
    answer (simulator->deviceID(), std::to_string (simulator->updatePort()));
    // The real update port opened the update connection, seen as exactly one ask for the startup
    // list, and logged no new line.
    EXPECT_EQ (dsp.startupAsks.load(), 1);
    EXPECT_EQ (countInLog (line), 2);
}

TEST_F (XOrvaneServiceTest, WriteAndReadRoundTrip)
{
    ASSERT_TRUE (start());
    juce::String target ("/DSP/Gain/1/2/0/0/1/");
    // The write is checked both by its result and by the value the simulator stored.
    EXPECT_TRUE (service->XsendDSPWrite (device.get(), target, -3));
    EXPECT_EQ (simulator->getValue (target), "-3");
    int value = 0;
    EXPECT_TRUE (service->XsendDSPRead (device.get(), target, target.hashCode64(), &value));
    EXPECT_EQ (value, -3);

    juce::String ctl ("/CTL/Text/4/9/0/0/1/");
    // The value contains "; ", the segment separator, and the read below must still return it
    // whole.
    EXPECT_TRUE (service->XsendTCPStringCommand (device.get(), VelmarOrvaneCommandSetStr, ctl, "Hello; world"));
    juce::String textValue;
    EXPECT_TRUE (service->XsendCTLRead (device.get(), ctl, ctl.hashCode64(), textValue));
    EXPECT_EQ (textValue, "Hello; world");

    // The most negative 64-bit number is read without overflow (its low 32 bits are 0).
    simulator->setValue (target, "-9223372036854775808");
    EXPECT_TRUE (service->XsendDSPRead (device.get(), target, target.hashCode64(), &value));
    EXPECT_EQ (value, 0);

    // An answer for another target leaves the value alone.
    value = 99;
    // The answer's hash does not match the one asked for, so the read fails and the output stays
    // 99.
    EXPECT_FALSE (service->XsendDSPRead (device.get(), target, juce::String ("/other").hashCode64(), &value));
    EXPECT_EQ (value, 99);

    // A device that answers Error fails the write.
    simulator->setErrorReplies (4);
    EXPECT_FALSE (service->XsendDSPWrite (device.get(), target, 1));
    // At least one line, since a failing write may log more than once.
    EXPECT_GE (countInLog ("XOrvaneService->XsendTCPCommand: Error sending message"), 1);
}

TEST_F (XOrvaneServiceTest, BatchedReadOf45GoesAs20And20And5AtLeast20msApart)
{
    ASSERT_TRUE (start());
    juce::OwnedArray<XDSPVelmarParameterID> owned;
    juce::Array<XDSPParameterID*> parameters;
    // Forty-five DSP parameters with module IDs 1..45, each given the value n in the simulator.
    for (int n = 0; n < 45; ++n)
    {
        auto* p = owned.add (new XDSPVelmarParameterID());
        p->dspType = VELMAR_DSP_TYPE_ORVANE;
        p->XsetModuleDefinitionName (juce::String ("Gain"));
        p->XsetModulePermID ((juce::uint16) (n + 1));
        p->XsetDSPParamID (1);
        parameters.add (p);
        // The comma operator first rebuilds the control string and then passes it as the key, so
        // the key is never a stale or empty string.
        simulator->setValue ((p->XupdateVelmarControlString(), p->controlString), juce::String (n));
    }
    ASSERT_TRUE (service->XsendDeviceDSPMultipleRead (device.get(), parameters));
    const auto gets = simulator->received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandGet);
    ASSERT_EQ (gets.size(), 3u);
    EXPECT_EQ (gets[0].segments.size(), 20u);
    EXPECT_EQ (gets[1].segments.size(), 20u);
    EXPECT_EQ (gets[2].segments.size(), 5u);
    // 19 ms against the 20 in the test's name leaves a millisecond of slack between the two
    // timestamps.
    EXPECT_GE (gets[1].timeMs - gets[0].timeMs, 19.0);
    EXPECT_GE (gets[2].timeMs - gets[1].timeMs, 19.0);
    // One delivery per parameter, each keyed by its control string's hash.
    EXPECT_EQ (dsp.deliveries.load(), 45);
    {
        const juce::ScopedLock sl (dsp.lock);
        EXPECT_EQ (dsp.values[owned[44]->controlString.hashCode64()], "44");
    }
    // The batch is logged once with its full size, not once per message.
    EXPECT_EQ (countInLog ("Trying to sync number of parameters : 45"), 1);

    // The logic-module read puts up to 255 segments in one message and splits the rest.
    for (int n = 45; n < 300; ++n)
    {
        auto* p = owned.add (new XDSPVelmarParameterID());
        p->dspType = VELMAR_DSP_TYPE_ORVANE;
        p->processType = ORVANE_PROCESS_CTL;
        p->XsetModuleDefinitionName (juce::String ("Logic"));
        p->XsetModulePermID ((juce::uint16) (n + 1));
        parameters.add (p);
    }
    ASSERT_TRUE (service->XsendDeviceCTLMultipleRead (device.get(), parameters));
    const auto getStrs = simulator->received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandGetStr);
    ASSERT_EQ (getStrs.size(), 2u);
    EXPECT_EQ (getStrs[0].segments.size(), 255u);
    EXPECT_EQ (getStrs[1].segments.size(), 45u);
}

TEST_F (XOrvaneServiceTest, BusyReplyIsAnsweredByOneResend)
{
    ASSERT_TRUE (start());
    // One busy answer: the service waits and resends the same Set once, and the second attempt
    // succeeds.
    simulator->setBusyReplies (1);
    EXPECT_TRUE (service->XsendDevicePresetRecall (device.get(), 12));
    auto sets = simulator->received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandSet);
    ASSERT_EQ (sets.size(), 2u);
    // The resend repeats the first message byte for byte.
    EXPECT_EQ (text (sets[0].raw), text (sets[1].raw));
    EXPECT_EQ (sets[1].segments[0].first, "/Dev/CurrentPreset");
    EXPECT_EQ (sets[1].segments[0].second, "12");

    // A second busy answer is returned to the caller: the request fails after one resend.
    simulator->clearRecords();
    simulator->setBusyReplies (2);
    // Two busy answers: the resend is also refused, and no third Set is sent.
    EXPECT_FALSE (service->XsendDevicePresetRecall (device.get(), 13));
    EXPECT_EQ (simulator->received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandSet).size(), 2u);
}

TEST_F (XOrvaneServiceTest, SubscriptionOf300TargetsIsSplitIntoMessagesOf255AtMost)
{
    ASSERT_TRUE (start());
    juce::OwnedArray<juce::String> owned;
    juce::Array<juce::String*> targets;
    // Numbering from 1 gives 300 distinct targets.
    for (int n = 1; n <= 300; ++n)
        targets.add (owned.add (new juce::String ("/DSP/Meter/" + juce::String (n) + "/1/0/0/1/")));
    ASSERT_TRUE (service->XsendDSPSubscriptionMessage (device.get(), targets));
    // Subscribes travel on the update connection, so the test waits until the simulator holds all
    // 300 before counting messages.
    ASSERT_TRUE (simulator->waitFor ([] (const XOrvaneDeviceSimulator& s) { return s.subscriptions().size() >= 300; }, 5000));
    const auto subscribes = simulator->received (XOrvaneDeviceSimulator::UPDATE, VelmarOrvaneCommandSubscribe);
    ASSERT_EQ (subscribes.size(), 2u);
    EXPECT_EQ (subscribes[0].segments.size(), 255u);
    EXPECT_EQ (subscribes[1].segments.size(), 45u);

    // Disconnecting drops the listeners' subscriptions in the same way.
    juce::Array<juce::String*> none;
    // An empty target list is refused before anything is sent, and the refusal is logged.
    EXPECT_FALSE (service->XsendDSPUnsubscriptionMessage (device.get(), none));
    EXPECT_EQ (countInLog ("XOrvaneService::XsendDSPUnsubscriptionMessage: empty subscription list! Operation aborted!"), 1);
}

TEST_F (XOrvaneServiceTest, RuntimeHeartBeatEverySecondWithNineSegmentsAndRebuiltOnChange)
{
    // The service thread must run, since it sends the periodic heartbeats.
    ASSERT_TRUE (start (true));
    ASSERT_TRUE (simulator->waitForCount (XOrvaneDeviceSimulator::UDP, VelmarOrvaneCommandHeartBeat, 1, 3000));
    const double first = simulator->received (XOrvaneDeviceSimulator::UDP, VelmarOrvaneCommandHeartBeat).front().timeMs;
    auto beats = simulator->received (XOrvaneDeviceSimulator::UDP, VelmarOrvaneCommandHeartBeat);
    const auto& hb = beats.front();
    ASSERT_EQ (hb.segments.size(), 9u);
    const char* order[] = { "/Int/SrcMac", "/Int/DestMac", "/Sys/CtrlPort", "/Sys/Status", "/Sys/Ip", "/Dev/Model",
                            "/Sys/Gateway", "/Sys/Subnet", "/Sys/Dhcp" };
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ (hb.segments[(size_t) n].first, order[n]);
    // Segment 0 is the runtime's MAC and segment 4 its address, both as set in SetUp.
    EXPECT_EQ (hb.segments[0].second, "02-00-00-00-00-01");
    EXPECT_EQ (hb.segments[4].second, "10.77.0.1");

    // The name or address changing rebuilds the heartbeat, not only the status word. The
    // identity changes under its lock, as the runtime's own handlers change it.
    {
        const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
        system.ip[3] = 7;
        system.ipText = "10.77.0.7";
        system.XsetDeviceSubnetMask (255, 255, 255, 0);
    }
    // Waits for a heartbeat that carries the new address with the full nine segments.
    ASSERT_TRUE (simulator->waitFor ([] (const XOrvaneDeviceSimulator& s)
    {
        for (auto& r : s.received (XOrvaneDeviceSimulator::UDP, VelmarOrvaneCommandHeartBeat))
            if (r.segments.size() == 9 && r.segments[4].second == "10.77.0.7")
                return true;
        return false;
    }, 3000));

    // Seen about once a second (each beat goes to the subnet and to 255.255.255.255).
    beats = simulator->received (XOrvaneDeviceSimulator::UDP, VelmarOrvaneCommandHeartBeat);
    std::set<long> seconds;
    for (auto& r : beats)
        seconds.insert (std::lround ((r.timeMs - first) / 1000.0));
    EXPECT_GE (seconds.size(), 2u);
    // Beats go to two addresses each, so at most 2 × (seconds + 1) are expected. Heard in seconds
    // {0, 1, 2}, that allows at most 8 beats.
    EXPECT_LE (beats.size(), 2 * (seconds.size() + 1));

    // Stopping sends one last heartbeat; a second stop sends none. The periodic beats end first,
    // and a marker datagram after each step shows when what it sent has arrived.
    service->signalThreadShouldExit();
    service->stopThread (10000);
    auto heartBeats = [&] { return simulator->received (XOrvaneDeviceSimulator::UDP, VelmarOrvaneCommandHeartBeat).size(); };
    // The barrier makes sure every datagram sent so far has reached the simulator before the count
    // is read.
    ASSERT_TRUE (simulator->udpBarrier());
    const auto before = heartBeats();
    service->XstopService();
    ASSERT_TRUE (simulator->udpBarrier());
    const auto afterFirst = heartBeats();
    EXPECT_GE (afterFirst, before + 1);
    // Repeated on an already stopped service, and expected to send nothing.
    service->XstopService();
    ASSERT_TRUE (simulator->udpBarrier());
    EXPECT_EQ (heartBeats(), afterFirst);
}

TEST_F (XOrvaneServiceTest, FileTransferInChunksWithExactBytes)
{
    ASSERT_TRUE (start());
    juce::MemoryBlock data (3000000);
    for (size_t i = 0; i < data.getSize(); ++i)
        data[i] = (char) (i * 31 + (i >> 11));
    juce::String name ("/root/tmp/Firmware.zip");
    ASSERT_TRUE (service->XloadDeviceFile (device.get(), name, static_cast<const juce::uint8*> (data.getData()), (unsigned) data.getSize()));
    const auto uploads = simulator->received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandUploadFile);
    ASSERT_EQ (uploads.size(), 3u);
    // The upload goes in chunks of 1048576 bytes, so 3000000 bytes need three. The segment name
    // carries [start end total].
    EXPECT_EQ (uploads[0].segments[0].first, "/root/tmp/Firmware.zip[0 1048576 3000000]");
    EXPECT_EQ (uploads[2].segments[0].first, "/root/tmp/Firmware.zip[2097152 3000000 3000000]");
    // The last chunk carries 3000000 - 2097152 = 902848 bytes.
    EXPECT_EQ (uploads[2].segments[0].second.size(), 902848u);
    EXPECT_TRUE (simulator->getFile (name) == data);
    {
        const juce::ScopedLock sl (devices.lock);
        ASSERT_EQ (devices.progress.size(), 3u);
        // Progress counts chunks: the first of three reports 1/3, not the 1048576 / 3000000 share
        // of bytes.
        EXPECT_NEAR (devices.progress[0], 1.0 / 3.0, 1e-9);
        EXPECT_EQ (devices.progress[2], 1.0);
        EXPECT_EQ (devices.starts, 1);
        EXPECT_EQ (devices.ends, 1);
    }

    unsigned size = 0;
    juce::String hash;
    ASSERT_TRUE (service->XreadDeviceFileInfo (device.get(), name, size, hash));
    EXPECT_EQ (size, 3000000u);
    // The reported hash is the hex MD5 of the whole file.
    EXPECT_EQ (hash, juce::MD5 (data).toHexString());

    juce::MemoryBlock back (data.getSize());
    ASSERT_TRUE (service->XreadDeviceFile (device.get(), name, static_cast<juce::uint8*> (back.getData()), (unsigned) back.getSize()));
    EXPECT_TRUE (back == data);

    // A chunk that does not carry exactly its bytes fails the read.
    simulator->setDownloadLimit (1000);
    EXPECT_FALSE (service->XreadDeviceFile (device.get(), name, static_cast<juce::uint8*> (back.getData()), (unsigned) back.getSize()));
    EXPECT_EQ (countInLog ("XOrvaneService->XreadDeviceFile: Error reading back firmware data"), 1);
}

TEST_F (XOrvaneServiceTest, AnImageLoadedIsReadBack)
{
    ASSERT_TRUE (start());
    juce::MemoryBlock netlist (5000);
    for (size_t i = 0; i < netlist.getSize(); ++i)
        netlist[i] = (char) (i % 7 == 0 ? 0 : i);
    ASSERT_TRUE (service->XloadDeviceNetlist (device.get(), static_cast<const juce::uint8*> (netlist.getData()), 5000));
    EXPECT_TRUE (simulator->getBlob ("/Dev/Netlist") == netlist);

    juce::MemoryBlock buffer (6000);
    // The buffer is larger than the image; the size asked for is what counts.
    ASSERT_TRUE (service->XreadDeviceNetlist (device.get(), static_cast<juce::uint8*> (buffer.getData()), 5000));
    EXPECT_EQ (std::memcmp (buffer.getData(), netlist.getData(), 5000), 0);
    // An image larger than the size asked for is refused.
    EXPECT_FALSE (service->XreadDeviceNetlist (device.get(), static_cast<juce::uint8*> (buffer.getData()), 4999));
    EXPECT_EQ (countInLog ("XOrvaneService->XreadDeviceNetlist: Error reading back Netlist data"), 1);
}

TEST_F (XOrvaneServiceTest, UdpTestAnswerReachesTheListeners)
{
    ASSERT_TRUE (start());
    ASSERT_TRUE (service->XperformUdpTest (device.get()));
    // The result arrives asynchronously, so the test polls for it.
    ASSERT_TRUE (waitUntil ([&] { return devices.count (devices.udpResults) >= 1; }, 3000));
    const juce::ScopedLock sl (devices.lock);
    EXPECT_EQ (devices.udpResults[0], simulator->deviceID());
}

TEST_F (XOrvaneServiceTest, RequestsToTheRuntime)
{
    ASSERT_TRUE (start());
    // The connection ID defaults to -1. Connection 3 is used to show a request that gets an empty
    // reply.
    auto ask = [&] (const std::vector<juce::uint8>& request, int connectionID = -1)
    {
        juce::MemoryBlock message (request.data(), request.size());
        juce::MemoryBlock reply;
        unsigned replySize = 0;
        service->XtcpMessageHandler (connectionID, message, (unsigned) request.size(), reply, &replySize, nullptr);
        return std::string (static_cast<const char*> (reply.getData()), replySize);
    };
    // Frames a body as ESC, body, CR, the same layout the service's replies use.
    auto framed = [] (const std::string& body)
    {
        std::vector<juce::uint8> b { 0x1B };
        b.insert (b.end(), body.begin(), body.end());
        b.push_back (0x0D);
        return b;
    };
    EXPECT_EQ (ask (framed ("Get /Int/TcpTest:1")), "\x1bOk \r");
    // "\x1b" stands apart because "E" is a hex digit and would otherwise extend the escape.
    EXPECT_EQ (ask (framed ("Set /Dev/Mute:1")), "\x1b" "Error /Int/Error:1\r");
    // The same Set on connection 3 gets no reply at all, where connection -1 got an error.
    EXPECT_EQ (ask (framed ("Set /Dev/Mute:1"), 3), "");
    EXPECT_EQ (ask (framed ("HeartBeat ")), "\x1b" "Error /Int/Error:2\r");
    // A heartbeat over TCP gets the second error code and one log line.
    EXPECT_EQ (countInLog ("Unexpected Message Command for TCP:5"), 1);

    // The device-information answer carries the password peers log in with; it is never logged.
    const auto info = ask (framed ("DevInfo /Int/SrcMac:02-00-00-00-00-09"));
    // The runtime's password is part of its device information answer.
    EXPECT_NE (info.find ("/Dev/Password:runtime-secret"), std::string::npos);
    EXPECT_NE (info.find ("/Dev/Name:Runtime"), std::string::npos);
    EXPECT_EQ (countInLog ("runtime-secret"), 0);

    // File pieces: the name must stay inside the file request folder and the data must fill the range.
    auto upload = [&] (const char* target, const std::vector<juce::uint8>& data)
    {
        XOrvaneBinaryMessage m;
        m.XinitializeMessage (VelmarOrvaneCommandUploadFile);
        m.XaddSegment (VelmarOrvaneCommandUploadFile, reinterpret_cast<const juce::uint8*> (target), (unsigned) std::strlen (target),
                       data.data(), (unsigned) data.size());
        return ask (std::vector<juce::uint8> (m.XgetBuildBuffer(), m.XgetBuildBuffer() + m.XgetBuildLength()));
    };
    // Three bytes for the range [0 3 3] inside the request folder are accepted and passed to the
    // listener.
    EXPECT_EQ (upload ("/./panel.xml[0 3 3]", { 1, 2, 3 }), "\x1bOk \r");
    EXPECT_EQ (control.uploads.load(), 1);
    // A parent step out of the folder, an absolute path, and a range longer than the data are each
    // refused. uploads stays 1, so none of them reached the listener.
    EXPECT_EQ (upload ("/./../escape.xml[0 3 3]", { 1, 2, 3 }), "\x1b" "Error /Int/Error:1\r");
    EXPECT_EQ (upload ("/etc/passwd[0 3 3]", { 1, 2, 3 }), "\x1b" "Error /Int/Error:1\r");
    EXPECT_EQ (upload ("/./panel.xml[0 4 4]", { 1, 2, 3 }), "\x1b" "Error /Int/Error:1\r");
    EXPECT_EQ (control.uploads.load(), 1);

    juce::File inside;
    // 12 is the length of "/./sub/a.txt". The name resolves to a file below the test home.
    EXPECT_TRUE (XOrvaneService::XresolveRequestFile (reinterpret_cast<const juce::uint8*> ("/./sub/a.txt"), 12, inside));
    EXPECT_TRUE (inside.isAChildOf (XTestEnvironment::home()));
    // The random suffix keeps runs from colliding on the directory name.
    const auto outside = XTestEnvironment::home().getSiblingFile ("outside-" + juce::String (juce::Random::getSystemRandom().nextInt()));
    outside.createDirectory();
    // Creates home/link pointing at the outside directory, so that a name that looks local leads
    // out through the link.
    ASSERT_TRUE (outside.createSymbolicLink (XTestEnvironment::home().getChildFile ("link"), true));
    // 13 is the length of "/./link/a.txt". Resolution follows the link outside the folder and is
    // refused.
    EXPECT_FALSE (XOrvaneService::XresolveRequestFile (reinterpret_cast<const juce::uint8*> ("/./link/a.txt"), 13, inside));
    outside.deleteRecursively();
}

// An update connection retired while another is accepted: the retired one's entry is gone and
// its ID given back before anyone hears of it, so the new connection gets an ID (the freed one).
TEST_F (XOrvaneServiceTest, AConnectionAcceptedWhileAnotherIsRetiredGetsAnID)
{
    ASSERT_TRUE (start());
    // Records detected and disconnected IDs, and can run a hook from inside the disconnect
    // callback.
    struct Connections : ControlListener
    {
        std::function<void (int)> onDisconnected;
        std::vector<int> detected, disconnected;
        void XUpdateTCPConnectionDetected (int id) override { detected.push_back (id); }
        void XUpdateTCPConnectionDisconnected (int id) override
        {
            disconnected.push_back (id);
            if (onDisconnected)
                onDisconnected (id);
        }
    } connections;
    service->XaddControlCommandListener (&connections);
    // Built with null arguments: they are never connected and serve only to carry connection IDs.
    XTCPOrvaneProcessor first (nullptr, nullptr), second (nullptr, nullptr);
    service->XtcpConnectionCreatedHandler (&first, settings.updatePort);
    ASSERT_EQ (connections.detected, std::vector<int> { 1 });
    EXPECT_EQ (first.XgetConnectionID(), 1);

    // The second peer is accepted from inside the retirement of the first.
    connections.onDisconnected = [&] (int) { service->XtcpConnectionCreatedHandler (&second, settings.updatePort); };
    service->XtcpConnectionRemovedHandler (&first, settings.updatePort);
    EXPECT_EQ (connections.disconnected, std::vector<int> { 1 });
    // The freed ID 1 is handed out again, and no "next unique ID" failure is logged.
    EXPECT_EQ (second.XgetConnectionID(), 1);
    EXPECT_EQ (connections.detected, (std::vector<int> { 1, 1 }));
    EXPECT_EQ (service->XgetUpdateConnectionCount(), 1);
    EXPECT_EQ (countInLog ("Cannot obtain next unique ID"), 0);

    connections.onDisconnected = nullptr;
    service->XtcpConnectionRemovedHandler (&second, settings.updatePort);
    EXPECT_EQ (service->XgetUpdateConnectionCount(), 0);
    // The listener lives on this test's stack, so it is removed before the service, which outlives
    // the test body, could call it.
    service->XremoveControlCommandListener (&connections);
}

// The runtime's identity belongs to its owner, which deletes it after the stop: the stopped
// service no longer holds it.
TEST_F (XOrvaneServiceTest, StopLetsTheSystemDeviceGo)
{
    ASSERT_TRUE (start());
    // The ID is the SetUp MAC read as a 48-bit number.
    EXPECT_EQ (service->XgetSystemDeviceID(), 0x020000000001ull);
    service->XstopService();
    EXPECT_EQ (service->XgetSystemDeviceID(), 0u);
    // A new start takes the identity it is given.
    ASSERT_TRUE (start());
    EXPECT_EQ (service->XgetSystemDeviceID(), 0x020000000001ull);
}

TEST_F (XOrvaneServiceTest, UdpResetCallsTheListenerOnce)
{
    ASSERT_TRUE (start());
    XOrvaneStringMessage reset;
    reset.XinitializeMessage (VelmarOrvaneCommandReset);
    reset.XaddSegment (VelmarOrvaneCommandReset, "/Int/SrcMac", simulator->macText());
    // Addressed to the runtime's own MAC, the same one set in SetUp.
    reset.XaddSegment (VelmarOrvaneCommandReset, "/Int/DestMac", "02-00-00-00-00-01");
    juce::MemoryBlock message (reset.XgetBuildBuffer(), reset.XgetBuildLength());
    service->XudpMessageHandler (message, (unsigned) message.getSize(), nullptr);
    // The identical reset delivered twice still calls the listener only once.
    service->XudpMessageHandler (message, (unsigned) message.getSize(), nullptr);
    EXPECT_EQ (control.resets.load(), 1);
}

TEST_F (XOrvaneServiceTest, ResetOverTcpIsAnsweredAtOnceAndCarriedOutLaterOnce)
{
    ASSERT_TRUE (start());
    const std::string request ("\x1bReset \r");
    for (int n = 0; n < 2; ++n)
    {
        juce::MemoryBlock message (request.data(), request.size()), reply;
        unsigned replySize = 0;
        service->XtcpMessageHandler (-1, message, (unsigned) request.size(), reply, &replySize, nullptr);
        // Each request is answered Ok at once.
        EXPECT_EQ (std::string (static_cast<const char*> (reply.getData()), replySize), "\x1bOk \r");
    }
    // Nothing has been reset yet: the reset is carried out later, not within the handler.
    EXPECT_EQ (control.resets.load(), 0);
    ASSERT_TRUE (waitUntil ([&] { return control.resets.load() == 1; }, 10000));
    // Deleting the service waits for its reset thread: by then every reset has been carried out.
    service->XstopService();
    service->stopThread (10000);
    service->XstopClient();
    // Deleted here, so TearDown's null check skips it.
    service.reset();
    EXPECT_EQ (control.resets.load(), 1);
}

TEST_F (XOrvaneServiceTest, SuspendResumeAndRestartWhileExchangesAndUpdatesFlow)
{
    dsp.startupTargets = { "/DSP/Gain/1/2/0/0/1/" };
    ASSERT_TRUE (start (true));
    juce::String target ("/DSP/Gain/1/2/0/0/1/");
    simulator->setValue (target, "1");

    // Callers of the service and the device keep working while the service is suspended,
    // resumed, stopped and started again under them.
    std::atomic<bool> running { true };
    // Each worker counts its loops, so the test can tell it has gone on after a change.
    std::atomic<int> exchanges { 0 }, subscriptions { 0 }, pushes { 0 };
    std::vector<std::thread> workers;
    // Writes and reads over the control connection.
    workers.emplace_back ([&]
    {
        while (running)
        {
            int value = 0;
            service->XsendDSPWrite (device.get(), target, 1);
            service->XsendDSPRead (device.get(), target, target.hashCode64(), &value);
            ++exchanges;
        }
    });
    // Subscribes over the update connection and runs a UDP test.
    workers.emplace_back ([&]
    {
        juce::String subscribed (target);
        juce::Array<juce::String*> targets { &subscribed };
        while (running)
        {
            service->XsendDSPSubscriptionMessage (device.get(), targets);
            service->XperformUdpTest (device.get());
            ++subscriptions;
            juce::Thread::yield();
        }
    });
    // The simulator side, sending heartbeats to the runtime and pushing values.
    workers.emplace_back ([&]
    {
        while (running)
        {
            simulator->sendHeartBeat ("127.0.0.1", settings.udpPort);
            simulator->pushUpdate ({ { target, juce::String (pushes.load()) } });
            ++pushes;
            juce::Thread::sleep (2);
        }
    });

    // Each change waits until every caller has gone on after the previous one.
    auto afterProgress = [&]
    {
        // A snapshot of all three counters; the wait needs each of them to rise past it.
        const int e = exchanges, s = subscriptions, p = pushes;
        return waitUntil ([&] { return exchanges > e && subscriptions > s && pushes > p; }, 30000);
    };
    for (int round = 0; round < 6; ++round)
    {
        ASSERT_TRUE (afterProgress()) << "round " << round;
        service->XsuspendService();
        ASSERT_TRUE (afterProgress()) << "round " << round;
        service->XresumeServie();
        // On odd rounds, 1, 3 and 5, the service is also stopped and started again while the
        // workers keep calling it.
        if (round % 2 == 1)
        {
            ASSERT_TRUE (afterProgress()) << "round " << round;
            service->XstopService();
            service->stopThread (10000);
            service->XstopClient();
            ASSERT_TRUE (afterProgress()) << "round " << round;
            ASSERT_TRUE (start (true));
        }
    }

    // The service still works: values flow both ways.
    const int deliveriesBefore = dsp.deliveries;
    // Waits for fresh deliveries from pushes after the last change, showing that updates flow to
    // the listeners again.
    ASSERT_TRUE (waitUntil ([&] { return dsp.deliveries > deliveriesBefore; }, 30000));
    running = false;
    for (auto& w : workers)
        w.join();
    int value = 0;
    // Set after the workers stop, so no worker write of 1 can overwrite it before the read.
    simulator->setValue (target, "7");
    EXPECT_TRUE (service->XsendDSPRead (device.get(), target, target.hashCode64(), &value));
    EXPECT_EQ (value, 7);
}

// Most fuzzed inputs are logged as refused, and every log line waits for the disk.
class XOrvaneServiceFuzzTest : public XOrvaneServiceTest
{
protected:
    // Turns file logging off for every fuzz test through the fixture's SetUp.
    bool logs() const override { return false; }
};

TEST_F (XOrvaneServiceFuzzTest, FuzzedInboundMessagesOnEveryPath)
{
    // Random and mutated messages of every command, some of them megabytes long, handed to the
    // TCP, UDP and client handlers in blocks of exactly their size (a one-byte over-read is
    // caught under AddressSanitizer), also with a size argument past the block.
    ASSERT_TRUE (start());
    // Keeps fuzzed heartbeats that are taken from starting device information requests.
    devices.answerUnknown = devices.answerRefresh = false;
    std::vector<std::vector<juce::uint8>> seeds;
    // Builds one well-formed message for the command, one segment per path and value pair, and
    // keeps its bytes as a seed.
    auto add = [&] (VelmarOrvaneCommandID command, std::vector<std::pair<std::string, std::string>> segments)
    {
        auto m = XOrvaneMessage::XcreateMessageForCommand (command);
        m->XinitializeMessage (command);
        for (auto& s : segments)
            m->XaddSegment (command, reinterpret_cast<const juce::uint8*> (s.first.data()), (unsigned) s.first.size(),
                            reinterpret_cast<const juce::uint8*> (s.second.data()), (unsigned) s.second.size());
        seeds.emplace_back (m->XgetBuildBuffer(), m->XgetBuildBuffer() + m->XgetBuildLength());
    };
    const std::string src ("02-00-0A-4D-00-02"), all ("00-00-00-00-00-00");
    add (VelmarOrvaneCommandGet, { { "/Dev/Flash", "" }, { "/Int/TcpTest", "1" } });
    add (VelmarOrvaneCommandSet, { { "/Dev/Mute", "1" }, { "/DSP/Gain/1/2/0/0/1/", "-12" } });
    add (VelmarOrvaneCommandSetStr, { { "/Dev/Name", "Stage" }, { "/Sys/Ip", "10.0.0.5" } });
    add (VelmarOrvaneCommandGetFileInfo, { { "/./a.txt", "0" } });
    add (VelmarOrvaneCommandDeleteFile, { { "/./a.txt", "0" } });
    add (VelmarOrvaneCommandUploadFile, { { "/./a.txt[0 4 4]", std::string ("ab\0d", 4) } });
    add (VelmarOrvaneCommandDownloadFile, { { "/./a.txt[0 4 4]", "" } });
    add (VelmarOrvaneCommandProjectGroup, { { "/Dev/GroupID", std::string (16, '\x02') } });
    add (VelmarOrvaneCommandDevInfo, { { "/Int/SrcMac", src } });
    add (VelmarOrvaneCommandKeepAlive, { { "/Sys/UpdatePort", "1" }, { "/Sys/Status", "0" } });
    add (VelmarOrvaneCommandHeartBeat, { { "/Int/SrcMac", src }, { "/Int/DestMac", all }, { "/Sys/CtrlPort", "1" },
                                        { "/Sys/Ip", "127.0.0.1" }, { "/Sys/Status", "3" } });
    add (VelmarOrvaneCommandRun, { { "/Int/SrcMac", src }, { "/Int/DestMac", all }, { "/Int/UdpTest", "1" } });
    add (VelmarOrvaneCommandSetEthernet, { { "/Int/SrcMac", src }, { "/Int/DestMac", all }, { "/Sys/Ip", "10.0.0.9" },
                                          { "/Sys/Dhcp", "0" } });
    add (VelmarOrvaneCommandUpdate, { { "/DSP/Gain/1/2/0/0/1/", "-3" } });
    add (VelmarOrvaneCommandUpdateStr, { { "/CTL/Text/4/9/0/0/1/", "hi" } });
    add (VelmarOrvaneCommandReset, {});

    XOrvaneFuzzInput inputs ({ 0x1B, 0x0D, 0x00, ';', ':', '/', '<', '>', '[', ']', ' ', '"', 0x0C, 0xF2, '-', '9' }, 4243);
    // Passes the same bytes to both TCP connection IDs, to the UDP handler and to the client
    // handler on two ports. The block is exactly the data's size, while sizeArgument may be
    // larger.
    auto handAround = [&] (const std::vector<juce::uint8>& data, unsigned sizeArgument)
    {
        juce::MemoryBlock exact (data.data(), data.size());
        juce::MemoryBlock reply;
        unsigned replySize = 0;
        service->XtcpMessageHandler (-1, exact, sizeArgument, reply, &replySize, nullptr);
        // The reported reply length must fit inside the reply block actually filled.
        ASSERT_LE ((size_t) replySize, reply.getSize());
        service->XtcpMessageHandler (3, exact, sizeArgument, reply, &replySize, nullptr);
        service->XudpMessageHandler (exact, sizeArgument, nullptr);
        juce::String ip ("127.0.0.1");
        service->XorvaneMessageHandler (simulator->deviceID(), ip, settings.deviceControlPort, exact, sizeArgument);
        service->XorvaneMessageHandler (simulator->deviceID(), ip, settings.deviceControlPort + 1, exact, sizeArgument);
    };
    for (int round = 0; round < 12000; ++round)
    {
        const auto data = round % 4 == 0 ? inputs.Xrandom (200) : inputs.Xmutated (seeds);
        // Every 4th round uses random bytes and the rest mutate a seed. Every 7th round claims one
        // byte more than the block holds.
        handAround (data, (unsigned) data.size() + (round % 7 == 0 ? 1u : 0u));
    }

    // Long inputs: megabytes of specials between the start and the stop byte, behind each
    // command word.
    for (int round = 0; round < 12; ++round)
    {
        const auto& seed = seeds[(size_t) round % seeds.size()];
        // Position of the first space, which ends the command word.
        const size_t space = (size_t) (std::find (seed.begin(), seed.end(), ' ') - seed.begin());
        std::vector<juce::uint8> data (seed.begin(), seed.begin() + (long) space + 1);
        // 1, 2 or 3 MiB in turn: round 0 gives 1 << 20 = 1048576 bytes.
        const size_t size = (size_t) (1 + round % 3) << 20;
        while (data.size() < size)
            data.push_back (inputs.XrandomByte());
        // Ends the message with CR, so it is framed like a real one.
        data.push_back (0x0D);
        handAround (data, (unsigned) data.size());
    }
    // The service still works afterwards.
    juce::String target ("/DSP/Gain/1/2/0/0/1/");
    // A normal write still succeeds after all the fuzzed input.
    EXPECT_TRUE (service->XsendDSPWrite (device.get(), target, 5));
}

TEST (XOrvane3rdPartyControlService, RepliesUpToTheBufferSize)
{
    struct Listener : XOrvane3rdPartyControlListener
    {
        unsigned length = 0;
        void X3rdPartyConnectionCreatedHandler (juce::uint32) override {}
        void X3rdPartyConnectionRemovedHandler (juce::uint32) override {}
        void X3rdPartyMessageHandler (juce::uint32, const juce::uint8*, unsigned, juce::uint8* buffer, unsigned size, unsigned& replySize) override
        {
            std::memset (buffer, 'x', juce::jmin (size, length));
            replySize = length;
        }
    } listener;
    XOrvane3rdPartyControlService service;
    juce::MemoryBlock message ("\x1bGet \r", 6), reply;
    // Starts at 7 to show that the handler overwrites it even with no listener registered.
    unsigned replySize = 7;
    service.XtcpMessageHandler (1, message, 6, reply, &replySize, nullptr);
    // With no listener there is no reply.
    EXPECT_EQ (replySize, 0u);
    service.XaddListener (&listener);
    listener.length = 1024;
    service.XtcpMessageHandler (1, message, 6, reply, &replySize, nullptr);
    // 1024 bytes are accepted and 1025 are rejected, so the reply limit lies exactly at 1024
    // bytes.
    EXPECT_EQ (replySize, 1024u);
    listener.length = 1025;
    service.XtcpMessageHandler (1, message, 6, reply, &replySize, nullptr);
    EXPECT_EQ (replySize, 0u);
}

} // namespace xorvaneservicetest
