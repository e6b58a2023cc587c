/*
 * Hands out IO buffer numbers from number sets, always the lowest free number in a range. Log
 * lines begin with the class name the pool was built with.
 */
#include "ids/XIOBufferIDPool.h"
#include "foundation/XLogger.h"

juce::uint16 XIOBufferIDPool::xnextOfKind (XIOBufferNumberSet& set, const XIOBufferRange& range, const char* exhaustedText)
{
    juce::uint16 number = 0;
    if (! set.XfindLowestFree (range, number))
    {
        XLogger::Xlog (XLOG_ERROR, exhaustedText);
        return C_invalidID;
    }
    set.XaddNumber (number);
    return number;
}

juce::uint16 XIOBufferIDPool::XgetNextIOBufferID()
{
    juce::uint16 number = 0;
    if (! genericSet.XfindLowestFree (XIOBufferRange::XfromBounds (genericStart, C_lastGenericID), number))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (logName) + "::XgetNextIOBufferID: Object ID exceed maximum count");
        return C_invalidID;
    }
    genericSet.XaddNumber (number);
    return number;
}

juce::uint16 XIOBufferIDPool::XgetLargestIOBufferID()
{
    juce::uint16 number = 0;
    if (! genericSet.XfindLowestFree (XIOBufferRange::XfromBounds (genericStart, C_lastGenericID), number))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (logName) + "::XgetLargestIOBufferID: Object ID exceed maximum count");
        return C_invalidID;
    }
    // Returns one below the lowest free generic number without taking it; e.g. with a start of 100
    // and 100 to 104 taken, it gives 104.
    return (juce::uint16) (number - 1);
}

void XIOBufferIDPool::XreleaseIOBufferID (juce::uint16 number)
{
    // Unknown numbers are ignored; removing a number lowers the set's search start, so the freed
    // number is found next.
    if (genericSet.XcontainsNumber (number))
        genericSet.XremoveNumber (number);
}
