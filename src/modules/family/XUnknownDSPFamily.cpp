/*
 * Gives the unknown family the bank preset count and the newer family's buffer numberings,
 * ignoring the device's channel counts.
 */
#include "modules/family/XUnknownDSPFamily.h"
#include "modules/XModulePreset.h"

int XUnknownDSPFamily::XgetPresetSlotCount() const
{
    return XModulePreset::C_numBankPresets;
}

XDSPNumberings XUnknownDSPFamily::XmakeNumberings (const XDSPDeviceChannels&) const
{
    XDSPNumberings numberings;
    numberings.audio = std::make_unique<XUniqueOrvaneAudioIOBufferID>();
    numberings.logic = std::make_unique<XUniqueOrvaneLogicIOBufferID>();
    return numberings;
}
