/*
 * Records, per device ID, the addresses it was heard from with the network clock's time. Queries
 * answer whether a device was heard at, or away from, an address within a window. The window is
 * the offline tolerance setting, clamped to at least zero, plus one second, in milliseconds. Each
 * record and query reads it afresh against the current clock. All state is one map guarded by one
 * lock.
 */
#include "protocols/shared/XHeardAddresses.h"
#include "foundation/XSystemSetting.h"
#include "network/XNetworkClock.h"
#include <algorithm>

double XHeardAddresses::xnow()
{
    return (double) XNetworkClock::Xnow();
}

double XHeardAddresses::xwindowMs()
{
    XSystemSetting::XguardInitialized();
    // Example: a tolerance of 5 gives (5 + 1) * 1000 = 6000 ms; a negative tolerance gives 1000
    // ms.
    return (juce::jmax (0, XSystemSetting::C_Singleton.offlineTorance.load()) + 1) * 1000.0;
}

void XHeardAddresses::XheardAt (juce::uint64 deviceID, const juce::String& ip)
{
    const auto now = xnow();
    const auto oldest = now - xwindowMs();
    const juce::ScopedLock sl (lock);
    auto found = heard.find (deviceID);
    if (found == heard.end())
    {
        if (heard.size() >= C_maxDevices)
            for (auto it = heard.begin(); it != heard.end();)
            {
                auto& entries = it->second;
                entries.erase (std::remove_if (entries.begin(), entries.end(), [oldest] (const Heard& h) { return h.time < oldest; }),
                               entries.end());
                it = entries.empty() ? heard.erase (it) : std::next (it);
            }
        if (heard.size() >= C_maxDevices)
            return;
        found = heard.emplace (deviceID, std::vector<Heard>()).first;
    }
    auto& entries = found->second;
    // Expired entries and any earlier entry for the same address are removed, so each address
    // appears once, with its latest time.
    entries.erase (std::remove_if (entries.begin(), entries.end(), [&] (const Heard& h) { return h.time < oldest || h.ip == ip; }),
                   entries.end());
    // After that, a full list loses its first, oldest entry, keeping at most eight.
    if (entries.size() >= C_maxAddressesPerDevice)
        entries.erase (entries.begin());
    entries.push_back ({ ip, now });
}

bool XHeardAddresses::XisHeardAt (juce::uint64 deviceID, const juce::String& ip) const
{
    return xheardRecently (deviceID, [&ip] (const juce::String& heardIP) { return heardIP == ip; });
}

bool XHeardAddresses::XisHeardElsewhere (juce::uint64 deviceID, const juce::String& ip) const
{
    return xheardRecently (deviceID, [&ip] (const juce::String& heardIP) { return heardIP != ip; });
}

bool XHeardAddresses::xheardRecently (juce::uint64 deviceID, const std::function<bool (const juce::String&)>& match) const
{
    const auto oldest = xnow() - xwindowMs();
    const juce::ScopedLock sl (lock);
    const auto found = heard.find (deviceID);
    if (found == heard.end())
        return false;
    for (const auto& h : found->second)
        if (h.time >= oldest && match (h.ip))
            return true;
    return false;
}

void XHeardAddresses::Xclear()
{
    const juce::ScopedLock sl (lock);
    heard.clear();
}
