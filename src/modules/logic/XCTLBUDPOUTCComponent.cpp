/*
 * Runs a UDP send module. Initialisation reads the remote address, remote port and local port,
 * then starts a client. Each pass in which the byte input changed sends that block as one
 * datagram. Nothing is received.
 */
#include "modules/logic/XCTLBUDPOUTCComponent.h"
#include "foundation/XLogger.h"

XCTLBUDPOUTCComponent::XCTLBUDPOUTCComponent() = default;

XCTLBUDPOUTCComponent::~XCTLBUDPOUTCComponent()
{
    XCTLBUDPOUTCComponent::XcleanupProcessControl();
}

void XCTLBUDPOUTCComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    inputTarget = xbuildTarget (9, 255, 0, 0);
    remoteAddress = xreadCurrentValue (0, 255, 0, 1).toString();
    remotePort = (int) xreadCurrentValue (0, 255, 0, 2);
    localPort = (int) xreadCurrentValue (0, 255, 0, 3);
    // No client is built and no pass is requested when the address is empty or the remote port is
    // 0 or less.
    if (remoteAddress.isEmpty() || remotePort <= 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBUDPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : "
                                       + juce::String (remotePort));
        return;
    }
    client = std::make_unique<XUDPClient>();
    client->XstartClient();
    xsetProcessRequest (true);
}

void XCTLBUDPOUTCComponent::XcleanupProcessControl()
{
    inputTarget.clear();
    lastSentValue.reset();
    remoteAddress.clear();
    remotePort = 1024;
    localPort = 0;
    if (client != nullptr)
    {
        client->XstopClient();
        client.reset();
    }
}

void XCTLBUDPOUTCComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const int i = inputBuffers[0];
    // Only a present, changed byte value is sent; other value kinds are ignored.
    if (present[i] && changed[i])
        if (const auto* bytes = XbytesOf (*values[i]))
        {
            lastSentValue.replaceAll (bytes->getData(), bytes->getSize());
            xreport (targets, texts, inputTarget, XbytesText (*bytes));
            if (client != nullptr)
            {
                auto address = remoteAddress;
                // A failed send is logged only: the value stays recorded and is not retried.
                if (! client->XsendMessage (address, remotePort, localPort, const_cast<void*> (bytes->getData()),
                                            (unsigned) bytes->getSize()))
                    XLogger::Xlog (XLOG_ERROR, "XCTLBUDPOUTCComponent::XprocessControlModule: Error sending UDP message to remote "
                                                   + remoteAddress + ":" + juce::String (remotePort));
            }
        }
    xsetProcessRequest (false);
}
