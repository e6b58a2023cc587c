/*
 * Supplies the fixtures for live tests of the older device family. Each fixture starts the
 * family's service on free ports, starts a simulated device whose ports are fed back into the
 * service settings, and registers the family's proxy manager as a listener of the service.
 * TearDown undoes this in reverse, stopping the service's threads before the manager is deleted.
 * The DSP fixture also loads the simulator with a netlist, a schematic, presets 0 and 5, and a
 * value block in preset slot 70. The address helper builds parameter IDs that point into that
 * netlist. An action recorder gathers the texts a proxy broadcasts.
 */
#pragma once
#include "live/LiveTestSupport.h"
#include "live/XKalimbreDeviceProxyManager.h"
#include "live/XKalimbreDeviceProxy.h"
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/kalimbre/XKalimbreMessage.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"

namespace livetest
{
    // Collects the action texts a proxy delivers on the message thread.
    class ActionRecorder : public juce::ActionListener
    {
    public:
        // With a null source nothing is registered, and the destructor then skips removal too.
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
            // Every access to the texts takes the lock, so joined, count and clear can run while
            // callbacks arrive.
            const juce::ScopedLock sl (lock);
            texts.add (message);
        }
        // Texts are joined with no separator, so "ab" reads the same as "a" followed by "b".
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
        // Subclasses override this to simulate another model, whose definition must exist or SetUp
        // stops at the assertion below.
        virtual juce::String deviceModel() const { return "KALIMBRE_IO_BOX"; }

        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.offlineTorance = 3;
            XSystemSetting::C_Singleton.systemDevice.reset (new XOrvaneDeviceID());
            auto* system = XSystemSetting::C_Singleton.systemDevice.get();
            const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
            // The device ID is the six MAC bytes read as one big-endian number.
            std::memcpy (system->mac, mac, 6);
            system->deviceID = 0x02000A4D0001ull;
            // The embedded libraries; a missing user library does not matter here.
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            // A fatal failure here ends SetUp, and gtest then skips the test body.
            ASSERT_NE (XDefinitionLibraryManager::C_Singleton.XgetDefinition (deviceModel()), nullptr);

            settings = XkalimbreTestSettings();
            XKalimbreDeviceSimulator::Config config;
            config.runtimeUdpPort = settings.udpPort;
            config.model = deviceModel();
            // The simulator sends its runtime UDP traffic to the port the settings chose for the
            // service.
            simulator = std::make_unique<XKalimbreDeviceSimulator> (config);
            ASSERT_TRUE (simulator->start());
            // The simulator's own ports are only known once it has started, so the settings are
            // completed before the service receives them.
            settings.deviceTcpPort = simulator->tcpPort();
            settings.deviceUdpPort = simulator->udpPort();

            service().XsetSettings (settings);
            service().XstartClient();
            juce::Array<int> failed;
            // The system device set up above is the identity the service starts with.
            ASSERT_TRUE (service().XstartService (system, false, false, failed));
            service().startThread();
            manager().XstartService();
            // The manager is registered as a listener only after the service and its thread are
            // running.
            service().XaddDeviceServiceListener (proxies());
        }

        void TearDown() override
        {
            // As the application does: the service's threads stop before the manager they
            // report to is deleted, since a report already under way still reaches it.
            service().XremoveDeviceServiceListener (proxies());
            service().XstopService();
            service().stopThread (10000);
            service().XstopClient();
            XProxyProcessorPool::XshutdownInstance();
            XKalimbreDeviceProxyManager::XdeleteInstance();
            LiveTest::TearDown();
            if (simulator != nullptr)
                simulator->stop();
            // Messages posted while the service, manager and simulator were shutting down are
            // delivered before the system device and libraries are released.
            XdeliverPostedMessages();
            XKalimbreMessage::C_systemDevice = nullptr;
            XSystemSetting::C_Singleton.systemDevice.reset();
            // Undoes the library setup that SetUp performed with XinitLibraries.
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        static XKalimbreService& service() { return XKalimbreService::C_Singleton; }
        static XKalimbreDeviceProxyManager* proxies() { return XKalimbreDeviceProxyManager::XgetInstance(); }

        // The simulated device's proxy once its information has arrived (null after 5 s).
        XKalimbreDeviceProxy::Ptr discover()
        {
            // The simulator announces itself, and the loop looks up the proxy by the simulator's
            // device ID until that proxy reports online.
            simulator->sendDeviceInfo();
            XKalimbreDeviceProxy::Ptr proxy;
            XpumpMessageLoopUntil ([&] { proxy = proxies()->XgetKalimbreDeviceProxy ((juce::int64) simulator->deviceID());
                                         return proxy != nullptr && proxy->XgetProxyOnlineStatus(); }, 5000);
            // On time-out this returns the last lookup, which is null or a proxy that never came
            // online.
            return proxy;
        }

        XKalimbreServiceSettings settings;
        std::unique_ptr<XKalimbreDeviceSimulator> simulator;
    };

    // An older-family DSP processor simulated with a design: a netlist of `slots` parameters of
    // module "EQ", a schematic text, two presets and a current-value block.
    class KalimbreDSPProxyTest : public KalimbreProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "KALIMBRE_DSP_8"; }

        void SetUp() override
        {
            KalimbreProxyTest::SetUp();
            XKalimbreDSPDeviceProxy::C_proxyBehaviour = 0;
            XSystemSetting::C_Singleton.dspPeriodicRead = 0;
            // Each test starts with a design of ten parameter slots, channels 0 to 9.
            installDesign (10);
        }

        void installDesign (int slots)
        {
            XDSPKalimbreNetlist net;
            net.XinitializeNetlistHeader (simulator->deviceID(), 1);
            net.XsetHeaderNumOfModule (0, 1);
            for (int i = 0; i < slots; ++i)
                net.XwriteParameterSlot (10, 7, (juce::uint8) i, 0, 5, 0);
            net.XwriteModuleEntry (10, 1, "EQ");
            net.XupdateNetlistSize();
            // The whole buffer capacity is copied, not just the size that XupdateNetlistSize
            // records.
            netlistImage = juce::MemoryBlock (net.XgetBuffer(), net.XgetCapacity());
            netlistHash = net.XgenerateHash();
            simulator->setImage (XKalimbreDeviceSimulator::NETLIST, netlistImage);
            simulator->setImageInfo (false, 4096, netlistHash);

            // 29 is the length of the text without its terminating zero.
            schematicText = juce::MemoryBlock ("<VELMAR><SCHEMATIC/></VELMAR>", 29);
            simulator->setImage (XKalimbreDeviceSimulator::SCHEMATIC, schematicText);
            // The advertised size and hash come from the text itself, using the same MD5 helper
            // that tests can call.
            simulator->setImageInfo (true, (juce::uint32) schematicText.getSize(), md5 (schematicText));

            // Presets as the family stores them: the hash sits inside the image.
            XDSPKalimbrePreset presets;
            presets.XinitializePresetHeader (simulator->deviceID());
            for (int n : { 0, 5 })
            {
                juce::uint32 size = 0;
                auto* buffer = presets.XgetEntirePresetBuffer ((juce::uint16) n, size);
                auto pattern = kalimbrePattern (size, 100 + n);
                std::memcpy (buffer, pattern.getData(), size);
                // Byte 0 is set after the pattern is copied and before hashing, so the stored hash
                // covers it. It matches the 0x00 given to setPresetInfo.
                buffer[0] = 0x00;
                const auto hash = presets.XgenerateHash ((juce::uint16) n);
                simulator->setImage (XKalimbreDeviceSimulator::PRESET, juce::MemoryBlock (buffer, size), (juce::uint16) n);
                // Presets are named "P0" and "P5".
                simulator->setPresetInfo (n, 0x00, "P" + juce::String (n), hash);
            }
            setValues (0x00);
        }

        void setValues (juce::uint8 first)
        {
            // 20992 zeroed bytes are placed in preset slot 70. Twelve 32-bit big-endian values
            // start at offset 4608, value n being 1000·(n+1)−7. For example, n=0 gives 993, stored
            // as 00 00 03 E1 at bytes 4608 to 4611, and n=11 gives 11993.
            juce::MemoryBlock block (20992, true);
            auto* b = static_cast<juce::uint8*> (block.getData());
            // Byte 0 is the caller's choice, so a test can install a block that differs from the
            // previous one.
            b[0] = first;
            for (int n = 0; n < 12; ++n)
            {
                const juce::int32 v = 1000 * (n + 1) - 7;
                b[4608 + 4 * n] = (juce::uint8) (v >> 24);
                b[4608 + 4 * n + 1] = (juce::uint8) (v >> 16);
                b[4608 + 4 * n + 2] = (juce::uint8) (v >> 8);
                b[4608 + 4 * n + 3] = (juce::uint8) v;
            }
            simulator->setImage (XKalimbreDeviceSimulator::PRESET, block, 70);
        }

        static juce::String md5 (const juce::MemoryBlock& b) { return XDeviceImageFile::Xmd5Text (b.getData(), b.getSize()); }

        XKalimbreDSPDeviceProxy::Ptr dspProxy()
        {
            auto proxy = discover();
            // The result is a null Ptr when discovery returned null or the proxy is not a DSP
            // proxy.
            return XKalimbreDSPDeviceProxy::Ptr (dynamic_cast<XKalimbreDSPDeviceProxy*> (proxy.get()));
        }

        std::unique_ptr<XDSPVelmarParameterID> address (int channel) const
        {
            auto p = std::make_unique<XDSPVelmarParameterID>();
            p->XsetModuleDefinitionName ("EQ");
            p->XsetDSPModType (7);
            p->XsetModulePermID (10);
            p->XsetDSPChannelID ((juce::uint8) channel);
            p->XsetDSPParamID (5);
            p->devicePhysicalID = simulator->deviceID();
            // The proxy key is regenerated after every field is set, so it reflects the channel
            // and device ID.
            p->XregenerateProxyKey();
            return p;
        }

        // This counts the TCP messages with the given command that the simulator has received so
        // far.
        size_t reads (juce::uint16 command) const { return simulator->received (XKalimbreDeviceSimulator::TCP, command).size(); }

        // The installed netlist image, its hash and the schematic text are kept so tests can
        // compare what a proxy reads with what was installed.
        juce::MemoryBlock netlistImage, schematicText;
        juce::String netlistHash;
    };
}
