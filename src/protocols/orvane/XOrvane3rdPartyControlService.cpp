/*
 * Serves 3rd-party controllers. TCP connection events and messages arrive through the
 * server-listener handlers. Under the lock, each new processor gets a unique ID that is stored on
 * the processor and in the connection map, and listeners are told of each created and removed
 * connection. For each message, all listeners write into one 1024-byte stack buffer, and the reply
 * length they leave decides what is copied out. The thread itself only waits until it is stopped.
 */
#include "protocols/orvane/XOrvane3rdPartyControlService.h"
#include "foundation/XAssertionHook.h"
#include "network/XTCPProcessor.h"
#include "foundation/XLogger.h"
#include "foundation/XSharedListenerList.h"
#include <cstring>

XOrvane3rdPartyControlService::XOrvane3rdPartyControlService() : juce::Thread ("Orvane 3rd Party Control Service") {}

XOrvane3rdPartyControlService::~XOrvane3rdPartyControlService()
{
    // Setting stopFlag first ends run's loop at its next wake; stopThread also asks the thread to
    // exit and waits up to 10000 ms.
    stopFlag = true;
    stopThread (10000);
}

void XOrvane3rdPartyControlService::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    stopFlag = false;
    // The loop wakes every 100 ms, or on notify from XstopService, to recheck both exit
    // conditions.
    while (! threadShouldExit() && ! stopFlag)
        wait (100);
}

void XOrvane3rdPartyControlService::XaddListener (XOrvane3rdPartyControlListener* listener)
{
    listeners.Xadd (listener);
}

void XOrvane3rdPartyControlService::XremoveListener (XOrvane3rdPartyControlListener* listener)
{
    listeners.Xremove (listener);
}

template <typename Function>
void XOrvane3rdPartyControlService::xforEachListener (Function&& function)
{
    // Adapts the reference-based listener list to callbacks that take a pointer; listeners are
    // called through XcallReverse.
    listeners.XcallReverse ([&function] (XOrvane3rdPartyControlListener& l) { function (&l); });
}

int XOrvane3rdPartyControlService::XgetConnectionCount() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}

void XOrvane3rdPartyControlService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    const juce::ScopedLock sl (lock);
    if (processor == nullptr)
        return;
    // A processor already in the map is rejected, so one processor never holds two IDs; the scan
    // is linear in the number of connections.
    for (juce::HashMap<int, XTCPProcessor*>::Iterator it (connections); it.next();)
        if (it.getValue() == processor)
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvane3rdPartyControlService::XtcpConnectionCreatedHandler: duplicate TCP connection detected. ignore this new one!");
            return;
        }
    // An ID of 0 or less, or one already in the map, counts as no ID available; the connection is
    // then neither registered nor announced.
    const int id = (int) connectionIDs.XnextID (processor);
    if (id <= 0 || connections.contains (id))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvane3rdPartyControlService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
        return;
    }
    // The ID is stored on the processor so that the removal handler can find the map entry from
    // the processor alone.
    processor->XsetConnectionID (id);
    connections.set (id, processor);
    // Listeners are told while the lock is still held.
    xforEachListener ([id] (XOrvane3rdPartyControlListener* l) { l->X3rdPartyConnectionCreatedHandler ((juce::uint32) id); });
}

void XOrvane3rdPartyControlService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int)
{
    const juce::ScopedLock sl (lock);
    if (processor == nullptr)
        return;
    const int id = processor->XgetConnectionID();
    // Only the connection that holds the ID gives it back.
    if (id <= 0 || ! connections.contains (id) || connections[id] != processor)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
        return;
    }
    // The ID is released and listeners are told before the map entry goes, all under the same
    // lock.
    connectionIDs.XreleaseID ((juce::uint32) id);
    xforEachListener ([id] (XOrvane3rdPartyControlListener* l) { l->X3rdPartyConnectionRemovedHandler ((juce::uint32) id); });
    connections.remove (id);
}

void XOrvane3rdPartyControlService::XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                                        juce::MemoryBlock& reply, unsigned* replySize, unsigned char*)
{
    // replySize may be null; a local then takes the writes, so the code below needs no null
    // checks.
    unsigned dummy = 0;
    if (replySize == nullptr)
        replySize = &dummy;
    *replySize = 0;
    // size is clamped to the block, so listeners never read past it; for example, size 200 on a
    // 150-byte block gives 150.
    size = juce::jmin (size, (unsigned) message.getSize());
    juce::uint8 buffer[C_replyBufferSize];
    unsigned replyLength = 0;
    const auto* data = static_cast<const juce::uint8*> (message.getData());
    // Every listener gets the same buffer and the same replyLength, so a later listener can
    // overwrite an earlier one's reply; the lock is not taken here.
    xforEachListener ([&] (XOrvane3rdPartyControlListener* l)
                      { l->X3rdPartyMessageHandler ((juce::uint32) connectionID, data, size, buffer, C_replyBufferSize, replyLength); });
    // A claimed length over the buffer size is refused, and replySize stays 0.
    if (replyLength > C_replyBufferSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvane3rdPartyControlService::XtcpMessageHandler: reply message larger than provided buffer");
        return;
    }
    if (replyLength == 0)
        return;
    // The reply block only grows; any extra bytes beyond replyLength stay, and replySize tells the
    // caller how many bytes count.
    if (reply.getSize() < replyLength)
        reply.setSize (replyLength);
    std::memcpy (reply.getData(), buffer, replyLength);
    *replySize = replyLength;
}

// UDP messages are ignored by this service.
void XOrvane3rdPartyControlService::XudpMessageHandler (juce::MemoryBlock&, unsigned, unsigned char*) {}
