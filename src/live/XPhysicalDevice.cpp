/*
 * Wraps a device proxy and an optional auxiliary Dante proxy, listening to both for change and
 * action messages. Action texts are compared with XBaseProxy::C_actionText and turned into calls
 * on three listener lists: status, Dante and Dante detail; a text matching no general entry goes
 * on to the Dante handler, which needs a Dante proxy. Information getters forward to the main
 * proxy, returning a fixed default when there is none. The many Dante getters are generated by
 * macros that forward either to a Dante proxy or to a copy of its identity, returning a default
 * when neither is available; with no proxy, mute getters report true and enable getters false.
 */
#include "live/XPhysicalDevice.h"
#include "ids/XDeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "foundation/XListenerList.h"
#include "foundation/XLogger.h"

const juce::String XPhysicalDevice::C_deviceDefaultImageName ("device_default_png");
const juce::String XPhysicalDevice::C_3rdPartyVendorName ("Unknown");
// Shared empty list returned by the sampling-rate and encoding list getters when there is no Dante
// identity.
const juce::Array<juce::uint64> XPhysicalDevice::C_emptyAvailableList;

XPhysicalDevice::XPhysicalDevice (XDeviceProxy* proxy)
    : deviceProxy (proxy)
{
    // A null proxy is accepted: nothing is subscribed and the online flag is not taken from a
    // proxy.
    if (deviceProxy != nullptr)
    {
        xsubscribe (deviceProxy.get());
        // The online state is copied now, so the first online text notifies listeners only on a
        // real change.
        online = deviceProxy->XgetProxyOnlineStatus();
    }
}

XPhysicalDevice::~XPhysicalDevice()
{
    // Listeners hear of destruction first, while this object and its proxies are still intact.
    statusListeners.call ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceDestroyedHandler (this); });
    // Unsubscribing before the references are dropped stops the proxies calling back into an
    // object being destroyed.
    if (deviceProxy != nullptr)
        xunsubscribe (deviceProxy.get());
    if (danteProxy != nullptr)
        xunsubscribe (danteProxy.get());
    // The references go last; a proxy whose last holder this was is deleted on the message thread.
    deviceProxy = nullptr;
    danteProxy = nullptr;
}

void XPhysicalDevice::xsubscribe (XBaseProxy* proxy)
{
    // Change messages and action texts are both subscribed; action texts drive
    // actionListenerCallback below.
    proxy->addChangeListener (this);
    proxy->addActionListener (this);
}

void XPhysicalDevice::xunsubscribe (XBaseProxy* proxy)
{
    proxy->removeChangeListener (this);
    proxy->removeActionListener (this);
}

void XPhysicalDevice::XobjectInitialize()
{
    XNamedComponent::XobjectInitialize();
    // The name comes from the proxy only when one exists; otherwise the name set by the base
    // initialisation stands.
    if (deviceProxy != nullptr)
        name = deviceProxy->XgetDeviceName();
}

void XPhysicalDevice::XobjectClone (XBaseObject*, bool)
{
    // Cloning is refused with only a log entry; the target object is left unchanged.
    XLogger::Xlog (XLOG_ERROR, "XPhysicalDevice::XobjectClone: Does NOT support object clone for Physical Device!");
}

// ---- Device information ----

int XPhysicalDevice::XgetNetworkViewGUIObjectID()
{
    return deviceProxy != nullptr ? deviceProxy->XgetNetworkViewGUIObjectID() : XDeviceProxy::C_defaultNetworkViewID;
}

// This class reports the same fixed vendor name for every device.
juce::String XPhysicalDevice::XgetDeviceVendor() { return C_3rdPartyVendorName; }

juce::String XPhysicalDevice::XgetDeviceImageName()
{
    return deviceProxy != nullptr ? deviceProxy->XgetDeviceImageName() : C_deviceDefaultImageName;
}

juce::String XPhysicalDevice::XgetDeviceVersionString()
{
    return deviceProxy != nullptr ? deviceProxy->XgetDeviceVersionString() : juce::String();
}

juce::String XPhysicalDevice::XgetDeviceFullVersionString()
{
    return deviceProxy != nullptr ? deviceProxy->XgetDeviceFullVersionString() : juce::String();
}

int XPhysicalDevice::XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour)
{
    return deviceProxy != nullptr ? deviceProxy->XgetNumIOPoints (type, behaviour) : 0;
}

// ---- Listeners ----

void XPhysicalDevice::XaddOnlineStatusChangedListener (XPhysicalDeviceStatusListener* l) { XListenerList::Xadd (statusListeners, l); }
void XPhysicalDevice::XremoveOnlineStatusChangedListener (XPhysicalDeviceStatusListener* l) { XListenerList::Xremove (statusListeners, l); }
void XPhysicalDevice::XaddDanteUpdatedListener (XPhysicalDanteDeviceStatusListener* l) { XListenerList::Xadd (danteListeners, l); }
void XPhysicalDevice::XremoveDanteUpdatedListener (XPhysicalDanteDeviceStatusListener* l) { XListenerList::Xremove (danteListeners, l); }
void XPhysicalDevice::XaddDanteDetailUpdatedListener (XPhysicalDanteDeviceStatusListener* l) { XListenerList::Xadd (danteDetailListeners, l); }
void XPhysicalDevice::XremoveDanteDetailUpdatedListener (XPhysicalDanteDeviceStatusListener* l) { XListenerList::Xremove (danteDetailListeners, l); }

void XPhysicalDevice::XsetDanteAuxDeviceProxy (XDanteDeviceProxy* proxy)
{
    // Unsubscribing from the old Dante proxy first means only the current one sends messages here;
    // passing null simply detaches.
    if (danteProxy != nullptr)
        xunsubscribe (danteProxy.get());
    danteProxy = proxy;
    if (danteProxy != nullptr)
        xsubscribe (danteProxy.get());
    // Status listeners are told in every case, including when null was set.
    statusListeners.call ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceDanteComponentAddedHandler (this); });
}

// ---- Action texts ----

void XPhysicalDevice::actionListenerCallback (const juce::String& message)
{
    // With no main proxy every action text, the Dante ones included, is ignored.
    if (deviceProxy == nullptr)
        return;
    const auto& texts = XBaseProxy::C_actionText;
    auto status = [this] (auto&& fn) { statusListeners.call (fn); };

    // Entries are tested in order and the first match wins; entry 8 matches and does nothing, so
    // it never reaches the Dante handler.
    if (message == texts[0])
        xsendChangeMessage();
    else if (message == texts[1])
    {
        // Listeners hear of a ready-status change only when it differs from the cached value, so
        // repeated texts are absorbed here.
        const auto current = deviceProxy->XgetReadyStatus();
        if (current != readyStatus)
        {
            readyStatus = current;
            status ([this, current] (XPhysicalDeviceStatusListener& l) { l.XdeviceReadyStatusChangedHandler (this, current); });
        }
    }
    else if (message == texts[2] || message == texts[39])
    {
        // Entries 2 and 39 both run this check; the cached flag turns the second into a no-op when
        // nothing changed.
        const bool current = deviceProxy->XgetProxyOnlineStatus();
        if (current != online)
        {
            online = current;
            status ([this, current] (XPhysicalDeviceStatusListener& l) { l.XdeviceOnlineStatusChangedHandler (this, current); });
        }
    }
    else if (message == texts[3])
    {
        const auto newName = deviceProxy->XgetDeviceName();
        // The name is replaced only when it differs, but a change message is sent either way.
        if (newName != name)
            name = newName;
        xsendChangeMessage();
    }
    else if (message == texts[4])
        status ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceStatusFlagChangedHandler (this); });
    else if (message == texts[5])
        status ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceLocalStatusFlagChangedHandler (this); });
    else if (message == texts[6] || message == texts[7])
        status ([this] (XPhysicalDeviceStatusListener& l) { l.XdeviceNetworkTestResultChangedHandler (this); });
    else if (message == texts[8])
        ;
    else if (message == texts[9] || message == texts[10])
        xsendChangeMessage();
    else
        xhandleDanteText (message);
}

void XPhysicalDevice::xhandleDanteText (const juce::String& message)
{
    // Dante texts are ignored when the main proxy is not a Dante proxy and no auxiliary Dante
    // proxy is set.
    auto* dante = xdanteProxy();
    if (dante == nullptr)
        return;
    // Indexed texts have the form prefix@n: for example "X@3" gives prefix "X" and n 3. A text
    // without '@' gets an empty prefix and n 0, and isPrefix never matches it; a non-numeric index
    // also gives n 0.
    const int at = message.indexOfChar ('@');
    const auto prefix = at < 0 ? juce::String() : message.substring (0, at);
    const int n = at < 0 ? 0 : message.substring (at + 1).getIntValue();
    const auto& t = XBaseProxy::C_actionText;
    auto is = [&] (int entry) { return message == t[entry]; };
    auto isPrefix = [&] (int entry) { return at >= 0 && prefix == t[entry]; };
    auto dl = [this] (auto&& fn) { danteListeners.call (fn); };
    auto detail = [this] { danteDetailListeners.call ([] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteDeviceDetailChangedHandler(); }); };
    auto identity = [dante] { return std::unique_ptr<XDanteDeviceID> (dynamic_cast<XDanteDeviceID*> (dante->XcopyDeviceID().release())); };

    if (is (14))
    {
        auto id = dante->XcopyDeviceID();
        auto* d = dynamic_cast<XDanteDeviceID*> (id.get());
        // Vendor and model fall back to empty strings when the copy is not a Dante ID.
        const auto nm = id->name, vendor = d != nullptr ? d->danteVendor : juce::String(), model = d != nullptr ? d->danteModelName : juce::String();
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteIdentityChangedHandler (nm, vendor, model); });
    }
    else if (is (15))
    {
        const bool state = dante->XgetProxyOnlineStatus();
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteDeviceOnlineStatusChangedHandler (this, state); });
        // The online text for the Dante side also sends a general change message after the Dante
        // listeners are told.
        xsendChangeMessage();
    }
    else if (is (16) || is (17))
    {
        auto id = identity();
        // The interface count is clamped to [0, C_numInterfaces], so a larger count in the
        // identity cannot index past the interface table; with no Dante identity no interface is
        // reported.
        const int count = id != nullptr ? juce::jlimit (0, (int) XDanteDeviceID::C_numInterfaces, id->numInterfaces) : 0;
        for (int i = 0; i < count; ++i)
        {
            if (is (16))
            {
                // Address values are copied out before the call so the listener lambda captures
                // plain values for interface i.
                const auto mac = id->interfaces[i].mac;
                const auto ip = id->interfaces[i].ip;
                dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteInterfaceChangedHandler (count, i, mac, ip); });
            }
            else
            {
                const int speed = dante->XgetDanteInterfaceSpeed (i);
                // The interface online flag is always passed as false here; only the speed comes
                // from the proxy.
                dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteInterfaceOnlineStatusChangedHandler (i, false, speed); });
            }
        }
        // Only the interface-status text sends a change message, once after all interfaces are
        // reported.
        if (is (17))
            xsendChangeMessage();
    }
    else if (is (18) || is (36) || is (37) || isPrefix (38))
        detail();
    else if (is (19))
    {
        auto id = identity();
        // With no Dante identity listeners receive 0 inputs and 0 outputs.
        const int in = id != nullptr ? id->numReceiveChannels : 0, out = id != nullptr ? id->numTransmitChannels : 0;
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteNumberIOChangedHandler (in, out); });
    }
    else if (isPrefix (20) || isPrefix (29))
    {
        const auto v = dante->XgetDanteTransmitChannelName (n);
        // The two prefixes share one getter; the second flag tells listeners which of the pair
        // arrived, and the same pairing is used by the branches below.
        const bool second = isPrefix (29);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitNameChanged (second, n, v); });
    }
    else if (isPrefix (21) || isPrefix (30))
    {
        const auto v = dante->XgetDanteTransmitChannelLabel (n);
        const bool second = isPrefix (30);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitLabelChanged (second, n, v); });
    }
    else if (isPrefix (22))
    {
        const int v = dante->XgetDanteTransmitChannelSamplingRate (n);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitSamplingChanged (n, v); });
    }
    else if (isPrefix (23) || isPrefix (31))
    {
        const bool v = dante->XgetDanteTransmitChannelMuteState (n), second = isPrefix (31);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitMuteChanged (second, n, v); });
    }
    else if (isPrefix (24) || isPrefix (32))
    {
        const bool v = dante->XgetDanteTransmitChannelEnableState (n), second = isPrefix (32);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteTransmitEnabledChanged (second, n, v); });
    }
    else if (isPrefix (25) || isPrefix (33))
    {
        const auto v = dante->XgetDanteReceiveChannelName (n);
        const bool second = isPrefix (33);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveNameChanged (second, n, v); });
    }
    else if (isPrefix (26))
    {
        const int v = dante->XgetDanteReceiveChannelSamplingRate (n);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveSamplingChanged (n, v); });
    }
    else if (isPrefix (27) || isPrefix (34))
    {
        const bool v = dante->XgetDanteReceiveChannelMuteState (n), second = isPrefix (34);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveMuteChanged (second, n, v); });
    }
    else if (isPrefix (28) || isPrefix (35))
    {
        const auto v = dante->XgetDanteReceiveConnectionName (n);
        const bool second = isPrefix (35);
        dl ([&] (XPhysicalDanteDeviceStatusListener& l) { l.XdeviceDanteReceiveConnectionChanged (second, n, v); });
    }
    else
        XComponent::actionListenerCallback (message);
}

// ---- Dante getters ----

XDanteDeviceProxy* XPhysicalDevice::xdanteProxy() const
{
    // A main proxy that is itself a Dante proxy takes priority over an attached auxiliary one.
    if (auto* own = dynamic_cast<XDanteDeviceProxy*> (deviceProxy.get()))
        return own;
    return danteProxy.get();
}

std::unique_ptr<XDanteDeviceID> XPhysicalDevice::xdanteIdentity() const
{
    // Returns a separately owned Dante ID copy, or null when no Dante getter proxy answers or its
    // ID is not a Dante ID; in that case the copy is freed on return.
    auto* dante = xdanteGetterProxy();
    if (dante == nullptr)
        return nullptr;
    auto copy = dante->XcopyDeviceID();
    if (dynamic_cast<XDanteDeviceID*> (copy.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<XDanteDeviceID> (static_cast<XDanteDeviceID*> (copy.release()));
}

bool XPhysicalDevice::xcheckInterface (int n, const char* operation) const
{
    if (xdanteGetterProxy() == nullptr)
        return false;
    // Interface numbers run from 0 to C_numInterfaces - 1; anything else is logged with the
    // operation name and rejected before the proxy is called.
    if (n < 0 || n >= XDanteDeviceProxy::C_numInterfaces)
    {
        XLogger::Xlog (XLOG_ERROR, xinterfaceLogPrefix (operation) + operation + ": Invalid interface Number " + juce::String (n));
        return false;
    }
    return true;
}

juce::String XPhysicalDevice::XgetDanteDeviceName()
{
    auto* dante = xdanteGetterProxy();
    return dante != nullptr ? dante->XgetDeviceName() : juce::String();
}

// Each identity getter copies the whole Dante ID once per call and reads one field, casting it to
// the return type or returning the default when there is no Dante identity.
#define XDANTE_IDENTITY(Type, Name, Field, Default) \
    Type XPhysicalDevice::Name()                    \
    {                                               \
        auto id = xdanteIdentity();                 \
        return id != nullptr ? (Type) id->Field : Default; \
    }
XDANTE_IDENTITY (juce::String, XgetDanteDeviceVendor, danteVendor, juce::String())
XDANTE_IDENTITY (juce::String, XgetDanteDeviceProductType, productType, juce::String())
XDANTE_IDENTITY (juce::String, XgetDanteDeviceProductVersion, productVersion, juce::String())
XDANTE_IDENTITY (juce::String, XgetDanteDeviceModelName, danteModelName, juce::String())
XDANTE_IDENTITY (juce::String, XgetDanteDeviceSWVersion, softwareVersion, juce::String())
XDANTE_IDENTITY (juce::String, XgetDanteDeviceFWVersion, firmwareVersion, juce::String())
XDANTE_IDENTITY (juce::uint64, XgetDanteDeviceSRate, samplingRate, 0)
XDANTE_IDENTITY (juce::Array<juce::uint64>, XgetDanteDeviceAvailableSRate, availableSamplingRates, C_emptyAvailableList)
XDANTE_IDENTITY (juce::uint64, XgetDanteDeviceEnc, encoding, 0)
XDANTE_IDENTITY (juce::Array<juce::uint64>, XgetDanteDeviceAvailabeEnc, availableEncodings, C_emptyAvailableList)
XDANTE_IDENTITY (juce::uint32, XgetDanteDeviceCapability, capability, 0)
XDANTE_IDENTITY (bool, XgetDanteDeviceClockPreferredMaster, preferredMaster, false)
XDANTE_IDENTITY (int, XgetDanteNumOfInterface, numInterfaces, 0)
XDANTE_IDENTITY (int, XgetDanteNumOfInput, numReceiveChannels, 0)
XDANTE_IDENTITY (int, XgetDanteNumOfOutput, numTransmitChannels, 0)
#undef XDANTE_IDENTITY

#define XDANTE_PROXY(Type, Name, Call, Default)     \
    Type XPhysicalDevice::Name()                    \
    {                                               \
        auto* dante = xdanteGetterProxy();          \
        return dante != nullptr ? (Type) dante->Call() : Default; \
    }
XDANTE_PROXY (juce::uint64, XgetDanteDeviceUnicastLatency, XgetDanteUnicastLatency, 0)
XDANTE_PROXY (juce::uint64, XgetDanteDeviceLatencyFPP, XgetDanteLatencyFPP, 0)
XDANTE_PROXY (juce::uint64, XgetDanteDeviceLatencyMin, XgetDanteLatencyMin, 0)
XDANTE_PROXY (int, XgetDanteDeviceClockServoState, XgetDanteClockServoState, 6)
XDANTE_PROXY (juce::String, XgetDanteDeviceClockServoStateName, XgetDanteClockServoStateName, juce::String())
XDANTE_PROXY (juce::int32, XgetDanteDeviceClockDrift, XgetDanteClockDrift, 0)
XDANTE_PROXY (juce::int32, XgetDanteDeviceClockMaxDrift, XgetDanteClockMaxDrift, 0)
XDANTE_PROXY (juce::uint16, XgetDanteDeviceClockCapabilityFlag, XgetDanteClockCapabilityFlag, 0)
XDANTE_PROXY (juce::StringArray, XgetDanteTransmitChannelNames, XgetDanteTransmitChannelNames, juce::StringArray())
XDANTE_PROXY (juce::StringArray, XgetDanteTransmitChannelLabels, XgetDanteTransmitChannelLabels, juce::StringArray())
XDANTE_PROXY (juce::Array<bool>, XgetDanteTransmitChannelMuteStates, XgetDanteTransmitChannelMuteStates, juce::Array<bool>())
XDANTE_PROXY (juce::Array<bool>, XgetDanteTransmitChannelEnableStates, XgetDanteTransmitChannelEnableStates, juce::Array<bool>())
XDANTE_PROXY (juce::Array<int>, XgetDanteTransmitChannelSamplingRates, XgetDanteTransmitChannelSamplingRates, juce::Array<int>())
XDANTE_PROXY (juce::StringArray, XgetDanteReceiveChannelNames, XgetDanteReceiveChannelNames, juce::StringArray())
XDANTE_PROXY (juce::StringArray, XgetDanteReceiveConnectionNames, XgetDanteReceiveConnectionNames, juce::StringArray())
XDANTE_PROXY (juce::Array<bool>, XgetDanteReceiveChannelMuteStates, XgetDanteReceiveChannelMuteStates, juce::Array<bool>())
XDANTE_PROXY (juce::Array<int>, XgetDanteReceiveChannelSamplingRates, XgetDanteReceiveChannelSamplingRates, juce::Array<int>())
#undef XDANTE_PROXY

#define XDANTE_INTERFACE(Type, Name, Call, Default) \
    Type XPhysicalDevice::Name (int n)              \
    {                                               \
        if (! xcheckInterface (n, #Name))           \
            return Default;                         \
        return (Type) xdanteGetterProxy()->Call (n); \
    }
XDANTE_INTERFACE (int, XgetDanteDeviceClockState, XgetDanteDeviceClockState, 0)
XDANTE_INTERFACE (juce::String, XgetDanteDeviceClockStateName, XgetDanteDeviceClockStateName, juce::String())
XDANTE_INTERFACE (bool, XgetDanteInterfaceOnline, XgetDanteInterfaceOnline, false)
XDANTE_INTERFACE (std::optional<XDeviceProxy::XAddress>, XgetDanteDeviceIp, XgetDanteDeviceIp, std::nullopt)
XDANTE_INTERFACE (std::optional<XDeviceProxy::XAddress>, XgetDanteDeviceSubnetMask, XgetDanteDeviceSubnetMask, std::nullopt)
XDANTE_INTERFACE (std::optional<XDeviceProxy::XAddress>, XgetDanteDeviceGateway, XgetDanteDeviceGateway, std::nullopt)
XDANTE_INTERFACE (std::optional<XDeviceProxy::XAddress>, XgetDanteDeviceDNS, XgetDanteDeviceDNS, std::nullopt)
XDANTE_INTERFACE (bool, XgetDanteDeviceDHCP, XgetDanteDeviceDHCP, false)
XDANTE_INTERFACE (std::optional<XDeviceProxy::XMacAddress>, XgetDanteDeviceMac, XgetDanteDeviceMac, std::nullopt)
XDANTE_INTERFACE (int, XgetDanteInterfaceSpeed, XgetDanteInterfaceSpeed, 0)
XDANTE_INTERFACE (int, XgetDanteInterfaceTxUtil, XgetDanteIfstatTxUtilitization, 0)
XDANTE_INTERFACE (int, XgetDanteInterfaceTxError, XgetDanteIfstatTxErrorCount, 0)
XDANTE_INTERFACE (int, XgetDanteInterfaceRxUtil, XgetDanteIfstatRxUtilitization, 0)
XDANTE_INTERFACE (int, XgetDanteInterfaceRxError, XgetDanteIfstatRxErrorCount, 0)
XDANTE_INTERFACE (juce::uint16, XgetDanteInterfaceFlags, XgetDanteIfstatFlags, 0)
#undef XDANTE_INTERFACE

#define XDANTE_CHANNEL(Type, Name, Default)         \
    Type XPhysicalDevice::Name (int n)              \
    {                                               \
        auto* dante = xdanteGetterProxy();          \
        return dante != nullptr ? dante->Name (n) : Default; \
    }
XDANTE_CHANNEL (juce::String, XgetDanteTransmitChannelName, juce::String())
XDANTE_CHANNEL (juce::String, XgetDanteTransmitChannelLabel, juce::String())
XDANTE_CHANNEL (bool, XgetDanteTransmitChannelMuteState, true)
XDANTE_CHANNEL (bool, XgetDanteTransmitChannelEnableState, false)
XDANTE_CHANNEL (int, XgetDanteTransmitChannelSamplingRate, 0)
XDANTE_CHANNEL (juce::String, XgetDanteReceiveChannelName, juce::String())
XDANTE_CHANNEL (juce::String, XgetDanteReceiveConnectionName, juce::String())
XDANTE_CHANNEL (bool, XgetDanteReceiveChannelMuteState, true)
XDANTE_CHANNEL (int, XgetDanteReceiveChannelSamplingRate, 0)
#undef XDANTE_CHANNEL

void XPhysicalDevice::XenableDanteIfstatPeriodicQuery (bool enable)
{
    // With no Dante proxy the setting is dropped, not kept for a proxy attached later.
    if (auto* dante = xdanteGetterProxy())
        dante->interfaceStatisticsQuery = enable;
}
