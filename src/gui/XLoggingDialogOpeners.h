/*
 * Declares the dialog-opener set used while the application has installed none of its own. It is a
 * subclass of XDialogOpeners that overrides the device setup, firmware upgrade, CPU recovery, card
 * warning, Dante, IP-mapping, new-preset and control dialog requests. The class holds no fields,
 * so it is default-constructed and declared non-copyable. Its private static helper xlogRequest
 * takes an operation name as a C string and needs no instance. Callers reach every request through
 * the XDialogOpeners interface, so this set can be swapped for a real one without changing them.
 */
#pragma once
#include "gui/XDialogOpeners.h"

// The openers in use while the application has installed none: each request is logged and
// opens nothing. The dialogs that report a result end at once as closed without a choice.
class XLoggingDialogOpeners : public XDialogOpeners
{
public:
    XLoggingDialogOpeners() = default;

    void XopenDeviceSetupDialog (XPhysicalDevice* device, XSetupDialogKind kind) override;
    void XopenDanteDeviceSetupDialog (XPhysicalDevice* device) override;
    void XopenIP232DeviceSetupDialog (XPhysicalDevice* device) override;
    void XstartFirmwareUpgrade (XNVDeviceGUIComponent* box) override;
    void XstartCpuRecovery (XNVDeviceGUIComponent* box) override;

    void XopenCardWarningDialog (XOrvaneDevice* design, XOrvanePhysicalDevice* physical) override;
    juce::Component* XprepareDanteSetupDialog (XDanteConnectionDetailDevice* device) override;
    void XsetupDeviceIPMappingDialog (const juce::String& address, XDeviceGenericParameterID* parameter,
                                      const juce::OwnedArray<XGenericParameterIDDescription>* descriptions) override;
    juce::Component* XgetDeviceIPMappingDialog() override;
    juce::String XgetDeviceIPMappingAddress() const override;

    void XshowNewPresetDialog (XProjectPresetContainer& presets, int slotCount, const juce::String& caption,
                               const juce::String& title, int dialogID) override;
    void XshowControlNameDialog (XControlBaseComponent* control, int dialogID) override;
    void XshowNativeControlStringDialog (XControlBaseComponent* control) override;
    bool XopenThirdPartyDetailDialog (XGUIControlComponent& widget, bool readApplies, bool writeApplies) override;
    bool XopenGenericDetailDialog (XGUIControlComponent& widget, bool readApplies, bool writeApplies) override;

    JUCE_DECLARE_NON_COPYABLE (XLoggingDialogOpeners)

private:
    static void xlogRequest (const char* operation);
};
