#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XUtility.h"

class XDeviceID;
class XDSPVelmarParameterID;

// How a parameter proxy of the system's own modules speaks to a device of one family: the
// family's service and request form behind one interface. Each failed request logs its line.
// XDSPVelmarFamilyChannels hands out the channel of each family.
class XDSPVelmarFamilyChannel
{
public:
    virtual ~XDSPVelmarFamilyChannel() = default;

    // Sends the value to the address; false when it was not sent.
    virtual bool XsendWrite (XDeviceID& identity, const XDSPVelmarParameterID& address, const juce::var& value,
                             VelmarValueDataType valueDataType) = 0;
    // Reads the address's value; false, and the value untouched, when none was read.
    virtual bool XsendRead (XDeviceID& identity, const XDSPVelmarParameterID& address, VelmarValueDataType valueDataType,
                            juce::var& value) = 0;
    // The texts of a write and of a read, as the family sends them.
    virtual void XobtainWriteCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, int value,
                                            juce::String& text) = 0;
    virtual void XobtainReadCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, juce::String& text) = 0;

protected:
    XDSPVelmarFamilyChannel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPVelmarFamilyChannel)
};
