#pragma once
#include "foundation/XJuceHeaders.h"
#include "model/XCardConnectivityComponent.h"
#include "modules/family/XDSPFamilies.h"

// The device facts of a schematic that its collaborators read: the DSP type with its family,
// the number of DSP cores and the sampling rate (0 48 kHz, 1 96 kHz, 2 192 kHz). The schematic
// owns them and sets them; its collaborators hold a const reference.
class XSchematicFacts
{
public:
    VelmarDSPType XgetDSPType() const { return dspType; }
    const XDSPFamily& XgetFamily() const { return *family; }
    juce::uint32 XgetNumDSPCores() const { return numDSPCores; }
    VelmarDSPSamplingRate XgetSamplingRate() const { return samplingRate; }

    // The type and the family it belongs to.
    void XsetDSPType (VelmarDSPType type)
    {
        dspType = type;
        family = &XDSPFamilies::XforType (type);
    }
    void XsetNumDSPCores (juce::uint32 cores) { numDSPCores = cores; }
    void XsetSamplingRate (VelmarDSPSamplingRate rate) { samplingRate = rate; }

private:
    VelmarDSPType dspType = VELMAR_DSP_TYPE_KALIMBRE;
    const XDSPFamily* family = &XDSPFamilies::XforType (VELMAR_DSP_TYPE_KALIMBRE);
    juce::uint32 numDSPCores = 1;
    VelmarDSPSamplingRate samplingRate = 0;
};
