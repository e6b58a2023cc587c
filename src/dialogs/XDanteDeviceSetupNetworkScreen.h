#pragma once
#include "dialogs/XDanteDeviceSetupScreen.h"
#include "devices/XDanteListeners.h"

// The network tab of a Dante device: per Dante interface (two at most) its MAC, address, mask,
// gateway and DHCP setting, changed together and confirmed by Apply, and its traffic and
// error statistics, which the physical device queries periodically while the tab is shown.
class XDanteDeviceSetupNetworkScreen : public XDanteDeviceSetupScreen,
                                       public XDanteDetailListener,
                                       public juce::TextEditor::Listener
{
public:
    static constexpr int C_numInterfaces = 2;
    using Address = std::array<juce::uint8, 4>;

    XDanteDeviceSetupNetworkScreen();
    ~XDanteDeviceSetupNetworkScreen() override;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standaloneDevice) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { xupdateNetworkDataFromProxy(); }
    void buttonClicked (juce::Button* button) override;

    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    bool XisEditing() const { return editing; }
    int XgetInterfaceCount() const { return interfaceCount; }
    // A rate in kbit/s as the statistics show it: whole Mbps from 1000 on, else Kbps.
    static juce::String XrateText (int rate);

    juce::TextEditor ipEditors[C_numInterfaces];
    juce::TextEditor maskEditors[C_numInterfaces];
    juce::TextEditor gatewayEditors[C_numInterfaces];
    juce::ToggleButton dhcpToggles[C_numInterfaces];
    juce::TextButton changeButton;
    juce::TextButton applyButton;
    juce::TextButton cancelButton;
    juce::TextButton resetErrorsButton;

private:
    enum Field { IpField, MaskField, GatewayField };

    void xupdateNetworkDataFromProxy();
    void xsetNetworkEditorEnableState (int n, bool enable);
    void xendEditing();
    void xapply();
    // Parses one editor into its held value; on a text that does not parse, warns and puts
    // the device's current value back. False then.
    bool xparseField (int n, Field field);
    Address& xheld (int n, Field field);
    juce::TextEditor& xeditor (int n, Field field);
    Address xdeviceValue (int n, Field field) const;
    void xshowInterfaceWidgets (int n, bool shown);

    bool networkSection = false, statisticsSection = false;
    int networkY = 0, statisticsY = 0;
    int interfaceCount = 0;
    bool editing = false;
    Address heldIp[C_numInterfaces] {}, heldMask[C_numInterfaces] {}, heldGateway[C_numInterfaces] {};
    bool heldDhcp[C_numInterfaces] {};

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupNetworkScreen)
};
