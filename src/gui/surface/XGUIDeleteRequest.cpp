#include "gui/surface/XGUIDeleteRequest.h"
#include "gui/surface/XGUIComponentListener.h"

void XrequestSelectionDelete (juce::Component& object, const juce::Array<XGUIComponentListener*>& listeners)
{
    XcallListenersWhileAlive (object, listeners, [] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); });
}
