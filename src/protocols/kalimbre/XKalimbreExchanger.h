#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XTCPClient.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "protocols/kalimbre/XKalimbreDeviceServiceListener.h"
#include "protocols/kalimbre/XKalimbreServiceSettings.h"
#include "protocols/shared/XServiceClients.h"

class XDeviceID;
class XKalimbreMessage;
class XKalimbreCPUDataLoadMessage;

// Older-family requests to one device over TCP: replies checked frame by frame, a busy retry,
// and block sequences for large images with their progress reports.
class XKalimbreExchanger
{
public:
    XKalimbreExchanger (const XKalimbreServiceSettings& settings, const XServiceClients<XTCPClient>& clients,
                        XSharedListenerList<XKalimbreDeviceServiceListener>& deviceListeners);

    bool XhasClient() const { return clients.XgetTCPClient() != nullptr; }

    bool XsendCommandAndGetReply (XDeviceID* device, XKalimbreMessage* request, XKalimbreMessage* reply);
    bool XsendCommand (XDeviceID* device, XKalimbreMessage* request);
    bool XsendExtendedMessageCommandAndGetReply (XDeviceID* device, XKalimbreMessage* request, XKalimbreMessage* reply);
    bool XsendCommandWithNoReply (XDeviceID* device, XKalimbreMessage* request);
    bool XsendCommandSequenceAndGetReply (XDeviceID* device, XKalimbreCommandSequenceType type, XKalimbreCPUCommand begin,
                                          XKalimbreCPUCommand end, XKalimbreDataLoadType loadType, juce::uint16 blockSize,
                                          XKalimbreCPUDataLoadMessage* dataMessage, juce::uint8* buffer, juce::uint32 size,
                                          bool resizeReply, int progressLabel);
    // Tells the device-service listeners how far a transfer of blocks has come.
    void XreportProgress (juce::uint64 deviceID, juce::uint32 block, juce::uint32 blocks, int labelRow);
    // The request as the device would get it, every byte as two lower-case hexadecimal digits
    // and a space; empty without a device.
    juce::String XrequestText (XDeviceID* device, XKalimbreMessage& request);

private:
    // The log texts of one kind of exchange.
    struct ExchangeTexts
    {
        const char* prefix;
        const char* writeError;
    };

    bool xexchange (const ExchangeTexts& texts, XDeviceID* device, const juce::uint8* request, unsigned requestSize,
                    XKalimbreMessage* reply);
    static void xstampRequest (XDeviceID* device, XKalimbreMessage* request, juce::uint8 transport);

    const XKalimbreServiceSettings& settings;
    const XServiceClients<XTCPClient>& clients;
    XSharedListenerList<XKalimbreDeviceServiceListener>& deviceListeners;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreExchanger)
};
