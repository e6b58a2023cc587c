#pragma once
#include "dialogs/XDanteDeviceSetupScreen.h"
#include "devices/XDanteListeners.h"

// The configuration tab of a Dante device: sampling rate and encoding (sent as they are
// chosen), the clock status with the preferred-master choice, and the unicast latency.
class XDanteDeviceSetupConfigScreen : public XDanteDeviceSetupScreen,
                                      public XDanteDetailListener,
                                      public juce::ComboBox::Listener
{
public:
    static constexpr int C_numLatencies = 6;
    static constexpr int C_latencyRadioGroup = 1234;
    // The item of a box whose device lists no values.
    static constexpr int C_unlistedItemID = 99999;
    static const int C_latencies[C_numLatencies];

    XDanteDeviceSetupConfigScreen();
    ~XDanteDeviceSetupConfigScreen() override;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standaloneDevice) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void buttonClicked (juce::Button* button) override;

    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // "RAW 32" for 0x1300, else "PCM" and the value.
    static juce::String XencodingText (juce::uint64 encoding);
    // The latency choice that shows a current latency (index into C_latencies).
    static int XlatencyChoice (juce::uint64 latency);
    // Whether the device is in sync: the clock state of one of its interfaces is 6.
    bool XisSynchronised() const;
    // The two lines of the clock status.
    juce::String XclockStateText() const;
    juce::String XclockInterfaceText() const;

    juce::ComboBox samplingRateBox;
    juce::ComboBox encodingBox;
    juce::ToggleButton preferredMasterToggle;
    juce::ToggleButton latencyToggles[C_numLatencies];

private:
    // Fills a box from the listed values and selects the current one, without notification.
    static void xfillBox (juce::ComboBox& box, const juce::Array<juce::uint64>& values, juce::uint64 current,
                          const std::function<juce::String (juce::uint64)>& text, const juce::String& unsupported);
    // Selects and enables the latency toggles from the device.
    void xsetLatencyToggles();

    bool rateSection = false, clockSection = false, latencySection = false;
    int rateY = 0, clockY = 0, latencyY = 0;
    int interfaceCount = 0;
    juce::Array<juce::uint64> samplingRates;
    juce::Array<juce::uint64> encodings;

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupConfigScreen)
};
