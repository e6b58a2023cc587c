#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XWindows.h"
#include <array>
#include <memory>

class XOrvaneDevice;
class XOrvanePhysicalDevice;

// Lists, slot by slot, the card fitted in a physical device beside the card chosen in the
// design device mapped to it, and the Dante option card the same way; slots whose cards do not
// match (and are not related boards) are marked. It shows the state at filling and listens to
// neither device. Message thread only.
class XDeviceCardConfigWarningScreen : public juce::Component
{
public:
    static constexpr int C_numSlots = 24;
    static constexpr int C_danteIndex = 24;

    XDeviceCardConfigWarningScreen();
    ~XDeviceCardConfigWarningScreen() override = default;

    // Fills the screen for the pair; both must be given (a null one fills nothing, logged).
    virtual void XactivateScreen (XOrvaneDevice* designDevice, XOrvanePhysicalDevice* physicalDevice);

    void paint (juce::Graphics& g) override;
    void resized() override;

    struct Section
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    int XgetSlotCount() const { return slotCount; }
    const Section& XgetCardSection() const { return cardSection; }
    const Section& XgetDanteSection() const { return danteSection; }
    // Slots 0 to 23, then the Dante option card at 24.
    bool XisMatching (int index) const { return index >= 0 && index <= C_danteIndex && matches[(size_t) index]; }

    // Slots 0 to 23, then the Dante option card at 24.
    std::array<std::unique_ptr<juce::TextEditor>, C_numSlots + 1> physicalFields, designFields;

private:
    // Whether the physical device's model had card slots or a Dante option at filling.
    bool drawsSections = false;
    Section cardSection, danteSection;
    int slotCount = 0;
    std::array<bool, C_numSlots + 1> matches {};

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigWarningScreen)
};

// The process-wide dialog shown when a design device is mapped to a physical device whose fitted
// cards differ from the design's: the comparison screen, a red notice and "Ok". It only informs.
class XDeviceCardConfigWarningDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XDeviceCardConfigWarningDialog* XgetInstance();
    static void XdeleteInstance();
    ~XDeviceCardConfigWarningDialog() override;

    // What a project device block does after mapping: fills the screen for the pair and shows the
    // dialog in a modal window that Escape closes. Nothing when either device is missing.
    static void XopenDialog (XOrvaneDevice* designDevice, XOrvanePhysicalDevice* physicalDevice);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::Label notice;
    juce::TextButton okButton;

    static XDeviceCardConfigWarningDialog* C_Singleton;
    static XDeviceCardConfigWarningScreen* C_warningScreen;
    static XScrollWindow* C_warningScroll;

private:
    XDeviceCardConfigWarningDialog();

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigWarningDialog)
};
