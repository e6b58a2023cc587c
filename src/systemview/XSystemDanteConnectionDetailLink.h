#pragma once
#include "systemview/XSystemLink.h"

// A Dante subscription: a link from a transmit channel point to a receive channel point. It
// is not editable and cannot be cloned; otherwise it is a system cable.
class XSystemDanteConnectionDetailLink : public XSystemLink
{
public:
    // Removal flag 0, texts empty, the link's initialisation, then not editable.
    void XobjectInitialize() override;
    // Refused, with a log line: the target stays as it was made.
    void XobjectClone (XBaseObject* target, bool flag) override;
    juce::String XgetElementName() const override { return "DD_LNK"; }

    // 1 once the user has asked to remove the subscription; not saved.
    juce::int32 removalPending = 0;
};
