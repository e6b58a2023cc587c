#include "network/NetworkTestSupport.h"
#include "network/XTCPServer.h"
#include "network/XTCPClient.h"

namespace xtcpclienttest
{

namespace
{
    // A device stand-in: a controller-reader server whose listener answers each read.
    struct Device
    {
        Device()
        {
            port = XfreeTcpPort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, XNETWORK_PROTOCOL_CONTROLLER, ok);
            EXPECT_TRUE (ok);
            server->XaddServerListener (&listener);
            server->startThread();
        }
        ~Device()
        {
            server->XstopServer();
            server->stopThread (10000);
        }
        void answer (const Bytes& reply)
        {
            listener.replyFunction = [reply] (const Bytes&, juce::MemoryBlock& block, unsigned* size)
            {
                block.replaceAll (reply.data(), reply.size());
                *size = (unsigned) reply.size();
            };
        }
        int port = 0;
        RecordingServerListener listener;
        std::unique_ptr<XTCPServer> server;
    };
}

class XTCPClientTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        client.XstartClient();
    }
    void TearDown() override
    {
        client.XstopClient();
        NetworkTest::TearDown();
    }
    XTCPClient client;
    juce::String ip { "127.0.0.1" };
};

TEST_F (XTCPClientTest, ExactSizeReplyFillsTheBufferAndTheConnectionIsReused)
{
    Device device;
    device.answer ({ 0x04, 0x00, 0x02, 0x05 });
    Bytes request { 0x04, 0x00, 0x01, 0x05 };
    juce::uint8 reply[4] {};
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 4, reply, 4, false, false, 0), 4);
    EXPECT_EQ (Bytes (reply, reply + 4), Bytes ({ 0x04, 0x00, 0x02, 0x05 }));
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 4, reply, 4, false, false, 0), 4);
    EXPECT_EQ (client.XgetConnectionCount(), 1);
    EXPECT_EQ (device.server->XgetConnectionCount(), 1);

    // With replyCapacity 0 the request is written and 0 comes back at once.
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 4, reply, 0, false, false, 0), 0);
    EXPECT_TRUE (device.listener.waitForMessages (3, 2000));
}

TEST_F (XTCPClientTest, EndByteModeStopsAtTheEndByteAndKeepsTheConnection)
{
    Device device;
    device.answer (XbytesOf ("OK\r"));
    Bytes request = XbytesOf ("GET\r");
    juce::uint8 reply[64] {};
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, false, request.data(), 4, reply, 64, true, true, 0x0D), 3);
    EXPECT_EQ (Bytes (reply, reply + 3), XbytesOf ("OK\r"));
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 1);
}

TEST_F (XTCPClientTest, ReplyTimeoutReturnsWhatCameAndTheConnectionIsReplacedAfterTheTick)
{
    Device device;
    device.answer ({ 1, 2 });
    client.XsetReplyTimeout (300);
    Bytes request { 9 };
    juce::uint8 reply[8] {};
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 1, reply, 8, false, false, 0), 2);
    EXPECT_EQ (countInLog ("Timeout on waiting for remote reply. Only 2 bytes read"), 1);

    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 1, reply, 8, false, false, 0), -1);
    EXPECT_EQ (countInLog ("XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!"), 1);

    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 0);
    device.answer ({ 1, 2, 3, 4, 5, 6, 7, 8 });
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, device.port, true, request.data(), 1, reply, 8, false, false, 0), 8);
}

TEST_F (XTCPClientTest, FailedConnectBarsTheAddressForThirtyTicks)
{
    const int closedPort = XfreeTcpPort();
    Bytes request { 1 };
    EXPECT_FALSE (client.XsendMessage (ip, closedPort, true, request.data(), 1));
    EXPECT_EQ (countInLog ("Cannot form connection to remore host 127.0.0.1:" + juce::String (closedPort)), 1);
    EXPECT_TRUE (client.XisBarred (ip, closedPort));

    // While barred no connect is tried, even once a device listens there.
    bool ok = false;
    XTCPServer device (closedPort, XNETWORK_PROTOCOL_CONTROLLER, ok);
    ASSERT_TRUE (ok);
    device.startThread();
    EXPECT_EQ (client.XsendMessageAndGetReply (ip, closedPort, true, request.data(), 1, nullptr, 0, false, false, 0), -1);
    EXPECT_EQ (countInLog ("Cannot form connection to remore host 127.0.0.1:" + juce::String (closedPort)), 1);

    for (int tick = 1; tick < 30; ++tick)
        client.XtimerCallback();
    EXPECT_TRUE (client.XisBarred (ip, closedPort));
    client.XtimerCallback();
    EXPECT_FALSE (client.XisBarred (ip, closedPort));

    EXPECT_TRUE (client.XsendMessage (ip, closedPort, true, request.data(), 1));
    device.XstopServer();
}

TEST_F (XTCPClientTest, IdleCloseWhenAskedAndNotOtherwise)
{
    Device device;
    Bytes request { 1 };
    juce::String other ("localhost");
    ASSERT_TRUE (client.XsendMessage (ip, device.port, true, request.data(), 1));
    ASSERT_TRUE (client.XsendMessage (other, device.port, false, request.data(), 1));
    EXPECT_EQ (client.XgetConnectionCount(), 2);
    client.XtimerCallback();
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 2);
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 1);

    client.XsetIdleTimeout (100);
    ASSERT_TRUE (client.XsendMessage (ip, device.port, true, request.data(), 1));
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 1);
}

} // namespace xtcpclienttest
