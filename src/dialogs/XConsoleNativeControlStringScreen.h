#pragma once
#include "foundation/XJuceHeaders.h"

class XControlBaseComponent;

// The screen of the native control string dialog: the device's own write command (for the
// control's current value) and read command of a control's parameter, read-only.
class XConsoleNativeControlStringScreen : public juce::Component
{
public:
    XConsoleNativeControlStringScreen();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Fills and lays out the screen for the control: the write group only when the control's
    // parameter is not a periodic broadcast, the strings from its first attached proxy (none
    // without a proxy).
    void XshowControl (XControlBaseComponent* control);

    XControlBaseComponent* control = nullptr;
    juce::String writeString, readString;
    bool showWrite = false, showRead = false;
    juce::TextEditor writeField, readField;
    int writeGroupTop = 10, readGroupTop = 100;

    static constexpr int C_groupHeight = 90;

    JUCE_DECLARE_NON_COPYABLE (XConsoleNativeControlStringScreen)
};
