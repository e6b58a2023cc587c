/*
 * Stands in for every dialog opener while none is installed. Every opener except the two IP
 * mapping getters logs an error naming itself. Those whose callers wait on an answer give a
 * "nothing happened" one at once: null components, empty address text, and false from the detail
 * dialogs. The new-preset and control name dialogs instead report a result under the caller's
 * dialog ID.
 */
#include "gui/XLoggingDialogOpeners.h"
#include "foundation/XLogger.h"
#include "gui/widgets/XModalDialog.h"

namespace xloggingdialogopeners
{
    // The result of a new-preset dialog closed without a new preset.
    constexpr int C_noPresetResult = -1;
    // The result of a dialog closed by its close control.
    constexpr int C_cancelResult = 1;
}

void XLoggingDialogOpeners::xlogRequest (const char* operation)
{
    // For example: XLoggingDialogOpeners->XopenDeviceSetupDialog: no dialog installed.
    XLogger::Xlog (XLOG_ERROR, juce::String ("XLoggingDialogOpeners->") + operation + ": no dialog installed");
}

void XLoggingDialogOpeners::XopenDeviceSetupDialog (XPhysicalDevice*, XSetupDialogKind)
{
    xlogRequest ("XopenDeviceSetupDialog");
}

void XLoggingDialogOpeners::XopenDanteDeviceSetupDialog (XPhysicalDevice*)
{
    xlogRequest ("XopenDanteDeviceSetupDialog");
}

void XLoggingDialogOpeners::XopenIP232DeviceSetupDialog (XPhysicalDevice*)
{
    xlogRequest ("XopenIP232DeviceSetupDialog");
}

void XLoggingDialogOpeners::XstartFirmwareUpgrade (XNVDeviceGUIComponent*)
{
    xlogRequest ("XstartFirmwareUpgrade");
}

void XLoggingDialogOpeners::XstartCpuRecovery (XNVDeviceGUIComponent*)
{
    xlogRequest ("XstartCpuRecovery");
}

void XLoggingDialogOpeners::XopenCardWarningDialog (XOrvaneDevice*, XOrvanePhysicalDevice*)
{
    xlogRequest ("XopenCardWarningDialog");
}

juce::Component* XLoggingDialogOpeners::XprepareDanteSetupDialog (XDanteConnectionDetailDevice*)
{
    xlogRequest ("XprepareDanteSetupDialog");
    return nullptr;
}

void XLoggingDialogOpeners::XsetupDeviceIPMappingDialog (const juce::String&, XDeviceGenericParameterID*,
                                                         const juce::OwnedArray<XGenericParameterIDDescription>*)
{
    xlogRequest ("XsetupDeviceIPMappingDialog");
}

juce::Component* XLoggingDialogOpeners::XgetDeviceIPMappingDialog()
{
    // Not logged, because the setup call before it has already logged; null tells the caller there
    // is nothing to size or show.
    return nullptr;
}

juce::String XLoggingDialogOpeners::XgetDeviceIPMappingAddress() const
{
    return {};
}

void XLoggingDialogOpeners::XshowNewPresetDialog (XProjectPresetContainer&, int, const juce::String&, const juce::String&,
                                                  int dialogID)
{
    xlogRequest ("XshowNewPresetDialog");
    // The result is reported from within this call, the way a dialog closed without a preset would
    // report it.
    XModalDialog::XdialogExitCallback (xloggingdialogopeners::C_noPresetResult, dialogID);
}

void XLoggingDialogOpeners::XshowControlNameDialog (XControlBaseComponent*, int dialogID)
{
    xlogRequest ("XshowControlNameDialog");
    XModalDialog::XdialogExitCallback (xloggingdialogopeners::C_cancelResult, dialogID);
}

void XLoggingDialogOpeners::XshowNativeControlStringDialog (XControlBaseComponent*)
{
    xlogRequest ("XshowNativeControlStringDialog");
}

bool XLoggingDialogOpeners::XopenThirdPartyDetailDialog (XGUIControlComponent&, bool, bool)
{
    xlogRequest ("XopenThirdPartyDetailDialog");
    // False tells the widget that no dialog opened, so it waits for no result.
    return false;
}

bool XLoggingDialogOpeners::XopenGenericDetailDialog (XGUIControlComponent&, bool, bool)
{
    xlogRequest ("XopenGenericDetailDialog");
    return false;
}
