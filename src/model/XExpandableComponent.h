#pragma once
#include "model/XSizableComponent.h"

// A sizable component that follows the channels of what it is bound to: dynamic display
// names, per-input/output/frequency flags, channel direction, multiple-placement offsets and
// dynamic maximum and label flags.
class XExpandableComponent : public XSizableComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // Copies the dynamic-names flag and the names into an expandable target.
    virtual void XcloneDynamicDisplayNames (XBaseObject* target);
    virtual void XclearDynamicDisplayNames();

    // Positions 0 to 256 of "DYN_NAME_".
    static constexpr int C_numDynamicNames = 257;

    bool hasDynamicNames = false;
    juce::StringArray dynamicDisplayNames;
    bool perInput = false;
    bool perOutput = false;
    bool perFrequency = false;
    juce::int32 dynamicMaxOffset = 0;
    bool dynamicInputMax = false;
    bool dynamicOutputMax = false;
    bool dynamicFrequencyMax = false;
    bool dynamicInputLabel = false;
    bool dynamicOutputLabel = false;
    bool verticalDirection = false;
    juce::int32 multiXOffset = 0;
    juce::int32 multiYOffset = 0;

    static const juce::String C_dynMaxOffsetTag;
    static const juce::String C_dynInputMaxTag;
    static const juce::String C_dynOutputMaxTag;
    static const juce::String C_dynFreqMaxTag;
    static const juce::String C_dynInputLabelTag;
    static const juce::String C_dynOutputLabelTag;
    static const juce::String C_hasDynNameTag;
    static const juce::String C_perChInputTag;
    static const juce::String C_perChOutputTag;
    static const juce::String C_perChFreqTag;
    static const juce::String C_perChDirTag;
    static const juce::String C_multiXOffsetTag;
    static const juce::String C_multiYOffsetTag;
    static const juce::String C_dynNamePrefix;
};

// The kind that the editors place by dragging from the object library: base of the panel
// controls and drawing objects.
class XDragableComponent : public XExpandableComponent
{
};
