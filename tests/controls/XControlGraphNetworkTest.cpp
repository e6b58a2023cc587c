/*
 * Runs a graph control against a simulated newer-family device through the Orvane client and
 * service. It checks which Set requests reach the device for each band address's control string.
 * SetUp loads the control libraries, starts the simulator and enters its identity in the directory
 * before the client and service start. TearDown destroys the graph first, then stops the client
 * and simulator and cleans up the libraries. loadGraph builds the component by its definition id
 * and loads an element whose template names the simulator's device id. It asks for two bands with
 * gain and frequency numbers only.
 */
#include "live/LiveTestSupport.h"
#include "controls/XControlGraphComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "model/XBaseObject.h"
#include "protocols/orvane/XOrvaneService.h"
#include "support/XOrvaneDeviceSimulator.h"

namespace xcontrolgraphnetworktest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;

    // A response graph on a simulated newer-family device: band writes reach the device as
    // Set requests of the band's own target.
    class XControlGraphNetworkTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            Sim::Config config;
            config.mac[5] = 0x24;
            simulator = std::make_unique<Sim> (config);
            ASSERT_TRUE (simulator->start());
            directory.add (*simulator->makeIdentity(), true);
            startOrvaneClientOnFreePorts();
            manager().XstartService();
        }

        void TearDown() override
        {
            // The graph is released before the service and simulator it writes through are
            // stopped.
            graph.reset();
            LiveTest::TearDown();
            XOrvaneService::C_Singleton.XstopClient();
            simulator.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        void loadGraph()
        {
            // The device id comes from the running simulator, so band writes are addressed to it.
            const juce::String text = "<COMPONENT DEF_ID=\"112010\" COMP_ID=\"1\"><DSP_CONTROL DSP_TYPE=\"1\" MN=\"PEQ____0\" MID=\"12\""
                                      " DEVICE_PHYSICAL_ID=\"" + juce::String (simulator->deviceID()) + "\" P=\"3\"/>"
                                      "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"12\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\""
                                      " GRAPH_NUM_BAND=\"2\" GRAPH_GAIN_PARAM_ID=\"3\" GRAPH_FREQ_PARAM_ID=\"2\"/></COMPONENT>";
            auto element = juce::parseXML (text);
            ASSERT_NE (element, nullptr);
            // The factory creates the object from definition id 112010, and the cast checks it is
            // a graph control before XML is loaded.
            graph.reset (dynamic_cast<XControlGraphComponent*> (XBaseObject::XcreateObject (112010, nullptr, nullptr)));
            ASSERT_NE (graph, nullptr);
            ASSERT_TRUE (graph->XloadXML (element.get()));
        }

        // Collects, in arrival order, the value of every Set segment whose target equals the given
        // control string.
        std::vector<std::string> setsOf (const juce::String& target) const
        {
            std::vector<std::string> values;
            for (auto& r : simulator->received (Sim::CONTROL, VelmarOrvaneCommandSet))
                for (auto& s : r.segments)
                    if (s.first == target.toStdString())
                        values.push_back (s.second);
            return values;
        }

        bool waitForSets (const juce::String& target, size_t count)
        {
            // Waits up to 10 s for at least count Sets to the target.
            return simulator->waitFor ([&] (const Sim&) { return setsOf (target).size() >= count; }, 10000);
        }

        FakeDirectory directory { XDeviceProxyDirectory::XNEWER_FAMILY };
        std::unique_ptr<Sim> simulator;
        std::unique_ptr<XControlGraphComponent> graph;
    };
}

TEST_F (XControlGraphNetworkTest, ABandValueIsSentOnceUnlessWritesAreForced)
{
    loadGraph();
    ASSERT_EQ (graph->bandProxies[0][0].size(), 2);
    // Kind 0, band 1: the second gain address of slot 0.
    auto* address = graph->bandParameterIds[0][0][1];
    // The control string is computed here before it is read as the Set target.
    address->XupdateVelmarControlString();
    const auto target = address->controlString;
    ASSERT_TRUE (target.isNotEmpty());

    graph->XupdateGraphNetworkDSPValue (0, 0, 1, 600);
    ASSERT_TRUE (waitForSets (target, 1));
    // The same value again sends nothing: the next different value is the second Set.
    graph->XupdateGraphNetworkDSPValue (0, 0, 1, 600);
    graph->XupdateGraphNetworkDSPValue (0, 0, 1, -300);
    ASSERT_TRUE (waitForSets (target, 2));
    // The repeated 600 was suppressed, so the device saw exactly 600 and then -300.
    EXPECT_EQ (setsOf (target), (std::vector<std::string> { "600", "-300" }));

    // Forced, the same value goes again.
    graph->forceWrite = true;
    graph->XupdateGraphNetworkDSPValue (0, 0, 1, -300);
    ASSERT_TRUE (waitForSets (target, 3));
    EXPECT_EQ (setsOf (target), (std::vector<std::string> { "600", "-300", "-300" }));

    // The other band's target saw nothing.
    auto* other = graph->bandParameterIds[0][0][0];
    other->XupdateVelmarControlString();
    EXPECT_TRUE (setsOf (other->controlString).empty());
    // Waits for the proxy to finish its writes so teardown does not cut one short.
    ASSERT_TRUE (XwaitUntil ([&] { return graph->bandProxies[0][0][1]->XgetState() == XDSPProxy::XSTATE_IDLE; }, 10000));
}

} // namespace xcontrolgraphnetworktest
