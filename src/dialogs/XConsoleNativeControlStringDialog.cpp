/*
 * Keeps one lazily created dialog that hosts a read-only native string screen inside a scroll
 * window. The constructor builds the screen and publishes it and its scroll window through static
 * pointers, so an opener can fill the screen. The destructor releases the screen and clears all
 * three pointers, so the next XgetInstance builds a fresh dialog.
 */
#include "dialogs/XConsoleNativeControlStringDialog.h"
#include "dialogs/XConsoleNativeControlStringScreen.h"
#include "gui/widgets/XWindows.h"

XConsoleNativeControlStringDialog* XConsoleNativeControlStringDialog::C_Singleton = nullptr;
XConsoleNativeControlStringScreen* XConsoleNativeControlStringDialog::C_nativeScreen = nullptr;
XScrollWindow* XConsoleNativeControlStringDialog::C_nativeScroll = nullptr;

XConsoleNativeControlStringDialog* XConsoleNativeControlStringDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsoleNativeControlStringDialog();
    return C_Singleton;
}

void XConsoleNativeControlStringDialog::XdeleteInstance()
{
    delete C_Singleton;
}

XConsoleNativeControlStringDialog::XConsoleNativeControlStringDialog()
    : XConsoleDesignerDialog ({ 600, 340, 580, false, C_okResult, 1 })
{
    auto* content = new XConsoleNativeControlStringScreen();
    C_nativeScreen = content;
    C_nativeScroll = xattachScreen (content);
}

XConsoleNativeControlStringDialog::~XConsoleNativeControlStringDialog()
{
    xreleaseScreen();
    C_nativeScreen = nullptr;
    C_nativeScroll = nullptr;
    if (C_Singleton == this)
        C_Singleton = nullptr;
}
