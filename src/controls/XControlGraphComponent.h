#pragma once
#include "controls/XControlBaseComponent.h"
#include "ids/XControlGraphID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "live/XDSPProxy.h"

class XDSPParameterDefinition;

// What a response graph tells its widget: the curve whose band values changed (0 to 9), or
// VELMAR_GRAPH_ALL when every curve may have changed.
class XControlGraphComponentListener
{
public:
    virtual ~XControlGraphComponentListener() = default;
    virtual void XcontrolGraphComponentValueChangedHandler (XBaseObject* graph, VelmarControlGraphType graphType) = 0;
};

// The model behind a response-graph control. Its graph bindings (one per curve type) name a
// module and, per handle kind, a parameter number and a band count; the graph builds one
// address per curve, kind and band from the template of its first bound parameter, listens
// to one proxy per address, keeps every band's value and writes the values the operator
// drags. It never attaches the proxies of its own bound parameters.
class XControlGraphComponent : public XControlBaseComponent
{
public:
    static constexpr int C_numSlots = 10;
    static constexpr int C_numKinds = XControlGraphID::NUM_PARAM_SLOTS;
    static constexpr int C_numBands = 32;
    static constexpr int C_binaryKind = XControlGraphID::SLOT_FIXED_5;

    XControlGraphComponent();
    ~XControlGraphComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void XupdateDSPParameterPhysicalDeviceID (juce::HashMap<juce::int16, juce::int64>& projectToPhysical,
                                              juce::HashMap<juce::int16, juce::int64>& allDevices,
                                              juce::HashMap<juce::int16, XDeviceGenericParameterID*>& genericDevices,
                                              juce::HashMap<juce::int16, VelmarDSPType>& dspTypes) override;
    void XupdateVelmarDSPParameterDSPDeviceType (VelmarDSPType type) override;
    void XsetDSPParameterDeviceProjectID (juce::uint16 projectID) override;
    void XsetDSPParameterModuleID (juce::uint16 moduleID) override;
    void XsynchronizeWithProxyDSPValue() override;
    void XsynchronizeWithRemoteDSPValue() override;
    void xdetachAllDSPProxy() override;
    bool xremapAllDSPProxy() override;
    bool xremapAllDSPProxyToNewDevice (juce::int64 deviceID, XDeviceGenericParameterID* attributes) override;

    // Stores a band value; true when it changed. Indices outside the storage are refused.
    bool XupdateGraphDSPValue (int graphType, int kind, int band, int rawValue);
    // The operator's band value: stored and handed to the band's proxy.
    void XupdateGraphNetworkDSPValue (int graphType, int kind, int band, int rawValue);
    // The widget's range and curve choices; the model keeps nothing of them.
    void XsetGraphEditingAttributes (double maximum, double minimum, int showMagnitude, int showPhase);

    // Builds the band addresses of one curve; attached band proxies of the curve are let go first.
    void xexpandDSPParameterBasedOnBand (int graphType);
    // Lets go of every band proxy and deletes every band address.
    void xclearGraphDSPParameters();
    void xclearGraphDSPProxys();

    // Widgets register once and leave before they go; not owned.
    void XaddGraphListener (XControlGraphComponentListener* listener);
    void XremoveGraphListener (XControlGraphComponentListener* listener);

    // Per curve: the band count of its binding as last loaded or copied.
    juce::uint8 bandCount[C_numSlots] {};
    juce::int32 bandRawValue[C_numSlots][C_numKinds][C_numBands] {};
    juce::MemoryBlock bandBinaryValue[C_numSlots][C_numKinds][C_numBands];
    double bandValue[C_numSlots][C_numKinds][C_numBands] {};
    double bandDisplayValue[C_numSlots][C_numKinds][C_numBands] {};
    juce::String bandText[C_numSlots][C_numKinds][C_numBands];
    juce::OwnedArray<XDSPVelmarParameterID> bandParameterIds[C_numSlots][C_numKinds];
    juce::HashMap<juce::int32, juce::int32> bandKeySet[C_numSlots];
    // Each entry holds one use of its proxy, by index with the band addresses.
    juce::Array<XDSPProxy::Ptr> bandProxies[C_numSlots][C_numKinds];
    // The definition of band 0 of each kind; not owned.
    XDSPParameterDefinition* bandDefinition[C_numSlots][C_numKinds] {};
    juce::ListenerList<XControlGraphComponentListener> graphListeners;

private:
    static bool xisValidBand (int graphType, int kind, int band);
    // Empties one curve's band storage and addresses (the proxies must have been let go).
    void xclearSlot (int graphType);
    void xdetachSlot (int graphType);
    void xdetachProxy (XDSPProxy& proxy);
    void xattachBandProxy (XDSPProxy::Ptr proxy, int graphType, int kind);
    // Attaches every band proxy, optionally moving the addresses to one device first.
    bool xattachBandProxies (bool moveToDevice, juce::int64 deviceID, const char* failureText);
    // The band's display forms from its raw value, when the kind has a definition.
    void xsetBandForms (int graphType, int kind, int band, int rawValue);
    bool xstoreBinary (int graphType, int band, const juce::var& value);
    bool xallBandProxiesReady() const;
    void xtellGraphListeners (int graphType);

    JUCE_DECLARE_NON_COPYABLE (XControlGraphComponent)
};
