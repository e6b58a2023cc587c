#pragma once
#include "live/KalimbreProxyTestSupport.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XOrvaneDeviceProxy.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "definitions/XDefinitionLibraryManager.h"

namespace livetest
{
    // The newer-family service's clients on free ports, a simulated device of the given model
    // and the newer-family device proxy manager; the test plays the service's listener calls
    // and drives the clock.
    class OrvaneProxyTest : public LiveTest
    {
    protected:
        virtual juce::String deviceModel() const { return "TOLVA_WALL_4"; }

        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.offlineTorance = 3;
            auto* system = new XOrvaneDeviceID();
            const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
            std::memcpy (system->mac, mac, 6);
            system->deviceID = 0x02000A4D0001ull;
            XSystemSetting::C_Singleton.systemDevice.reset (system);
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            ASSERT_NE (XDefinitionLibraryManager::C_Singleton.XgetDefinition (deviceModel()), nullptr);

            XOrvaneDeviceSimulator::Config config;
            config.model = deviceModel();
            simulator = std::make_unique<XOrvaneDeviceSimulator> (config);
            ASSERT_TRUE (simulator->start());
            startOrvaneClientOnFreePorts();
        }

        void TearDown() override
        {
            XProxyProcessorPool::XshutdownInstance();
            XOrvaneDeviceProxyManager::XdeleteInstance();
            LiveTest::TearDown();
            XOrvaneService::C_Singleton.XstopClient();
            if (simulator != nullptr)
                simulator->stop();
            XpumpMessageLoop (20);
            XSystemSetting::C_Singleton.systemDevice.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        static XOrvaneDeviceProxyManager* proxies() { return XOrvaneDeviceProxyManager::XgetInstance(); }

        // The simulator's identity as its information reply gives it.
        std::unique_ptr<XOrvaneDeviceID> reportedIdentity() const
        {
            auto identity = simulator->makeIdentity();
            identity->version = simulator->getConfig().version;
            return identity;
        }

        // The simulated device's proxy after an information reply (null when none is made).
        XOrvaneDeviceProxy::Ptr discover (bool online = true)
        {
            auto identity = reportedIdentity();
            proxies()->XDeviceInfoReceived (simulator->deviceID(), identity.get(), online);
            return proxies()->XgetOrvaneDeviceProxy ((juce::int64) simulator->deviceID());
        }

        // The clients' network tick (the tests run the timer themselves): connections that a
        // proxy let go are cleared away, so that the next request opens a new one.
        static void tickClients()
        {
            for (auto client : { XOrvaneService::C_Singleton.XgetControlClient(), XOrvaneService::C_Singleton.XgetUpdateClient() })
                if (client != nullptr)
                    client->XtimerCallback();
        }

        // Waits until the proxy's queued commands have ended (only the test and the map hold it).
        static bool settle (XBaseProxy& proxy, int holders = 2)
        {
            return XpumpMessageLoopUntil ([&] { return proxy.getReferenceCount() <= holders; }, 20000);
        }

        FakeClock clock;
        std::unique_ptr<XOrvaneDeviceSimulator> simulator;
    };
}
