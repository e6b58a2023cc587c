/*
 * Points the static hooks of the network-view device boxes at the setup dialogs and firmware
 * flows, and clears them again. Xinstall assigns every hook afresh, so calling it twice gives the
 * same state. Xuninstall leaves each hook null.
 */
#include "dialogs/XNetworkViewDialogOpeners.h"
#include "dialogs/XDeviceSetupDialog.h"
#include "dialogs/XDeviceForceDanteSetupDialog.h"
#include "dialogs/XDeviceWithDanteSetupDialog.h"
#include "dialogs/XDanteDeviceSetupDialog.h"
#include "dialogs/XIP232DeviceSetupDialog.h"
#include "gui/XNVKalimbreDeviceGUIComponent.h"
#include "gui/XNVDanteDeviceGUIComponent.h"
#include "gui/XNVIP232DeviceGUIComponent.h"
#include "gui/XNVFirmwareFlow.h"
#include "gui/XNVOrvaneDeviceGUIComponent.h"

void XNetworkViewDialogOpeners::Xinstall()
{
    // The Kalimbre box passes a kind. Any kind not listed opens the plain setup dialog.
    XNVKalimbreDeviceGUIComponent::C_setupDialogOpener = [] (XPhysicalDevice* device, XNVKalimbreDeviceGUIComponent::XSetupDialogKind kind)
    {
        switch (kind)
        {
            case XNVKalimbreDeviceGUIComponent::XSETUP_WITH_DANTE:   XDeviceWithDanteSetupDialog::XopenDialog (device); break;
            case XNVKalimbreDeviceGUIComponent::XSETUP_FORCED_DANTE: XDeviceForceDanteSetupDialog::XopenDialog (device); break;
            case XNVKalimbreDeviceGUIComponent::XSETUP_PLAIN:
            default:                                                 XDeviceSetupDialog::XopenDialog (device); break;
        }
    };
    // The Dante box opens its dialog through XopenForPhysicalDevice, not XopenDialog.
    XNVDanteDeviceGUIComponent::C_setupDialogOpener = [] (XPhysicalDevice* device) { XDanteDeviceSetupDialog::XopenForPhysicalDevice (device); };
    XNVIP232DeviceGUIComponent::C_setupDialogOpener = [] (XPhysicalDevice* device) { XIP232DeviceSetupDialog::XopenDialog (device); };
    // The two firmware hooks take function addresses rather than lambdas.
    XNVKalimbreDeviceGUIComponent::C_firmwareUpgradeStarter = &XNVFirmwareFlow::XstartUpgrade;
    XNVOrvaneDSPDeviceGUIComponent::C_cpuRecoveryStarter = &XNVFirmwareFlow::XstartRecovery;
}

void XNetworkViewDialogOpeners::Xuninstall()
{
    // Each of the five hooks set by Xinstall is reset here.
    XNVKalimbreDeviceGUIComponent::C_setupDialogOpener = nullptr;
    XNVDanteDeviceGUIComponent::C_setupDialogOpener = nullptr;
    XNVIP232DeviceGUIComponent::C_setupDialogOpener = nullptr;
    XNVKalimbreDeviceGUIComponent::C_firmwareUpgradeStarter = nullptr;
    XNVOrvaneDSPDeviceGUIComponent::C_cpuRecoveryStarter = nullptr;
}
