/*
 * Draws a segmented level meter from its model's display raw value and answers value reports with
 * small partial repaints. XobtainDataFromModel copies the segment setting, colours, type and end
 * labels, redoes the layout when the setting or type changed, and resets the cached state. resized
 * derives the segment size and count, and XcomputeLitSegments maps a value to a lit count that
 * both the report handler and paint use. The handler compares against litCount, which only paint
 * updates, so it repaints just the span between what was last painted and the new value; the peak
 * timer later repaints the held segment away.
 */
#include "gui/controls/XGUIControlMeterComponent.h"
#include "gui/look/XGUIConstant.h"
#include "controls/XControlMeterComponent.h"
#include "gui/surface/XPromptPaint.h"

XGUIControlMeterComponent::XGUIControlMeterComponent (XComponent* modelObject)
    : XGUIControlComponent (modelObject)
{
}

XGUIControlMeterComponent::~XGUIControlMeterComponent()
{
    maximumLabel = {};
    minimumLabel = {};
    stopTimer();
}

XControlMeterComponent* XGUIControlMeterComponent::XgetMeterModel() const
{
    return dynamic_cast<XControlMeterComponent*> (model);
}

void XGUIControlMeterComponent::XobjectInitialize()
{
    meterType = 0;
    maximumLabel = {};
    minimumLabel = {};
    XGUIControlComponent::XobjectInitialize();
    // A value of -1 means nothing has been painted yet and no peak is held.
    litCount = -1;
    peakSegment = -1;
    ledOnColour = XGUIConstant::C_componentMeterLedOnColour;
    ledOffColour = XGUIConstant::C_componentMeterLedOffColour;
}

void XGUIControlMeterComponent::XobtainDataFromModel()
{
    const auto previousSetting = segmentSetting;
    const auto previousType = meterType;
    if (auto* meter = XgetMeterModel())
    {
        segmentSetting = meter->numLED;
        ledOnColour = juce::Colours::findColourForName (meter->ledColor, XGUIConstant::C_componentMeterLedOnColour);
        ledOffColour = juce::Colours::findColourForName (meter->ledOffColor, XGUIConstant::C_componentMeterLedOffColour);
        meterType = meter->meterType;
        if (maximumLabel != meter->maxLabel)
            maximumLabel = meter->maxLabel;
        if (minimumLabel != meter->minLabel)
            minimumLabel = meter->minLabel;
    }
    XGUIControlComponent::XobtainDataFromModel();
    // Segment geometry depends only on the size, the segment setting and the type, so layout is
    // redone only when one of the last two changed.
    if (segmentSetting != previousSetting || meterType != previousType)
        resized();
    // Forgetting the painted count, the peak and the shown value makes the next report and paint
    // redraw everything with the new settings.
    litCount = -1;
    peakSegment = -1;
    lastShownValue = C_nothingShown;
    repaint();
}

bool XGUIControlMeterComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDrag)
{
    return xloadDetailConfigProperty (list, editingState, supportDrag);
}

bool XGUIControlMeterComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    return xupdateDetailConfigProperty (property, value, true, false);
}

// ---- layout ----

void XGUIControlMeterComponent::resized()
{
    XGUIControlComponent::resized();
    const int W = getWidth(), H = getHeight(), L = valueLabelHeight;
    areaWidth = W - 10;
    areaHeight = H - 10 - L;
    // A setting of 0 or less uses 16 segments.
    segmentCount = segmentSetting > 0 ? segmentSetting : C_defaultSegments;
    const int N = segmentCount;
    if (xisVertical())
    {
        segmentWidth = areaWidth;
        // N segments share the area with 2-pixel gaps between them. For example, areaHeight 200
        // and N 16 give (200 - 32 + 2) / 16 = 10 pixels each, a pitch of 12.
        segmentHeight = (areaHeight - 2 * N + 2) / N;
        // When segments would be 1 pixel or less, they are fixed at 2 pixels and the count becomes
        // the number of 4-pixel steps that fit. For example, areaHeight 40 with N 16 gives 10 / 16
        // = 0, so 2-pixel segments and 10 of them.
        if (segmentHeight <= 1)
        {
            segmentHeight = 2;
            segmentCount = areaHeight / 4;
        }
    }
    else if (xisHorizontal())
    {
        segmentHeight = areaHeight;
        segmentWidth = (areaWidth - 2 * N + 2) / N;
        if (segmentWidth <= 1)
        {
            segmentWidth = 2;
            segmentCount = areaWidth / 4;
        }
    }
}

juce::Rectangle<int> XGUIControlMeterComponent::XgetSegmentBounds (int segment) const
{
    const int H = getHeight(), L = valueLabelHeight;
    // Segment 1 sits at the bottom just above the value strip, and each higher segment is one
    // pitch (height + 2) further up.
    if (xisVertical())
        return { 5, H - 5 - L - segmentHeight - (segmentHeight + 2) * (segment - 1), segmentWidth, segmentHeight };
    // Horizontally, segment 1 is at the left and each next one is one pitch to the right.
    return { 5 + (segmentWidth + 2) * (segment - 1), H - L - segmentHeight, segmentWidth, segmentHeight };
}

juce::Rectangle<int> XGUIControlMeterComponent::XgetLabelStrip() const
{
    return { 5, getHeight() - valueLabelHeight - 1, getWidth() - 10, valueLabelHeight };
}

juce::int32 XGUIControlMeterComponent::XcomputeLitSegments (juce::int32 value) const
{
    const auto span = (juce::int64) displayMax - (juce::int64) displayMin;
    if (span == 0)
        return 0;
    // Example: range 0 to 100 with 16 segments and value 50 lights 50 * 16 / 100 = 8; value 120
    // gives 19, limited to 16. A reversed range 100 to 0 with value 25 gives (25 - 100) * 16 /
    // -100 = 12.
    const auto lit = ((juce::int64) value - (juce::int64) displayMin) * (juce::int64) segmentCount / span;
    return (juce::int32) juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, segmentCount), lit);
}

// ---- device values ----

void XGUIControlMeterComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // What this changes is painted once the messages at hand are handled.
    XPromptPaint::XrequestFor (*this);
    auto* meter = XgetMeterModel();
    // Nothing is computed for a widget off screen; its next paint works from the model directly.
    if (! xisOnScreen() || meter == nullptr)
        return;
    const int W = getWidth(), H = getHeight(), L = valueLabelHeight;
    const auto lit = XcomputeLitSegments (meter->displayRawValue);

    // A new peak must rise above both what is painted and the held peak. startTimer restarts a
    // running timer, so each higher value pushes the end of the hold further out.
    if (xisPeakType() && lit > litCount && lit > peakSegment)
    {
        peakSegment = lit;
        startTimer (C_peakHoldMs);
    }
    // The text strip is repainted when nothing has been shown since the last reset or the value
    // differs; paint then decides whether the text is redrawn.
    if (lastShownValue == C_nothingShown || lastShownValue != meter->displayDouble)
        repaint (XgetLabelStrip());

    // Only paint sets litCount, so old is what the screen shows, not the previous report.
    const auto old = litCount;
    if (lit == old)
        return;
    juce::ignoreUnused (W);
    if (xisVertical())
    {
        // The region starts one pitch above the higher of the two counts and spans their
        // difference plus one pitch. For example, old 3, lit 5 and pitch 12 repaint 36 pixels
        // starting at H - L - 3 - 60.
        const int step = segmentHeight + 2;
        if (lit > old)
            repaint (5, H - L - 3 - step * lit, segmentWidth, step * (lit - old + 1));
        else
            repaint (5, H - L - 3 - step * old, segmentWidth, step * (old - lit + 1));
    }
    else if (xisHorizontal())
    {
        const int step = segmentWidth + 2;
        if (lit > old)
            repaint ((old - 1) * step + 5, H - L - segmentHeight, (lit - old + 1) * step, segmentHeight);
        else
            repaint ((lit - 1) * step + 5, H - L - segmentHeight, (old - lit + 1) * step, segmentHeight);
    }
}

void XGUIControlMeterComponent::timerCallback()
{
    // The hold fires once per new peak.
    stopTimer();
    if (peakSegment == -1)
        return;
    const int H = getHeight(), L = valueLabelHeight;
    if (xisVertical())
        repaint (5, H - 5 - L - peakSegment * (segmentHeight + 2), segmentWidth, segmentHeight + 2);
    else
        repaint ((peakSegment - 1) * (segmentWidth + 2) + 5, H - L - segmentHeight, segmentWidth + 2, segmentHeight);
    // peakSegment is cleared after the repaint request because painting happens later. By then it
    // is -1, so the segment is drawn in its plain lit or unlit colour.
    peakSegment = -1;
}

// ---- painting ----

void XGUIControlMeterComponent::paint (juce::Graphics& g)
{
    fillColour = bodyColour;
    XGUIControlComponent::paint (g);
    auto* meter = XgetMeterModel();
    // A type outside 1 to 4 draws only the body.
    if (meter == nullptr || meterType < 1 || meterType > 4)
        return;

    const auto clip = g.getClipBounds();
    const auto v = meter->displayRawValue;
    const auto lit = XcomputeLitSegments (v);
    for (int i = 1; i <= segmentCount; ++i)
    {
        const auto segment = XgetSegmentBounds (i);
        // Only segments inside the repainted region are drawn, which keeps the report handler's
        // partial repaints cheap.
        if (! segment.intersects (clip))
            continue;
        g.setColour (i <= lit ? ledOnColour : ledOffColour);
        g.fillRoundedRectangle (segment.toFloat(), 2.0f);
    }
    // Recording what was painted lets the report handler repaint only the segments between this
    // count and the next value.
    litCount = lit;

    if (peakSegment > 0 && xisPeakType())
    {
        g.setColour (XGUIConstant::C_componentMeterLedPeakColour);
        g.fillRoundedRectangle (XgetSegmentBounds (peakSegment).toFloat(), 2.0f);
    }

    double number = 0.0;
    juce::String text;
    // Beyond the range, the text shows the end value instead of the actual one.
    if (v > displayMax)
    {
        number = meter->XconvertDisplayRawValueToDisplayDouble (displayMax);
        text = meter->XgetDSPDisplayStirngFromDisplayRawValue (displayMax);
    }
    else if (v < displayMin)
    {
        number = meter->XconvertDisplayRawValueToDisplayDouble (displayMin);
        text = meter->XgetDSPDisplayStirngFromDisplayRawValue (displayMin);
    }
    else
    {
        number = meter->displayDouble;
        text = meter->XgetDisplayString();
    }
    const int H = getHeight(), L = valueLabelHeight;
    const bool stripInClip = clip.intersects (juce::Rectangle<int> (0, H - L, getWidth(), L));
    // When only segments are being repainted and the number is unchanged, the text is left as it
    // is.
    if (number == lastShownValue && ! stripInClip)
        return;
    lastShownValue = number;
    // A configured end label replaces the text at or beyond that end.
    if (v >= displayMax && maximumLabel.isNotEmpty())
        text = maximumLabel;
    else if (v <= displayMin && minimumLabel.isNotEmpty())
        text = minimumLabel;
    g.setColour (textColour);
    g.setFont ((float) meter->fontSize);
    g.drawText (text, XgetLabelStrip(), juce::Justification::centred, true);
}
