#pragma once
#include "drawing/XDrawingComponent.h"

// A free text on a page or document: a box in the object colour and a text, possibly of
// several lines, in the text colour and font size. A second, dynamic text is only kept,
// cloned and saved.
class XDrawingLabelComponent : public XDrawingComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script, XWebControlHash& hash,
                            int& first, int& objectCounter) override;

    // The property of the label text.
    static constexpr int C_labelTextProperty = VELMAR_PROP_LABEL_TEXT;

    juce::String labelText;
    juce::String dynamicLabelText;

    static const juce::String C_labelTextTag;
    static const juce::String C_labelDynTextTag;
    // Substitution marks of dynamic texts (no operation reads them).
    static const juce::String C_inputSubstitudeString;
    static const juce::String C_outputSubstitudeString;
    static const juce::String C_frequencySubstitudeString;
    static const juce::String C_frequencyStringSubtitudeString;
};
