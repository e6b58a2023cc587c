#include "live/LiveTestSupport.h"
#include "live/XDSPGenericProxy.h"
#include "live/XDSP3rdPartyProxy.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/X3rdPartyService.h"
#include "support/XGenericDevicePeer.h"
#include <functional>

namespace xforeignproxyfailedwritetest
{

using namespace livetest;
using Peer = XGenericDevicePeer;

// Writes of the foreign-device proxies (generic protocol, 3rd-party commands) that fail: the
// proxy shows the device's value again, owes a read-back where its protocol can read, and takes
// the device's values afterwards.
namespace
{
    // Used as DEFINITION IDs in the library file; the table's 2500077 appears in neither, for the
    // case of a protocol not in the library.
    constexpr juce::int32 C_lights = 2500001;   // over TCP
    constexpr juce::int32 C_serial = 2500002;   // a transport the service has no client for
    // Four distinct values, so a shown value tells where it came from: 4 reported before the
    // write, 7 written, 42 from the peer's read reply, 55 reported later.
    constexpr int C_deviceValue = 4, C_written = 7, C_readBack = 42, C_laterReport = 55;

    // Message 1 writes "SET", the channel, the value, CR. Message 3 reads "GET" and the channel
    // in hex, CR; message 2 is its reply "OK", the channel in hex, the value in decimal, CR.
    juce::String protocolDefinitions (int port)
    {
        // Shared by both definitions, which differ only in ID, NAME and TRANSPORT (0 and 2).
        const juce::String common = " CUSTOM=\"TRUE\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\" REMOTE_PORT=\"" + juce::String (port) + "\"";
        const juce::String messages =
            "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"1\"/>"
            "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"SET\"/>"
            "<FIELD FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>"
            "<FIELD FIELD_D_TYPE=\"10\" IS_VALUE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"0d\"/></MSG>"
            "<MSG ID=\"3\"><FIELD FIELD_D_TYPE=\"30\" DEFINED_V=\"GET\"/><FIELD FIELD_D_TYPE=\"33\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>"
            "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"0d\"/></MSG>"
            "<MSG ID=\"2\" IN_OUT=\"1\"><FIELD FIELD_D_TYPE=\"30\" WIDTH=\"2\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\"/>"
            "<FIELD FIELD_D_TYPE=\"33\" WIDTH=\"2\"/><FIELD FIELD_D_TYPE=\"35\" TERM_BYTE=\"0d\"/>"
            "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>";
        juce::String text;
        text << "<DEFINITION ID=\"" << C_lights << "\" NAME=\"Lights\" TRANSPORT=\"0\"" << common << ">" << messages << "</DEFINITION>";
        text << "<DEFINITION ID=\"" << C_serial << "\" NAME=\"Serial\" TRANSPORT=\"2\"" << common << ">" << messages << "</DEFINITION>";
        // SetUp writes this text to the configuration file before XinitLibraries loads the
        // libraries.
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\"4\">\n</VELMAR_HEADER>\n<LIBRARY>\n"
             + text + "\n</LIBRARY>\n</VELMAR>\n";
    }

    // What a bound control shows: the proxy's value at its last change message.
    class ShownValue : public juce::ChangeListener
    {
    public:
        // Listening from construction to destruction keeps the callback from reaching a destroyed
        // object; each loop iteration has its own instance.
        explicit ShownValue (XDSPProxy& p) : proxy (p) { proxy.addChangeListener (this); }
        ~ShownValue() override { proxy.removeChangeListener (this); }
        // Records the value at each change message, so is() tells what a control last saw rather
        // than the proxy's present value.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { shown = proxy.XgetValue(); }
        // equalsWithSameType needs the same var type too, so a string "4" would not match 4.
        bool is (int v) const { return shown.equalsWithSameType (v); }

    private:
        XDSPProxy& proxy;
        juce::var shown;
    };

    class XForeignProxyFailedWriteTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            Peer::Config config;
            config.tcpStopByte = 0x0D;
            config.udpPort = -1;
            peer = std::make_unique<Peer> (config);
            // ASSERT stops SetUp, and so the test, when the peer cannot start.
            ASSERT_TRUE (peer->start());
            // The device: a generic read "GETnn\r" is answered "OKnn42\r", a 3rd-party read "R\r"
            // with the byte 42.
            peer->setResponder ([] (const Peer::Received& request, Peer::Bytes& reply)
            {
                const auto& b = request.bytes;
                // A generic read is "GET", two hex channel characters and CR, six bytes. The reply
                // copies the two characters so the channel matches the key field: "GET03\r" gets
                // "OK0342\r".
                if (b.size() == 6 && b[0] == 'G' && b[1] == 'E' && b[2] == 'T')
                {
                    reply = Peer::bytesOf ("OK");
                    reply.insert (reply.end(), b.begin() + 3, b.begin() + 5);
                    for (char c : juce::String (C_readBack).toStdString())
                        reply.push_back ((juce::uint8) c);
                    reply.push_back (0x0D);
                    return true;
                }
                // The 3rd-party read is answered with the value byte 42 and CR.
                if (b == Peer::Bytes { 'R', 0x0D })
                {
                    reply = { (juce::uint8) C_readBack, 0x0D };
                    return true;
                }
                // Any other request, every write included, gets no reply.
                return false;
            });
            // The file must exist with the peer's real port before XinitLibraries reads it.
            auto file = XTestEnvironment::home().getChildFile ("ConfigXML").getChildFile ("CustomGenericProtocolConf.xml");
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (protocolDefinitions (peer->tcpPort())));
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            auto& generic = XGenericDSPService::C_Singleton;
            generic.XsetPassInterval (20);
            generic.XstartClient();
            generic.XsetStopFlag (false);
            generic.startThread();
            manager().XstartService();
            juce::String ip ("127.0.0.1"), error;
            // Only C_lights is registered; C_serial stays without a client, as its case needs.
            ASSERT_TRUE (generic.XregisterGenericProtocolProcessing (ip, description (C_lights), nullptr, error)) << error;
            X3rdPartyService::C_Singleton.XstartClient();
        }

        void TearDown() override
        {
            auto& generic = XGenericDSPService::C_Singleton;
            LiveTest::TearDown();
            // TearDown stops the generic thread, removes both services' clients and cleans up the
            // libraries before the peer is destroyed last.
            generic.XstopService();
            generic.stopThread (10000);
            generic.XremoveClients();
            X3rdPartyService::C_Singleton.XremoveClients();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            peer.reset();
        }

        static XGenericProtocolDescription* description (juce::int32 id)
        {
            // Null for an ID not in the library or not a generic definition; genericAddress
            // tolerates that.
            auto* definition = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) id));
            return definition != nullptr ? &definition->protocolDescription : nullptr;
        }

        static std::unique_ptr<XDSPGenericParameterID> genericAddress (juce::int32 protocol, juce::uint8 channel, bool reads)
        {
            auto id = std::make_unique<XDSPGenericParameterID>();
            if (auto* d = description (C_lights))
                d->XinitializeParameterIDData (id.get());
            id->ipAddress = "127.0.0.1";
            id->protocolID = protocol;
            id->writeMsgID = 1;
            // Message 0 for both the read and its reply leaves the address without a read, which
            // decides whether a read-back can be owed.
            id->readMsgID = reads ? 3 : 0;
            id->readReplyMsgID = reads ? 2 : 0;
            id->keyAttributes.XreplaceAttribute (0, GENERIC_ATTR_UINT8, &channel, 1);
            // Regenerated after every field is set, since the manager finds the proxy by this key.
            id->XregenerateProxyKey();
            return id;
        }

        // A command "S" (with reads) or "W" (write-only), one value byte, CR, to the peer over
        // TCP, without a checksum; "R" CR reads it, answered by the value byte and CR.
        std::unique_ptr<XDSP3rdPartyParameterID> commandAddress (bool reads) const
        {
            auto id = std::make_unique<XDSP3rdPartyParameterID>();
            id->deviceIPAddress = peer->address();
            id->port = (juce::uint32) peer->tcpPort();
            id->transportType = 0;
            id->startLength = 0;
            id->endLength = 1;
            // The first byte, S or W, lets the final check spot any write that reached the peer.
            id->writeBinary = juce::MemoryBlock (reads ? "S?\r" : "W?\r", 3);
            id->writeValueStart = 2;
            id->writeValueLength = 1;
            id->valueFormat = VELMAR_3RD_PARTY_VALUE_INT8;
            id->readEnable = reads;
            if (reads)
            {
                id->readBinary = juce::MemoryBlock ("R\r", 2);
                id->readResultBinary = juce::MemoryBlock ("\0\r", 2);
                id->readResultRaw = "00 0D";
                id->readResultValueStart = 1;
                id->readResultValueLength = 1;
            }
            id->XregenerateProxyKey();
            return id;
        }

        // A proxy of the kind without an address: the initialisation refused the one given.
        template <typename Kind>
        static XDSPProxy::Ptr withoutAddress()
        {
            XDSPProxy::Ptr proxy (new Kind());
            proxy->XobjectInitialize();
            // A null address is the refused one; going online lets a write still be attempted.
            proxy->XinitializeDSPProxyObject (nullptr);
            proxy->XsetProxyOnlineStatus (true);
            return proxy;
        }

        std::unique_ptr<Peer> peer;
    };

    struct Case
    {
        const char* what;
        // Called inside the loop, so each case gets its proxy only when it runs.
        std::function<XDSPProxy::Ptr()> make;
        // Makes the write fail; the device is reachable again afterwards.
        std::function<void()> breakSend, mendSend;
        bool readsBack;
        // A later report of the device's value.
        std::function<void (XDSPProxy&, int)> report;
    };
}

TEST_F (XForeignProxyFailedWriteTest, AFailedWriteShowsTheDevicesValueAndReadsBackWhereTheProtocolReads)
{
    std::vector<std::unique_ptr<XDSPGenericParameterID>> genericAddresses;
    auto generic = [&] (juce::int32 protocol, juce::uint8 channel, bool reads)
    {
        // The vector owns each address for the whole test, since the returned lambda keeps only a
        // raw pointer to it.
        genericAddresses.push_back (genericAddress (protocol, channel, reads));
        auto* id = genericAddresses.back().get();
        return [this, id] { return manager().XgetDSPProxyObject ((juce::int64) id->XgetDevicePhysicalID(), id); };
    };
    std::vector<std::unique_ptr<XDSP3rdPartyParameterID>> commandAddresses;
    auto command = [&] (bool reads)
    {
        commandAddresses.push_back (commandAddress (reads));
        auto* id = commandAddresses.back().get();
        return [this, id] { return manager().XgetDSPProxyObject ((juce::int64) id->XgetDevicePhysicalID(), id); };
    };
    // Generic values come in through the manager; the 3rd-party kind has no reports that carry
    // values, nor have proxies the manager does not know: the value goes to the proxy itself.
    auto throughManager = [&] (XDSPProxy& proxy, int v)
    {
        juce::var value (v);
        // The cast holds because this reporter is used only for generic proxies with an address.
        manager().XDSPGenericDataUpdated (static_cast<XDSPGenericProxy&> (proxy).XgetGenericParameterID(), value, false);
    };
    // Used for the 3rd-party kind and for proxies without an address.
    auto direct = [] (XDSPProxy& proxy, int v) { juce::var value (v); proxy.XupdateUIObject (value); };
    auto& genericService = XGenericDSPService::C_Singleton;
    auto& commandService = X3rdPartyService::C_Singleton;
    auto nothing = [] {};
    auto noGenericClient = [&] { genericService.XremoveClients(); };
    auto genericClientBack = [&] { genericService.XstartClient(); };
    auto noCommandClient = [&] { commandService.XremoveClients(); };
    auto commandClientBack = [&] { commandService.XstartClient(); };

    const Case cases[] = {
        { "generic: no address", [] { return withoutAddress<XDSPGenericProxy>(); }, nothing, nothing, false, direct },
        { "generic: a protocol not in the library", generic (2500077, 1, true), nothing, nothing, false, throughManager },
        { "generic: a transport without a client", generic (C_serial, 2, true), nothing, nothing, false, throughManager },
        { "generic: no TCP client, a read message", generic (C_lights, 3, true), noGenericClient, genericClientBack, true, throughManager },
        { "generic: no TCP client, no read message", generic (C_lights, 4, false), noGenericClient, genericClientBack, false, throughManager },
        { "3rd-party: no address", [] { return withoutAddress<XDSP3rdPartyProxy>(); }, nothing, nothing, false, direct },
        { "3rd-party: no TCP client, reads", command (true), noCommandClient, commandClientBack, true, direct },
        { "3rd-party: no TCP client, write-only", command (false), noCommandClient, commandClientBack, false, direct },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto proxy = c.make();
        ASSERT_NE (proxy, nullptr);
        // Keeps the proxy in use for the case; released on both the failure and success paths.
        proxy->XaddUse();
        ShownValue shown (*proxy);
        c.report (*proxy, C_deviceValue);
        ASSERT_TRUE (proxy->XgetValue().equalsWithSameType (C_deviceValue));
        // Taken after the first report, so the waits below know when references taken for the
        // write are gone.
        const int references = proxy->getReferenceCount();

        // The operator's write fails: the control shows the device's value again.
        c.breakSend();
        juce::var written (C_written);
        // The write is accepted even though its sending fails.
        ASSERT_TRUE (proxy->XupdateNetwork (written, false));
        // Waits up to 10 s until the write is no longer pending, extra references are released and
        // the control shows 4 again.
        const bool showsDeviceValue = XpumpMessageLoopUntil ([&] { return proxy->XgetState() != XDSPProxy::XSTATE_WRITE_PENDING
                                                                   && proxy->getReferenceCount() <= references
                                                                   && shown.is (C_deviceValue); }, 10000);
        // Mended whatever the outcome, so the next case starts with working clients.
        c.mendSend();
        if (! showsDeviceValue)
        {
            ADD_FAILURE() << "shows " << proxy->XgetValue().toString() << ", state " << (int) proxy->XgetState();
            proxy->XreleaseUse();
            continue;
        }
        EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (C_deviceValue));
        EXPECT_EQ (proxy->XisReadBackOwed(), c.readsBack);

        if (c.readsBack)
        {
            // The manager's tick starts the read-back; its value ends the write.
            EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
            // Ticks the manager every second for up to 20 s until the read-back is done and 42 is
            // shown; a negative result is failure.
            EXPECT_GE (XtickEverySecondUntil ([&] { manager().XtimerCallback(); },
                                              [&] { return ! proxy->XisReadBackOwed() && shown.is (C_readBack); }, 20000), 0.0)
                << "shows " << proxy->XgetValue().toString();
        }
        // Idle: a later device value is shown.
        ASSERT_TRUE (XwaitUntil ([&] { return proxy->getReferenceCount() <= references; }, 20000));
        EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
        // The report goes through the case's own route: the manager for generic addresses, the
        // proxy itself otherwise.
        c.report (*proxy, C_laterReport);
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return shown.is (C_laterReport); }, 10000)) << "shows " << proxy->XgetValue().toString();
        // Nothing written went out: the device never saw the operator's value.
        for (const auto& r : peer->received (Peer::TCP))
            EXPECT_TRUE (r.bytes.empty() || (r.bytes.front() != 'S' && r.bytes.front() != 'W'));
        proxy->XreleaseUse();
    }
}

} // namespace xforeignproxyfailedwritetest
