#pragma once
#include "containers/XNamedContainer.h"

// A named container that groups the pages of one secondary panel of a device: it holds its
// pages, opens one editor per page and writes itself with its pages; it has no attributes of
// its own.
class XPageGroupContainer : public XNamedContainer
{
public:
    // One page editor per page, in child order (pages without one are left out); panel
    // type 1. Always true.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                              juce::Array<XBaseObject*>& editors) override;
    // The page editor of one of this container's pages; none (logged) for anything else.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

protected:
    XPageGroupContainer (const juce::String& elementName, VelmarObjectID pageEditorID, const char* className);
    // Whether the child is a page of the container's page class.
    virtual bool xisPage (const XBaseObject* child) const = 0;

private:
    XBaseObject* xcreatePageEditor (XBaseObject* owner, XBaseObject* page);

    juce::String elementName;
    VelmarObjectID pageEditorID;
    juce::String ownClassName;
};

// The web server ("WEB_SERVER", 130014) of an older-family site master or console: its web
// control pages (XControlPanelWebContainer), edited in the page editor.
class XProjectWebServerContainer : public XPageGroupContainer
{
public:
    XProjectWebServerContainer();
    // A new web page (130015), added; none (logged) when it cannot be made.
    XBaseObject* XcreateDefaultChild() override;

    static const juce::String C_allowedXMLNode[1];

protected:
    bool xisPage (const XBaseObject* child) const override;
};

// The CAN controller ("CAN_CONTROLLER", 130025) of a newer-family DSP device with a CAN bus:
// its CAN panel pages (XControlPanelCANContainer), edited in the small-panel editor.
class XCANControllerContainer : public XPageGroupContainer
{
public:
    XCANControllerContainer();
    // Makes none (logged): CAN pages come from files and editors only.
    XBaseObject* XcreateDefaultChild() override;

    static const juce::String C_allowedXMLNode[1];

protected:
    bool xisPage (const XBaseObject* child) const override;
};
