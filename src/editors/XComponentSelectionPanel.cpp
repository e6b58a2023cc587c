/*
 * Builds the left-side minimisable panel that holds one XComponentSelectionDisplay below a
 * 20-pixel title row. Its destructor clears the class-wide C_Singleton pointer, but only when that
 * pointer names the panel being destroyed.
 */
#include "editors/XComponentSelectionPanel.h"
#include "editors/XComponentSelectionDisplay.h"
#include "gui/look/XGUIConstant.h"
#include "localisation/XTextTables.h"

XComponentSelectionPanel* XComponentSelectionPanel::C_Singleton = nullptr;

namespace
{
    constexpr int C_labelComponentLibrary = 238;
    constexpr int C_tipComponentLibrary = 171;
}

XComponentSelectionPanel::XComponentSelectionPanel()
    : XMinimisableSidePanel (XSide::left, XLabelText::get (C_labelComponentLibrary), XTooltips::get (C_tipComponentLibrary),
                             XGUIConstant::C_objectSelectionTitleBackgroundColour,
                             XGUIConstant::C_objectSelectionTitleTextColour)
{
    libraryTree = std::make_unique<XComponentSelectionDisplay>();
    xaddContent (*libraryTree);
}

XComponentSelectionPanel::~XComponentSelectionPanel()
{
    // Only the instance the pointer names clears it, so destroying any other panel leaves the
    // pointer unchanged.
    if (C_Singleton == this)
        C_Singleton = nullptr;
    libraryTree.reset();
}

void XComponentSelectionPanel::xlayOutContent (int width, int height)
{
    // The top 20 pixels stay free for the title row, and the display takes the rest of the panel.
    libraryTree->setBounds (0, 20, width, height - 20);
}
