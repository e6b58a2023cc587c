/*
 * Lays a module's record into the netlist at its core's write position. XwriteNetlistData checks
 * the netlist, the core and the cached definition and writes the four header words.
 * xwritePointWords then walks the definition's groups, repeating group 1 once per input group and
 * group 2 once per output group. Within each repetition it writes input points, then output
 * points, by point type in the order 0, 1, 6. The walk moves one flat index through inputPoints
 * and one through outputPoints, so those lists must follow the order in which the definition
 * counts them.
 */
#include "modules/dsp/XDSPCompilableComponent.h"
#include "modules/family/XDSPFamily.h"
#include "model/XIOKinds.h"
#include "ids/XDSPVelmarNetlist.h"
#include "foundation/XLogger.h"

// The module record of the netlist: definition ID, point counts, band count and one word per
// point with the netlist number of its buffer; physical IO modules add the buffer numbers of
// the hardware points behind their points.

namespace
{
    // OR-ed into the word of a point whose type is logic (1 or 6).
    constexpr juce::uint16 C_logicFlag = 0x8000;
    constexpr juce::uint16 C_invalidPosition = 0xFFFF;
    // Point types in the order their words appear within each group repetition.
    const int C_recordTypes[3] = { 0, 1, 6 };

    bool xisLogicType (VelmarIOType type)
    {
        return type == 1 || type == 6;
    }

    // The netlist number of a point's buffer.
    juce::uint16 xpointWord (const XCompilableIO& point, bool reMapped, const XIOBufferReMap& audioMap,
                             const XIOBufferReMap& logicMap)
    {
        const auto buffer = point.ioBuffer;
        const bool logic = xisLogicType (point.pointType);
        // Buffers below 0x1000, or any buffer when not remapped, are written as they are: logic
        // buffer 0x12 gives 0x8012.
        if (buffer < 0x1000 || ! reMapped)
            return (juce::uint16) (buffer | (logic ? C_logicFlag : 0));
        const auto& map = logic ? logicMap : audioMap;
        const auto it = map.find (buffer);
        // A remapped buffer missing from its map is written as 0 plus the logic flag: logic buffer
        // 0x1003 mapped to 7 gives 0x8007, and unmapped it gives 0x8000.
        const juce::uint16 mapped = it != map.end() ? it->second : 0;
        return (juce::uint16) (mapped | (logic ? C_logicFlag : 0));
    }

    XCompilableIO* xnetlistPointAt (const juce::Array<XIO*>& list, int index)
    {
        // Null for an index outside the list or for an entry that is not a compilable point.
        return (index >= 0 && index < list.size()) ? dynamic_cast<XCompilableIO*> (list.getUnchecked (index)) : nullptr;
    }
}

juce::uint16 XDSPCompilableComponent::XwriteNetlistData (XDSPVelmarNetlist* netlist, bool reMapped, XIOBufferReMap& audioMap,
                                                         XIOBufferReMap& logicMap)
{
    if (netlist == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: null netlist parameter");
        return C_invalidPosition;
    }
    // Position 0 is taken to mean this core has no section, and it gets the same 0xFFFF as a
    // missing netlist.
    if (netlist->XgetNetlistPos (coreNumber) == 0)
        return C_invalidPosition;
    if (moduleDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: Cannot obtain module definition");
        return C_invalidPosition;
    }

    auto& d = *moduleDefinition;
    // For physical IO, a source module gives its output count as the first count, and an output
    // module gives its input count as the second.
    const juce::uint16 header[4] = {
        (juce::uint16) d.definitionID,
        (juce::uint16) ((d.isSignalSource && d.isPhysicalIO) ? numOutputs : numInputs),
        (juce::uint16) ((d.isSignalOutput && d.isPhysicalIO) ? numInputs : numOutputs),
        (juce::uint16) bandCount };
    // A refused header word returns the position reached so far, with no point words written.
    for (auto word : header)
        if (! netlist->XwriteBinaryDataArray (coreNumber, word))
            return netlist->XgetNetlistPos (coreNumber);

    // After every point word is written, one zero word is appended if the position is not a
    // multiple of 4; a failed point write skips this step.
    if (xwritePointWords (*netlist, coreNumber, reMapped, audioMap, logicMap)
        && netlist->XgetNetlistPos (coreNumber) % 4 != 0)
        netlist->XwriteBinaryDataArray (coreNumber, 0);
    return netlist->XgetNetlistPos (coreNumber);
}

bool XDSPCompilableComponent::xwritePointWords (XDSPVelmarNetlist& netlist, juce::uint32 core, bool reMapped,
                                                XIOBufferReMap& audioMap, XIOBufferReMap& logicMap)
{
    auto& d = *moduleDefinition;

    // A number from a numbering: 0xFFFF (or a missing numbering) is exhaustion, not a word.
    bool written = true;
    // written latches false, so after one refused word no later write is attempted.
    auto write = [&] (juce::uint16 word)
    {
        written = written && netlist.XwriteBinaryDataArray (core, word);
        return written;
    };
    auto writeNumber = [&] (juce::uint16 number, bool logicPoint)
    {
        // Numbers the pool calls invalid are skipped, writing no word and not failing.
        if (XcheckIOBuffer (number) == XIOBufferIDPool::C_invalidID)
            return true;
        return write ((juce::uint16) (number | (logicPoint ? C_logicFlag : 0)));
    };
    // The hardware buffer behind a point of a physical IO module, as the family names it.
    auto physicalWord = [&] (int type, int repetition, bool outputSide, int index)
    {
        const bool logicPoint = xisLogicType (type);
        const XDSPHardwarePoint point { d, type, logicPoint, repetition, outputSide,
                                        outputSide ? inputPoints[index] : outputPoints[index] };
        const auto buffer = XgetFamily().XgetHardwareBuffer (point);
        switch (buffer.kind)
        {
            case XDSPHardwareBuffer::numbered:  return writeNumber (buffer.value, logicPoint);
            // A fixed word is written exactly as given, with no logic flag and no pool check.
            case XDSPHardwareBuffer::fixedWord: return write (buffer.value);
            case XDSPHardwareBuffer::none:      break;
        }
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: Invalid DSP device Type:" + juce::String ((int) XgetDSPType()));
        // A family that gives no buffer logs the device type, but the walk still goes on.
        return true;
    };
    auto pointWord = [&] (XCompilableIO& point)
    {
        // A point whose buffer the pool calls invalid leaves no word, so the record then holds
        // fewer words than points.
        if (XcheckIOBuffer (point.ioBuffer) == XIOBufferIDPool::C_invalidID)
            return true;
        return write (xpointWord (point, reMapped, audioMap, logicMap));
    };

    int inputIndex = 0, outputIndex = 0;
    for (int g = 0; g < XConnectivityObjectDefinition::C_numGroups; ++g)
    {
        if (! d.groupUsed[g])
            continue;
        // Groups other than 1 and 2 are written once.
        const int repeat = g == 1 ? (int) numInputGroups : g == 2 ? (int) numOutputGroups : 1;
        for (int r = 0; r < repeat; ++r)
        {
            const bool physical = g == 1 && d.isPhysicalIO;
            for (auto t : C_recordTypes)
            {
                if (! d.ioTypeUsed[t])
                    continue;
                // Runs count times: a count of 3 gives n values 2, 1, 0 and advances inputIndex by
                // 3, even when a point mismatches.
                for (int n = d.XgetPointCount (g, t, VELMAR_IO_INPUT); --n >= 0; ++inputIndex)
                {
                    auto* point = xnetlistPointAt (inputPoints, inputIndex);
                    if (point != nullptr && point->pointType == t)
                    {
                        if (! pointWord (*point))
                            return false;
                    }
                    else
                    {
                        // A mismatched or missing point writes no word but still takes its slot in
                        // the index.
                        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: unmatch Input point type:" + juce::String (t));
                    }
                    // For inputs the hardware word follows the point word; for outputs it comes
                    // before it.
                    if (physical && ! physicalWord (t, r, false, inputIndex))
                        return false;
                }
            }
            for (auto t : C_recordTypes)
            {
                if (! d.ioTypeUsed[t])
                    continue;
                for (int n = d.XgetPointCount (g, t, VELMAR_IO_OUTPUT); --n >= 0; ++outputIndex)
                {
                    if (physical && ! physicalWord (t, r, true, outputIndex))
                        return false;
                    auto* point = xnetlistPointAt (outputPoints, outputIndex);
                    if (point != nullptr && point->pointType == t)
                    {
                        if (! pointWord (*point))
                            return false;
                    }
                    else
                    {
                        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XwriteNetlistData: unmatch Output point type:" + juce::String (t));
                    }
                }
            }
        }
    }
    return written;
}
