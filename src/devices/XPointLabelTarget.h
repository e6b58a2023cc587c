#pragma once
#include "model/XIO.h"

// The point of a device whose label a label change names: the entry at the point's number in
// the device's input or output list, or, by ordinal, the point-number-th entry of the point's
// IO type and direction. Null for an in/out point or no such entry.
inline XIO* XfindPointLabelTarget (const juce::Array<XIO*>& inputs, const juce::Array<XIO*>& outputs, const XIO& io,
                                   bool byOrdinal)
{
    if (io.ioBehavior != VELMAR_IO_INPUT && io.ioBehavior != VELMAR_IO_OUTPUT)
        return nullptr;
    const auto& list = io.ioBehavior == VELMAR_IO_INPUT ? inputs : outputs;
    if (! byOrdinal)
        return juce::isPositiveAndBelow (io.pointNumber, list.size()) ? list[io.pointNumber] : nullptr;
    int ordinal = 0;
    for (auto* entry : list)
    {
        if (entry == nullptr || entry->pointType != io.pointType || entry->ioBehavior != io.ioBehavior)
            continue;
        if (ordinal++ == io.pointNumber)
            return entry;
    }
    return nullptr;
}
