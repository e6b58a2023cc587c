/*
 * Fills two hooks that the GUI object layer calls to open generic-protocol dialogs. One hook is an
 * opener function that a control widget calls from its detail-config entry. The other is an access
 * object that device blocks use to set up the device IP mapping dialog and read its address.
 * Install writes both hooks; uninstall removes the opener and clears the access object only if
 * this file's object is still the one installed.
 */
#include "dialogs/XGenericDialogOpeners.h"
#include "dialogs/XConsoleDeviceIPMappingDialog.h"
#include "dialogs/XConsoleDeviceIPMappingScreen.h"
#include "dialogs/XConsoleGenericControlDialog.h"
#include "gui/XDeviceIPMappingDialogAccess.h"
#include "gui/XModalDialog.h"
#include "gui/controls/XGUIControlComponent.h"
#include "ids/XDSPGenericParameterID.h"
#include "localisation/XTextTables.h"

namespace genericdialogopeners
{
    // The device blocks' road to the single device IP mapping dialog.
    class XDeviceIPMappingDialogRoad : public XDeviceIPMappingDialogAccess
    {
    public:
        void XsetupDialog (const juce::String& address, XDeviceGenericParameterID* parameter,
                           const juce::OwnedArray<XGenericParameterIDDescription>* descriptions) override
        {
            // The instance is obtained first so that the dialog and its screen exist before the
            // static setup call uses them.
            XConsoleDeviceIPMappingDialog::XgetInstance();
            // The owned descriptions are handed over as a plain pointer list; no descriptions are
            // passed as null, not as an empty list.
            juce::Array<XGenericParameterIDDescription*> list;
            if (descriptions != nullptr)
                list.addArray (*descriptions);
            XConsoleDeviceIPMappingDialog::XsetupDialog (address, parameter, descriptions != nullptr ? &list : nullptr);
        }

        juce::Component* XgetDialogComponent() override { return XConsoleDeviceIPMappingDialog::XgetInstance(); }

        juce::String XgetAddressText() const override
        {
            auto* screen = XConsoleDeviceIPMappingDialog::C_genericScreen;
            // Empty text is returned until the dialog has made its generic screen.
            return screen != nullptr ? screen->XgetAddressText() : juce::String();
        }
    };

    XDeviceIPMappingDialogRoad road;

    // The two flag arguments are not used.
    bool openGenericControlDialog (XGUIControlComponent& widget, bool, bool)
    {
        auto* control = widget.XgetControlModel();
        // Only the control's first parameter id is looked at, and it must be a generic DSP
        // address; otherwise nothing opens and false is returned.
        auto* address = control != nullptr ? dynamic_cast<XDSPGenericParameterID*> (control->parameterIds.getFirst()) : nullptr;
        if (address == nullptr)
            return false;
        // The widget is registered for the dialog's result before the dialog is shown.
        XModalDialog::XaddDialogResultListener (&widget);
        auto* dialog = XConsoleGenericControlDialog::XgetInstance();
        dialog->XsetupDialog (control, address);
        dialog->XdisplayDialog (XLabelText::get (XConsoleGenericControlDialog::C_titleRow), false,
                                XConsoleGenericControlDialog::C_dialogID);
        return true;
    }
}

void XGenericDialogOpeners::Xinstall()
{
    XGUIControlComponent::C_detailConfigDialogOpeners[XGUIControlComponent::C_dialogGenericDetail] = genericdialogopeners::openGenericControlDialog;
    XDeviceIPMappingDialogAccess::XsetInstance (&genericdialogopeners::road);
}

void XGenericDialogOpeners::Xuninstall()
{
    XGUIControlComponent::C_detailConfigDialogOpeners.erase (XGUIControlComponent::C_dialogGenericDetail);
    // Another access object installed later is left alone; only this road is cleared.
    if (XDeviceIPMappingDialogAccess::XgetInstance() == &genericdialogopeners::road)
        XDeviceIPMappingDialogAccess::XsetInstance (nullptr);
}
