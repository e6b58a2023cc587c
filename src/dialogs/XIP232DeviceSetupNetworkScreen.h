#pragma once
#include "dialogs/XDeviceSetupScreen.h"
#include "ids/XIP232DeviceID.h"

// The "Network" tab of the bridge setup dialog: the bridge's IP address, listening port,
// subnet mask and gateway, shown as the bridge last reported them and following its reports
// outside editing. Apply checks the fields and sends the whole configuration with command 22.
class XIP232DeviceSetupNetworkScreen : public XDeviceSetupScreen, public juce::TextEditor::Listener
{
public:
    XIP232DeviceSetupNetworkScreen();
    ~XIP232DeviceSetupNetworkScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    bool XisEditing() const { return editing; }
    const XIP232DeviceID* XgetIdentityCopy() const { return identityCopy.get(); }

    juce::TextEditor ipEditor, portEditor, maskEditor, gatewayEditor;
    juce::TextButton modifyButton, applyButton, cancelButton;

private:
    bool xisBridge() const;
    void xupdateNetworkDataFromProxy();
    void xsetNetworkEditorEnableState (bool enabled);
    void xendEditing();
    void xapply();
    // Parses an address field into its last good value; on a bad text warns and restores the
    // field and the value from the bridge.
    bool xcheckAddress (juce::TextEditor& editor, juce::uint8* lastGood);
    bool xcheckPort (bool store);
    // The bridge's current address of a field (IP, mask or gateway).
    std::array<juce::uint8, 4> xbridgeAddress (const juce::TextEditor& editor) const;

    XIP232DeviceID::Ptr identityCopy;
    bool bridgeShown = false;
    int groupTop = 0;
    bool editing = false;
    juce::uint16 port = 0;
    juce::uint8 ip[4] = {}, mask[4] = {}, gateway[4] = {};

    JUCE_DECLARE_NON_COPYABLE (XIP232DeviceSetupNetworkScreen)
};
