#pragma once
#include "foundation/XJuceHeaders.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "model/XIO.h"
#include "compiler/XSchematicFacts.h"

// The device's physical IO as a schematic's IO modules show it: the channels available per IO
// type, connected on the modules of that type, and the labels of their points.
class XSchematicPhysicalIO
{
public:
    static constexpr int C_numIOTypes = 20;

    XSchematicPhysicalIO (const juce::OwnedArray<XBaseObject>& children, const XSchematicFacts& facts);

    void XsetAvailablePhysicalIO (VelmarIOType type, juce::int32 inputs, juce::int32 outputs);
    // The device's channels of the IO type as last set (0 for none set or a type out of range).
    juce::int32 XgetAvailablePhysicalInputs (int type) const;
    juce::int32 XgetAvailablePhysicalOutputs (int type) const;
    void XsetIOModulePointLabel (VelmarIOType type, VelmarIOBehavior behaviour, juce::int32 index, juce::String& label);

private:
    const juce::OwnedArray<XBaseObject>& children;
    const XSchematicFacts& facts;
    juce::int32 availablePhysicalInputs[C_numIOTypes] = {};
    juce::int32 availablePhysicalOutputs[C_numIOTypes] = {};

    JUCE_DECLARE_NON_COPYABLE (XSchematicPhysicalIO)
};
