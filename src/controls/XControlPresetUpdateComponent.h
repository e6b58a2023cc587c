#pragma once
#include "controls/XControlBaseComponent.h"

// The preset-update button: everything it does is the base control's and its widget's.
class XControlPresetUpdateComponent : public XControlBaseComponent
{
public:
    XControlPresetUpdateComponent();
    ~XControlPresetUpdateComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlPresetUpdateComponent)
};
