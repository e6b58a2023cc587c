#pragma once
#include "dialogs/XConsoleDesignerDialog.h"

class XConsole3rdPartyScreen;
class XControlBaseComponent;
class XDSP3rdPartyParameterID;
class XModalDialogResultListener;
class XScrollWindow;

// The dialog that describes how a panel control talks to a device of another maker: it edits
// a working copy of the control's 3rd-party parameter, which OK copies back (0); Cancel (1)
// leaves the parameter as it was.
class XConsole3rdPartyDialog : public XConsoleDesignerDialog
{
public:
    static XConsole3rdPartyDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsole3rdPartyDialog() override;

    // Fills the screen with a working copy of the control's parameter (neither owned).
    static void XsetupDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameter,
                              bool readApplies, bool writeApplies);
    // Sets the dialog up and shows it; the opener (may be null) learns the result as a result
    // listener.
    static void XopenForControl (XModalDialogResultListener* opener, XControlBaseComponent* control,
                                 XDSP3rdPartyParameterID* parameter, bool readApplies, bool writeApplies);

    static constexpr int C_okResult = 0, C_cancelResult = 1, C_dialogID = 4, C_titleRow = 427;

    static XConsole3rdPartyDialog* C_Singleton;
    static XConsole3rdPartyScreen* C_3rdPartyScreen;
    static XScrollWindow* C_3rdPartyScroll;

    XControlBaseComponent* control = nullptr;
    XDSP3rdPartyParameterID* parameter = nullptr;

protected:
    bool xapplyOk (int& result) override;

private:
    XConsole3rdPartyDialog();

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyDialog)
};
