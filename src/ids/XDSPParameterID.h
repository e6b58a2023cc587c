#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDSPParameterIDVisitor.h"
#include <memory>

// Processor kind of a device: how its parameters are addressed.
enum VelmarDSPType : juce::int32
{
    VELMAR_DSP_TYPE_KALIMBRE = 0,   // by module name and numbers
    VELMAR_DSP_TYPE_ORVANE = 1      // by target string
};

// Selects the prefix of a newer-family target string.
enum XOrvaneProcessType : juce::int32
{
    ORVANE_PROCESS_DSP = 0,
    ORVANE_PROCESS_CTL = 1,
    ORVANE_PROCESS_DSP_BINARY = 2
};

// Root of every parameter address. The base behaviour of each operation is the neutral one;
// each kind of address overrides what it holds. Code that must act per kind visits the address
// (Xaccept) instead of asking which class it is.
class XDSPParameterID
{
public:
    XDSPParameterID();
    virtual ~XDSPParameterID();

    // Calls the visitor's member for this address's kind; a plain address calls none.
    virtual void Xaccept (XDSPParameterIDVisitor& visitor);
    virtual void Xaccept (XDSPParameterIDConstVisitor& visitor) const;
    // A new address of the same kind holding a copy of this one (keys as XcopyFromIDObject
    // leaves them); null for a plain address.
    virtual std::unique_ptr<XDSPParameterID> XcreateCopy() const;
    // True when this is an own-module parameter address on a processor of that kind; the other
    // kinds are on none.
    virtual bool XisOnDSPType (VelmarDSPType type) const;

    virtual bool XloadDSPParamXML (juce::XmlElement* element);
    virtual bool XloadDSPParamXMLAttribute (juce::XmlElement* element);
    // Writes the attributes, then the description name, then the end of the start tag.
    virtual bool XupdateDSPParamXML (juce::FileOutputStream* stream);
    virtual bool XupdateDSPParamXMLAttribute (juce::FileOutputStream* stream);
    virtual bool XisPeriodicBroadcastFromNetwork() const;
    virtual bool XneedPeriodicQueryFromNetwork() const;
    virtual bool XisTheSame (const XDSPParameterID* other) const;
    virtual bool XisSimilarModuleType (const XDSPParameterID* other) const;
    virtual bool XisTheSameDevice (const XDSPParameterID* other) const;
    virtual bool XisTheSameModulePermID (const XDSPParameterID* other) const;
    virtual bool XisSimilarModuleParamType (const XDSPParameterID* other) const;
    virtual bool XisTheSameChannel (const XDSPParameterID* other) const;
    virtual bool XisTheSameAux (const XDSPParameterID* other) const;
    virtual bool XisTheSameParamID (const XDSPParameterID* other) const;
    virtual void XcopyFromIDObject (const XDSPParameterID* other);
    virtual juce::uint64 XgetDevicePhysicalID() const;
    virtual juce::uint16 XgetDeviceProjectPermID() const;
    virtual juce::uint16 XgetModulePermID() const;
    virtual const juce::String& XgetModuleDefinitionName() const;
    virtual juce::uint8 XgetDSPModType() const;
    virtual juce::uint8 XgetDSPChannelID() const;
    virtual juce::uint8 XgetDSPAuxID() const;
    virtual juce::uint8 XgetDSPParamID() const;
    virtual void XsetDevicePhysicalID (juce::uint64 id);
    virtual void XsetDeviceProjectPermID (juce::uint16 id);
    virtual void XsetModulePermID (juce::uint16 id);
    virtual void XsetModuleDefinitionName (const juce::String& name);
    virtual void XsetModuleDefinitionName (const char* name);
    virtual void XsetDSPModType (juce::uint8 value);
    virtual void XsetDSPChannelID (juce::uint8 value);
    virtual void XsetDSPAuxID (juce::uint8 value);
    virtual void XsetDSPParamID (juce::uint8 value);
    virtual juce::uint64 XgenerateProxyKey();
    virtual juce::uint32 XgenerateParamKey();
    virtual juce::uint64 XregenerateProxyKey();
    virtual juce::uint32 XregenerateParamKey();

    static const juce::uint64 C_keyNotMade = ~(juce::uint64) 0;
    static const juce::String C_endQuote;
    static const juce::String C_paramDescNameTag;

    juce::String descriptionName;
    juce::uint64 proxyKey = C_keyNotMade;   // all ones until made

    JUCE_DECLARE_NON_COPYABLE (XDSPParameterID)
};
