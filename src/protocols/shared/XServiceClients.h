#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XUDPClient.h"
#include <memory>

// The TCP and UDP clients of a service, handed out as shared ownership: a command or a loop
// pass keeps the client it took until it returns, while the application replaces or removes
// the clients (start-up, suspension, resumption, shut-down). Old clients are stopped outside
// the lock, by the caller of Xreplace.
template <typename TCPClientType>
class XServiceClients
{
public:
    std::shared_ptr<TCPClientType> XgetTCPClient() const
    {
        const juce::ScopedLock sl (lock);
        return tcp;
    }

    std::shared_ptr<XUDPClient> XgetUDPClient() const
    {
        const juce::ScopedLock sl (lock);
        return udp;
    }

    void Xreplace (std::shared_ptr<TCPClientType> newTCP, std::shared_ptr<XUDPClient> newUDP)
    {
        std::shared_ptr<TCPClientType> oldTCP;
        std::shared_ptr<XUDPClient> oldUDP;
        {
            const juce::ScopedLock sl (lock);
            oldTCP = std::exchange (tcp, std::move (newTCP));
            oldUDP = std::exchange (udp, std::move (newUDP));
        }
        if (oldTCP != nullptr)
            oldTCP->XstopClient();
        if (oldUDP != nullptr)
            oldUDP->XstopClient();
    }

    void Xremove() { Xreplace (nullptr, nullptr); }

private:
    mutable juce::CriticalSection lock;
    std::shared_ptr<TCPClientType> tcp;
    std::shared_ptr<XUDPClient> udp;
};
