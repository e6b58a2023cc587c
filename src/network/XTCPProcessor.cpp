/*
 * Runs the reader thread of one accepted TCP connection and cuts its byte stream into messages by
 * one of four framings: length-and-end-byte frames, start-to-stop-byte messages, messages from the
 * first non-stop byte to a stop byte, or one message per read. Each reader loops while xshouldRun
 * holds, gets bytes through xreadAttempt, passes each message to xdeliverMessage, which calls the
 * process listeners and writes their reply, and then calls xbufferUpkeep so grown buffers shrink
 * later. Ending a connection goes through xwakeReader, which sets closed and shuts the socket down
 * so that a sleeping read wakes. Server sends hold the processor with xholdForSend, and the
 * destructor waits until every hold is released.
 */
#include "network/XTCPProcessor.h"
#include "foundation/XAssertionHook.h"
#include "network/XNetworkLimits.h"
#include "network/XNetworkFraming.h"
#include "network/XSocketIO.h"
#include "foundation/XLogger.h"
#include <cstring>

XTCPProcessor::XTCPProcessor (std::unique_ptr<juce::StreamingSocket> s, XServerProcessListener* listener)
    : juce::Thread ("TCP Processor Thread")
{
    const juce::ScopedLock sl (processorLock);
    socket = std::move (s);
    port = socket != nullptr ? socket->getPort() : 0;
    connectionID = -1;
    // Open from the start, so that a tick between acceptance and the start of the reader
    // does not retire the connection; a processor without a socket is closed.
    closed = (socket == nullptr);
    busy = false;
    idleTime = 0;
    processListeners.Xadd (listener);
    // Listeners may grow this buffer; xbufferUpkeep brings it back to this base size.
    replyBuffer.setSize (XNetworkFraming::C_baseBufferSize, true);
    // Caps each wait of xreadAttempt at C_longestReadWaitMs, so a reader rechecks xshouldRun at
    // least that often even when nothing wakes it.
    if (socket != nullptr)
        XSocketIO::XsetReadWait (socket->getRawSocketHandle(), C_longestReadWaitMs);
}

void XTCPProcessor::xstopReader()
{
    // The exit flag is set before the socket is shut down, so the woken reader finds xshouldRun
    // false and leaves its loop instead of reading again.
    signalThreadShouldExit();
    xwakeReader();
    waitForThreadToExit (-1);
}

void XTCPProcessor::xwakeReader()
{
    const juce::ScopedLock sl (processorLock);
    // closed makes xshouldRun false, the shut-down wakes a read blocked on the handle, and notify
    // ends a wait() in xreadAttempt.
    closed = true;
    if (socket != nullptr)
        XSocketIO::XshutDown (socket->getRawSocketHandle());
    notify();
}

void XTCPProcessor::xholdForSend()
{
    const std::lock_guard<std::mutex> hold (sendHoldMutex);
    ++sendHolds;
}

void XTCPProcessor::xreleaseAfterSend()
{
    // Notified under the mutex: the destructor cannot go on before this call has let go.
    const std::lock_guard<std::mutex> hold (sendHoldMutex);
    --sendHolds;
    sendHoldsReleased.notify_all();
}

XTCPProcessor::~XTCPProcessor()
{
    // Each derived destructor has already stopped the thread; this call then finds it stopped and
    // returns.
    xstopReader();
    {
        // The socket is shut down: a send under way fails at once and lets go.
        std::unique_lock<std::mutex> hold (sendHoldMutex);
        sendHoldsReleased.wait (hold, [this] { return sendHolds == 0; });
    }
    // Taken because xwakeReader reads the socket pointer under the same lock.
    const juce::ScopedLock sl (processorLock);
    if (socket != nullptr && socket->isConnected())
        socket->close();
    socket.reset();
}

juce::String XTCPProcessor::XgetPeerAddress() const
{
    return socket != nullptr ? socket->getHostName() : juce::String();
}

bool XTCPProcessor::xshouldRun() const
{
    // Callers of xreadAttempt rely on this check for a non-null socket, since xreadAttempt does
    // not test for null itself.
    return ! threadShouldExit() && ! closed && socket != nullptr && socket->isConnected();
}

int XTCPProcessor::xreadAttempt (void* destination, int maxBytes)
{
    // A lost socket is marked closed; a request for no bytes on a live socket waits C_readPollMs
    // (or until notify) so the caller does not spin.
    if (maxBytes <= 0 || ! socket->isConnected())
    {
        if (! socket->isConnected())
            closed = true;
        else if (! closed)
            wait (XNetworkFraming::C_readPollMs);
        return 0;
    }
    // Asleep until bytes arrive; a retirement or a stop shuts the socket down, which wakes it.
    const int got = XSocketIO::XreadWaiting (socket->getRawSocketHandle(), destination, maxBytes);
    if (got > 0)
        return got;
    // Readable without bytes: the peer has gone; the connection has ended.
    if (got == XSocketIO::C_ended)
        closed = true;
    // Any other result returns 0 with the connection left open; the caller rechecks xshouldRun.
    return 0;
}

void XTCPProcessor::xsetIdleZero()
{
    const juce::ScopedLock sl (processorLock);
    idleTime = 0;
}

void XTCPProcessor::xrefuseOversized (juce::uint64 size)
{
    XLogger::Xlog (XLOG_ERROR, juce::String (xreaderName()) + "->run: Message of " + juce::String (size)
                                   + " bytes exceeds the maximum of " + juce::String (XNetworkLimits::C_maxMessageSize)
                                   + " bytes. Dropping connection from " + XgetPeerAddress());
    // Stops the reader's loop after its current step; the server retires it at the next accept or
    // tick.
    closed = true;
}

void XTCPProcessor::xdeliverMessage (juce::MemoryBlock& message, unsigned size)
{
    // Stays 0 unless a listener sets it, so no reply is written when none answers.
    unsigned replySize = 0;
    unsigned char flag = 0;
    const auto replyCapacityBefore = replyBuffer.getSize();

    // While busy is set the server's timer does not age the connection, however long the listeners
    // take.
    busy = true;
    try
    {
        // Every listener gets the same reply buffer and size pointer, so the last one to set
        // replySize decides the reply.
        processListeners.XcallReverse ([&] (XServerProcessListener& l)
                                       { l.XincomingTCPMessageHandler (connectionID, message, size, replyBuffer, &replySize, &flag); });
    }
    catch (...)
    {
        replySize = 0;
        XLogger::Xlog (XLOG_ERROR, juce::String (xreaderName()) + "->run: Exception in Message Processing");
    }
    busy = false;
    xsetIdleZero();

    // A listener that resized the reply buffer starts a ten-message countdown, after which
    // xbufferUpkeep restores the base size.
    if (replyBuffer.getSize() != replyCapacityBefore)
        replyCountdown = 10;

    // Written at once; a reply larger than the socket's send buffer waits for room.
    if (replySize >= 1 && replySize <= replyBuffer.getSize() && socket->isConnected())
        XSocketIO::XwriteAll (socket->getRawSocketHandle(), replyBuffer.getData(), (int) replySize, 3000);
}

void XTCPProcessor::xbufferUpkeep (juce::MemoryBlock& readBuffer, int& readCountdown, int bytesHeld)
{
    // Runs once per delivered message; -1 means no shrink is pending. Example: a 9000-byte frame
    // grows the read buffer and sets readCountdown to 10; ten messages later the buffer shrinks to
    // the base size, unless more than that many bytes are still held, in which case the count
    // restarts at 10.
    if (readCountdown != -1 && --readCountdown <= 0)
    {
        if (readBuffer.getSize() > (size_t) XNetworkFraming::C_baseBufferSize && bytesHeld > XNetworkFraming::C_baseBufferSize)
        {
            readCountdown = 10;
        }
        else
        {
            if (readBuffer.getSize() > (size_t) XNetworkFraming::C_baseBufferSize)
                readBuffer.setSize (XNetworkFraming::C_baseBufferSize);
            readCountdown = -1;
        }
    }
    if (replyCountdown != -1 && --replyCountdown <= 0)
    {
        if (replyBuffer.getSize() > (size_t) XNetworkFraming::C_baseBufferSize)
            replyBuffer.setSize (XNetworkFraming::C_baseBufferSize);
        replyCountdown = -1;
    }
}

//==============================================================================
XTCPKalimbreProcessor::XTCPKalimbreProcessor (std::unique_ptr<juce::StreamingSocket> s, XServerProcessListener* listener)
    : XTCPProcessor (std::move (s), listener)
{
    // Replaces the base-size reply buffer made by the base constructor with 2048 bytes.
    replyBuffer.setSize (2048, true);
}

void XTCPKalimbreProcessor::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPKalimbreProcessor->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }
    // closed is false since construction; a retirement before the start is kept.

    juce::MemoryBlock buffer (2048, true);
    int countdown = -1;
    size_t held = 0;

    // Reads until 'wanted' bytes are held, asking each time for exactly the missing bytes.
    auto fill = [&] (size_t wanted)
    {
        while (held < wanted && xshouldRun())
        {
            const int got = xreadAttempt (static_cast<juce::uint8*> (buffer.getData()) + held, (int) (wanted - held));
            if (got > 0)
            {
                held += (size_t) got;
                xsetIdleZero();
            }
        }
        // False only when xshouldRun turned false first; each caller then leaves the main loop.
        return held >= wanted;
    };

    while (xshouldRun())
    {
        // A fresh read takes as much as the buffer holds, so several frames may arrive at once;
        // the later ones stay as held bytes.
        if (held == 0)
        {
            const int got = xreadAttempt (buffer.getData(), (int) buffer.getSize());
            if (got <= 0)
                continue;
            held = (size_t) got;
        }
        auto* bytes = static_cast<juce::uint8*> (buffer.getData());
        // Without the start byte at the front, every held byte is dropped, any frame behind them
        // included, and reading starts over.
        if (bytes[0] != XNetworkFraming::C_kalimbreStartByte)
        {
            held = 0;
            continue;
        }
        if (! fill (3))
            break;

        // The length is big-endian in bytes 1 and 2. Example: 0x00 0x0A gives L = 10, a 12-byte
        // frame whose end byte is at index 11.
        juce::uint64 length = ((juce::uint64) bytes[1] << 8) | bytes[2];
        // Both length bytes at 0xFF mark the extended header: the length is then the big-endian
        // 32-bit value in bytes 21 to 24, so 25 bytes must be held first.
        if (bytes[1] == 0xFF && bytes[2] == 0xFF)
        {
            if (! fill (25))
                break;
            length = ((juce::uint64) bytes[21] << 24) | ((juce::uint64) bytes[22] << 16)
                   | ((juce::uint64) bytes[23] << 8) | (juce::uint64) bytes[24];
        }

        const juce::uint64 frameSize = length + 2;
        // Checked before the buffer grows, so a bad length never makes it allocate past the cap.
        if (frameSize > XNetworkLimits::C_maxMessageSize)
        {
            xrefuseOversized (frameSize);
            break;
        }
        if (frameSize > buffer.getSize())
        {
            // Grown to exactly the frame size, keeping the held bytes; the countdown shrinks it
            // again ten messages later.
            buffer.setSize ((size_t) frameSize, false);
            countdown = 10;
        }
        if (! fill ((size_t) frameSize))
            break;

        // Fetched again because the resize may have moved the data.
        bytes = static_cast<juce::uint8*> (buffer.getData());
        // A missing end byte drops the whole buffer, and the reader resynchronises at the next
        // read that starts with the start byte.
        if (bytes[length + 1] != XNetworkFraming::C_kalimbreEndByte)
        {
            held = 0;
            continue;
        }

        xsetIdleZero();
        // Listeners get the buffer from index 0 with L as the size.
        xdeliverMessage (buffer, (unsigned) length);

        // Listeners get the buffer by reference and may shrink it; clamping held keeps the move
        // below inside it.
        held = juce::jmin (held, buffer.getSize());
        // Bytes past this frame belong to the next one and move to the front. Example: 30 held
        // bytes and a 12-byte frame leave 18 bytes at index 0.
        const size_t rest = held > frameSize ? held - (size_t) frameSize : 0;
        if (rest > 0)
            std::memmove (buffer.getData(), static_cast<juce::uint8*> (buffer.getData()) + frameSize, rest);
        held = rest;
        if (buffer.getSize() < (size_t) XNetworkFraming::C_baseBufferSize)
            buffer.setSize (XNetworkFraming::C_baseBufferSize, false);
        xbufferUpkeep (buffer, countdown, (int) held);
    }
    // Set on every way out, so the server retires the connection.
    closed = true;
}

//==============================================================================
XTCPOrvaneProcessor::XTCPOrvaneProcessor (std::unique_ptr<juce::StreamingSocket> s, XServerProcessListener* listener)
    : XTCPProcessor (std::move (s), listener)
{
}

void XTCPOrvaneProcessor::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (xreaderName()) + "->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }
    xrunTerminatedReader (false);
}

void XTCPOrvaneProcessor::xrunTerminatedReader (bool startAtFirstNonCR)
{
    // closed is false since construction; a retirement before the start is kept.

    juce::MemoryBlock buffer (XNetworkFraming::C_baseBufferSize, true);
    int countdown = -1;
    size_t held = 0;

    while (xshouldRun())
    {
        if (held == 0)
        {
            const int got = xreadAttempt (buffer.getData(), (int) buffer.getSize());
            if (got <= 0)
                continue;
            held = (size_t) got;
        }

        auto* bytes = static_cast<juce::uint8*> (buffer.getData());
        size_t start = 0;
        // The 3rd-party form skips the stop bytes left between messages and starts at the next
        // byte; the other form skips everything before the start byte.
        if (startAtFirstNonCR)
            while (start < held && bytes[start] == XNetworkFraming::C_orvaneStopByte)
                ++start;
        else
            while (start < held && bytes[start] != XNetworkFraming::C_orvaneStartByte)
                ++start;
        if (start >= held)
        {
            held = 0;
            continue;
        }
        // The message start is moved to index 0, which the stop search and the delivery both index
        // from.
        if (start > 0)
        {
            std::memmove (bytes, bytes + start, held - start);
            held -= start;
        }

        // Index 0 holds the message's first byte, so the search starts at 1.
        size_t searchFrom = 1;
        size_t end = 0;
        bool found = false;
        for (;;)
        {
            bytes = static_cast<juce::uint8*> (buffer.getData());
            for (size_t n = searchFrom; n < held; ++n)
                if (bytes[n] == XNetworkFraming::C_orvaneStopByte)
                {
                    end = n;
                    found = true;
                    break;
                }
            if (found || ! xshouldRun())
                break;
            // Bytes already searched are not searched again. Example: 100 bytes held with no stop
            // byte make the next search start at index 100.
            searchFrom = juce::jmax ((size_t) 1, held);

            // A full buffer doubles up to the message cap; a full buffer already at the cap with
            // no stop byte is reported as one byte over what is held, and the connection is
            // dropped.
            if (held == buffer.getSize())
            {
                if (buffer.getSize() >= XNetworkLimits::C_maxMessageSize)
                {
                    xrefuseOversized ((juce::uint64) held + 1);
                    break;
                }
                buffer.setSize (juce::jmin (buffer.getSize() * 2, (size_t) XNetworkLimits::C_maxMessageSize), false);
                countdown = 10;
            }
            // A read that brings no bytes sends the loop round again, and xshouldRun decides
            // whether to keep waiting.
            const int got = xreadAttempt (static_cast<juce::uint8*> (buffer.getData()) + held, (int) (buffer.getSize() - held));
            if (got > 0)
                held += (size_t) got;
        }
        // Reached only when the reader is stopping or the message was refused; the loop condition
        // then ends the reader.
        if (! found)
        {
            held = 0;
            continue;
        }

        // The size includes the stop byte. Example: ESC at 0 and CR at 5 deliver 6 bytes, and the
        // bytes from index 6 move to the front.
        xdeliverMessage (buffer, (unsigned) (end + 1));

        held = juce::jmin (held, buffer.getSize());
        const size_t rest = held > end + 1 ? held - (end + 1) : 0;
        if (rest > 0)
            std::memmove (buffer.getData(), static_cast<juce::uint8*> (buffer.getData()) + end + 1, rest);
        held = rest;
        if (buffer.getSize() < (size_t) XNetworkFraming::C_baseBufferSize)
            buffer.setSize (XNetworkFraming::C_baseBufferSize, false);
        xbufferUpkeep (buffer, countdown, (int) held);
    }
    closed = true;
}

//==============================================================================
XTCPOrvane3rdPartyControlProcessor::XTCPOrvane3rdPartyControlProcessor (std::unique_ptr<juce::StreamingSocket> s, XServerProcessListener* listener)
    : XTCPOrvaneProcessor (std::move (s), listener)
{
}

void XTCPOrvane3rdPartyControlProcessor::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (xreaderName()) + "->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }
    xrunTerminatedReader (true);
}

//==============================================================================
XTCPControllerProcessor::XTCPControllerProcessor (std::unique_ptr<juce::StreamingSocket> s, XServerProcessListener* listener)
    : XTCPProcessor (std::move (s), listener)
{
}

void XTCPControllerProcessor::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    if (socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPControllerProcessor->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }
    // closed is false since construction; a retirement before the start is kept.
    juce::MemoryBlock buffer (XNetworkFraming::C_baseBufferSize, true);
    while (xshouldRun())
    {
        // A listener may have resized the buffer; each read starts again from the base size,
        // zero-filled.
        if (buffer.getSize() != (size_t) XNetworkFraming::C_baseBufferSize)
            buffer.setSize (XNetworkFraming::C_baseBufferSize, true);
        // Whatever one read returns is one message, so a message split over two reads reaches
        // listeners as two messages.
        const int got = xreadAttempt (buffer.getData(), XNetworkFraming::C_baseBufferSize);
        if (got > 0)
            xdeliverMessage (buffer, (unsigned) got);
    }
    closed = true;
}
