#pragma once
#include "dialogs/XConsoleDesignerDialog.h"

class XDeviceGenericParameterID;
class XGenericParameterIDDescription;
class XConsoleDeviceIPMappingScreen;
class XScrollWindow;

// The dialog that gives a generic-protocol device the address of its control interface and
// edits the device parameters its protocol describes. OK (0) copies the edited parameters back
// into the caller's; Cancel (1) changes nothing. The opener reads the accepted address from the
// screen whenever the result is not 1.
class XConsoleDeviceIPMappingDialog : public XConsoleDesignerDialog
{
public:
    static XConsoleDeviceIPMappingDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsoleDeviceIPMappingDialog() override;

    // Fills the screen of the single dialog for one device; parameter and descriptions may be
    // null. Called after XgetInstance, with the dialog not showing.
    static void XsetupDialog (const juce::String& address, XDeviceGenericParameterID* parameter,
                              const juce::Array<XGenericParameterIDDescription*>* descriptions);

    void focusGained (FocusChangeType cause) override;

    static constexpr int C_okResult = 0, C_cancelResult = 1;
    static constexpr int C_dialogID = 100, C_titleRow = 640;
    // The opener's sizes: without descriptions, and the base and row pitch with them.
    static constexpr int C_width = 640, C_plainHeight = 130, C_baseHeight = 180, C_rowHeight = 25;

    static XConsoleDeviceIPMappingDialog* C_Singleton;
    static XConsoleDeviceIPMappingScreen* C_genericScreen;
    static XScrollWindow* C_genericScroll;

protected:
    bool xapplyOk (int& result) override;

private:
    XConsoleDeviceIPMappingDialog();

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceIPMappingDialog)
};
