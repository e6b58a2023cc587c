#pragma once
#include "compiler/XSchematicContainer.h"
#include "ids/XDSPVelmarNetlist.h"
#include "ids/XDSPVelmarPreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include <memory>

// The device a test schematic is compiled for: its six channel counts.
class XSchematicTestDevice : public XSchematicDeviceIO
{
public:
    juce::uint16 XgetDeviceMaxAudioIO() override { return audio; }
    juce::uint16 XgetDeviceMaxNetworkAudioIO() override { return network; }
    juce::uint16 XgetDeviceMaxReservedIO() override { return reserved; }
    juce::uint16 XgetDeviceMaxLogicIO() override { return logic; }
    juce::uint16 XgetDeviceMaxControlIO() override { return control; }
    juce::uint16 XgetDeviceMaxTriggerIO() override { return trigger; }

    juce::uint16 audio = 8, network = 0, reserved = 0, logic = 8, control = 0, trigger = 0;
};

// Module kinds of the compiler tests, with costs chosen by the tests (both families alike):
// MIPS per instance and data memory A, single channel.
namespace schematictest
{
    enum : VelmarObjectID
    {
        C_source = 20,      // signal source, 1 output; 100 MIPS, 10 data memory A
        C_process = 21,     // 1-64 inputs and outputs; 100 MIPS + 10 per further channel
        C_output = 22,      // output module, 1-64 inputs; 100 MIPS
        C_limited = 23,     // limited kind, 2 per core, 1 input 1 output; 1000 MIPS
        C_heavy = 24,       // 1 input 1 output; 500 MIPS
        C_memory = 25,      // 1 input 1 output; 5000 data memory B
        C_parameters = 26,  // 64 channel parameters per input channel
        C_meters = 27,      // 17 channel meter parameters per input channel
        C_sharedMips = 28,  // single MIPS group 53, memory group 53 with base 40
        C_ownMips = 29,     // single MIPS without a group
        C_limitedOne = 30   // limited kind, 1 per core, single MIPS group 54
    };

    // Adds the kinds to the DSP definition library (once per process).
    bool XdefineTestKinds();
}

// A DSP schematic of a test or benchmark: made by the factory, given the device facts,
// filled with modules and links, and compiled into fresh images of its family.
class XSchematicFixture
{
public:
    XSchematicFixture (VelmarDSPType family, juce::uint32 cores = 1, juce::uint32 mipsCapacity = 100000);
    ~XSchematicFixture();

    // One memory kind's capacity changed, the device's other facts kept.
    void XsetMemoryCapacity (int kind, juce::uint32 capacity);
    // The family's CPU, hardware and system modules (IDs 1 to 3), and the core-2 system module
    // (ID 4) for the newer family.
    void XaddFixedModules();
    // A module by definition ID, added as a child with its points built.
    XDSPCompilableComponent* Xadd (VelmarObjectID id, juce::uint16 componentID, int inputs = -1, int outputs = -1);
    // A wire from output point i of a to input point j of b.
    static bool Xlink (XConnectivityComponent* a, int i, XConnectivityComponent* b, int j);
    // count modules in chains of ten, each behind a source; then plain modules without points
    // up to total. IDs from 11 on.
    void XbuildChains (int chained, int total, VelmarObjectID sourceKind = schematictest::C_source,
                       VelmarObjectID chainKind = schematictest::C_process);

    struct Compiled
    {
        bool ok = false;
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message;
        std::unique_ptr<XDSPVelmarNetlist> netlist;
        std::unique_ptr<XDSPVelmarPreset> presets;
        std::unique_ptr<XDSPVelmar3rdPartyControlConfig> configuration;
    };
    // Empty images of the family; the netlist has the schematic's core count.
    Compiled XmakeImages() const;
    Compiled Xcompile();
    bool Xvalidate (VelmarResultStatus& status, juce::String& message);

    VelmarDSPType family;
    std::unique_ptr<XSchematicContainer> schematic;
    XSchematicTestDevice device;
};
