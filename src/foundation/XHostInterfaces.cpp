/*
 * Keeps the interface source in a shared pointer that is created on first use and guarded by a
 * lock. Callers get a shared copy, so a source replaced through XsetSource stays alive for anyone
 * still using it. The system source walks the getifaddrs list once. It turns IPv4 and link-layer
 * addresses into entries and skips the rest.
 */
#include "foundation/XHostInterfaces.h"
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <cstring>
#if defined(__linux__)
 #include <linux/if_packet.h>
 #include <net/if_arp.h>
#elif defined(__APPLE__)
 #include <net/if_dl.h>
 #include <net/if_types.h>
#endif

namespace
{
    // Function-local statics are built on first use, so the lock and the source exist even when
    // called during the static initialisation of other files.
    juce::CriticalSection& sourceLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    std::shared_ptr<XHostInterfaces>& currentSource()
    {
        static std::shared_ptr<XHostInterfaces> source;
        return source;
    }
}

std::shared_ptr<XHostInterfaces> XHostInterfaces::XgetSource()
{
    const juce::ScopedLock sl (sourceLock());
    auto& source = currentSource();
    // Created on the first request, or on the first request after XsetSource(nullptr), which puts
    // the getifaddrs source back.
    if (source == nullptr)
        source = std::make_shared<XSystemHostInterfaces>();
    return source;
}

void XHostInterfaces::XsetSource (std::shared_ptr<XHostInterfaces> source)
{
    const juce::ScopedLock sl (sourceLock());
    currentSource() = std::move (source);
}

bool XSystemHostInterfaces::XlistAddresses (juce::Array<XHostInterfaceEntry>& entries)
{
    // Emptied first, so a failed enumeration leaves an empty list rather than stale entries.
    entries.clearQuick();
    struct ifaddrs* list = nullptr;
    if (::getifaddrs (&list) != 0)
        return false;

    for (auto* ifa = list; ifa != nullptr; ifa = ifa->ifa_next)
    {
        if (ifa->ifa_addr == nullptr)
            continue;

        XHostInterfaceEntry entry;
        entry.interfaceName = juce::String (juce::CharPointer_UTF8 (ifa->ifa_name != nullptr ? ifa->ifa_name : ""));

        if (ifa->ifa_addr->sa_family == AF_INET)
        {
            const auto* sin = reinterpret_cast<const sockaddr_in*> (ifa->ifa_addr);
            entry.kind = XHostInterfaceEntry::IPV4;
            // s_addr is in network byte order, so ipv4[0] is the first number of the dotted form.
            std::memcpy (entry.ipv4, &sin->sin_addr.s_addr, 4);
            entries.add (entry);
        }
#if defined(__linux__)
        else if (ifa->ifa_addr->sa_family == AF_PACKET)
        {
            const auto* sll = reinterpret_cast<const sockaddr_ll*> (ifa->ifa_addr);
            entry.kind = XHostInterfaceEntry::LINK;
            entry.ethernet = sll->sll_hatype == ARPHRD_ETHER;
            // Clamped to the eight bytes of hardwareAddress; a six-byte Ethernet address keeps its
            // length of 6.
            entry.hardwareAddressLength = juce::jlimit (0, 8, (int) sll->sll_halen);
            std::memcpy (entry.hardwareAddress, sll->sll_addr, (size_t) entry.hardwareAddressLength);
            entries.add (entry);
        }
#elif defined(__APPLE__)
        else if (ifa->ifa_addr->sa_family == AF_LINK)
        {
            const auto* sdl = reinterpret_cast<const sockaddr_dl*> (ifa->ifa_addr);
            entry.kind = XHostInterfaceEntry::LINK;
            entry.ethernet = sdl->sdl_type == IFT_ETHER;
            entry.hardwareAddressLength = juce::jlimit (0, 8, (int) sdl->sdl_alen);
            std::memcpy (entry.hardwareAddress, LLADDR (sdl), (size_t) entry.hardwareAddressLength);
            entries.add (entry);
        }
#endif
    }

    ::freeifaddrs (list);
    return true;
}
