#pragma once
#include "foundation/XJuceHeaders.h"

class XGenericMessageDescription;

// One message of a protocol's start or periodic list: which message, its period, the offset
// before its first send and the gap after it. -1 marks a number that was not given.
class XGenericOutgoingMessageDescription
{
public:
    XGenericOutgoingMessageDescription() = default;

    // MESSAGE_ID, PERIODIC_TIME, MSG_START_OFFSET, MSG_SEND_GAP (each -1 when absent).
    void XloadXML (const juce::XmlElement* element);
    // One OUT_MESSAGE element; a number of -1 is not written.
    bool XupdateXML (juce::FileOutputStream* stream) const;

    // The protocol's message with messageID; null when there is none. Not owned.
    XGenericMessageDescription* message = nullptr;
    juce::int32 messageID = -1;
    juce::int32 periodicTime = -1;
    juce::int32 startOffset = -1;
    juce::int32 sendGap = -1;
};
