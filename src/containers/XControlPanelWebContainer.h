#pragma once
#include "containers/XControlPanelContainer.h"

// A web control page ("WEB_PANEL", 130015) of an older-family site master: a control-panel
// page that is also written out as an HTML page and an object-list script under the data
// folder's "web" folder, for the site the site master serves to browsers.
class XControlPanelWebContainer : public XControlPanelContainer
{
public:
    // Bit 0x40, the web page bit of the paste mask.
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    // Writes "web/" + the page file name and "web/javascript/XObjectList_" + page index +
    // ".js": the page frame, and each sizable child's own element and script entry in display
    // order (the display orders are renumbered 0 ... n-1 first and stay so). True, and the
    // page index one higher, on success; false, logged, with the index unchanged otherwise.
    bool XgenerateContainerWebFiles (XWebControlHash& controlHash, int& pageIndex);

    // The name of a page's HTML file in the "web" folder: the page name with every blank as
    // "_", then ".html". False for a name that cannot be one: empty, holding "/" or "\",
    // beginning with "~", or naming the site's home page "index.html" (in any case).
    static bool XgetWebPageFileName (const juce::String& pageName, juce::String& fileName);

    static const juce::String C_elementName;
    static const juce::String C_webFolderName;
    static const juce::String C_scriptFolderName;
    static const juce::String C_homePageName;
};
