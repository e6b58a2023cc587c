#pragma once
#include "editors/XMinimisableSidePanel.h"

class XComponentSelectionDisplay;

// The side panel on an editor's left that holds the object library below its title row. One
// panel per process, made by the first editor that refreshes its side panels; the hosting
// window gives it a parent and its size.
class XComponentSelectionPanel : public XMinimisableSidePanel
{
public:
    XComponentSelectionPanel();
    ~XComponentSelectionPanel() override;

    std::unique_ptr<XComponentSelectionDisplay> libraryTree;

    // Null until the first editor refreshes its side panels.
    static XComponentSelectionPanel* C_Singleton;

protected:
    void xlayOutContent (int width, int height) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XComponentSelectionPanel)
};
