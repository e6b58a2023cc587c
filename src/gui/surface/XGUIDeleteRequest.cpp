/*
 * Passes the delete request with callChecked, whose BailOutChecker on the object ends the walk
 * once a listener deletes it.
 */
#include "gui/surface/XGUIDeleteRequest.h"
#include "gui/surface/XGUIComponentListener.h"

void XrequestSelectionDelete (juce::Component& object, juce::ListenerList<XGUIComponentListener>& listeners)
{
    listeners.callChecked (juce::Component::BailOutChecker (&object),
                           [] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); });
}
