#pragma once
#include "controls/XControlBaseComponent.h"

// A bar of lamp segments, vertical or horizontal, with or without a peak hold, showing where
// the bound value stands between the control's minimum and maximum.
class XControlMeterComponent : public XControlBaseComponent
{
public:
    XControlMeterComponent() = default;
    ~XControlMeterComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                            XWebControlHash& controlHash, int& pageIndex, int& objectIndex) override;
    bool XhasWebEntry() const override { return true; }

    // The segments the widget lights for a display raw value: numLED * (value - minimum) /
    // (maximum - minimum) over the control's effective range, truncated and held within 0 to
    // numLED. An empty range lights none; a reversed range keeps its inverted scale.
    juce::int32 XgetNumLitSegments (juce::int32 displayRaw) const;

    juce::int32 meterType = 1;
    juce::int32 numLED = C_defaultNumLED;
    juce::String ledColor;
    juce::String ledOffColor;
    juce::String maxLabel;
    juce::String minLabel;
    juce::String definitionName;

    static constexpr juce::int32 C_defaultNumLED = 16;
    // Most segments a panel file may give.
    static constexpr juce::int32 C_maxNumLED = 32;

    static const juce::String C_numLEDTag;
    static const juce::String C_meterTypeTag;
    static const juce::String C_ledColorTag;
    static const juce::String C_ledOffColorTag;
    static const juce::String C_maxLabelTag;
    static const juce::String C_minLabelTag;
    static const juce::String C_kalconsoleMeterTypeTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlMeterComponent)
};
