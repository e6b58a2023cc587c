#pragma once
#include "live/KalimbreProxyTestSupport.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XOrvaneDeviceProxy.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "protocols/orvane/XOrvaneService.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XDSPVelmarParameterID.h"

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
            XdeliverPostedMessages();
            XSystemSetting::C_Singleton.systemDevice.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        static XOrvaneDeviceProxyManager* proxies() { return XOrvaneDeviceProxyManager::XgetInstance(); }

        // The newer-family service started as the runtime starts it, with the proxy manager as
        // its device listener, so that heartbeats handed to it go the runtime's way.
        bool startServiceForHeartbeats()
        {
            XOrvaneService::C_Singleton.XaddDeviceServiceListener (proxies());
            juce::Array<int> failed;
            return XOrvaneService::C_Singleton.XstartService (XSystemSetting::C_Singleton.systemDevice.get(), false, true, false, false,
                                                              failed);
        }

        static void stopServiceForHeartbeats()
        {
            XOrvaneService::C_Singleton.XstopService();
            XOrvaneService::C_Singleton.XremoveDeviceServiceListener (proxies());
        }

        // A heartbeat as the UDP server hands it to the service; the next one counts again.
        void deliver (const std::string& bytes)
        {
            juce::MemoryBlock message (bytes.data(), bytes.size());
            XOrvaneService::C_Singleton.XudpMessageHandler (message, (unsigned) bytes.size(), nullptr);
            clock.advance (200);
        }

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

        // The clients' network tick (the tests run the timer themselves), until the connections
        // that a proxy let go are cleared away, so that the next request opens a new one. A tick
        // passes over a connection in use (its keep-alive, say).
        static bool tickClients()
        {
            return XpumpMessageLoopUntil ([]
            {
                int released = 0;
                for (auto client : { XOrvaneService::C_Singleton.XgetControlClient(), XOrvaneService::C_Singleton.XgetUpdateClient() })
                    if (client != nullptr)
                    {
                        client->XtimerCallback();
                        released += client->XgetReleasedConnectionCount();
                    }
                return released == 0;
            }, 20000);
        }

        // Waits until the proxy's queued commands have ended (only the test and the map hold it).
        static bool settle (XBaseProxy& proxy, int holders = 2)
        {
            return XpumpMessageLoopUntil ([&] { return proxy.getReferenceCount() <= holders; }, 20000);
        }

        FakeClock clock;
        std::unique_ptr<XOrvaneDeviceSimulator> simulator;
    };

    // The target text of parameter param of module 3, a "GAIN" module.
    inline juce::String orvaneGainTarget (int param)
    {
        return XDSPVelmarParameterID::XgenerateProtocolTargetString (ORVANE_PROCESS_DSP, "GAIN", 3, 0, 0, 0, (juce::uint8) param);
    }

    // A newer-family DSP processor against the simulator: designs made here, pushed or found on
    // the device.
    class OrvaneDSPProxyTest : public OrvaneProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "ORVANE_DSP_16"; }

        void SetUp() override
        {
            OrvaneProxyTest::SetUp();
            XOrvaneDSPDeviceProxy::C_proxyBehaviour = 0;
            manager().XstartService();
            auto* def = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (deviceModel()));
            ASSERT_NE (def, nullptr);
            cores = (juce::uint32) juce::jmax (1, def->XgetNumberOfDSPCores());
            buildDesign (1);
        }

        void TearDown() override
        {
            if (control != nullptr)
                control->XreleaseUse();
            control = nullptr;
            OrvaneProxyTest::TearDown();
        }

        // The design objects of a push and the same design as the device holds it.
        void buildDesign (int variant)
        {
            netlist = new XDSPOrvaneNetlist();
            netlist->XinitializeNetlistHeader (simulator->deviceID(), cores);
            netlist->XsetHeaderNumOfModule (0, 2);
            netlist->XwriteBinaryDataArray (0, (juce::uint16) (0x1000 + variant));
            netlist->XwriteParameterTarget (orvaneGainTarget (1), 5);
            netlist->XgenerateHash();
            schematic = new XDSPVelmarSchematic();
            const juce::String xml ("<SCHEMATIC VARIANT=\"" + juce::String (variant) + "\"/>");
            schematic->XsetData (xml.toRawUTF8(), (juce::uint32) xml.getNumBytesAsUTF8());
            schematic->XgenerateHash();
            schematic->groupIDs.add (0x0102030405060708ull);
            schematic->projectID = "P-" + juce::String (variant);
            presets = new XDSPOrvanePreset();
            presets->XinitializePresetHeader (simulator->deviceID());
            for (int slot : { 0, 5 })
            {
                presets->XenablePreset ((juce::uint16) slot, "Preset " + juce::String (slot), false);
                presets->XwriteNextPresetValue ((juce::uint16) slot, orvaneGainTarget (1), slot * 10 + variant);
                presets->XgenerateHash ((juce::uint16) slot);
            }
            config = new XDSPOrvane3rdPartyControlConfig();
            config->XinitializeBuffer();
            config->XwriteOrvaneNextConfigValue ("Level", 0, 0, 1, 1, 0, 100, orvaneGainTarget (1));
        }

        XOrvaneDeviceSimulator::Design deviceDesign()
        {
            XOrvaneDeviceSimulator::Design d;
            d.projectID = schematic->projectID;
            d.netlist = juce::MemoryBlock (netlist->XgetBuffer(), netlist->XgetNetlistSize());
            d.netlistHash = netlist->XgetNetlistHash();
            d.schematic = juce::MemoryBlock (schematic->XgetData(), schematic->XgetSize());
            d.schematicHash = schematic->XgetHash();
            for (int slot : { 0, 5 })
            {
                juce::uint32 size = 0;
                auto* bytes = presets->XgetFilledPresetBuffer ((juce::uint16) slot, size);
                d.presets[slot] = { juce::MemoryBlock (bytes, size), presets->XgetHash ((juce::uint16) slot) };
            }
            const juce::String values (orvaneGainTarget (1) + ":11;" + orvaneGainTarget (2) + ":22\r");
            d.currentValues = juce::MemoryBlock (values.toRawUTF8(), (size_t) values.getNumBytesAsUTF8());
            return d;
        }

        // One parameter proxy of the device in use, as a bound control holds it.
        void attachControl()
        {
            XDSPVelmarParameterID a;
            a.dspType = VELMAR_DSP_TYPE_ORVANE;
            ASSERT_TRUE (a.XdecodeParameterFromControlString (orvaneGainTarget (1)));
            a.devicePhysicalID = simulator->deviceID();
            a.XregenerateProxyKey();
            control = manager().XgetDSPProxyObject ((juce::int64) simulator->deviceID(), &a);
            ASSERT_NE (control, nullptr);
            control->XaddUse();
        }

        XOrvaneDSPDeviceProxy::Ptr dspProxy()
        {
            return dynamic_cast<XOrvaneDSPDeviceProxy*> (proxies()->XgetOrvaneDeviceProxy ((juce::int64) simulator->deviceID()).get());
        }

        // Heard first by a heartbeat, then online with the status that follows: command 6.
        XOrvaneDSPDeviceProxy::Ptr heardAndOnline()
        {
            const auto& c = simulator->getConfig();
            proxies()->XNewDeviceHeartBeatReceived (simulator->deviceID(), c.model, c.address, "127.0.0.1", "255.0.0.0", false);
            auto proxy = dspProxy();
            if (proxy == nullptr)
                return nullptr;
            // The heartbeat carries no ports: the information reply brings them.
            auto info = reportedIdentity();
            proxies()->XDeviceInfoReceived (simulator->deviceID(), info.get(), false);
            proxies()->XupdateDeviceOnlineCount (simulator->deviceID(), 0);
            return proxy;
        }

        juce::uint32 cores = 1;
        XDSPOrvaneNetlist::Ptr netlist;
        XDSPVelmarSchematic::Ptr schematic;
        XDSPOrvanePreset::Ptr presets;
        XDSPOrvane3rdPartyControlConfig::Ptr config;
        XDSPProxy::Ptr control;
    };
}
