#pragma once
#include "foundation/XJuceHeaders.h"

// Told of the result of a dialog shown in a modal window.
class XModalDialogResultListener
{
public:
    virtual ~XModalDialogResultListener() = default;
    virtual void XmodalDialogResultCallback (int dialogID, int result) = 0;
};

// Shows a dialog's component in an asynchronous modal window and tells the result listeners
// the result of the window's modal state with the opener's dialog ID (0 or less: nobody).
class XModalDialog
{
public:
    static void XaddDialogResultListener (XModalDialogResultListener* listener);
    static void XremoveDialogResultListener (XModalDialogResultListener* listener);

    // Returns at once; the window deletes itself when dismissed and never deletes the content.
    // Closing the window by its close control or by Escape gives the cancel result (1 unless
    // the dialog's results give 1 another meaning).
    static void XdisplayModalDialog (juce::Component* content, const juce::String& title,
                                     bool escapeCloses, bool unused, int dialogID, int cancelResult = 1);

    static void XdialogExitCallback (int result, int dialogID);

    static juce::ListenerList<XModalDialogResultListener> C_callbackListener;
};
