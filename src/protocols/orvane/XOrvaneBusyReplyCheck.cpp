/*
 * Recognises the busy answer by narrowing step by step. The command must be Error, the buffer must
 * parse as a numeric message, and its first segment must target /Int/Error with a non-empty value.
 */
#include "protocols/orvane/XOrvaneBusyReplyCheck.h"
#include "protocols/orvane/XOrvaneMessage.h"

const XOrvaneBusyReplyCheck XOrvaneBusyReplyCheck::C_instance;

bool XOrvaneBusyReplyCheck::XisBusyReply (const void* reply, unsigned size) const
{
    const auto* bytes = static_cast<const juce::uint8*> (reply);
    if (XOrvaneMessage::XobtainValidateCommandID (bytes, size) != VelmarOrvaneCommandError)
        return false;
    XOrvaneNumericMessage message;
    if (! message.XinterpretMessageBuffer (bytes, size))
        return false;
    const juce::uint8* target = nullptr;
    const juce::uint8* value = nullptr;
    unsigned targetLength = 0, valueLength = 0;
    if (! message.XinterpretNextSegment (target, targetLength, value, valueLength))
        return false;
    if (XOrvaneMessage::XdetermineTargetID (target, targetLength) != XTARGET_INT_ERROR || value == nullptr || valueLength == 0)
        return false;
    unsigned length = 0;
    // The value is read up to its first zero byte or its length, whichever comes first, so "10"
    // followed by a terminator matches while "100" does not.
    while (length < valueLength && value[length] != 0)
        ++length;
    return length == 2 && value[0] == '1' && value[1] == '0';
}
