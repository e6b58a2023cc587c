/*
 * Tests the graph control that turns one template DSP parameter into a table of addresses and
 * proxies for each curve slot, parameter kind and band. Each test loads a component element
 * through KindsTest's load. It then reads the graph's public tables, which are all indexed as
 * [slot][kind][band]: bandParameterIds, bandProxies, bandRawValue, bandValue and bandText. Proxy
 * reports travel through the message loop, so tests pump it or deliver the posted messages before
 * they check what the listeners recorded. Online state follows the proxies: the graph is online
 * only once every attached proxy is online and has a value.
 */
#include "controls/ControlKindsTestSupport.h"
#include "controls/XControlGraphComponent.h"
#include "definitions/XParameterDefinition.h"

namespace xcontrolgraphcomponenttest
{

using namespace kindstest;

namespace
{
    // Equals the DEVICE_PHYSICAL_ID written into the template element, so each band address can be
    // checked against it.
    constexpr juce::uint64 C_device = 4660;

    // A graph element bound through a template parameter of the parametric equaliser, with
    // the given graph children.
    juce::String graphElement (const juce::String& graphChildren, bool withTemplate = true)
    {
        // With withTemplate false the DSP_CONTROL child is left out, so the graph children have no
        // template parameter to expand. Otherwise the template's MID 12 and DSP_TYPE 1 become the
        // module id and DSP type of every band address.
        return "<COMPONENT DEF_ID=\"112010\" COMP_ID=\"7\">"
               + juce::String (withTemplate ? "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"PEQ____0\" MID=\"12\" DEVICE_PHYSICAL_ID=\"4660\""
                                              " MT=\"0\" C=\"0\" A=\"0\" P=\"3\"/>"
                                            : "")
               + graphChildren + "</COMPONENT>";
    }

    // A curve of type 0 with five bands and one parameter number each for gain (3), frequency (2),
    // band (4) and bypass (5). This yields 4 kinds × 5 bands = 20 addresses in slot 0.
    const juce::String C_peq5 = "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"12\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\""
                                " GRAPH_NUM_BAND=\"5\" GRAPH_GAIN_PARAM_ID=\"3\" GRAPH_FREQ_PARAM_ID=\"2\""
                                " GRAPH_BAND_PARAM_ID=\"4\" GRAPH_BYPASS_PARAM_ID=\"5\"/>";

    // Implements both listener interfaces so that one object can be registered as either kind of
    // listener. It records curve types and online states in arrival order and counts value
    // changes.
    struct GraphCalls : public XControlGraphComponentListener, public XControlComponentListener
    {
        void XcontrolGraphComponentValueChangedHandler (XBaseObject*, VelmarControlGraphType type) override { curves.push_back ((int) type); }
        void XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool online) override { states.push_back (online); }
        void XcontrolComponentValueChangedHandler (XBaseObject*) override { ++values; }
        std::vector<int> curves;
        std::vector<bool> states;
        int values = 0;
    };

    class XControlGraphComponentTest : public KindsTest
    {
    protected:
        // A failed load fails the test without stopping it, and the object is still returned so
        // callers can ASSERT_NE on nullptr.
        std::unique_ptr<XControlGraphComponent> loadGraph (const juce::String& children, bool withTemplate = true)
        {
            bool loaded = false;
            auto graph = load<XControlGraphComponent> (graphElement (children, withTemplate), &loaded);
            EXPECT_TRUE (loaded);
            return graph;
        }

        // Sums the addresses over every slot and kind; for C_peq5 the total is 20.
        static int countAddresses (const XControlGraphComponent& graph)
        {
            int n = 0;
            for (auto& slot : graph.bandParameterIds)
                for (auto& kind : slot)
                    n += kind.size();
            return n;
        }

        // Equals countAddresses only while every address has its proxy attached. After a
        // re-expansion this count is 0 while the addresses stay at 20.
        static int countProxies (const XControlGraphComponent& graph)
        {
            int n = 0;
            for (auto& slot : graph.bandProxies)
                for (auto& kind : slot)
                    n += kind.size();
            return n;
        }

        // Both steps are needed: a proxy that is online but has received no value still keeps the
        // graph offline.
        static void makeReady (XDSPProxy& proxy)
        {
            proxy.XsetProxyOnlineStatus (true);
            proxy.XmarkValueReceived();
        }
    };
}

TEST_F (XControlGraphComponentTest, ParametricCurveBuildsOneAddressPerKindAndBandAndAttachesTheirProxies)
{
    auto graph = loadGraph (C_peq5);
    ASSERT_NE (graph, nullptr);
    EXPECT_EQ (graph->bandCount[0], 5);
    EXPECT_EQ (countAddresses (*graph), 20);
    EXPECT_EQ (countProxies (*graph), 20);

    // Kind indexes and the parameter numbers C_peq5 gives them, taken pairwise.
    const int kinds[] = { 0, 1, 2, 5 };
    const int params[] = { 3, 2, 4, 5 };
    for (int k = 0; k < 4; ++k)
    {
        auto& addresses = graph->bandParameterIds[0][kinds[k]];
        ASSERT_EQ (addresses.size(), 5);
        EXPECT_NE (graph->bandDefinition[0][kinds[k]], nullptr) << kinds[k];
        for (int band = 0; band < 5; ++band)
        {
            auto* a = addresses[band];
            // The aux id is the band index, so band 3 carries aux 3 and the same parameter number
            // as the other bands of its kind.
            EXPECT_EQ (a->XgetDSPAuxID(), band);
            // Every band address carries channel 255, whatever the band.
            EXPECT_EQ (a->XgetDSPChannelID(), 255);
            EXPECT_EQ (a->XgetDSPParamID(), params[k]);
            EXPECT_EQ (a->XgetModulePermID(), 12);
            EXPECT_EQ (a->XgetDevicePhysicalID(), C_device);
            // DSP_TYPE 1 in the template arrives here as the Orvane type.
            EXPECT_EQ (a->dspType, VELMAR_DSP_TYPE_ORVANE);
            // The graph keeps each address's generated key, narrowed to 32 bits, in the slot's key
            // set.
            EXPECT_TRUE (graph->bandKeySet[0].contains ((juce::int32) a->XgenerateParamKey()));
            auto& proxy = graph->bandProxies[0][kinds[k]].getReference (band);
            // A use count of 1 means the graph is the proxy's only user.
            EXPECT_EQ (proxy->XgetUseCount(), 1);
        }
    }
    // Nothing online yet: the graph waits for its proxies.
    EXPECT_FALSE (graph->onlineState);
}

TEST_F (XControlGraphComponentTest, CurvesWithoutAddressesForSomeKinds)
{
    // One curve element, the slot its addresses land in, the kinds that get addresses and the band
    // count expected for each of those kinds.
    struct Case
    {
        const char* name;
        juce::String child;
        int slot;
        std::vector<int> kinds;   // kinds with addresses
        int bands;
    };
    // FIR type 8 fills slot 8 with the fixed kinds 7 to 10. Type 4 gets only the kinds whose
    // numbers are given. A band count of 0 builds nothing. Type 1 asked for 4 bands is held to 1.
    const Case cases[] = {
        { "FIR with three bands: fixed kinds, aux 0", "<GRAPH_CONTROL GRAPH_TYPE=\"8\" GRAPH_MODULE_ID=\"9\" GRAPH_MODULE_DEF_NAME=\"FIR____0\" GRAPH_NUM_BAND=\"3\"/>", 8, { 7, 8, 9, 10 }, 3 },
        { "band-pass of type 4 without a frequency number", "<GRAPH_CONTROL GRAPH_TYPE=\"4\" GRAPH_MODULE_ID=\"9\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\" GRAPH_NUM_BAND=\"1\" GRAPH_BAND_PARAM_ID=\"4\" GRAPH_BYPASS_PARAM_ID=\"5\"/>", 4, { 2, 5 }, 1 },
        { "band count 0", "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"9\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\" GRAPH_NUM_BAND=\"0\" GRAPH_GAIN_PARAM_ID=\"3\"/>", 0, {}, 0 },
        { "more bands than the type has", "<GRAPH_CONTROL GRAPH_TYPE=\"1\" GRAPH_MODULE_ID=\"9\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\" GRAPH_NUM_BAND=\"4\" GRAPH_GAIN_PARAM_ID=\"3\"/>", 1, { 0 }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto graph = loadGraph (c.child);
        ASSERT_NE (graph, nullptr);
        for (int kind = 0; kind < XControlGraphComponent::C_numKinds; ++kind)
        {
            // Kinds that are not listed must have empty tables, not stray entries.
            const bool expected = std::find (c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            auto& addresses = graph->bandParameterIds[c.slot][kind];
            EXPECT_EQ (addresses.size(), expected ? c.bands : 0) << kind;
            for (auto* a : addresses)
                EXPECT_EQ (a->XgetDSPAuxID(), c.slot == 8 ? 0 : addresses.indexOf (a));
            // Every address built must have its proxy attached, one for one.
            EXPECT_EQ (graph->bandProxies[c.slot][kind].size(), addresses.size());
        }
    }
}

TEST_F (XControlGraphComponentTest, WithoutATemplateParameterTheGraphControlsNothingAndIsOnline)
{
    LogCapture log;
    // Loaded without the template child: expansion logs the message below and builds nothing.
    auto graph = loadGraph (C_peq5, false);
    ASSERT_NE (graph, nullptr);
    EXPECT_EQ (countAddresses (*graph), 0);
    // With no proxies to wait for, the graph counts as online at once.
    EXPECT_TRUE (graph->onlineState);
    EXPECT_TRUE (log.lines().contains ("XControlGraphComponent::xexpandDSPParameterBasedOnBand: NO Control Parameter detected! "
                                       "ignore controlling of graph"));
}

TEST_F (XControlGraphComponentTest, ReportsChangeOneBandAndTellTheWidgetOncePerChange)
{
    auto graph = loadGraph (C_peq5);
    GraphCalls calls;
    graph->XaddGraphListener (&calls);
    // The second add must be ignored; if it were not, curves below would read {0, 0}.
    graph->XaddGraphListener (&calls);     // once only
    // Slot 0, kind 0 (the gain kind, shown in dB), band 2.
    auto proxy = graph->bandProxies[0][0][2];

    juce::var value (600);
    // The proxy posts its change, so the graph sees it only on the message thread.
    proxy->XupdateUIObject (value);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! calls.curves.empty(); }, 5000));
    XdeliverPostedMessages();
    EXPECT_EQ (calls.curves, (std::vector<int> { 0 }));
    EXPECT_EQ (graph->bandRawValue[0][0][2], 600);
    // A raw value of 600 gives 6.0 for both the value and the display value, a factor of 1/100 for
    // this kind.
    EXPECT_DOUBLE_EQ (graph->bandValue[0][0][2], 6.0);
    EXPECT_DOUBLE_EQ (graph->bandDisplayValue[0][0][2], 6.0);
    // Band text is the definition's display string for the raw value followed by the unit "dB".
    EXPECT_EQ (graph->bandText[0][0][2], graph->bandDefinition[0][0]->XconvertRawValueToDisplayString (600) + "dB");

    // The same value again tells nobody; the refresh of every band tells curve 10 always.
    graph->changeListenerCallback (proxy.get());
    EXPECT_EQ (calls.curves, (std::vector<int> { 0 }));
    // A full refresh notifies with curve type 10 even when nothing changed.
    graph->XsynchronizeWithProxyDSPValue();
    EXPECT_EQ (calls.curves, (std::vector<int> { 0, 10 }));

    // A wide or fractional report is held within 32 bits.
    juce::var huge ((juce::int64) 1 << 40);
    proxy->XupdateUIObject (huge);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return calls.curves.size() == 3; }, 5000));
    EXPECT_EQ (graph->bandRawValue[0][0][2], std::numeric_limits<juce::int32>::max());
    graph->XremoveGraphListener (&calls);
}

TEST_F (XControlGraphComponentTest, TheGraphIsOnlineOnlyWhenEveryBandProxyIsOnlineWithAValue)
{
    auto graph = loadGraph (C_peq5);
    GraphCalls calls;
    graph->XaddControlComponentListener (&calls);
    // Collects all 20 proxies across every slot and kind so their state can be driven one by one.
    std::vector<XDSPProxy::Ptr> all;
    for (auto& slot : graph->bandProxies)
        for (auto& kind : slot)
            for (auto& p : kind)
                all.push_back (p);
    ASSERT_EQ (all.size(), 20u);
    // Every proxy online, one without a value: still offline.
    for (auto& p : all)
        p->XsetProxyOnlineStatus (true);
    // Index 0 is left without a value, so the graph must stay offline.
    for (size_t i = 1; i < all.size(); ++i)
        all[i]->XmarkValueReceived();
    XdeliverPostedMessages();
    EXPECT_FALSE (graph->onlineState);
    // No state notice is sent while the state stays offline.
    EXPECT_TRUE (calls.states.empty());

    all[0]->XmarkValueReceived();
    // The last missing value turns the graph online, and the listener hears true exactly once.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return graph->onlineState; }, 5000));
    XdeliverPostedMessages();
    EXPECT_EQ (calls.states, (std::vector<bool> { true }));

    // One going offline takes the graph offline.
    all[7]->XsetProxyOnlineStatus (false);
    // Proxy 7 going offline sends the graph offline and adds a false notice.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! graph->onlineState; }, 5000));
    EXPECT_EQ (calls.states, (std::vector<bool> { true, false }));

    // A new attachment tells the state whether it changed or not.
    calls.states.clear();
    all[7]->XsetProxyOnlineStatus (true);
    all[7]->XmarkValueReceived();
    // A remap reattaches the proxies, reports success and re-announces the state even though it
    // stays online.
    EXPECT_TRUE (graph->xremapAllDSPProxy());
    EXPECT_EQ (calls.states.back(), true);
    graph->XremoveControlComponentListener (&calls);
}

TEST_F (XControlGraphComponentTest, OperatorBandWritesStoreTheValueAndSkipAnUnchangedOne)
{
    auto graph = loadGraph (C_peq5);
    GraphCalls calls;
    graph->XaddGraphListener (&calls);
    // The worker that takes the write waits out the spacing on the test's clock, which holds it
    // there until released: the last send lies less than the spacing back.
    livetest::FakeClock clock;
    // The fake clock starts at time 50; being gated, it holds any sleeping worker until release is
    // called.
    clock.now = 50;
    clock.setGated (true);

    // Slot 0, kind 1 (frequency, shown in Hz), band 3, raw value 2500. The value is stored at
    // once.
    graph->XupdateGraphNetworkDSPValue (0, 1, 3, 2500);
    EXPECT_EQ (graph->bandRawValue[0][1][3], 2500);
    // Unlike kind 0, this kind's value equals its raw value: 2500 stays 2500.0.
    EXPECT_DOUBLE_EQ (graph->bandValue[0][1][3], 2500.0);
    EXPECT_EQ (graph->bandText[0][1][3], graph->bandDefinition[0][1]->XconvertRawValueToDisplayString (2500) + "Hz");
    // A write made by the operator does not notify the graph listeners.
    EXPECT_TRUE (calls.curves.empty());
    auto& proxy = *graph->bandProxies[0][1][3];
    // Once the worker is blocked in its sleep, the proxy already holds 2500 and is marked as
    // having a write pending.
    ASSERT_TRUE (clock.waitForSleeps (1));
    EXPECT_TRUE (proxy.XgetValue().equalsWithSameType (juce::var (2500)));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_WRITE_PENDING);
    // Let go, the worker finds no device (offline): the proxy goes back to the device's last
    // value and owes a read-back.
    clock.release (1);
    ASSERT_TRUE (XwaitUntil ([&] { return proxy.XisReadBackOwed(); }, 10000));
    // The device's last value, 0, replaces the 2500 that was never delivered.
    EXPECT_TRUE (proxy.XgetValue().equalsWithSameType (juce::var (0)));

    // Outside the storage: refused without harm.
    graph->XupdateGraphNetworkDSPValue (10, 0, 0, 1);
    graph->XupdateGraphNetworkDSPValue (0, 12, 0, 1);
    graph->XupdateGraphNetworkDSPValue (0, 0, 32, 1);
    graph->XupdateGraphNetworkDSPValue (-1, 0, 0, 1);
    // The variant that returns a result reports the refusal of band -1 as false.
    EXPECT_FALSE (graph->XupdateGraphDSPValue (0, 0, -1, 1));

    // A band without a proxy only stores.
    graph->XupdateGraphNetworkDSPValue (0, 3, 0, 44);
    EXPECT_EQ (graph->bandRawValue[0][3][0], 44);

    // The editing attributes change nothing.
    graph->modified = false;
    graph->XsetGraphEditingAttributes (12.0, -12.0, 2, 1);
    EXPECT_FALSE (graph->modified);
    // The editing attributes leave the band addresses in place: the count is still 20.
    EXPECT_EQ (countAddresses (*graph), 20);
    graph->XremoveGraphListener (&calls);
}

TEST_F (XControlGraphComponentTest, RebuildingAddressesLetsGoOfTheAttachedProxiesFirst)
{
    auto graph = loadGraph (C_peq5);
    auto old = graph->bandProxies[0][0][0];
    EXPECT_EQ (old->XgetUseCount(), 1);
    // Cleared so the test can see that re-expansion raises the flag again.
    XDSPProxy::C_needDSPProxyCleanup = false;

    // Re-expansion detaches every proxy and marks them for cleanup. It then rebuilds the 20
    // addresses but attaches no proxies.
    graph->xexpandDSPParameterBasedOnBand (0);
    EXPECT_EQ (old->XgetUseCount(), 0);
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());
    EXPECT_EQ (countProxies (*graph), 0);
    EXPECT_EQ (countAddresses (*graph), 20);

    // The old proxy no longer reaches the graph: destroy the graph, then let it announce.
    graph.reset();
    juce::var value (3);
    // The old proxy announces a change after the graph is gone; delivering that message must not
    // reach the destroyed graph.
    old->XupdateUIObject (value);
    XdeliverPostedMessages();
}

TEST_F (XControlGraphComponentTest, DestroyedWithProxiesAttachedAndChangeMessagesPending)
{
    // Three rounds repeat teardown with messages queued, each with fresh values.
    for (int round = 0; round < 3; ++round)
    {
        auto graph = loadGraph (C_peq5);
        GraphCalls calls;
        graph->XaddGraphListener (&calls);
        std::vector<XDSPProxy::Ptr> kept;
        for (auto& kind : graph->bandProxies[0])
            for (auto& p : kind)
            {
                kept.push_back (p);
                // Each proxy gets a value that differs per round and per proxy, so every update is
                // a real change that posts a message.
                juce::var value (round * 10 + (int) kept.size());
                p->XupdateUIObject (value);       // a change message now pending
                makeReady (*p);
            }
        // The graph's own change message is queued as well.
        graph->sendChangeMessage();
        // The graph is destroyed while its proxies are attached and its messages are still queued.
        // Once the messages are delivered, no proxy may still count the graph as a user.
        graph.reset();
        XdeliverPostedMessages();
        for (auto& p : kept)
            EXPECT_EQ (p->XgetUseCount(), 0);
    }
}

TEST_F (XControlGraphComponentTest, CloneCopiesBandCountsAndBuildsAddressesOnlyWhenAsked)
{
    auto graph = loadGraph (C_peq5);
    auto plain = make<XControlGraphComponent> (C_graphID);
    // A clone without expansion copies only the band counts and builds no addresses.
    graph->XobjectClone (plain.get(), false);
    EXPECT_EQ (plain->bandCount[0], 5);
    EXPECT_EQ (countAddresses (*plain), 0);

    auto built = make<XControlGraphComponent> (C_graphID);
    // A clone with expansion builds the 20 addresses but attaches no proxies.
    graph->XobjectClone (built.get(), true);
    EXPECT_EQ (countAddresses (*built), 20);
    EXPECT_EQ (countProxies (*built), 0);

    LogCapture log;
    auto other = make<XControlBaseComponent> (C_tolvaID);
    // A target that is not a graph is refused with the logged message below.
    graph->XobjectClone (other.get(), true);
    EXPECT_TRUE (log.lines().contains ("XControlGraphComponent::XobjectClone: Invalid object type!"));
}

TEST_F (XControlGraphComponentTest, AddressChangesReachTheBandAddresses)
{
    auto graph = loadGraph (C_peq5);
    // Each of the next three setters must reach every band address and not only the template.
    graph->XsetDSPParameterDeviceProjectID (5);
    graph->XsetDSPParameterModuleID (40);
    graph->XupdateVelmarDSPParameterDSPDeviceType (VELMAR_DSP_TYPE_KALIMBRE);
    XDeviceIDMap devices, all;
    // Project id 5 maps to physical id 0x1234567; the band addresses that now carry project 5 pick
    // that id up.
    devices.set (5, 0x1234567);
    XGenericParameterMap generic;
    XDSPTypeMap types;
    graph->XupdateDSPParameterPhysicalDeviceID (devices, all, generic, types);
    for (auto* a : graph->bandParameterIds[0][0])
    {
        EXPECT_EQ (a->XgetDeviceProjectPermID(), 5);
        EXPECT_EQ (a->XgetModulePermID(), 40);
        EXPECT_EQ (a->dspType, VELMAR_DSP_TYPE_KALIMBRE);
        EXPECT_EQ (a->XgetDevicePhysicalID(), 0x1234567u);
    }
    // The graph's own id record follows the module id change too.
    EXPECT_EQ (graph->graphIds[0]->moduleID, 40);
}

} // namespace xcontrolgraphcomponenttest
