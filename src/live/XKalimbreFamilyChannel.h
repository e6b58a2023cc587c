#pragma once
#include "live/XDSPVelmarFamilyChannel.h"
#include <memory>

class XKalimbreService;

// The older family: binary frames through the older family's service, integer values only. The
// service is handed a copy of the address (it overwrites the address it is given with the one
// the device echoes), so the proxy's own address never changes.
class XKalimbreFamilyChannel : public XDSPVelmarFamilyChannel
{
public:
    explicit XKalimbreFamilyChannel (XKalimbreService& kalimbreService) : service (kalimbreService) {}

    bool XsendWrite (XDeviceID& identity, const XDSPVelmarParameterID& address, const juce::var& value,
                     VelmarValueDataType valueDataType) override;
    bool XsendRead (XDeviceID& identity, const XDSPVelmarParameterID& address, VelmarValueDataType valueDataType,
                    juce::var& value) override;
    void XobtainWriteCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, int value,
                                    juce::String& text) override;
    void XobtainReadCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, juce::String& text) override;

private:
    static std::unique_ptr<XDSPVelmarParameterID> xcopyOf (const XDSPVelmarParameterID& address);

    XKalimbreService& service;
};
