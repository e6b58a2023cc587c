#pragma once
#include "model/XIO.h"

// What the model and the design devices use of a network-audio (Dante) point: its Dante
// channel index and the Dante source feeding it. The system view's network-audio point
// implements it.
class XNetworkAudioPoint
{
public:
    virtual ~XNetworkAudioPoint() = default;

    // The point itself.
    virtual XIO& XgetPoint() = 0;
    // The Dante source feeding an input point: the Dante name of the physical device that the
    // source point's design device is mapped to (empty when not mapped) and the source point's
    // label (its second label when empty). Both empty for an output point, an unconnected
    // input and an input fed from anything but a network-audio point of a design device.
    virtual void XgetConnectedDanteSourceInfo (juce::String& deviceName, juce::String& channelName) = 0;

    // The IO type of network-audio points.
    static constexpr VelmarIOType C_ioType = 2;

    // The Dante channel index (DANTE_IDX), 0 for none.
    juce::int32 danteIndex = 0;
};
