/*
 * Maps an address's DSP type to one shared channel per family, built on first use as function
 * statics.
 */
#include "live/XDSPVelmarFamilyChannels.h"
#include "live/XKalimbreFamilyChannel.h"
#include "live/XOrvaneFamilyChannel.h"
#include "ids/XDSPParameterID.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/orvane/XOrvaneService.h"

XDSPVelmarFamilyChannel* XDSPVelmarFamilyChannels::XforDSPType (int dspType)
{
    // Stateless: one of each serves every proxy.
    static XKalimbreFamilyChannel kalimbre (XKalimbreService::C_Singleton);
    static XOrvaneFamilyChannel orvane (XOrvaneService::C_Singleton);
    switch (dspType)
    {
        case VELMAR_DSP_TYPE_KALIMBRE: return &kalimbre;
        case VELMAR_DSP_TYPE_ORVANE:   return &orvane;
        // Any other DSP type gets null, which the proxies log and treat as a failed request.
        default:                       return nullptr;
    }
}
