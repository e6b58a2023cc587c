#pragma once
#include "network/XTCPStreamClient.h"

// TCP client of the generic protocols: each connection frames by its protocol description,
// sends the start-up messages after connecting and can exchange a request and a reply.
class XTCPGenericClient : public XTCPStreamClient
{
public:
    XTCPGenericClient();

    XTCPStreamClientConnection* xgetConnection (juce::String& ip, int port, const XMessageFraming* framing,
                                                bool closeWhenIdle, bool createIfMissing, bool& connectTried);
    bool XsendMessage (juce::String& ip, int port, const XMessageFraming* framing, bool closeWhenIdle, void* data, unsigned size);
    bool XsendStartupMessage (juce::String& ip, int port, const XMessageFraming* framing, bool closeWhenIdle,
                              const juce::Array<void*>& messages, const juce::Array<unsigned>& sizes, const juce::Array<int>& gapsMs);
    int XsendMessageAndGetReply (juce::String& ip, int port, const XMessageFraming* framing, bool closeWhenIdle,
                                 void* request, unsigned requestSize, juce::uint8* reply, unsigned replyCapacity);
    void XreleaseConnection (juce::String& ip, int port, const XMessageFraming* framing);
};
