/*
 * Keeps the prepared messages of one list together with their timing, where one index across
 * messages, buffers, lengths, periodTimes, startOffsets, elapsedTimes and sendGaps names the same
 * message. XaddProcessingMessage appends to every one of these arrays at once, so they stay the
 * same size. The service calls XisTimeout once per pass for each index to learn whether that
 * message is due.
 */
#include "protocols/generic/XGenericMessageProcessingList.h"
#include "ids/XDSPGenericParameterID.h"

XGenericMessageProcessingList::XGenericMessageProcessingList (XGenericProtocolDescription* d, const juce::String& a, int p, int local)
    : description (d), address (a), port (p), localPort (local)
{
}

XGenericMessageProcessingList::~XGenericMessageProcessingList() = default;

void XGenericMessageProcessingList::XaddProcessingMessage (XGenericMessage* message, int periodTime, int startOffset, int sendGap)
{
    // Taking ownership first means a null message or a duplicate that is turned away is deleted
    // when the function returns, rather than leaked.
    std::unique_ptr<XGenericMessage> owned (message);
    if (owned == nullptr)
        return;
    for (auto* held : messages)
        if (held->XgetDescription() == owned->XgetDescription())
            return;

    unsigned length = 0;
    // The pointer is taken now, so it shows whatever the message last built: null with length 0 if
    // it was never built.
    buffers.add (owned->XgetMessageBuffer (length));
    lengths.add (length);
    messages.add (owned.release());
    periodTimes.add (periodTime);
    startOffsets.add (startOffset);
    sendGaps.add (sendGap);
    // Periodic messages start part-way through a period so that the first send lands after the
    // offset. For example, period 1000 and offset 400 start at 600; after two 200 ms passes the
    // count reaches 1000, which is 400 ms. Without an offset the count starts at the full period,
    // so the first pass is already due.
    if (periodTime >= 1)
        elapsedTimes.add (startOffset >= 1 ? periodTime - startOffset : periodTime);
    else
        elapsedTimes.add (0);
}

// A periodic message is due each time its count reaches the period, and the count then starts
// again from 0. A message with only an offset is due once, on the first pass whose count is
// strictly past the offset (offset 400 fires on the third pass), and the offset then becomes -1 so
// it never fires again. A message with neither is never due.
bool XGenericMessageProcessingList::XisTimeout (int index)
{
    if (! juce::isPositiveAndBelow (index, messages.size()))
        return false;
    const int period = periodTimes[index];
    const int offset = startOffsets[index];
    if (period >= 1)
    {
        elapsedTimes.set (index, elapsedTimes[index] + C_passMs);
        if (elapsedTimes[index] < period)
            return false;
        elapsedTimes.set (index, 0);
        return true;
    }
    if (offset >= 1)
    {
        elapsedTimes.set (index, elapsedTimes[index] + C_passMs);
        if (elapsedTimes[index] <= offset)
            return false;
        elapsedTimes.set (index, 0);
        startOffsets.set (index, -1);
        return true;
    }
    return false;
}
