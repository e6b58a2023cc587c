#pragma once

class XDSPVelmarFamilyChannel;

// The family channels of the process, one of each family, chosen by the DSP type of an address.
struct XDSPVelmarFamilyChannels
{
    // The channel of a DSP type (the older family's frames, the newer family's text protocol);
    // null for a type of neither family.
    static XDSPVelmarFamilyChannel* XforDSPType (int dspType);
};
