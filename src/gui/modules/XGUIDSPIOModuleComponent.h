#pragma once
#include "gui/modules/XGUIDSPModuleComponent.h"

// The block of an IO module: a DSP module block that marks its physically connected points
// and, on the older family, tells whether the module has physical IO. It can be neither
// copied nor deleted from its popup.
class XGUIDSPIOModuleComponent : public XGUIDSPModuleComponent
{
public:
    explicit XGUIDSPIOModuleComponent (XComponent* modelObject) : XGUIDSPModuleComponent (modelObject) {}
    ~XGUIDSPIOModuleComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    bool XallowDelete() override { return false; }
    bool XallowCopy() override { return false; }

    JUCE_DECLARE_NON_COPYABLE (XGUIDSPIOModuleComponent)
};
