#pragma once
#include "foundation/XJuceHeaders.h"

// Inserts an entry into a list in ascending order, at the place a halving search from both
// ends gives: compare (a, b) answers below, at or above 0 as a sorts before, with or after b.
// An entry equal to the one at the lower end of the search goes right after it, so entries
// that compare equal keep no fixed order among themselves; the list stays sorted.
template <typename Entry, typename Compare>
void XinsertSorted (juce::Array<Entry*>& list, Entry* entry, Compare compare)
{
    int first = 0;
    int last = list.size();
    while (first < last)
    {
        if (compare (entry, list.getUnchecked (first)) == 0)
        {
            ++first;
            break;
        }
        const int half = first + (last - first) / 2;
        if (half == first)
        {
            if (compare (entry, list.getUnchecked (half)) >= 0)
                ++first;
            break;
        }
        if (compare (entry, list.getUnchecked (half)) >= 0)
            first = half;
        else
            last = half;
    }
    list.insert (first, entry);
}
