#pragma once
#include "dialogs/XConsoleDesignerDialog.h"

class XConsole3rdPartyTestScreen;
class XDSP3rdPartyParameterID;
class XScrollWindow;

// The dialog that sends the write or the read command of a 3rd-party parameter once and shows
// what went out and what came back; one Ok button, no result reported.
class XConsole3rdPartyTestDialog : public XConsoleDesignerDialog
{
public:
    // Built on first use by XopenTest.
    static XConsole3rdPartyTestDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsole3rdPartyTestDialog() override;

    // Starts one test of the parameter (not owned) and shows the dialog.
    static void XopenTest (XDSP3rdPartyParameterID* parameter, bool readTest);

    static constexpr int C_okResult = 0, C_writeTitleRow = 482, C_readTitleRow = 483;

    static XConsole3rdPartyTestDialog* C_Singleton;
    static XConsole3rdPartyTestScreen* C_3rdPartyScreen;
    static XScrollWindow* C_3rdPartyScroll;

    XDSP3rdPartyParameterID* parameter = nullptr;

private:
    XConsole3rdPartyTestDialog();

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyTestDialog)
};
