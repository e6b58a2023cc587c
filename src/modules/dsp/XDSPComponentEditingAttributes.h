#pragma once
#include "model/XComponentEditingAttributes.h"

// The editing attributes of a DSP module (object ID 231002): the editor's window and the
// range and switches of its response graph. Graph attributes are written only when they
// differ from their starting values.
class XDSPComponentEditingAttributes : public XComponentEditingAttributes
{
public:
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    static constexpr double C_defaultGraphMaximum = 40.0;
    static constexpr double C_defaultGraphMinimum = -40.0;

    double graphMaximum = C_defaultGraphMaximum;
    double graphMinimum = C_defaultGraphMinimum;
    juce::int32 showMagnitude = 0;
    juce::int32 showPhase = 0;

    static const juce::String C_graphMaxTag;
    static const juce::String C_graphMinTag;
    static const juce::String C_graphShowMagTag;
    static const juce::String C_graphShowPhaseTag;
};
