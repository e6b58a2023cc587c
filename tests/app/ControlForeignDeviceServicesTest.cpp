#include "app/ControlTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDescription.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/X3rdPartyService.h"
#include "protocols/XGenericDSPService.h"
#include "support/XGenericDevicePeer.h"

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
