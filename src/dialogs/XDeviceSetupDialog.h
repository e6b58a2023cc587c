#pragma once
#include "dialogs/XDeviceTabsSetupDialog.h"

// The process-wide tabbed dialog that sets up one physical device at a time with the four
// device tabs. Only the shown tab's screen is attached to the device; "Done" detaches it and
// closes the dialog. The dialog writes nothing to the device itself.
class XDeviceSetupDialog : public XDeviceTabsSetupDialog<XDeviceSetupDialog>
{
public:
    static constexpr int C_numScreens = 4;

    ~XDeviceSetupDialog() override;

    // The screen of a tab; null outside the dialog's tabs.
    static XDeviceSetupScreen* XgetScreen (int index);

private:
    friend class XDeviceTabsSetupDialog<XDeviceSetupDialog>;
    XDeviceSetupDialog();

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupDialog)
};
