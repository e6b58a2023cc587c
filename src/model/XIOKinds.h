#pragma once
#include "model/XIO.h"
#include "model/XKindDeclarations.h"

// The generic module point (object IDs 80001, 80003): base of the schematic and logic kinds.
// It carries what a compile fills in (hop count, IO buffer, release state); none of it is
// saved or cloned, and a new point holds the starting values.
class XCompilableIO : public XIO
{
public:
    // The kinds draw their pin symbol after the label; the generic points only the label.
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;

    // Resets the compile state and marks the outgoing links released; false (logged) at a
    // link entry that is not a compilable link.
    bool XcompileInitialization();
    // The hop count of an input point; false (logged) for a point of another behaviour.
    bool XgetInputHopCount (juce::int32& hop) const;
    // The hop count of an input point; another behaviour is logged and left.
    void XsetInputHopCount (juce::int32 hop);
    // The hop count of an output point, passed along every compilable link.
    void XsetOutputHopCount (juce::int32 hop);
    // Gives the point an IO buffer; an output point passes it along its links.
    void XassignPointAndLinkIOBuffer (juce::uint16 buffer);
    // Whether a link of the output point leads to a module on another core.
    bool XisConnectedToDifferentCore (juce::int32 core);

    static constexpr juce::uint16 C_noIOBuffer = 0xFFFF;

    juce::int32 hopCount = -1;
    juce::uint16 ioBuffer = C_noIOBuffer;
    bool bufferReleased = true;
    // Output points: every destination reached through the point has compiled.
    bool destinationsCompiled = false;
};

// Base of the points that stand for hardware signals (IO cards and the hardware side of the
// IO modules). They are plain points: a compile gives them no buffer.
class XDSPPhysicalIO : public XIO
{
public:
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
};

// The local and control point kinds: each fixes its IO type, its link kind and its element code.
#define XDECLARE_IO_KIND(ClassName, BaseClass, ioType, linkObjectID, elementCode, endTagOnNewLine) \
    class ClassName : public BaseClass                                                              \
    {                                                                                               \
        XDECLARE_IO_KIND_MEMBERS (ClassName, ioType, linkObjectID, elementCode)                     \
    protected:                                                                                      \
        bool xendTagOnNewLine() const override { return endTagOnNewLine; }                          \
    };

XDECLARE_IO_KIND (XLocalAudioIO, XCompilableIO, 0, 290000, "LA", false)
XDECLARE_IO_KIND (XLocalLogicIO, XCompilableIO, 1, 290001, "LL", false)
XDECLARE_IO_KIND (XLocalControlIO, XCompilableIO, 6, 290006, "LC", false)
XDECLARE_IO_KIND (XCtlLogicIO, XCompilableIO, 17, 290014, "CL", false)
XDECLARE_IO_KIND (XCtlNumericIO, XCompilableIO, 18, 290015, "CN", false)
XDECLARE_IO_KIND (XCtlByteStreamIO, XCompilableIO, 19, 290016, "CB", false)

#undef XDECLARE_IO_KIND

// The physical kinds link with the local link kinds and read those links' elements.
#define XDECLARE_PHYSICAL_IO_KIND(ClassName, ioType, linkObjectID, elementCode, linkElementName)     \
    class ClassName : public XDSPPhysicalIO                                                          \
    {                                                                                                \
        XDECLARE_IO_KIND_MEMBERS (ClassName, ioType, linkObjectID, elementCode)                      \
        juce::String XgetLinkElementName() const override { return linkElementName; }                \
    };

XDECLARE_PHYSICAL_IO_KIND (XDSPPhysicalAudioIO, 14, 290000, "PA", "LA_LNK")
XDECLARE_PHYSICAL_IO_KIND (XDSPPhysicalLogicIO, 15, 290001, "PL", "LL_LNK")
XDECLARE_PHYSICAL_IO_KIND (XDSPPhysicalControlIO, 16, 290006, "PC", "LC_LNK")

#undef XDECLARE_PHYSICAL_IO_KIND
