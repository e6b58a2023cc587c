/*
 * Allocates IDs by first reusing a released non-zero ID, then scanning up from nextID past IDs
 * still in use. 0xFFFFFFFF is never handed out, and 0 means no ID is left.
 */
#include "ids/XUnique32BitID.h"

juce::uint32 XUnique32BitID::XnextID (void* object)
{
    if (releasedIDs.size() > 0)
    {
        juce::uint32 reused = 0;
        for (juce::HashMap<juce::int32, juce::uint32>::Iterator it (releasedIDs); it.next();)
            if (it.getValue() != 0)
            {
                reused = it.getValue();
                break;
            }
        if (reused != 0)
        {
            releasedIDs.remove ((juce::int32) reused);
            usedIDs.set ((juce::int32) reused, object);
            // Raising nextID keeps later fresh scans from starting below a reused ID.
            if (nextID < reused)
                nextID = reused;
            return reused;
        }
    }

    juce::uint32 id = nextID;
    if (id == 0xFFFFFFFFu)
        return 0;
    while (usedIDs.contains ((juce::int32) id))
        if (++id == 0xFFFFFFFFu)
            return 0;

    usedIDs.set ((juce::int32) id, object);
    nextID = id;
    return id;
}

void XUnique32BitID::XreleaseID (juce::uint32 id)
{
    usedIDs.remove ((juce::int32) id);
    if (! releasedIDs.contains ((juce::int32) id))
        releasedIDs.set ((juce::int32) id, id);
}
