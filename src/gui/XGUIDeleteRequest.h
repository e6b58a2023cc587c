#pragma once
#include "foundation/XJuceHeaders.h"

class XGUIComponentListener;

// Asks the listeners of a GUI object, last registered first, to delete their selection. The
// first answer may delete the object itself (and its listener list with it), so the walk stops
// as soon as the object is gone; a listener removed during the walk is not asked.
void XrequestSelectionDelete (juce::Component& object, const juce::Array<XGUIComponentListener*>& listeners);
