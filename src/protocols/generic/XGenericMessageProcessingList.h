#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/generic/XGenericMessage.h"

class XGenericProtocolDescription;
class XDSPGenericParameterID;

// The prepared messages of one generic device for one purpose (messages to interpret, start
// messages or periodic messages) with their timing, counted in passes of the service loop.
// The busy and removal flags belong to the service and are changed under its lock.
class XGenericMessageProcessingList
{
public:
    XGenericMessageProcessingList (XGenericProtocolDescription* description, const juce::String& address, int port, int localPort);
    ~XGenericMessageProcessingList();

    // Takes the message over with its timing; a null message, or one made from a message
    // description the list already holds, is dropped.
    void XaddProcessingMessage (XGenericMessage* message, int periodTime, int startOffset, int sendGap);
    // Advances message index by one pass and says whether it is due.
    bool XisTimeout (int index);

    int XgetNumMessages() const { return messages.size(); }

    // One pass of the service loop, as the timing counts it (not measured).
    static constexpr int C_passMs = 200;

    juce::OwnedArray<XGenericMessage> messages;
    juce::Array<const unsigned char*> buffers;
    juce::Array<unsigned> lengths;
    std::unique_ptr<XDSPGenericParameterID> parameterID;
    XGenericProtocolDescription* description = nullptr;
    juce::String address;
    int port = 0;
    int localPort = 0;
    bool removal = false;
    bool busy = false;
    juce::Array<int> periodTimes;
    juce::Array<int> startOffsets;
    juce::Array<int> elapsedTimes;
    juce::Array<int> sendGaps;

    JUCE_DECLARE_NON_COPYABLE (XGenericMessageProcessingList)
};
