#pragma once
#include "model/XComponentEditingAttributes.h"
#include "model/XModuleConnectivityComponent.h"
#include "modules/XModuleComponentListener.h"
#include "modules/XModulePreset.h"
#include "ids/XUniqueAudioIOBufferID.h"
#include "ids/XUniqueLogicIOBufferID.h"
#include "foundation/XUtility.h"
#include <array>
#include <unordered_map>

class XDSPModuleDefinition;
class XDSPFamily;

// Maps a buffer number of the sequencing to the number written into the netlist.
using XIOBufferReMap = std::unordered_map<juce::uint16, juce::uint16>;

// Base of every module compiled into a device program (DSP modules, IO modules, IO cards,
// logic modules): its DSP type, its current values (preset 1000) and a bank of 200 stored
// presets, optional editing attributes, value-changed listeners, the compile state that the
// sequencing keeps, and the IO buffer operations each kind implements.
class XCompilableComponent : public XModuleConnectivityComponent
{
public:
    XCompilableComponent();
    ~XCompilableComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XreConstructIOPointsFromDefinition() override;
    bool XcheckLinkLoop (XComponent* target, bool flag, juce::uint32 pass) override;

    // Compile hooks reached through links.
    bool XisCompilableModule() const override { return true; }
    bool XcompileObject() override;
    void XsetComponentInputHopCount (int index, juce::int32 hopCount) override;
    void XsetComponentInputIOBuffer (int index, juce::uint16 buffer) override;

    // ---- Per kind ----
    virtual bool XisSource() { return false; }
    virtual bool XisOutput() { return false; }
    virtual bool XisFeedback() { return XisSource() && XisOutput(); }
    virtual juce::String XgetModuleDefinitionName() { return {}; }
    // The buffer for a connected output (raising the caller's high mark), the release of one,
    // and the reserved buffers of an unconnected input and output.
    virtual juce::uint16 XgetNextIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) = 0;
    virtual void XreleaseIOBuffer (VelmarIOType type, juce::uint16 buffer) = 0;
    virtual juce::uint16 XgetEmptyInputIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) = 0;
    virtual juce::uint16 XgetEmptyOutputIOBuffer (VelmarIOType type, juce::uint16& audioHigh, juce::uint16& logicHigh) = 0;
    virtual VelmarDSPType XgetDSPDeviceType() { return dspType; }
    // The DSP type the module was given (by its schematic, its file or a copy), and its family.
    VelmarDSPType XgetDSPType() const { return dspType; }
    const XDSPFamily& XgetFamily() const { return *dspFamily; }
    // Takes a DSP type and the family it belongs to.
    void XsetDSPType (VelmarDSPType type);
    virtual XOrvaneProcessType XdetermineOrvaneProcessType (VelmarValueDataType type) = 0;
    // The module's editing attributes, made on first use by kinds that have them.
    virtual XComponentEditingAttributes* XcreateEditingAttributes() { return nullptr; }

    // ---- Value-changed listeners ----
    void XaddValueChangedListener (XModuleComponentListener* listener);
    void XremoveValueChangedListener (XModuleComponentListener* listener);
    // Tells the value-changed listeners, the last registered first.
    void XnotifyCurrentValueUpdated (juce::uint32 key, bool all);
    int XgetNumValueChangedListeners() const { return valueChangedListeners.size(); }

    // ---- Compile sequencing ----
    void XassignIOBuffer (juce::int32 level, juce::uint16& audioHigh, juce::uint16& logicHigh);
    // Gives back the output buffers that every reader has taken and walks upstream.
    void XreleaseAllInputPointIOBuffers();

    // ---- Current values and presets ----
    void xreGenerateCurrentValueList (bool reset, bool fromDevice, juce::uint64 deviceID);
    void XresetNoPresetValueParamToModule (juce::uint8 channel);
    bool XsetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                           const juce::var& value);
    bool XsetCurrentValueToPreset (juce::uint16 presetID);
    bool XsetCurrentValueToPreset (juce::uint16 presetID, juce::uint32 key);
    bool XcopyPreset (juce::uint16 sourceID, juce::uint16 targetID);
    // Inserts the listed values of a bank preset into the list in display order; the list
    // refers to records the preset keeps owning.
    void XfillModulePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID, const juce::String& deviceName);
    bool XsetCurrentValueToParamCopyBuffer();
    void XgetModuleParameterRange (juce::uint8 parameter, double& firstLimit, double& secondLimit,
                                   int& firstRawLimit, int& secondRawLimit, juce::String& unit);
    void xcreateEmptyPreset (juce::uint16 presetID);
    // Deletes the bank preset of an ID 0-199, when there is one.
    void XremoveBankPreset (juce::uint16 presetID);

    // ---- Value files ----
    bool XexportCurrentValueToFile (const juce::File& file, juce::String& errorText);
    bool XimportCurrentValueFromFile (const juce::File& file, juce::String& errorText);

    XModulePreset* XgetCurrentValuePreset() const { return currentValues.get(); }
    // The bank preset of an ID 0-199, or null.
    XModulePreset* XgetBankPreset (int presetID) const;
    // The definition as a DSP (or logic) module definition, or null.
    XDSPModuleDefinition* XgetDSPModuleDefinition() const;
    // Channel, auxiliary and parameter counts of the current values for the module as it is.
    void XgetCurrentValueShape (int& channels, int& auxes, int& parameters) const;

    // Whether a duplicate policy makes a value in pass c (channelCount is the module pass)
    // for aux a, and the channel byte of that value.
    static bool XgetPolicyChannel (int policy, int pass, int channelCount, int aux, juce::uint8& channelByte);

    // ---- IO buffer numberings of the compile in progress ----
    // Passes a number on, noting 0xFFFF as exhaustion.
    static juce::uint16 XcheckIOBuffer (juce::uint16 number);
    static bool XisIOBufferExhausted() { return C_ioBufferExhausted; }

    static constexpr int C_maxChannels = 256;

    // Compile state.
    juce::int32 hopLevel = -1;
    juce::int32 maxInputHop = 0;
    bool inputHopsKnown = false;
    bool compiled = false;
    bool readyForAssignment = false;
    bool inputBuffersReleased = false;

    juce::int32 numFrequencyBands = 0;
    std::unique_ptr<XComponentEditingAttributes> editingAttributes;
    // The shape with which the current values were last built; -1 for none.
    juce::int32 shapeChannels = -1;
    juce::int32 shapeAuxes = -1;
    juce::int32 shapeParameters = -1;
    juce::uint32 linkLoopPass = 0;

    static const juce::String C_moduleDSPTypeTag;
    static XModuleParamCopyBuffer C_globalModuleParamCopyBuffer;
    static const juce::String C_spaceString;
    static XUniqueAudioIOBufferID* C_audioIOBufferSequencePtr;
    static XUniqueLogicIOBufferID* C_logicIOBufferSequencePtr;
    static bool C_ioBufferExhausted;

protected:
    // The rebuild of the connectivity part, refused for counts beyond the limits.
    bool xrebuildPointsWithinLimits();
    // A file with counts beyond the limits is refused as a whole (logged).
    bool xrefuseGroupCounts (const GroupCounts& previous) override;
    void xreplaceCurrentValues (std::unique_ptr<XModulePreset> preset);
    void xsetBankPreset (int presetID, std::unique_ptr<XModulePreset> preset);
    static std::unique_ptr<XModulePreset> xmakePreset (const XBaseObject* parentObject);

    std::unique_ptr<XModulePreset> currentValues;
    std::array<std::unique_ptr<XModulePreset>, XModulePreset::C_numBankPresets> presets;
    juce::ListenerList<XModuleComponentListener> valueChangedListeners;

private:
    bool xloadPresetElements (juce::XmlElement* element);

    VelmarDSPType dspType = VELMAR_DSP_TYPE_KALIMBRE;
    const XDSPFamily* dspFamily;
    bool xloadEditingAttributes (juce::XmlElement* element);
    void xpruneBankPresets();
};
