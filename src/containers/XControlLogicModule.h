#pragma once
#include "ids/XDSPParameterID.h"

// What the control schematic needs of the logic modules it holds (they are built in a layer
// above the containers): a logic module added there takes the newer family's DSP type.
class XControlLogicModule
{
public:
    virtual ~XControlLogicModule() = default;
    virtual void XsetLogicModuleDSPType (VelmarDSPType type) = 0;
};
