#pragma once
#include "foundation/XJuceHeaders.h"
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// A foreign device for tests that speaks whatever bytes a test scripts: a TCP listener and a
// UDP socket on this host (inside the test's network namespace). It records every message it
// receives with a time stamp and its sender, answers scripted replies on the same connection
// or to the datagram's sender, and sends on its own when asked.
class XGenericDevicePeer
{
public:
    using Bytes = std::vector<juce::uint8>;
    enum Transport { TCP = 0, UDP = 1 };

    struct Config
    {
        juce::String address { "127.0.0.1" };   // where it listens (TCP and UDP)
        int tcpPort = 0;                          // 0: a free port; -1: no TCP listener
        int udpPort = 0;                          // 0: a free port; -1: no UDP socket
        int tcpStopByte = -1;                     // ends a received TCP message; -1: every read is one
    };

    struct Received
    {
        Transport transport;
        Bytes bytes;
        double timeMs;              // milliseconds counter (juce::Time::getMillisecondCounterHiRes)
        juce::String senderAddress;
        int senderPort;             // UDP: the port the datagram came from; TCP: 0
        int connection;             // TCP: 1 for the first accepted connection, and so on; UDP: 0
    };

    // Decides the reply to a received message; returns false for none.
    using Responder = std::function<bool (const Received& message, Bytes& reply)>;

    XGenericDevicePeer();
    explicit XGenericDevicePeer (const Config& config);
    ~XGenericDevicePeer();

    bool start();
    void stop();

    const juce::String& address() const { return config.address; }
    int tcpPort() const { return config.tcpPort; }
    int udpPort() const { return config.udpPort; }

    // Scripted replies: to exactly these bytes, to anything of a transport, or by a function.
    // The exact match is tried first, then the function, then the transport's reply.
    void replyTo (const Bytes& request, const Bytes& reply);
    void replyToAny (Transport transport, const Bytes& reply);
    void setResponder (Responder responder);
    void clearScript();
    // Records but answers nothing.
    void setSilent (bool shouldBeSilent) { silent = shouldBeSilent; }
    // Holds each reply back this long (0: at once); a stop ends the wait.
    void setReplyDelay (int ms) { replyDelayMs = ms; }

    // Sends to every open TCP connection; false when none took it.
    bool sendTCP (const Bytes& bytes);
    // Sends one datagram from the peer's UDP socket.
    bool sendUDP (const juce::String& ip, int port, const Bytes& bytes);
    void closeConnections();

    std::vector<Received> received() const;
    std::vector<Received> received (Transport transport) const;
    size_t count (Transport transport) const;
    bool waitFor (std::function<bool (const XGenericDevicePeer&)> condition, int timeoutMs) const;
    bool waitForCount (Transport transport, size_t count, int timeoutMs) const;
    int acceptedConnections() const { return accepted.load(); }
    int openConnections() const;
    void clearRecords();

    static Bytes bytesOf (const char* text);

private:
    class Listener;
    class Connection;
    class DatagramReader;
    friend class Listener;
    friend class Connection;
    friend class DatagramReader;

    // Records the message and returns the scripted reply.
    bool xrecordAndAnswer (Received message, Bytes& reply);
    // Waits out the reply delay on a peer thread; false when the thread is asked to stop.
    bool xwaitReplyDelay (juce::Thread& thread) const;

    Config config;
    std::unique_ptr<Listener> listener;
    std::unique_ptr<DatagramReader> datagramReader;
    mutable juce::CriticalSection lock;
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<Received> records;
    std::vector<std::pair<Bytes, Bytes>> exactReplies;
    Bytes anyReply[2];
    bool hasAnyReply[2] = { false, false };
    Responder responder;
    std::atomic<bool> silent { false };
    std::atomic<int> replyDelayMs { 0 };
    std::atomic<int> accepted { 0 };
};
