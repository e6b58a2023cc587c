#pragma once
#include "editors/XMinimisableSidePanel.h"

class XObjectPropertyDisplay;
class XScrollWindow;

// The side panel on an editor's right that holds the property sheet in a scroll window below
// its title row; minimised, a transparent area catches the clicks below the title and expands
// it again. One panel per process, made by the first editor that refreshes its side panels;
// the hosting window gives it a parent and its size.
class XObjectPropertyPanel : public XMinimisableSidePanel
{
public:
    XObjectPropertyPanel();
    ~XObjectPropertyPanel() override;

    std::unique_ptr<XScrollWindow> scrollWindow;
    std::unique_ptr<XObjectPropertyDisplay> sheet;
    // This panel's names for the frame's pieces.
    juce::Label& titleLabel = title;
    XRotatableLabel& sideTitle = rotatedTitle;
    XClickableLabel& restoreArea = minimisedStrip;
    juce::ImageButton& restoreButton = expandButton;
    std::unique_ptr<juce::ComponentBoundsConstrainer>& sizeConstrainer = sizeLimits;

    // Null until the first editor refreshes its side panels.
    static XObjectPropertyPanel* C_Singleton;

protected:
    // The sheet is laid out at least 200 wide.
    void xlayOutContent (int width, int height) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XObjectPropertyPanel)
};
