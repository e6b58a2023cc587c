/*
 * Installs test openers while an object lives and routes the dialog requests the application makes
 * to functions a test sets. XInstalledDialogOpeners installs itself in its constructor and, in its
 * destructor, restores the openers it replaced, but only if it is still the installed instance.
 * XDialogOpenerHooks forwards seven requests to public std::function hooks and turns the other
 * requests into no-ops. XTestDialogOpeners combines the two, so a test sets hooks on an object
 * that is already installed.
 */
#pragma once
#include <functional>
#include "gui/XDialogOpeners.h"

// Openers of a kind (the application's, say) installed while the object lives; the openers
// installed before come back afterwards.
template <typename Openers>
class XInstalledDialogOpeners : public Openers
{
public:
    // The previous instance is read before this one is installed, so the destructor can put it
    // back.
    XInstalledDialogOpeners() : previous (XDialogOpeners::XgetInstance()) { XDialogOpeners::XsetInstance (this); }
    ~XInstalledDialogOpeners() override
    {
        // If another opener was installed after this one, it stays installed rather than being
        // overwritten with this object's predecessor.
        if (XDialogOpeners::XgetInstance() == this)
            XDialogOpeners::XsetInstance (previous);
    }

private:
    XDialogOpeners* const previous;
};

// Openers for tests: each request goes to its hook when one is set and otherwise does nothing
// (null component, false, empty text). Kinds override the calls they fake.
class XDialogOpenerHooks : public XDialogOpeners
{
public:
    XDialogOpenerHooks() = default;

    // A request whose hook is not set does nothing at all.
    void XopenDeviceSetupDialog (XPhysicalDevice* device, XSetupDialogKind kind) override
    {
        if (onDeviceSetup) onDeviceSetup (device, kind);
    }
    void XopenDanteDeviceSetupDialog (XPhysicalDevice* device) override
    {
        if (onDanteDeviceSetup) onDanteDeviceSetup (device);
    }
    void XopenIP232DeviceSetupDialog (XPhysicalDevice* device) override
    {
        if (onIP232DeviceSetup) onIP232DeviceSetup (device);
    }
    void XstartFirmwareUpgrade (XNVDeviceGUIComponent* box) override
    {
        if (onFirmwareUpgrade) onFirmwareUpgrade (box);
    }
    void XstartCpuRecovery (XNVDeviceGUIComponent* box) override
    {
        if (onCpuRecovery) onCpuRecovery (box);
    }
    void XopenCardWarningDialog (XOrvaneDevice* design, XOrvanePhysicalDevice* physical) override
    {
        if (onCardWarning) onCardWarning (design, physical);
    }
    juce::Component* XprepareDanteSetupDialog (XDanteConnectionDetailDevice* device) override
    {
        // With no hook set, the caller receives a null component.
        return onDanteSetupPrepare ? onDanteSetupPrepare (device) : nullptr;
    }
    // From here on the calls ignore every hook and always do nothing, or return null, empty text
    // or false.
    void XsetupDeviceIPMappingDialog (const juce::String&, XDeviceGenericParameterID*,
                                      const juce::OwnedArray<XGenericParameterIDDescription>*) override {}
    juce::Component* XgetDeviceIPMappingDialog() override { return nullptr; }
    juce::String XgetDeviceIPMappingAddress() const override { return {}; }
    void XshowNewPresetDialog (XProjectPresetContainer&, int, const juce::String&, const juce::String&, int) override {}
    void XshowControlNameDialog (XControlBaseComponent*, int) override {}
    void XshowNativeControlStringDialog (XControlBaseComponent*) override {}
    bool XopenThirdPartyDetailDialog (XGUIControlComponent&, bool, bool) override { return false; }
    bool XopenGenericDetailDialog (XGUIControlComponent&, bool, bool) override { return false; }

    // The hooks are public and are set by the test after construction. A hook may be replaced at
    // any time between requests.
    std::function<void (XPhysicalDevice*, XSetupDialogKind)> onDeviceSetup;
    std::function<void (XPhysicalDevice*)> onDanteDeviceSetup;
    std::function<void (XPhysicalDevice*)> onIP232DeviceSetup;
    std::function<void (XNVDeviceGUIComponent*)> onFirmwareUpgrade;
    std::function<void (XNVDeviceGUIComponent*)> onCpuRecovery;
    std::function<void (XOrvaneDevice*, XOrvanePhysicalDevice*)> onCardWarning;
    std::function<juce::Component* (XDanteConnectionDetailDevice*)> onDanteSetupPrepare;

    JUCE_DECLARE_NON_COPYABLE (XDialogOpenerHooks)
};

// Hooks installed while the object lives.
using XTestDialogOpeners = XInstalledDialogOpeners<XDialogOpenerHooks>;

