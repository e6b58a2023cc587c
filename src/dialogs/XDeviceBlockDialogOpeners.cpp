/*
 * Stores lambdas in static callback members of the device-block and Dante-overview GUI components.
 * The first opens the card warning dialog and the second prepares the Dante setup dialog;
 * Xuninstall sets both back to null.
 */
#include "dialogs/XDeviceBlockDialogOpeners.h"
#include "dialogs/XDanteDeviceSetupDialog.h"
#include "dialogs/XDeviceCardConfigWarningDialog.h"
#include "gui/XDVDanteOverviewGUIComponent.h"
#include "gui/XKalimbreDeviceGUIComponent.h"

void XDeviceBlockDialogOpeners::Xinstall()
{
    XKalimbreDeviceGUIComponent::C_cardWarningOpener = [] (XOrvaneDevice* design, XOrvanePhysicalDevice* physical)
    {
        XDeviceCardConfigWarningDialog::XopenDialog (design, physical);
    };
    // Returns the dialog only after pointing it at the row's device; actually showing it is left
    // to the caller.
    XDVDanteOverviewGUIComponent::C_setupDialogPreparer = [] (XDanteConnectionDetailDevice* device) -> juce::Component*
    {
        auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
        dialog->XsetupDesignDevice (device);
        return dialog;
    };
}

void XDeviceBlockDialogOpeners::Xuninstall()
{
    XKalimbreDeviceGUIComponent::C_cardWarningOpener = nullptr;
    XDVDanteOverviewGUIComponent::C_setupDialogPreparer = nullptr;
}
