#pragma once
#include "systemview/XSystemLink.h"

// A Dante subscription: a link from a transmit channel point to a receive channel point.
class XSystemDanteConnectionDetailLink : public XSystemLink
{
public:
    juce::String XgetElementName() const override { return "DD_LNK"; }

    // 1 once the user has asked to remove the subscription; not saved.
    juce::int32 removalPending = 0;
};
