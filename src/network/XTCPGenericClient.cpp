/*
 * Sends messages and runs request-reply exchanges over connections whose messages follow a
 * caller-given XMessageFraming, on top of XTCPStreamClient's pool. Every method borrows a
 * connection through xgetConnectionBase, does its work and hands the connection back with
 * xreleaseConnection, also after a failure. The exchange holds the connection's socketLock across
 * both the request and the framed read, so no other send comes between them.
 */
#include "network/XTCPGenericClient.h"
#include "foundation/XLogger.h"

XTCPGenericClient::XTCPGenericClient() : XTCPStreamClient ("XTCPGenericClient") {}

XTCPStreamClientConnection* XTCPGenericClient::xgetConnection (juce::String& ip, int port, const XMessageFraming* framing,
                                                               bool closeWhenIdle, bool createIfMissing, bool& connectTried)
{
    return xgetConnectionBase (ip, port, framing, true, closeWhenIdle, createIfMissing, connectTried);
}

bool XTCPGenericClient::XsendMessage (juce::String& ip, int port, const XMessageFraming* framing, bool closeWhenIdle,
                                      void* data, unsigned size)
{
    bool connectTried = false;
    auto* connection = xgetConnection (ip, port, framing, closeWhenIdle, true, connectTried);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }
    const bool ok = connection->XsendMessage (data, size);
    xreleaseConnection (connection);
    return ok;
}

// The startup messages go out only when connectTried was set on this borrow; otherwise it returns
// true without sending. A missing size sends 0 bytes, and a failed message does not stop the rest.
// gapsMs[n] is a sleep between message n and n + 1, never after the last.
bool XTCPGenericClient::XsendStartupMessage (juce::String& ip, int port, const XMessageFraming* framing, bool closeWhenIdle,
                                             const juce::Array<void*>& messages, const juce::Array<unsigned>& sizes,
                                             const juce::Array<int>& gapsMs)
{
    bool connectTried = false;
    auto* connection = xgetConnection (ip, port, framing, closeWhenIdle, true, connectTried);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClient->XsendStartupMessage: Failed to get connection! Aborted!");
        return false;
    }
    bool ok = true;
    if (connectTried)
    {
        for (int n = 0; n < messages.size(); ++n)
        {
            const unsigned size = n < sizes.size() ? sizes[n] : 0u;
            if (! connection->XsendMessage (messages[n], size))
                ok = false;
            if (n < gapsMs.size() && gapsMs[n] > 0 && n < messages.size() - 1)
                juce::Thread::sleep (gapsMs[n]);
        }
    }
    xreleaseConnection (connection);
    return ok;
}

int XTCPGenericClient::XsendMessageAndGetReply (juce::String& ip, int port, const XMessageFraming* framing, bool closeWhenIdle,
                                                void* request, unsigned requestSize, juce::uint8* reply, unsigned replyCapacity)
{
    bool connectTried = false;
    auto* connection = xgetConnection (ip, port, framing, closeWhenIdle, true, connectTried);
    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
        return -1;
    }
    // Stays -1 when the connection is inactive or the send failed. Any negative read result is
    // also set to -1, with the connection dropped.
    int result = -1;
    {
        const juce::ScopedLock sl (connection->socketLock);
        if (! connection->active)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessageAndGetReply: Connective already inactive. Waiting for cleanup");
        }
        else if (! connection->XsendMessage (request, requestSize))
        {
            connection->xinactivate();
            XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
        }
        else
        {
            try
            {
                result = connection->xreadFramedMessage (reply, replyCapacity, replyTimeoutMs);
                if (result < 0)
                {
                    connection->xinactivate();
                    XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");
                    result = -1;
                }
            }
            catch (...)
            {
                connection->xinactivate();
                XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
                result = -1;
            }
        }
    }
    xreleaseConnection (connection);
    return result;
}

// Borrowed with createIfMissing false, so an address with no connection is left alone. The
// connection is only marked inactive here, not closed.
void XTCPGenericClient::XreleaseConnection (juce::String& ip, int port, const XMessageFraming* framing)
{
    bool connectTried = false;
    if (auto* connection = xgetConnection (ip, port, framing, true, false, connectTried))
    {
        connection->active = false;
        xreleaseConnection (connection);
    }
}
