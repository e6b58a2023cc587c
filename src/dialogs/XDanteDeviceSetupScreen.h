#pragma once
#include "foundation/XJuceHeaders.h"
#include "model/XComponent.h"

class XDanteConnectionDetailDevice;
class XPhysicalDevice;

// Base of the tab screens of the Dante setup dialog (and of the Dante tabs of a device that
// carries a Dante module). A screen is inactive (no device) or shows one connection-detail
// device: it then listens to the device's change broadcasts and destruction, and each kind
// adds its detail or connection listener. Message thread only.
class XDanteDeviceSetupScreen : public XComponentDestroyedListener,
                                public juce::Component,
                                public juce::ChangeListener,
                                public juce::Button::Listener
{
public:
    XDanteDeviceSetupScreen() = default;
    ~XDanteDeviceSetupScreen() override;

    // The shown device going away deactivates the screen.
    void XcomponentDestroyedHandler (XBaseObject* component) override;
    // Shows the device (detaching from the one shown before). standaloneDevice is false when
    // the screen is the Dante tab of a device that carries a Dante module.
    virtual void XactivateScreen (XDanteConnectionDetailDevice* device, bool standaloneDevice) = 0;
    // Stops listening and forgets the device; nothing when none is shown.
    virtual void XdeActivateScreen() = 0;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void buttonClicked (juce::Button*) override {}

    XDanteConnectionDetailDevice* XgetShownDevice() const { return shownDevice; }
    // The shown device's physical device; null without either.
    XPhysicalDevice* XgetShownPhysicalDevice() const;

    // Whether requests may go to the physical device: it exists and is a Dante device or
    // carries a Dante proxy.
    static bool XpassesDanteTest (XPhysicalDevice* device);

    // Shared look of the screens.
    static void XdrawSection (juce::Graphics& g, int y, int width, int height, const juce::String& title);
    static void XdrawCaption (juce::Graphics& g, const juce::String& text, int y);
    static juce::Font XscreenFont (float size);
    static void XsetFieldEnabled (juce::TextEditor& editor, bool enabled);

protected:
    // Registers as destroyed and change listener of the device and stores it.
    void xattach (XDanteConnectionDetailDevice* device);
    // Removes the destroyed and change listeners and forgets the device.
    void xdetach();
    // The shown device while its listener lists may be used: null while it is being destroyed
    // (its own part is gone by then, so only the base registrations are undone).
    XDanteConnectionDetailDevice* xlistenableDevice() const { return deviceDying ? nullptr : shownDevice; }

private:
    XDanteConnectionDetailDevice* shownDevice = nullptr;
    bool deviceDying = false;

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupScreen)
};
