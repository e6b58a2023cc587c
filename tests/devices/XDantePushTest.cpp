/*
 * Checks that pushing a Dante device registers its control protocol with the generic service, and
 * that a TCP peer then receives the protocol's start messages. The fixture loads the definition
 * libraries, defines a custom card and turns on control mapping. Each test adds a protocol whose
 * remote port points at a peer or at a free port, binds a device to the fixture's definition and
 * runs the three push steps through push(). Teardown stops the service before the libraries are
 * released.
 */
#include "protocols/generic/GenericServiceTestSupport.h"
#include "devices/DanteDeviceTestSupport.h"
#include "localisation/XTextTables.h"

namespace xdantepushtest
{

using namespace dantetest;
using Peer = XGenericDevicePeer;

namespace
{
    // Decodes the received bytes as UTF-8 so they can be compared with text such as "HELLO\r".
    juce::String textOf (const Peer::Bytes& bytes)
    {
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes.data()), (int) bytes.size());
    }

    // Attributes for a TCP link that is kept open, with 0x0d as stop byte and the given port as
    // remote port; only the port varies between tests.
    juce::String startProtocol (int port)
    {
        return "TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\" REMOTE_PORT=\"" + juce::String (port) + "\"";
    }

    // Two start messages, sent in the listed order, each a fixed text followed by the 0x0d
    // terminator, so the peer sees "HELLO\r" and then "SUBSCRIBE\r".
    const juce::String C_startMessages ("<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\"/><OUT_MESSAGE MESSAGE_ID=\"2\"/></TCP_START_MESSAGE>"
                                        "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"HELLO\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\"/></MSG>"
                                        "<MSG ID=\"2\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"SUBSCRIBE\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\"/></MSG>");
}

class XDantePushTest : public servicetest::GenericServiceTest
{
protected:
    void SetUp() override
    {
        GenericServiceTest::SetUp();
        // The runtime's set; without a user protocol file the last step reports false.
        XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        // The custom master card the Dante channels are counted on.
        conntest::defineCard (600000, "CUSTOM", {}, false);
        definition.controlMapping = true;
    }

    void TearDown() override
    {
        // The service reads the descriptions until it is stopped.
        GenericServiceTest::TearDown();
        XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
    }

    // Runs pre-processing, the push and post-processing in that order, all writing into the same
    // message. The two framing steps must succeed in every case, and only the push step's result
    // is returned.
    bool push (XDanteDevice& device, juce::String& message)
    {
        juce::Array<XPhysicalDevice*> devices;
        VelmarResultStatus status = VELMAR_RESULT_OK;
        const bool before = device.XpushProjectPreProcessing (status, message);
        const bool pushed = device.XpushProjectToPhysicalDevice (devices, false, false, message);
        const bool after = device.XpushProjectPostProcessing (status, message);
        EXPECT_TRUE (before && after);
        return pushed;
    }

    XOrvaneDeviceDefinition definition;
};

TEST_F (XDantePushTest, ThePushRegistersTheProtocolAndThePeerGetsItsStartMessages)
{
    Peer::Config config;
    // The stop byte matches the protocol's STOP_BYTES, so each start message is counted as one TCP
    // receipt and can be read by index below.
    config.tcpStopByte = 0x0D;
    config.udpPort = -1;
    Peer peer (config);
    ASSERT_TRUE (peer.start());
    // The protocol's remote port is the peer's own TCP port, so the start messages sent by the
    // push reach it.
    addProtocol (2600010, startProtocol (peer.tcpPort()), C_startMessages);
    definition.controlProtocol = 2600010;

    auto device = make<XDanteDevice> (C_danteID);
    device->definition = &definition;
    device->XsetControlDeviceID (peer.address());
    // Text already in the message shows that a successful push leaves it untouched.
    juce::String message ("kept\n");
    EXPECT_TRUE (push (*device, message));
    EXPECT_EQ (message, "kept\n");
    // The start messages arrive after the push returns, so the test waits for two TCP receipts
    // before reading them.
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, 2, 10000));
    EXPECT_EQ (textOf (peer.received (Peer::TCP)[0].bytes), "HELLO\r");
    EXPECT_EQ (textOf (peer.received (Peer::TCP)[1].bytes), "SUBSCRIBE\r");

    // Another protocol at the same address and port is refused: the push fails and says why,
    // after what the message held.
    addProtocol (2600011, startProtocol (peer.tcpPort()), "");
    XOrvaneDeviceDefinition other;
    other.controlMapping = true;
    other.controlProtocol = 2600011;
    auto second = make<XDanteDevice> (C_danteID);
    second->definition = &other;
    second->XsetControlDeviceID (peer.address());
    EXPECT_FALSE (push (*second, message));
    // The refusal is appended to the earlier text: literal 236, then the peer's address, then a
    // newline.
    EXPECT_EQ (message, "kept\n" + XLiteral::get (236) + peer.address() + "\n");

    device->definition = nullptr;
    second->definition = nullptr;
}

TEST_F (XDantePushTest, APushWithoutAddressOrProtocolRegistersNothing)
{
    // No peer is opened on this port, so the protocol points where nothing answers.
    const int unreachable = XfreeTcpPort();
    addProtocol (2600012, startProtocol (unreachable), C_startMessages);
    struct Case
    {
        bool controlMapping;
        const char* address;
        int protocol;
        bool pushed;
    };
    // Only the last case fails. The processing-list check counts lists across the whole service
    // singleton, so the cases that register nothing must run before it.
    const Case cases[] = {
        { false, "127.0.0.1", 2600012, true },     // no control mapping
        { true, "", 2600012, true },               // no control address
        { true, "127.0.0.1", 9999999, true },      // no protocol
        { true, "127.0.0.1", 2700001, true },      // a protocol the libraries lack
        { true, "127.0.0.1", 2600012, false },     // a device that cannot be reached
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.address) + " " + juce::String (c.protocol));
        definition.controlMapping = c.controlMapping;
        definition.controlProtocol = c.protocol;
        auto device = make<XDanteDevice> (C_danteID);
        device->definition = &definition;
        // An empty address leaves the control ID unset, rather than setting it from empty text.
        if (juce::String (c.address).isNotEmpty())
            device->XsetControlDeviceID (c.address);
        juce::String message;
        EXPECT_EQ (push (*device, message), c.pushed);
        // A successful or skipped push adds nothing to the message; the failing one explains
        // itself there.
        EXPECT_EQ (message.isEmpty(), c.pushed) << message;
        EXPECT_EQ (XGenericDSPService::C_Singleton.XgetNumProcessingLists() > 0, ! c.pushed);
        device->definition = nullptr;
    }
}

} // namespace xdantepushtest
