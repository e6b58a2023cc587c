/*
 * Sets each module's hop level, one above the largest hop count among its connected inputs (a
 * source has none, so it gets level 1), then compiles the modules downstream through the links of
 * its connected outputs. XassignIOBuffer later runs once per level, giving buffers to the points
 * of the modules on that level. The compile state fields of the header carry results between
 * calls: a module whose inputs are not all known yet returns false and is tried again.
 * XassignIOBuffer acts only after hopLevel is set and readyForAssignment holds.
 */
#include "modules/XCompilableComponent.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "foundation/XLogger.h"

// Hop levels and IO buffer assignment of one compile. The point walks go by the point counts
// and check every index against the point lists, which may hold another number of entries.

namespace
{
    // Null for an index outside the list or for a point that is not compilable, so callers need
    // only one null check.
    XCompilableIO* xcompilablePointAt (const juce::Array<XIO*>& list, int index)
    {
        return (index >= 0 && index < list.size()) ? dynamic_cast<XCompilableIO*> (list.getUnchecked (index)) : nullptr;
    }
}

bool XCompilableComponent::XcompileObject()
{
    // A module reached again through another link counts as done.
    if (compiled)
        return true;

    if (XisSource())
    {
        maxInputHop = 0;
        inputHopsKnown = true;
    }
    else if (! inputHopsKnown)
    {
        // The largest hop of the connected inputs is worked out once and kept, marked by
        // inputHopsKnown.
        maxInputHop = 0;
        inputHopsKnown = true;
        for (int i = 0; i < numInputs; ++i)
        {
            auto* point = xcompilablePointAt (inputPoints, i);
            if (point == nullptr || ! point->isConnected)
                continue;
            juce::int32 hop = -1;
            // An input with no hop yet stops the compile; clearing the flag makes the next call
            // scan the inputs again.
            if (! point->XgetInputHopCount (hop) || hop < 0)
            {
                inputHopsKnown = false;
                return false;
            }
            maxInputHop = juce::jmax (maxInputHop, hop);
        }
    }

    // Inputs with hops 2 and 4 give maxInputHop 4 and hopLevel 5.
    hopLevel = maxInputHop + 1;
    if (numOutputs <= 0 || outputPoints.isEmpty())
    {
        compiled = true;
        return true;
    }

    // Every connected output gets the level before any destination compiles, so the destinations
    // can read their input hops.
    for (int i = 0; i < numOutputs; ++i)
        if (auto* point = xcompilablePointAt (outputPoints, i))
            if (point->isConnected)
                point->XsetOutputHopCount (hopLevel);

    // Set before the walk downstream, so a module reached again during the walk returns at the
    // check above instead of recursing.
    compiled = true;
    // Destination IDs across all outputs, so each destination module is compiled at most once in
    // this call.
    juce::Array<juce::uint16> visited;
    for (int i = 0; i < numOutputs; ++i)
    {
        auto* point = xcompilablePointAt (outputPoints, i);
        if (point == nullptr || ! point->isConnected || point->destinationsCompiled)
            continue;
        point->destinationsCompiled = true;
        // Goes over a copy of the link list, so the downstream compile cannot change the list
        // being walked.
        for (auto* link : juce::Array<XLink*> (point->outputLinks))
        {
            auto* compilable = dynamic_cast<XCompilableLink*> (link);
            if (compilable == nullptr || visited.contains (compilable->destCompID))
                continue;
            visited.add (compilable->destCompID);
            if (! compilable->XcompileDestinationObject())
                point->destinationsCompiled = false;
        }
        // An output with an unfinished destination leaves the module uncompiled; on the next call
        // only that output is walked again.
        if (! point->destinationsCompiled)
            compiled = false;
    }
    return compiled;
}

void XCompilableComponent::XsetComponentInputHopCount (int index, juce::int32 hop)
{
    if (index < 0 || index >= numInputs || index >= inputPoints.size())
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XsetComponentInputHopCount: Invalid Input point index!");
        return;
    }
    auto* point = xcompilablePointAt (inputPoints, index);
    if (point == nullptr || ! point->isConnected)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XsetComponentInputHopCount: Invalid Input point or non connected input point!");
        return;
    }
    point->XsetInputHopCount (hop);
}

void XCompilableComponent::XsetComponentInputIOBuffer (int index, juce::uint16 buffer)
{
    if (index < 0 || index >= numInputs || index >= inputPoints.size())
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point index!");
        return;
    }
    auto* point = xcompilablePointAt (inputPoints, index);
    if (point == nullptr || ! point->isConnected)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point or non connected input point!");
        return;
    }
    point->XassignPointAndLinkIOBuffer (buffer);
}

void XCompilableComponent::XassignIOBuffer (juce::int32 level, juce::uint16& audioHigh, juce::uint16& logicHigh)
{
    // Every module is offered every level; only those on this level take buffers.
    if (hopLevel != level)
        return;
    if (! readyForAssignment)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XassignIOBuffer: Module not ready for assignment");
        return;
    }

    // Unconnected inputs get the reserved empty input buffer of their kind.
    for (int i = 0; i < numInputs; ++i)
        if (auto* point = xcompilablePointAt (inputPoints, i))
            if (! point->isConnected)
                point->XassignPointAndLinkIOBuffer (XgetEmptyInputIOBuffer (point->pointType, audioHigh, logicHigh));

    for (int i = 0; i < numOutputs; ++i)
    {
        auto* point = xcompilablePointAt (outputPoints, i);
        if (point == nullptr)
            continue;
        // A connected output takes a new buffer and may raise the high mark of its kind; an
        // unconnected one gets the reserved empty output buffer.
        const auto buffer = point->isConnected ? XgetNextIOBuffer (point->pointType, audioHigh, logicHigh)
                                               : XgetEmptyOutputIOBuffer (point->pointType, audioHigh, logicHigh);
        point->XassignPointAndLinkIOBuffer (buffer);
        inputBuffersReleased = false;
    }

    // Input buffers are given back only after the outputs have taken theirs, so this module's
    // outputs cannot be handed a buffer freed by its own inputs in the same step.
    XreleaseAllInputPointIOBuffers();
}
