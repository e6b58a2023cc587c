#pragma once
#include "dialogs/XDeviceSetupScreen.h"

// The device setup tab of a newer-family DSP processor's resource figures: temperature, DSP
// error count and each core's data, program and external memory use. Each activation with an
// on-line device asks its proxy for a fresh read; the figures are shown from the device's
// identity when the read reports its end. Other devices get a red notice. Message thread only.
class XDeviceSetupResourceScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupResourceScreen();
    ~XDeviceSetupResourceScreen() override = default;

    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Copies the figures of the device's identity into the labels.
    void xupdateResourceUsage();

    enum Figure { C_programCore1, C_programCore2, C_dataCore1, C_dataCore2, C_externalCore1, C_externalCore2,
                  C_temperature, C_dspErrors, C_numFigures };

    juce::Label figureLabels[C_numFigures];

private:
    bool xshowsFigures() const;
    // Left edge of the second core's column.
    int xsecondColumn() const { return 245 + (getWidth() - 245) / 2; }

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupResourceScreen)
};
