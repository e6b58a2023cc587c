/*
 * Two listener interfaces through which a physical device reports changes: one for the device's
 * general state, one for its Dante side. Every handler has an empty body that discards its
 * arguments, so a listener compiles with any subset of overrides and a new event added here breaks
 * no existing listener. A listener can implement both interfaces to follow a device and its Dante
 * card together.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XDeviceProxy.h"

// Only declared: handlers receive the device as a pointer, so this header needs no definition of
// it.
class XComponent;

// Told by a physical device of its device's general state. Every call comes on the message
// thread; the device argument is the physical device itself. Override what is needed.
class XPhysicalDeviceStatusListener
{
public:
    // Virtual so an owner can delete a listener through a pointer to this interface.
    virtual ~XPhysicalDeviceStatusListener() = default;

    virtual void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) { juce::ignoreUnused (device, online); }
    virtual void XdeviceReadyStatusChangedHandler (XComponent* device, VelmarDeviceReadyStatus status) { juce::ignoreUnused (device, status); }
    virtual void XdeviceNameChangedHandler (XComponent* device, const juce::String& name) { juce::ignoreUnused (device, name); }
    virtual void XdeviceDanteComponentAddedHandler (XComponent* device) { juce::ignoreUnused (device); }
    virtual void XdeviceStatusFlagChangedHandler (XComponent* device) { juce::ignoreUnused (device); }
    virtual void XdeviceLocalStatusFlagChangedHandler (XComponent* device) { juce::ignoreUnused (device); }
    virtual void XdeviceNetworkTestResultChangedHandler (XComponent* device) { juce::ignoreUnused (device); }
    // The two flags are passed through as the device reports them; this interface gives them no
    // meaning beyond their order.
    virtual void XdeviceUSBStatusChangedHandler (XComponent* device, bool first, bool second) { juce::ignoreUnused (device, first, second); }
    // The last call a listener gets from a device: it is being destroyed.
    virtual void XdeviceDestroyedHandler (XComponent* device) { juce::ignoreUnused (device); }
};

// Told by a physical device of the state of its Dante side. The channel operations' leading
// flag tells the first report set (false) from the second (true).
class XPhysicalDanteDeviceStatusListener
{
public:
    // Virtual so a listener deleted through this base runs its own destructor.
    virtual ~XPhysicalDanteDeviceStatusListener() = default;

    virtual void XdeviceDanteIdentityChangedHandler (const juce::String& name, const juce::String& vendor, const juce::String& model)
    {
        juce::ignoreUnused (name, vendor, model);
    }
    // The addresses come as raw byte pointers without a length, so a handler has to know their
    // size from the reporting device and must not keep the pointers past the call.
    virtual void XdeviceDanteInterfaceChangedHandler (int count, int index, const unsigned char* mac, const unsigned char* ip)
    {
        juce::ignoreUnused (count, index, mac, ip);
    }
    // Only this Dante handler names the device; the other Dante handlers carry no device, so a
    // listener attached to several devices cannot tell which one sent those.
    virtual void XdeviceDanteDeviceOnlineStatusChangedHandler (XComponent* device, bool online) { juce::ignoreUnused (device, online); }
    virtual void XdeviceDanteInterfaceOnlineStatusChangedHandler (int index, bool online, int speed) { juce::ignoreUnused (index, online, speed); }
    // Carries nothing: the handler reads the changed details from the device itself.
    virtual void XdeviceDanteDeviceDetailChangedHandler() {}
    virtual void XdeviceDanteNumberIOChangedHandler (int inputs, int outputs) { juce::ignoreUnused (inputs, outputs); }
    virtual void XdeviceDanteTransmitNameChanged (bool second, int channel, const juce::String& name) { juce::ignoreUnused (second, channel, name); }
    virtual void XdeviceDanteTransmitLabelChanged (bool second, int channel, const juce::String& label) { juce::ignoreUnused (second, channel, label); }
    virtual void XdeviceDanteTransmitEnabledChanged (bool second, int channel, bool enabled) { juce::ignoreUnused (second, channel, enabled); }
    virtual void XdeviceDanteTransmitMuteChanged (bool second, int channel, bool muted) { juce::ignoreUnused (second, channel, muted); }
    // Unlike the other channel handlers, the sampling handlers have no leading report-set flag,
    // only the channel and its rate.
    virtual void XdeviceDanteTransmitSamplingChanged (int channel, int rate) { juce::ignoreUnused (channel, rate); }
    virtual void XdeviceDanteReceiveNameChanged (bool second, int channel, const juce::String& name) { juce::ignoreUnused (second, channel, name); }
    virtual void XdeviceDanteReceiveMuteChanged (bool second, int channel, bool muted) { juce::ignoreUnused (second, channel, muted); }
    virtual void XdeviceDanteReceiveConnectionChanged (bool second, int channel, const juce::String& connection)
    {
        juce::ignoreUnused (second, channel, connection);
    }
    virtual void XdeviceDanteReceiveSamplingChanged (int channel, int rate) { juce::ignoreUnused (channel, rate); }
    // Like the clocking handler below, it only signals a change; the new values have to be read
    // from the device.
    virtual void XdeviceDanteUnicastLatencyChanged() {}
    virtual void XdeviceDanteClockingStatusChanged() {}
    virtual void XdeviceDanteIfstatChanged (int value) { juce::ignoreUnused (value); }
};
