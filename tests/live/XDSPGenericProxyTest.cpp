#include "live/LiveTestSupport.h"
#include "live/XDSPGenericProxy.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "support/XGenericDevicePeer.h"

namespace xdspgenericproxytest
{

using namespace livetest;
using Peer = XGenericDevicePeer;

namespace
{
    using Bytes = std::vector<juce::uint8>;
    constexpr juce::int32 C_tcpProtocol = 2500001;
    constexpr juce::int32 C_otherTransport = 2500002;

    // A TCP protocol with one uint8 key (the channel). Message 1 writes: "SET", the channel,
    // the parameter's own current value (an IS_PROXY field without FIELD_PROXY), the value of
    // channel 5 (an IS_PROXY field replacing key 0), the value, CR; a plain field between them
    // takes no proxy value. Message 3 reads "GET" and the channel in hex, message 2 is its
    // reply "OK", the channel in hex, the value in decimal, CR.
    juce::String protocolDefinitions (int port, bool withTcpProtocol = true)
    {
        const juce::String common = " CUSTOM=\"TRUE\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\" REMOTE_PORT=\"" + juce::String (port) + "\"";
        const juce::String messages =
            "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"1\"/>"
            "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"SET\"/>"
            "<FIELD FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>"
            "<FIELD FIELD_D_TYPE=\"10\" IS_PROXY=\"TRUE\"/>"
            "<FIELD FIELD_D_TYPE=\"10\" DEFINED_V=\"45\"/>"
            "<FIELD FIELD_D_TYPE=\"10\" IS_PROXY=\"TRUE\"><FIELD_PROXY>"
            "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"05\" VALUE_WIDTH=\"1\"/></FIELD_PROXY></FIELD>"
            "<FIELD FIELD_D_TYPE=\"10\" IS_VALUE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"0d\"/></MSG>"
            "<MSG ID=\"3\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"GET\"/><FIELD FIELD_D_TYPE=\"33\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>"
            "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"0d\"/></MSG>"
            "<MSG ID=\"2\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"2\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\"/>"
            "<FIELD FIELD_D_TYPE=\"33\" WIDTH=\"2\"/><FIELD FIELD_D_TYPE=\"35\" TERM_BYTE=\"0d\"/>"
            "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>";
        juce::String text;
        if (withTcpProtocol)
            text << "<DEFINITION ID=\"" << C_tcpProtocol << "\" NAME=\"Lights\" TRANSPORT=\"0\"" << common << ">" << messages << "</DEFINITION>";
        text << "<DEFINITION ID=\"" << C_otherTransport << "\" NAME=\"Serial\" TRANSPORT=\"2\"" << common << ">" << messages << "</DEFINITION>";
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\"4\">\n</VELMAR_HEADER>\n<LIBRARY>\n"
             + text + "\n</LIBRARY>\n</VELMAR>\n";
    }

    class XDSPGenericProxyTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            Peer::Config config;
            config.tcpStopByte = 0x0D;
            config.udpPort = -1;
            peer = std::make_unique<Peer> (config);
            ASSERT_TRUE (peer->start());
            writeProtocols (true);
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            // As the runtime does: a reload takes the descriptions from the service and the
            // generic proxies first.
            XDefinitionLibraryManager::C_Singleton.XsetGenericProtocolReleaseHandler ([]
            {
                XGenericDSPService::C_Singleton.XreleaseProtocolDescriptions();
                if (auto* m = XDSPProxyManager::C_Singleton.load())
                    m->XreInitializeGenericProtocolDescription();
            });
            auto& service = XGenericDSPService::C_Singleton;
            service.XsetPassInterval (20);
            service.XstartClient();
            service.XsetStopFlag (false);
            service.startThread();
            manager().XstartService();
            registerProtocol();
        }

        void TearDown() override
        {
            auto& service = XGenericDSPService::C_Singleton;
            LiveTest::TearDown();
            service.XstopService();
            service.stopThread (10000);
            service.XremoveClients();
            XDefinitionLibraryManager::C_Singleton.XsetGenericProtocolReleaseHandler (nullptr);
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            peer.reset();
        }

        void writeProtocols (bool withTcpProtocol)
        {
            auto file = XTestEnvironment::home().getChildFile ("ConfigXML").getChildFile ("CustomGenericProtocolConf.xml");
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (protocolDefinitions (peer->tcpPort(), withTcpProtocol)));
        }

        static XGenericProtocolDescription* description (juce::int32 id)
        {
            auto* definition = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) id));
            return definition != nullptr ? &definition->protocolDescription : nullptr;
        }

        // As the panel load does after a reload: the service runs again with the new library.
        static void restartService()
        {
            auto& service = XGenericDSPService::C_Singleton;
            service.stopThread (10000);
            service.XstartClient();
            service.XsetStopFlag (false);
            service.startThread();
        }

        static void registerProtocol()
        {
            juce::String ip ("127.0.0.1"), error;
            ASSERT_TRUE (XGenericDSPService::C_Singleton.XregisterGenericProtocolProcessing (ip, description (C_tcpProtocol), nullptr, error)) << error;
        }

        static std::unique_ptr<XDSPGenericParameterID> address (juce::int32 protocol, juce::uint8 channel, int writeMessage = 1,
                                                               int readMessage = 3, int readReply = 2)
        {
            auto id = std::make_unique<XDSPGenericParameterID>();
            if (auto* d = description (C_tcpProtocol))
                d->XinitializeParameterIDData (id.get());
            id->ipAddress = "127.0.0.1";
            id->protocolID = protocol;
            id->writeMsgID = writeMessage;
            id->readMsgID = readMessage;
            id->readReplyMsgID = readReply;
            id->keyAttributes.XreplaceAttribute (0, GENERIC_ATTR_UINT8, &channel, 1);
            id->XregenerateProxyKey();
            return id;
        }

        XDSPProxy::Ptr proxyFor (XDSPGenericParameterID& id)
        {
            return manager().XgetDSPProxyObject ((juce::int64) id.XgetDevicePhysicalID(), &id);
        }

        bool settled (XDSPProxy& proxy)
        {
            return XwaitUntil ([&] { return proxy.getReferenceCount() <= 2 && proxy.XgetState() != XDSPProxy::XSTATE_WRITE_PENDING; }, 10000);
        }

        std::unique_ptr<Peer> peer;
    };
}

TEST_F (XDSPGenericProxyTest, ProxyFieldsOfTheWriteMessageTakeTheCurrentValuesInFieldOrder)
{
    auto id = address (C_tcpProtocol, 1);
    auto proxy = proxyFor (*id);
    auto& generic = static_cast<XDSPGenericProxy&> (*proxy);
    ASSERT_TRUE (generic.XisBound());

    // Two proxy fields, two derived addresses, in field order: the own one and channel 5.
    const auto derived = generic.XgetDynamicParameterIDs();
    ASSERT_EQ (derived.size(), 2);
    EXPECT_EQ (derived[0]->proxyKey, id->proxyKey);
    auto channel5 = address (C_tcpProtocol, 5);
    EXPECT_EQ (derived[1]->proxyKey, channel5->proxyKey);
    EXPECT_EQ (generic.XgetDynamicValues().size(), 2);

    // The first write makes the proxy of channel 5 (value 0) and sends the own value twice.
    EXPECT_EQ (manager().XgetExistingDSPProxyObject ((juce::int64) id->XgetDevicePhysicalID(), channel5.get()), nullptr);
    juce::var seven (7);
    ASSERT_TRUE (proxy->XupdateNetwork (seven, false));
    ASSERT_TRUE (peer->waitForCount (Peer::TCP, 1, 10000));
    EXPECT_EQ (peer->received (Peer::TCP)[0].bytes, (Bytes { 'S', 'E', 'T', 1, 7, 0x2D, 0, 7, 0x0D }));
    auto other = manager().XgetExistingDSPProxyObject ((juce::int64) id->XgetDevicePhysicalID(), channel5.get());
    ASSERT_NE (other, nullptr);
    EXPECT_TRUE (other->XgetProxyOnlineStatus());
    ASSERT_TRUE (settled (*proxy));

    // Channel 5's value as the device reported it goes with the next write.
    juce::var reported (33);
    other->XupdateUIObject (reported);
    juce::var eight (8);
    ASSERT_TRUE (proxy->XupdateNetwork (eight, false));
    ASSERT_TRUE (peer->waitForCount (Peer::TCP, 2, 10000));
    EXPECT_EQ (peer->received (Peer::TCP)[1].bytes, (Bytes { 'S', 'E', 'T', 1, 8, 0x2D, 33, 8, 0x0D }));
    ASSERT_TRUE (settled (*proxy));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_TRUE (generic.XgetDynamicValues()[1].equalsWithSameType (33));
}

TEST_F (XDSPGenericProxyTest, ATcpReadReportsTheReplyToTheProxyThroughTheManager)
{
    peer->setResponder ([] (const Peer::Received& request, Peer::Bytes& reply)
    {
        if (request.bytes.size() < 6 || request.bytes[0] != 'G')
            return false;
        // "GET0a\r" -> "OK0a42\r"
        reply = Peer::bytesOf ("OK");
        reply.insert (reply.end(), request.bytes.begin() + 3, request.bytes.begin() + 5);
        reply.push_back ('4');
        reply.push_back ('2');
        reply.push_back (0x0D);
        return true;
    });
    auto id = address (C_tcpProtocol, 10);
    auto proxy = proxyFor (*id);
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->XgetValue().equalsWithSameType (42); }, 10000));
    EXPECT_TRUE (proxy->XhasReceivedValue());
    EXPECT_EQ (peer->received (Peer::TCP)[0].bytes, Peer::bytesOf ("GET0a\r"));

    // Without a read message a read sends nothing and succeeds.
    auto writeOnly = address (C_tcpProtocol, 11, 1, 0, 0);
    auto writeOnlyProxy = proxyFor (*writeOnly);
    EXPECT_TRUE (writeOnlyProxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_EQ (peer->count (Peer::TCP), 1u);
}

TEST_F (XDSPGenericProxyTest, UnboundProxiesAndMissingMessagesOrTransports)
{
    // Protocol 9999999 and one not in the library: unbound.
    for (juce::int32 protocol : { 9999999, 2500077 })
    {
        // The key is made of the key attributes alone: another channel for each.
        auto id = address (protocol, protocol == 9999999 ? 2 : 12);
        auto proxy = proxyFor (*id);
        EXPECT_FALSE (static_cast<XDSPGenericProxy&> (*proxy).XisBound());
        EXPECT_TRUE (static_cast<XDSPGenericProxy&> (*proxy).XgetDynamicParameterIDs().isEmpty());
        juce::var v (1);
        ASSERT_TRUE (proxy->XupdateNetwork (v, false));
        ASSERT_TRUE (settled (*proxy));
        // Reads of an unbound proxy have no read message: true without a line.
        EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    }
    EXPECT_EQ (countInLog ("XDSPGenericProxy->xDSPWrite: Invalid protocol."), 2);
    EXPECT_EQ (countInLog ("XDSPGenericProxy->xDSPRead"), 0);

    // No write message: the write settles idle without sending.
    auto noWrite = address (C_tcpProtocol, 3, 0);
    auto noWriteProxy = proxyFor (*noWrite);
    juce::var v (4);
    ASSERT_TRUE (noWriteProxy->XupdateNetwork (v, false));
    ASSERT_TRUE (settled (*noWriteProxy));
    EXPECT_EQ (noWriteProxy->XgetState(), XDSPProxy::XSTATE_IDLE);

    // Another transport fails, logged, for writes and reads; the failed write, which cannot
    // be read back, leaves the proxy idle.
    auto serial = address (C_otherTransport, 4);
    auto serialProxy = proxyFor (*serial);
    ASSERT_TRUE (serialProxy->XupdateNetwork (v, false));
    ASSERT_TRUE (settled (*serialProxy));
    EXPECT_EQ (serialProxy->XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_FALSE (serialProxy->XisReadBackOwed());
    EXPECT_TRUE (serialProxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_EQ (countInLog ("XDSPGenericProxy->xDSPWrite: Invalid transport type 2. Send Aborted!"), 1);
    EXPECT_EQ (countInLog ("XDSPGenericProxy->xDSPRead: Invalid transport type 2. Send Aborted!"), 1);
    EXPECT_EQ (peer->count (Peer::TCP), 0u);
}

TEST_F (XDSPGenericProxyTest, AReloadRebindsToTheNewDescriptionsOrUnbinds)
{
    auto id = address (C_tcpProtocol, 1);
    auto proxy = proxyFor (*id);
    auto& generic = static_cast<XDSPGenericProxy&> (*proxy);

    // Reloaded with the protocol: bound to the new library's description, writes go on.
    XDefinitionLibraryManager::C_Singleton.XreInitializeGenericProtocolDefinition();
    EXPECT_TRUE (generic.XisBound());
    restartService();
    registerProtocol();
    juce::var v (9);
    ASSERT_TRUE (proxy->XupdateNetwork (v, false));
    ASSERT_TRUE (peer->waitForCount (Peer::TCP, 1, 10000));
    ASSERT_TRUE (settled (*proxy));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);

    // Reloaded without it: unbound, the lists gone.
    writeProtocols (false);
    XDefinitionLibraryManager::C_Singleton.XreInitializeGenericProtocolDefinition();
    EXPECT_FALSE (generic.XisBound());
    EXPECT_TRUE (generic.XgetDynamicParameterIDs().isEmpty());
    EXPECT_TRUE (generic.XgetDynamicValues().isEmpty());
}

} // namespace xdspgenericproxytest
