#pragma once
#include "foundation/XJuceHeaders.h"

// Told by a page button, on a click in control mode, the page name of its model.
class XGUIDrawingPageButtonListener
{
public:
    virtual ~XGUIDrawingPageButtonListener() = default;
    virtual void XpageButtonPressedHandler (const juce::String& pageName) = 0;
};

// What a page display asks of a page button it holds: to be told of its presses. The page
// button of the drawing objects implements it; a listener is added once and never owned.
class XGUIDrawingPageButtonSource
{
public:
    virtual ~XGUIDrawingPageButtonSource() = default;
    virtual void XaddPageButtonListener (XGUIDrawingPageButtonListener* listener) = 0;
    virtual void XremovePageButtonListener (XGUIDrawingPageButtonListener* listener) = 0;
};
