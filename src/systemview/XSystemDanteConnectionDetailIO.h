#pragma once
#include "systemview/XSystemIO.h"

// One Dante channel of a Dante connection-detail device: an input point per receive channel,
// an output point per transmit channel ("DD_IN", "DD_OUT"; links "DD_LNK"). It is not
// editable and cannot be cloned; its device rebuilds it from its channel counts, so no
// container reads it back. Its fields serve the channel pins and are not saved.
class XSystemDanteConnectionDetailIO : public XSystemIO
{
public:
    // Hover off, no pending subscription, the point's initialisation, type 13, not editable.
    void XobjectInitialize() override;
    // Refused, with a log line: the target stays as it was made.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The point and, for an output or in/out point, its DD_LNK children.
    bool XloadXML (juce::XmlElement* element) override;
    // "\n<DD_...", the point's attributes and links, then the end tag on the same line.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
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

protected:
    juce::String xlinkAddFailureText() const override
    {
        return "XSystemDanteConnectionDetailIO::XloadXML: Error Adding Link.";
    }
};
