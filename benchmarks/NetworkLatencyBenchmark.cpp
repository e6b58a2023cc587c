// Request/reply latency on loopback through the transport, reported as median and 99th
// percentile beside a bare ping-pong of two blocking sockets, the machine's reference.
// Run inside tools/netns-run.sh, pinned to two cores (taskset -c 2,3).
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "NetworkBenchmarkSupport.h"
#include "network/XTCPClient.h"
#include "network/XTCPOrvaneClient.h"
#include "network/XNetworkTimerManager.h"
#include "network/XNetworkThreadCleanupManager.h"
#include <csignal>
#include <thread>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    using networkbenchmark::Server;

    // Takes the values by copy, so sorting leaves the caller's samples untouched. An empty list
    // gives 0. The index is p*(n-1) rounded to the nearest integer and capped at n-1. For 2000
    // samples, p=0.5 gives 999.5+0.5=1000, and p=0.99 gives 1979.01+0.5, truncated to 1979.
    double percentile (std::vector<double> values, double p)
    {
        if (values.empty())
            return 0;
        std::sort (values.begin(), values.end());
        const auto index = (size_t) std::min ((double) values.size() - 1, p * (double) (values.size() - 1) + 0.5);
        return values[index];
    }

    void report (benchmark::State& state, const std::vector<double>& micros)
    {
        // Both counters are in microseconds, matching the values the timing loops push.
        state.counters["median_us"] = percentile (micros, 0.5);
        state.counters["p99_us"] = percentile (micros, 0.99);
    }
}

// The reference: a blocking socket pair over loopback with TCP_NODELAY, one thread echoing
// 16 bytes back; nothing but the system calls a request and reply cannot do without.
static void BM_LoopbackPingPong (benchmark::State& state)
{
    const int listener = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);
    // The listener binds to port 0 on loopback, and getsockname writes the chosen port into
    // address, which the client connects to below.
    if (::bind (listener, (sockaddr*) &address, sizeof (address)) != 0 || ::listen (listener, 1) != 0
        || ::getsockname (listener, (sockaddr*) &address, &length) != 0)
    {
        ::close (listener);
        state.SkipWithError ("no listener");
        return;
    }
    const int one = 1;
    // The thread echoes until recv returns fewer than 16 bytes, which happens when the client
    // shuts down, or until a send comes up short. MSG_WAITALL makes each recv wait for all 16
    // bytes.
    std::thread echo ([listener, one]
    {
        const int peer = ::accept (listener, nullptr, nullptr);
        ::setsockopt (peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
        char bytes[16];
        while (::recv (peer, bytes, sizeof (bytes), MSG_WAITALL) == (ssize_t) sizeof (bytes))
            if (::send (peer, bytes, sizeof (bytes), 0) != (ssize_t) sizeof (bytes))
                break;
        ::close (peer);
    });
    const int client = ::socket (AF_INET, SOCK_STREAM, 0);
    ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
    const bool connected = ::connect (client, (sockaddr*) &address, sizeof (address)) == 0;
    // A single buffer is sent and then overwritten by the echo. The first byte is 1 and the rest
    // are zero.
    char bytes[16] = { 1 };
    std::vector<double> micros;
    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        const bool ok = connected && ::send (client, bytes, sizeof (bytes), 0) == (ssize_t) sizeof (bytes)
                     && ::recv (client, bytes, sizeof (bytes), MSG_WAITALL) == (ssize_t) sizeof (bytes);
        // The sample is pushed before the check, so a failed round trip still adds one value to
        // the percentiles.
        micros.push_back (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6);
        if (! ok)
        {
            state.SkipWithError ("no echo");
            break;
        }
    }
    report (state, micros);
    ::shutdown (client, SHUT_RDWR);
    ::close (client);
    // If the client never connected, the echo thread is still blocked in accept, and shutting down
    // the client alone would not wake it.
    if (! connected)
        ::shutdown (listener, SHUT_RDWR); // ends the waiting accept
    // The thread is joined before the listener is closed, because the thread still uses that
    // descriptor.
    echo.join();
    ::close (listener);
}
// A fixed 2000 iterations gives 2000 samples, so 20 samples lie above the reported p99.
BENCHMARK (BM_LoopbackPingPong)->Iterations (2000)->UseRealTime()->Unit (benchmark::kMicrosecond);

// Plain TCP client to an older-family reader: a 16-byte frame out, an 8-byte frame back.
static void BM_TCPClientRequestReply (benchmark::State& state)
{
    const juce::uint8 replyFrame[] = { 0x04, 0x00, 0x06, 1, 2, 3, 4, 0x05 };
    Server device (XNETWORK_PROTOCOL_KALIMBRE, juce::MemoryBlock (replyFrame, sizeof (replyFrame)));
    XTCPClient client;
    client.XstartClient();
    juce::String ip ("127.0.0.1");
    juce::uint8 request[16] = { 0x04, 0x00, 0x0E };
    request[15] = 0x05;
    juce::uint8 reply[8];
    std::vector<double> micros;
    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        // The call returns the number of reply bytes received. Only the full 8-byte frame counts
        // as a success.
        const int got = client.XsendMessageAndGetReply (ip, device.port, false, request, sizeof (request), reply, sizeof (reply), false, false, 0);
        micros.push_back (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6);
        if (got != (int) sizeof (reply))
            state.SkipWithError ("no reply");
    }
    report (state, micros);
    client.XstopClient();
}
BENCHMARK (BM_TCPClientRequestReply)->Iterations (2000)->UseRealTime()->Unit (benchmark::kMicrosecond);

// Newer-family client to a newer-family reader: Get out, Ok back.
static void BM_OrvaneClientRequestReply (benchmark::State& state)
{
    // Subtracting one from sizeof drops the string literal's terminating null, so only the frame's
    // own bytes form the reply.
    const char okReply[] = "\x1bOk /Dev/Mute:1\r";
    Server device (XNETWORK_PROTOCOL_ORVANE, juce::MemoryBlock (okReply, sizeof (okReply) - 1));
    XTCPOrvaneClient client;
    client.XstartClient (nullptr, 0, false);
    juce::String ip ("127.0.0.1");
    const char get[] = "\x1bGet /Dev/Mute:\r";
    juce::MemoryBlock reply;
    std::vector<double> micros;
    for (auto _ : state)
    {
        // replySize is reset before each request, while the reply block is reused across
        // iterations.
        unsigned replySize = 0;
        const auto start = juce::Time::getHighResolutionTicks();
        const int got = client.XsendMessageAndGetReply (1, ip, device.port, false, (void*) get, sizeof (get) - 1, reply, replySize);
        micros.push_back (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6);
        // Success means exactly the reply's length without its terminating null.
        if (got != (int) sizeof (okReply) - 1)
            state.SkipWithError ("no reply");
    }
    report (state, micros);
    client.XstopClient();
}
BENCHMARK (BM_OrvaneClientRequestReply)->Iterations (2000)->UseRealTime()->Unit (benchmark::kMicrosecond);
