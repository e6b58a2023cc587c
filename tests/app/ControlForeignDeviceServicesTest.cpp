#include "app/ControlPanelTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDescription.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "support/XGenericDevicePeer.h"
#include "live/XDSPGenericProxy.h"
#include "live/XDSP3rdPartyProxy.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyProcessorPool.h"
#include "gui/surface/XControlDisplay.h"

namespace controlforeigndeviceservicestest
{

using Peer = XGenericDevicePeer;

namespace
{
    std::unique_ptr<XGenericProtocolDescription> tcpProtocol (int port)
    {
        auto element = juce::XmlDocument::parse ("<DEFINITION TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"4\" REMOTE_PORT=\""
                                                 + juce::String (port) + "\"><MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"10\" IS_VALUE=\"TRUE\"/></MSG>"
                                                 "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"200\"/></TCP_PERIODIC_MESSAGE></DEFINITION>");
        auto description = std::make_unique<XGenericProtocolDescription>();
        description->XloadXML (element.get());
        return description;
    }
}

class ControlForeignDeviceServicesTest : public XControlFixture
{
protected:
    void SetUp() override
    {
        XControlFixture::SetUp();
        hosts.ips = { "10.77.0.1" };
        hosts.macs = { "02-00-0A-4D-00-01" };
        XSystemSetting::C_Singleton.logToFile = true;
    }

    void TearDown() override
    {
        XControlFixture::TearDown();
        description.reset();
    }

    bool thirdPartyWrite (Peer& peer)
    {
        XDSP3rdPartyParameterID id;
        id.deviceIPAddress = peer.address();
        id.port = (juce::uint32) peer.tcpPort();
        juce::MemoryBlock command ("W", 1);
        return X3rdPartyService::C_Singleton.XsendDSPWriteCommand (&id, command, 0);
    }

    bool genericCommand()
    {
        XDSPGenericParameterID id;
        id.ipAddress = "127.0.0.1";
        juce::var value (5);
        return XGenericDSPService::C_Singleton.XsendDSPTCPCommand (description.get(), description->XgetMessageDescription (1),
                                                                   nullptr, &id, nullptr, value);
    }

    std::unique_ptr<XGenericProtocolDescription> description;
};

TEST_F (ControlForeignDeviceServicesTest, StartedSuspendedResumedAndStopped)
{
    Peer peer;
    ASSERT_TRUE (peer.start());
    description = tcpProtocol (peer.tcpPort());
    make();
    fire();
    fire();
    ASSERT_TRUE (control->XareForeignDeviceServicesStarted());
    EXPECT_TRUE (X3rdPartyService::C_Singleton.isThreadRunning());
    EXPECT_TRUE (XGenericDSPService::C_Singleton.isThreadRunning());

    // Running: a 3rd-party write, and a generic device that gets its periodic message.
    EXPECT_TRUE (thirdPartyWrite (peer));
    juce::String ip ("127.0.0.1"), error;
    ASSERT_TRUE (XGenericDSPService::C_Singleton.XregisterGenericProtocolProcessing (ip, description.get(), nullptr, error)) << error;
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, 2, 10000));
    EXPECT_TRUE (genericCommand());

    // Suspended: the clients are gone, the threads and registrations stay.
    control->XsuspendApplication();
    EXPECT_FALSE (thirdPartyWrite (peer));
    EXPECT_FALSE (genericCommand());
    EXPECT_TRUE (XGenericDSPService::C_Singleton.isThreadRunning());
    EXPECT_GT (XGenericDSPService::C_Singleton.XgetNumProcessingLists(), 0);

    control->XresumeApplication();
    EXPECT_TRUE (thirdPartyWrite (peer));
    EXPECT_TRUE (genericCommand());

    // A reload of the generic protocols takes their descriptions from the service first.
    XDefinitionLibraryManager::C_Singleton.XreInitializeGenericProtocolDefinition();
    EXPECT_EQ (XGenericDSPService::C_Singleton.XgetNumProcessingLists(), 0);
    EXPECT_FALSE (genericCommand());

    control.reset();
    EXPECT_FALSE (X3rdPartyService::C_Singleton.isThreadRunning());
    EXPECT_FALSE (XGenericDSPService::C_Singleton.isThreadRunning());
    EXPECT_FALSE (thirdPartyWrite (peer));
    EXPECT_FALSE (genericCommand());
}

// The start-up makes the parameter proxy manager a listener of the 3rd-party service: a read
// made by anyone marks the parameter's proxy as having its value; the shut-down takes it off.
TEST_F (ControlForeignDeviceServicesTest, ThirdPartyReadsReachTheParameterProxyManager)
{
    Peer peer;
    ASSERT_TRUE (peer.start());
    peer.replyTo (Peer::bytesOf ("R?"), { 0x2A, 0x55 });
    make();
    fire();
    fire();
    auto* manager = XDSPProxyManager::C_Singleton.load();
    ASSERT_NE (manager, nullptr);

    XDSP3rdPartyParameterID id;
    id.deviceIPAddress = peer.address();
    id.port = (juce::uint32) peer.tcpPort();
    id.readEnable = true;
    id.readResultRaw = "pattern";
    id.valueFormat = VELMAR_3RD_PARTY_VALUE_INT8;
    id.readResultValueStart = 1;
    id.readResultValueLength = 1;
    const juce::uint8 pattern[2] = { 0, 0x55 };
    id.readResultBinary = juce::MemoryBlock (pattern, 2);
    id.XregenerateProxyKey();
    auto proxy = manager->XgetDSPProxyObject ((juce::int64) id.XgetDevicePhysicalID(), &id);
    ASSERT_NE (dynamic_cast<XDSP3rdPartyProxy*> (proxy.get()), nullptr);
    EXPECT_FALSE (proxy->XhasReceivedValue());

    juce::MemoryBlock command ("R?", 2);
    int value = -1;
    ASSERT_TRUE (X3rdPartyService::C_Singleton.XsendDSPReadCommand (&id, command, value));
    EXPECT_EQ (value, 0x2A);
    EXPECT_TRUE (proxy->XhasReceivedValue());

    proxy = nullptr;
    control.reset();
    // Gone with the manager: a read now tells nobody.
    EXPECT_TRUE (X3rdPartyService::C_Singleton.XgetNumDSPServiceListeners() == 0);
}

TEST_F (ControlForeignDeviceServicesTest, TheParameterProxyManagerRunsWithTheServicesAndFollowsAReload)
{
    Peer peer;
    ASSERT_TRUE (peer.start());
    // A custom protocol in the user file, loaded by the start-up.
    auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                    .getChildFile ("StarharborControl/ConfigXML/CustomGenericProtocolConf.xml");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\"4\">\n"
                                       "</VELMAR_HEADER>\n<LIBRARY>\n<DEFINITION ID=\"2500001\" NAME=\"p\" CUSTOM=\"TRUE\" TRANSPORT=\"0\""
                                       " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\"><MSG ID=\"1\">"
                                       "<FIELD FIELD_D_TYPE=\"10\" IS_PROXY=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\" IS_VALUE=\"TRUE\"/></MSG>"
                                       "</DEFINITION>\n</LIBRARY>\n</VELMAR>\n"));
    make();
    fire();
    fire();
    auto* manager = XDSPProxyManager::C_Singleton.load();
    ASSERT_NE (manager, nullptr);
    ASSERT_NE (XDefinitionLibraryManager::C_Singleton.XgetDefinition (2500001u), nullptr) << file.getFullPathName();

    XDSPGenericParameterID id;
    id.ipAddress = "127.0.0.1";
    id.protocolID = 2500001;
    id.writeMsgID = 1;
    id.XregenerateProxyKey();
    auto proxy = manager->XgetDSPProxyObject ((juce::int64) id.XgetDevicePhysicalID(), &id);
    auto& generic = dynamic_cast<XDSPGenericProxy&> (*proxy);
    ASSERT_TRUE (generic.XisBound());

    // A reload re-binds the proxy to the new library before the old one is deleted; a write
    // then uses only the new descriptions.
    XDefinitionLibraryManager::C_Singleton.XreInitializeGenericProtocolDefinition();
    EXPECT_TRUE (generic.XisBound());
    EXPECT_EQ (generic.XgetDynamicParameterIDs().size(), 1);
    juce::var value (3);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->getReferenceCount() <= 2 && proxy->XgetState() != XDSPProxy::XSTATE_WRITE_PENDING; }, 10000));

    // Shut-down ends the manager and the worker pool.
    proxy = nullptr;
    control.reset();
    EXPECT_EQ (XDSPProxyManager::C_Singleton.load(), nullptr);
    EXPECT_EQ (XProxyProcessorPool::C_Singleton.load(), nullptr);
}

// A dial bound to a 3rd-party device that wants periodic reads is read again by its shown
// page at every periodic event and when its page is shown again; a dial of the same kind that
// does not want them is read only when its page is first shown.
TEST_F (ControlForeignDeviceServicesTest, AShownPageAsksItsPeriodicThirdPartyDialToReadAgain)
{
    Peer periodic, once;
    for (auto* peer : { &periodic, &once })
    {
        ASSERT_TRUE (peer->start());
        peer->replyTo ({ 'R', 0x0D }, { 0x2A, 0x0D });
    }
    auto dial = [] (int order, const Peer& peer, const char* periodicRead)
    {
        return "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"" + juce::String (order + 1) + "\" DISPLAY_ORDER=\"" + juce::String (order)
             + "\" X=\"" + juce::String (40 + 200 * order) + "\" Y=\"80\" WIDTH=\"120\" HEIGHT=\"140\" DIAL_TYPE=\"1\" THIRD_PARTY=\"TRUE\""
               " MAX=\"100\" MIN=\"0\"><THIRD_PARTY_CONTROL DESC_NAME=\"Projector\" IP=\"" + peer.address() + "\" PORT=\""
             + juce::String (peer.tcpPort()) + "\" TRANSPORT=\"0\"" + periodicRead + " READ_ENABLE=\"TRUE\" STRING_FORMAT=\"1\" READ_RAW=\"52 0D\""
               " READ_RESULT_RAW=\"00 0D\" READ_RESULT_VALUE_START=\"1\" READ_RESULT_VALUE_LENGTH=\"1\" VALUE_FORMAT=\"4\""
               " DSP_MAX=\"100\" DSP_MIN=\"0\"></THIRD_PARTY_CONTROL></COMPONENT>\n";
    };
    paneltest::PanelFixture::configFile().deleteRecursively();
    auto& ctl = make();
    fire();
    paneltest::PanelFixture::writeConfig (paneltest::panel (paneltest::page (0, "Dials", {}, dial (0, periodic, "") + dial (1, once, " PERIODIC_READ=\"FALSE\""))
                                                            + paneltest::page (1, "Other")));
    fire();   // services started, the panel loaded and its first page shown
    ASSERT_EQ (ctl.XgetCurrentPage(), 0);
    ASSERT_EQ (ctl.XgetPageDisplay (0)->getParentComponent(), &ctl);

    // The first show reads both.
    const Peer::Bytes read { 'R', 0x0D };
    auto reads = [&] (const Peer& peer)
    {
        size_t n = 0;
        for (auto& r : peer.received (Peer::TCP))
            n += r.bytes == read ? 1u : 0u;
        return n;
    };
    ASSERT_TRUE (periodic.waitFor ([&] (const Peer& p) { return reads (p) == 1; }, 10000));
    ASSERT_TRUE (once.waitFor ([&] (const Peer& p) { return reads (p) == 1; }, 10000));

    // Periodic events a second apart: once one has taken the read period, each reads the
    // periodic dial.
    XSystemSetting::C_Singleton.dsp3rdPartyPeriodicRead = 1;
    auto firePeriodicEvent = [&]
    {
        for (int n = 0; n < 30; ++n)
        {
            const bool periodicEvent = ctl.XgetPendingEvent() == Control::XEVENT_PERIODIC;
            fire();
            if (periodicEvent)
                return;
        }
        ADD_FAILURE() << "no periodic event";
    };
    firePeriodicEvent();
    for (int round = 0; round < 2; ++round)
    {
        const auto before = reads (periodic);
        firePeriodicEvent();
        ASSERT_TRUE (periodic.waitFor ([&] (const Peer& p) { return reads (p) > before; }, 10000)) << reads (periodic);
    }

    // Shown again after another page: read again.
    const auto beforeShow = reads (periodic);
    ctl.XmenuPageChangeHandler (1);
    ASSERT_EQ (ctl.XgetCurrentPage(), 1);
    ctl.XmenuPageChangeHandler (0);
    ASSERT_EQ (ctl.XgetCurrentPage(), 0);
    ASSERT_TRUE (periodic.waitFor ([&] (const Peer& p) { return reads (p) > beforeShow; }, 10000)) << reads (periodic);
    // Whether a dial is read is decided on this thread as the page asks: the other dial was
    // never asked again.
    EXPECT_EQ (reads (once), 1u);
    XSystemSetting::C_Singleton.dsp3rdPartyPeriodicRead = 0;
}

} // namespace controlforeigndeviceservicestest
