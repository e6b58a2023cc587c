/*
 * Builds the side panel's content: the property sheet is shown inside a scroll window, and each
 * layout passes the panel's size to the sheet so it can lay its rows out.
 */
#include "editors/XObjectPropertyPanel.h"
#include "editors/XObjectPropertyDisplay.h"
#include "gui/look/XGUIConstant.h"
#include "gui/widgets/XWindows.h"
#include "localisation/XTextTables.h"

XObjectPropertyPanel* XObjectPropertyPanel::C_Singleton = nullptr;

namespace
{
    constexpr int C_labelObjectProperty = 239;
    constexpr int C_tipObjectProperty = 172;
}

XObjectPropertyPanel::XObjectPropertyPanel()
    : XMinimisableSidePanel (XSide::right, XLabelText::get (C_labelObjectProperty), XTooltips::get (C_tipObjectProperty),
                             XGUIConstant::C_propertyPanelTitleBackgroundColour,
                             XGUIConstant::C_propertyPanelTitleTextColour)
{
    sideTitleFillsStrip = false;

    sheet = std::make_unique<XObjectPropertyDisplay>();
    scrollWindow = std::make_unique<XScrollWindow>();
    // False leaves ownership of the sheet with this panel's pointer, not with the scroll window.
    scrollWindow->setViewedComponent (sheet.get(), false);
    xaddContent (*scrollWindow);
}

XObjectPropertyPanel::~XObjectPropertyPanel()
{
    if (C_Singleton == this)
        C_Singleton = nullptr;
    // The sheet is detached from the scroll window first, so the scroll window is destroyed before
    // the sheet and never refers to a freed sheet.
    scrollWindow->setViewedComponent (nullptr, false);
    scrollWindow.reset();
    sheet.reset();
}

void XObjectPropertyPanel::xlayOutContent (int width, int height)
{
    // The top 20 pixels are left free for the title row.
    scrollWindow->setBounds (0, 20, width, height - 20);
    // A 150-wide panel still lays the sheet out 200 wide.
    sheet->sheetWidth = juce::jmax (width, 200);
    sheet->sheetHeight = height;
    sheet->xrepositionAttributes();
}
