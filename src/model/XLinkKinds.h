#pragma once
#include "model/XLink.h"
#include "model/XKindDeclarations.h"

// Generic link of the schematic and logic kinds (object IDs 90001, 90003). It carries the
// IO buffer of its source point while a compile runs; neither field is saved or cloned.
class XCompilableLink : public XLink
{
public:
    // Hands the hop count to the destination module's input point.
    void XsetDestInputHopCount (juce::int32 hop);
    // Compiles the destination module; false when it is not ready (or not compilable).
    bool XcompileDestinationObject();
    // Carries the buffer and hands it to the destination module's input point; the link then
    // holds the buffer until its destination releases its inputs.
    void XsetLinkIOBuffer (juce::uint16 buffer);

    bool bufferReleased = true;
    juce::uint16 ioBuffer = 0xFFFF;
};

XDECLARE_LINK_KIND (XLocalAudioLink, XCompilableLink, "LA_LNK")
XDECLARE_LINK_KIND (XLocalLogicLink, XCompilableLink, "LL_LNK")
XDECLARE_LINK_KIND (XLocalControlLink, XCompilableLink, "LC_LNK")
XDECLARE_LINK_KIND (XCtlLogicLink, XCompilableLink, "CL_LNK")
XDECLARE_LINK_KIND (XCtlNumericLink, XCompilableLink, "CN_LNK")
XDECLARE_LINK_KIND (XCtlByteStreamLink, XCompilableLink, "CB_LNK")
