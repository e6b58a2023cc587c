/*
 * Draws an LED widget from its model. xtakeColours derives the lit and unlit lamp colours,
 * XcomputeLit compares the control's display raw value with its threshold, and paint draws the
 * body, the lamp and the threshold text. The value-change handler keeps lit as the last computed
 * state, so it can skip repainting when a report does not change the lamp. Initialization and each
 * model refresh retake the colours; initialization starts unlit, and a refresh recomputes lit.
 */
#include "gui/controls/XGUIControlLedComponent.h"
#include "controls/XControlLedComponent.h"
#include "gui/surface/XPromptPaint.h"

XControlLedComponent* XGUIControlLedComponent::XgetLedModel() const
{
    return dynamic_cast<XControlLedComponent*> (model);
}

void XGUIControlLedComponent::xtakeColours()
{
    if (auto* led = XgetLedModel())
    {
        // An unknown colour name falls back to red. The unlit colour is the same hue at alpha 0x4C
        // of 255, about 30 % opacity.
        onColour = juce::Colours::findColourForName (led->ledColor, juce::Colours::red);
        offColour = onColour.withAlpha ((juce::uint8) 0x4C);
    }
}

bool XGUIControlLedComponent::XcomputeLit() const
{
    auto* led = XgetLedModel();
    if (led == nullptr)
        return false;
    // Example: with threshold 10 the lamp lights at 10 and above; with reverse set it lights only
    // below 10.
    const bool reached = led->displayRawValue >= led->threshold;
    return led->reverse ? ! reached : reached;
}

void XGUIControlLedComponent::XobjectInitialize()
{
    xtakeColours();
    XGUIControlComponent::XobjectInitialize();
    lit = false;
}

void XGUIControlLedComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    xtakeColours();
    lit = XcomputeLit();
}

bool XGUIControlLedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDrag)
{
    return xloadDetailConfigProperty (list, editingState, supportDrag);
}

bool XGUIControlLedComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    return xupdateDetailConfigProperty (property, value, true, false);
}

void XGUIControlLedComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // What this changes is painted once the messages at hand are handled.
    XPromptPaint::XrequestFor (*this);
    const bool now = XcomputeLit();
    if (now == lit)
        return;
    lit = now;
    repaint (XgetLampBounds());
}

void XGUIControlLedComponent::paint (juce::Graphics& g)
{
    fillColour = bodyColour;
    XGUIControlComponent::paint (g);
    g.setColour (lit ? onColour : offColour);
    g.fillRoundedRectangle (XgetLampBounds().toFloat(), 5.0f);

    auto* led = XgetLedModel();
    // A repaint limited to the lamp's columns (clip ending at x 20 or before) has no text to
    // redraw, so drawing stops here.
    if (led == nullptr || g.getClipBounds().getRight() <= 20)
        return;
    // The control's text of a device value already ends with its parameter's unit; a control
    // without a parameter has no text of its own and shows the plain number.
    auto text = led->XgetDSPDisplayStringFromDSPValue (led->threshold);
    if (text.isEmpty())
        text = juce::String (led->threshold);
    g.setColour (textColour);
    g.setFont ((float) led->fontSize);
    g.drawText (text, juce::Rectangle<int> (25, 5, getWidth() - 25, getHeight() - 10),
                juce::Justification::centredLeft, true);
}
