#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XOrvaneDeviceID.h"
#include <memory>
#include <string>
#include <vector>

class XTCPServer;

// A newer-family device whose every answer is bytes a test wrote out itself: a control and an
// update TCP port on 127.0.0.1 (inside the test's network namespace). A control request is
// answered with the reply of the last rule whose request prefix it begins with, or with
// "Error" /Int/Error:1 when none matches; KeepAlive is answered with the device's status
// keep-alive. Everything received is recorded as it arrived.
class XScriptedOrvaneDevice
{
public:
    using Bytes = std::vector<juce::uint8>;

    XScriptedOrvaneDevice();
    ~XScriptedOrvaneDevice();

    bool start();
    void stop();
    int controlPort() const { return control; }
    int updatePort() const { return update; }
    // MAC 02-00-0A-4D-00-07.
    juce::uint64 deviceID() const { return 0x02000A4D0007ull; }
    std::unique_ptr<XOrvaneDeviceID> makeIdentity() const;

    // Requests that begin with these bytes (ESC, the command word, ...) are answered so.
    void answer (const std::string& requestPrefix, const Bytes& reply);
    std::vector<Bytes> controlRequests() const;
    std::vector<Bytes> updateMessages() const;
    bool waitForUpdateMessages (size_t count, int timeoutMs) const;
    // Bytes to every connection of the update port.
    void sendOnUpdateConnections (const Bytes& bytes);

    // Message bytes: ESC, the text, CR.
    static Bytes framed (const std::string& text);
    // A binary value in the protocol's form (textbook COBS, each byte XOR 0x0D).
    static Bytes binaryValue (const Bytes& input);
    // The 64-bit hash of a target text: h = h * 101 + character, from 0.
    static juce::int64 targetHash (const std::string& target);
    static std::string text (const Bytes& bytes) { return std::string (bytes.begin(), bytes.end()); }

private:
    class Endpoint;
    Bytes xreplyTo (const Bytes& request) const;

    int control = 0, update = 0;
    std::unique_ptr<Endpoint> controlEndpoint, updateEndpoint;
    std::unique_ptr<XTCPServer> controlServer, updateServer;
    mutable juce::CriticalSection lock;
    std::vector<std::pair<std::string, Bytes>> rules;
    std::vector<Bytes> controlReceived, updateReceived;

    JUCE_DECLARE_NON_COPYABLE (XScriptedOrvaneDevice)
};
