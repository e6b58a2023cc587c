#pragma once
#include "editors/XBaseEditor.h"

// The editor of a wall controller's panel: the base editing surface as it is, so it takes
// no drop.
class XTolvaControlPanelEditor : public XBaseEditor
{
public:
    explicit XTolvaControlPanelEditor (XBaseContainer* edited) : XBaseEditor (edited) {}
    ~XTolvaControlPanelEditor() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XTolvaControlPanelEditor)
};
