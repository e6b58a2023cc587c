/*
 * Keeps the service's control TCP, update TCP and UDP clients together as one Set behind a spin
 * lock. Starting and stopping hold lifeLock, take the current Set out with xtakeAll so the getters
 * see null, and then stop the taken clients outside the spin lock. The getters hand out shared_ptr
 * copies, so a client in use outlives its replacement.
 */
#include "protocols/orvane/XOrvaneServiceClients.h"
#include "protocols/orvane/XOrvaneBusyReplyCheck.h"

XOrvaneServiceClients::~XOrvaneServiceClients()
{
    // Stops the clients and detaches the listeners, because a caller may still hold a client after
    // this object is gone.
    XstopClients();
}

XOrvaneServiceClients::Set XOrvaneServiceClients::xtakeAll()
{
    const juce::SpinLock::ScopedLockType sl (pointerLock);
    Set taken;
    // The swap leaves current empty, so the getters give null until a new Set is published.
    std::swap (taken, current);
    return taken;
}

void XOrvaneServiceClients::xstop (Set& set)
{
    if (set.control != nullptr)
    {
        set.control->XstopClient();
        set.control->XremoveOrvaneMessageListener (set.controlListener);
    }
    if (set.update != nullptr)
    {
        set.update->XstopClient();
        set.update->XremoveOrvaneMessageListener (set.updateListener);
    }
    if (set.udp != nullptr)
        set.udp->XstopClient();
    // Drops this Set's references; a client is deleted once the last getter copy is released too.
    set = {};
}

void XOrvaneServiceClients::XstartClients (const juce::MemoryBlock& keepAlive, const XTCPOrvaneClientTimings& timings,
                                           const juce::Array<int>& ownPorts, Listeners listeners)
{
    const juce::ScopedLock ll (lifeLock);
    auto old = xtakeAll();
    // The old clients stop before the new ones are built, all under lifeLock, so two starts cannot
    // interleave.
    xstop (old);

    auto makeTCPClient = [&] (XOrvaneProtocolListener& listener, bool async)
    {
        auto client = std::make_shared<XTCPOrvaneClient>();
        client->XsetTimings (timings);
        client->XsetBusyReplyCheck (&XOrvaneBusyReplyCheck::C_instance);
        client->XsetOwnPorts (ownPorts);
        client->XaddOrvaneMessageListener (&listener);
        client->XstartClient (const_cast<void*> (keepAlive.getData()), (int) keepAlive.getSize(), async);
        return client;
    };
    Set fresh;
    fresh.control = makeTCPClient (listeners.control, false);
    fresh.update = makeTCPClient (listeners.update, true);
    fresh.controlListener = &listeners.control;
    fresh.updateListener = &listeners.update;
    fresh.udp = std::make_shared<XUDPClient>();
    fresh.udp->XstartClient();

    const juce::SpinLock::ScopedLockType sl (pointerLock);
    // The Set is published only after all three clients have started, so a getter never sees a
    // half-built Set.
    current = std::move (fresh);
}

void XOrvaneServiceClients::XstopClients()
{
    const juce::ScopedLock ll (lifeLock);
    auto old = xtakeAll();
    xstop (old);
}

std::shared_ptr<XTCPOrvaneClient> XOrvaneServiceClients::XgetControlClient() const
{
    const juce::SpinLock::ScopedLockType sl (pointerLock);
    return current.control;
}

std::shared_ptr<XTCPOrvaneClient> XOrvaneServiceClients::XgetUpdateClient() const
{
    const juce::SpinLock::ScopedLockType sl (pointerLock);
    return current.update;
}

std::shared_ptr<XUDPClient> XOrvaneServiceClients::XgetUDPClient() const
{
    const juce::SpinLock::ScopedLockType sl (pointerLock);
    return current.udp;
}
