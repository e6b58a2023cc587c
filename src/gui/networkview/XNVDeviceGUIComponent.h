#pragma once
#include "gui/surface/XGUINamedComponent.h"
#include "gui/networkview/XNVDeviceGUIComponentListener.h"
#include "live/XPhysicalDeviceStatusListener.h"
#include <functional>

class XPhysicalDevice;

// The network-view box of one physical device: its name, picture, addresses, model, maker and
// version, an online badge, and children for the state the device reports (busy, mute,
// flashing, firmware recovery, sampling-rate error, ready status, transfer progress). It holds
// no data of its own: everything is read from the device when painting or on a status event.
// The model is the physical device (not owned). Message thread only.
class XNVDeviceGUIComponent : public XGUINamedComponent,
                              public XPhysicalDeviceStatusListener
{
public:
    explicit XNVDeviceGUIComponent (XComponent* modelObject);
    ~XNVDeviceGUIComponent() override;

    void XobjectInitialize() override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XComponent* device, VelmarDeviceReadyStatus status) override;
    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceLocalStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceNetworkTestResultChangedHandler (XComponent* device) override;

    // Applies the device's status flags to the children (nothing when they equal the last ones).
    virtual void xupdateDeviceStatusFlag (unsigned int flags);
    // Applies the device's local status flags (nothing when they equal the last ones).
    virtual void xupdateDeviceLocalStatusFlag (unsigned int flags);

    // Null and repeated registrations are ignored.
    void XaddDeviceGUIComponentListener (XNVDeviceGUIComponentListener* listener);
    void XremoveDeviceGUIComponentListener (XNVDeviceGUIComponentListener* listener);

    // The five detail lines' texts: MAC, IP with its DHCP or fixed note, model, maker, version.
    juce::StringArray XgetDetailTexts() const;
    // The proxy's online state; false without proxy.
    bool XisDeviceOnline() const;

    // The model as physical device, or null.
    XPhysicalDevice* XgetPhysicalDevice() const;

    static constexpr int C_removeDeviceItem = 14;
    static constexpr int C_setupItem = 3;

    // Status flag bits shown by the box.
    static constexpr unsigned int C_flagBusy = 0x0001;
    static constexpr unsigned int C_flagFlashing = 0x0002;
    static constexpr unsigned int C_flagMute = 0x0004;
    static constexpr unsigned int C_flagFirmwareRecovery = 0x0800;
    static constexpr unsigned int C_flagSamplingRate = 0x1000;

    juce::Colour boxColour;
    bool showDetails = true;
    juce::ListenerList<XNVDeviceGUIComponentListener> boxListeners;
    unsigned int statusFlagCopy = 0xffffffffu;
    unsigned int localStatusFlagCopy = 0xffffffffu;

    std::unique_ptr<juce::ImageComponent> busyIcon, muteIcon, clockOKIcon, clockErrorIcon, warningIcon, errorIcon;
    std::unique_ptr<juce::Label> readyStatusLabel, samplingRateLabel, flashingLabel, firmwareRecoveryLabel;
    std::unique_ptr<juce::ProgressBar> progressBar;

    juce::Image deviceImage;
    int deviceImageWidth = 0, deviceImageHeight = 0;

protected:
    // The status and local status flags of the proxy's identity; 0 without proxy.
    unsigned int xreadStatusFlags() const;
    unsigned int xreadLocalStatusFlags() const;
    // Shows a child (made visible and added when it is not yet one) or takes it off the box.
    void xshowChild (juce::Component* child, bool show);
    bool xisShownChild (const juce::Component* child) const;
    // An icon made on first need from one of the constant images.
    static std::unique_ptr<juce::ImageComponent> xmakeIcon (const juce::Image& image, const juce::String& tooltip);
    // Whether any host address lies in the device's subnet.
    bool xdeviceInHostSubnet() const;
    // A question (Ok/Cancel) whose Ok runs the action, if the box still exists then.
    void xaskThen (const juce::String& message, std::function<void()> onOk);
    static void xwarn (const juce::String& message);
    // A pooled command to the device's proxy; nothing without proxy.
    void xsendCommand (int command);
    void xsendCommand (int command, bool value);
    // The name of the proxy's identity; empty without one.
    juce::String xgetDeviceName() const;
    // The full-box notice shown while a firmware upgrade runs.
    void xpaintUpgradeNotice (juce::Graphics& g);

private:
    static std::unique_ptr<juce::Label> xmakeFullBoxLabel (const juce::String& text);
    void xrefreshProgress();

    // The progress shown by the bar: a copy of the identity's, taken at every local status event
    // (the identity itself is only read under its lock).
    double progressValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE (XNVDeviceGUIComponent)
};
