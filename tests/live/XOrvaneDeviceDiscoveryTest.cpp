#include "live/OrvaneProxyTestSupport.h"
#include "support/XOrvaneWrittenBytes.h"
#include "support/XScriptedOrvaneDevice.h"
#include "protocols/orvane/XOrvaneService.h"
#include <algorithm>

// Devices found the way the runtime finds them: heartbeats into the newer-family service,
// which asks the device for its information and hands both to the proxy manager. Heartbeats
// and answers are bytes written out here.
namespace xorvanedevicediscoverytest
{

using namespace livetest;
using Sim = XOrvaneDeviceSimulator;
namespace written = orvanewritten;

namespace
{
    class XOrvaneDeviceDiscoveryTest : public OrvaneProxyTest
    {
    protected:
        void SetUp() override
        {
            OrvaneProxyTest::SetUp();
            ASSERT_TRUE (startServiceForHeartbeats());
        }

        void TearDown() override
        {
            stopServiceForHeartbeats();
            OrvaneProxyTest::TearDown();
        }

        std::string mac() const { return simulator->macText().toStdString(); }
        std::string model() const { return deviceModel().toStdString(); }

        // The simulated device heard at its address, asked for its information, online.
        XOrvaneDeviceProxy::Ptr hearRealDevice()
        {
            deliver (written::heartBeat (mac(), simulator->controlPort(), "127.0.0.1", model()));
            auto proxy = proxies()->XgetOrvaneDeviceProxy ((juce::int64) simulator->deviceID());
            if (proxy != nullptr)
                XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000);
            return proxy;
        }

        static std::vector<std::string> muteSets (const Sim& device)
        {
            std::vector<std::string> values;
            for (auto& r : device.received (Sim::CONTROL, VelmarOrvaneCommandSet))
                for (auto& segment : r.segments)
                    if (segment.first == "/Dev/Mute")
                        values.push_back (segment.second);
            return values;
        }
    };

    class XOrvaneDSPDeviceDiscoveryTest : public XOrvaneDeviceDiscoveryTest
    {
    protected:
        juce::String deviceModel() const override { return "ORVANE_DSP_16"; }

        // What a device received on its control connections, keep-alives left out.
        static std::vector<Sim::Received> requestsOf (const Sim& device)
        {
            auto requests = device.received (Sim::CONTROL);
            requests.erase (std::remove_if (requests.begin(), requests.end(),
                                            [] (const auto& r) { return r.command == VelmarOrvaneCommandKeepAlive; }),
                            requests.end());
            return requests;
        }

        // A valid heartbeat made the proxy; the information answer announces both ports as
        // port: the answer is refused with one line, the proxy stays offline through later
        // heartbeats (so no online check runs), nothing connects to port 0 and the device is
        // asked nothing after the refusal.
        void expectPortsRefused (const std::string& port)
        {
            simulator->setNextRawReply (written::bytesOf (written::infoAnswer (mac(), "127.0.0.1", mac(), model(), port, port)));
            const auto heartBeat = written::heartBeat (mac(), simulator->controlPort(), "127.0.0.1", model());
            deliver (heartBeat);
            auto proxy = proxies()->XgetOrvaneDeviceProxy ((juce::int64) simulator->deviceID());
            ASSERT_NE (proxy, nullptr);
            EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
            EXPECT_EQ (countInLog ("XOrvaneService->xhandleDeviceInfoReplyMessage: Invalid port " + juce::String (port) + " announced by device "
                                   + simulator->macText() + ". Device ignored"), 1);
            for (int n = 0; n < 3; ++n)
                deliver (heartBeat);
            EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
            ASSERT_TRUE (settle (*proxy));
            EXPECT_EQ (countInLog (":127.0.0.1:0"), 0);
            // The information request and the connection's first keep-alive, nothing else.
            const auto requests = requestsOf (*simulator);
            ASSERT_EQ (requests.size(), 1u);
            EXPECT_EQ (requests[0].command, VelmarOrvaneCommandDevInfo);
            EXPECT_EQ (simulator->updateConnectionCount(), 0);
        }
    };

    // A second device on 127.0.0.2 with a MAC of its own.
    std::unique_ptr<Sim> startImpostor (const juce::String& model)
    {
        Sim::Config config;
        config.address = "127.0.0.2";
        config.mac[5] = 0x66;
        config.model = model;
        auto impostor = std::make_unique<Sim> (config);
        return impostor->start() ? std::move (impostor) : nullptr;
    }
}

// A second device answers the information request with its own MAC as sender but the known
// device's MAC in "/Sys/Mac": the known device's proxy keeps its address and ports, the
// operator's mute goes to the real device, and no update connection goes to the second one.
TEST_F (XOrvaneDeviceDiscoveryTest, AnAnswerNamingAKnownDeviceDoesNotTakeItsProxyOver)
{
    auto proxy = hearRealDevice();
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (proxy->XgetProxyOnlineStatus());
    const auto before = proxy->XcopyDeviceID();

    auto impostor = startImpostor (deviceModel());
    ASSERT_NE (impostor, nullptr);
    impostor->setNextRawReply (written::bytesOf (written::infoAnswer ("02-00-0A-4D-00-66", "127.0.0.2", mac(), model(),
                                                                      std::to_string (impostor->controlPort()),
                                                                      std::to_string (impostor->updatePort()))));
    deliver (written::heartBeat ("02-00-0A-4D-00-66", impostor->controlPort(), "127.0.0.2", model()));
    ASSERT_EQ (impostor->received (Sim::CONTROL, VelmarOrvaneCommandDevInfo).size(), 1u);
    EXPECT_EQ (countInLog ("XOrvaneService->xhandleDeviceInfoReplyMessage: Answer from 02-00-0A-4D-00-66 names device "
                           + simulator->macText() + " in /Sys/Mac. Ignored"), 1);

    const auto after = proxy->XcopyDeviceID();
    EXPECT_TRUE (after->XisTheSameID (before.get()));
    EXPECT_TRUE (proxy->XgetPendingAddress().isEmpty());
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_MUTE, juce::var (true)));
    EXPECT_EQ (muteSets (*simulator), std::vector<std::string> { "1" });
    EXPECT_TRUE (muteSets (*impostor).empty());
    EXPECT_EQ (impostor->updateConnectionCount(), 0);
    // The second device's own proxy (made from its heartbeat) is not counted online.
    auto second = proxies()->XgetOrvaneDeviceProxy ((juce::int64) 0x02000A4D0066ll);
    if (second != nullptr)
    {
        EXPECT_FALSE (second->XgetProxyOnlineStatus());
    }
    impostor->stop();
}

// The device's MAC answered at another address while its heartbeats still name the known one:
// the proxy does not move there (nothing is asked at the other address).
TEST_F (XOrvaneDeviceDiscoveryTest, AProxyDoesNotMoveAwayFromAnAddressWhereItsDeviceIsStillHeard)
{
    XSystemSetting::C_Singleton.offlineTorance = 1000;   // heard for as long as the test runs
    auto proxy = hearRealDevice();
    ASSERT_NE (proxy, nullptr);

    auto config = simulator->getConfig();
    config.address = "127.0.0.3";
    config.controlPort = config.updatePort = config.udpPort = 0;
    Sim elsewhere (config);
    ASSERT_TRUE (elsewhere.start());
    auto report = elsewhere.makeIdentity();
    report->version = config.version;
    proxies()->XDeviceInfoReceived (elsewhere.deviceID(), report.get(), true);

    const juce::String id ((juce::int64) simulator->deviceID());
    EXPECT_TRUE (XwaitUntil ([&] { return countInLog ("device " + id + " did not answer at 127.0.0.3, address kept") == 1; }, 20000));
    EXPECT_EQ (countInLog ("XOrvaneDeviceProxy::XconfirmDeviceAddress: device " + id + " is still heard at 127.0.0.1, not moved to 127.0.0.3"), 1);
    EXPECT_EQ (proxy->XgetDeviceIPAddressString(), "127.0.0.1");
    EXPECT_TRUE (elsewhere.received (Sim::CONTROL).empty());
    elsewhere.stop();
}

// A device not heard anywhere else is reported at a new address: the move waits for an answer
// there that names only this device at that address (the device there answers the information
// request with the bytes of each row; its keep-alives as usual).
TEST_F (XOrvaneDeviceDiscoveryTest, AMoveIsConfirmedOnlyByAnAnswerNamingNothingElse)
{
    XScriptedOrvaneDevice there;
    ASSERT_TRUE (there.start());
    // Known at 127.0.0.5 (nothing answers there), of this test's model.
    auto known = there.makeIdentity();
    known->modelName = deviceModel();
    known->ipText = "127.0.0.5";
    known->ip[3] = 5;
    proxies()->XDeviceInfoReceived (there.deviceID(), known.get(), true);
    auto proxy = proxies()->XgetOrvaneDeviceProxy ((juce::int64) there.deviceID());
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->XgetDeviceIPAddressString(), "127.0.0.5");

    const std::string own = "02-00-0A-4D-00-07";
    const auto ctrl = std::to_string (there.controlPort()), update = std::to_string (there.updatePort());
    const juce::String id ((juce::int64) there.deviceID());
    // "/Sys/Mac" first names the device but the sender is another; the right MACs at another address.
    const std::string refusals[] = {
        written::stringMessage ("Ok", { { "/Sys/Mac", own }, { "/Int/SrcMac", "02-00-0A-4D-00-66" }, { "/Int/DestMac", "00-00-00-00-00-00" },
                                        { "/Sys/Ip", "127.0.0.1" }, { "/Sys/CtrlPort", ctrl }, { "/Sys/UpdatePort", update } }),
        written::infoAnswer (own, "127.0.0.2", own, model(), ctrl, update),
    };
    int refused = 0;
    for (const auto& answer : refusals)
    {
        SCOPED_TRACE (refused);
        there.answer ("\x1b" "DevInfo", XScriptedOrvaneDevice::Bytes (answer.begin(), answer.end()));
        auto report = there.makeIdentity();
        report->modelName = deviceModel();
        proxies()->XDeviceInfoReceived (there.deviceID(), report.get(), true);
        ++refused;
        EXPECT_TRUE (XwaitUntil ([&] { return countInLog ("device " + id + " did not answer at 127.0.0.1, address kept") == refused; }, 20000));
        EXPECT_EQ (proxy->XgetDeviceIPAddressString(), "127.0.0.5");
    }

    // The device's own answer there confirms it.
    const auto good = written::infoAnswer (own, "127.0.0.1", own, model(), ctrl, update);
    there.answer ("\x1b" "DevInfo", XScriptedOrvaneDevice::Bytes (good.begin(), good.end()));
    auto report = there.makeIdentity();
    report->modelName = deviceModel();
    proxies()->XDeviceInfoReceived (there.deviceID(), report.get(), true);
    EXPECT_TRUE (XwaitUntil ([&] { return proxy->XgetDeviceIPAddressString() == "127.0.0.1"; }, 20000));
    EXPECT_EQ (countInLog ("device " + id + " did not answer at 127.0.0.1, address kept"), 2);
    there.stop();
}

// A valid heartbeat made the proxy; the information answer announces ports no connection can
// go to: the proxy stays offline, so no online check runs (nothing is asked at port 0), and
// later heartbeats do not take it online.
TEST_F (XOrvaneDSPDeviceDiscoveryTest, PortsOutOfRangeInTheInformationAnswerLeaveTheProxyOfflineWithoutAnOnlineCheck)
{
    expectPortsRefused ("4294967296");
}

// Port 0 announced for both ports is refused as any other port no connection can go to (it is
// not taken for a missing port).
TEST_F (XOrvaneDSPDeviceDiscoveryTest, PortZeroInTheInformationAnswerIsRefusedAndNothingConnectsToIt)
{
    expectPortsRefused ("0");
}

// A second device answers the information request naming another device in "/Sys/Mac": its own
// proxy, made from its heartbeat, knows no control port. Its later heartbeats do not take it
// online either: no online check runs, nothing connects to port 0 and it is asked nothing more.
TEST_F (XOrvaneDSPDeviceDiscoveryTest, AProxyWhoseInformationAnswerWasRefusedIsNotTakenOnlineByLaterHeartbeats)
{
    auto other = startImpostor (deviceModel());
    ASSERT_NE (other, nullptr);
    other->setNextRawReply (written::bytesOf (written::infoAnswer ("02-00-0A-4D-00-66", "127.0.0.2", mac(), model(),
                                                                   std::to_string (other->controlPort()),
                                                                   std::to_string (other->updatePort()))));
    const auto heartBeat = written::heartBeat ("02-00-0A-4D-00-66", other->controlPort(), "127.0.0.2", model());
    deliver (heartBeat);
    EXPECT_EQ (countInLog ("XOrvaneService->xhandleDeviceInfoReplyMessage: Answer from 02-00-0A-4D-00-66 names device "
                           + simulator->macText() + " in /Sys/Mac. Ignored"), 1);
    auto proxy = proxies()->XgetOrvaneDeviceProxy ((juce::int64) 0x02000A4D0066ll);
    ASSERT_NE (proxy, nullptr);
    {
        const auto identity = proxy->XcopyDeviceID();
        auto* orvane = dynamic_cast<XOrvaneDeviceID*> (identity.get());
        ASSERT_NE (orvane, nullptr);
        EXPECT_EQ (orvane->controlPort, 0u);
    }

    for (int n = 0; n < 3; ++n)
        deliver (heartBeat);
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
    ASSERT_TRUE (settle (*proxy));
    EXPECT_EQ (countInLog (":127.0.0.2:0"), 0);
    const auto requests = requestsOf (*other);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].command, VelmarOrvaneCommandDevInfo);
    EXPECT_EQ (other->updateConnectionCount(), 0);
    EXPECT_TRUE (requestsOf (*simulator).empty());
    other->stop();
}

// A 300,000-character version reaches no proxy through the service, and one handed to the
// manager directly is still compared at once.
TEST_F (XOrvaneDeviceDiscoveryTest, AVeryLongVersionIsRefusedByTheServiceAndComparedInOnePassByTheProxy)
{
    const std::string version = "4." + std::string (300000, '7');
    simulator->setNextRawReply (written::bytesOf (written::infoAnswer (mac(), "127.0.0.1", mac(), model(),
                                                                       std::to_string (simulator->controlPort()),
                                                                       std::to_string (simulator->updatePort()), version)));
    auto proxy = hearRealDevice();
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (proxy->XgetDeviceVersionString().isEmpty());
    EXPECT_EQ (countInLog ("XOrvaneService->xhandleDeviceInfoReplyMessage: Value of /Sys/Version too long (300002 bytes, at most 256). Ignored"), 1);

    auto identity = reportedIdentity();
    identity->version = version;
    proxies()->XDeviceInfoReceived (simulator->deviceID(), identity.get(), true);
    EXPECT_EQ (proxy->XgetDeviceVersionString().length(), (int) version.size());
    EXPECT_EQ (proxy->XgetDeviceLocalStatusFlags() & (XDeviceProxy::C_localFirmwareDiffers | XDeviceProxy::C_localFirmwareOlder), 0u);
}

}
