#pragma once
#include "dialogs/XDeviceSetupScreen.h"
#include "devices/XDanteListeners.h"

// The device setup tab that forces address settings onto a device's primary Dante interface
// through the device itself, for a device whose Dante interface is not seen on the network.
// It shows what the device reports for the interface; "Change Network Configuration" opens the
// editors, Apply checks the entries and hands them to the device, Cancel reloads the reported
// values. Message thread only.
class XDeviceSetupForceDanteNetworkScreen : public XDeviceSetupScreen,
                                            public XDanteDetailListener,
                                            public juce::TextEditor::Listener
{
public:
    XDeviceSetupForceDanteNetworkScreen();
    ~XDeviceSetupForceDanteNetworkScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;

    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    // Loads the interface's reported settings into the editors (not while editing).
    void xupdateNetworkDataFromProxy();
    // Opens (true) or closes the editors; the address editors stay closed while DHCP is on.
    void xsetNetworkEditorEnableState (bool open);

    bool XisEditing() const { return editing; }
    int XgetGroupTop() const { return groupTop; }

    juce::TextEditor ipEditor, maskEditor, gatewayEditor;
    juce::ToggleButton dhcpBox;
    juce::TextButton changeButton, applyButton, cancelButton;

    // Address, mask and gateway of the unused second interface.
    static const juce::uint8 C_emptyIP[4];

private:
    enum Field { C_ip = 0, C_mask = 1, C_gateway = 2 };

    juce::TextEditor& xeditorOf (int field);
    juce::uint8* xaddressOf (int field);
    // Parses the field's editor into its setting; on failure warns and puts the device's value back.
    bool xparseField (int field);
    void xrestoreField (int field);
    void xapply();
    void xendEditing();

    bool devicePresent = false;
    int groupTop = 70;
    bool editing = false;
    juce::uint8 ip[4] = {}, mask[4] = {}, gateway[4] = {};
    bool dhcp = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupForceDanteNetworkScreen)
};
