#pragma once
#include "modules/XIOBufferSequenceScope.h"
#include "compiler/XSchematicDeviceIO.h"
#include "modules/family/XDSPFamily.h"

// The audio and logic IO buffer numberings of one compile or validation of a DSP schematic:
// made for the schematic's family from the device's channel counts and installed for the
// modules for as long as the object lives. The counters start at the lowest general buffers
// not handed out; 0 when the numbering has none (then the compile fails).
class XSchematicIOBufferNumberings
{
public:
    XSchematicIOBufferNumberings (XSchematicDeviceIO& device, const XDSPFamily& family);
    ~XSchematicIOBufferNumberings();

    // False when another compile or validation holds the numberings.
    bool XisInstalled() const { return scope != nullptr && scope->XisInstalled(); }

    juce::uint16 audioCounter = 0;
    juce::uint16 logicCounter = 0;

private:
    // The lowest general number the numbering has not handed out, or 0 (logged) for none.
    static juce::uint16 xfirstFreeGeneral (XIOBufferIDPool& numbering);

    std::unique_ptr<XUniqueAudioIOBufferID> audio;
    std::unique_ptr<XUniqueLogicIOBufferID> logic;
    std::unique_ptr<XIOBufferSequenceScope> scope;

    JUCE_DECLARE_NON_COPYABLE (XSchematicIOBufferNumberings)
};
