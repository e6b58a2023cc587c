#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XWindows.h"

// Basic settings: language, device name, IP address, MAC address.
class XControlConfigScreen : public XWorkAreaWindow, public juce::Button::Listener, public juce::Slider::Listener
{
public:
    XControlConfigScreen();
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}

    int verticalOffset = 0;
    juce::Label captions[4];
    juce::ComboBox languageBox;
    juce::Label deviceNameLabel;
    juce::ComboBox ipAddressBox;
    juce::Label macAddressLabel;
};

// Advanced settings: network condition, the two synchronisation periods and the read mode.
class XControlConfigAdvanceScreen : public XWorkAreaWindow
{
public:
    XControlConfigAdvanceScreen();
    void resized() override;

    int verticalOffset = 0;
    juce::Label captions[4];
    juce::Label descriptions[4];
    juce::ComboBox offlineToleranceBox, dspPeriodicReadBox, thirdPartyPeriodicReadBox, fullReadBox;

    static const int C_offlineToranceTime[3];
    static const int C_offlineToranceName[3];
    static const int C_periodic3rdPartyDataSyncTime[7];
    static const int C_periodic3rdPartyDataSyncName[7];
    static const int C_fullReadDesc[2];
};

// The runtime's own settings; Ok writes them to "Settings.xml" and reports 1, Cancel reports 0.
class XControlConfigDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XControlConfigDialog* XgetInstance();
    static void XdeleteInstance();
    ~XControlConfigDialog() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // Fills both screens from the settings, the runtime's identity and the host addresses.
    void XfillFromSettings (const juce::StringArray& hostAddresses);

    bool XisBasicScreenShown() const { return basicScreenShown; }
    void XshowBasicScreen (bool basic);

    juce::Label noteLabel;
    juce::TextButton basicButton, advanceButton, okButton, cancelButton;

    static XControlConfigDialog* C_Singleton;
    static XScrollWindow* C_configScroll;
    static XScrollWindow* C_configAdvanceScroll;
    static XControlConfigScreen* C_configScreen;
    static XControlConfigAdvanceScreen* C_configAdvanceScreen;

private:
    XControlConfigDialog();
    void xstoreSettings();
    bool basicScreenShown = true;
};
