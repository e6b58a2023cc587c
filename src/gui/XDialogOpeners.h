#pragma once
#include "foundation/XJuceHeaders.h"

class XControlBaseComponent;
class XDanteConnectionDetailDevice;
class XDeviceGenericParameterID;
class XGenericParameterIDDescription;
class XGUIControlComponent;
class XNVDeviceGUIComponent;
class XOrvaneDevice;
class XOrvanePhysicalDevice;
class XPhysicalDevice;
class XProjectPresetContainer;

// The one road from the boxes, blocks and widgets to the dialogs, which live in layers they
// cannot include. The application installs its openers once at start-up; tests install their
// own. Every opener sets its dialog up for the object given and shows it (modal, unless said
// otherwise), returning at once; results reach XModalDialog's result listeners. While nothing
// is installed the log-only openers (XLoggingDialogOpeners) answer. Message thread only.
class XDialogOpeners
{
public:
    virtual ~XDialogOpeners() = default;

    // ---- network view ----

    // Which device setup dialog an older- or newer-family device gets.
    enum XSetupDialogKind { XSETUP_PLAIN, XSETUP_FORCED_DANTE, XSETUP_WITH_DANTE };
    // The device setup dialog of a kind for a physical device.
    virtual void XopenDeviceSetupDialog (XPhysicalDevice* device, XSetupDialogKind kind) = 0;
    // The Dante device setup dialog for a physical Dante device.
    virtual void XopenDanteDeviceSetupDialog (XPhysicalDevice* device) = 0;
    // The RS232-over-IP bridge's setup dialog.
    virtual void XopenIP232DeviceSetupDialog (XPhysicalDevice* device) = 0;
    // The firmware upgrade of a box's device, after the user confirmed it.
    virtual void XstartFirmwareUpgrade (XNVDeviceGUIComponent* box) = 0;
    // The CPU-board firmware recovery of a box's device.
    virtual void XstartCpuRecovery (XNVDeviceGUIComponent* box) = 0;

    // ---- device blocks ----

    // The card configuration warning for a design device mapped to a physical device whose
    // cards do not suit it.
    virtual void XopenCardWarningDialog (XOrvaneDevice* design, XOrvanePhysicalDevice* physical) = 0;
    // Prepares the Dante device setup dialog for a design device and returns its component
    // for the caller to show; null when there is none.
    virtual juce::Component* XprepareDanteSetupDialog (XDanteConnectionDetailDevice* device) = 0;
    // Prepares the single device IP mapping dialog: keeps the address text, edits a copy of the
    // parameter and builds one label and one editor per description (both may be null). The
    // caller sizes and shows XgetDeviceIPMappingDialog(); its result is 0 for OK (the edited
    // attributes copied back into the parameter) and 1 otherwise.
    virtual void XsetupDeviceIPMappingDialog (const juce::String& address, XDeviceGenericParameterID* parameter,
                                              const juce::OwnedArray<XGenericParameterIDDescription>* descriptions) = 0;
    // The IP mapping dialog's component (not owned by the caller).
    virtual juce::Component* XgetDeviceIPMappingDialog() = 0;
    // The address text the IP mapping dialog keeps, as the operator left it.
    virtual juce::String XgetDeviceIPMappingAddress() const = 0;

    // ---- designer dialogs ----

    // The single new-preset dialog: offers the numbers of the unnamed presets below the slot
    // count, adds the new project preset itself when the user confirms and ends with the new
    // preset's ID, or -1 for every other way of closing it; the result comes under the dialog ID.
    virtual void XshowNewPresetDialog (XProjectPresetContainer& presets, int slotCount, const juce::String& caption,
                                       const juce::String& title, int dialogID) = 0;
    // The 3rd-party control name dialog, reporting under the dialog ID (create or change).
    virtual void XshowControlNameDialog (XControlBaseComponent* control, int dialogID) = 0;
    // The native control string dialog (not modal).
    virtual void XshowNativeControlStringDialog (XControlBaseComponent* control) = 0;
    // The detail dialog of a widget's 3rd-party parameter, with the read-applies and
    // write-applies flags; answers whether it opened (the widget takes its result).
    virtual bool XopenThirdPartyDetailDialog (XGUIControlComponent& widget, bool readApplies, bool writeApplies) = 0;
    // The detail dialog of a widget's generic-protocol parameter; answers whether it opened.
    virtual bool XopenGenericDetailDialog (XGUIControlComponent& widget, bool readApplies, bool writeApplies) = 0;

    // The openers in use: the installed ones, else the log-only ones; never null. Both live in
    // XDialogOpenersInstance.cpp, beside the log-only openers.
    static XDialogOpeners* XgetInstance();
    // Installs the openers (not owned); null puts the log-only ones back.
    static void XsetInstance (XDialogOpeners* openers);
};
