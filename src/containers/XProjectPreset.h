#pragma once
#include "model/XComponent.h"

// One project preset: a name and mute choice for one of the 200 preset slots that the DSP
// devices keep ("PROJECT_PRESET"). IDs 200 and 1000 stand for no preset.
class XProjectPreset : public XComponent
{
public:
    // Name empty, ID 1000, no-mute on.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The attributes alone: a preset has no children.
    bool XloadXML (juce::XmlElement* element) override;
    // NAME, ID (kept in 16 bits, 200 when absent) and NOMUTE (true only for "TRUE").
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // A preset with ID 200 writes the component's attributes only.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // A preset slot of the devices, 0 to 199.
    bool XisSlotPreset() const { return presetID <= C_lastSlotID; }

    juce::String name;
    juce::uint16 presetID = C_noPresetID;
    bool noMute = true;

    static constexpr juce::uint16 C_lastSlotID = 199;
    static constexpr int C_numSlots = 200;
    // The "Last Power Off Value" choice of the preset list's settings and of schedule entries.
    static constexpr juce::uint16 C_lastPowerOffID = 200;
    // The initial value of presets, schedule entries and the project's power-on preset.
    static constexpr juce::uint16 C_noPresetID = 1000;

    static const juce::String C_elementName;
};
