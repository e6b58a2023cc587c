#pragma once
#include "ids/XDSPParameterID.h"

class XDSPOrvaneNetlist;

// What the control schematic needs of the logic modules it holds (they are built in a layer
// above the containers): a logic module added there takes the newer family's DSP type, and a
// compile has each write its parameters' starting values.
class XControlLogicModule
{
public:
    virtual ~XControlLogicModule() = default;
    virtual void XsetLogicModuleDSPType (VelmarDSPType type) = 0;
    // Appends the starting value of each of the module's parameters to the netlist's
    // parameter-target section; the two counters run across all modules. False when the module
    // has no definition, a counter passes its cap or the section is full.
    virtual bool XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPOrvaneNetlist* netlist) = 0;
};
