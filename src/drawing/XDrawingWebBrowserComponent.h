#pragma once
#include "drawing/XDrawingComponent.h"

// A web page embedded in a control page: the home address and which buttons of a small
// navigation bar (home with the bar, back, forward, reload) are shown. While the bar is off
// the property path keeps the three buttons off; a loaded file may set them anyway.
class XDrawingWebBrowserComponent : public XDrawingComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    // A web browser has no entry of its own in a web page: it writes nothing (a missing
    // stream or definition still fails).
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script, XWebControlHash& hash,
                            int& first, int& objectCounter) override;

    enum
    {
        C_homeURLProperty = VELMAR_PROP_HOME_URL,
        C_showMenuProperty = VELMAR_PROP_SHOW_MENU_BAR,
        C_backButtonProperty = VELMAR_PROP_BACK_BUTTON,
        C_forwardButtonProperty = VELMAR_PROP_FORWARD_BUTTON,
        C_reloadButtonProperty = VELMAR_PROP_RELOAD_BUTTON
    };

    juce::String homeURL;
    bool showMenuBar = false;
    bool showReload = false;
    bool showBack = false;
    bool showForward = false;

    static const juce::String C_WebUrlTag;
    static const juce::String C_WebShowMenuTag;
    static const juce::String C_WebShowReloadTag;
    static const juce::String C_WebShowBackTag;
    static const juce::String C_WebShowForwardTag;
};
