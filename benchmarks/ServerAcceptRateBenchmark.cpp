// Connections one server port takes per second, with the log written to its file and without:
// each client connection sends one newer-family request, reads the answer and closes, as a
// control peer that makes one request per connection does. The clients (one thread each, at
// an address of their own) make their connections one after another while the message loop
// runs, so that the server's tick does its part. Reported: answered connections per second and
// the connections that ended without an answer. Run inside tools/netns-run.sh.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "NetworkBenchmarkSupport.h"
#include <arpa/inet.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    const char C_request[] = "\x1bGet /Dev/Mute:\r";
    const char C_answer[] = "\x1bOk /Dev/Mute:1\r";
    constexpr int C_connectionsPerClient = 1000;

    // Each client thread takes a loopback address that no earlier one used.
    std::atomic<int> nextClientAddress { 2 };

    // One connection: request out, answer read, closed. True when the whole answer came.
    bool oneConnection (const sockaddr_in& from, const sockaddr_in& to)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        const timeval wait { 10, 0 };
        ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait));
        char answer[sizeof (C_answer) - 1];
        const bool ok = ::bind (fd, (const sockaddr*) &from, sizeof (from)) == 0
                        && ::connect (fd, (const sockaddr*) &to, sizeof (to)) == 0
                        && ::send (fd, C_request, sizeof (C_request) - 1, MSG_NOSIGNAL) == (ssize_t) sizeof (C_request) - 1
                        && ::recv (fd, answer, sizeof (answer), MSG_WAITALL) == (ssize_t) sizeof (answer);
        ::close (fd);
        return ok;
    }

    // The log to a file of a fresh folder (or off) for the benchmark's time; off afterwards.
    struct LogSetting
    {
        explicit LogSetting (bool toFile)
        {
            XSystemSetting::XguardInitialized();
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("accept-rate-log", "", false);
            folder.createDirectory();
            XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
            delete XLogger::C_logFilePtr;
            XLogger::C_logFilePtr = nullptr;
            XSystemSetting::C_Singleton.logToFile = toFile;
        }
        ~LogSetting()
        {
            XSystemSetting::C_Singleton.logToFile = false;
            folder.deleteRecursively();
        }
        juce::File folder;
    };
}

// Arguments: log to file (0 or 1), number of clients.
static void BM_ServerAcceptsConnections (benchmark::State& state)
{
    const LogSetting log (state.range (0) != 0);
    const int clients = (int) state.range (1);
    networkbenchmark::Server server (XNETWORK_PROTOCOL_ORVANE, juce::MemoryBlock (C_answer, sizeof (C_answer) - 1));
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons ((juce::uint16) server.port);
    to.sin_addr.s_addr = htonl (INADDR_LOOPBACK);

    juce::int64 answered = 0, unanswered = 0;
    double seconds = 0;
    for (auto _ : state)
    {
        std::atomic<int> done { 0 }, good { 0 }, bad { 0 };
        std::vector<std::thread> threads;
        const auto start = juce::Time::getHighResolutionTicks();
        for (int c = 0; c < clients; ++c)
        {
            sockaddr_in from {};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl (INADDR_LOOPBACK + (juce::uint32) nextClientAddress++);
            threads.emplace_back ([from, to, &done, &good, &bad]
            {
                for (int n = 0; n < C_connectionsPerClient; ++n)
                    ++(oneConnection (from, to) ? good : bad);
                ++done;
            });
        }
        while (done < clients)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        for (auto& t : threads)
            t.join();
        const double taken = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        state.SetIterationTime (taken);
        seconds += taken;
        answered += good;
        unanswered += bad;
    }
    state.counters["answered_per_s"] = seconds > 0 ? (double) answered / seconds : 0;
    state.counters["unanswered"] = (double) unanswered;
}
BENCHMARK (BM_ServerAcceptsConnections)
    ->ArgNames ({ "log", "clients" })
    ->Args ({ 0, 1 })->Args ({ 1, 1 })->Args ({ 0, 4 })->Args ({ 1, 4 })
    ->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
