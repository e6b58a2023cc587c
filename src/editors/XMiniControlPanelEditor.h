#pragma once
#include "editors/XBaseEditor.h"

// The editor of an older-family small panel and of a CAN controller's pages: the base
// editing surface as it is, so it takes no drop.
class XMiniControlPanelEditor : public XBaseEditor
{
public:
    explicit XMiniControlPanelEditor (XBaseContainer* edited) : XBaseEditor (edited) {}
    ~XMiniControlPanelEditor() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XMiniControlPanelEditor)
};
