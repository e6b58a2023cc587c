#include "containers/XUnique16BitID.h"
#include "foundation/XLogger.h"

juce::uint16 XUnique16BitID::XnextID (const void* object)
{
    for (juce::HashMap<int, juce::uint16>::Iterator it (releasedIDs); it.next();)
    {
        const auto id = it.getValue();
        if (id == 0)
            continue;
        releasedIDs.remove (it.getKey());
        usedIDs.set ((int) id, object);
        lastID = juce::jmax (lastID, id);
        return id;
    }

    // Every ID taken: none left, without a walk over the whole range for each further object.
    const int taken = usedIDs.size() - (usedIDs.contains (0) ? 1 : 0) - (usedIDs.contains (C_maxID + 1) ? 1 : 0);
    if (taken >= (int) C_maxID)
        return 0;

    // Upwards from the last one handed out; then, so that one high ID read from a file does
    // not use up the range, the IDs below it.
    auto take = [this, object] (int first, int last) -> juce::uint16
    {
        for (int id = first; id <= last; ++id)
        {
            if (! usedIDs.contains (id))
            {
                usedIDs.set (id, object);
                lastID = (juce::uint16) id;
                return (juce::uint16) id;
            }
        }
        return 0;
    };
    if (const auto id = take (juce::jmax (1, (int) lastID), (int) C_maxID))
        return id;
    return take (1, juce::jmin ((int) lastID, (int) C_maxID + 1) - 1);
}

bool XUnique16BitID::XaddID (juce::uint16 id, const void* object)
{
    if (usedIDs.contains ((int) id))
    {
        if (usedIDs[(int) id] == object)
            return true;
        XLogger::Xlog (XLOG_ERROR, "XUnique16BitID::XaddID: Duplicate ID already exists ID=\"" + juce::String ((int) id)
                                       + "\"");
        return false;
    }
    usedIDs.set ((int) id, object);
    releasedIDs.remove ((int) id);
    lastID = juce::jmax (lastID, id);
    return true;
}

void XUnique16BitID::XreleaseID (juce::uint16 id, const void* object)
{
    if (! usedIDs.contains ((int) id) || usedIDs[(int) id] != object)
        return;
    usedIDs.remove ((int) id);
    if (! releasedIDs.contains ((int) id))
        releasedIDs.set ((int) id, id);
}

void XUnique16BitID::XclearAll()
{
    usedIDs.clear();
    releasedIDs.clear();
    lastID = 1;
}
