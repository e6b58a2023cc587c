#include "live/LiveTestSupport.h"
#include "live/XDSPVelmarProxy.h"
#include "ids/XDSPVelmarParameterID.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/kalimbre/XKalimbreMessage.h"
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include <algorithm>

namespace xdspvelmarproxyolderfamilytest
{

using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    // Own-module parameters of an older-family device against the simulated device: the
    // process's older-family service with its clients and UDP servers on free ports, the
    // device's identity from a fake older-family manager.
    class XDSPVelmarProxyOlderFamilyTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::C_Singleton.systemDevice.reset (new XOrvaneDeviceID());
            auto* system = XSystemSetting::C_Singleton.systemDevice.get();
            const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
            std::memcpy (system->mac, mac, 6);
            system->deviceID = 0x02000A4D0001ull;

            settings = XkalimbreTestSettings();
            simulator = XstartKalimbreSimulator (settings);
            ASSERT_NE (simulator, nullptr);
            directory.add (*simulator->makeIdentity(), true);

            service().XsetSettings (settings);
            service().XstartClient();
            juce::Array<int> failed;
            ASSERT_TRUE (service().XstartService (system, false, false, failed));
            manager().XstartService();
        }

        void TearDown() override
        {
            // The proxies and their workers first, then the service.
            LiveTest::TearDown();
            service().XstopService();
            service().stopThread (10000);
            service().XstopClient();
            if (simulator != nullptr)
                simulator->stop();
            XKalimbreMessage::C_systemDevice = nullptr;
            XSystemSetting::C_Singleton.systemDevice.reset();
        }

        static XKalimbreService& service() { return XKalimbreService::C_Singleton; }

        std::unique_ptr<XDSPVelmarParameterID> address (const Sim::Address& a) const
        {
            auto p = std::make_unique<XDSPVelmarParameterID>();
            p->dspType = VELMAR_DSP_TYPE_KALIMBRE;
            p->XsetModuleDefinitionName (juce::String (a.module));
            p->XsetDSPModType (a.type);
            p->XsetModulePermID (a.moduleID);
            p->XsetDSPChannelID (a.channel);
            p->XsetDSPAuxID (a.aux);
            p->XsetDSPParamID (a.param);
            p->devicePhysicalID = simulator->deviceID();
            p->XregenerateProxyKey();
            return p;
        }

        XDSPProxy::Ptr proxyFor (XDSPVelmarParameterID& a)
        {
            return manager().XgetDSPProxyObject ((juce::int64) a.devicePhysicalID, &a);
        }

        // Whether the service passes on a value broadcast of the simulated device on its
        // filtered port.
        bool passesFilter()
        {
            auto frame = Sim::makeFrame (0, 0, Sim::addressBytes (gain, true), simulator->getConfig().mac, nullptr, 2);
            frame.insert (frame.end() - 1, { 0, 0, 0, 9 });
            frame[2] = (juce::uint8) (frame.size() - 2);
            bool drop = true;
            service().XcheckMessageFilter (XNETWORK_PROTOCOL_KALIMBRE, frame.data(), (unsigned) frame.size(), &drop);
            return ! drop;
        }

        void sweep()
        {
            XDSPProxy::C_needDSPProxyCleanup = true;
            manager().XtimerCallback();
        }

        const Sim::Address gain { "GAIN", 2, 5, 1, 0, 3 };
        XKalimbreServiceSettings settings;
        FakeDirectory directory { XDeviceProxyDirectory::XOLDER_FAMILY };
        std::unique_ptr<Sim> simulator;
    };
}

TEST_F (XDSPVelmarProxyOlderFamilyTest, WritesReadsAndCommandTexts)
{
    auto a = address (gain);
    auto proxy = proxyFor (*a);
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());   // from the device proxy
    juce::var value (-7);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    juce::int32 stored = 0;
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim& s) { return s.getValue (gain, stored); }, 10000));
    EXPECT_EQ (stored, -7);
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->getReferenceCount() <= 2 && proxy->XgetState() == XDSPProxy::XSTATE_IDLE; }, 10000));

    // A read takes the device's value, marks the proxy online and received.
    simulator->setValue (gain, 42);
    proxy->XsetProxyOnlineStatus (false);
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (42));
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_TRUE (proxy->XhasReceivedValue());

    // A device that echoes another address leaves the proxy's own address as it was.
    Sim::Address other = gain;
    other.param = 4;
    simulator->setReplyMutator ([&] (Sim::Bytes& bytes)
    {
        for (bool flag : { false, true })
        {
            const auto from = Sim::addressBytes (gain, flag), to = Sim::addressBytes (other, flag);
            auto at = std::search (bytes.begin(), bytes.end(), from.begin(), from.end());
            if (at != bytes.end())
                std::copy (to.begin(), to.end(), at);
        }
        bytes[3] = Sim::checksum (bytes, bytes.size() - 2);
    });
    simulator->setValue (gain, 43);
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (43));
    auto* own = static_cast<XDSPVelmarProxy&> (*proxy).XgetVelmarParameterID();
    EXPECT_EQ (own->XgetDSPParamID(), gain.param);
    EXPECT_EQ (own->XgenerateProxyKey(), a->proxyKey);
    EXPECT_EQ (manager().XgetExistingDSPProxyObject ((juce::int64) simulator->deviceID(), a.get()), proxy);
    simulator->setReplyMutator (nullptr);

    // The command texts are the service's frames for the address.
    juce::String write, read, expectedWrite, expectedRead;
    static_cast<XDSPVelmarProxy&> (*proxy).XobtainDSPWriteCommandString (juce::var (3), write);
    static_cast<XDSPVelmarProxy&> (*proxy).XobtainDSPReadCommandString (read);
    auto identity = simulator->makeIdentity();
    service().XobtainDSPWriteCommandString (identity.get(), a.get(), 3, expectedWrite);
    service().XobtainDSPReadCommandString (identity.get(), a.get(), expectedRead);
    EXPECT_FALSE (write.isEmpty());
    EXPECT_EQ (write, expectedWrite);
    EXPECT_EQ (read, expectedRead);
}

TEST_F (XDSPVelmarProxyOlderFamilyTest, FailedRequestsAreLoggedAndChangeNothing)
{
    auto a = address (gain);
    auto proxy = proxyFor (*a);
    simulator->setFault (Sim::FAULT_ERROR_CODE, -1);
    simulator->setErrorCode (0x81);
    juce::var value (5);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->getReferenceCount() <= 2; }, 20000));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_EQ (countInLog ("XDSPVelmarProxy->xDSPWrite: Error sending Kalimbre DSP write command"), 1);

    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_EQ (countInLog ("XDSPVelmarProxy->xDSPRead: Error sending Kalimbre DSP read command"), 1);
    EXPECT_FALSE (proxy->XhasReceivedValue());
    // The refused write is not shown as done: the value is the device's last known one, and a
    // read-back is owed.
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (0));
    EXPECT_TRUE (proxy->XisReadBackOwed());
}

TEST_F (XDSPVelmarProxyOlderFamilyTest, BroadcastValuesReachProxiesOfDevicesOfInterestOnly)
{
    // The first older-family proxy of the device enters it in the service's interest list.
    EXPECT_FALSE (passesFilter());
    auto a = address (gain);
    auto proxy = proxyFor (*a);
    proxy->XaddUse();
    EXPECT_TRUE (passesFilter());

    // A single value on the filtered port and a batch on the plain one reach the proxy.
    simulator->setRuntimeUdpPort (settings.udpFilteredPort);
    ASSERT_TRUE (simulator->sendValue (gain, 9));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetValue().equalsWithSameType (9); }, 5000));
    EXPECT_TRUE (proxy->XhasReceivedValue());
    simulator->setRuntimeUdpPort (settings.udpPort);
    Sim::Address other = gain;
    other.param = 4;
    ASSERT_TRUE (simulator->sendValues ({ { other, 1 }, { gain, 11 } }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetValue().equalsWithSameType (11); }, 5000));
    // A value of a parameter without a proxy makes none.
    EXPECT_EQ (manager().XgetNumProxies ((juce::int64) simulator->deviceID()), 1);

    // A sweep keeps a device whose proxy is in use in the list and takes out one without.
    sweep();
    EXPECT_TRUE (passesFilter());
    proxy->XreleaseUse();
    proxy = nullptr;
    sweep();
    EXPECT_FALSE (passesFilter());
    bool interested = false;
    manager().XDSPQueryInterestedInDevice (simulator->deviceID(), interested);
    EXPECT_FALSE (interested);
}

} // namespace xdspvelmarproxyolderfamilytest
