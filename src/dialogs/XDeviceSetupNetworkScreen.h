#pragma once
#include "dialogs/XDeviceSetupScreen.h"
#include "gui/widgets/XModalDialog.h"

class XKalimbreDeviceProxy;

// The device setup tab of a device's network settings: the control network (addresses, DHCP
// and, for the newer family, the DNS server), the DNS server (older family) and time zone, and
// the connectivity tests with the UDP statistic and its response-time histogram. Each settings
// section is edited locally and sent only by its Apply; while not edited the fields follow the
// device's reports. Message thread only.
class XDeviceSetupNetworkScreen : public XDeviceSetupScreen,
                                  public XModalDialogResultListener,
                                  public juce::TextEditor::Listener,
                                  public juce::ComboBox::Listener
{
public:
    XDeviceSetupNetworkScreen();
    ~XDeviceSetupNetworkScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    void xupdateNetworkDataFromProxy();
    void xupdateTimeDataFromProxy();
    void xsetNetworkEditorEnableState (bool on);
    void xsetTimeEditorEnableState (bool on);

    // The state line of the device's TCP (or UDP) test as the section shows it.
    juce::String XgetTestStateText (bool tcp) const;
    // Draws the response-time histogram of the statistic into the section at top.
    static void XpaintStatistic (juce::Graphics& g, int width, int top, juce::uint32 sent, const juce::uint32 (&counters)[13]);

    enum Section { C_sectionNetwork, C_sectionTime, C_sectionTest, C_numSections };
    // Message rows of the test states 0 (ready) to 3 (failed).
    static constexpr int C_testStatusMessageID[4] { 56, 60, 57, 58 };
    // The dialog ID of the interface choice.
    static constexpr int C_interfaceDialogID = 1;

    bool XisSectionShown (int section) const { return section >= 0 && section < C_numSections && sectionShown[section]; }
    int XgetSectionTop (int section) const { return section >= 0 && section < C_numSections ? sectionTop[section] : 0; }
    bool XisEditingNetwork() const { return editingNetwork; }
    bool XisEditingTime() const { return editingTime; }
    bool XisStatisticRunning() const { return statisticRunning; }

    juce::TextEditor ipEditor, maskEditor, gatewayEditor, networkDnsEditor;
    juce::ToggleButton dhcpToggle;
    juce::TextButton changeNetworkButton, networkApplyButton, networkCancelButton;
    juce::TextEditor timeDnsEditor, customZoneEditor;
    juce::ToggleButton ntpToggle, daylightToggle;
    juce::ComboBox timeZoneBox;
    juce::TextButton changeTimeButton, timeApplyButton, timeCancelButton;
    juce::TextButton tcpTestButton, udpTestButton, statisticButton;

private:
    using Address = juce::uint8[4];

    static juce::String xtestStateText (bool hasProxy, juce::uint32 state);
    bool xisTwoFamilyDevice() const;
    bool xisOnline() const;
    XKalimbreDeviceProxy* xkalimbreProxy() const;
    // The device's current value of the editor's address (0.0.0.0 when it has none).
    bool xreadProxyAddress (const juce::TextEditor& editor, juce::uint8* out) const;
    juce::uint8* xcachedAddress (const juce::TextEditor& editor);
    // Parses the editor into its cached address; on failure warns, restores it from the device.
    bool xparseOrRestore (juce::TextEditor& editor);
    void xapplyNetwork();
    void xendNetworkEdit();
    void xapplyTime();
    void xendTimeEdit();
    void xsetTestButtonsEnabled (bool enabled);
    void xstartStatistic();
    void xstartStatisticOn (const juce::String& address);
    void xshowStatisticText();
    void xselectTimeZoneRow (int row);

    bool sectionShown[C_numSections] {};
    int sectionTop[C_numSections] {};
    bool newerFamily = false;
    bool networkSetup = false;
    bool editingNetwork = false;
    bool editingTime = false;
    bool statisticRunning = false;

    Address ip {}, mask {}, gateway {}, dns {};
    bool dhcp = false;
    bool ntp = false;
    int timeZoneRow = 0;
    juce::String timeZoneRule;
    bool daylightSaving = false;
    juce::StringArray interfaceList;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupNetworkScreen)
};
