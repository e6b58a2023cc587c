/*
 * Implements the base of every placed component: its state is reset from the definition library,
 * cloned, read from and written to XML attributes, and exposed as properties. The modified flag
 * climbs the parent chain and announces itself with asynchronous change messages. Requests that
 * need a wider view are forwarded up through XgetParentComponent until an ancestor overrides them;
 * at the top the base answers a fixed default. Destroyed-listeners are told before the change
 * listeners are dropped, so they can forget the component while it still answers as one.
 */
#include "model/XComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "foundation/XListenerList.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

// Each tag starts with a space and ends with an opening quote, so a writer appends the value and
// then C_endQuote. The loader reads the same names without these delimiters.
const juce::String XComponent::C_componentIDTag (" COMP_ID=\"");
const juce::String XComponent::C_displayOrderTag (" DISPLAY_ORDER=\"");
const juce::String XComponent::C_nonEditTag (" NON_EDITABLE=\"");
const juce::String XComponent::C_overrideModelTag (" O_MODEL=\"");
const juce::String XComponent::C_overrideManufacturerTag (" O_MANUFACTURER=\"");
const juce::String XComponent::C_blackColourName ("black");
const juce::String XComponent::C_whiteColourName ("white");
const juce::String XComponent::C_darkGreyColourName ("darkslategrey");
const juce::String XComponent::C_limeColourName ("lime");
const juce::String XComponent::C_transparentBlackName ("transparentBlack");
const juce::String XComponent::C_transparentWhiteName ("transparentWhite");
const juce::String XComponent::C_transparentName ("transparent");

namespace
{
    // Property IDs that this base class answers for. Only the manufacturer and model IDs are
    // editable through XupdatePropertyAttributes.
    const auto C_propComponentID = VELMAR_PROP_ID;
    const auto C_propType = VELMAR_PROP_TYPE;
    const auto C_propManufacturer = VELMAR_PROP_MANUFACTURER;
    const auto C_propModel = VELMAR_PROP_MODEL_PART;
}

XComponent::~XComponent()
{
    // Last registered first. A handler may remove listeners: each listener registered when
    // the walk starts and still registered is told exactly once, a removed one never.
    destroyedListeners.call ([this] (XComponentDestroyedListener& l) { l.XcomponentDestroyedHandler (this); });
    destroyedListeners.clear();

    // No change listener may be called once the component is gone; the broadcaster's own
    // destructor cancels a pending message.
    removeAllChangeListeners();
}

// The definition is looked up by objectID, so objectID must already be set. The container comes
// from the virtual XgetContainerComponent, which is null unless a derived class overrides it. A
// displayOrder of -1 means none and is never written.
void XComponent::XobjectInitialize()
{
    definition = XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) objectID);
    container = XgetContainerComponent();
    nonEditable = false;
    modified = false;
    modelOverride = juce::String();
    manufacturerOverride = juce::String();
    displayOrder = -1;
    guiObjectID = VELMAR_NO_OBJECT_ID;
    keptForUndo = false;
}

// The base part is copied first, and the target then points at the same definition. The modified
// flag, container, display order and GUI ID are not copied. A target that is not a component keeps
// only its base part and the error is logged.
void XComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XBaseObject::XobjectClone (target, flag);
    if (auto* component = dynamic_cast<XComponent*> (target))
    {
        component->definition = definition;
        component->nonEditable = nonEditable;
        component->modelOverride = modelOverride;
        component->manufacturerOverride = manufacturerOverride;
        return;
    }
    XLogger::Xlog (XLOG_ERROR, "XComponent::XobjectClone: Invalid object type!");
}

// A missing attribute yields the value the writer omits: COMP_ID 0, DISPLAY_ORDER -1, empty
// overrides. NON_EDITABLE is true only for the exact text "TRUE". The ID is truncated to 16 bits,
// so 70000 loads as 4464.
bool XComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    componentID = (juce::uint16) XreadDecimalAttribute (*element, "COMP_ID", 0);
    displayOrder = XreadDecimalAttribute (*element, "DISPLAY_ORDER", -1);
    nonEditable = element->getStringAttribute ("NON_EDITABLE") == "TRUE";
    modelOverride = element->getStringAttribute ("O_MODEL");
    manufacturerOverride = element->getStringAttribute ("O_MANUFACTURER");
    return true;
}

// Only non-default values are written, after the base attributes. The first failed append returns
// false, and the stream then holds a partial attribute list. Override texts are escaped for XML.
bool XComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XBaseObject::XupdateXMLAttribute (stream, second, third))
        return false;
    if (componentID != 0
        && ! XXMLUtility::XappendText (stream, C_componentIDTag + juce::String ((int) componentID) + C_endQuote))
        return false;
    if (displayOrder >= 0
        && ! XXMLUtility::XappendText (stream, C_displayOrderTag + juce::String (displayOrder) + C_endQuote))
        return false;
    if (nonEditable && ! XXMLUtility::XappendText (stream, C_nonEditTag + "TRUE" + C_endQuote))
        return false;
    if (modelOverride.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_overrideModelTag + XXMLUtility::XconvertTextForXML (modelOverride)
                                                   + C_endQuote))
        return false;
    if (manufacturerOverride.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_overrideManufacturerTag
                                                   + XXMLUtility::XconvertTextForXML (manufacturerOverride)
                                                   + C_endQuote))
        return false;
    return true;
}

// The type shows the definition's description, or "Unknown" when no definition was found.
bool XComponent::XloadPropertyAttributes (XPropertyDataList& list, bool, bool)
{
    list.XaddPropertyData (C_propComponentID, true, juce::var ((int) componentID));
    list.XaddPropertyData (C_propType, true,
                           juce::var (definition != nullptr ? definition->description : juce::String ("Unknown")));
    return true;
}

// Any other property returns false so the caller can try elsewhere. Setting a value equal to the
// current text, for example model "A" over "A", returns false and marks nothing modified. A real
// change marks this component and its ancestors.
bool XComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    juce::String* field = nullptr;
    if (property == C_propManufacturer)
        field = &manufacturerOverride;
    else if (property == C_propModel)
        field = &modelOverride;
    else
        return false;

    const auto text = value.toString();
    if (text == *field)
        return false;
    *field = text;
    XpropagateParentModifiedState (true);
    return true;
}

// A null row is logged and reported as not added. Otherwise a new item bumps itemNumber and a
// sub-item bumps subNumber, and both counters are stamped on the row. For example, itemNumber 3
// with newItem gives row item 4 and leaves the sub number unchanged. The row joins the list only
// when add is set; otherwise added is left as the caller had it.
void XComponent::XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                               bool newItem, int& itemNumber, int& subNumber)
{
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XComponent::XfillBOMList: null bomData");
        added = false;
        return;
    }
    if (newItem)
        ++itemNumber;
    else
        ++subNumber;
    row->itemNumber = itemNumber;
    row->subItemNumber = subNumber;
    if (add)
    {
        added = true;
        rows.add (row);
    }
}

// A null parent, or a parent that is not a component, gives null. That ends every upward walk
// below.
XComponent* XComponent::XgetParentComponent() const
{
    return dynamic_cast<XComponent*> (const_cast<XBaseObject*> (parent));
}

void XComponent::xsendChangeMessage()
{
    sendChangeMessage();
}

// The walk climbs only while each level actually changes state. It stops at the first ancestor
// already holding newState. A true state always sends a change message, even when unchanged;
// clearing the flag sends none.
void XComponent::XpropagateParentModifiedState (bool newState)
{
    if (modified != newState)
    {
        modified = newState;
        if (newState)
            xsendChangeMessage();
        if (auto* up = XgetParentComponent())
            up->XpropagateParentModifiedState (newState);
        return;
    }
    if (newState)
        xsendChangeMessage();
}

// Same flag update as the parent walk but without climbing. The result tells the caller whether
// the flag actually changed.
bool XComponent::XpropagateChildModifiedState (bool newState)
{
    if (modified != newState)
    {
        modified = newState;
        if (newState)
            xsendChangeMessage();
        return true;
    }
    if (newState)
        xsendChangeMessage();
    return false;
}

// Forwarded up the parents until an override answers; with no component parent the name is not
// found.
bool XComponent::XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 deviceKey, juce::String& name)
{
    if (auto* up = XgetParentComponent())
        return up->XpropagateParentCheck3rdPartyControlConfigNameRequest (deviceKey, name);
    return false;
}

int XComponent::XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 deviceKey)
{
    if (auto* up = XgetParentComponent())
        return up->XpropagateParentCheck3rdPartyControlConfigCountRequest (deviceKey);
    return 0;
}

bool XComponent::XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey,
                                                                  juce::uint16 id, juce::String& name)
{
    if (auto* up = XgetParentComponent())
        return up->XpropagateParentSet3rdPartyControlConfigRequest (index, deviceKey, id, name);
    return false;
}

bool XComponent::XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey,
                                                                     juce::uint16 id)
{
    if (auto* up = XgetParentComponent())
        return up->XpropagateParentRemove3rdPartyControlConfigRequest (index, deviceKey, id);
    return false;
}

bool XComponent::XpropagateParentCheckConfigIPUsedRequest (juce::String& ipAddress, juce::String& name)
{
    if (auto* up = XgetParentComponent())
        return up->XpropagateParentCheckConfigIPUsedRequest (ipAddress, name);
    return false;
}

void XComponent::XtriggerSizableComponentDataModelUpdatedCallback()
{
    if (auto* up = XgetParentComponent())
        up->XtriggerSizableComponentDataModelUpdatedCallback();
}

bool XComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                              juce::String& name, juce::String& refusal)
{
    if (auto* up = XgetParentComponent())
        return up->XtriggerConnectivityComponentCheckLabelName (propagate, origin, source, name, refusal);
    return false;
}

bool XComponent::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* origin, XComponent* source,
                                                           bool flag, juce::String& name)
{
    if (auto* up = XgetParentComponent())
        return up->XtriggerConnectivityComponentLabelChange (propagate, origin, source, flag, name);
    return false;
}

bool XComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* origin,
                                                                         XComponent* source, juce::String& name)
{
    if (auto* up = XgetParentComponent())
        return up->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, origin, source, name);
    // Unlike the check and change requests, the top of the chain reports success here when nothing
    // handles the request.
    return true;
}

// Zero when the component has no container.
juce::uint16 XComponent::XgetAssociatedDeviceProjectID()
{
    return container != nullptr ? container->XgetAssociatedDeviceProjectID() : (juce::uint16) 0;
}

// A broadcast from any watched object marks only this component modified and rebroadcasts. The
// ancestors' flags are not raised from here.
void XComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    modified = true;
    xsendChangeMessage();
}

// The base handles no action; every message reaching it is logged as an error.
void XComponent::actionListenerCallback (const juce::String& message)
{
    XLogger::Xlog (XLOG_ERROR, "XComponent::actionListenerCallback: Unhandled Action:" + message);
}

void XComponent::XaddComponentDestroyedListener (XComponentDestroyedListener* listener)
{
    XListenerList::Xadd (destroyedListeners, listener);
}

void XComponent::XremoveComponentDestroyedListener (XComponentDestroyedListener* listener)
{
    XListenerList::Xremove (destroyedListeners, listener);
}
