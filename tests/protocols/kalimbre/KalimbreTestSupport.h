/*
 * Shared helpers for Kalimbre service tests. They include thread-safe listeners that record every
 * callback, builders for a parameter address, a seeded byte pattern and settings on free ports. A
 * fixture runs a private service against a simulated device on loopback. SetUp installs a system
 * device in the process settings, starts the simulator and points the settings at it. Each test
 * then calls startService, which creates the service, attaches both listeners, and starts its
 * client and then the service. TearDown undoes these in reverse, so the service is gone before the
 * system device is released.
 */
#pragma once
#include <gtest/gtest.h>
#include "network/NetworkTestSupport.h"
#include "support/XKalimbreDeviceSimulator.h"
#include "support/TestEnvironment.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "network/XTCPClient.h"
#include <vector>

// Records what the older-family service tells its device listeners.
struct KalimbreDeviceListener : XKalimbreDeviceServiceListener
{
    struct Progress { bool first, last; juce::String text; double fraction; };

    // Callbacks arrive on service threads while the test reads on its own thread, so every
    // container here is touched under this lock; mutable lets the const readers take it.
    mutable juce::CriticalSection lock;
    std::vector<std::pair<juce::uint64, juce::uint16>> heartbeats;
    // Each info is kept as its own copy of the identity passed to the callback.
    std::vector<std::unique_ptr<XKalimbreDeviceID>> infos;
    std::vector<Progress> progress;
    std::vector<juce::uint64> presetRecalls, netlistRenewals, udpResults;
    std::vector<bool> flashes;
    int reloads = 0, firmwareLoads = 0;

    void XDeviceHeartBeatReceived (juce::uint64 id, juce::uint16 status) override
    {
        const juce::ScopedLock sl (lock);
        heartbeats.emplace_back (id, status);
    }
    void XDeviceLocalProgressUpdate (juce::uint64, bool first, bool last, const juce::String& text, double fraction) override
    {
        const juce::ScopedLock sl (lock);
        progress.push_back ({ first, last, text, fraction });
    }
    void XDeviceInfoReceived (juce::uint64, XDeviceID* identity, bool) override
    {
        const juce::ScopedLock sl (lock);
        auto copy = std::make_unique<XKalimbreDeviceID>();
        copy->XcopyFromIDObject (identity, false);
        infos.push_back (std::move (copy));
    }
    void XDevicePresetRecalled (juce::uint64 id) override { const juce::ScopedLock sl (lock); presetRecalls.push_back (id); }
    void XDeviceNetlistRenewed (juce::uint64 id) override { const juce::ScopedLock sl (lock); netlistRenewals.push_back (id); }
    void XConfigReLoadReceived() override { const juce::ScopedLock sl (lock); ++reloads; }
    void XAndroidFirmwareLoadReceived() override { const juce::ScopedLock sl (lock); ++firmwareLoads; }
    void XDeviceFlashActionReceived (bool on) override { const juce::ScopedLock sl (lock); flashes.push_back (on); }
    void XDeviceUDPTestResultReceived (juce::uint64 id) override { const juce::ScopedLock sl (lock); udpResults.push_back (id); }

    // Reads a vector's size under the lock; pass one of this object's own vectors.
    template <typename T>
    size_t count (const std::vector<T>& v) const { const juce::ScopedLock sl (lock); return v.size(); }
    // Returns a copy, so the caller can inspect it while callbacks keep arriving.
    std::vector<Progress> progressSnapshot() const { const juce::ScopedLock sl (lock); return progress; }
};

// Records parameter values; interested in every device unless told otherwise.
struct KalimbreDSPListener : XKalimbreDSPServiceListener
{
    struct Value { juce::uint64 device; juce::String module; int moduleID, channel, param; juce::int32 value; };

    mutable juce::CriticalSection lock;
    std::vector<Value> values;
    // Atomics instead of the lock, since the query callback only counts and reads a flag.
    std::atomic<int> queries { 0 };
    std::atomic<bool> interested { true };

    void XDSPKalimbreDataUpdated (juce::uint64 device, XDSPVelmarParameterID* p, juce::int32 value) override
    {
        const juce::ScopedLock sl (lock);
        values.push_back ({ device, p->XgetModuleDefinitionName(), p->XgetModulePermID(), p->XgetDSPChannelID(), p->XgetDSPParamID(), value });
    }
    void XDSPQueryInterestedInDevice (juce::uint64, bool& answer) override
    {
        ++queries;
        // Only ever sets answer to true, so with interested false the answer stays as the service
        // passed it in.
        if (interested)
            answer = true;
    }
    size_t count() const { const juce::ScopedLock sl (lock); return values.size(); }
    std::vector<Value> snapshot() const { const juce::ScopedLock sl (lock); return values; }
};

// Builds a parameter address from module name, type, permanent id, channel, aux and parameter
// numbers. It regenerates the proxy key after every field is set.
inline std::unique_ptr<XDSPVelmarParameterID> kalimbreAddress (const char* name, juce::uint8 type, juce::uint16 id,
                                                               juce::uint8 channel, juce::uint8 aux, juce::uint8 param)
{
    auto p = std::make_unique<XDSPVelmarParameterID>();
    p->XsetModuleDefinitionName (juce::String (name));
    p->XsetDSPModType (type);
    p->XsetModulePermID (id);
    p->XsetDSPChannelID (channel);
    p->XsetDSPAuxID (aux);
    p->XsetDSPParamID (param);
    p->XregenerateProxyKey();
    return p;
}

// The same size and seed always give the same bytes, so an image's contents are repeatable across
// runs.
inline juce::MemoryBlock kalimbrePattern (size_t size, int seed)
{
    juce::MemoryBlock block (size);
    juce::Random random (seed);
    for (size_t i = 0; i < size; ++i)
        static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) random.nextInt (256);
    return block;
}

// Service settings on free ports with short waits.
inline XKalimbreServiceSettings XkalimbreTestSettings()
{
    XKalimbreServiceSettings settings;
    settings.udpPort = XfreeUdpPort();
    settings.udpFilteredPort = XfreeUdpPort();
    settings.udpExtraPort = XfreeUdpPort();
    settings.serverTcpPort = XfreeTcpPort();
    // Short busy wait and a 3 s reply wait; tests that need another reply timeout change settings
    // before startService.
    settings.busyWaitMs = 200;
    settings.replyTimeoutMs = 3000;
    return settings;
}

// A simulated device that sends to the service's UDP port; the settings then send to it.
// Null when it could not start.
inline std::unique_ptr<XKalimbreDeviceSimulator> XstartKalimbreSimulator (XKalimbreServiceSettings& settings)
{
    XKalimbreDeviceSimulator::Config config;
    // The simulator sends to the service's UDP port; its own TCP and UDP ports are then written
    // back into settings so the service addresses it.
    config.runtimeUdpPort = settings.udpPort;
    auto simulator = std::make_unique<XKalimbreDeviceSimulator> (config);
    if (! simulator->start())
        return nullptr;
    settings.deviceTcpPort = simulator->tcpPort();
    settings.deviceUdpPort = simulator->udpPort();
    return simulator;
}

// A service (not the process singleton) and a simulated device on loopback, on free ports.
class KalimbreServiceFixture : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Set before any thread runs: the log reads it on every thread.
        XSystemSetting::C_Singleton.logToFile = logToFile;
        // A fresh system device for each test; its MAC serves as the runtime side's address in
        // frames the tests build.
        XSystemSetting::C_Singleton.systemDevice.reset (new XOrvaneDeviceID());
        system = XSystemSetting::C_Singleton.systemDevice.get();
        const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
        std::memcpy (system->mac, mac, 6);
        system->deviceID = 0x02000A4D0001ull;
        system->name = "Runtime";

        settings = XkalimbreTestSettings();
        // The simulator starts first and fills the device ports into settings; if it fails, the
        // fatal assert ends SetUp and gtest skips the test body.
        simulator = XstartKalimbreSimulator (settings);
        ASSERT_NE (simulator, nullptr);
        // The device's identity as the service sees it, passed to every command.
        device = simulator->makeIdentity();
    }

    // Settings are applied here, so tests change settings before calling this.
    void startService (bool tcpServer = false, bool announce = false)
    {
        service = std::make_unique<XKalimbreService>();
        service->XsetSettings (settings);
        service->XaddDeviceServiceListener (&deviceListener);
        service->XaddDSPServiceListener (&dspListener);
        service->XstartClient();
        juce::Array<int> failed;
        // The client starts before the service. XstartService must return true and leave failed
        // empty.
        ASSERT_TRUE (service->XstartService (system, tcpServer, announce, failed));
        EXPECT_TRUE (failed.isEmpty());
    }

    void TearDown() override
    {
        // Tests that never called startService have no service to stop.
        if (service != nullptr)
        {
            service->XstopService();
            service->stopThread (10000);
            service->XstopClient();
            service.reset();
        }
        if (simulator != nullptr)
            simulator->stop();
        // Clears the message-level pointer to the system device before the device itself is
        // released.
        XKalimbreMessage::C_systemDevice = nullptr;
        XSystemSetting::C_Singleton.systemDevice.reset();
        NetworkTest::TearDown();
    }

    // Waits until a dropped connection of the service's client is gone (the tick removes it).
    bool waitForNoConnection()
    {
        auto client = service->XgetTCPClient();
        // Pumps the message loop for up to 5 s until the client reports no connections; false when
        // that time runs out.
        return XpumpMessageLoopUntil ([&] { return client->XgetConnectionCount() == 0; }, 5000);
    }

    bool logToFile = true;
    XKalimbreServiceSettings settings;
    XDeviceID* system = nullptr;
    std::unique_ptr<XKalimbreDeviceSimulator> simulator;
    std::unique_ptr<XKalimbreDeviceID> device;
    std::unique_ptr<XKalimbreService> service;
    KalimbreDeviceListener deviceListener;
    KalimbreDSPListener dspListener;
};
