/*
 * Checked access to the two interface records. An interface number other than 0 or 1 logs the
 * caller's text followed by the number and yields null or false.
 */
#include "ids/XDanteDeviceID.h"
#include "foundation/XLogger.h"

namespace
{
    bool validInterface (int n, const char* logText)
    {
        if (n == 0 || n == 1)
            return true;
        XLogger::Xlog (XLOG_ERROR, juce::String (logText) + juce::String (n));
        return false;
    }
}

XDanteDeviceID::XDanteDeviceID() = default;
XDanteDeviceID::~XDanteDeviceID() = default;

juce::uint8* XDanteDeviceID::XgetDanteDeviceMac (int interfaceNumber)
{
    if (! validInterface (interfaceNumber, "XDanteDeviceID->XgetDanteDeviceMac: Invalid interface Number "))
        return nullptr;
    // The pointer points into this object's own array. Writes through it change the stored
    // address, and it lives only as long as this object.
    return interfaces[interfaceNumber].mac;
}

juce::uint8* XDanteDeviceID::XgetDanteDeviceIP (int interfaceNumber)
{
    if (! validInterface (interfaceNumber, "XDanteDeviceID->XgetDanteDeviceIP: Invalid interface Number "))
        return nullptr;
    return interfaces[interfaceNumber].ip;
}

bool XDanteDeviceID::XgetDanteDeviceDHCP (int interfaceNumber) const
{
    if (! validInterface (interfaceNumber, "XDanteDeviceID->XgetDanteDeviceDHCP: Invalid interface Number "))
        return false;
    return interfaces[interfaceNumber].dhcp;
}
