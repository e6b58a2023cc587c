/*
 * Opens the application's dialogs from the network view, device blocks and designer, each opener
 * asserting that it runs on the message thread. Most openers fetch the dialog's instance, set it
 * up from the arguments and display it with a title and an ID. The detail-dialog openers first use
 * a parameter-ID visitor on the control's first parameter to find a third-party or generic
 * address, and return false when that kind is absent. The IP-mapping helpers work through the
 * dialog's static setup and screen.
 */
#include "dialogs/XApplicationDialogOpeners.h"
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsole3rdPartyDialog.h"
#include "dialogs/XConsoleDeviceIPMappingDialog.h"
#include "dialogs/XConsoleDeviceIPMappingScreen.h"
#include "dialogs/XConsoleGenericControlDialog.h"
#include "dialogs/XConsoleNativeControlStringDialog.h"
#include "dialogs/XConsoleNativeControlStringScreen.h"
#include "dialogs/XConsoleNewPresetDialog.h"
#include "dialogs/XDanteDeviceSetupDialog.h"
#include "dialogs/XDeviceCardConfigWarningDialog.h"
#include "dialogs/XDeviceForceDanteSetupDialog.h"
#include "dialogs/XDeviceSetupDialog.h"
#include "dialogs/XDeviceWithDanteSetupDialog.h"
#include "dialogs/XIP232DeviceSetupDialog.h"
#include "gui/widgets/XModalDialog.h"
#include "gui/networkview/XNVFirmwareFlow.h"
#include "gui/controls/XGUIControlComponent.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPParameterIDVisitor.h"
#include "localisation/XTextTables.h"

namespace
{
    // The address a detail dialog edits, by the kind of the control's first parameter.
    class XDetailAddress : public XDSPParameterIDVisitor
    {
    public:
        // Native parameter IDs are ignored, so both addresses stay null for them.
        void XvisitVelmar (XDSPVelmarParameterID&) override {}
        void Xvisit3rdParty (XDSP3rdPartyParameterID& parameterID) override { thirdParty = &parameterID; }
        void XvisitGeneric (XDSPGenericParameterID& parameterID) override { generic = &parameterID; }

        XDSP3rdPartyParameterID* thirdParty = nullptr;
        XDSPGenericParameterID* generic = nullptr;
    };

    // Only the first parameter of the control decides the address; a null control, or no first
    // parameter, yields an address with both members null.
    XDetailAddress xdetailAddressOf (XControlBaseComponent* control)
    {
        XDetailAddress address;
        if (auto* first = control != nullptr ? control->parameterIds.getFirst() : nullptr)
            first->Xaccept (address);
        return address;
    }
}

// ---- network view ----

void XApplicationDialogOpeners::XopenDeviceSetupDialog (XPhysicalDevice* device, XSetupDialogKind kind)
{
    JUCE_ASSERT_MESSAGE_THREAD
    switch (kind)
    {
        case XSETUP_WITH_DANTE:   XDeviceWithDanteSetupDialog::XopenDialog (device); break;
        case XSETUP_FORCED_DANTE: XDeviceForceDanteSetupDialog::XopenDialog (device); break;
        case XSETUP_PLAIN:
        // Unknown kinds fall through to the plain setup dialog.
        default:                  XDeviceSetupDialog::XopenDialog (device); break;
    }
}

void XApplicationDialogOpeners::XopenDanteDeviceSetupDialog (XPhysicalDevice* device)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XDanteDeviceSetupDialog::XopenForPhysicalDevice (device);
}

void XApplicationDialogOpeners::XopenIP232DeviceSetupDialog (XPhysicalDevice* device)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XIP232DeviceSetupDialog::XopenDialog (device);
}

void XApplicationDialogOpeners::XstartFirmwareUpgrade (XNVDeviceGUIComponent* box)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XNVFirmwareFlow::XstartUpgrade (box);
}

void XApplicationDialogOpeners::XstartCpuRecovery (XNVDeviceGUIComponent* box)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XNVFirmwareFlow::XstartRecovery (box);
}

// ---- device blocks ----

void XApplicationDialogOpeners::XopenCardWarningDialog (XOrvaneDevice* design, XOrvanePhysicalDevice* physical)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XDeviceCardConfigWarningDialog::XopenDialog (design, physical);
}

juce::Component* XApplicationDialogOpeners::XprepareDanteSetupDialog (XDanteConnectionDetailDevice* device)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupDesignDevice (device);
    return dialog;
}

void XApplicationDialogOpeners::XsetupDeviceIPMappingDialog (const juce::String& address, XDeviceGenericParameterID* parameter,
                                                             const juce::OwnedArray<XGenericParameterIDDescription>* descriptions)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XConsoleDeviceIPMappingDialog::XgetInstance();
    juce::Array<XGenericParameterIDDescription*> list;
    // The owned descriptions are copied as plain pointers, and with no descriptions the setup
    // receives null rather than an empty list.
    if (descriptions != nullptr)
        list.addArray (*descriptions);
    XConsoleDeviceIPMappingDialog::XsetupDialog (address, parameter, descriptions != nullptr ? &list : nullptr);
}

juce::Component* XApplicationDialogOpeners::XgetDeviceIPMappingDialog()
{
    // Unlike the other openers, this getter does not assert the thread.
    return XConsoleDeviceIPMappingDialog::XgetInstance();
}

juce::String XApplicationDialogOpeners::XgetDeviceIPMappingAddress() const
{
    auto* screen = XConsoleDeviceIPMappingDialog::C_genericScreen;
    // With no screen the address is empty.
    return screen != nullptr ? screen->XgetAddressText() : juce::String();
}

// ---- designer dialogs ----

void XApplicationDialogOpeners::XshowNewPresetDialog (XProjectPresetContainer& presets, int slotCount,
                                                      const juce::String& caption, const juce::String& title, int dialogID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    // A negative slot count is clamped to zero, so -3 gives 0 slots.
    dialog->XsetupDialog (&presets, (juce::uint32) juce::jmax (0, slotCount), caption);
    dialog->XdisplayDialog (title, true, dialogID);
}

void XApplicationDialogOpeners::XshowControlNameDialog (XControlBaseComponent* control, int dialogID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* dialog = XConsole3rdPartyControlConfigDialog::XgetInstance();
    dialog->XsetupDialog (control);
    // Shown as a modal dialog (true), under the caller's dialog ID.
    dialog->XdisplayDialog (XLabelText::get (XConsole3rdPartyControlConfigDialog::C_titleRow), true, dialogID);
}

void XApplicationDialogOpeners::XshowNativeControlStringDialog (XControlBaseComponent* control)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* dialog = XConsoleNativeControlStringDialog::XgetInstance();
    // The native screen is filled with the control before the dialog is shown non-modally under
    // its own ID.
    XConsoleNativeControlStringDialog::C_nativeScreen->XshowControl (control);
    dialog->XdisplayDialog (XLabelText::get (XConsoleNativeControlStringDialog::C_titleRow), false,
                            XConsoleNativeControlStringDialog::C_dialogID);
}

bool XApplicationDialogOpeners::XopenThirdPartyDetailDialog (XGUIControlComponent& widget, bool readApplies, bool writeApplies)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* control = widget.XgetControlModel();
    auto* parameter = xdetailAddressOf (control).thirdParty;
    // False means the control's first parameter is not a third-party address, and nothing is
    // opened.
    if (parameter == nullptr)
        return false;
    XConsole3rdPartyDialog::XopenForControl (&widget, control, parameter, readApplies, writeApplies);
    return true;
}

// The read and write flags are not used by the generic dialog.
bool XApplicationDialogOpeners::XopenGenericDetailDialog (XGUIControlComponent& widget, bool, bool)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* control = widget.XgetControlModel();
    auto* address = xdetailAddressOf (control).generic;
    if (address == nullptr)
        return false;
    // The widget is registered as a dialog result listener before the dialog appears, so it
    // receives the dialog's result.
    XModalDialog::XaddDialogResultListener (&widget);
    auto* dialog = XConsoleGenericControlDialog::XgetInstance();
    dialog->XsetupDialog (control, address);
    dialog->XdisplayDialog (XLabelText::get (XConsoleGenericControlDialog::C_titleRow), false,
                            XConsoleGenericControlDialog::C_dialogID);
    return true;
}
