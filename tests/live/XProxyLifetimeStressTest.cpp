/*
 * Stress tests for the lifetime of DSP proxies while several threads use them. The first test
 * drives the proxy manager against a device simulator. Two threads send data reports, one relays
 * device-pushed updates, and one keeps removing and re-adding the device's identity. Meanwhile the
 * main loop attaches, writes to, subscribes and releases proxies and ticks the manager and pool
 * timers; once everything stops, one sweep must leave no devices. The second test serves a custom
 * generic protocol to a local TCP peer and replaces the protocol library again and again during
 * writes and reports. TearDown stops both services and clears the release handler and the
 * libraries.
 */
#include "live/LiveTestSupport.h"
#include "live/XDSPVelmarProxy.h"
#include "live/XDSPGenericProxy.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/orvane/XOrvaneService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "support/XGenericDevicePeer.h"
#include <random>
#include <thread>

namespace xproxylifetimestresstest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;
    // modulePermID is n / 100, so the 300 targets span modules 0 to 2 with params 0 to 99 in each.
    constexpr int C_targets = 300;
    constexpr int C_runMs = 3000;

    // For example, n = 205 gives module 2, param 5 and moduleType 0, because 205 % 3 is 1. The key
    // is regenerated after the fields are set, so proxyKey reflects them.
    std::unique_ptr<XDSPVelmarParameterID> xtarget (juce::uint64 device, int n)
    {
        auto a = std::make_unique<XDSPVelmarParameterID>();
        a->dspType = VELMAR_DSP_TYPE_ORVANE;
        a->moduleDefinitionName = "STRESS__";
        a->modulePermID = (juce::uint16) (n / 100);
        // Every third one is a meter, reported by subscription.
        a->description.moduleType = n % 3 == 0 ? 1 : 0;
        a->description.param = (juce::uint8) (n % 100);
        a->devicePhysicalID = device;
        a->XregenerateProxyKey();
        return a;
    }

    class XProxyLifetimeStressTest : public LiveTest
    {
    protected:
        void TearDown() override
        {
            LiveTest::TearDown();
            XOrvaneService::C_Singleton.XstopClient();
            auto& generic = XGenericDSPService::C_Singleton;
            generic.XstopService();
            // The service thread is given up to 10 s to stop before its clients are removed.
            generic.stopThread (10000);
            generic.XremoveClients();
            XDefinitionLibraryManager::C_Singleton.XsetGenericProtocolReleaseHandler (nullptr);
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }
    };
}

TEST_F (XProxyLifetimeStressTest, ReportsControlsSweepsWritesAndReplacedIdentitiesTogether)
{
    Sim simulator;
    ASSERT_TRUE (simulator.start());
    FakeDirectory directory (XDeviceProxyDirectory::XNEWER_FAMILY);
    auto identity = simulator.makeIdentity();
    // The simulator's identity is listed as online in the fake newer-family directory.
    directory.add (*identity, true);
    const auto device = (juce::int64) simulator.deviceID();

    XOrvaneServiceSettings settings;
    settings.clientTimings.replyTimeoutMs = 3000;
    XOrvaneService::C_Singleton.XsetSettings (settings);
    XOrvaneService::C_Singleton.XstartClient();
    manager().XstartService();

    // The keys are copied into a plain vector up front, so the report threads only read prepared
    // values.
    std::vector<std::unique_ptr<XDSPVelmarParameterID>> targets;
    std::vector<juce::int64> keys;
    for (int n = 0; n < C_targets; ++n)
    {
        targets.push_back (xtarget ((juce::uint64) device, n));
        keys.push_back ((juce::int64) targets.back()->proxyKey);
    }
    // The update connection, so that the device's Updates come in through the service.
    juce::String marker ("/Int/Marker");
    juce::Array<juce::String*> markers { &marker };
    // Subscribing to a marker path opens the update connection that the simulator's pushed Updates
    // come back through.
    ASSERT_TRUE (XOrvaneService::C_Singleton.XsendDSPSubscriptionMessage (identity.get(), markers));

    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;
    // Reports straight from two network-like threads, for every target.
    for (int t = 0; t < 2; ++t)
        threads.emplace_back ([&, t]
        {
            // Thread 0 reports the even targets and thread 1 the odd ones. The value cycles
            // through 0 to 49 by round.
            for (int round = 0; ! stop; ++round)
                for (int n = t; n < C_targets && ! stop; n += 2)
                {
                    juce::String value (round % 50);
                    manager().XDSPOrvaneDataUpdated (device, keys[(size_t) n], value);
                }
        });
    // Updates pushed by the device.
    threads.emplace_back ([&]
    {
        for (int round = 0; ! stop; ++round)
        {
            std::vector<std::pair<juce::String, juce::String>> segments;
            // Each round pushes every 20th target starting at round % 20, which is 15 segments,
            // then sleeps 2 ms.
            for (int n = round % 20; n < C_targets; n += 20)
                segments.push_back ({ targets[(size_t) n]->controlString, juce::String (round) });
            simulator.pushUpdate (segments);
            juce::Thread::sleep (2);
        }
    });
    // The device's proxy is replaced now and then: identities cleared while requests use them.
    threads.emplace_back ([&]
    {
        // The identity goes missing and comes back between the two cache clears, so requests in
        // flight may find it absent or cached from an earlier add.
        while (! stop)
        {
            directory.remove ((juce::uint64) device);
            manager().XclearAllProxyObjectDeviceIDCache (device);
            directory.add (*identity, true);
            manager().XupdateDSPProxyOnlineStatus (device, true);
            manager().XclearAllProxyObjectDeviceIDCache (device);
            juce::Thread::sleep (1);
        }
    });

    // The message thread: controls attach, write and detach, subscriptions come and go, the
    // network ticks run the sweep and the pool's housekeeping.
    std::mt19937 random (21);
    // A null slot means the test holds no proxy for that target; a random pick either attaches a
    // proxy or releases the one held.
    std::vector<XDSPProxy::Ptr> attached ((size_t) C_targets);
    const auto end = juce::Time::getMillisecondCounter() + C_runMs;
    int writes = 0;
    // For the run's time and at least a hundred writes, however slow the machine.
    while (juce::Time::getMillisecondCounter() < end || writes <= 100)
    {
        for (int step = 0; step < 40; ++step)
        {
            const auto n = (size_t) (random() % C_targets);
            auto& slot = attached[n];
            if (slot == nullptr)
            {
                slot = manager().XgetDSPProxyObject (device, targets[n].get());
                ASSERT_NE (slot, nullptr);
                slot->XaddUse();
                auto& velmar = static_cast<XDSPVelmarProxy&> (*slot);
                // Only meters subscribe, and only the first subscriber (count 1) announces it; the
                // matching announcement below fires when the count falls back to 0.
                if (targets[n]->description.moduleType == 1 && velmar.XincrementSubscriptionCount() == 1)
                    velmar.XnotifySubscriptionStateChanged (true);
                juce::var value ((int) (random() % 1000));
                // Each write passes a random value and one of 100, 200 or 300 as its last
                // argument.
                slot->XupdateNetwork (value, false, 100 + (int) (random() % 3) * 100);
                ++writes;
            }
            else
            {
                auto& velmar = static_cast<XDSPVelmarProxy&> (*slot);
                if (targets[n]->description.moduleType == 1 && velmar.XdecrementSubscriptionCount() == 0)
                    velmar.XnotifySubscriptionStateChanged (false);
                (void) slot->XgetValue();
                slot->XreleaseUse();
                slot = nullptr;
            }
        }
        // Once per 40 steps, the manager's sweep and the pool's housekeeping run, and posted
        // messages are delivered.
        manager().XtimerCallback();
        pool().XtimerCallback();
        XdeliverPostedMessages();
    }
    // The workers must stop before the leftover uses are released and the pool is shut down.
    stop = true;
    for (auto& t : threads)
        t.join();
    EXPECT_GT (writes, 100);

    for (auto& slot : attached)
        if (slot != nullptr)
        {
            slot->XreleaseUse();
            slot = nullptr;
        }
    // Once the workers are done, one sweep leaves nothing.
    XProxyProcessorPool::XshutdownInstance();
    XDSPProxy::C_needDSPProxyCleanup = true;
    manager().XtimerCallback();
    EXPECT_EQ (manager().XgetNumDevices(), 0);
    // More than ten command-set messages must have reached the simulator's control side.
    EXPECT_GT (simulator.received (Sim::CONTROL, VelmarOrvaneCommandSet).size(), 10u);
}

TEST_F (XProxyLifetimeStressTest, GenericWritesWhileTheProtocolLibraryIsReplaced)
{
    XGenericDevicePeer::Config config;
    config.tcpStopByte = 0x0D;
    // The peer frames TCP messages by the 0x0D stop byte, and -1 turns its UDP side off.
    config.udpPort = -1;
    XGenericDevicePeer peer (config);
    ASSERT_TRUE (peer.start());
    auto file = XTestEnvironment::home().getChildFile ("ConfigXML").getChildFile ("CustomGenericProtocolConf.xml");
    file.getParentDirectory().createDirectory();
    // This writes a one-definition custom library, ID 2500001, whose remote port is the peer's TCP
    // port, into the test home's ConfigXML folder.
    ASSERT_TRUE (file.replaceWithText (
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n<VELMAR_HEADER XML_TYPE=\"4\">\n</VELMAR_HEADER>\n<LIBRARY>\n"
        "<DEFINITION ID=\"2500001\" NAME=\"Lights\" CUSTOM=\"TRUE\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\""
        " REMOTE_PORT=\"" + juce::String (peer.tcpPort()) + "\"><KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"1\"/>"
        "<MSG ID=\"1\"><FIELD FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/><FIELD FIELD_D_TYPE=\"10\" IS_PROXY=\"TRUE\">"
        "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"05\" VALUE_WIDTH=\"1\"/></FIELD_PROXY></FIELD>"
        "<FIELD FIELD_D_TYPE=\"10\" IS_VALUE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"0d\"/></MSG>"
        "</DEFINITION>\n</LIBRARY>\n</VELMAR>\n"));
    auto& definitions = XDefinitionLibraryManager::C_Singleton;
    definitions.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
    // When the library releases its protocol definitions, the service drops its descriptions and
    // the proxy manager, if loaded, rebuilds its generic description.
    definitions.XsetGenericProtocolReleaseHandler ([]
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
    // The definition is looked up again on every call, so after a replacement it registers
    // whichever definition the library then returns.
    auto registerProtocol = [&]
    {
        auto* definition = dynamic_cast<XGenericProtocolDefinition*> (definitions.XgetDefinition (2500001u));
        juce::String ip ("127.0.0.1"), error;
        if (definition != nullptr)
            service.XregisterGenericProtocolProcessing (ip, &definition->protocolDescription, nullptr, error);
    };
    registerProtocol();

    std::vector<XDSPProxy::Ptr> proxies;
    std::vector<std::unique_ptr<XDSPGenericParameterID>> addresses;
    // Channels 10 to 29 give 20 proxies; the reporter uses channels 40 + round % 30, that is 40 to
    // 69, so its reports never address these.
    for (juce::uint8 channel = 10; channel < 30; ++channel)
    {
        auto id = std::make_unique<XDSPGenericParameterID>();
        if (auto* definition = dynamic_cast<XGenericProtocolDefinition*> (definitions.XgetDefinition (2500001u)))
            definition->protocolDescription.XinitializeParameterIDData (id.get());
        id->ipAddress = "127.0.0.1";
        id->protocolID = 2500001;
        id->writeMsgID = 1;
        id->keyAttributes.XreplaceAttribute (0, GENERIC_ATTR_UINT8, &channel, 1);
        id->XregenerateProxyKey();
        proxies.push_back (manager().XgetDSPProxyObject ((juce::int64) id->XgetDevicePhysicalID(), id.get()));
        // Each proxy keeps one use held by the test until the end.
        proxies.back()->XaddUse();
        addresses.push_back (std::move (id));
    }

    // Writes from the message thread and reports creating proxies on another thread, while
    // the library is replaced again and again.
    std::atomic<bool> stop { false };
    std::thread reporter ([&]
    {
        for (int round = 0; ! stop; ++round)
        {
            XDSPGenericParameterID id;
            id.ipAddress = "127.0.0.1";
            id.protocolID = 2500001;
            id.writeMsgID = 1;
            const auto channel = (juce::uint8) (40 + round % 30);
            id.keyAttributes.XappendAttribute (GENERIC_ATTR_UINT8, &channel, 1);
            id.XregenerateProxyKey();
            juce::var value (round);
            manager().XDSPGenericDataUpdated (&id, value, true);
        }
    });
    // The reporter ends with the test, also when an assertion ends it early.
    struct Ending
    {
        std::atomic<bool>& flag;
        std::thread& thread;
        ~Ending() { flag = true; if (thread.joinable()) thread.join(); }
    } ending { stop, reporter };
    const auto end = juce::Time::getMillisecondCounter() + C_runMs;
    int value = 0;
    // Holds the last value written to each proxy; values run from 1 to 199 and wrap to 0.
    std::vector<juce::var> written (proxies.size());
    auto writeAll = [&]
    {
        for (size_t i = 0; i < proxies.size(); ++i)
        {
            written[i] = ++value % 200;
            proxies[i]->XupdateNetwork (written[i], false);
        }
    };
    // No write pending or being sent, and no worker holding a proxy (the test and the map do).
    auto allIdle = [&]
    {
        manager().XtimerCallback();
        pool().XtimerCallback();
        for (auto& proxy : proxies)
            if (proxy->XgetState() != XDSPProxy::XSTATE_IDLE || proxy->getReferenceCount() > 2)
                return false;
        return true;
    };
    auto states = [&]
    {
        juce::String text;
        for (auto& proxy : proxies)
            text << (int) proxy->XgetState() << ":" << proxy->XgetValue().toString() << " ";
        return text;
    };
    // For the run's time, and at least two rounds however slow the machine.
    for (int round = 1; juce::Time::getMillisecondCounter() < end || round <= 2; ++round)
    {
        SCOPED_TRACE (round);
        // These writes race the library's replacement: some are sent, some go with the library.
        writeAll();
        // The library is replaced, and the service thread is restarted with its stop flag cleared.
        definitions.XreInitializeGenericProtocolDefinition();
        service.stopThread (10000);
        service.XstartClient();
        service.XsetStopFlag (false);
        service.startThread();

        // Writes made before the protocol is registered again are lost. No proxy stays stuck
        // in a write: each is idle again showing the device's value (the protocol has no read
        // message to read it back with), not the lost one ...
        writeAll();
        // Waits up to 30 s, pumping messages, until every proxy is idle.
        ASSERT_TRUE (XpumpMessageLoopUntil (allIdle, 30000)) << states();
        for (size_t i = 0; i < proxies.size(); ++i)
        {
            EXPECT_FALSE (proxies[i]->XgetValue().equalsWithSameType (written[i])) << i;
            EXPECT_TRUE (proxies[i]->XgetValue().equalsWithSameType (proxies[i]->XgetDeviceValue())) << i;
        }
        // ... and takes the device's reports again.
        for (size_t i = 0; i < proxies.size(); ++i)
        {
            // Each value is unique to its round and proxy; round 1, proxy 3 gives 1103.
            juce::var reported (1000 + round * 100 + (int) i);
            manager().XDSPGenericDataUpdated (addresses[i].get(), reported, false);
            EXPECT_TRUE (proxies[i]->XgetValue().equalsWithSameType (reported)) << i;
        }

        // Writes made once the protocol is registered reach the peer before the library goes again.
        registerProtocol();
        // The TCP count is taken before the writes, so the wait below requires at least 20 new
        // messages, one per proxy.
        const auto arrived = peer.count (XGenericDevicePeer::TCP);
        writeAll();
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return allIdle() && peer.count (XGenericDevicePeer::TCP) >= arrived + proxies.size(); }, 30000))
            << states() << peer.count (XGenericDevicePeer::TCP) - arrived << " arrived";
        for (size_t i = 0; i < proxies.size(); ++i)
            EXPECT_TRUE (proxies[i]->XgetValue().equalsWithSameType (written[i])) << i;
    }
    stop = true;
    reporter.join();
    for (auto& proxy : proxies)
    {
        // After all the replacements, every proxy must still be bound before its last use is
        // released.
        EXPECT_TRUE (static_cast<XDSPGenericProxy&> (*proxy).XisBound());
        proxy->XreleaseUse();
    }
}

} // namespace xproxylifetimestresstest
