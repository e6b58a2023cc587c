#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XDSPModuleDefinition.h"
#include "ids/XUniqueAudioIOBufferID.h"
#include "ids/XUniqueLogicIOBufferID.h"
#include <memory>

class XDSPCompilableComponent;
class XDSPParameterDefinition;
class XDSPVelmarNetlist;
class XDSPVelmarPreset;
class XIO;

// The channel counts of a device from which a compile's IO buffer numberings are made.
struct XDSPDeviceChannels
{
    juce::uint16 audio = 0;
    juce::uint16 network = 0;
    // Audio buffer numbers kept free after the network outputs.
    juce::uint16 reserved = 0;
    juce::uint16 logic = 0;
    juce::uint16 control = 0;
    juce::uint16 trigger = 0;
};

// The audio and logic IO buffer numberings of one compile.
struct XDSPNumberings
{
    std::unique_ptr<XUniqueAudioIOBufferID> audio;
    std::unique_ptr<XUniqueLogicIOBufferID> logic;
    // False when the device's own channels leave no general numbers.
    bool generalNumbersLeft = true;
};

// What a netlist of the family holds.
struct XDSPNetlistLimits
{
    // A module record ending at this write position (or beyond) overflows its core.
    juce::uint16 position;
    juce::uint32 parameters;
    juce::uint32 meters;
    // Added to a buffer counter, with one more, for the buffer counts of the core headers.
    juce::int32 bufferBase;
};

// The module numbers a compile gives the fixed modules; 0 for one that is given none.
struct XDSPFixedModuleNumbers
{
    juce::uint16 hardware;
    juce::uint16 system;
    juce::uint16 systemCore2;
    juce::uint16 cpu;
};

// One parameter value of a module as the device images address it.
struct XDSPParameterPlace
{
    juce::uint16 componentID;
    const juce::String& moduleName;
    const XDSPParameterDefinition& parameter;
    juce::uint8 channel;
    juce::uint8 aux;
};

// A point of a physical IO module whose hardware buffer the netlist names after it.
struct XDSPHardwarePoint
{
    const XDSPModuleDefinition& definition;
    int type;
    bool logicPoint;
    // The repetition of the module's physical group the point belongs to.
    int repetition;
    bool outputSide;
    // The module's point at the same index on the other side (null when there is none).
    XIO* facing;
};

// The hardware buffer behind a physical point, as the netlist takes it.
struct XDSPHardwareBuffer
{
    enum Kind
    {
        // The family names none.
        none,
        // A buffer number: checked for exhaustion and flagged as logic where it is.
        numbered,
        // A word written as it is.
        fixedWord
    };

    Kind kind = none;
    juce::uint16 value = 0;
};

// What sets the DSP families apart where a design is edited and compiled: preset slots,
// resource figures and limits, IO buffer numberings, netlist limits and the images' records,
// and where the device's physical IO appears on a schematic. One object per family, shared
// and stateless; XDSPFamilies gives the one of a DSP type. Code that holds a family never asks
// which one it is.
class XDSPFamily
{
public:
    virtual ~XDSPFamily() = default;

    // ---- Design ----
    // The number of preset slots a design of the family uses.
    virtual int XgetPresetSlotCount() const = 0;
    // True when a stored preset of that number holds a module's current values.
    virtual bool XisCurrentValueSlot (int presetNumber) const = 0;
    // How many 3rd-party control configurations a module takes.
    virtual int XgetThirdPartyControlLimit() const = 0;
    // The device's physical IO is shown on the schematic's IO modules: their point counts
    // follow the device, which also names their points.
    virtual bool XshowsDeviceIOOnIOModules() const = 0;
    // The device's physical IO comes through IO card modules, one or two per card slot, and the
    // device's card configuration is edited with the schematic.
    virtual bool XtakesIOCards() const = 0;

    // ---- Resource figures ----
    // The row a module's own need is computed from: of its definition's resources and of the
    // fixed cost tables.
    virtual int XgetCostRow() const = 0;
    // The resources whose per-core limits and shared costs apply; null when none do.
    virtual const XDSPModuleResource* XgetCoreLimits (const XDSPModuleDefinition& definition) const
    {
        return &definition.resources[XgetCostRow()];
    }
    // The share of each core's MIPS the system keeps.
    virtual double XgetMipsReserveFactor() const = 0;
    // The MIPS use (percent) above which a compile refuses the design without asking.
    virtual double XgetMipsRefusalThreshold (bool superUser) const = 0;

    // ---- Compile ----
    // True when designs of the family can be compiled.
    virtual bool XcanCompile() const = 0;
    virtual XDSPNumberings XmakeNumberings (const XDSPDeviceChannels& channels) const = 0;
    // The buffer numbers a multi-core compile writes unchanged.
    virtual juce::Array<juce::uint16> XgetUnmappedBuffers() const = 0;
    virtual XDSPFixedModuleNumbers XgetFixedModuleNumbers() const = 0;
    // The IO buffers a compile uses, from the counter after its last general buffer.
    virtual juce::int32 XgetIOBufferCount (juce::uint16 counter) const = 0;
    virtual XDSPNetlistLimits XgetNetlistLimits() const = 0;
    // True when the CPU module's action triggers go into the netlist.
    virtual bool XwritesActionTriggers() const = 0;

    // ---- Images ----
    // The channel passes of a module's parameter walk.
    virtual int XgetParameterChannels (XDSPCompilableComponent& module) const = 0;
    virtual XDSPHardwareBuffer XgetHardwareBuffer (const XDSPHardwarePoint& point) const = 0;
    // True when the netlist is one the family writes parameters into.
    virtual bool XwritesParametersInto (const XDSPVelmarNetlist& netlist) const = 0;
    // Writes a parameter's value into the netlist's parameter section.
    virtual bool XwriteNetlistParameter (XDSPVelmarNetlist& netlist, const XDSPParameterPlace& place,
                                         const juce::var& value) const = 0;
    // Writes the module's entry after its parameters: by default its component and dynamic numbers.
    virtual bool XwriteNetlistModuleEntry (XDSPVelmarNetlist& netlist, juce::uint16 componentID, juce::uint16 dynamicNumber,
                                           const juce::String& moduleName) const;
    // Writes a parameter's value of a stored preset into the preset image; stored is null when
    // the preset holds none. True when there is nothing to write.
    virtual bool XwritePresetValue (XDSPVelmarPreset& image, juce::uint16 presetNumber, const XDSPParameterPlace& place,
                                    const juce::var* stored) const = 0;

protected:
    XDSPFamily() = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPFamily)
};
