#pragma once
#include "live/XDSPVelmarFamilyChannel.h"

class XOrvaneService;

// The newer family: the text protocol through the newer family's service, addressed by the
// parameter's control string; the process type picks a DSP value, or a logic-module or binary
// DSP value sent and read as text.
class XOrvaneFamilyChannel : public XDSPVelmarFamilyChannel
{
public:
    explicit XOrvaneFamilyChannel (XOrvaneService& orvaneService) : service (orvaneService) {}

    bool XsendWrite (XDeviceID& identity, const XDSPVelmarParameterID& address, const juce::var& value,
                     VelmarValueDataType valueDataType) override;
    bool XsendRead (XDeviceID& identity, const XDSPVelmarParameterID& address, VelmarValueDataType valueDataType,
                    juce::var& value) override;
    void XobtainWriteCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, int value,
                                    juce::String& text) override;
    void XobtainReadCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, juce::String& text) override;

private:
    XOrvaneService& service;
};
