/*
 * Keeps a dialog's button listeners and reports a pressed button either to the enclosing modal
 * dialog window or to those listeners.
 */
#include "gui/widgets/XBaseDialog.h"
#include "foundation/XListenerList.h"

void XBaseDialog::XaddDialogButtonListener (XDialogButtonListener* listener)
{
    XListenerList::Xadd (buttonListeners, listener);
}

void XBaseDialog::XremoveDialogButtonListener (XDialogButtonListener* listener)
{
    XListenerList::Xremove (buttonListeners, listener);
}

void XBaseDialog::XreportDialogButton (juce::Component& dialogComponent, int button)
{
    // Inside a dialog window, the button becomes its modal result and no listener is told.
    if (auto* window = dialogComponent.findParentComponentOfClass<juce::DialogWindow>())
    {
        window->exitModalState (button);
        return;
    }
    XnotifyDialogButtonListeners (button);
}

void XBaseDialog::XnotifyDialogButtonListeners (int button)
{
    const int type = dialogType;
    buttonListeners.call ([type, button] (XDialogButtonListener& l)
    {
        l.XdialogButtonPressedHandler (type, button);
    });
}
