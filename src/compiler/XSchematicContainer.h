#pragma once
#include "containers/XDocumentContainer.h"
#include "containers/XControlPanelChildInterfaces.h"
#include "model/XCardConnectivityComponent.h"
#include "modules/XDSPCompilableComponent.h"
#include "modules/XModuleComponentListener.h"
#include "definitions/XDSPModuleDefinition.h"
#include "compiler/XSchematicDeviceIO.h"
#include "live/XSchematicExportTarget.h"
#include <array>
#include <unordered_map>
#include <vector>

class XDSPPhysicalIOCardComponent;
class XDSPVelmarNetlist;
class XDSPVelmarPreset;
class XDSPVelmar3rdPartyControlConfig;
class XDSP3rdPartyConfigData;
class XModuleValue;
class XUniqueName;
class XSchematicIOBufferNumberings;

// The DSP schematic of one DSP device ("SCHEMATIC", 130005): the device's DSP modules as
// children, four fixed modules that stand for its CPU, hardware and system blocks (owned, not
// children), the device facts the compiler needs (DSP type, cores, sampling rate, capacities)
// and the design's use of them. It compiles itself into the device's netlist, presets and
// 3rd-party control configuration, validates itself, applies preset and 3rd-party actions to
// all its modules and keeps the IO card modules in step with the device's card slots.
// Message thread only. The export of a device's running design reaches it as its
// XSchematicExportTarget.
class XSchematicContainer : public XDocumentContainer, public XModuleComponentListener, public XSchematicExportTarget
{
public:
    static constexpr int C_numMemoryKinds = 7;
    static constexpr int C_numIOTypes = 20;
    static constexpr int C_maxCores = 2;

    XSchematicContainer();
    // Deletes the fixed modules (hardware, system, core-2 system, CPU), then the document.
    ~XSchematicContainer() override;

    // ---- Container (XSchematicContainer.cpp) ----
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

    // ---- Resource figures (XSchematicContainerResource.cpp) ----
    void XcurrentValueUpdatedHandler (juce::uint32 key, bool all) override;
    void XnumOfFrequencyBandUpdatedHandler (juce::uint32 count) override;
    void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override;

    // The design's total need: MIPS and the seven memory kinds, saturated at 2^64 - 1.
    struct XResourceTotals
    {
        juce::uint64 mips = 0;
        std::array<juce::uint64, C_numMemoryKinds> memory {};
    };
    // Recomputes the figures when they are stale (recalculate: every module first recomputes
    // its own need). Audio IO buffers above 0 are taken as given, else the device's IO and
    // network IO buffers; negative logic IO buffers count as 0. The totals are written only
    // when a computation takes place; returns whether one did.
    bool xreGenerateSchematicResource (bool recalculate, juce::int32 audioIOBuffers, juce::int32 logicIOBuffers,
                                       XResourceTotals& totals);

    // ---- Device facts and the schematic file (XSchematicContainerFile.cpp) ----
    void XsetDeviceResource (juce::uint32 mipsCapacity, const juce::uint32* memoryCapacities, juce::uint32 deviceIOBuffers,
                             juce::uint32 deviceNetworkIOBuffers, const juce::Array<VelmarDSPSamplingRate>& rates);
    void XsetAvailablePhysicalIO (VelmarIOType type, juce::int32 inputs, juce::int32 outputs);
    void XsetIOModulePointLabel (VelmarIOType type, VelmarIOBehavior behaviour, juce::int32 index, juce::String& label);
    // Header, the SCHEMATIC element and the footer, through a temporary file moved over the
    // target; the modified state is cleared after a successful save.
    bool XsaveSchematicXML (const juce::File& target, bool flag) override;
    // Adds the first SCHEMATIC element under the file's root element to the schematic.
    bool XloadSchematicXML (const juce::File& file);

    // ---- Compile (XSchematicContainerCompile.cpp) ----
    // The netlist, presets and 3rd-party configuration of the schematic for the device. On
    // failure the status is 2 and a user text is in the message.
    bool XcompileSchematic (XSchematicDeviceIO* device, XDSPVelmarNetlist* netlist, XDSPVelmarPreset* presets,
                            XDSPVelmar3rdPartyControlConfig* configuration, VelmarResultStatus& status,
                            juce::String& message);
    // The compile's preparation: signal-flow order, IO buffers, numbers, cores, inter-core
    // re-mapping and, when interactive, the resource questions. Runs inside a compile or a
    // validation, which have installed the numberings.
    bool xpreCompileSchematic (XSchematicDeviceIO* device, juce::Array<XDSPCompilableComponent*>& sequence,
                               juce::uint16& moduleCount, juce::uint16& audioCounter, juce::uint16& logicCounter,
                               juce::uint16& lastInterCoreAudioBuffer, juce::uint16& lastInterCoreLogicBuffer,
                               bool& multiCore, XIOBufferReMap& audioReMap, XIOBufferReMap& logicReMap, bool interactive,
                               VelmarResultStatus& status, juce::String& message);

    // ---- Netlist (XSchematicContainerNetlist.cpp) ----
    bool xgenerateSchematicNetlist (const juce::Array<XDSPCompilableComponent*>& sequence,
                                    const juce::Array<XDSPCompilableComponent*>& sortedModules, XDSPVelmarNetlist* netlist,
                                    juce::uint32 numCores, juce::uint16 audioCounter, juce::uint16 logicCounter,
                                    juce::uint16& lastInterCoreAudioBuffer, bool multiCore, XIOBufferReMap& audioReMap,
                                    XIOBufferReMap& logicReMap, VelmarResultStatus& status, juce::String& message);

    // ---- Validation (XSchematicContainerValidation.cpp) ----
    // The compile's preparation on its own: no images, no questions, no resource limits.
    bool XvalidateSchematic (XSchematicDeviceIO* device, VelmarResultStatus& status, juce::String& message);
    // Marks every DSP module supported or not by the processor and the sampling rate; one
    // line per unsupported module is appended to the message. True when all are supported.
    bool XreValidateDSPModule (const juce::String& processorName, juce::String& message);

    // ---- Presets and 3rd-party configurations (XSchematicContainerPresets.cpp) ----
    bool XhasPresetDefined (juce::uint16 presetID);
    bool Xhas3rdPartyConfigDefined();
    bool XsetCurrentValueToPreset (juce::uint16 presetID);
    bool XsetCurrentValueFromPhysicalDevice (juce::uint64 deviceID) override;
    bool XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID);
    bool XremovePresetValues (juce::uint16 presetID);
    void XapplyOfflinePreset (juce::uint16 presetID);
    void Xcheck3rdPartyControlConfigCount (juce::uint32& count);
    void Xregenerate3rdPartyControlNameChecker (XUniqueName& names);
    void XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, juce::int32& index,
                                                  juce::uint16 deviceComponentID, const juce::String& deviceName);
    void XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID, const juce::String& deviceName);
    void XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 componentID, juce::uint8 moduleType, juce::uint8 channel,
                                juce::uint8 aux, juce::uint8 parameter, juce::var& value) override;
    bool Xset3rdPartyControlConfig (juce::int32 key, juce::uint16 componentID, const juce::String& configName,
                                    XUniqueName& names, juce::uint32& count);
    bool Xremove3rdPartyControlConfig (juce::int32 key, juce::uint16 componentID, XUniqueName& names, juce::uint32& count);

    // ---- IO card modules (XSchematicContainerCards.cpp) ----
    void XreplaceCardModuleToSchematic (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option);
    void XreplaceNetworkCardModuleToSchematic (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option);
    bool xclearCardModuleFromSchematic (juce::uint32 slot);
    bool XclearAllCardModuleFromSchematic() override;
    void xreOrderCardModulesInSchematic();
    void xupdatePhysicalIOCardIOBufferPosition();

    // ---- Fixed modules ----
    XDSPCompilableComponent* XgetCPUModule() const { return cpuModule.get(); }
    XDSPCompilableComponent* XgetHardwareModule() const { return hardwareModule.get(); }
    XDSPCompilableComponent* XgetSystemModule() const { return systemModule.get(); }
    XDSPCompilableComponent* XgetSystemCore2Module() const { return systemCore2Module.get(); }
    // Replaces a fixed module (the owning device makes them); null removes it.
    void XsetCPUModule (XDSPCompilableComponent* module);
    void XsetHardwareModule (XDSPCompilableComponent* module);
    void XsetSystemModule (XDSPCompilableComponent* module);
    void XsetSystemCore2Module (XDSPCompilableComponent* module);
    // Gives every IO card among the children the schematic's hardware, system and CPU modules.
    void XupdateCardSystemModules();

    // ---- Device facts ----
    juce::String processorName;
    // The name of the unit's front panel, given by the device model.
    juce::String hardwarePanelName;
    juce::int32 availablePhysicalInputs[C_numIOTypes] = {};
    juce::int32 availablePhysicalOutputs[C_numIOTypes] = {};
    VelmarDSPType dspType = VELMAR_DSP_TYPE_KALIMBRE;
    // Set when the owning device gave the schematic its model's DSP type.
    bool dspTypeSet = false;
    juce::uint32 numDSPCores = 1;
    VelmarDSPSamplingRate samplingRate = 0;
    juce::Array<VelmarDSPSamplingRate> supportedSamplingRates;
    juce::uint32 mipsCapacity = 0;
    juce::uint32 memoryCapacity[C_numMemoryKinds] = {};
    juce::uint32 deviceIOBuffers = 0;
    juce::uint32 deviceNetworkIOBuffers = 0;

    // ---- The design's use (percent per core) and the last preparation's buffers ----
    double mipsUse[C_maxCores] = {};
    double memoryUse[C_maxCores][C_numMemoryKinds] = {};
    juce::int32 audioIOBuffers = 0;
    juce::int32 logicIOBuffers = 0;
    bool resourcesStale = true;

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
    using XMemoryFigures = std::array<juce::uint64, C_numMemoryKinds>;

    // The per-core limit and cost-sharing bookkeeping of one pass over the modules: the MIPS
    // and memory groups already counted, and the instances of each limited kind that still
    // fit on the current core, by definition ID.
    struct XCoreShare
    {
        juce::Array<juce::uint32> mipsGroups;
        juce::Array<juce::uint32> memoryGroups;
        std::unordered_map<juce::uint32, juce::uint32> instancesLeft;

        void xclear()
        {
            mipsGroups.clearQuick();
            memoryGroups.clearQuick();
            instancesLeft.clear();
        }
    };
    // One module's contribution to the totals.
    struct XModuleCost
    {
        juce::uint64 mips = 0;
        XMemoryFigures memory {};
    };

    // ---- Resource figures ----
    // The MIPS reserve per core of a DSP type (0 for a type other than 0 and 1).
    static double xreserveFactor (VelmarDSPType type);
    // The definition's figures for the schematic's DSP type; null for a module without a
    // definition or a DSP type other than 0 and 1.
    const XDSPModuleResource* xresourceRow (const XDSPModuleDefinition* definition) const;
    // Whether the module's kind must start a new core: limited, with a per-core limit, and no
    // instance left on the current one.
    bool xcoreIsFullFor (XDSPCompilableComponent& module, const XCoreShare& share) const;
    XModuleCost xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate, const XCoreShare& share);
    void xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XCoreShare& share);
    // Data memory A the IO buffers take: 64 per audio buffer (the device's buffers when the
    // count is not above 0) and 1 per logic buffer (none when negative).
    juce::int64 xioMemory (juce::int32 audioBuffers, juce::int32 logicBuffers) const;
    // Data memory A left after the IO buffers; 0 or negative when they take it all.
    juce::int64 xusableDataMemoryA (juce::int64 ioMemory) const;
    // Percent of a memory kind's capacity that a figure uses (the capacity is not 0); for
    // data memory A with no room left after the IO buffers, the share of IO buffers and
    // figure together, never below 100.
    double xmemoryPercent (int kind, double figure, juce::int64 ioMemory) const;

    // ---- Compile parts ----
    static void xlogModuleFailure (const char* operation, const XDSPModuleComponent& module);
    // Appends the internal-error text with the code and sets the status; returns false.
    static bool xfail (VelmarResultStatus& status, juce::String& message, const juce::String& code);
    static bool xfailExhausted (const char* operation, const XDSPModuleComponent* module, VelmarResultStatus& status,
                                juce::String& message);
    // Whether the device facts allow a compile: DSP type 0 or 1, one or two cores.
    bool xcheckCompileFacts (const char* operation, VelmarResultStatus& status, juce::String& message) const;
    // Checks the device facts, sets the IO card buffer positions, makes and installs the
    // numberings; false (status and message set) for facts the compile cannot take, when
    // another compile holds the numberings or they have no general buffer.
    bool xopenNumberings (const char* operation, XSchematicDeviceIO& device,
                          std::unique_ptr<XSchematicIOBufferNumberings>& numberings, VelmarResultStatus& status,
                          juce::String& message);
    void xassignCores (const juce::Array<XDSPCompilableComponent*>& sequence, const XResourceTotals& totals,
                       juce::String& message, bool& limitExceeded);
    void xfinishCore (int core, juce::uint64 runningMips, const XMemoryFigures& running, juce::int64 ioMemory);
    bool xcheckResources (double threshold, VelmarResultStatus& status, juce::String& message);
    bool xgeneratePresetData (const juce::Array<XDSPCompilableComponent*>& sortedModules, XDSPVelmarPreset* presets,
                              VelmarResultStatus& status, juce::String& message);
    bool xgenerate3rdPartyConfigData (const juce::Array<XDSPCompilableComponent*>& sortedModules,
                                      XDSPVelmar3rdPartyControlConfig* configuration, VelmarResultStatus& status,
                                      juce::String& message);

    // ---- Loading ----
    bool xloadFromText (const juce::String& text, const juce::String& parseFailure, const juce::String& notFound);
    bool xloadFixedModule (juce::XmlElement& element, std::unique_ptr<XDSPCompilableComponent>& slot, const char* failure);

    // ---- Presets and cards ----
    // The fixed modules that exist (hardware, system, core-2 system, CPU), then the DSP modules.
    juce::Array<XDSPModuleComponent*> xvisitedModules() const;
    XDSPModuleComponent* xfindModule (juce::uint16 componentID) const;
    juce::Array<XDSPPhysicalIOCardComponent*> xcardModules() const;
    // Makes a card module and adds it, at the kept place or at the bottom of its column.
    void xplaceNewCard (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option, const juce::Point<int>* keptPlace);

    std::unique_ptr<XDSPCompilableComponent> hardwareModule;
    std::unique_ptr<XDSPCompilableComponent> cpuModule;
    std::unique_ptr<XDSPCompilableComponent> systemModule;
    std::unique_ptr<XDSPCompilableComponent> systemCore2Module;
};
