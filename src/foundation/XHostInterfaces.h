#pragma once
#include "foundation/XJuceHeaders.h"

// One address entry of the host's interface list.
struct XHostInterfaceEntry
{
    enum Kind { IPV4, LINK };

    Kind kind = IPV4;
    juce::String interfaceName;
    juce::uint8 ipv4[4] = {};            // IPV4 entries
    bool ethernet = false;               // LINK entries: Ethernet hardware type
    int hardwareAddressLength = 0;       // LINK entries
    juce::uint8 hardwareAddress[8] = {}; // LINK entries
};

// Source of the host's interface addresses. The default enumerates them with getifaddrs
// (IPv4 from AF_INET, hardware addresses from AF_PACKET entries); tests install a fake list.
class XHostInterfaces
{
public:
    virtual ~XHostInterfaces() = default;

    // Fills the list in enumeration order; false when the enumeration failed.
    virtual bool XlistAddresses (juce::Array<XHostInterfaceEntry>& entries) = 0;

    // The source in use (the getifaddrs one unless replaced).
    static std::shared_ptr<XHostInterfaces> XgetSource();
    // Replaces the source; null restores the default.
    static void XsetSource (std::shared_ptr<XHostInterfaces> source);
};

// The real host list through getifaddrs.
class XSystemHostInterfaces : public XHostInterfaces
{
public:
    bool XlistAddresses (juce::Array<XHostInterfaceEntry>& entries) override;
};
