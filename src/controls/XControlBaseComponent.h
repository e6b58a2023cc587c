#pragma once
#include "model/XExpandableComponent.h"
#include "modules/XModuleComponentListener.h"
#include "modules/logic/XCTLControlLimits.h"
#include "ids/XDSPParameterID.h"
#include "ids/XControlGraphID.h"
#include "live/XDSPProxy.h"
#include "containers/XControlPanelChildInterfaces.h"
#include "containers/XPanelControlPageRequests.h"
#include "controls/XControlBindingFactory.h"
#include "controls/XControlProxyAttachments.h"
#include "controls/XControlWebExport.h"
#include <functional>
#include <memory>

class XParameterDefinition;
class XCompilableComponent;
class XDSPVelmarParameterID;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;
class XDeviceGenericParameterID;
class XProjectContainer;

// What a panel control tells the widgets that show it, on the message thread, the listener
// registered last first. A widget registers itself when it is made and leaves when destroyed;
// the control never owns its listeners.
class XControlComponentListener
{
public:
    virtual ~XControlComponentListener() = default;
    // The control's online state as the widget should show it (already combined with
    // ONLINE_DISABLE).
    virtual void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* control, bool online) = 0;
    // The control's value changed: the widget reads the value fields again.
    virtual void XcontrolComponentValueChangedHandler (XBaseObject* control) = 0;
};

// The model behind every panel control: what it is bound to (own module parameters, one
// 3rd-party command, one generic-protocol parameter, or response-graph curves), its range and
// step, its current value as device value, display raw value, display number and text, the
// parameter proxies it listens to, its XML element, its property records and its share of an
// exported web page. Not a GUI component: widgets read its fields and write only through
// XupdateNetworkDSPValue.
//
// Everything runs on the message thread (its entry points check it); the only lock taken is a
// proxy's own, to copy its value. The control owns its parameter and graph IDs and holds one
// use (and one reference) of each attached proxy. Its value conversions go through value forms
// made for each conversion; its proxy attachments and its web export are done by collaborators
// that hold only the fields they need.
class XControlBaseComponent : public XDragableComponent,
                              public XComponentDestroyedListener,
                              public XModuleComponentListener,
                              public XCTLControlLimits,
                              public XPanelControlPageRequests
{
public:
    static constexpr int C_numGraphSlots = 10;
    static constexpr juce::int32 C_unsetMax = 2147483647;
    static constexpr juce::int32 C_unsetMin = -2147483647;
    static constexpr juce::int32 C_unsetStep = XControlBinding::C_unsetStep;
    // Container kinds a control may be pasted into: touch, PC, web and newer-family panels.
    static constexpr juce::uint32 C_controlPasteMask = 0xD8;

    XControlBaseComponent();
    // Detaches from every proxy and deletes the parameter and graph IDs. Widgets learn of it
    // through the destroyed-listener list of XComponent.
    ~XControlBaseComponent() override;

    // ---- Object (model, XML, properties) ----
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // `resolved` adds the resolved parameter attributes; `olderFamily` is for the kinds.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    // ---- Read path: a proxy announced a change ----
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // ---- Web export ----
    // The common fields of the control's script entry and the pages of its parameters. A kind
    // with a web form of its own opens and closes the entry around this call and overrides
    // XhasWebEntry to say so; for the kinds without one only the parameters are recorded, so
    // no loose lines end up in the page's script.
    bool XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                            XWebControlHash& controlHash, int& pageIndex, int& objectIndex) override;
    // One "DSP" line of the web server configuration per parameter not yet listed.
    bool XgenerateWebConfigFiles (juce::FileOutputStream* stream, XWebControlHash& controlHash) override
    {
        return webExport.XgenerateWebConfigFiles (stream, controlHash);
    }
    // True for the kinds that write a script entry of their own.
    virtual bool XhasWebEntry() const { return false; }

    // ---- Dynamic display names (with the range) ----
    void XcloneDynamicDisplayNames (XBaseObject* target) override;
    void XclearDynamicDisplayNames() override;

    // ---- Bindings ----
    virtual void XupdateDSPParameterPhysicalDeviceID (juce::HashMap<juce::int16, juce::int64>& projectToPhysical,
                                                      juce::HashMap<juce::int16, juce::int64>& allDevices,
                                                      juce::HashMap<juce::int16, XDeviceGenericParameterID*>& genericDevices,
                                                      juce::HashMap<juce::int16, VelmarDSPType>& dspTypes) override;
    virtual void XupdateVelmarDSPParameterDSPDeviceType (VelmarDSPType type);

    // ---- Values and conversions (kinds override these) ----
    virtual const juce::String& XgetDisplayString();
    virtual const juce::StringArray& XgetParameterStringList();
    // The conversions go through the binding, within the control's limits; an unresolved
    // binding converts nothing, and the control answers the value it holds.
    virtual juce::String XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw)
    {
        return binding->XgetTextFromDevice (dspRaw, xgetBindingLimits());
    }
    virtual juce::String XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw)
    {
        return binding->XgetTextFromDisplayRaw (displayRaw, xgetBindingLimits());
    }
    // Takes the device value of a display number within the range (none: keeps the held one).
    virtual juce::var& XconvertDisplayDoubleToDSPRawValue (double displayNumber);
    // The display raw value of a display number within the range the kind checks; the held
    // one outside it or when there is none.
    virtual juce::int32 XconvertDisplayDoubleToDisplayRawValue (double displayNumber);
    // The same unchecked.
    virtual juce::int32 XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber)
    {
        return xdisplayRawOfNumber (displayNumber);
    }
    double XconvertDisplayRawValueToDisplayDouble (int displayRaw) override { return binding->XnumberFromDisplayRaw (displayRaw); }

    virtual void XsetDSPParameterDeviceProjectID (juce::uint16 projectID);
    virtual void XsetDSPParameterModuleID (juce::uint16 moduleID);
    // Reads the first attached proxy as if it had announced a change.
    virtual void XsynchronizeWithProxyDSPValue();
    // Asks the device for a fresh value of the first binding (a pooled read).
    void XsynchronizeWithRemoteDSPValue() override;

    // ---- Listener operations without effect: the control registers with nothing ----
    void XcomponentDestroyedHandler (XBaseObject*) override {}
    void XcurrentValueUpdatedHandler (juce::uint32, bool) override {}
    void XnumOfFrequencyBandUpdatedHandler (juce::uint32) override {}
    void XmoduleResourceUpdateRequestHandler (XBaseObject*) override {}

    // ---- Attachment (overridden by the graph kind) ----
    // Lets the widget of a 3rd-party or generic control read the model again.
    virtual void xdetachOfflineDSPModule();
    virtual void xdetachAllDSPProxy() { proxies.xdetachAll(); }
    virtual bool xremapAllDSPProxy();
    virtual bool xremapAllDSPProxyToNewDevice (juce::int64 devicePhysicalID, XDeviceGenericParameterID* deviceAttributes);
    // Takes a device value, converts it and tells the listeners.
    virtual void xupdateObjectDSPValue (juce::var& value);

    // ---- Presets of the offline design module ----
    // Copies the current value of every binding into preset n of the offline module: only for
    // own-module bindings whose parameter definition is cached and not NO_PRESET, while the
    // control is offline with a module attached.
    void XcopyOfflineValuesToPreset (juce::uint16 preset);
    // Removes the value of every binding from preset n (0-199) of the offline module, and the
    // preset itself when that leaves it empty; the same conditions without the definition.
    void XremoveOfflineValuesFromPreset (juce::uint16 preset);

    // ---- Writes from a widget ----
    void XupdateNetworkDSPValue (juce::int32 displayRaw);
    void XupdateNetworkDSPValue (const juce::String& text);
    void XupdateNetworkDSPValue (double value);
    void XupdateNetworkDSPValue (const juce::MemoryBlock& data);

    // ---- Binding operations ----
    bool XaddDSPParameter (XDSPParameterID* parameterID);
    void XclearAllDSPControlParameters();
    XParameterDefinition* xobtainDSPParameterCache (XDSPParameterID* parameterID);
    void xexpandToAllDeviceDSPParameterList (XDSPVelmarParameterID* model);
    void XdetermineGenericProtocol (juce::Array<VelmarObjectID>& protocols);
    bool Xget3rdPartyConfigName (juce::String& name);

    // ---- Widgets ----
    // A listener already registered (or null) is ignored.
    void XaddControlComponentListener (XControlComponentListener* listener);
    void XremoveControlComponentListener (XControlComponentListener* listener);
    int XgetNumControlComponentListeners() const { return controlListeners.size(); }
    // The state and value notices, the listener registered last first.
    void XnotifyOnlineStatusChanged (bool online);
    void XnotifyValueChanged();

    // ---- What an IO module reads of the control ----
    int XgetControlBindingKind() override { return binding->XgetKind(); }
    const XParameterDefinition* XgetControlParameterDefinition() override { return binding->XgetParameterDefinition(); }
    bool XgetControl3rdPartyDSPLimits (juce::int32& maximum, juce::int32& minimum) override;
    bool XgetControlGenericDSPLimits (juce::int32& maximum, juce::int32& minimum) override;
    juce::int32 XgetControlMax() override { return maxValue; }
    juce::int32 XgetControlMin() override { return minValue; }
    juce::int32 XgetControlStep() override { return stepValue; }

    // ---- What a page asks of the control ----
    juce::int32 XgetControlTargetType() const override { return binding->XgetKind(); }
    int XgetNumParameterIDs() const override { return parameterIds.size(); }
    XDSPParameterID* XgetParameterID (int index) const override { return parameterIds[index]; }
    bool XisPeriodicBroadcast() const override { return periodicBroadcast; }
    bool XisOnline() const override { return onlineState; }
    bool XgetSubscribedState() const override { return subscribedState; }
    void XsetSubscribedState (bool subscribed) override { subscribedState = subscribed; }
    int XgetNumAttachedProxies() const override { return attachedProxies.size(); }
    XDSPProxy* XgetAttachedProxy (int index) const override { return attachedProxies[index].get(); }

    // ---- Effective limits ----
    // The range and step the control works with: its own, narrowed by the definition of a
    // kind-1 binding (the step of an unset STEP is the definition's).
    juce::int32 XgetEffectiveMax() const { return binding->XgetEffectiveMax (xgetBindingLimits()); }
    juce::int32 XgetEffectiveMin() const { return binding->XgetEffectiveMin (xgetBindingLimits()); }
    juce::int32 XgetEffectiveStep() const { return binding->XgetEffectiveStep (xgetBindingLimits()); }
    // ---- Binding ----
    // How the control is bound: its kind and, once resolved, the kind's parameter data.
    const XControlBinding& XgetBinding() const { return *binding; }
    // The kind number as the panel file stores it.
    juce::int32 XgetBindingKind() const { return binding->XgetKind(); }
    // Sets the kind; a new kind starts unresolved, the same kind keeps its data.
    void XsetBindingKind (juce::int32 kind);
    // Replaces the binding (a null one by an unresolved own-module binding).
    void XsetBinding (std::unique_ptr<XControlBinding> newBinding);
    // The definition of an own-module binding; null for another kind or while unresolved.
    XParameterDefinition* XgetParameterDefinition() const { return binding->XgetParameterDefinition(); }

    // The proxies attached now, in binding order.
    const juce::Array<XDSPProxy::Ptr>& XgetAttachedProxies() const { return attachedProxies; }

    // ---- Fields, in their order ----
    bool periodicBroadcast = false;
    bool onlineState = true;
    bool onlineDisable = false;
    bool subscribedState = false;
    juce::OwnedArray<XDSPParameterID> parameterIds;
    // Used as a set: the parameter key of each binding, mapped to itself.
    juce::HashMap<int, juce::uint32> parameterKeySet { 101 };
    std::unique_ptr<XControlGraphID> graphIds[C_numGraphSlots];
    bool showUnit = true;
    juce::int32 maxValue = C_unsetMax;
    juce::int32 minValue = C_unsetMin;
    juce::int32 stepValue = C_unsetStep;
    juce::int32 configuredValue = -1;
    juce::String controlDescription;
    bool nonControllable = false;
    bool toAllDevices = false;
    juce::Array<juce::int64> allDeviceIds;
    juce::Array<VelmarDSPType> allDspTypes;
    bool forceWrite = false;
    juce::ListenerList<XControlComponentListener> controlListeners;
    juce::Array<XDSPProxy::Ptr> attachedProxies;
    juce::int32 displayRawValue = 0;
    double displayDouble = 0.0;
    double roundedDisplayDouble = 0.0;
    juce::String displayString;
    juce::var dspValue { -1 };
    juce::String tooltipText;
    juce::int32 netDelay = -1;
    bool useAux = false;
    bool alwaysOnline = false;
    // The DSP module of a design that holds the control's parameter; not owned, null when none.
    XCompilableComponent* offlineDSPModule = nullptr;

    // An attribute tag: a blank, the name, "=" and the opening double quote.
    static juce::String XmakeAttributeTag (const char* name);
    // A colour setting as edited: "DEFAULT" stands for none (the empty text).
    static juce::String XcolourSetting (const juce::String& text);

    // ---- Tags and shared texts ----
    static const juce::String C_controlThirdPartyTag;
    static const juce::String C_control3rdPartyTag;
    static const juce::String C_controlGenericTag;
    static const juce::String C_controlMaxTag;
    static const juce::String C_controlMinTag;
    static const juce::String C_controlStepTag;
    static const juce::String C_controlTargetTag;
    static const juce::String C_nonControlTag;
    static const juce::String C_onlineDisabledTag;
    static const juce::String C_controlUseAuxTag;
    static const juce::String C_controlToAllDeviceTag;
    static const juce::String C_controlDeviceListTag;
    static const juce::String C_controlDSPTypeListTag;
    static const juce::String C_controlNetworkDelayTag;
    static const juce::String C_controlAlwaysOnlineTag;
    static const juce::String C_controlDescriptionTag;
    static const juce::String C_controlShowUnitTag;
    static const juce::String C_kalimbrePresetModuleDefName;
    static const juce::String C_orvanePresetModuleDefName;
    static const juce::String C_optionStringTokens;
    static const juce::String C_optionStringQuotes;
    static const juce::StringArray C_emptyStringArray;
    static const juce::Array<int> C_emptyValueArray;

protected:
    // The settings of the control the binding works within.
    XControlBindingLimits xgetBindingLimits() const
    {
        return { maxValue, minValue, stepValue, showUnit, hasDynamicNames ? &dynamicDisplayNames : nullptr };
    }
    // The project container above the control, or null.
    XProjectContainer* xfindProjectContainer() const;
    // Forgets every binding (the caches that point into them with them).
    void xdeleteAllBindings();
    // The common steps of both remaps: detach, then attach every binding through the step
    // given, and decide the online state.
    bool xremapBindings (const std::function<bool (XDSPParameterID&, bool&)>& attach);
    // The proxy of an address with one use added for the caller; null when none is had.
    static XDSPProxy::Ptr xobtainProxyInUse (juce::int64 devicePhysicalID, XDSPParameterID& parameterID)
    {
        return XControlProxyAttachments::xobtainProxyInUse (devicePhysicalID, parameterID);
    }
    // Attaches the proxy of one binding; false when none is had.
    bool xattachProxy (juce::int64 devicePhysicalID, XDSPParameterID& parameterID, bool& online);
    // One modal warning with a literal-table message.
    static void xshowWarning (int literalRow);

private:
    // The display raw value of a display number, unchecked; the held one when there is none
    // (not a number, or an unresolved binding).
    juce::int32 xdisplayRawOfNumber (double displayNumber) const;
    // Every form of a value as the binding gave it.
    void xstoreValue (const XControlBindingValue& value);
    // The forms of a display raw value a widget wrote; false, and nothing stored, while the
    // binding is unresolved.
    bool xstoreDisplayRawValue (juce::int32 displayRaw);
    // A device value the binding reports, in every form (nothing while unresolved).
    void xstoreDeviceValue (const juce::var& value);
    // Hands dspValue to every attached proxy.
    void xsendToProxies() { proxies.xsend (dspValue, forceWrite, netDelay); }

    // The binding; never null (an unresolved own-module binding when none is set).
    std::unique_ptr<XControlBinding> binding { XControlBindingFactory::XcreateUnbound() };

    // Collaborators, each given the fields above that its work needs.
    XControlProxyAttachments proxies { attachedProxies, *this, *this, toAllDevices, alwaysOnline, onlineState };
    XControlWebExport webExport { parameterIds };

    JUCE_DECLARE_NON_COPYABLE (XControlBaseComponent)
};
