#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XTCPOrvaneClient.h"
#include "network/XUDPClient.h"
#include <memory>

// The newer-family service's clients: the control and the update TCP client to devices and the
// UDP client. A caller takes a client from its getter and holds it for its exchange; a client
// replaced or stopped meanwhile (start, suspension, shut-down) stops at once and is deleted
// when its last holder lets it go.
class XOrvaneServiceClients
{
public:
    XOrvaneServiceClients() = default;
    ~XOrvaneServiceClients();

    // What devices send on the control and on the update client goes to these listeners, which
    // must stay until the clients are stopped.
    struct Listeners
    {
        XOrvaneProtocolListener& control;
        XOrvaneProtocolListener& update;
    };

    // Puts three new running clients in place of the old ones, which are stopped. The TCP
    // clients keep their connections alive with the keep-alive message; they never connect to
    // the runtime's own ports on this host.
    void XstartClients (const juce::MemoryBlock& keepAlive, const XTCPOrvaneClientTimings& timings, const juce::Array<int>& ownPorts,
                        Listeners listeners);
    void XstopClients();

    std::shared_ptr<XTCPOrvaneClient> XgetControlClient() const;
    std::shared_ptr<XTCPOrvaneClient> XgetUpdateClient() const;
    std::shared_ptr<XUDPClient> XgetUDPClient() const;

private:
    struct Set
    {
        std::shared_ptr<XTCPOrvaneClient> control, update;
        std::shared_ptr<XUDPClient> udp;
        XOrvaneProtocolListener* controlListener = nullptr;
        XOrvaneProtocolListener* updateListener = nullptr;
    };

    // Takes the clients out; the getters give null from then on.
    Set xtakeAll();
    void xstop (Set& set);

    // Serialises starting and stopping; the getters only take the pointer lock.
    juce::CriticalSection lifeLock;
    mutable juce::SpinLock pointerLock;
    Set current;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneServiceClients)
};
