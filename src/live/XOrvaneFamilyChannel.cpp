/*
 * Sends single parameter writes and reads to a device of this family through the shared service,
 * choosing the command by the address's process type. The DSP type goes as a numeric DSP write or
 * read. The CTL and DSP_BINARY types go as text set commands or CTL reads, with values turned to
 * and from text by the given data type. Any other type is logged and refused with false. The two
 * command-string methods only ask the service to build DSP command text and send nothing.
 */
#include "live/XOrvaneFamilyChannel.h"
#include "foundation/XLogger.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceID.h"
#include "protocols/orvane/XOrvaneService.h"

bool XOrvaneFamilyChannel::XsendWrite (XDeviceID& identity, const XDSPVelmarParameterID& address, const juce::var& value,
                                       VelmarValueDataType valueDataType)
{
    juce::String target (address.controlString);
    if (address.processType == ORVANE_PROCESS_DSP)
    {
        // The var is converted to int here, so this path carries whole numbers only and a
        // fractional value loses its fraction.
        const bool sent = service.XsendDSPWrite (&identity, target, (int) value);
        if (! sent)
            XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPWrite: Error sending Orvane DSP write command");
        return sent;
    }
    if (address.processType == ORVANE_PROCESS_CTL || address.processType == ORVANE_PROCESS_DSP_BINARY)
    {
        // CTL and DSP_BINARY share this path: the value is rendered as text by its declared data
        // type and sent as a set command on the control string.
        const bool sent = service.XsendTCPStringCommand (&identity, VelmarOrvaneCommandSetStr, target,
                                                         XUtility::XconvertVarDataValueToString (value, valueDataType));
        if (! sent)
            XLogger::Xlog (XLOG_ERROR, address.processType == ORVANE_PROCESS_CTL
                                           ? "XDSPVelmarProxy->xDSPWrite: Error sending Orvane CLT write command"
                                           : "XDSPVelmarProxy->xDSPWrite: Error sending Orvane DSP_BIN write command");
        return sent;
    }
    XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPWrite: Invalid processor type. Operation aborted!");
    return false;
}

bool XOrvaneFamilyChannel::XsendRead (XDeviceID& identity, const XDSPVelmarParameterID& address, VelmarValueDataType valueDataType,
                                      juce::var& value)
{
    juce::String target (address.controlString);
    // The proxy key goes to both read calls, widened to 64 bits for the service.
    const auto key = (juce::int64) address.proxyKey;
    if (address.processType == ORVANE_PROCESS_DSP)
    {
        int number = 0;
        // value is assigned only when the read succeeds; on failure the caller's var keeps
        // whatever it held before.
        const bool read = service.XsendDSPRead (&identity, target, key, &number);
        if (read)
            value = number;
        else
            XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPRead: Error sending Orvane DSP read command");
        return read;
    }
    if (address.processType == ORVANE_PROCESS_CTL || address.processType == ORVANE_PROCESS_DSP_BINARY)
    {
        juce::String text;
        // Both CTL and DSP_BINARY reads use the CTL read, which returns text; the text is parsed
        // into value by the requested data type only on success.
        const bool read = service.XsendCTLRead (&identity, target, key, text);
        if (read)
            XUtility::XconvertStringToVarDataValue (value, valueDataType, text);
        else
            XLogger::Xlog (XLOG_ERROR, address.processType == ORVANE_PROCESS_CTL
                                           ? "XDSPVelmarProxy->xDSPRead: Error sending Orvane CLT read command"
                                           : "XDSPVelmarProxy->xDSPRead: Error sending Orvane DSP_BIN read command");
        return read;
    }
    XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPRead: Invalid processor type. Operation aborted!");
    return false;
}

void XOrvaneFamilyChannel::XobtainWriteCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, int value,
                                                      juce::String& text)
{
    juce::String target (address.controlString);
    // The process type is not consulted here, so the DSP form of the command text is produced for
    // any address.
    service.XobtainDSPWriteCommandString (&identity, target, value, text);
}

void XOrvaneFamilyChannel::XobtainReadCommandString (XDeviceID& identity, const XDSPVelmarParameterID& address, juce::String& text)
{
    juce::String target (address.controlString);
    service.XobtainDSPReadCommandString (&identity, target, text);
}
