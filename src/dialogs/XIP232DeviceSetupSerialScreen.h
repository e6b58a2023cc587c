#pragma once
#include "dialogs/XDeviceSetupScreen.h"
#include "ids/XIP232DeviceID.h"

// The "Serial Interface" tab of the bridge setup dialog: the operating mode, the serial line
// (baud rate, data size, stop bits, parity) and, in the mode that forwards serial commands to
// the network, the target device's IP address and port. The values are read from the bridge at
// activation, at Cancel and after a failed Apply; Apply sends the whole configuration.
class XIP232DeviceSetupSerialScreen : public XDeviceSetupScreen,
                                      public juce::TextEditor::Listener,
                                      public juce::ComboBox::Listener
{
public:
    XIP232DeviceSetupSerialScreen();
    ~XIP232DeviceSetupSerialScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* combo) override;

    // The line-control byte of three combo item IDs (data size, stop bits, parity); an ID of 0
    // (no selection) keeps that part of the fallback byte.
    static juce::uint8 XlineParameterOf (int dataSizeID, int stopBitsID, int parityID, juce::uint8 fallback);

    bool XisEditing() const { return editing; }
    const XIP232DeviceID* XgetIdentityCopy() const { return identityCopy.get(); }
    int XgetButtonRowTop() const { return buttonTop; }
    bool XisTargetGroupShown() const { return targetGroupShown; }

    juce::ComboBox modeCombo, baudCombo, dataSizeCombo, stopBitsCombo, parityCombo;
    juce::TextEditor targetIPEditor, targetPortEditor;
    juce::TextButton modifyButton, applyButton, cancelButton;

    // Operating modes.
    static constexpr juce::uint8 C_modeSerialToNetwork = 1;
    static constexpr juce::uint8 C_modeNetworkToSerial = 3;

private:
    bool xisBridge() const;
    void xupdateDataFromProxy();
    void xsetEditorEnableState (bool enabled);
    void xendEditing();
    void xapply();
    bool xcheckTargetIP();
    bool xcheckTargetPort (bool store, bool notify);

    XIP232DeviceID::Ptr identityCopy;
    bool modeGroupShown = false, serialGroupShown = false, targetGroupShown = false;
    int modeTop = 0, serialTop = 0, targetTop = 0, buttonTop = 0;
    bool editing = false;
    juce::uint16 targetPort = 0;
    juce::uint8 targetIP[4] = {};
    juce::uint8 mode = C_modeNetworkToSerial;
    juce::uint32 baudRate = 115200;
    juce::uint8 lineParameter = 3;
    // What the bridge reported when the fields were last filled: a combo without a selection
    // keeps it.
    juce::uint8 bridgeMode = C_modeNetworkToSerial;
    juce::uint32 bridgeBaudRate = 115200;
    juce::uint8 bridgeLineParameter = 3;
    juce::uint8 bridgeTargetIP[4] = {};

    JUCE_DECLARE_NON_COPYABLE (XIP232DeviceSetupSerialScreen)
};
