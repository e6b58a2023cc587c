#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseDevice;

// What changed on one Dante channel of a device, as its connection-detail device reports it
// to the setup screens and the Dante view. Receive channels: 0-6; transmit channels: 7-15.
// The second value of a pair is the physical device's second report of the same event.
enum VelmarDanteConnectionChangeType : juce::int32
{
    VELMAR_DANTE_RX_NAME = 0,
    VELMAR_DANTE_RX_MUTE = 1,
    VELMAR_DANTE_RX_SAMPLING = 2,
    VELMAR_DANTE_RX_CONNECTION = 3,
    VELMAR_DANTE_RX_NAME_2 = 4,
    VELMAR_DANTE_RX_MUTE_2 = 5,
    VELMAR_DANTE_RX_CONNECTION_2 = 6,
    VELMAR_DANTE_TX_NAME = 7,
    VELMAR_DANTE_TX_LABEL = 8,
    VELMAR_DANTE_TX_MUTE = 9,
    VELMAR_DANTE_TX_SAMPLING = 10,
    VELMAR_DANTE_TX_ENABLED = 11,
    VELMAR_DANTE_TX_NAME_2 = 12,
    VELMAR_DANTE_TX_LABEL_2 = 13,
    VELMAR_DANTE_TX_MUTE_2 = 14,
    VELMAR_DANTE_TX_ENABLED_2 = 15
};

// Told when the Dante details of a device (identity, clocking, latency, interfaces) change.
class XDanteDetailListener
{
public:
    virtual ~XDanteDetailListener() = default;
    virtual void XdanteDeviceDetailUpdatedHandler() = 0;
};

// Told when a Dante channel of a device changes; the listener reads the new value from the
// device. The device is the connection-detail device's design-device part.
class XDanteConnectionListener
{
public:
    virtual ~XDanteConnectionListener() = default;
    virtual void XdanteConnectionInputModifiedHandler (VelmarDanteConnectionChangeType type, XBaseDevice* device, int channel) = 0;
    virtual void XdanteConnectionOutputModifiedHandler (VelmarDanteConnectionChangeType type, XBaseDevice* device, int channel) = 0;
};
