#pragma once
#include "model/XIO.h"

// Makes the links that start at a point: a link drawn from it to a point of another block, and
// the links of a pasted copy, led to the copies of their old destinations. Each new link is
// attached to the point, announced to the point's listeners and marks the point's document
// modified.
class XIOLinkMaker
{
public:
    explicit XIOLinkMaker (XIO& sourcePoint) : point (sourcePoint) {}

    // A new link of a behaviour from the point (its block sourceID, number sourceNumber) to
    // destination number destNumber of block destID; null (logged) when the point is not on
    // sourceID, for an in/out link to the point itself, or when the point takes no such link.
    XLink* XcreateLink (VelmarLinkBehavior behaviour, juce::uint16 sourceID, int sourceNumber, juce::uint16 destID,
                        int destNumber);
    // Copies of the links of the copied point whose destination block was pasted too: each
    // leads to the pasted block's point of the same number, its route moved by dx, dy. False
    // (logged) when a link could not be made or connected.
    bool XrelinkPasted (XIO* copied, juce::Array<juce::uint16>& oldIDs, juce::Array<juce::uint16>& newIDs, int dx, int dy);

private:
    XLink* xmakeLink (const juce::String& failureMessage);
    // Tells the point's listeners of a new link.
    void xannounce (XLink* link, VelmarLinkBehavior behaviour, juce::uint16 sourceID, int sourceNumber, juce::uint16 destID,
                    int destNumber);
    bool xrelinkList (const juce::Array<XLink*>& copiedLinks, VelmarLinkBehavior behaviour, juce::Array<juce::uint16>& oldIDs,
                      juce::Array<juce::uint16>& newIDs, int dx, int dy);

    XIO& point;

    JUCE_DECLARE_NON_COPYABLE (XIOLinkMaker)
};
