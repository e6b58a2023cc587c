#pragma once
#include "foundation/XJuceHeaders.h"
#include "compiler/XSchematicDeviceIO.h"
#include "compiler/XSchematicFacts.h"
#include "compiler/XSchematicFixedModules.h"
#include "containers/XControlPanelChildInterfaces.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "model/XCardConnectivityComponent.h"
#include <memory>

class XDSPVelmarNetlist;
class XDSPVelmarPreset;
class XDSPVelmar3rdPartyControlConfig;
class XSchematicCardModules;
class XSchematicIOBufferNumberings;
class XSchematicNetlistWriter;
class XSchematicResources;

// The compile of a DSP schematic: IO buffer numbering, the preparation (signal-flow order,
// buffers, numbers, core assignment, inter-core re-mapping, resource questions), the netlist,
// the presets and 3rd-party configurations; and the checks that make no images. One compile
// or validation runs at a time.
class XSchematicCompiler
{
public:
    // schematic is where the project is looked for.
    XSchematicCompiler (const XBaseObject& schematic, const juce::OwnedArray<XBaseObject>& children,
                        const XSchematicFixedModules& fixedModules, XSchematicResources& resources,
                        XSchematicCardModules& cards, XSchematicNetlistWriter& netlistWriter, const XSchematicFacts& facts);

    // The audio and logic IO buffers of the last preparation, as it or a saved schematic gave them.
    juce::int32 XgetAudioIOBuffers() const { return audioIOBuffers; }
    juce::int32 XgetLogicIOBuffers() const { return logicIOBuffers; }
    void XsetIOBuffers (juce::int32 audio, juce::int32 logic)
    {
        audioIOBuffers = audio;
        logicIOBuffers = logic;
    }

    bool XcompileSchematic (XSchematicDeviceIO* device, XDSPVelmarNetlist* netlist, XDSPVelmarPreset* presets,
                            XDSPVelmar3rdPartyControlConfig* configuration, VelmarResultStatus& status,
                            juce::String& message);
    bool xpreCompileSchematic (XSchematicDeviceIO* device, juce::Array<XDSPCompilableComponent*>& sequence,
                               juce::uint16& moduleCount, juce::uint16& audioCounter, juce::uint16& logicCounter,
                               juce::uint16& lastInterCoreAudioBuffer, juce::uint16& lastInterCoreLogicBuffer,
                               bool& multiCore, XIOBufferReMap& audioReMap, XIOBufferReMap& logicReMap, bool interactive,
                               VelmarResultStatus& status, juce::String& message);
    bool XvalidateSchematic (XSchematicDeviceIO* device, VelmarResultStatus& status, juce::String& message);
    bool XreValidateDSPModule (const juce::String& processorName, juce::String& message);

private:
    // Whether the device facts allow a compile: a family that compiles, one or two cores.
    bool xcheckCompileFacts (const char* operation, VelmarResultStatus& status, juce::String& message) const;
    // Checks the device facts, sets the IO card buffer positions, makes and installs the
    // numberings; false (status and message set) for facts the compile cannot take, when
    // another compile holds the numberings or they have no general buffer.
    bool xopenNumberings (const char* operation, XSchematicDeviceIO& device,
                          std::unique_ptr<XSchematicIOBufferNumberings>& numberings, VelmarResultStatus& status,
                          juce::String& message);
    bool xgeneratePresetData (const juce::Array<XDSPCompilableComponent*>& sortedModules, XDSPVelmarPreset* presets,
                              VelmarResultStatus& status, juce::String& message);
    bool xgenerate3rdPartyConfigData (const juce::Array<XDSPCompilableComponent*>& sortedModules,
                                      XDSPVelmar3rdPartyControlConfig* configuration, VelmarResultStatus& status,
                                      juce::String& message);

    const XBaseObject& schematic;
    const juce::OwnedArray<XBaseObject>& children;
    const XSchematicFixedModules& fixedModules;
    XSchematicResources& resources;
    XSchematicCardModules& cards;
    XSchematicNetlistWriter& netlistWriter;
    const XSchematicFacts& facts;
    juce::int32 audioIOBuffers = 0;
    juce::int32 logicIOBuffers = 0;

    JUCE_DECLARE_NON_COPYABLE (XSchematicCompiler)
};
