#include "support/XScriptedOrvaneDevice.h"
#include "support/XTestPorts.h"
#include "support/XTextbookCobs.h"
#include "network/XServerListener.h"
#include "network/XTCPServer.h"
#include <cstring>

// What one port receives, recorded; the control port's answer comes from the owner.
class XScriptedOrvaneDevice::Endpoint : public XServerListener
{
public:
    // Holds a reference to the owner, which keeps the endpoint alive through a unique_ptr for as
    // long as the servers use it.
    Endpoint (XScriptedOrvaneDevice& o, bool isControl) : owner (o), controlPort (isControl) {}

    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XudpMessageHandler (juce::MemoryBlock&, unsigned, unsigned char*) override {}
    // Records the request first, then fills the reply. replySize stays 0 for the update port, so
    // that port never sends anything back.
    void XtcpMessageHandler (int, juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize,
                             unsigned char*) override
    {
        const auto* data = static_cast<const juce::uint8*> (message.getData());
        // Only the first size bytes are the message, since the memory block may be larger than the
        // message it holds.
        const Bytes request (data, data + size);
        *replySize = 0;
        {
            // The lock is released before xreplyTo runs, and xreplyTo takes the same lock again to
            // read the rules.
            const juce::ScopedLock sl (owner.lock);
            (controlPort ? owner.controlReceived : owner.updateReceived).push_back (request);
        }
        if (! controlPort)
            return;
        const auto answer = owner.xreplyTo (request);
        // The reply block only grows and never shrinks, so the caller must read its length from
        // replySize, not from the block size.
        if (reply.getSize() < answer.size())
            reply.setSize (answer.size());
        std::memcpy (reply.getData(), answer.data(), answer.size());
        *replySize = (unsigned) answer.size();
    }

private:
    XScriptedOrvaneDevice& owner;
    const bool controlPort;
};

XScriptedOrvaneDevice::XScriptedOrvaneDevice() = default;

XScriptedOrvaneDevice::~XScriptedOrvaneDevice()
{
    stop();
}

bool XScriptedOrvaneDevice::start()
{
    // A port reserved as free can still be taken before a server binds to it. A failed try
    // discards both servers and picks two fresh ports, and after five failed tries start returns
    // false.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        control = XreserveFreePort (true);
        update = XreserveFreePort (true);
        bool okControl = false, okUpdate = false;
        // The endpoints are made again on each try, so the listeners of a failed try are not
        // reused.
        controlEndpoint = std::make_unique<Endpoint> (*this, true);
        updateEndpoint = std::make_unique<Endpoint> (*this, false);
        controlServer = std::make_unique<XTCPServer> (control, XNETWORK_PROTOCOL_ORVANE, okControl, "127.0.0.1");
        updateServer = std::make_unique<XTCPServer> (update, XNETWORK_PROTOCOL_ORVANE, okUpdate, "127.0.0.1");
        if (okControl && okUpdate)
        {
            // Listeners are added before the threads start, so no message arrives while nobody is
            // listening.
            controlServer->XaddServerListener (controlEndpoint.get());
            updateServer->XaddServerListener (updateEndpoint.get());
            controlServer->XsetIdleLimit (600000);
            updateServer->XsetIdleLimit (600000);
            controlServer->startThread();
            updateServer->startThread();
            return true;
        }
        // stop works on a half-built pair: a server whose bind failed is stopped and dropped
        // together with the one that succeeded.
        stop();
    }
    return false;
}

void XScriptedOrvaneDevice::stop()
{
    // Null servers are skipped, so calling stop again, or before start, does nothing harmful. The
    // endpoints are kept until the next start or destruction.
    for (auto* server : { controlServer.get(), updateServer.get() })
        if (server != nullptr)
            server->XstopServer();
    controlServer.reset();
    updateServer.reset();
}

// The ports are copied as they are now, so an identity made before start carries port 0.
std::unique_ptr<XOrvaneDeviceID> XScriptedOrvaneDevice::makeIdentity() const
{
    auto identity = std::make_unique<XOrvaneDeviceID>();
    // These six bytes are the same as the low six bytes of deviceID().
    const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x07 };
    std::memcpy (identity->mac, mac, 6);
    identity->deviceID = deviceID();
    identity->ipText = "127.0.0.1";
    const juce::uint8 ip[4] = { 127, 0, 0, 1 };
    std::memcpy (identity->ip, ip, 4);
    identity->controlPort = (juce::uint32) control;
    identity->updatePort = (juce::uint32) update;
    identity->modelName = "ORVANE_DSP_16";
    identity->name = "Written out";
    return identity;
}

// Rules are only appended. Because xreplyTo searches from the newest rule, a later rule with a
// matching prefix wins over an earlier one.
void XScriptedOrvaneDevice::answer (const std::string& requestPrefix, const Bytes& reply)
{
    const juce::ScopedLock sl (lock);
    rules.emplace_back (requestPrefix, reply);
}

XScriptedOrvaneDevice::Bytes XScriptedOrvaneDevice::xreplyTo (const Bytes& request) const
{
    const auto received = text (request);
    {
        const juce::ScopedLock sl (lock);
        // Newest first: with the rules "\x1bGet" and then "\x1bGet /Sys", the request "\x1bGet
        // /Sys/Name" gets the second rule's reply. A request shorter than a prefix never matches
        // it, and an empty prefix matches every request.
        for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule)
            if (received.compare (0, rule->first.size(), rule->first) == 0)
                return rule->second;
    }
    // A starts-with test. The built-in keep-alive answer is used only when no rule matched, and it
    // reports the current update port.
    if (received.rfind ("\x1b" "KeepAlive ", 0) == 0)
        return framed ("KeepAlive /Sys/UpdatePort:" + std::to_string (update) + ";/Sys/Status:0");
    return framed ("Error /Int/Error:1");
}

// Returns a copy made under the lock, so the test gets a snapshot while the server thread keeps
// appending.
std::vector<XScriptedOrvaneDevice::Bytes> XScriptedOrvaneDevice::controlRequests() const
{
    const juce::ScopedLock sl (lock);
    return controlReceived;
}

std::vector<XScriptedOrvaneDevice::Bytes> XScriptedOrvaneDevice::updateMessages() const
{
    const juce::ScopedLock sl (lock);
    return updateReceived;
}

// Polls every 5 ms. It returns true as soon as count messages are recorded, and false once the
// deadline passes without them.
bool XScriptedOrvaneDevice::waitForUpdateMessages (size_t count, int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (updateMessages().size() < count)
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

// Does nothing before start or after stop. The const_cast is only there because the server call
// takes a non-const pointer.
void XScriptedOrvaneDevice::sendOnUpdateConnections (const Bytes& bytes)
{
    if (updateServer != nullptr)
        updateServer->XsendMessageToAllConnections (const_cast<juce::uint8*> (bytes.data()), (unsigned) bytes.size());
}

XScriptedOrvaneDevice::Bytes XScriptedOrvaneDevice::framed (const std::string& body)
{
    // Example: framed("Ping") gives 1B 50 69 6E 67 0D, six bytes in total.
    Bytes b { 0x1B };
    b.insert (b.end(), body.begin(), body.end());
    b.push_back (0x0D);
    return b;
}

XScriptedOrvaneDevice::Bytes XScriptedOrvaneDevice::binaryValue (const Bytes& input)
{
    return XTextbookCobs::protocolForm (input);
}

juce::int64 XScriptedOrvaneDevice::targetHash (const std::string& target)
{
    // Example: "AB" gives 0*101+65 = 65, then 65*101+66 = 6631. Longer texts wrap modulo 2^64 in
    // unsigned arithmetic before the cast to a signed value.
    juce::uint64 h = 0;
    for (const char c : target)
        h = h * 101u + (unsigned char) c;
    return (juce::int64) h;
}
