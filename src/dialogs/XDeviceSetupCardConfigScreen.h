#pragma once
#include "dialogs/XDeviceSetupScreen.h"
#include <array>
#include <memory>

// The device setup tab of a newer-family device's sampling rate and fitted cards: framed
// sections for the configurable options (a DSP processor's sampling rate), the IO card in each
// slot and the Dante option card. Only the sampling rate can be changed: after the user's
// confirmation the new rate goes to the device through its proxy, and the screen shows it once
// the device reports it. Message thread only.
class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen, public juce::ComboBox::Listener
{
public:
    static constexpr int C_numSlotFields = 24;

    XDeviceSetupCardConfigScreen();
    ~XDeviceSetupCardConfigScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // Recomputes sections, fields, the sampling-rate box and the screen height from the device.
    void xupdateCardDescription();

    // One framed section: whether it is shown, its top and height.
    struct Section
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    int XgetSlotCount() const { return slotCount; }
    const Section& XgetOptionsSection() const { return optionsSection; }
    const Section& XgetCardSection() const { return cardSection; }
    const Section& XgetDanteSection() const { return danteSection; }

    std::array<std::unique_ptr<juce::TextEditor>, C_numSlotFields> slotFields;
    juce::TextEditor danteField;
    juce::ComboBox samplingRateBox;

private:
    void xfillCardField (juce::TextEditor& field, bool shown, juce::int32 cardID, const juce::String& version);
    void xupdateSamplingRateBox();
    // The sampling-rate index the device reports; 0 without one.
    int xcurrentRateIndex() const;
    bool xisDeviceOnline() const;
    void xselectRate (int index);

    int slotCount = 0;
    Section optionsSection, cardSection, danteSection;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupCardConfigScreen)
};
