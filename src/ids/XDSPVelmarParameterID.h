#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDSPParameterID.h"

// The four module-relative numbers of an own-module parameter address.
class XDSPParameterDescription
{
public:
    // Long names (MOD_TYPE, CHNL_ID, AUX_ID, PARAM_ID) when the element has a non-empty
    // MOD_DEF_NAME, else the short ones (MT, C, A, P); each absent one reads as 0.
    void XloadDSPParamDescriptionXMLAttribute (const juce::XmlElement* element);
    // Always the short form.
    bool XupdateDSPParamDescriptionXMLAttribute (juce::FileOutputStream* stream) const;

    juce::uint8 moduleType = 0;
    juce::uint8 channel = 0;
    juce::uint8 aux = 0;
    juce::uint8 param = 0;
};

// Address of a parameter of one of the maker's own DSP or logic modules, on a device of
// either family. Setters store the value only; callers regenerate the keys afterwards.
class XDSPVelmarParameterID : public XDSPParameterID
{
public:
    XDSPVelmarParameterID();
    ~XDSPVelmarParameterID() override;

    void Xaccept (XDSPParameterIDVisitor& visitor) override { visitor.XvisitVelmar (*this); }
    void Xaccept (XDSPParameterIDConstVisitor& visitor) const override { visitor.XvisitVelmar (*this); }
    std::unique_ptr<XDSPParameterID> XcreateCopy() const override;
    bool XisOnDSPType (VelmarDSPType type) const override { return dspType == type; }

    bool XloadDSPParamXMLAttribute (juce::XmlElement* element) override;
    // One empty DSP_CONTROL element whose start and end tags each begin on a new line.
    bool XupdateDSPParamXML (juce::FileOutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (juce::FileOutputStream* stream) override;
    bool XisPeriodicBroadcastFromNetwork() const override;
    bool XneedPeriodicQueryFromNetwork() const override;
    bool XisTheSame (const XDSPParameterID* other) const override;
    bool XisSimilarModuleType (const XDSPParameterID* other) const override;
    bool XisTheSameDevice (const XDSPParameterID* other) const override;
    bool XisTheSameModulePermID (const XDSPParameterID* other) const override;
    bool XisSimilarModuleParamType (const XDSPParameterID* other) const override;
    bool XisTheSameChannel (const XDSPParameterID* other) const override;
    bool XisTheSameAux (const XDSPParameterID* other) const override;
    bool XisTheSameParamID (const XDSPParameterID* other) const override;
    void XcopyFromIDObject (const XDSPParameterID* other) override;
    juce::uint64 XgetDevicePhysicalID() const override { return devicePhysicalID; }
    juce::uint16 XgetDeviceProjectPermID() const override { return deviceProjectPermID; }
    juce::uint16 XgetModulePermID() const override { return modulePermID; }
    const juce::String& XgetModuleDefinitionName() const override { return moduleDefinitionName; }
    juce::uint8 XgetDSPModType() const override { return description.moduleType; }
    juce::uint8 XgetDSPChannelID() const override { return description.channel; }
    juce::uint8 XgetDSPAuxID() const override { return description.aux; }
    juce::uint8 XgetDSPParamID() const override { return description.param; }
    void XsetDevicePhysicalID (juce::uint64 id) override { devicePhysicalID = id; }
    void XsetDeviceProjectPermID (juce::uint16 id) override { deviceProjectPermID = id; }
    void XsetModulePermID (juce::uint16 id) override { modulePermID = id; }
    void XsetModuleDefinitionName (const juce::String& newName) override { moduleDefinitionName = newName; }
    // Bytes as 8-bit characters; a text of more than 8 bytes keeps its first 8 (fewer when a
    // zero byte or 0xFF comes first).
    void XsetModuleDefinitionName (const char* newName) override;
    void XsetDSPModType (juce::uint8 value) override { description.moduleType = value; }
    void XsetDSPChannelID (juce::uint8 value) override { description.channel = value; }
    void XsetDSPAuxID (juce::uint8 value) override { description.aux = value; }
    void XsetDSPParamID (juce::uint8 value) override { description.param = value; }
    juce::uint64 XgenerateProxyKey() override;
    juce::uint32 XgenerateParamKey() override;
    juce::uint64 XregenerateProxyKey() override;
    juce::uint32 XregenerateParamKey() override;

    // Rebuilds the control string of a DSP type 1 address when its sources have changed.
    void XupdateVelmarControlString();
    static juce::String XgenerateProtocolTargetString (XOrvaneProcessType processType, const juce::String& moduleName,
                                                       juce::uint16 modulePermID, juce::uint8 moduleType,
                                                       juce::uint8 channel, juce::uint8 aux, juce::uint8 param);
    // Reads a target string into this address; only for DSP type 1.
    bool XdecodeParameterFromControlString (const juce::String& target);

    static const juce::uint32 C_paramKeyNotMade = 0xFFFFFFFFu;
    static const juce::String C_emptyProtocolString;
    static const juce::String C_dspStringStartTag;
    static const juce::String C_dspBinaryStringStartTag;
    static const juce::String C_ctlStringStartTag;
    static const juce::String C_stringSepTag;
    static const juce::String C_dspPrototypTypeTag;
    static const juce::String C_orvaneProcessTypeTag;

    juce::uint64 devicePhysicalID = 0;
    juce::uint16 deviceProjectPermID = 0;
    juce::uint16 modulePermID = 0;
    juce::String moduleDefinitionName;
    XDSPParameterDescription description;
    juce::uint32 paramKey = C_paramKeyNotMade;
    VelmarDSPType dspType = VELMAR_DSP_TYPE_KALIMBRE;
    XOrvaneProcessType processType = ORVANE_PROCESS_DSP;
    juce::String controlString;
    bool controlStringDirty = true;

private:
    juce::uint64 xmakeProxyKey (bool regenerate);

    // The sources from which the control string was last built.
    juce::String builtModuleDefinitionName;
    juce::uint16 builtModulePermID = 0;
    XDSPParameterDescription builtDescription;

    JUCE_DECLARE_NON_COPYABLE (XDSPVelmarParameterID)
};
