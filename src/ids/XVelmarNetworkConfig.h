#pragma once
#include "foundation/XJuceHeaders.h"

// A requested network setup of a device's main and two Dante interfaces, handed to an
// older-family device proxy inside a variant. A new record is all zero.
class XVelmarNetworkConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XVelmarNetworkConfig>;

    XVelmarNetworkConfig() = default;

    juce::uint8 ip[4] = {};
    juce::uint8 subnetMask[4] = {};
    juce::uint8 gateway[4] = {};
    bool dhcp = false;
    juce::uint8 danteIP[2][4] = {};
    juce::uint8 danteSubnetMask[2][4] = {};
    juce::uint8 danteGateway[2][4] = {};
    bool danteDhcp[2] = {};
    // The DNS server to set with the record, where the device's record carries one.
    juce::uint8 dns[4] = {};
    bool dnsGiven = false;

    JUCE_DECLARE_NON_COPYABLE (XVelmarNetworkConfig)
};
