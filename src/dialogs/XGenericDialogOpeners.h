#pragma once

// Connects the GUI objects to the generic-protocol dialogs they open: a control widget's
// "Detail Config" on a generic-protocol address opens the generic control dialog, a device
// block's address entry the device IP mapping dialog. The objects' layer cannot reach the
// dialogs, so it keeps openers that this sets. Idempotent; message thread.
class XGenericDialogOpeners
{
public:
    static void Xinstall();
    // Clears them again.
    static void Xuninstall();
};
