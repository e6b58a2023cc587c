#pragma once
#include "modules/family/XDSPFamily.h"
#include "ids/XDSPParameterID.h"

// The family of each DSP type: one shared object per family, made on first use.
class XDSPFamilies
{
public:
    // 0 the older family, 1 the newer one; any other type the family of unknown types.
    static const XDSPFamily& XforType (VelmarDSPType type);
};
