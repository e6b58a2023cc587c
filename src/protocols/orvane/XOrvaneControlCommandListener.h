#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/orvane/XOrvaneMessage.h"

// Requests addressed to the runtime as a control device. Pointers and lengths point into the
// received message and are valid during the call only. Called on the connection's thread.
class XOrvaneControlCommandListener
{
public:
    virtual ~XOrvaneControlCommandListener() = default;

    // One target of a request on a control or group connection: add reply segments and store
    // the result code (0 handled) in the reply.
    virtual void XProcessTCPCommandTarget (VelmarOrvaneCommandID command, juce::uint8* target, unsigned targetLength,
                                           juce::uint8* value, unsigned valueLength, XOrvaneMessage* reply) = 0;
    // File requests; the file name has already been checked to stay inside the file request
    // folder, and an upload's data length equals end - start.
    virtual void XProcessFileInfoRequest (juce::uint8* target, unsigned targetLength, XOrvaneMessage* reply) = 0;
    virtual void XProcessFileUploadRequest (juce::uint8* target, unsigned fileNameLength, juce::uint8* data, unsigned dataLength,
                                            juce::Array<unsigned>& pieceInfo, XOrvaneMessage* reply) = 0;
    virtual void XProcessFileDownloadRequest (juce::uint8* target, unsigned fileNameLength, juce::uint8* data, unsigned dataLength,
                                              juce::Array<unsigned>& pieceInfo, XOrvaneMessage* reply) = 0;
    virtual void XProcessFileDeleteRequest (juce::uint8* target, unsigned targetLength, XOrvaneMessage* reply) = 0;
    virtual void XProcessDeviceReset() = 0;
    virtual void XProcessDeviceEthernetSetup (const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* subnetMask,
                                              bool dhcp, const juce::uint8* dns) = 0;
    virtual void XUpdateTCPConnectionDetected (int connectionID) = 0;
    virtual void XUpdateTCPConnectionDisconnected (int connectionID) = 0;
    virtual void XClearAllGroupDeviceRequest() = 0;
    virtual void XUpdateGroupDeviceRequest (juce::uint64* deviceIDs, unsigned count) = 0;
    virtual void XProcessUpdateTCPCommandTarget (int connectionID, VelmarOrvaneCommandID command, juce::uint8* target,
                                                 unsigned targetLength, juce::uint8* value, unsigned valueLength) = 0;
};
