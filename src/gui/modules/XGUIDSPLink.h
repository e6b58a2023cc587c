#pragma once
#include "gui/surface/XGUILink.h"

// The link of a DSP schematic (base of the local kinds).
class XGUIDSPLink : public XGUILink
{
public:
    explicit XGUIDSPLink (XComponent* modelObject) : XGUILink (modelObject) {}
    ~XGUIDSPLink() override;

protected:
    // Dark blue 1 wide, or the given highlight colour 4 wide.
    void xsetLocalStroke (bool highlighted, juce::Colour highlight);
    // A selection change strokes the link orange while the whole link is selected.
    void xselectLocalLink (bool isSelected);

    JUCE_DECLARE_NON_COPYABLE (XGUIDSPLink)
};

// The links between local points (and the card points' links): dark blue, orange and 4 wide
// while wholly selected, red and 4 wide while shown as part of a loop.
class XGUIDSPLocalAudioLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalAudioLink (XComponent* modelObject) : XGUIDSPLink (modelObject) {}
    ~XGUIDSPLocalAudioLink() override;
    void XsetSelectState (bool isSelected) override;
    void XshowLinkLoop (bool show) override;
};

class XGUIDSPLocalLogicLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalLogicLink (XComponent* modelObject) : XGUIDSPLink (modelObject) {}
    ~XGUIDSPLocalLogicLink() override;
    void XsetSelectState (bool isSelected) override;
    void XshowLinkLoop (bool show) override;
};

class XGUIDSPLocalControlLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalControlLink (XComponent* modelObject) : XGUIDSPLink (modelObject) {}
    ~XGUIDSPLocalControlLink() override;
    void XsetSelectState (bool isSelected) override;
    void XshowLinkLoop (bool show) override;
};
