/*
 * Sets the fill to the body colour and leaves all drawing to the base widget.
 */
#include "gui/controls/XGUIControlPresetUpdateComponent.h"

void XGUIControlPresetUpdateComponent::paint (juce::Graphics& g)
{
    fillColour = bodyColour;
    XGUIControlComponent::paint (g);
}
