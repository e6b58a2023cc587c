#pragma once
#include "gui/controls/XGUIControlComponent.h"

class XControlMeterComponent;

// The widget of a meter control: a column (types 1, 3) or row (types 2, 4) of segments lit as
// far as the control's value reaches in its range, the value text below, and for the peak
// types (3, 4) a peak segment held for 2000 ms after the last new peak. It never sends; a
// device's report repaints only the segments and the text that changed.
class XGUIControlMeterComponent : public XGUIControlComponent,
                                  public juce::Timer
{
public:
    explicit XGUIControlMeterComponent (XComponent* modelObject);
    ~XGUIControlMeterComponent() override;

    void XobjectInitialize() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override;
    void timerCallback() override;

    // Segments lit for a display raw value over the widget's range and segment count, worked
    // out in 64 bits; an empty range lights none, a reversed one keeps its inverted scale.
    juce::int32 XcomputeLitSegments (juce::int32 value) const;
    // The rectangle of segment i (from 1).
    juce::Rectangle<int> XgetSegmentBounds (int segment) const;
    // The strip the value text is drawn in.
    juce::Rectangle<int> XgetLabelStrip() const;
    // The model as meter, or null.
    XControlMeterComponent* XgetMeterModel() const;

    static constexpr int C_peakHoldMs = 2000;
    static constexpr juce::int32 C_defaultSegments = 16;

    juce::int32 segmentSetting = 0;
    juce::int32 meterType = 0;
    juce::String maximumLabel;
    juce::String minimumLabel;
    juce::int32 litCount = -1;
    juce::int32 peakSegment = -1;
    juce::int32 segmentWidth = 0;
    juce::int32 segmentHeight = 0;
    juce::int32 areaWidth = 0;
    juce::int32 areaHeight = 0;
    juce::int32 segmentCount = C_defaultSegments;
    juce::Colour ledOnColour;
    juce::Colour ledOffColour;

private:
    bool xisVertical() const { return meterType == 1 || meterType == 3; }
    bool xisHorizontal() const { return meterType == 2 || meterType == 4; }
    bool xisPeakType() const { return meterType == 3 || meterType == 4; }

    JUCE_DECLARE_NON_COPYABLE (XGUIControlMeterComponent)
};
