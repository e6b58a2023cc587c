#pragma once
#include "modules/dsp/XDSPCompilableComponent.h"

// A device's physical inputs or outputs in a DSP schematic: an input module (its outputs
// carry the device's inputs in) or an output module (its inputs lead to the device's
// outputs). It knows its system IO type and how many of its points are backed by physical
// IO, cannot be deleted or copied, keeps Dante output labels non-empty and distinct, and
// passes its point labels on to the device's own points.
class XDSPIOModuleComponent : public XDSPCompilableComponent
{
public:
    explicit XDSPIOModuleComponent (VelmarIOType systemIOType);
    ~XDSPIOModuleComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    bool XallowDelete() override { return false; }
    bool XallowCopy() override { return false; }
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* point, XComponent* origin,
                                                      juce::String& label, juce::String& refusal) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point, XComponent* origin,
                                                                 juce::String& label) override;
    juce::int32 XgetPhysicalInputConnection() override { return physicalInputConnections; }
    juce::int32 XgetPhysicalOutputConnection() override { return physicalOutputConnections; }

    // Set by the schematic from the device's available physical points.
    void XsetPhysicalInputConnection (juce::int32 count) { physicalInputConnections = count; }
    void XsetPhysicalOutputConnection (juce::int32 count) { physicalOutputConnections = count; }

    const VelmarIOType systemIOType;
    juce::int32 physicalInputConnections = 0;
    juce::int32 physicalOutputConnections = 0;
};

// The IO module kinds, by system IO type: audio 4, Dante 2, logic 5, control 8.
class XDSPAudioIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPAudioIOModuleComponent() : XDSPIOModuleComponent (4) {}
};

class XDSPNetworkIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPNetworkIOModuleComponent() : XDSPIOModuleComponent (2) {}
};

class XDSPLogicIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPLogicIOModuleComponent() : XDSPIOModuleComponent (5) {}
};

class XDSPControlIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPControlIOModuleComponent() : XDSPIOModuleComponent (8) {}
};
