#include "modules/logic/LogicModuleTestSupport.h"
#include "network/NetworkTestSupport.h"
#include "modules/logic/XCTLBTCPIN_CComponent.h"
#include "modules/logic/XCTLProcessingDriver.h"
#include "support/XLogicModuleSet.h"
#include <random>
#include <thread>

namespace xctlnetworkmodulesstresstest
{

using namespace logictest;

namespace
{
    // A thread running a body until told to stop.
    class Worker : public juce::Thread
    {
    public:
        Worker (const juce::String& name, std::function<void (Worker&)> b) : juce::Thread (name), body (std::move (b)) {}
        ~Worker() override { stopThread (20000); }
        void run() override { body (*this); }
        bool running() const { return ! threadShouldExit(); }

    private:
        std::function<void (Worker&)> body;
    };
}

class XCTLNetworkModulesStressTest : public NetworkTest {};

// Peers connect, send and drop while the driver's thread runs passes, the schematic is
// re-initialised and settings arrive from the network; the network tick runs on this thread.
// The four network modules echo into each other: TCP server Rx -> TCP client Tx, TCP client
// Rx -> UDP client, UDP server -> TCP server Tx.
TEST_F (XCTLNetworkModulesStressTest, ClientsComeAndGoDuringPassesAndReinitialisations)
{
    XNetworkTimerManager::C_periodMs = 20;
    XloadLogicModuleDefinitions();
    const int serverPort = XfreeTcpPort();
    const int udpPort = XfreeUdpPort();
    const int echoPort = XfreeTcpPort();

    XLogicModuleSet set;
    auto* tcpServer = set.XaddModule (C_tcpServer, 1, { 12 }, { 10 }, -1, { { 2, serverPort }, { 4, 0 } });
    set.XaddModule (C_tcpClient, 2, { 10 }, { 11, 13, 14 }, -1, { { 4, "127.0.0.1" }, { 5, (double) echoPort }, { 6, 0 } });
    set.XaddModule (C_udpClient, 3, { 11 }, {}, -1, { { 1, "127.0.0.1" }, { 2, (double) udpPort } });
    set.XaddModule (C_udpServer, 4, {}, { 12 }, -1, { { 1, (double) udpPort } });
    ASSERT_EQ (set.modules.size(), 4);

    XCTLProcessingDriver driver;
    ASSERT_TRUE (driver.XloadModules (set.modules, 0));
    driver.XsetPassPeriod (5);
    ASSERT_TRUE (driver.XstartProcessing());
    driver.XstartThread();

    std::atomic<int> peerMessages { 0 }, echoes { 0 }, controlRounds { 0 };
    juce::StreamingSocket echoListener;
    ASSERT_TRUE (echoListener.createListener (echoPort, "127.0.0.1"));

    juce::OwnedArray<Worker> workers;
    // The remote of the TCP client: echoes what it reads, sometimes hangs up.
    workers.add (new Worker ("echo", [&] (Worker& self)
    {
        std::mt19937 random (7);
        std::vector<std::unique_ptr<juce::StreamingSocket>> connections;
        while (self.running())
        {
            if (echoListener.waitUntilReady (true, 5) > 0)
                if (auto* accepted = echoListener.waitForNextConnection())
                    connections.emplace_back (accepted);
            for (auto& c : connections)
                if (c != nullptr && c->waitUntilReady (true, 1) > 0)
                {
                    char buffer[512];
                    const int n = c->read (buffer, sizeof (buffer), false);
                    if (n > 0 && random() % 4 != 0)
                    {
                        c->write (buffer, n);
                        ++echoes;
                    }
                    else
                        c.reset();
                }
            connections.erase (std::remove (connections.begin(), connections.end(), nullptr), connections.end());
        }
    }));
    // Clients of the TCP server: connect, send, maybe read, drop.
    for (int k = 0; k < 3; ++k)
        workers.add (new Worker ("peer", [&, k] (Worker& self)
        {
            std::mt19937 random ((unsigned) k);
            while (self.running())
            {
                auto peer = XconnectPeer (serverPort);
                if (peer == nullptr)
                {
                    juce::Thread::sleep (5);
                    continue;
                }
                const int sends = 1 + (int) (random() % 4);
                for (int s = 0; s < sends && self.running(); ++s)
                {
                    Bytes bytes ((size_t) (1 + random() % 600), (juce::uint8) ('a' + k));
                    if (XsendAll (*peer, bytes))
                        ++peerMessages;
                    if (random() % 2 == 0)
                        XreadFor (*peer, 3, 1);
                }
                if (random() % 3 == 0)
                    juce::Thread::sleep ((int) (random() % 30));
            }
        }));
    // Datagrams to the UDP server.
    workers.add (new Worker ("datagrams", [&] (Worker& self)
    {
        juce::DatagramSocket sender;
        int n = 0;
        while (self.running())
        {
            const juce::String text ("datagram " + juce::String (n++));
            sender.write ("127.0.0.1", udpPort, text.toRawUTF8(), text.length());
            juce::Thread::sleep (2);
        }
    }));
    // Settings from the network and re-initialisations of the whole schematic.
    workers.add (new Worker ("control", [&] (Worker& self)
    {
        std::mt19937 random (11);
        int round = 0;
        while (self.running())
        {
            const auto r = random() % 10;
            if (r < 2)
                driver.XreinitializeModules();
            else if (r < 6)
                driver.XwriteTarget ("/CTL/BTCPIN_C/1/0/255/0/4", juce::String ((int) (random() % 5)));
            else
                driver.XwriteTarget ("/CTL/BTCPIN_C/1/0/255/0/3", (round % 2) == 0 ? "0" : "1");
            ++round;
            ++controlRounds;
            juce::Thread::sleep (10 + (int) (random() % 20));
        }
    }));
    for (auto* worker : workers)
        worker->startThread();

    // The run lasts until every kind of work has been done a good number of times.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return controlRounds.load() >= 100 && peerMessages.load() >= 100 && echoes.load() >= 20
                                                     && driver.XgetPassCount() > 10; }, 120000));

    for (auto* worker : workers)
        worker->signalThreadShouldExit();
    for (auto* worker : workers)
        EXPECT_TRUE (worker->stopThread (20000));
    driver.XstopThread();
    const auto passes = driver.XgetPassCount();
    driver.XunloadModules();
    workers.clear();

    EXPECT_GT (peerMessages.load(), 0);
    EXPECT_GT (echoes.load(), 0);
    EXPECT_GT (passes, 10);
    // Stopped: the servers are gone and the connection table is empty.
    auto& server = dynamic_cast<XCTLBTCPIN_CComponent&> (*tcpServer);
    EXPECT_EQ (server.XgetServer(), nullptr);
    EXPECT_EQ (server.XgetNumConnections(), 0);
    EXPECT_EQ (server.XgetNumQueuedBlocks(), 0);
}

} // namespace xctlnetworkmodulesstresstest
