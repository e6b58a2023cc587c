/*
 * Hands the four file requests a newer-family control listener receives (info, upload, download
 * and delete) straight to XControlFileRequests, passing the target, its length, any block range
 * and the reply message through unchanged. Every other callback is an empty override, so a message
 * of another kind gets no answer and changes no state here. The fuzz targets add an instance to an
 * XOrvaneService with XaddControlCommandListener and keep it alive as long as the service.
 */
#pragma once
#include "app/XControlFileRequests.h"
#include "protocols/orvane/XOrvaneControlCommandListener.h"

// A newer-family control listener that hands the file requests of a peer to the runtime's own
// file request handlers (as the runtime's control-device commands do) and answers nothing else.
class XFuzzFileRequests : public XOrvaneControlCommandListener
{
public:
    // A command target writes nothing into its reply message, so the peer's command goes
    // unanswered.
    void XProcessTCPCommandTarget (VelmarOrvaneCommandID, juce::uint8*, unsigned, juce::uint8*, unsigned, XOrvaneMessage*) override {}
    void XProcessFileInfoRequest (juce::uint8* target, unsigned length, XOrvaneMessage* reply) override
    {
        XControlFileRequests::XprocessInfo (target, length, reply);
    }
    void XProcessFileUploadRequest (juce::uint8* target, unsigned length, juce::uint8* data, unsigned dataLength,
                                    juce::Array<unsigned>& range, XOrvaneMessage* reply) override
    {
        XControlFileRequests::XprocessUpload (target, length, data, dataLength, range, reply);
    }
    // The request's own data and its length are dropped: a download is answered from the target
    // and the range alone.
    void XProcessFileDownloadRequest (juce::uint8* target, unsigned length, juce::uint8*, unsigned,
                                      juce::Array<unsigned>& range, XOrvaneMessage* reply) override
    {
        XControlFileRequests::XprocessDownload (target, length, range, reply);
    }
    void XProcessFileDeleteRequest (juce::uint8* target, unsigned length, XOrvaneMessage* reply) override
    {
        XControlFileRequests::XprocessDelete (target, length, reply);
    }
    // The device, network and group callbacks below change nothing, so such a message leaves the
    // runtime as it was.
    void XProcessDeviceReset() override {}
    void XProcessDeviceEthernetSetup (const juce::uint8*, const juce::uint8*, const juce::uint8*, bool, const juce::uint8*) override {}
    void XUpdateTCPConnectionDetected (int) override {}
    void XUpdateTCPConnectionDisconnected (int) override {}
    void XClearAllGroupDeviceRequest() override {}
    void XUpdateGroupDeviceRequest (juce::uint64*, unsigned) override {}
    void XProcessUpdateTCPCommandTarget (int, VelmarOrvaneCommandID, juce::uint8*, unsigned, juce::uint8*, unsigned) override {}
};
