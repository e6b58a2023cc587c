/*
 * Relays one Dante node's events to two listener lists on the message thread. Channel events
 * become connection-listener calls carrying a change type and this device, detail changes go to
 * the detail listeners, and the node's Dante name replaces the device's name. Its points come from
 * an override of the Dante device's count setter that fills only the Dante-detail card kind. The
 * inherited count-change handler calls that setter virtually, so it builds detail points here and
 * no network points.
 */
#include "devices/XDanteConnectionDetailDevice.h"
#include "foundation/XListenerList.h"
#include "foundation/XLogger.h"

XDanteConnectionDetailDevice::XDanteConnectionDetailDevice (XPhysicalDevice* physicalDevice)
    : XDanteDevice (physicalDevice)
{
}

XDanteConnectionDetailDevice::~XDanteConnectionDetailDevice()
{
    danteLabel.clear();
    connectionListeners.clear();
    detailListeners.clear();
}

void XDanteConnectionDetailDevice::XobjectInitialize()
{
    danteLabel.clear();
    XDanteDevice::XobjectInitialize();
    // Set after the Dante device's initialisation, so the detail device ends up non-editable
    // whatever that step left in the flag.
    nonEditable = true;
}

void XDanteConnectionDetailDevice::XobjectClone (XBaseObject* target, bool flag)
{
    // The card part's clone is called directly, so no clone step of a class between the card part
    // and this one runs here.
    XCardConnectivityComponent::XobjectClone (target, flag);
    // A target outside the family is logged here and, not being a detail device either, logged
    // again below. Nothing beyond the card part's clone reaches it.
    if (dynamic_cast<XOrvaneBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XOrvaneBaseDevice::XobjectClone: Invalid object type!");
    if (auto* other = dynamic_cast<XDanteConnectionDetailDevice*> (target))
        other->danteLabel = danteLabel;
    else
        XLogger::Xlog (XLOG_ERROR, "XDanteConnectionDetailDevice::XobjectClone: Invalid object type!");
}

// Example: inputs 200 and outputs 16 give 128 Dante-detail inputs, with a log line, and 16
// outputs. Every other card kind and the whole in-out table stay at zero, so no network points
// exist whatever interface count is passed.
void XDanteConnectionDetailDevice::XsetNumOfDanteInputOutput (int, int inputs, int outputs)
{
    static constexpr const char* operation = "XDanteConnectionDetailDevice::XsetNumOfDanteInputOutput";
    juce::int32 inputCounts[XDeviceIOCard::C_numCardKinds] = {};
    juce::int32 inOutCounts[XDeviceIOCard::C_numCardKinds] = {};
    juce::int32 outputCounts[XDeviceIOCard::C_numCardKinds] = {};
    inputCounts[C_kindDanteDetail] = xclampCount (inputs, C_maxDanteChannels, operation, "input");
    outputCounts[C_kindDanteDetail] = xclampCount (outputs, C_maxDanteChannels, operation, "output");
    XsetCustomMasterCardConfig (inputCounts, inOutCounts, outputCounts);
}

// ---- listeners ----

void XDanteConnectionDetailDevice::XaddDanteConnectionListener (XDanteConnectionListener* listener) { XListenerList::Xadd (connectionListeners, listener); }
void XDanteConnectionDetailDevice::XremoveDanteConnectionListener (XDanteConnectionListener* listener) { XListenerList::Xremove (connectionListeners, listener); }
void XDanteConnectionDetailDevice::XaddDanteDetailListener (XDanteDetailListener* listener) { XListenerList::Xadd (detailListeners, listener); }
void XDanteConnectionDetailDevice::XremoveDanteDetailListener (XDanteDetailListener* listener) { XListenerList::Xremove (detailListeners, listener); }

void XDanteConnectionDetailDevice::xtellInputs (VelmarDanteConnectionChangeType type, int channel)
{
    JUCE_ASSERT_MESSAGE_THREAD
    connectionListeners.call ([&] (XDanteConnectionListener& l) { l.XdanteConnectionInputModifiedHandler (type, this, channel); });
}

void XDanteConnectionDetailDevice::xtellOutputs (VelmarDanteConnectionChangeType type, int channel)
{
    JUCE_ASSERT_MESSAGE_THREAD
    connectionListeners.call ([&] (XDanteConnectionListener& l) { l.XdanteConnectionOutputModifiedHandler (type, this, channel); });
}

// ---- events of the physical device ----

void XDanteConnectionDetailDevice::XdeviceDanteIdentityChangedHandler (const juce::String& newName, const juce::String&,
                                                                       const juce::String&)
{
    // Vendor and model are dropped; the change message lets watchers of the device see the new
    // name.
    name = newName;
    xsendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteDeviceDetailChangedHandler()
{
    JUCE_ASSERT_MESSAGE_THREAD
    detailListeners.call ([] (XDanteDetailListener& l) { l.XdanteDeviceDetailUpdatedHandler(); });
}

// The flag picks the second-name change type. Of the receive events only the name change also
// sends a change message; mute, sampling and connection changes reach the connection listeners
// alone.
void XDanteConnectionDetailDevice::XdeviceDanteReceiveNameChanged (bool second, int channel, const juce::String&)
{
    xtellInputs (second ? VELMAR_DANTE_RX_NAME_2 : VELMAR_DANTE_RX_NAME, channel);
    xsendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveMuteChanged (bool second, int channel, bool)
{
    xtellInputs (second ? VELMAR_DANTE_RX_MUTE_2 : VELMAR_DANTE_RX_MUTE, channel);
}

// Sampling events carry no second flag, so they always use the single sampling type, and the rate
// is not forwarded.
void XDanteConnectionDetailDevice::XdeviceDanteReceiveSamplingChanged (int channel, int)
{
    xtellInputs (VELMAR_DANTE_RX_SAMPLING, channel);
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveConnectionChanged (bool second, int channel, const juce::String&)
{
    xtellInputs (second ? VELMAR_DANTE_RX_CONNECTION_2 : VELMAR_DANTE_RX_CONNECTION, channel);
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitNameChanged (bool second, int channel, const juce::String&)
{
    xtellOutputs (second ? VELMAR_DANTE_TX_NAME_2 : VELMAR_DANTE_TX_NAME, channel);
    xsendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitLabelChanged (bool second, int channel, const juce::String&)
{
    xtellOutputs (second ? VELMAR_DANTE_TX_LABEL_2 : VELMAR_DANTE_TX_LABEL, channel);
    xsendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitMuteChanged (bool second, int channel, bool)
{
    xtellOutputs (second ? VELMAR_DANTE_TX_MUTE_2 : VELMAR_DANTE_TX_MUTE, channel);
    xsendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitSamplingChanged (int channel, int)
{
    xtellOutputs (VELMAR_DANTE_TX_SAMPLING, channel);
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitEnabledChanged (bool second, int channel, bool)
{
    xtellOutputs (second ? VELMAR_DANTE_TX_ENABLED_2 : VELMAR_DANTE_TX_ENABLED, channel);
}
