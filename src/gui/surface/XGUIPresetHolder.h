#pragma once
#include "foundation/XJuceHeaders.h"

// What a display's preset requests ask of a selected block that keeps values in presets (the
// DSP module blocks, the older-family device blocks and the panel control widgets implement it).
class XGUIPresetHolder
{
public:
    virtual ~XGUIPresetHolder() = default;
    // Copies the current values of the block's model into preset n.
    virtual void XcopyCurrentValuesToPreset (juce::uint16 preset) = 0;
    // Removes the block's values from preset n.
    virtual void XremoveValuesFromPreset (juce::uint16 preset) = 0;
};
