#pragma once
#include "foundation/XJuceHeaders.h"

class XControlBaseComponent;

// The road from a control widget to the designer dialogs of its control, which live above the
// widgets. Each operation sets the dialog up for the control and shows it modal; returns at once.
class XControlDialogAccess
{
public:
    virtual ~XControlDialogAccess() = default;

    // The 3rd-party control name dialog, reporting under the dialog ID (create or change).
    virtual void XshowControlNameDialog (XControlBaseComponent* control, int dialogID) = 0;
    // The native control string dialog.
    virtual void XshowNativeControlStringDialog (XControlBaseComponent* control) = 0;

    // The dialogs in use; null while none are installed.
    static XControlDialogAccess* XgetInstance();
    // Installs the dialogs (not owned); null removes them.
    static void XsetInstance (XControlDialogAccess* access);
};
