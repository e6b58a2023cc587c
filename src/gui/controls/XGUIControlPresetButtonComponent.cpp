/*
 * Draws a preset button and turns a press and release into a write of its preset id. The pressed
 * flag, set on mouse down and cleared on mouse up, adds a cover over the body. The red outline
 * comes from comparing the bound value with the id on every paint.
 */
#include "gui/controls/XGUIControlPresetButtonComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "controls/XControlPresetButtonComponent.h"

XControlPresetButtonComponent* XGUIControlPresetButtonComponent::XgetPresetButtonModel() const
{
    return dynamic_cast<XControlPresetButtonComponent*> (model);
}

void XGUIControlPresetButtonComponent::XobjectInitialize()
{
    pressed = false;
    XGUIControlComponent::XobjectInitialize();
}

bool XGUIControlPresetButtonComponent::XisActivePreset() const
{
    auto* button = XgetPresetButtonModel();
    // The id is compared with the display raw value, so the outline follows what the device
    // reports rather than what was last clicked.
    return button != nullptr && button->displayRawValue == (juce::int32) button->presetId;
}

void XGUIControlPresetButtonComponent::xcontrolMouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void XGUIControlPresetButtonComponent::xcontrolMouseUp (const juce::MouseEvent&)
{
    pressed = false;
    // Written even when the parameter holds it already: a recall restores the preset.
    if (auto* button = XgetPresetButtonModel())
        button->XupdateNetworkDSPValue ((juce::int32) button->presetId);
    repaint();
}

void XGUIControlPresetButtonComponent::paint (juce::Graphics& g)
{
    fillColour = bodyColour;
    XGUIControlComponent::paint (g);
    auto* button = XgetPresetButtonModel();
    if (button == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    g.setColour (juce::Colours::white);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    // Ids count from 0 but are shown from 1, so preset id 0 is labelled 1.
    g.drawText (juce::String ((int) button->presetId + 1), juce::Rectangle<int> (5, 5, 25, 15), juce::Justification::topLeft, true);
    g.setColour (textColour);
    g.setFont ((float) button->fontSize);
    g.drawText (button->presetName, juce::Rectangle<int> (12, 0, w - 12, h), juce::Justification::centred, true);
    if (XisActivePreset())
    {
        g.setColour (juce::Colours::red);
        g.drawRoundedRectangle (getLocalBounds().toFloat(), 5.0f, 5.0f);
    }
    // The cover is drawn last so it lies over the number, the name and the outline.
    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }
}
