#pragma once

// Connects the network-view boxes to the setup dialogs they open: the boxes' layer cannot
// reach the dialogs, so it keeps openers that this sets. Idempotent; message thread.
class XNetworkViewDialogOpeners
{
public:
    // Sets the openers of the older- and newer-family boxes (plain, forced-Dante and
    // device-with-Dante dialogs), of the Dante box and of the RS232-bridge box, and the
    // firmware upgrade and CPU-board recovery flows the boxes start.
    static void Xinstall();
    // Clears them again.
    static void Xuninstall();
};
