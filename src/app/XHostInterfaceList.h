#pragma once
#include "foundation/XJuceHeaders.h"

// The host's network interfaces as the runtime chooses its own address from them.
class XHostInterfaceList
{
public:
    virtual ~XHostInterfaceList() = default;
    // IPv4 addresses as dotted texts, loopback and unset addresses left out.
    virtual void XgetIPv4AddressList (juce::StringArray& list) = 0;
    // MAC addresses as "XX-XX-XX-XX-XX-XX", all-zero addresses left out.
    virtual void XgetMacAddressList (juce::StringArray& list) = 0;

    // The host's real list (getifaddrs).
    static XHostInterfaceList& XgetSystemList();
};
