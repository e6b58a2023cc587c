/*
 * Checks the Dante device proxy's number-checked queries and its exemption from offline timeouts.
 * It also checks the serial-bridge proxy's 40-byte configuration datagram and its refusal to send
 * one without a configuration code. Proxies are built directly from hand-filled identities, and
 * for the sending case datagrams go to a generic peer through the IP232 service's client. Teardown
 * clears the system-wide configuration code so that a code set in one test does not carry into the
 * next.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XDanteDeviceProxy.h"
#include "live/XIP232DeviceProxy.h"
#include "ids/XDanteDeviceID.h"
#include "ids/XIP232DeviceID.h"
#include "protocols/generic/XIP232Service.h"
#include "support/XGenericDevicePeer.h"

namespace xdanteandbridgeproxytest
{

using namespace livetest;

namespace
{
    class XDanteAndBridgeProxyTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::XguardInitialized();
        }
        void TearDown() override
        {
            // Cleared before the base teardown, because the last test sets it on the shared
            // singleton.
            XSystemSetting::C_Singleton.ip232ConfigCode = {};
            LiveTest::TearDown();
        }
    };

    // The proxy takes the raw identity pointer, and XobjectInitialize is called before any query.
    // Interface 0 gets the MAC byte and DHCP flag, and interface 1 gets the IP byte, which the
    // first test reads back.
    XDanteDeviceProxy::Ptr makeDante (int transmit, int receive)
    {
        auto* id = new XDanteDeviceID();
        id->numTransmitChannels = transmit;
        id->numReceiveChannels = receive;
        id->interfaces[0].mac[5] = 0x42;
        id->interfaces[1].ip[0] = 169;
        id->interfaces[0].dhcp = true;
        XDanteDeviceProxy::Ptr p (new XDanteDeviceProxy (id));
        p->XobjectInitialize();
        return p;
    }
}

TEST_F (XDanteAndBridgeProxyTest, DanteQueriesCheckTheirNumbers)
{
    auto proxy = makeDante (8, 4);
    // Interface 1 answers 0 silently, while 2 and -1 are refused and logged with the number.
    EXPECT_EQ (proxy->XgetDanteInterfaceSpeed (1), 0);
    EXPECT_EQ (proxy->XgetDanteInterfaceSpeed (2), 0);
    EXPECT_EQ (countInLog ("XDanteDeviceProxy->XgetDanteInterfaceSpeed: Invalid interface Number 2"), 1);
    EXPECT_FALSE (proxy->XgetDanteInterfaceOnline (-1));
    EXPECT_EQ (countInLog ("XDanteDeviceProxy->XgetDanteInterfaceOnline: Invalid interface Number -1"), 1);

    ASSERT_TRUE (proxy->XgetDanteDeviceMac (0).has_value());
    EXPECT_EQ ((*proxy->XgetDanteDeviceMac (0))[5], 0x42);
    EXPECT_EQ ((*proxy->XgetDanteDeviceIp (1))[0], 169);
    EXPECT_TRUE (proxy->XgetDeviceDHCPEnableFlag());
    // The device MAC matches interface 0's.
    EXPECT_EQ ((*proxy->XgetDeviceMacAddress())[5], 0x42);

    // Channels: within the identity's counts (8 transmit, 4 receive), never past the 128-entry
    // tables. A channel that is there answers its stored state, which is muted, disabled and
    // empty after construction; one that is not gives the default (false for both mute states)
    // and logs the operation's line with the number.
    struct Case { int n; bool transmit; bool muted, enabled; const char* logged; };
    // Index 8 is the first past the 8 transmit channels and 4 the first past the 4 receive
    // channels. 128 lies past the 128-entry tables even if a count allowed it.
    const Case cases[] = {
        { 0, true, true, false, nullptr },
        { 7, true, true, false, nullptr },
        { 8, true, false, false, "XDanteDeviceProxy->XgetDanteTransmitChannelMuteState: Invalid Output Channel Number 8" },
        { -1, true, false, false, "XDanteDeviceProxy->XgetDanteTransmitChannelMuteState: Invalid Output Channel Number -1" },
        { 128, true, false, false, "XDanteDeviceProxy->XgetDanteTransmitChannelMuteState: Invalid Output Channel Number 128" },
        { 0, false, true, false, nullptr },
        { 3, false, true, false, nullptr },
        { 4, false, false, false, "XDanteDeviceProxy->XgetDanteReceiveChannelMuteState: Invalid Input Channel Number 4" },
        { 128, false, false, false, "XDanteDeviceProxy->XgetDanteReceiveChannelMuteState: Invalid Input Channel Number 128" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.transmit ? "transmit " : "receive ") + juce::String (c.n));
        // When no line is expected, the shared fragment "Channel Number " is counted instead, to
        // show that nothing was logged for this case.
        const auto before = countInLog (c.logged != nullptr ? c.logged : "Channel Number ");
        if (c.transmit)
        {
            EXPECT_EQ (proxy->XgetDanteTransmitChannelMuteState (c.n), c.muted);
            EXPECT_EQ (proxy->XgetDanteTransmitChannelEnableState (c.n), c.enabled);
            EXPECT_EQ (proxy->XgetDanteTransmitChannelName (c.n), "");
            EXPECT_EQ (proxy->XgetDanteTransmitChannelSamplingRate (c.n), 0);
        }
        else
        {
            EXPECT_EQ (proxy->XgetDanteReceiveChannelMuteState (c.n), c.muted);
            EXPECT_EQ (proxy->XgetDanteReceiveConnectionName (c.n), "");
            EXPECT_EQ (proxy->XgetDanteReceiveChannelSamplingRate (c.n), 0);
        }
        if (c.logged != nullptr)
            EXPECT_EQ (countInLog (c.logged), before + 1);
        else
            EXPECT_EQ (countInLog ("Channel Number "), before);
    }
    // With argument 2 the counts are the identity's receive (input) and transmit (output) numbers;
    // with 0 the answer is 0.
    EXPECT_EQ (proxy->XgetNumIOPoints (2, VELMAR_IO_INPUT), 4);
    EXPECT_EQ (proxy->XgetNumIOPoints (2, VELMAR_IO_OUTPUT), 8);
    EXPECT_EQ (proxy->XgetNumIOPoints (0, VELMAR_IO_OUTPUT), 0);

    // A plain identity: no channel count, identity queries give none silently.
    XDanteDeviceProxy::Ptr plain (new XDanteDeviceProxy (new XDeviceID()));
    // Queries against a plain XDeviceID give empty or false results without needing channel
    // counts.
    EXPECT_FALSE (plain->XgetDanteDeviceMac (0).has_value());
    EXPECT_FALSE (plain->XgetDanteTransmitChannelEnableState (127));
    EXPECT_EQ (plain->XgetDanteTransmitChannelName (200), "");
}

TEST_F (XDanteAndBridgeProxyTest, DanteProxyIsNeverTimedOut)
{
    auto proxy = makeDante (2, 2);
    ActionRecorder actions (proxy.get());
    // With offlineTorance at 0, any tick would time out a proxy that can be timed out; ten ticks
    // leave this one online.
    XSystemSetting::C_Singleton.offlineTorance = 0;
    proxy->XsetDeviceOnlineStatus (true);
    for (int i = 0; i < 10; ++i)
        proxy->XtimerCallback();
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    proxy->XsetDeviceOnlineStatus (false);
    XdeliverPostedMessages();
    // Posted messages are delivered first, so that every action queued by the ticks or status
    // changes is recorded before the comparison.
    EXPECT_EQ (actions.joined(), "pp");
}

TEST_F (XDanteAndBridgeProxyTest, BridgeConfigurationDatagram)
{
    XIP232DeviceID::Ptr id (new XIP232DeviceID());
    const juce::uint8 mac[6] = { 1, 2, 3, 4, 5, 6 };
    std::memcpy (id->mac, mac, 6);
    const juce::uint8 ip[4] = { 10, 0, 0, 5 }, target[4] = { 10, 0, 0, 9 }, gateway[4] = { 10, 0, 0, 1 }, mask[4] = { 255, 255, 0, 0 };
    std::memcpy (id->ip, ip, 4);
    std::memcpy (id->targetIP, target, 4);
    std::memcpy (id->gateway, gateway, 4);
    std::memcpy (id->subnetMask, mask, 4);
    id->targetPort = 4001;
    // The value is stored into the 16-bit signed field through a cast.
    id->devicePort = (juce::int16) 0xFFFE;
    id->mode = 3;
    id->baudRate = 115200;
    id->serialParameter = 3;
    id->bridgeID = 0x0102;
    id->bridgeIDType = 4;

    // The builder fills exactly 40 bytes, and all 40 are compared.
    juce::uint8 d[40];
    XIP232DeviceProxy::XbuildConfigDatagram (*id, "123456", d);
    // The MAC opens the datagram and the six code characters follow it; the whole vector is
    // compared, so any change in field order or width fails.
    const std::vector<juce::uint8> expected = { 1, 2, 3, 4, 5, 6, '1', '2', '3', '4', '5', '6', 9, 0, 0, 10, 0xA1, 0x0F,
                                                5, 0, 0, 10, 0xFE, 0xFF, 1, 0, 0, 10, 3, 0x00, 0xC2, 0x01, 0x03,
                                                0x02, 0x01, 4, 0, 0, 255, 255 };
    EXPECT_EQ (std::vector<juce::uint8> (d, d + 40), expected);

    // Only exactly six digits are valid; five, seven, a letter or an empty code are refused.
    struct { const char* code; bool valid; } codes[] = { { "123456", true }, { "12345", false }, { "1234567", false },
                                                          { "12a456", false }, { "", false } };
    for (auto& c : codes)
        EXPECT_EQ (XIP232DeviceProxy::XisValidConfigCode (c.code), c.valid) << c.code;
}

TEST_F (XDanteAndBridgeProxyTest, BridgeConfigurationIsRefusedWithoutCodeAndSentWithIt)
{
    XGenericDevicePeer::Config config;
    config.tcpPort = -1;
    XGenericDevicePeer peer (config);
    ASSERT_TRUE (peer.start());
    auto& service = XIP232Service::C_Singleton;
    service.XstartClient();
    // Points the service's discovery datagrams at the peer, so that what the proxy sends can be
    // inspected.
    service.XsetDiscoveryDestination (peer.address(), peer.udpPort());
    // Records the delays the code asks for instead of waiting them out.
    FakeClock clock;

    XIP232DeviceProxy::Ptr proxy (new XIP232DeviceProxy (new XIP232DeviceID()));
    XIP232DeviceID::Ptr id (new XIP232DeviceID());
    // A non-identity argument is refused, and so is an identity while no code is set, which logs
    // once. XPROXY_CMD_FLASH is refused by this proxy.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_SEND_BRIDGE_CONFIG, juce::var ("no")));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_SEND_BRIDGE_CONFIG, juce::var (id.get())));
    EXPECT_EQ (countInLog ("bridge configuration code not set"), 1);
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_FLASH, juce::var (true)));

    XSystemSetting::C_Singleton.ip232ConfigCode = "654321";
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_SEND_BRIDGE_CONFIG, juce::var (id.get())));
    // Two datagrams reach the peer: the 40-byte configuration, and a second one compared against a
    // fixed 40-character text.
    ASSERT_TRUE (peer.waitForCount (XGenericDevicePeer::UDP, 2, 10000));
    const auto got = peer.received (XGenericDevicePeer::UDP);
    ASSERT_EQ (got[0].bytes.size(), 40u);
    // Bytes 6 to 11 carry the code taken from the settings.
    EXPECT_EQ (std::string (got[0].bytes.begin() + 6, got[0].bytes.begin() + 12), "654321");
    EXPECT_EQ (got[1].bytes, XGenericDevicePeer::bytesOf ("0123456789012345678901234567890123456789"));
    // Exactly one wait of 100 is requested from the clock.
    EXPECT_EQ (clock.requested(), std::vector<int> { 100 });
    // The code itself never appears in the log.
    EXPECT_EQ (countInLog ("654321"), 0);
    service.XremoveClient();
}

} // namespace xdanteandbridgeproxytest
