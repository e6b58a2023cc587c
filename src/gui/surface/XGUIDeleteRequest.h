#pragma once
#include "foundation/XJuceHeaders.h"

class XGUIComponentListener;

// Asks the listeners of a GUI object, last registered first, to delete their selection. A
// listener may delete the object (and the list with it): the walk stops as soon as the object
// is gone. A listener removed during the walk is not asked.
void XrequestSelectionDelete (juce::Component& object, juce::ListenerList<XGUIComponentListener>& listeners);
