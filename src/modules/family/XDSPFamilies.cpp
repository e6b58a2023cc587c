/*
 * Maps a DSP type to one of three function-local static family objects, built on first call and
 * shared by every later caller. Types other than the two named cases fall to the unknown family.
 */
#include "modules/family/XDSPFamilies.h"
#include "modules/family/XKalimbreDSPFamily.h"
#include "modules/family/XOrvaneDSPFamily.h"
#include "modules/family/XUnknownDSPFamily.h"

const XDSPFamily& XDSPFamilies::XforType (VelmarDSPType type)
{
    static const XKalimbreDSPFamily kalimbre;
    static const XOrvaneDSPFamily orvane;
    static const XUnknownDSPFamily unknown;
    switch (type)
    {
        case VELMAR_DSP_TYPE_KALIMBRE: return kalimbre;
        case VELMAR_DSP_TYPE_ORVANE:   return orvane;
        default:                       return unknown;
    }
}
