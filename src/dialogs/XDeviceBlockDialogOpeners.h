#pragma once

// Connects the project editor's device blocks and the Dante view's overview rows to the dialogs
// they open: the card configuration warning after a mapping whose cards differ, and the Dante
// device setup dialog of a row. The blocks' layer cannot reach the dialogs, so it keeps openers
// that this sets. Idempotent; message thread.
class XDeviceBlockDialogOpeners
{
public:
    static void Xinstall();
    // Clears them again.
    static void Xuninstall();
};
