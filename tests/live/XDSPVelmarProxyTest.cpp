/*
 * Drives XDSPVelmarProxy objects for newer-family parameters against in-process device simulators
 * that record every request they receive, per channel and command. The fixture loads the
 * definition libraries, starts one simulator whose identity goes into a fake newer-family
 * directory, then starts the Orvane service's client and the proxy manager. Tests get proxies from
 * the manager by parameter address, act on them, and inspect what each simulator received.
 * Teardown order matters: LiveTest::TearDown releases the proxies and their workers before the
 * client stops and the simulators are destroyed.
 */
#include "live/LiveTestSupport.h"
#include "live/XDSPVelmarProxy.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XDSPVelmarParameterID.h"
#include "protocols/orvane/XOrvaneService.h"
#include "support/XOrvaneDeviceSimulator.h"

namespace xdspvelmarproxytest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;

    // Own-module parameters of newer-family devices against simulated devices: the service's
    // clients only (no servers), device identities from a fake newer-family manager.
    class XDSPVelmarProxyTest : public LiveTest
    {
    protected:
        // The libraries are loaded before any address is built, and the simulator's identity is
        // entered in the directory before the client and manager start.
        void SetUp() override
        {
            LiveTest::SetUp();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            // Later simulators take other last MAC bytes (0x03 in the subscription test).
            simulator = startSimulator (0x02);
            startOrvaneClientOnFreePorts();
            manager().XstartService();
        }

        // The simulators are destroyed only after the client stops, and the libraries are cleaned
        // up last.
        void TearDown() override
        {
            // The proxies first: the last workers end with the pool.
            LiveTest::TearDown();
            service().XstopClient();
            simulators.clear();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        static XOrvaneService& service() { return XOrvaneService::C_Singleton; }

        // Owns each simulator in simulators and returns a raw pointer that stays valid until
        // TearDown clears the vector. A failed start is only an EXPECT, so the test carries on and
        // fails later.
        Sim* startSimulator (juce::uint8 macEnd)
        {
            Sim::Config config;
            config.mac[5] = macEnd;
            auto simulatorPtr = std::make_unique<Sim> (config);
            EXPECT_TRUE (simulatorPtr->start());
            directory.add (*simulatorPtr->makeIdentity(), true);
            simulators.push_back (std::move (simulatorPtr));
            return simulators.back().get();
        }

        // Fixes the module permanent ID at 3 and puts moduleType and param into the description.
        // The proxy key is regenerated last, and the tests below regenerate it again after
        // changing devicePhysicalID or dspType.
        static std::unique_ptr<XDSPVelmarParameterID> address (const Sim& device, const juce::String& module, juce::uint8 param,
                                                              XOrvaneProcessType process = ORVANE_PROCESS_DSP,
                                                              juce::uint8 moduleType = 0)
        {
            auto a = std::make_unique<XDSPVelmarParameterID>();
            a->dspType = VELMAR_DSP_TYPE_ORVANE;
            a->processType = process;
            a->moduleDefinitionName = module;
            a->modulePermID = 3;
            a->description.moduleType = moduleType;
            a->description.param = param;
            a->devicePhysicalID = device.deviceID();
            a->XregenerateProxyKey();
            return a;
        }

        // The manager's lookup takes a non-const pointer, hence the const_cast.
        XDSPProxy::Ptr proxyFor (const XDSPVelmarParameterID& a)
        {
            return manager().XgetDSPProxyObject ((juce::int64) a.devicePhysicalID, const_cast<XDSPVelmarParameterID*> (&a));
        }

        // Polls for up to 10 s until the reference count is at most 2 and the state is idle. The
        // tests use this as the point where background work on the proxy has ended, before the
        // next request.
        static bool waitForWorkers (XDSPProxy& proxy)
        {
            return XwaitUntil ([&] { return proxy.getReferenceCount() <= 2 && proxy.XgetState() == XDSPProxy::XSTATE_IDLE; }, 10000);
        }

        // The segments of the requests of one command the device got for a target.
        static std::vector<std::string> valuesSent (const Sim& device, VelmarOrvaneCommandID command, const juce::String& target)
        {
            // Collects the value half of every segment addressed to target, across all CONTROL
            // requests of that command in arrival order, so back() is the latest value sent.
            std::vector<std::string> values;
            for (auto& r : device.received (Sim::CONTROL, command))
                for (auto& s : r.segments)
                    if (s.first == target.toStdString())
                        values.push_back (s.second);
            return values;
        }

        FakeDirectory directory { XDeviceProxyDirectory::XNEWER_FAMILY };
        std::vector<std::unique_ptr<Sim>> simulators;
        Sim* simulator = nullptr;
    };
}

// Each case writes a value, checks the text the device got, then reads a device-set text back, for
// each of the three process types.
TEST_F (XDSPVelmarProxyTest, WritesAndReadsPerProcessType)
{
    // Two raw bytes for the binary case's written value.
    juce::MemoryBlock bytes;
    bytes.append ("\x01\xAB", 2);
    struct Case
    {
        const char* module;
        XOrvaneProcessType process;
        juce::var written;
        VelmarOrvaneCommandID writeCommand;
        const char* deviceText;      // what the device then answers to a read
        juce::var read;
    };
    // Plain DSP writes use VelmarOrvaneCommandSet, while control and binary writes use
    // VelmarOrvaneCommandSetStr. The binary read expectation is left empty here and is built at
    // run time.
    const Case cases[] = {
        { "GAIN____", ORVANE_PROCESS_DSP, juce::var (7), VelmarOrvaneCommandSet, "-3", juce::var (-3) },
        { "LIN____C", ORVANE_PROCESS_CTL, juce::var (true), VelmarOrvaneCommandSetStr, "0", juce::var (false) },
        { "NIN____C", ORVANE_PROCESS_CTL, juce::var (2.25), VelmarOrvaneCommandSetStr, "0.5", juce::var (0.5) },
        { "BIN____C", ORVANE_PROCESS_DSP_BINARY, juce::var (bytes), VelmarOrvaneCommandSetStr, "02cd", juce::var() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.module);
        auto a = address (*simulator, c.module, 0, c.process);
        auto proxy = proxyFor (*a);
        ASSERT_NE (proxy, nullptr);
        auto& velmar = static_cast<XDSPVelmarProxy&> (*proxy);
        juce::var value (c.written);
        ASSERT_TRUE (proxy->XupdateNetwork (value, false));
        ASSERT_TRUE (simulator->waitFor ([&] (const Sim& s) { return ! valuesSent (s, c.writeCommand, a->controlString).empty(); }, 10000));
        // The sent text must equal the utility's conversion of the written value under the proxy's
        // data type. For example, true under the LIN case's type must come out as "1", which the
        // final check confirms.
        EXPECT_EQ (valuesSent (*simulator, c.writeCommand, a->controlString).back(),
                   XUtility::XconvertVarDataValueToString (c.written, velmar.XgetValueDataType()).toStdString());
        // Waiting here keeps the write's worker from overlapping the read that follows.
        ASSERT_TRUE (waitForWorkers (*proxy));

        simulator->setValue (a->controlString, c.deviceText);
        // Set offline first, so the online check after the read shows that the read itself
        // restored it.
        proxy->XsetProxyOnlineStatus (false);
        ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
        juce::var expected (c.read);
        // The binary expectation is parsed from deviceText ("02cd") with the binary converter
        // instead of being written out in the table.
        if (c.process == ORVANE_PROCESS_DSP_BINARY)
            XUtility::XconvertStringToVarDataValue (expected, VELMAR_VALUE_BINARY, c.deviceText);
        EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (expected)) << proxy->XgetValue().toString();
        // A device that answered is online and has given a value.
        EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
        EXPECT_TRUE (proxy->XhasReceivedValue());
    }
    // A written boolean goes as "1".
    EXPECT_EQ (valuesSent (*simulator, VelmarOrvaneCommandSetStr, address (*simulator, "LIN____C", 0, ORVANE_PROCESS_CTL)->controlString),
               (std::vector<std::string> { "1" }));
}

// Covers a device unknown to the directory, an unknown process type and an unknown DSP type. Each
// logs its failure and sends nothing.
TEST_F (XDSPVelmarProxyTest, RequestsWithoutIdentityOrWithAnUnknownKindFail)
{
    // A device no manager knows: the null line, and the next request looks again.
    auto unknown = address (*simulator, "GAIN____", 1);
    // 0x1234 matches no simulator, so no identity can be found; the key must be regenerated after
    // the change.
    unknown->devicePhysicalID = 0x1234;
    unknown->XregenerateProxyKey();
    auto proxy = proxyFor (*unknown);
    // The directory's lookup count is recorded so the next request can be shown to look the device
    // up again.
    const int lookups = directory.lookupCount();
    // The command still returns true; the failure shows only in the log and in the missing
    // received value.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_EQ (countInLog ("XDSPVelmarProxy->xDSPRead: Null device ID object or Null parameter ID."), 1);
    EXPECT_FALSE (proxy->XhasReceivedValue());
    // The cache stays null after the failed lookup, which is why each new request repeats it.
    EXPECT_EQ (static_cast<XDSPVelmarProxy&> (*proxy).XgetDeviceIDCache(), nullptr);
    EXPECT_GT (directory.lookupCount(), lookups);
    // Pre-filled with "x", so an empty result shows the method cleared it.
    juce::String text ("x");
    static_cast<XDSPVelmarProxy&> (*proxy).XobtainDSPReadCommandString (text);
    EXPECT_TRUE (text.isEmpty());
    EXPECT_EQ (countInLog ("XDSPVelmarProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID."), 1);

    // Process type 3 and DSP type 2 send nothing and fail, logged.
    auto badProcess = address (*simulator, "GAIN____", 2, (XOrvaneProcessType) 3);
    auto badFamily = address (*simulator, "GAIN____", 3);
    // DSP type 2 matches neither family's value (VELMAR_DSP_TYPE_ORVANE or
    // VELMAR_DSP_TYPE_KALIMBRE).
    badFamily->dspType = (VelmarDSPType) 2;
    badFamily->XregenerateProxyKey();
    for (auto* a : { badProcess.get(), badFamily.get() })
    {
        auto bad = proxyFor (*a);
        juce::var v (5);
        // The update is accepted; the failure happens afterwards, off the calling thread.
        ASSERT_TRUE (bad->XupdateNetwork (v, false));
        // Only the reference count is awaited, because after a failed write the state stays
        // XSTATE_SENDING instead of returning to idle.
        ASSERT_TRUE (XwaitUntil ([&] { return bad->getReferenceCount() <= 2; }, 10000));
        EXPECT_EQ (bad->XgetState(), XDSPProxy::XSTATE_SENDING);
        bad->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER);
        EXPECT_FALSE (bad->XhasReceivedValue());
    }
    // One write and one read per bad proxy give exactly one line of each kind.
    EXPECT_EQ (countInLog ("XDSPVelmarProxy->xDSPWrite: Invalid processor type. Operation aborted!"), 1);
    EXPECT_EQ (countInLog ("XDSPVelmarProxy->xDSPRead: Invalid processor type. Operation aborted!"), 1);
    EXPECT_EQ (countInLog ("XDSPVelmarProxy->xDSPWrite: Invalid DSP type 2. Operation aborted!"), 1);
    EXPECT_EQ (countInLog ("XDSPVelmarProxy->xDSPRead: Invalid DSP type 2. Operation aborted!"), 1);
    // Neither a set nor a get reached the device.
    EXPECT_TRUE (simulator->received (Sim::CONTROL, VelmarOrvaneCommandSet).empty());
    EXPECT_TRUE (simulator->received (Sim::CONTROL, VelmarOrvaneCommandGet).empty());
}

TEST_F (XDSPVelmarProxyTest, AWriteAndAReadOfOneProxyReachTheDeviceOneAfterTheOther)
{
    // With a 300 ms reply delay, the set and get would arrive almost together if they overlapped.
    // The 250 ms threshold checked below leaves 50 ms of slack.
    simulator->setReplyDelay (300);
    auto a = address (*simulator, "GAIN____", 4);
    auto proxy = proxyFor (*a);
    juce::var v (11);
    ASSERT_TRUE (proxy->XupdateNetwork (v, false));
    // Queued right behind the write on the same proxy.
    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (simulator->waitFor ([&] (const Sim& s)
    {
        return s.received (Sim::CONTROL, VelmarOrvaneCommandSet).size() + s.received (Sim::CONTROL, VelmarOrvaneCommandGet).size() == 2;
    }, 10000));
    const auto set = simulator->received (Sim::CONTROL, VelmarOrvaneCommandSet).front();
    const auto get = simulator->received (Sim::CONTROL, VelmarOrvaneCommandGet).front();
    EXPECT_GE (std::abs (set.timeMs - get.timeMs), 250.0);
    ASSERT_TRUE (waitForWorkers (*proxy));
}

TEST_F (XDSPVelmarProxyTest, CommandTextsOfTheParameter)
{
    auto a = address (*simulator, "GAIN____", 5);
    auto proxy = proxyFor (*a);
    juce::String write, read, expectedWrite, expectedRead;
    proxy->XobtainDSPWriteCommandString (juce::var (9), write);
    proxy->XobtainDSPReadCommandString (read);
    auto identity = simulator->makeIdentity();
    juce::String target (a->controlString);
    service().XobtainDSPWriteCommandString (identity.get(), target, 9, expectedWrite);
    service().XobtainDSPReadCommandString (identity.get(), target, expectedRead);
    EXPECT_EQ (write, expectedWrite);
    EXPECT_EQ (read, expectedRead);
    EXPECT_TRUE (write.contains (a->controlString));
    // Building command texts sends nothing to the device.
    EXPECT_TRUE (simulator->received (Sim::CONTROL).empty());
}

TEST_F (XDSPVelmarProxyTest, SubscribedValuesFlowFromTheDeviceAndASweepSendsOneUnsubscribePerDevice)
{
    // A second device, so that the sweep can be checked for one unsubscribe message per device.
    auto* second = startSimulator (0x03);
    std::vector<std::unique_ptr<XDSPVelmarParameterID>> meters;
    std::vector<XDSPProxy::Ptr> proxies;
    for (auto* device : { simulator, second })
        for (juce::uint8 param = 0; param < 2; ++param)
        {
            // Two meters per device: param 0 with module type 1 and param 1 with module type 9, in
            // creation order. meters[2d] and meters[2d+1] therefore belong to device d.
            meters.push_back (address (*device, "METER___", param, ORVANE_PROCESS_DSP, param == 0 ? 1 : 9));
            proxies.push_back (proxyFor (*meters.back()));
            proxies.back()->XaddUse();
            auto& velmar = static_cast<XDSPVelmarProxy&> (*proxies.back());
            // The state change is announced only on the transition from 0 to 1 subscriptions.
            if (velmar.XincrementSubscriptionCount() == 1)
                velmar.XnotifySubscriptionStateChanged (true);
        }
    // A setting of the first device, not subscribable.
    auto setting = address (*simulator, "GAIN____", 0);
    // The setting gets a use but no subscription, so it must not appear among the subscribed
    // targets.
    proxyFor (*setting)->XaddUse();

    // The update connection opens with the subscribed targets; reports reach the proxies.
    auto identity = simulator->makeIdentity();
    juce::String marker ("/Int/Marker");
    juce::Array<juce::String*> markers { &marker };
    ASSERT_TRUE (service().XsendDSPSubscriptionMessage (identity.get(), markers));
    // Two subscribe messages on the UPDATE channel are awaited. The first, opening the connection,
    // must carry exactly the first device's two meter targets and not the setting.
    ASSERT_TRUE (simulator->waitForCount (Sim::UPDATE, VelmarOrvaneCommandSubscribe, 2, 10000));
    const auto startup = simulator->received (Sim::UPDATE, VelmarOrvaneCommandSubscribe).front();
    ASSERT_EQ (startup.segments.size(), 2u);
    EXPECT_EQ (startup.segments[0].first, meters[0]->controlString.toStdString());
    EXPECT_EQ (startup.segments[1].first, meters[1]->controlString.toStdString());
    // One report carries both meters' values; each proxy picks out its own.
    ASSERT_TRUE (simulator->pushUpdate ({ { meters[0]->controlString, "-40" }, { meters[1]->controlString, "-41" } }));
    ASSERT_TRUE (XwaitUntil ([&] { return proxies[1]->XgetValue().equalsWithSameType (-41); }, 10000));
    EXPECT_TRUE (proxies[0]->XgetValue().equalsWithSameType (-40));
    EXPECT_TRUE (proxies[0]->XhasReceivedValue());

    // Every control goes: one sweep, one message per device with that device's targets.
    for (auto& proxy : proxies)
        proxy->XreleaseUse();
    // The setting's Ptr was never kept, so its use is released through the manager's
    // existing-proxy lookup.
    manager().XgetExistingDSPProxyObject ((juce::int64) simulator->deviceID(), setting.get())->XreleaseUse();
    proxies.clear();
    // A single timer tick removes every device, since no proxy is in use any more.
    manager().XtimerCallback();
    EXPECT_EQ (manager().XgetNumDevices(), 0);
    // Each device gets exactly one unsubscribe, listing its own two meters in creation order.
    for (size_t d = 0; d < 2; ++d)
    {
        auto* device = simulators[d].get();
        ASSERT_TRUE (device->waitForCount (Sim::UPDATE, VelmarOrvaneCommandUnsubscribe, 1, 10000));
        const auto withdrawn = device->received (Sim::UPDATE, VelmarOrvaneCommandUnsubscribe);
        ASSERT_EQ (withdrawn.size(), 1u);
        ASSERT_EQ (withdrawn[0].segments.size(), 2u);
        EXPECT_EQ (withdrawn[0].segments[0].first, meters[d * 2]->controlString.toStdString());
        EXPECT_EQ (withdrawn[0].segments[1].first, meters[d * 2 + 1]->controlString.toStdString());
    }
}

} // namespace xdspvelmarproxytest
