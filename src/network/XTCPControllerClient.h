#pragma once
#include "network/XTCPStreamClient.h"

// TCP client of the logic modules' TCP-out block: every read on a connection is one message.
class XTCPControllerClient : public XTCPStreamClient
{
public:
    XTCPControllerClient();

    bool XsendMessage (juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned size, bool& connectTried);
    bool XisTCPConnected (juce::String& ip, int port, bool closeWhenIdle);
    XTCPStreamClientConnection* xgetConnection (juce::String& ip, int port, bool closeWhenIdle, bool createIfMissing, bool& connectTried);
};
