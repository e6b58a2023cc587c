#pragma once
#include "foundation/XJuceHeaders.h"

// Code of an action that a dialog screen asks its dialog to take; each dialog gives it meaning.
using VelmarDialogScreenAction = juce::int32;

// What a dialog screen calls when it needs its dialog to act.
class XDialogScreenListener
{
public:
    virtual ~XDialogScreenListener() = default;
    virtual void XdialogScreenActionHandler (VelmarDialogScreenAction action) = 0;
};

// Told of the button that ended a dialog shown as a child component.
class XDialogButtonListener
{
public:
    virtual ~XDialogButtonListener() = default;
    virtual void XdialogButtonPressedHandler (int dialogType, int button) = 0;
};

// Base of every dialog: its button listeners and the dialog type chosen by its opener.
class XBaseDialog : public XDialogScreenListener
{
public:
    XBaseDialog() = default;
    ~XBaseDialog() override = default;

    void XdialogScreenActionHandler (VelmarDialogScreenAction) override {}

    void XaddDialogButtonListener (XDialogButtonListener* listener);
    void XremoveDialogButtonListener (XDialogButtonListener* listener);
    int XgetNumDialogButtonListeners() const { return buttonListeners.size(); }

    void XsetDialogType (int type) { dialogType = type; }
    int XgetDialogType() const { return dialogType; }

protected:
    // Ends the modal state of the enclosing dialog window with the button when there is one;
    // otherwise tells the button listeners (dialog type, button), last registered first.
    void XreportDialogButton (juce::Component& dialogComponent, int button);
    // Tells the button listeners only.
    void XnotifyDialogButtonListeners (int button);

private:
    juce::ListenerList<XDialogButtonListener> buttonListeners;
    int dialogType = -1;
};
