#pragma once
#include "dialogs/XConsoleDesignerDialog.h"

class XConsoleNativeControlStringScreen;
class XScrollWindow;

// The dialog that shows the device's own command strings of a control; it edits nothing and
// ends with 1. Its opener fills the screen.
class XConsoleNativeControlStringDialog : public XConsoleDesignerDialog
{
public:
    static XConsoleNativeControlStringDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsoleNativeControlStringDialog() override;

    static constexpr int C_okResult = 1, C_dialogID = 6, C_titleRow = 660;

    static XConsoleNativeControlStringDialog* C_Singleton;
    static XConsoleNativeControlStringScreen* C_nativeScreen;
    static XScrollWindow* C_nativeScroll;

private:
    XConsoleNativeControlStringDialog();

    JUCE_DECLARE_NON_COPYABLE (XConsoleNativeControlStringDialog)
};
