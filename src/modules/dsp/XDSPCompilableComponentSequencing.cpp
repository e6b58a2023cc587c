/*
 * Prepares a DSP module for one compile, places it in the compile sequence and renumbers the
 * buffers of its connected outputs. XcompileInitialization runs first: it caches the module
 * definition, adds to the caller's module and pin tallies, clears the hop, cost and readiness
 * state, and resets the input and output points. XfillInSequenceArray is called with a hop level
 * and appends the module only when that level is its own, then assigns its IO buffers. The two
 * re-map passes share maps and counters through xreMapPoint, so whichever pass meets a buffer
 * first numbers it and the other leaves that number alone.
 */
#include "modules/dsp/XDSPCompilableComponent.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "foundation/XLogger.h"

// A DSP module's part in one compile: its preparation, its place in the sequence, and the
// re-mapping of its output buffers into the numbers the netlist uses on several cores.

namespace
{
    // Resets the compile state of the points of one list; false at a bad link entry.
    bool xinitializePoints (const juce::Array<XIO*>& points, int count, const char* sizeText)
    {
        // A size mismatch is only logged; the loop still resets whatever points the list holds.
        if (points.size() != count)
            XLogger::Xlog (XLOG_ERROR, sizeText);
        // Entries that are not compilable points are skipped; the first point whose own reset
        // fails ends the loop with false, leaving the later points unreset.
        for (auto* entry : points)
            if (auto* point = dynamic_cast<XCompilableIO*> (entry))
                if (! point->XcompileInitialization())
                    return false;
        return true;
    }
}

bool XDSPCompilableComponent::XcompileInitialization (juce::uint16& moduleCounter, juce::uint16& pinTally)
{
    // Cached for the rest of the compile; without a definition the module cannot be compiled, so
    // nothing else is reset.
    moduleDefinition = XgetDSPModuleDefinition();
    if (moduleDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XcompileInitialization: Connot obtain module definition!");
        return false;
    }

    ++moduleCounter;
    // A module with no inputs counts its outputs in their place, and the reverse, so a module with
    // 0 inputs and 4 outputs adds 4 + 4 + 1 = 9 pins.
    const int inputsCounted = numInputs > 0 ? numInputs : numOutputs;
    const int outputsCounted = numOutputs > 0 ? numOutputs : numInputs;
    // The sum is cut to 16 bits, so a tally past 65535 wraps around.
    pinTally = (juce::uint16) (pinTally + inputsCounted + outputsCounted + 1);

    // -1 marks the hop level as not yet worked out; XfillInSequenceArray only accepts a module
    // whose level matches the one asked for.
    hopLevel = -1;
    maxInputHop = 0;
    inputHopsKnown = compiled = readyForAssignment = inputBuffersReleased = false;
    mipsCost = 0;
    mipsFigure = 0.0;
    for (int k = 0; k < C_numMemoryKinds; ++k)
    {
        memoryCosts[k] = 0;
        memoryFigures[k] = 0.0;
    }

    // A module without inputs has no input hops to wait for, so its hops count as known at once
    // and no input points are reset.
    if (numInputs <= 0)
        inputHopsKnown = true;
    else if (! xinitializePoints (inputPoints, numInputs, "XDSPCompilableComponent::XcompileInitialization: Input point array size invalid"))
        return false;
    return xinitializePoints (outputPoints, numOutputs, "XDSPCompilableComponent::XcompileInitialization: Output point array size invalid");
}

void XDSPCompilableComponent::XfillInSequenceArray (juce::int32 level, juce::Array<XDSPCompilableComponent*>& sequence,
                                                    juce::int32& sequenced, juce::uint16& audioHigh, juce::uint16& logicHigh)
{
    // A module is taken only at the level equal to its hop level, so across calls with distinct
    // levels it is added at most once.
    if (hopLevel != level)
        return;
    ++sequenced;
    readyForAssignment = true;
    sequence.add (this);
    // The caller's audio and logic high-water marks are handed on to the buffer assignment for
    // this level.
    XassignIOBuffer (level, audioHigh, logicHigh);
}

void XDSPCompilableComponent::xreMapPoint (XCompilableIO& point, XIOBufferReMap& audioMap, juce::uint16& audioCounter,
                                           XIOBufferReMap& logicMap, juce::uint16& logicCounter, const char* invalidTypeText)
{
    // Type 0 is numbered in the audio map, while types 1 and 6 share the logic map; any other type
    // is logged and left unmapped.
    const bool audio = point.pointType == 0;
    if (! audio && point.pointType != 1 && point.pointType != 6)
    {
        XLogger::Xlog (XLOG_ERROR, invalidTypeText);
        return;
    }
    auto& map = audio ? audioMap : logicMap;
    auto& counter = audio ? audioCounter : logicCounter;
    // A buffer already in the map keeps its first number, so outputs sharing a buffer, or a buffer
    // met in the other pass, take no new number.
    if (map.find (point.ioBuffer) != map.end())
        return;
    // A counter that has run out (or a point without a buffer) is an exhausted numbering.
    if (XcheckIOBuffer (counter) == XIOBufferIDPool::C_invalidID || XcheckIOBuffer (point.ioBuffer) == XIOBufferIDPool::C_invalidID)
        return;
    // Numbers are handed out in order of first appearance: with the counter at 3, buffers 17 and
    // then 9 become 3 and 4.
    map.emplace (point.ioBuffer, counter);
    ++counter;
}

void XDSPCompilableComponent::XreMapInterCoreIOBuffers (XIOBufferReMap& audioMap, juce::uint16& audioCounter,
                                                        XIOBufferReMap& logicMap, juce::uint16& logicCounter)
{
    const auto core = XgetCoreNumber();
    // Bounded by both the declared count and the list size, so a short list is never read past its
    // end.
    for (int i = 0; i < numOutputs && i < outputPoints.size(); ++i)
    {
        auto* point = dynamic_cast<XCompilableIO*> (outputPoints.getUnchecked (i));
        // Only connected outputs that lead to a point on another core are numbered here.
        if (point == nullptr || ! point->isConnected || ! point->XisConnectedToDifferentCore (core))
            continue;
        xreMapPoint (*point, audioMap, audioCounter, logicMap, logicCounter,
                     "XDSPCompilableComponent::XreMapInterCoreIOBuffers: Invalid point type!");
    }
}

void XDSPCompilableComponent::XreMapOtherIOBuffers (XIOBufferReMap& audioMap, juce::uint16& audioCounter,
                                                    XIOBufferReMap& logicMap, juce::uint16& logicCounter)
{
    for (int i = 0; i < numOutputs && i < outputPoints.size(); ++i)
    {
        auto* point = dynamic_cast<XCompilableIO*> (outputPoints.getUnchecked (i));
        // Every connected output is taken, whatever its core; outputs numbered already keep their
        // numbers.
        if (point == nullptr || ! point->isConnected)
            continue;
        xreMapPoint (*point, audioMap, audioCounter, logicMap, logicCounter,
                     "XDSPCompilableComponent::XreMapOtherIOBuffers: Invalid point type!");
    }
}
