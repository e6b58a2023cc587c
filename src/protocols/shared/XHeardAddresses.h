#pragma once
#include "foundation/XJuceHeaders.h"
#include <functional>
#include <map>
#include <vector>

// Where devices are heard: the address each heartbeat of a device came from (the older
// family) or names (the newer family), with when it came. A device is still heard at an
// address for as long as a proxy stays online after a heartbeat (the offline tolerance plus
// one second).
class XHeardAddresses
{
public:
    XHeardAddresses() = default;

    void XheardAt (juce::uint64 deviceID, const juce::String& ip);
    bool XisHeardAt (juce::uint64 deviceID, const juce::String& ip) const;
    // Forgets every device (the service stopped).
    void Xclear();
    // Whether the device is still heard at an address other than ip.
    bool XisHeardElsewhere (juce::uint64 deviceID, const juce::String& ip) const;

    // Devices remembered at most; beyond it, those no longer heard are forgotten first and a
    // new device is not recorded while all are still heard.
    static constexpr size_t C_maxDevices = 4096;
    // Addresses remembered per device; the oldest goes first.
    static constexpr size_t C_maxAddressesPerDevice = 8;

private:
    struct Heard
    {
        juce::String ip;
        double time;
    };
    // Whether the device was heard within the window at an address for which `match` holds.
    bool xheardRecently (juce::uint64 deviceID, const std::function<bool (const juce::String&)>& match) const;
    static double xnow();
    static double xwindowMs();

    mutable juce::CriticalSection lock;
    std::map<juce::uint64, std::vector<Heard>> heard;

    JUCE_DECLARE_NON_COPYABLE (XHeardAddresses)
};
