#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDeviceID.h"

// Identity of a device with two Dante network interfaces (0 and 1). It has no XML form of its own.
class XDanteDeviceID : public XDeviceID
{
public:
    XDanteDeviceID();
    ~XDanteDeviceID() override;

    static const int C_numInterfaces = 2;

    // Null (or false) with a log line for an interface number other than 0 or 1.
    juce::uint8* XgetDanteDeviceMac (int interfaceNumber);
    juce::uint8* XgetDanteDeviceIP (int interfaceNumber);
    bool XgetDanteDeviceDHCP (int interfaceNumber) const;

    struct Interface
    {
        juce::uint8 mac[6] = {};
        juce::uint8 ip[4] = {};
        juce::uint8 subnetMask[4] = {};
        juce::uint8 gateway[4] = {};
        juce::uint8 dnsServer[4] = {};
        bool dhcp = false;
    };

    // What the node reports of itself.
    juce::String danteVendor, productType, productVersion, danteModelName, softwareVersion, firmwareVersion;
    juce::uint64 samplingRate = 0, encoding = 0;
    juce::Array<juce::uint64> availableSamplingRates, availableEncodings;
    juce::uint32 capability = 0;
    bool preferredMaster = false;
    juce::uint64 vendorID = 0;

    juce::int32 numInterfaces = 0;
    juce::int32 numReceiveChannels = 0;    // inputs
    juce::int32 numTransmitChannels = 0;   // outputs
    Interface interfaces[C_numInterfaces];

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceID)
};
