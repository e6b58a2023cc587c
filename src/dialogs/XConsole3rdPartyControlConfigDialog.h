#pragma once
#include "dialogs/XConsoleDesignerDialog.h"

class XControlBaseComponent;
class XConsole3rdPartyControlConfigScreen;
class XScrollWindow;

// The dialog that creates, changes or removes the 3rd-party control configuration name of a
// control bound to one DSP parameter of a design module. The module's device checks and
// stores the name; OK ends with 1 once it accepted the change, Cancel with 0.
class XConsole3rdPartyControlConfigDialog : public XConsoleDesignerDialog
{
public:
    static XConsole3rdPartyControlConfigDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsole3rdPartyControlConfigDialog() override;

    // Fills the screen for the control (null empties it).
    void XsetupDialog (XControlBaseComponent* control);

    void focusGained (FocusChangeType cause) override;
    void XdialogScreenActionHandler (VelmarDialogScreenAction action) override;

    static constexpr int C_okResult = 1, C_cancelResult = 0;
    static constexpr int C_createDialogID = 2, C_changeDialogID = 3, C_titleRow = 477;
    // Names per device: the older device family keeps fewer.
    static constexpr int C_maxNames = 1000, C_olderFamilyMaxNames = 100;

    static XConsole3rdPartyControlConfigDialog* C_Singleton;
    static XConsole3rdPartyControlConfigScreen* C_3rdPartyScreen;
    static XScrollWindow* C_3rdPartyScroll;

protected:
    bool xapplyOk (int& result) override;

private:
    XConsole3rdPartyControlConfigDialog();

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlConfigDialog)
};
