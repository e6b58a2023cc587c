#pragma once
#include "dialogs/XDanteDeviceSetupScreen.h"
#include "devices/XDanteListeners.h"
#include "gui/widgets/XPropertyInputBox.h"

// The channel tab of a Dante device: an editable name per receive channel, and per transmit
// channel its fixed name, an editable label and a mute button, with buttons that mute or
// unmute every transmit channel. Edits go to the physical device at once; the rows show the
// device's values again when it reports them.
class XDanteDeviceSetupChannelScreen : public XDanteDeviceSetupScreen,
                                       public XDanteConnectionListener,
                                       public XPropertyInputBoxListener
{
public:
    static constexpr int C_maxChannels = 128;
    static constexpr int C_receiveNameBaseID = 1001;
    static constexpr int C_transmitLabelBaseID = 2001;

    XDanteDeviceSetupChannelScreen();
    ~XDanteDeviceSetupChannelScreen() override;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standaloneDevice) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void buttonClicked (juce::Button* button) override;

    void XdanteConnectionInputModifiedHandler (VelmarDanteConnectionChangeType type, XBaseDevice* device, int channel) override;
    void XdanteConnectionOutputModifiedHandler (VelmarDanteConnectionChangeType type, XBaseDevice* device, int channel) override;
    void XpropertyDataChangedHandler (int propertyID, juce::var& value) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    int XgetShownReceiveCount() const { return shownReceiveCount; }
    int XgetShownTransmitCount() const { return shownTransmitCount; }

    XStringInputTextBox receiveNameBoxes[C_maxChannels];
    XStringInputTextBox transmitLabelBoxes[C_maxChannels];
    juce::Label transmitNameLabels[C_maxChannels];
    juce::TextButton muteButtons[C_maxChannels];
    juce::TextButton muteAllButton;
    juce::TextButton unmuteAllButton;

private:
    // The physical device of a notifying device; null without one.
    static XPhysicalDevice* xphysicalOf (XBaseDevice* device);
    // Whether a notified channel is one of the rows; logs the refusal when not.
    static bool xacceptChannel (int channel, const char* handler);
    void xsetMuteText (int row, bool muted);
    void xmuteAll (bool mute);

    int shownReceiveCount = 0;
    int shownTransmitCount = 0;

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupChannelScreen)
};
