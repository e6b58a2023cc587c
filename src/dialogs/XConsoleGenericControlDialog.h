#pragma once
#include "dialogs/XConsoleDesignerDialog.h"

class XControlBaseComponent;
class XDSPGenericParameterID;
class XConsoleGenericControlScreen;
class XScrollWindow;

// The dialog that binds a panel control to a parameter of a device reached through a generic
// protocol: it edits a working copy of the control's generic-protocol address; OK (0) copies it
// back and gives the control a range where it has none, Cancel (1) writes nothing.
class XConsoleGenericControlDialog : public XConsoleDesignerDialog
{
public:
    static XConsoleGenericControlDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsoleGenericControlDialog() override;

    // Remembers the control and its address (neither owned) and fills the screen from it.
    void XsetupDialog (XControlBaseComponent* control, XDSPGenericParameterID* parameter);

    static constexpr int C_okResult = 0, C_cancelResult = 1;
    static constexpr int C_dialogID = 5, C_titleRow = 427;

    static XConsoleGenericControlDialog* C_Singleton;
    static XConsoleGenericControlScreen* C_genericScreen;
    static XScrollWindow* C_genericScroll;

protected:
    bool xapplyOk (int& result) override;

private:
    XConsoleGenericControlDialog();

    XControlBaseComponent* control = nullptr;
    XDSPGenericParameterID* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XConsoleGenericControlDialog)
};
