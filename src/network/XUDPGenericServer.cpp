/*
 * Reads datagrams on the server's own thread and keeps only those from the configured device
 * address. It cuts them into messages by the framing's frame type and hands each message to the
 * generic listeners, with no worker threads and no timer. The address and framing live under the
 * server's lock, and run copies them on every pass, so XsetGenericProtocol may change them while
 * it runs. Frame type 4 takes each datagram whole, 2 cuts at stop bytes and 1 between start and
 * stop bytes; any other type reads and drops.
 */
#include "network/XUDPGenericServer.h"
#include "foundation/XAssertionHook.h"
#include "network/XNetworkFraming.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

void XUDPGenericServer::XsetGenericProtocol (const juce::String& deviceAddress, const XMessageFraming* f)
{
    const juce::ScopedLock sl (serverLock);
    address = deviceAddress;
    framing = f;
    // Bytes held under the old framing are dropped.
    held = 0;
}

void XUDPGenericServer::XaddGenericListener (XGenericProtocolListener* listener)
{
    genericListeners.Xadd (listener);
}

int XUDPGenericServer::xreadFromDevice (void* destination, int maxBytes)
{
    juce::String sender;
    const int got = xreadAttempt (destination, maxBytes, &sender);
    if (got <= 0)
        return got;
    juce::String deviceAddress;
    {
        const juce::ScopedLock sl (serverLock);
        deviceAddress = address;
    }
    juce::uint8 expected[4], actual[4];
    // The two addresses are compared as four numeric bytes when both convert, otherwise as exact
    // text.
    const bool same = XUtility::XconvertStringToIPAddress (deviceAddress, expected) && XUtility::XconvertStringToIPAddress (sender, actual)
                        ? std::memcmp (expected, actual, sizeof (expected)) == 0
                        : deviceAddress == sender;
    return same ? got : 0;
}

void XUDPGenericServer::xdeliver (const juce::uint8* data, int size)
{
    // Listeners get their own copy of the bytes, so nothing they do reaches receiveBuffer.
    juce::HeapBlock<juce::uint8> copy ((size_t) size);
    std::memcpy (copy.get(), data, (size_t) size);

    juce::String deviceAddress;
    {
        const juce::ScopedLock sl (serverLock);
        deviceAddress = address;
    }
    try
    {
        // Every message carries the configured device address and this server's own port, not the
        // sender's port. An exception from a listener is logged and the message is skipped.
        genericListeners.XcallReverse ([&] (XGenericProtocolListener& l)
                                       { l.XgenericMessageHandler (VelmarControlTransportUDP, deviceAddress, port, copy.get(), (unsigned) size); });
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPGenericServer->run: Exception detected! Skipping message...");
    }
}

void XUDPGenericServer::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (! xbeginRun ("XUDPGenericServer", false))
        return;

    // Drops the first count bytes and moves the rest to the front; with 10 held and count 4, six
    // bytes move and held becomes 6.
    auto consume = [this] (int count)
    {
        const int rest = held - count;
        if (rest > 0)
            std::memmove (receiveBuffer, receiveBuffer + count, (size_t) rest);
        held = juce::jmax (0, rest);
    };

    // Set when bytes kept after a fragment must be searched on the next pass, even if no new
    // datagram comes.
    bool pendingSearch = false;
    while (xshouldRun())
    {
        int frameType = 0;
        juce::MemoryBlock startBytes, stopBytes;
        {
            const juce::ScopedLock sl (serverLock);
            if (framing != nullptr)
            {
                frameType = framing->XgetFrameType();
                startBytes.replaceAll (framing->XgetStartBytes(), (size_t) juce::jmax (0, framing->XgetStartBytesSize()));
                stopBytes.replaceAll (framing->XgetStopBytes(), (size_t) juce::jmax (0, framing->XgetStopBytesSize()));
            }
        }
        const auto* start = static_cast<const juce::uint8*> (startBytes.getData());
        const auto* stop = static_cast<const juce::uint8*> (stopBytes.getData());
        const int startSize = (int) startBytes.getSize();
        const int stopSize = (int) stopBytes.getSize();

        if (frameType == 4)
        {
            const int got = xreadFromDevice (receiveBuffer, C_bufferSize);
            held = 0;
            if (got > 0)
                xdeliver (receiveBuffer, got);
        }
        else if (frameType == 2)
        {
            const int got = xreadFromDevice (receiveBuffer + held, C_bufferSize - held);
            held += got;
            const int match = XNetworkFraming::XfindSequence (receiveBuffer, held, stop, stopSize);
            // A datagram without stop bytes is dropped along with everything held.
            if (match < 0)
            {
                held = 0;
                continue;
            }
            // The message runs from the front through position match; any bytes after it stay
            // held.
            juce::HeapBlock<juce::uint8> message ((size_t) match + 1);
            std::memcpy (message.get(), receiveBuffer, (size_t) match + 1);
            consume (match + 1);
            xdeliver (message.get(), match + 1);
        }
        else if (frameType == 1)
        {
            const int got = xreadFromDevice (receiveBuffer + held, C_bufferSize - held);
            // When nothing new arrives and no fragment is pending, whatever is held is dropped,
            // including any rest left after a delivered message.
            if (got <= 0 && ! pendingSearch)
            {
                held = 0;
                continue;
            }
            pendingSearch = false;
            held += juce::jmax (0, got);
            const int p = XNetworkFraming::XfindSequence (receiveBuffer, held, start, startSize);
            if (p < 0 || p + startSize > C_bufferSize - 1)
            {
                held = 0;
                continue;
            }
            const int e = XNetworkFraming::XfindSequence (receiveBuffer, held, stop, stopSize);
            if (e < 0)
            {
                // No stop bytes in this datagram: drop the fragment, keep what comes next.
                const int more = xreadFromDevice (receiveBuffer + held, C_bufferSize - held);
                if (more > 0)
                    std::memmove (receiveBuffer, receiveBuffer + held, (size_t) more);
                held = more > 0 ? more : 0;
                pendingSearch = held > 0;
                continue;
            }
            // Stop bytes ahead of the start are consumed. The rest is searched again only if a new
            // datagram comes.
            if (e < p)
            {
                consume (e + 1);
                continue;
            }
            // For a start at 2 and a stop at 9, ten bytes from position 2 are delivered, and the
            // ten bytes through position 9 are consumed.
            const int length = e - p + 1;
            juce::HeapBlock<juce::uint8> message ((size_t) length);
            std::memcpy (message.get(), receiveBuffer + p, (size_t) length);
            consume (e + 1);
            xdeliver (message.get(), length);
        }
        else
        {
            // No framing: read and discard so that datagrams do not pile up.
            xreadAttempt (receiveBuffer, C_bufferSize);
            held = 0;
        }
    }
    xendRun();
}
