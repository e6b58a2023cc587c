#pragma once
#include "model/XBaseObject.h"

class XObjectDefinition;

// Told when a component it registered with is destroyed. The pointer may only be used to
// forget the component: only its XBaseObject and XComponent parts are still intact.
class XComponentDestroyedListener
{
public:
    virtual ~XComponentDestroyedListener() = default;
    virtual void XcomponentDestroyedHandler (XBaseObject* component) = 0;
};

// One row of the bill of materials; the caller of the fill owns the rows.
struct XBOMData
{
    juce::int32 itemNumber = -1;
    juce::int32 subItemNumber = -1;
    juce::String connectionText;   // set by IO points
    juce::String otherText;
    juce::String name;             // the named object's name
    juce::String model;
    juce::String cable;
    juce::String manufacturer;     // a device's maker
    juce::String configuration;    // a device's IO cards, "2 x (A), 1 x (B)"
    // A system cable's texts.
    juce::String cableType;
    juce::String cableID;
    juce::String cableLength;
    juce::String cableDescription;
};

// Base of every object placed in a container: its definition, its container, a modified flag
// that rises to the ancestors and is announced by asynchronous change messages, model and
// manufacturer overrides, requests that travel up the parents, and the listeners told when
// it is destroyed.
class XComponent : public XBaseObject,
                   public juce::ChangeBroadcaster,
                   public juce::ChangeListener,
                   public juce::ActionListener
{
public:
    XComponent() = default;
    ~XComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    virtual void XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                               bool newItem, int& itemNumber, int& subNumber);
    virtual bool XallowDelete() { return true; }
    virtual bool XallowCopy() { return true; }
    virtual void XpropagateParentModifiedState (bool modified);
    virtual bool XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 deviceKey, juce::String& name);
    virtual int XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 deviceKey);
    virtual bool XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey,
                                                                  juce::uint16 componentID, juce::String& name);
    virtual bool XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey,
                                                                     juce::uint16 componentID);
    virtual bool XpropagateParentCheckConfigIPUsedRequest (juce::String& ipAddress, juce::String& name);
    virtual bool XpropagateChildModifiedState (bool modified);
    virtual void XtriggerSizableComponentDataModelUpdatedCallback();
    virtual bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                              juce::String& name, juce::String& refusal);
    virtual bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* origin, XComponent* source,
                                                           bool flag, juce::String& name);
    virtual bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* origin,
                                                                         XComponent* source, juce::String& name);
    virtual XComponent* XgetContainerComponent() { return nullptr; }
    virtual juce::uint16 XgetAssociatedDeviceProjectID();
    virtual void XdisconnectComponent() {}
    virtual void XupdateParentContainer (XComponent* newContainer) { container = newContainer; }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;

    // A null listener and one already registered are ignored.
    void XaddComponentDestroyedListener (XComponentDestroyedListener* listener);
    void XremoveComponentDestroyedListener (XComponentDestroyedListener* listener);
    int XgetNumComponentDestroyedListeners() const { return destroyedListeners.size(); }

    // The parent as a component, or null.
    XComponent* XgetParentComponent() const;

    bool modified = false;
    XObjectDefinition* definition = nullptr;
    XComponent* container = nullptr;
    juce::String modelOverride;
    juce::String manufacturerOverride;
    bool nonEditable = false;

    static const juce::String C_componentIDTag;
    static const juce::String C_displayOrderTag;
    static const juce::String C_nonEditTag;
    static const juce::String C_overrideModelTag;
    static const juce::String C_overrideManufacturerTag;
    static const juce::String C_blackColourName;
    static const juce::String C_whiteColourName;
    static const juce::String C_darkGreyColourName;
    static const juce::String C_limeColourName;
    static const juce::String C_transparentBlackName;
    static const juce::String C_transparentWhiteName;
    static const juce::String C_transparentName;

protected:
    // Sends an asynchronous change message to the change listeners.
    void xsendChangeMessage();

private:
    juce::ListenerList<XComponentDestroyedListener> destroyedListeners;
};
