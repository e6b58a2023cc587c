#pragma once
#include "gui/surface/XGUIModuleConnectivityComponent.h"

// The block of a logic module on a control schematic: its body coloured by the module's kind,
// and a popup with "Copy" and "Delete" while the display allows editing.
class XGUICTLModuleComponent : public XGUIModuleConnectivityComponent
{
public:
    explicit XGUICTLModuleComponent (XComponent* modelObject) : XGUIModuleConnectivityComponent (modelObject) {}
    ~XGUICTLModuleComponent() override;

    void XobjectInitialize() override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void paint (juce::Graphics& g) override;

    static constexpr int C_itemDelete = 40;
    static constexpr int C_itemCopy = 41;

    JUCE_DECLARE_NON_COPYABLE (XGUICTLModuleComponent)
};

// The block of a feedback module: a grey bar down its middle.
class XGUICTLFeedbackModuleComponent : public XGUICTLModuleComponent
{
public:
    explicit XGUICTLFeedbackModuleComponent (XComponent* modelObject) : XGUICTLModuleComponent (modelObject) {}
    ~XGUICTLFeedbackModuleComponent() override;

    void paint (juce::Graphics& g) override;
};

// The block of an IO module: the caption of its value kind and the description of the device
// parameter it is bound to. It cannot be copied.
class XGUICTLIOModuleComponent : public XGUICTLModuleComponent
{
public:
    explicit XGUICTLIOModuleComponent (XComponent* modelObject) : XGUICTLModuleComponent (modelObject) {}
    ~XGUICTLIOModuleComponent() override;

    void paint (juce::Graphics& g) override;
    bool XallowCopy() override { return false; }
};
