#pragma once
#include "foundation/XJuceHeaders.h"

class XParameterDefinition;

// What an IO module reads of a panel control when it is made for the control: how the control
// is bound, its own limits and step, the DSP limits of its bound parameter, and its display
// conversion. The panel control model implements it.
class XCTLControlLimits
{
public:
    virtual ~XCTLControlLimits() = default;

    // Binding kinds of a control.
    enum BindingKind { C_ownModuleBinding = 1, C_3rdPartyBinding = 2, C_genericBinding = 3 };

    virtual int XgetControlBindingKind() = 0;
    // The definition of the control's own-module parameter, or null when it holds none.
    virtual const XParameterDefinition* XgetControlParameterDefinition() = 0;
    // The DSP maximum and minimum of the control's 3rd-party parameter cache, respectively its
    // generic address; false when the control has none.
    virtual bool XgetControl3rdPartyDSPLimits (juce::int32& maximum, juce::int32& minimum) = 0;
    virtual bool XgetControlGenericDSPLimits (juce::int32& maximum, juce::int32& minimum) = 0;
    // The control's MAX, MIN and STEP.
    virtual juce::int32 XgetControlMax() = 0;
    virtual juce::int32 XgetControlMin() = 0;
    virtual juce::int32 XgetControlStep() = 0;
    // The display value of a raw value (divided by 10 to the power of the control's decimals).
    virtual double XconvertDisplayRawValueToDisplayDouble (int raw) = 0;
};
