#include "app/XHostInterfaceList.h"
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <netpacket/packet.h>

namespace
{
    class XSystemHostInterfaceList : public XHostInterfaceList
    {
    public:
        void XgetIPv4AddressList (juce::StringArray& list) override
        {
            list.clear();
            ifaddrs* all = nullptr;
            // The list was cleared first, so a failing getifaddrs leaves it empty rather than
            // stale.
            if (::getifaddrs (&all) != 0)
                return;
            for (auto* entry = all; entry != nullptr; entry = entry->ifa_next)
            {
                if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
                    continue;
                if ((entry->ifa_flags & IFF_LOOPBACK) != 0)
                    continue;
                const auto* in = reinterpret_cast<const sockaddr_in*> (entry->ifa_addr);
                char text[INET_ADDRSTRLEN] = {};
                // An address that cannot be formatted is skipped without ending the scan.
                if (::inet_ntop (AF_INET, &in->sin_addr, text, sizeof (text)) == nullptr)
                    continue;
                const juce::String address (text);
                if (address != "0.0.0.0" && ! address.startsWith ("127."))
                    list.addIfNotAlreadyThere (address);
            }
            ::freeifaddrs (all);
        }

        void XgetMacAddressList (juce::StringArray& list) override
        {
            list.clear();
            ifaddrs* all = nullptr;
            if (::getifaddrs (&all) != 0)
                return;
            for (auto* entry = all; entry != nullptr; entry = entry->ifa_next)
            {
                if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET)
                    continue;
                const auto* ll = reinterpret_cast<const sockaddr_ll*> (entry->ifa_addr);
                // Addresses of any length other than six bytes are skipped.
                if (ll->sll_halen != 6)
                    continue;
                bool allZero = true;
                juce::StringArray bytes;
                for (int i = 0; i < 6; ++i)
                {
                    allZero = allZero && ll->sll_addr[i] == 0;
                    // Each byte becomes two hex digits: 10 gives "0A".
                    bytes.add (juce::String::toHexString ((int) ll->sll_addr[i]).paddedLeft ('0', 2).toUpperCase());
                }
                if (! allZero)
                    list.addIfNotAlreadyThere (bytes.joinIntoString ("-"));
            }
            ::freeifaddrs (all);
        }
    };
}

XHostInterfaceList& XHostInterfaceList::XgetSystemList()
{
    // Made on first use; C++11 makes this initialisation thread-safe.
    static XSystemHostInterfaceList list;
    return list;
}
