#pragma once
#include "containers/XControlPanelContainer.h"

// The page families that differ from the base page only in settings: their element, sizes,
// object-library tree, paste bit, template and shown properties.

// The newer family's page ("ORVANE_PANEL", 130020): the runtime's own pages. It shows and
// edits the background colour (153) and image (154).
class XOrvaneControlPanelContainer : public XControlPanelContainer
{
public:
    XOrvaneControlPanelContainer();
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    // 154 sets the image name (an empty one drops the bytes, another marks them for
    // reloading), 153 the colour ("DEFAULT" gives none); both tell the listeners.
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    static const juce::String C_allowSizeNames[14];
    static const juce::int32 C_allowWidthList[14];
    static const juce::int32 C_allowHeightList[14];
};

// The wall controller's page ("TOLVA_PANEL", 130023): no page password.
class XTolvaPanelContainer : public XControlPanelContainer
{
public:
    XTolvaPanelContainer();
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;

    static const juce::String C_allowedXMLNode[1];
};

// The expandable page ("EXPANABLE_PANEL", 130021): accepts no paste.
class XExpandableControlPanelContainer : public XControlPanelContainer
{
public:
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;
};

// The older family's PC page ("PC_PANEL").
class XControlPanelPCContainer : public XControlPanelContainer
{
public:
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
};

// The older family's touch page ("TOUCH_PANEL"): one size, 800 x 430.
class XControlPanelTouchContainer : public XControlPanelContainer
{
public:
    XControlPanelTouchContainer();
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (juce::uint32 pasteMask) override;

    static const juce::String C_allowSizeNames[1];
    static const juce::int32 C_allowWidthList[1];
    static const juce::int32 C_allowHeightList[1];
};
