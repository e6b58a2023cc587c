#pragma once

class XDSPVelmarParameterID;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;

// Acts on a parameter address by its kind, through XDSPParameterID::Xaccept: one member per
// kind, so that a new kind does not compile until every visitor says what it does with it.
// A plain address (the base, of no kind) calls no member.
class XDSPParameterIDVisitor
{
public:
    virtual ~XDSPParameterIDVisitor() = default;
    virtual void XvisitVelmar (XDSPVelmarParameterID& parameterID) = 0;
    virtual void Xvisit3rdParty (XDSP3rdPartyParameterID& parameterID) = 0;
    virtual void XvisitGeneric (XDSPGenericParameterID& parameterID) = 0;

protected:
    // Derived visitors may be copied; a visitor is never copied through its base.
    XDSPParameterIDVisitor() = default;
    XDSPParameterIDVisitor (const XDSPParameterIDVisitor&) = default;
    XDSPParameterIDVisitor& operator= (const XDSPParameterIDVisitor&) = default;
};

// The same for an address that is only read.
class XDSPParameterIDConstVisitor
{
public:
    virtual ~XDSPParameterIDConstVisitor() = default;
    virtual void XvisitVelmar (const XDSPVelmarParameterID& parameterID) = 0;
    virtual void Xvisit3rdParty (const XDSP3rdPartyParameterID& parameterID) = 0;
    virtual void XvisitGeneric (const XDSPGenericParameterID& parameterID) = 0;

protected:
    // Derived visitors may be copied; a visitor is never copied through its base.
    XDSPParameterIDConstVisitor() = default;
    XDSPParameterIDConstVisitor (const XDSPParameterIDConstVisitor&) = default;
    XDSPParameterIDConstVisitor& operator= (const XDSPParameterIDConstVisitor&) = default;
};
