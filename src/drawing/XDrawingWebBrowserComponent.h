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
        C_homeURLProperty = 146,
        C_showMenuProperty = 147,
        C_backButtonProperty = 148,
        C_forwardButtonProperty = 149,
        C_reloadButtonProperty = 150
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
