#pragma once
#include "systemview/XSystemIO.h"

// One Dante channel of a Dante connection-detail device: an input point per receive channel,
// an output point per transmit channel. Its fields serve the channel pins and are not saved.
class XSystemDanteConnectionDetailIO : public XSystemIO
{
public:
    void XobjectInitialize() override;
    VelmarObjectID XgetLinkObjectID() override { return 290013; }
    juce::String XgetElementCode() const override { return "DD"; }
    juce::String XgetKindName() const override { return "XSystemDanteConnectionDetailIO"; }

    static constexpr VelmarIOType C_ioType = 13;

    // Set while the mouse is over the point's pin, over a pin that located it, or over a
    // subscription attached to it.
    bool hoverHighlight = false;
    // Receive points: the x position of the transmit channel a subscription was requested for
    // while its link has not appeared; 0 or less for none.
    juce::int32 pendingSubscriptionPosition = -1;
};
