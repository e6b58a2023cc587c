/*
 * Carries DSP parameter reads and writes for the older family as 32-bit integer values over the
 * Kalimbre service, and builds the matching command text. Every call hands the service a fresh
 * copy of the address with its proxy key regenerated, and the copy is freed when the call returns.
 * The value data type is accepted but not used.
 */
#include "live/XKalimbreFamilyChannel.h"
#include "foundation/XLogger.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceID.h"
#include "protocols/kalimbre/XKalimbreService.h"

std::unique_ptr<XDSPVelmarParameterID> XKalimbreFamilyChannel::xcopyOf (const XDSPVelmarParameterID& address)
{
    auto copy = std::make_unique<XDSPVelmarParameterID>();
    copy->XcopyFromIDObject (&address);
    // The key is regenerated on the copy only, so the caller's address is left untouched.
    copy->XgenerateProxyKey();
    return copy;
}

bool XKalimbreFamilyChannel::XsendWrite (XDeviceID& identity, const XDSPVelmarParameterID& address, const juce::var& value,
                                         VelmarValueDataType valueDataType)
{
    juce::ignoreUnused (valueDataType);
    auto request = xcopyOf (address);
    // The var is narrowed to int, so a fractional value reaches the device truncated; for example,
    // 3.7 is sent as 3.
    const bool sent = service.XsendDSPWriteCommand (&identity, request.get(), (juce::int32) (int) value);
    if (! sent)
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPWrite: Error sending Kalimbre DSP write command");
    return sent;
}

bool XKalimbreFamilyChannel::XsendRead (XDeviceID& identity, const XDSPVelmarParameterID& address, VelmarValueDataType valueDataType,
                                        juce::var& value)
{
    juce::ignoreUnused (valueDataType);
    juce::int32 number = 0;
    auto request = xcopyOf (address);
    const bool read = service.XsendDSPReadCommand (&identity, request.get(), &number);
    // value is written only on success; on failure it keeps whatever it held before.
    if (read)
        value = (int) number;
    else
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPRead: Error sending Kalimbre DSP read command");
    return read;
}

void XKalimbreFamilyChannel::XobtainWriteCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, int value,
                                                        juce::String& text)
{
    // The temporary copy lives until the end of the full expression, so it outlives the service
    // call.
    service.XobtainDSPWriteCommandString (&identity, xcopyOf (address).get(), (juce::int32) value, text);
}

void XKalimbreFamilyChannel::XobtainReadCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, juce::String& text)
{
    service.XobtainDSPReadCommandString (&identity, xcopyOf (address).get(), text);
}
