#pragma once
#include "live/LiveTestSupport.h"
#include "live/XKalimbreDeviceProxyManager.h"
#include "live/XKalimbreDeviceProxy.h"
#include "protocols/KalimbreTestSupport.h"
#include "protocols/XKalimbreService.h"
#include "protocols/XKalimbreMessage.h"
#include "definitions/XDefinitionLibraryManager.h"

namespace livetest
{
    // Collects the action texts a proxy delivers on the message thread.
    class ActionRecorder : public juce::ActionListener
    {
    public:
        explicit ActionRecorder (juce::ActionBroadcaster* source = nullptr) : broadcaster (source)
        {
            if (broadcaster != nullptr)
                broadcaster->addActionListener (this);
        }
        ~ActionRecorder() override
        {
            if (broadcaster != nullptr)
                broadcaster->removeActionListener (this);
        }
        void actionListenerCallback (const juce::String& message) override
        {
            const juce::ScopedLock sl (lock);
            texts.add (message);
        }
        juce::String joined() const { const juce::ScopedLock sl (lock); return texts.joinIntoString (""); }
        int count (const juce::String& text) const
        {
            const juce::ScopedLock sl (lock);
            int n = 0;
            for (auto& t : texts)
                n += t == text ? 1 : 0;
            return n;
        }
        void clear() { const juce::ScopedLock sl (lock); texts.clear(); }

    private:
        juce::ActionBroadcaster* broadcaster;
        mutable juce::CriticalSection lock;
        juce::StringArray texts;
    };

    // The process's older-family service on free ports, a simulated device of the given model
    // and the older-family device proxy manager listening to the service. The test drives the
    // network ticks.
    class KalimbreProxyTest : public LiveTest
    {
    protected:
        virtual juce::String deviceModel() const { return "KALIMBRE_IO_BOX"; }

        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.offlineTorance = 3;
            XSystemSetting::C_Singleton.systemDevice.reset (new XOrvaneDeviceID());
            auto* system = XSystemSetting::C_Singleton.systemDevice.get();
            const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
            std::memcpy (system->mac, mac, 6);
            system->deviceID = 0x02000A4D0001ull;
            // The embedded libraries; a missing user library does not matter here.
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            ASSERT_NE (XDefinitionLibraryManager::C_Singleton.XgetDefinition (deviceModel()), nullptr);

            settings = XkalimbreTestSettings();
            XKalimbreDeviceSimulator::Config config;
            config.runtimeUdpPort = settings.udpPort;
            config.model = deviceModel();
            simulator = std::make_unique<XKalimbreDeviceSimulator> (config);
            ASSERT_TRUE (simulator->start());
            settings.deviceTcpPort = simulator->tcpPort();
            settings.deviceUdpPort = simulator->udpPort();

            service().XsetSettings (settings);
            service().XstartClient();
            juce::Array<int> failed;
            ASSERT_TRUE (service().XstartService (system, false, false, failed));
            service().startThread();
            manager().XstartService();
            service().XaddDeviceServiceListener (proxies());
        }

        void TearDown() override
        {
            service().XremoveDeviceServiceListener (proxies());
            XProxyProcessorPool::XshutdownInstance();
            XKalimbreDeviceProxyManager::XdeleteInstance();
            LiveTest::TearDown();
            service().XstopService();
            service().stopThread (10000);
            service().XstopClient();
            if (simulator != nullptr)
                simulator->stop();
            XpumpMessageLoop (20);
            XKalimbreMessage::C_systemDevice = nullptr;
            XSystemSetting::C_Singleton.systemDevice.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        static XKalimbreService& service() { return XKalimbreService::C_Singleton; }
        static XKalimbreDeviceProxyManager* proxies() { return XKalimbreDeviceProxyManager::XgetInstance(); }

        // The simulated device's proxy once its information has arrived (null after 5 s).
        XKalimbreDeviceProxy::Ptr discover()
        {
            simulator->sendDeviceInfo();
            XKalimbreDeviceProxy::Ptr proxy;
            XpumpMessageLoopUntil ([&] { proxy = proxies()->XgetKalimbreDeviceProxy ((juce::int64) simulator->deviceID());
                                         return proxy != nullptr && proxy->XgetProxyOnlineStatus(); }, 5000);
            return proxy;
        }

        XKalimbreServiceSettings settings;
        std::unique_ptr<XKalimbreDeviceSimulator> simulator;
    };
}
