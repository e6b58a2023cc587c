/*
 * The three control link kinds share two helpers, so all three select and show loops in the same
 * way. Selecting hands the control link colour to XselectLink. Showing a loop passes the flag, red
 * and the control link colour to XstrokeLink. The destructors are defined out of line and
 * defaulted.
 */
#include "gui/modules/XGUICTLLink.h"
#include "gui/modules/XGUISchematicLook.h"
#include "gui/look/XGUIConstant.h"

XGUICTLLink::~XGUICTLLink() = default;
XGUICTLLogicLink::~XGUICTLLogicLink() = default;
XGUICTLNumericLink::~XGUICTLNumericLink() = default;
XGUICTLByteStreamLink::~XGUICTLByteStreamLink() = default;

namespace
{
    void xselect (XGUILink& link, bool isSelected)
    {
        // All three link kinds pass the same colour, so they cannot be told apart by colour.
        XGUISchematicLook::XselectLink (link, isSelected, XGUIConstant::C_ctlLinkColour);
    }

    void xshowLoop (XGUILink& link, bool show)
    {
        XGUISchematicLook::XstrokeLink (link, show, juce::Colours::red, XGUIConstant::C_ctlLinkColour);
    }
}

void XGUICTLLogicLink::XsetSelectState (bool isSelected) { xselect (*this, isSelected); }
void XGUICTLNumericLink::XsetSelectState (bool isSelected) { xselect (*this, isSelected); }
void XGUICTLByteStreamLink::XsetSelectState (bool isSelected) { xselect (*this, isSelected); }

void XGUICTLLogicLink::XshowLinkLoop (bool show) { xshowLoop (*this, show); }
void XGUICTLNumericLink::XshowLinkLoop (bool show) { xshowLoop (*this, show); }
void XGUICTLByteStreamLink::XshowLinkLoop (bool show) { xshowLoop (*this, show); }
