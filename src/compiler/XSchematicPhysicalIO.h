#pragma once
#include "foundation/XJuceHeaders.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "model/XIO.h"

// The device's physical IO as a schematic's IO modules show it: the channels available per IO
// type, connected on the modules of that type, and the labels of their points.
class XSchematicPhysicalIO
{
public:
    static constexpr int C_numIOTypes = 20;

    XSchematicPhysicalIO (const juce::OwnedArray<XBaseObject>& children, const VelmarDSPType& dspType,
                          juce::int32 (&availableInputs)[C_numIOTypes], juce::int32 (&availableOutputs)[C_numIOTypes]);

    void XsetAvailablePhysicalIO (VelmarIOType type, juce::int32 inputs, juce::int32 outputs);
    void XsetIOModulePointLabel (VelmarIOType type, VelmarIOBehavior behaviour, juce::int32 index, juce::String& label);

private:
    const juce::OwnedArray<XBaseObject>& children;
    const VelmarDSPType& dspType;
    juce::int32 (&availablePhysicalInputs)[C_numIOTypes];
    juce::int32 (&availablePhysicalOutputs)[C_numIOTypes];

    JUCE_DECLARE_NON_COPYABLE (XSchematicPhysicalIO)
};
