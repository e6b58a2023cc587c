#include "devices/XDanteConnectionDetailDevice.h"
#include "foundation/XLogger.h"

namespace
{
    // Calls fn on every listener, last registered first. The position is clamped to the
    // list's size before each call, so a listener that removes itself or others during the
    // walk never makes it read past the end.
    template <typename Listener, typename Fn>
    void xcallLastFirst (juce::Array<Listener*>& list, Fn&& fn)
    {
        for (int position = list.size(); position > 0;)
        {
            position = juce::jmin (position, list.size());
            if (position <= 0)
                break;
            if (auto* listener = list.getUnchecked (position - 1))
                fn (*listener);
            --position;
        }
    }

    template <typename Listener>
    void xadd (juce::Array<Listener*>& list, Listener* listener)
    {
        if (listener != nullptr)
            list.addIfNotAlreadyThere (listener);
    }

    // The array's storage shrinks once less than half of it is used.
    template <typename Listener>
    void xremove (juce::Array<Listener*>& list, Listener* listener)
    {
        list.removeFirstMatchingValue (listener);
    }
}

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
    nonEditable = true;
}

void XDanteConnectionDetailDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XCardConnectivityComponent::XobjectClone (target, flag);
    if (dynamic_cast<XOrvaneBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XOrvaneBaseDevice::XobjectClone: Invalid object type!");
    if (auto* other = dynamic_cast<XDanteConnectionDetailDevice*> (target))
        other->danteLabel = danteLabel;
    else
        XLogger::Xlog (XLOG_ERROR, "XDanteConnectionDetailDevice::XobjectClone: Invalid object type!");
}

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

void XDanteConnectionDetailDevice::XaddDanteConnectionListener (XDanteConnectionListener* listener) { xadd (connectionListeners, listener); }
void XDanteConnectionDetailDevice::XremoveDanteConnectionListener (XDanteConnectionListener* listener) { xremove (connectionListeners, listener); }
void XDanteConnectionDetailDevice::XaddDanteDetailListener (XDanteDetailListener* listener) { xadd (detailListeners, listener); }
void XDanteConnectionDetailDevice::XremoveDanteDetailListener (XDanteDetailListener* listener) { xremove (detailListeners, listener); }

void XDanteConnectionDetailDevice::xtellInputs (VelmarDanteConnectionChangeType type, int channel)
{
    xcallLastFirst (connectionListeners, [&] (XDanteConnectionListener& l) { l.XdanteConnectionInputModifiedHandler (type, this, channel); });
}

void XDanteConnectionDetailDevice::xtellOutputs (VelmarDanteConnectionChangeType type, int channel)
{
    xcallLastFirst (connectionListeners, [&] (XDanteConnectionListener& l) { l.XdanteConnectionOutputModifiedHandler (type, this, channel); });
}

// ---- events of the physical device ----

void XDanteConnectionDetailDevice::XdeviceDanteIdentityChangedHandler (const juce::String& newName, const juce::String&,
                                                                       const juce::String&)
{
    name = newName;
    xsendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteDeviceDetailChangedHandler()
{
    xcallLastFirst (detailListeners, [] (XDanteDetailListener& l) { l.XdanteDeviceDetailUpdatedHandler(); });
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveNameChanged (bool second, int channel, const juce::String&)
{
    xtellInputs (second ? VELMAR_DANTE_RX_NAME_2 : VELMAR_DANTE_RX_NAME, channel);
    xsendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveMuteChanged (bool second, int channel, bool)
{
    xtellInputs (second ? VELMAR_DANTE_RX_MUTE_2 : VELMAR_DANTE_RX_MUTE, channel);
}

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
