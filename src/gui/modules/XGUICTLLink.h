#pragma once
#include "gui/surface/XGUILink.h"

// The link of a control schematic (base of the typed kinds).
class XGUICTLLink : public XGUILink
{
public:
    explicit XGUICTLLink (XComponent* modelObject) : XGUILink (modelObject) {}
    ~XGUICTLLink() override;

    JUCE_DECLARE_NON_COPYABLE (XGUICTLLink)
};

// The typed links: dark blue, orange and 4 wide while wholly selected, red and 4 wide while
// shown as part of a loop.
class XGUICTLLogicLink : public XGUICTLLink
{
public:
    explicit XGUICTLLogicLink (XComponent* modelObject) : XGUICTLLink (modelObject) {}
    ~XGUICTLLogicLink() override;
    void XsetSelectState (bool isSelected) override;
    void XshowLinkLoop (bool show) override;
};

class XGUICTLNumericLink : public XGUICTLLink
{
public:
    explicit XGUICTLNumericLink (XComponent* modelObject) : XGUICTLLink (modelObject) {}
    ~XGUICTLNumericLink() override;
    void XsetSelectState (bool isSelected) override;
    void XshowLinkLoop (bool show) override;
};

class XGUICTLByteStreamLink : public XGUICTLLink
{
public:
    explicit XGUICTLByteStreamLink (XComponent* modelObject) : XGUICTLLink (modelObject) {}
    ~XGUICTLByteStreamLink() override;
    void XsetSelectState (bool isSelected) override;
    void XshowLinkLoop (bool show) override;
};
