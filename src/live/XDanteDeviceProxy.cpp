/*
 * Gives a Dante device proxy its network and channel queries. Per-interface values and the
 * transmit and receive channel tables are read under danteLock; addresses, DHCP and MAC come from
 * the Dante identity through XwithDeviceID. Each per-index query checks its index first, logs the
 * method name and the index when the index is bad, and returns an empty value. Going online or
 * offline sends the Dante-online action and joins or leaves the timer, and the general MAC, IP and
 * DHCP queries answer from interface 0.
 */
#include "live/XDanteDeviceProxy.h"
#include "ids/XDanteDeviceID.h"
#include "foundation/XLogger.h"
#include <cstring>

const juce::String XDanteDeviceProxy::C_defaultDanteDeviceImageName ("device_dante_png");
const juce::Array<juce::uint64> XDanteDeviceProxy::C_emptyAvailableList;

namespace
{
    // The log line holds the class prefix, the failing method's name, what was wrong and the
    // index.
    void xlogDanteInvalid (const char* operation, const char* what, int n)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceProxy->") + operation + what + juce::String (n));
    }
}

// A null identity is replaced by a fresh XDanteDeviceID, so the base proxy always receives one.
XDanteDeviceProxy::XDanteDeviceProxy (XDeviceID* newIdentity)
    : XDeviceProxy (newIdentity != nullptr ? newIdentity : new XDanteDeviceID())
{
}

XDanteDeviceProxy::~XDanteDeviceProxy() = default;

bool XDanteDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    // Actions follow only a real change, as the base reports it; setting the same state again does
    // nothing.
    const bool changed = XDeviceProxy::XsetProxyOnlineStatus (online);
    if (changed)
    {
        // The same action is sent for both directions; the timer is joined when going online and
        // left when going offline.
        xsendAction (C_actionDanteOnline);
        if (online)
            xregisterWithTimer();
        else
            xunregisterFromTimer();
    }
    return changed;
}

// The general device queries answer from Dante interface 0.
std::optional<XDeviceProxy::XMacAddress> XDanteDeviceProxy::XgetDeviceMacAddress() { return XgetDanteDeviceMac (0); }
std::optional<XDeviceProxy::XAddress> XDanteDeviceProxy::XgetDeviceIPAddress() { return XgetDanteDeviceIp (0); }
bool XDanteDeviceProxy::XgetDeviceDHCPEnableFlag() { return XgetDanteDeviceDHCP (0); }

int XDanteDeviceProxy::XgetNumTransmitChannels() const
{
    // An identity that is not Dante gives 0 channels.
    return XwithDeviceID ([] (XDeviceID* d) { auto* dante = dynamic_cast<XDanteDeviceID*> (d); return dante != nullptr ? dante->numTransmitChannels : 0; });
}

int XDanteDeviceProxy::XgetNumReceiveChannels() const
{
    return XwithDeviceID ([] (XDeviceID* d) { auto* dante = dynamic_cast<XDanteDeviceID*> (d); return dante != nullptr ? dante->numReceiveChannels : 0; });
}

int XDanteDeviceProxy::XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour)
{
    // Only IO type 2 has points: inputs count receive channels and outputs count transmit
    // channels; anything else gives 0.
    if (type != 2)
        return 0;
    if (behaviour == VELMAR_IO_INPUT)
        return XgetNumReceiveChannels();
    if (behaviour == VELMAR_IO_OUTPUT)
        return XgetNumTransmitChannels();
    return 0;
}

// ---- Interfaces ----

const XDanteDeviceProxy::Interface* XDanteDeviceProxy::xinterface (int n, const char* operation) const
{
    // Valid interfaces run from 0 to C_numInterfaces - 1; outside that range the caller's method
    // name is logged and null returned.
    if (n < 0 || n >= C_numInterfaces)
    {
        xlogDanteInvalid (operation, ": Invalid interface Number ", n);
        return nullptr;
    }
    return &interfaces[n];
}

// Each generated query locks danteLock, checks n through xinterface with its own name as the log
// text, and gives Default for a bad n.
#define XINTERFACE_QUERY(Type, Name, Field, Default)                \
    Type XDanteDeviceProxy::Name (int n) const                      \
    {                                                               \
        const juce::ScopedLock sl (danteLock);                      \
        const auto* i = xinterface (n, #Name);                      \
        return i != nullptr ? (Type) i->Field : Default;            \
    }

XINTERFACE_QUERY (bool, XgetDanteInterfaceOnline, online, false)
XINTERFACE_QUERY (int, XgetDanteInterfaceSpeed, speed, 0)
XINTERFACE_QUERY (int, XgetDanteDeviceClockState, clockState, 0)
XINTERFACE_QUERY (juce::String, XgetDanteDeviceClockStateName, clockStateName, juce::String())
XINTERFACE_QUERY (int, XgetDanteIfstatTxUtilitization, txUtilisation, 0)
XINTERFACE_QUERY (int, XgetDanteIfstatRxUtilitization, rxUtilisation, 0)
XINTERFACE_QUERY (int, XgetDanteIfstatTxErrorCount, txErrors, 0)
XINTERFACE_QUERY (int, XgetDanteIfstatRxErrorCount, rxErrors, 0)
XINTERFACE_QUERY (unsigned short, XgetDanteIfstatFlags, flags, 0)
#undef XINTERFACE_QUERY

std::optional<XDeviceProxy::XAddress> XDanteDeviceProxy::xidentityAddress (int n, const char* operation, int which) const
{
    // The range is checked before the identity is reached, so a bad n never indexes the identity's
    // interfaces.
    if (n < 0 || n >= C_numInterfaces)
    {
        xlogDanteInvalid (operation, ": Invalid interface Number ", n);
        return std::nullopt;
    }
    return XwithDeviceID ([&] (XDeviceID* d) -> std::optional<XAddress>
    {
        auto* dante = dynamic_cast<XDanteDeviceID*> (d);
        if (dante == nullptr)
            return std::nullopt;
        const auto& i = dante->interfaces[n];
        // which picks the field: 0 the IP, 1 the subnet mask, 2 the gateway, and any other value
        // the DNS server.
        const juce::uint8* bytes = which == 0 ? i.ip : which == 1 ? i.subnetMask : which == 2 ? i.gateway : i.dnsServer;
        return XtoAddress (bytes);
    });
}

// Each public address getter passes its own name for the log and its field selector.
std::optional<XDeviceProxy::XAddress> XDanteDeviceProxy::XgetDanteDeviceIp (int n) const { return xidentityAddress (n, "XgetDanteDeviceIp", 0); }
std::optional<XDeviceProxy::XAddress> XDanteDeviceProxy::XgetDanteDeviceSubnetMask (int n) const { return xidentityAddress (n, "XgetDanteDeviceSubnetMask", 1); }
std::optional<XDeviceProxy::XAddress> XDanteDeviceProxy::XgetDanteDeviceGateway (int n) const { return xidentityAddress (n, "XgetDanteDeviceGateway", 2); }
std::optional<XDeviceProxy::XAddress> XDanteDeviceProxy::XgetDanteDeviceDNS (int n) const { return xidentityAddress (n, "XgetDanteDeviceDNS", 3); }

bool XDanteDeviceProxy::XgetDanteDeviceDHCP (int n) const
{
    if (n < 0 || n >= C_numInterfaces)
    {
        xlogDanteInvalid ("XgetDanteDeviceDHCP", ": Invalid interface Number ", n);
        return false;
    }
    // False for an identity that is not Dante as well as for a bad index.
    return XwithDeviceID ([n] (XDeviceID* d) { auto* dante = dynamic_cast<XDanteDeviceID*> (d); return dante != nullptr && dante->interfaces[n].dhcp; });
}

std::optional<XDeviceProxy::XMacAddress> XDanteDeviceProxy::XgetDanteDeviceMac (int n) const
{
    if (n < 0 || n >= C_numInterfaces)
    {
        xlogDanteInvalid ("XgetDanteDeviceMac", ": Invalid interface Number ", n);
        return std::nullopt;
    }
    return XwithDeviceID ([n] (XDeviceID* d) -> std::optional<XMacAddress>
    {
        auto* dante = dynamic_cast<XDanteDeviceID*> (d);
        if (dante == nullptr)
            return std::nullopt;
        XMacAddress m;
        // A MAC is six bytes, copied straight from the identity.
        std::memcpy (m.data(), dante->interfaces[n].mac, 6);
        return m;
    });
}

// ---- Channels ----

bool XDanteDeviceProxy::xchannel (int n, bool isTransmit, const char* operation) const
{
    // Never past the tables, whatever the identity says; within its count when it has one.
    const int count = XwithDeviceID ([isTransmit] (XDeviceID* d)
    {
        auto* dante = dynamic_cast<XDanteDeviceID*> (d);
        // An identity that is not Dante has no count, so only the table size limits n.
        return dante == nullptr ? C_numChannels : (isTransmit ? dante->numTransmitChannels : dante->numReceiveChannels);
    });
    // Example: an identity with 8 transmit channels passes n from 0 to 7 and logs n = 8; a count
    // above C_numChannels is capped at the table size.
    if (n < 0 || n >= juce::jmin (count, (int) C_numChannels))
    {
        xlogDanteInvalid (operation, isTransmit ? ": Invalid Output Channel Number " : ": Invalid Input Channel Number ", n);
        return false;
    }
    return true;
}

// A channel that is not there gives the empty value: empty text, 0 or false.
#define XCHANNEL_QUERY(Type, Name, Table, Transmit, Field, Default) \
    Type XDanteDeviceProxy::Name (int n) const                      \
    {                                                               \
        if (! xchannel (n, Transmit, #Name))                        \
            return Default;                                         \
        const juce::ScopedLock sl (danteLock);                      \
        return (Type) Table[n].Field;                               \
    }

// The range check runs before danteLock is taken and reads the count through the identity; the
// whole-table copies after these queries take every row under danteLock, whatever the identity's
// count.
XCHANNEL_QUERY (juce::String, XgetDanteTransmitChannelName, transmit, true, name, juce::String())
XCHANNEL_QUERY (juce::String, XgetDanteTransmitChannelLabel, transmit, true, label, juce::String())
XCHANNEL_QUERY (int, XgetDanteTransmitChannelSamplingRate, transmit, true, samplingRate, 0)
XCHANNEL_QUERY (bool, XgetDanteTransmitChannelMuteState, transmit, true, muted, false)
XCHANNEL_QUERY (bool, XgetDanteTransmitChannelEnableState, transmit, true, enabled, false)
XCHANNEL_QUERY (juce::String, XgetDanteReceiveChannelName, receive, false, name, juce::String())
XCHANNEL_QUERY (juce::String, XgetDanteReceiveConnectionName, receive, false, connection, juce::String())
XCHANNEL_QUERY (int, XgetDanteReceiveChannelSamplingRate, receive, false, samplingRate, 0)
XCHANNEL_QUERY (bool, XgetDanteReceiveChannelMuteState, receive, false, muted, false)
#undef XCHANNEL_QUERY

#define XTABLE_COPY(Type, Name, Table, Field)                       \
    Type XDanteDeviceProxy::Name() const                            \
    {                                                               \
        const juce::ScopedLock sl (danteLock);                      \
        Type copy;                                                  \
        for (const auto& entry : Table)                             \
            copy.add ((std::decay_t<decltype (copy[0])>) entry.Field); \
        return copy;                                                \
    }

XTABLE_COPY (juce::StringArray, XgetDanteTransmitChannelNames, transmit, name)
XTABLE_COPY (juce::StringArray, XgetDanteTransmitChannelLabels, transmit, label)
XTABLE_COPY (juce::Array<bool>, XgetDanteTransmitChannelMuteStates, transmit, muted)
XTABLE_COPY (juce::Array<bool>, XgetDanteTransmitChannelEnableStates, transmit, enabled)
XTABLE_COPY (juce::Array<int>, XgetDanteTransmitChannelSamplingRates, transmit, samplingRate)
XTABLE_COPY (juce::StringArray, XgetDanteReceiveChannelNames, receive, name)
XTABLE_COPY (juce::StringArray, XgetDanteReceiveConnectionNames, receive, connection)
XTABLE_COPY (juce::Array<bool>, XgetDanteReceiveChannelMuteStates, receive, muted)
XTABLE_COPY (juce::Array<int>, XgetDanteReceiveChannelSamplingRates, receive, samplingRate)
#undef XTABLE_COPY
