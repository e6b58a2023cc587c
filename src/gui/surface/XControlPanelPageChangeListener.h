#pragma once
#include "foundation/XJuceHeaders.h"

// Told by a page display that the operator pressed a page button naming the page to go to.
class XControlPanelPageChangeListener
{
public:
    virtual ~XControlPanelPageChangeListener() = default;
    virtual void XpageChangeRequestHandler (const juce::String& pageName) = 0;
};
