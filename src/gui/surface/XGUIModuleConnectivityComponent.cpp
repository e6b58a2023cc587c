/*
 * Implements the schematic module block. It stores the size limits and the counts of
 * hardware-connected pins, sets the body fill to the body colour before each base paint, and turns
 * the editor's Delete and Copy item IDs into requests to the display's listeners.
 */
#include "gui/surface/XGUIModuleConnectivityComponent.h"
#include "gui/surface/XGUIDeleteRequest.h"

XGUIModuleConnectivityComponent::XGUIModuleConnectivityComponent (XComponent* modelObject)
    : XGUIConnectivityComponent (modelObject)
{
}

XGUIModuleConnectivityComponent::~XGUIModuleConnectivityComponent() = default;

void XGUIModuleConnectivityComponent::XsetSizeLimits (juce::int32 minWidth, juce::int32 minHeight,
                                                      juce::int32 maxWidth, juce::int32 maxHeight)
{
    // The configured minimum is stored twice. minimumWidth/Height may later be raised when the
    // pins are fitted, while baseMinimumWidth/Height keep the floor that fitting never goes below.
    baseMinimumWidth = minimumWidth = minWidth;
    baseMinimumHeight = minimumHeight = minHeight;
    maximumWidth = maxWidth;
    maximumHeight = maxHeight;
}

void XGUIModuleConnectivityComponent::XsetPhysicalConnectionCounts (juce::int32 inputs, juce::int32 outputs)
{
    inputLabelHighlightCount = inputs;
    outputLabelHighlightCount = outputs;
}

void XGUIModuleConnectivityComponent::paint (juce::Graphics& g)
{
    // The body takes the body colour, whatever the model names as fill.
    fillColour = bodyColour;
    XGUIConnectivityComponent::paint (g);
}

bool XGUIModuleConnectivityComponent::xperformDeleteOrCopy (int itemID)
{
    // Returns true only when the item was one of these two, so the caller can pass any other ID on
    // to its own handling.
    if (itemID == 40)
        XrequestSelectionDelete (*this, listeners);
    else if (itemID == 41)
        xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); });
    else
        return false;
    return true;
}
