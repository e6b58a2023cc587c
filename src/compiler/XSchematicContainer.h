#pragma once
#include "containers/XDocumentContainer.h"
#include "containers/XControlPanelChildInterfaces.h"
#include "model/XCardConnectivityComponent.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "modules/XModuleComponentListener.h"
#include "definitions/XDSPModuleDefinition.h"
#include "compiler/XSchematicDeviceIO.h"
#include "compiler/XSchematicFacts.h"
#include "compiler/XSchematicCardModules.h"
#include "compiler/XSchematicCompiler.h"
#include "compiler/XSchematicFixedModules.h"
#include "compiler/XSchematicNetlistWriter.h"
#include "compiler/XSchematicPhysicalIO.h"
#include "compiler/XSchematicPresetActions.h"
#include "compiler/XSchematicResources.h"
#include "live/XSchematicExportTarget.h"

class XDSPVelmarNetlist;
class XDSPVelmarPreset;
class XDSPVelmar3rdPartyControlConfig;
class XDSP3rdPartyConfigData;
struct XModuleValue;
class XUniqueName;

// The DSP schematic of one DSP device ("SCHEMATIC", 130005): the device's DSP modules as
// children, four fixed modules that stand for its CPU, hardware and system blocks (owned, not
// children), the device facts the compiler needs (DSP type, cores, sampling rate, capacities)
// and the design's use of them. It compiles itself into the device's netlist, presets and
// 3rd-party control configuration, validates itself, applies preset and 3rd-party actions to
// all its modules and keeps the IO card modules in step with the device's card slots.
// Message thread only. The export of a device's running design reaches it as its
// XSchematicExportTarget. Each of these jobs is done by a collaborator that holds only the
// fields it needs; the schematic forwards to it.
class XSchematicContainer : public XDocumentContainer, public XModuleComponentListener, public XSchematicExportTarget
{
public:
    static constexpr int C_numMemoryKinds = XSchematicResources::C_numMemoryKinds;
    static constexpr int C_numIOTypes = XSchematicPhysicalIO::C_numIOTypes;
    static constexpr int C_maxCores = XSchematicResources::C_maxCores;

    XSchematicContainer();
    // Deletes the fixed modules (hardware, system, core-2 system, CPU), then the document.
    ~XSchematicContainer() override;

    // ---- Container ----
    // The children as any container copies them; into a schematic also the DSP type and
    // copies of the fixed modules, which the target's IO cards then refer to.
    void XcontainerClone (XBaseContainer* target) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;
    bool XloadContainerXMLFromDataBuffer (const juce::uint8* data, juce::uint32 size) override;
    // The schematic editor (220001) on this schematic; panel type 0.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    // Bit 1 (value 2) of the paste mask.
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    // A child by ID; else IDs 1 to 4 give the CPU, hardware, system and core-2 system modules.
    XBaseObject* XgetChildComponent (juce::uint16 componentID) override;
    const juce::String& XgetChildComponentName (juce::uint16 componentID) override;
    // A DSP module takes the schematic's DSP type, its resource listener and its own resource
    // need; the figures become stale.
    bool XaddChild (XBaseObject* child) override;
    // A DSP module's 3rd-party configurations go first; the removal is recorded for undo.
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;
    // The state to the children, then to the hardware, system, core-2 system and CPU modules.
    bool XpropagateChildModifiedState (bool modified) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    // ---- Resource figures ----
    void XcurrentValueUpdatedHandler (juce::uint32, bool) override {}
    void XnumOfFrequencyBandUpdatedHandler (juce::uint32) override {}
    void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override { resources.xmoduleResourceUpdateRequest (module); }

    using XResourceTotals = XSchematicResources::XTotals;
    // Recomputes the figures when they are stale (recalculate: every module first recomputes
    // its own need). Audio IO buffers above 0 are taken as given, else the device's IO and
    // network IO buffers; negative logic IO buffers count as 0. The totals are written only
    // when a computation takes place; returns whether one did.
    bool xreGenerateSchematicResource (bool recalculate, juce::int32 audioBuffers, juce::int32 logicBuffers,
                                       XResourceTotals& totals)
    {
        return resources.xregenerate (recalculate, audioBuffers, logicBuffers, totals);
    }

    // ---- Device facts and the schematic file ----
    // The DSP type with its family, the cores and the sampling rate.
    VelmarDSPType XgetDSPType() const { return facts.XgetDSPType(); }
    const XDSPFamily& XgetFamily() const { return facts.XgetFamily(); }
    juce::uint32 XgetNumDSPCores() const { return facts.XgetNumDSPCores(); }
    VelmarDSPSamplingRate XgetSamplingRate() const { return facts.XgetSamplingRate(); }
    // True once the owning device gave the schematic its model's DSP type.
    bool XisDSPTypeSet() const { return dspTypeSet; }
    // The rates the device supports, as it last gave them.
    const juce::Array<VelmarDSPSamplingRate>& XgetSupportedSamplingRates() const { return supportedSamplingRates; }
    // The owning device's DSP type: the schematic, its fixed modules and every DSP module among
    // its children take it, and the schematic notes that its type is set. A new type makes the
    // resource figures stale.
    void XsetDSPType (VelmarDSPType type);
    // The device's number of DSP cores; a new number makes the resource figures stale.
    void XsetNumDSPCores (juce::uint32 cores);
    // The design's sampling rate; a new rate makes the resource figures stale (the caller
    // regenerates them).
    void XsetSamplingRate (VelmarDSPSamplingRate rate);
    void XsetDeviceResource (juce::uint32 mipsCapacity, const juce::uint32* memoryCapacities, juce::uint32 deviceIOBuffers,
                             juce::uint32 deviceNetworkIOBuffers, const juce::Array<VelmarDSPSamplingRate>& rates);
    void XsetAvailablePhysicalIO (VelmarIOType type, juce::int32 inputs, juce::int32 outputs)
    {
        physicalIO.XsetAvailablePhysicalIO (type, inputs, outputs);
    }
    juce::int32 XgetAvailablePhysicalInputs (int type) const { return physicalIO.XgetAvailablePhysicalInputs (type); }
    juce::int32 XgetAvailablePhysicalOutputs (int type) const { return physicalIO.XgetAvailablePhysicalOutputs (type); }
    void XsetIOModulePointLabel (VelmarIOType type, VelmarIOBehavior behaviour, juce::int32 index, juce::String& label)
    {
        physicalIO.XsetIOModulePointLabel (type, behaviour, index, label);
    }
    // Header, the SCHEMATIC element and the footer, through a temporary file moved over the
    // target; the modified state is cleared after a successful save.
    bool XsaveSchematicXML (const juce::File& target, bool flag) override;
    // Adds the first SCHEMATIC element under the file's root element to the schematic.
    bool XloadSchematicXML (const juce::File& file);

    // ---- Compile ----
    // The netlist, presets and 3rd-party configuration of the schematic for the device. On
    // failure the status is 2 and a user text is in the message.
    bool XcompileSchematic (XSchematicDeviceIO* device, XDSPVelmarNetlist* netlist, XDSPVelmarPreset* presetImage,
                            XDSPVelmar3rdPartyControlConfig* configuration, VelmarResultStatus& status,
                            juce::String& message)
    {
        return compiler.XcompileSchematic (device, netlist, presetImage, configuration, status, message);
    }
    // The compile's preparation: signal-flow order, IO buffers, numbers, cores, inter-core
    // re-mapping and, when interactive, the resource questions. Runs inside a compile or a
    // validation, which have installed the numberings.
    bool xpreCompileSchematic (XSchematicDeviceIO* device, juce::Array<XDSPCompilableComponent*>& sequence,
                               juce::uint16& moduleCount, juce::uint16& audioCounter, juce::uint16& logicCounter,
                               juce::uint16& lastInterCoreAudioBuffer, juce::uint16& lastInterCoreLogicBuffer,
                               bool& multiCore, XIOBufferReMap& audioReMap, XIOBufferReMap& logicReMap, bool interactive,
                               VelmarResultStatus& status, juce::String& message)
    {
        return compiler.xpreCompileSchematic (device, sequence, moduleCount, audioCounter, logicCounter, lastInterCoreAudioBuffer,
                                              lastInterCoreLogicBuffer, multiCore, audioReMap, logicReMap, interactive, status,
                                              message);
    }

    // ---- Netlist ----
    bool xgenerateSchematicNetlist (const juce::Array<XDSPCompilableComponent*>& sequence,
                                    const juce::Array<XDSPCompilableComponent*>& sortedModules, XDSPVelmarNetlist* netlist,
                                    juce::uint32 numCores, juce::uint16 audioCounter, juce::uint16 logicCounter,
                                    juce::uint16& lastInterCoreAudioBuffer, bool multiCore, XIOBufferReMap& audioReMap,
                                    XIOBufferReMap& logicReMap, VelmarResultStatus& status, juce::String& message)
    {
        return netlistWriter.xwrite (sequence, sortedModules, netlist, numCores, audioCounter, logicCounter,
                                     lastInterCoreAudioBuffer, multiCore, audioReMap, logicReMap, status, message);
    }

    // ---- Validation ----
    // The compile's preparation on its own: no images, no questions, no resource limits.
    bool XvalidateSchematic (XSchematicDeviceIO* device, VelmarResultStatus& status, juce::String& message)
    {
        return compiler.XvalidateSchematic (device, status, message);
    }
    // Marks every DSP module supported or not by the processor and the sampling rate; one
    // line per unsupported module is appended to the message. True when all are supported.
    bool XreValidateDSPModule (const juce::String& processor, juce::String& message) { return compiler.XreValidateDSPModule (processor, message); }

    // ---- Presets and 3rd-party configurations ----
    bool XhasPresetDefined (juce::uint16 presetID) { return presets.XhasPresetDefined (presetID); }
    bool Xhas3rdPartyConfigDefined() { return presets.Xhas3rdPartyConfigDefined(); }
    bool XsetCurrentValueToPreset (juce::uint16 presetID) { return presets.XsetCurrentValueToPreset (presetID); }
    bool XsetCurrentValueFromPhysicalDevice (juce::uint64 deviceID) override { return presets.XsetCurrentValueFromPhysicalDevice (deviceID); }
    bool XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID) { return presets.XcopyPresetValues (sourceID, targetID); }
    bool XremovePresetValues (juce::uint16 presetID) { return presets.XremovePresetValues (presetID); }
    void XapplyOfflinePreset (juce::uint16 presetID) { presets.XapplyOfflinePreset (presetID); }
    void Xcheck3rdPartyControlConfigCount (juce::uint32& count) { presets.Xcheck3rdPartyControlConfigCount (count); }
    void Xregenerate3rdPartyControlNameChecker (XUniqueName& names) { presets.Xregenerate3rdPartyControlNameChecker (names); }
    void XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, juce::int32& index,
                                                  juce::uint16 deviceComponentID, const juce::String& deviceName)
    {
        presets.XfillSchematic3rdPartyControlConfigList (list, index, deviceComponentID, deviceName);
    }
    void XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID, const juce::String& deviceName)
    {
        presets.XfillSchematicPresetList (list, presetID, deviceName);
    }
    void XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 moduleID, juce::uint8 moduleType, juce::uint8 channel,
                                juce::uint8 aux, juce::uint8 parameter, juce::var& value) override
    {
        presets.XsetDataValueToPreset (presetID, moduleID, moduleType, channel, aux, parameter, value);
    }
    bool Xset3rdPartyControlConfig (juce::int32 key, juce::uint16 moduleID, const juce::String& configName,
                                    XUniqueName& names, juce::uint32& count)
    {
        return presets.Xset3rdPartyControlConfig (key, moduleID, configName, names, count);
    }
    bool Xremove3rdPartyControlConfig (juce::int32 key, juce::uint16 moduleID, XUniqueName& names, juce::uint32& count)
    {
        return presets.Xremove3rdPartyControlConfig (key, moduleID, names, count);
    }

    // ---- IO card modules ----
    void XreplaceCardModuleToSchematic (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option)
    {
        cards.XreplaceCardModuleToSchematic (cardID, slot, option);
    }
    void XreplaceNetworkCardModuleToSchematic (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option)
    {
        cards.XreplaceNetworkCardModuleToSchematic (cardID, slot, option);
    }
    bool xclearCardModuleFromSchematic (juce::uint32 slot) { return cards.xclearCardModuleFromSchematic (slot); }
    bool XclearAllCardModuleFromSchematic() override { return cards.XclearAllCardModuleFromSchematic(); }
    void xreOrderCardModulesInSchematic() { cards.xreOrderCardModulesInSchematic(); }
    void xupdatePhysicalIOCardIOBufferPosition() { cards.xupdatePhysicalIOCardIOBufferPosition(); }

    // ---- Fixed modules ----
    XDSPCompilableComponent* XgetCPUModule() const { return fixedModules.cpu.get(); }
    XDSPCompilableComponent* XgetHardwareModule() const { return fixedModules.hardware.get(); }
    XDSPCompilableComponent* XgetSystemModule() const { return fixedModules.system.get(); }
    XDSPCompilableComponent* XgetSystemCore2Module() const { return fixedModules.systemCore2.get(); }
    // Replaces a fixed module (the owning device makes them); null removes it.
    void XsetCPUModule (XDSPCompilableComponent* module);
    void XsetHardwareModule (XDSPCompilableComponent* module);
    void XsetSystemModule (XDSPCompilableComponent* module);
    void XsetSystemCore2Module (XDSPCompilableComponent* module);
    // Gives every IO card among the children the schematic's hardware, system and CPU modules.
    void XupdateCardSystemModules() { cards.XupdateCardSystemModules(); }

    // ---- Device facts ----
    juce::String processorName;
    // The name of the unit's front panel, given by the device model.
    juce::String hardwarePanelName;

    // The device's capacities and the design's use of them; the last preparation's IO buffers.
    XSchematicResources& XgetResources() { return resources; }
    const XSchematicResources& XgetResources() const { return resources; }
    XSchematicCompiler& XgetCompiler() { return compiler; }
    const XSchematicCompiler& XgetCompiler() const { return compiler; }

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    static const juce::String C_schematicDSPTypeTag;
    static const juce::String C_schematicNumOfDSPCoreTag;
    static const juce::String C_schematicSamplingRate;
    static const juce::String C_compileMIPSTag;
    static const juce::String C_compileMemoryTag[C_numMemoryKinds];
    static const juce::String C_compileAudioIOBufferTag;
    static const juce::String C_compileLogicIOBufferTag;
    static const juce::String C_modelTag;
    static const juce::String C_fileHashTag;

    // The internal-error codes of the compile (shown after "Internal Error! Code=").
    static const juce::String C_nullDeviceCode;         // SCH0001
    static const juce::String C_invalidSequenceCode;    // SCH0002
    static const juce::String C_nullNetlistCode;        // SCH0003
    static const juce::String C_unsupportedDeviceCode;  // SCH0004: DSP type or core count
    static const juce::String C_fixedModuleParamCode;   // SCH0005
    static const juce::String C_moduleParamCode;        // SCH0006
    static const juce::String C_numberingCode;          // SCH0007: IO buffer numbers unavailable
    static const juce::String C_actionTriggerCode;      // SCH0008

    // The factory IDs of the editor and of the fixed modules per family.
    static constexpr VelmarObjectID C_schematicEditorID = 220001;

private:
    bool xloadFromText (const juce::String& text, const juce::String& parseFailure, const juce::String& notFound);
    bool xloadFixedModule (juce::XmlElement& element, std::unique_ptr<XDSPCompilableComponent>& slot, const char* failure);

    XSchematicFacts facts;
    bool dspTypeSet = false;
    juce::Array<VelmarDSPSamplingRate> supportedSamplingRates;

    // Collaborators, each holding the fields it alone uses and reading the facts above.
    XSchematicFixedModules fixedModules;
    XSchematicResources resources { children, facts };
    XSchematicPresetActions presets { children, fixedModules };
    XSchematicCardModules cards { *this, *this, facts, fixedModules };
    XSchematicPhysicalIO physicalIO { children, facts };
    XSchematicNetlistWriter netlistWriter { facts, fixedModules };
    XSchematicCompiler compiler { *this, children, fixedModules, resources, cards, netlistWriter, facts };
};
