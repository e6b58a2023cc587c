#pragma once
#include "devices/XDanteDevice.h"
#include "devices/XDanteListeners.h"

// The device that the Dante setup screens and the Dante view attach to one Dante node (made
// for a physical device, never saved). It relays the node's channel events to its connection
// listeners and its detail changes to its detail listeners, and takes the node's Dante name
// as its own name. Its channels are Dante-detail points.
// Message thread only: listeners come and go and events arrive there, so no lock is taken.
class XDanteConnectionDetailDevice : public XDanteDevice
{
public:
    explicit XDanteConnectionDetailDevice (XPhysicalDevice* physicalDevice = nullptr);
    // Listeners are not told.
    ~XDanteConnectionDetailDevice() override;

    // Label empty, the Dante device's initialisation, position, size and name read-only.
    void XobjectInitialize() override;
    // The card part's clone; into another detail device the label goes too.
    void XobjectClone (XBaseObject* target, bool flag) override;
    int XgetNetworkViewGUIObjectID() override { return C_networkViewID; }
    // Dante-detail input and output points; the interface count is not used. Counts beyond
    // the channel table are clamped, with a log line.
    void XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs) override;

    // A listener is kept once; null is ignored. Removing one that is absent changes nothing.
    void XaddDanteConnectionListener (XDanteConnectionListener* listener);
    void XremoveDanteConnectionListener (XDanteConnectionListener* listener);
    void XaddDanteDetailListener (XDanteDetailListener* listener);
    void XremoveDanteDetailListener (XDanteDetailListener* listener);

    // The first text (the Dante name) becomes the device's name; then a change message.
    void XdeviceDanteIdentityChangedHandler (const juce::String& name, const juce::String& vendor,
                                             const juce::String& model) override;
    // Every detail listener, last registered first.
    void XdeviceDanteDeviceDetailChangedHandler() override;

    // Channel events to the connection listeners, last registered first, as their change
    // type; the name, label and transmit-mute events then send a change message.
    void XdeviceDanteTransmitNameChanged (bool second, int channel, const juce::String& name) override;
    void XdeviceDanteTransmitLabelChanged (bool second, int channel, const juce::String& label) override;
    void XdeviceDanteTransmitEnabledChanged (bool second, int channel, bool enabled) override;
    void XdeviceDanteTransmitMuteChanged (bool second, int channel, bool muted) override;
    void XdeviceDanteTransmitSamplingChanged (int channel, int rate) override;
    void XdeviceDanteReceiveNameChanged (bool second, int channel, const juce::String& name) override;
    void XdeviceDanteReceiveMuteChanged (bool second, int channel, bool muted) override;
    void XdeviceDanteReceiveConnectionChanged (bool second, int channel, const juce::String& connection) override;
    void XdeviceDanteReceiveSamplingChanged (int channel, int rate) override;

    const juce::Array<XDanteConnectionListener*>& XgetConnectionListeners() const { return connectionListeners.getListeners(); }
    const juce::Array<XDanteDetailListener*>& XgetDetailListeners() const { return detailListeners.getListeners(); }

    // The label the Dante view shows over the device's channel list.
    juce::String danteLabel;

    static constexpr int C_kindDanteDetail = 10;

private:
    void xtellInputs (VelmarDanteConnectionChangeType type, int channel);
    void xtellOutputs (VelmarDanteConnectionChangeType type, int channel);

    // Walked last registered first (call); a listener removed during a walk is not called by it.
    juce::ListenerList<XDanteConnectionListener> connectionListeners;
    juce::ListenerList<XDanteDetailListener> detailListeners;
};
