/*
 * Tests the IP232 discovery service in three ways: parsing a bridge's UDP answer into an
 * XIP232DeviceID delivered to listeners, timed sending of its discovery request to a peer, and the
 * idle state of the process-wide singleton. A Recorder listener keeps its own copy of each
 * identity it is handed. The sending test depends on call order: start the client, set timing and
 * destination, then start the thread. It then stops the thread with the stop flag before removing
 * the client.
 */
#include "network/NetworkTestSupport.h"
#include "ids/XIP232DeviceID.h"
#include "foundation/XUtility.h"
#include "protocols/generic/XIP232Service.h"
#include "support/XGenericDevicePeer.h"

namespace xip232servicetest
{

namespace
{
    // One delivery: the id given to the listener and a copy of the identity.
    struct Heard
    {
        juce::uint64 deviceID;
        XIP232DeviceID::Ptr identity;
    };

    class Recorder : public XIP232ServiceListener
    {
    public:
        void XDeviceInfoReceived (juce::uint64 deviceID, XDeviceID* identity, bool isNew) override
        {
            // Every delivery in these tests must be reported as new, including the repeat of the
            // same answer.
            EXPECT_TRUE (isNew);
            auto* bridge = dynamic_cast<XIP232DeviceID*> (identity);
            // Listeners receive a base XDeviceID. Anything but an XIP232DeviceID fails here, and
            // the fatal assert returns before the copy is made.
            ASSERT_NE (bridge, nullptr);
            XIP232DeviceID::Ptr copy (new XIP232DeviceID());
            copy->XcopyFromIDObject (bridge, false);
            heard.push_back ({ deviceID, copy });
        }
        std::vector<Heard> heard;
    };

    // Returns a zero-filled block of the given size holding the first min(size, 35) bytes of the
    // canned answer. Sizes below 35 cut it short, and larger sizes pad it with zeros.
    juce::MemoryBlock answer (size_t size)
    {
        // MAC, version, target 10.0.0.9:4001, own 192.168.1.100:4002, gateway 192.168.1.1, mode 3,
        // 115200 baud, parameters 7, ID 0x0102, ID kind 4, mask 255.255.255.0.
        const juce::uint8 fields[35] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x1A,
                                         9, 0, 0, 10, 0xA1, 0x0F,
                                         100, 1, 168, 192, 0xA2, 0x0F,
                                         1, 1, 168, 192, 3, 0x00, 0xC2, 0x01, 7, 0x02, 0x01, 4,
                                         0, 255, 255, 255 };
        juce::MemoryBlock bytes (size, true);
        bytes.copyFrom (fields, 0, juce::jmin (size, sizeof (fields)));
        return bytes;
    }
}

TEST (XIP232Service, ReadsABridgesAnswer)
{
    XIP232Service service;
    Recorder recorder;
    service.XaddServiceListener (&recorder);

    auto shortAnswer = answer (34);
    // 34 bytes, one short of the full answer, produce no delivery.
    service.XudpMessageHandler (shortAnswer, 34, nullptr);
    EXPECT_TRUE (recorder.heard.empty());

    auto longer = answer (40);
    // 40 bytes: the five extra zero bytes do not stop parsing.
    service.XudpMessageHandler (longer, 40, nullptr);
    ASSERT_EQ (recorder.heard.size(), 1u);
    const auto& id = *recorder.heard[0].identity;
    EXPECT_EQ (recorder.heard[0].deviceID, 73588229205ull);
    EXPECT_EQ (id.deviceID, 0x001122334455ull);
    EXPECT_EQ (id.versionByte, 0x1A);
    // The text matches the two nibbles of 0x1A, 1 and 10.
    EXPECT_EQ (id.XgetDeviceVersion(), "1.10");
    EXPECT_EQ (id.ipText, "192.168.1.100");
    EXPECT_EQ (XUtility::XconvertIpAddressToString (id.subnetMask), "255.255.255.0");
    EXPECT_EQ (id.broadcastText, "192.168.1.255");
    EXPECT_EQ (id.targetIPText, "10.0.0.9");
    EXPECT_EQ (id.targetPort, 4001);
    EXPECT_EQ (id.devicePort, 4002);
    EXPECT_EQ (XUtility::XconvertIpAddressToString (id.gateway), "192.168.1.1");
    EXPECT_EQ (id.mode, 3);
    EXPECT_EQ (id.baudRate, 115200u);
    EXPECT_EQ (id.serialParameter, 7);
    EXPECT_EQ (id.bridgeID, 0x0102);
    EXPECT_EQ (id.bridgeIDType, 4);
    EXPECT_EQ (XUtility::XconvertMacAddressToString (id.mac), "00-11-22-33-44-55");

    auto exact = answer (35);
    service.XudpMessageHandler (exact, 35, nullptr);
    EXPECT_EQ (recorder.heard.size(), 2u);
    // A count larger than the block is not trusted.
    auto small = answer (20);
    service.XudpMessageHandler (small, 35, nullptr);
    EXPECT_EQ (recorder.heard.size(), 2u);
}

class XIP232ServiceTest : public NetworkTest {};

TEST_F (XIP232ServiceTest, AStartedServiceSendsItsRequestAfterAPeriod)
{
    XGenericDevicePeer::Config config;
    config.tcpPort = -1;
    // The peer is configured with tcpPort -1 and collects the service's UDP requests.
    XGenericDevicePeer peer (config);
    ASSERT_TRUE (peer.start());

    XIP232Service service;
    // Sending before XstartClient only logs that the send was aborted.
    service.xsendDiscoveryMessage();
    EXPECT_EQ (countInLog ("XIP232Service->xsendDiscoveryMessage: UDP Client not available. Send Aborted!"), 1);

    service.XstartClient();
    // With this timing, the first request must arrive no sooner than 190 ms after startThread, and
    // two must arrive within the 10 s wait.
    service.XsetDiscoveryTiming (10, 200);
    service.XsetDiscoveryDestination (peer.address(), peer.udpPort());
    const double started = juce::Time::getMillisecondCounterHiRes();
    service.startThread();
    ASSERT_TRUE (peer.waitForCount (XGenericDevicePeer::UDP, 2, 10000));
    const auto requests = peer.received (XGenericDevicePeer::UDP);
    EXPECT_EQ (requests[0].bytes, XGenericDevicePeer::bytesOf ("0123456789012345678901234567890123456789"));
    EXPECT_GE (requests[0].timeMs - started, 190.0);          // not at once
    // The stop flag is raised before stopThread so the loop can leave within the wait.
    service.XsetStopFlag (true);
    service.stopThread (10000);
    service.XremoveClient();

    juce::MemoryBlock message;
    juce::MemoryBlock reply;
    unsigned replySize = 0;
    // This service takes no TCP messages; the handler only logs one line.
    service.XtcpMessageHandler (1, message, 0, reply, &replySize, nullptr);
    EXPECT_EQ (countInLog ("XIP232Service->XtcpMessageHandler: Do not expect TCP message received"), 1);
}

TEST (XIP232Service, TheSystemLeavesItIdle)
{
    // The shared singleton must not be running a thread under the test system.
    auto& service = XIP232Service::C_Singleton;
    EXPECT_FALSE (service.isThreadRunning());
    EXPECT_EQ (XIP232Service::C_broadcastIP, "255.255.255.255");
    EXPECT_EQ (XIP232Service::C_discoveryPort, 1500);
}

} // namespace xip232servicetest
