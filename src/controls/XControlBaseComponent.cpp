/*
 * A controllable object holds three things: a binding that decides which kind of parameter it
 * drives and how values convert, an owned list of parameter IDs with a key set, and the proxies it
 * is attached to. The last value is kept in five forms together: display raw, device var, display
 * double, rounded double and display text. Writes come from a widget through
 * XupdateNetworkDSPValue, which converts through the binding, stores every form and sends to the
 * proxies. Reads arrive in changeListenerCallback, which settles the online state and stores the
 * value proxy's value when it differs. Parameter IDs and their device IDs are set before the
 * proxies are remapped onto them.
 */
#include "controls/XControlBaseComponent.h"
#include "foundation/XListenerList.h"
#include "controls/XControlScaling.h"
#include "controls/XControlOwnModuleBinding.h"
#include "ids/XDSPVelmarParameterID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XGenericValueTable.h"
#include "containers/XProjectContainer.h"
#include "devices/XOrvaneDSPDevice.h"
#include "foundation/XLogger.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "foundation/XValueEquality.h"
#include "modules/XCompilableComponent.h"
#include "modules/XModulePreset.h"
#include "localisation/XTextTables.h"
#include <cmath>

const juce::String XControlBaseComponent::C_controlThirdPartyTag = XmakeAttributeTag ("THIRD_PARTY");
const juce::String XControlBaseComponent::C_control3rdPartyTag = XmakeAttributeTag ("3RD_PARTY");
const juce::String XControlBaseComponent::C_controlGenericTag = XmakeAttributeTag ("GENERIC");
const juce::String XControlBaseComponent::C_controlMaxTag = XmakeAttributeTag ("MAX");
const juce::String XControlBaseComponent::C_controlMinTag = XmakeAttributeTag ("MIN");
const juce::String XControlBaseComponent::C_controlStepTag = XmakeAttributeTag ("STEP");
const juce::String XControlBaseComponent::C_controlTargetTag = XmakeAttributeTag ("VALUE");
const juce::String XControlBaseComponent::C_nonControlTag = XmakeAttributeTag ("NON_CONTROLLABLE");
const juce::String XControlBaseComponent::C_onlineDisabledTag = XmakeAttributeTag ("ONLINE_DISABLE");
const juce::String XControlBaseComponent::C_controlUseAuxTag = XmakeAttributeTag ("USE_AUX");
const juce::String XControlBaseComponent::C_controlToAllDeviceTag = XmakeAttributeTag ("TO_ALL_DEVICES");
const juce::String XControlBaseComponent::C_controlDeviceListTag = XmakeAttributeTag ("ALL_DEVICE_ID");
const juce::String XControlBaseComponent::C_controlDSPTypeListTag = XmakeAttributeTag ("ALL_DSP_TYPE");
const juce::String XControlBaseComponent::C_controlNetworkDelayTag = XmakeAttributeTag ("NET_DELAY");
const juce::String XControlBaseComponent::C_controlAlwaysOnlineTag = XmakeAttributeTag ("ALWAYS_ONLINE");
const juce::String XControlBaseComponent::C_controlDescriptionTag = XmakeAttributeTag ("CTRL_DESC");
const juce::String XControlBaseComponent::C_controlShowUnitTag = XmakeAttributeTag ("SHOW_UNIT");
const juce::String XControlBaseComponent::C_kalimbrePresetModuleDefName ("CPU____0");
const juce::String XControlBaseComponent::C_orvanePresetModuleDefName ("ORVCPU_0");
const juce::String XControlBaseComponent::C_optionStringTokens (",");
const juce::String XControlBaseComponent::C_optionStringQuotes ("'");
const juce::StringArray XControlBaseComponent::C_emptyStringArray;
const juce::Array<int> XControlBaseComponent::C_emptyValueArray;

XControlBaseComponent::XControlBaseComponent() = default;

juce::String XControlBaseComponent::XmakeAttributeTag (const char* name)
{
    // Builds a leading space, the name, an equals sign and an opening quote: "MAX" becomes `
    // MAX="`.
    return juce::String (" ") + name + "=\"";
}

juce::String XControlBaseComponent::XcolourSetting (const juce::String& text)
{
    // The default colour name is stored as an empty setting; any other name is kept as it is.
    return text == XUtility::C_defaultColourName ? juce::String() : text;
}

XControlBaseComponent::~XControlBaseComponent()
{
    // Proxies and the offline module are let go before the parameter list they were reached
    // through is deleted.
    xdetachAllDSPProxy();
    xdetachOfflineDSPModule();
    xdeleteAllBindings();
    for (auto& slot : graphIds)
        slot.reset();
}

//==============================================================================
void XControlBaseComponent::XobjectInitialize()
{
    displayRawValue = 0;
    roundedDisplayDouble = displayDouble = 0.0;
    displayString.clear();
    // The device value and the configured value both start at -1, and no binding kind is chosen
    // until the unbound one is set further down.
    dspValue = juce::var (-1);
    forceWrite = false;
    netDelay = -1;
    subscribedState = false;
    // Detaching comes before the parameter list is cleared, so no attachment outlives the IDs it
    // was made from.
    xdetachAllDSPProxy();
    xdeleteAllBindings();
    parameterIds.clearQuick (true);
    parameterIds.minimiseStorageOverheads();
    showUnit = true;
    maxValue = C_unsetMax;
    minValue = C_unsetMin;
    stepValue = C_unsetStep;
    configuredValue = -1;
    controlDescription.clear();
    nonControllable = useAux = alwaysOnline = false;
    tooltipText.clear();
    periodicBroadcast = false;
    binding = XControlBindingFactory::XcreateUnbound();
    onlineDisable = false;
    toAllDevices = false;
    allDeviceIds.clear();
    allDspTypes.clear();
    onlineState = true;
    for (auto& slot : graphIds)
        slot.reset();

    // Width, height and the paste mask are set after the base initialise, so these are the values
    // that remain.
    XExpandableComponent::XobjectInitialize();
    width = 60;
    height = 40;
    pasteMask |= C_controlPasteMask;
}

void XControlBaseComponent::XsetBindingKind (juce::int32 kind)
{
    // The binding is replaced only on a change of kind, so a resolved binding of the same kind
    // keeps its cached command or definition.
    if (kind != binding->XgetKind())
        binding = XControlBindingFactory::XcreateForKind (kind);
}

void XControlBaseComponent::XsetBinding (std::unique_ptr<XControlBinding> newBinding)
{
    // A null binding becomes the unbound one, so binding is never null for the other methods.
    binding = newBinding != nullptr ? std::move (newBinding) : XControlBindingFactory::XcreateUnbound();
}

void XControlBaseComponent::xdeleteAllBindings()
{
    // The cached command or parameter points into the list: forget it first.
    if (binding->XisResolved() && binding->XgetParameterDefinition() == nullptr)
        binding = binding->XcreateUnresolved();
    // The list owns its entries: clear(true) deletes them, and the key set is emptied to match.
    parameterIds.clear (true);
    parameterKeySet.clear();
}

//==============================================================================
bool XControlBaseComponent::XaddDSPParameter (XDSPParameterID* parameterID)
{
    // Only bindings that use the design module accept parameters; on false the ID is not taken
    // into the list and stays with the caller.
    if (! binding->XusesDesignModule() || parameterID == nullptr)
        return false;
    const auto key = parameterID->XregenerateParamKey();
    parameterIds.add (parameterID);
    // The key set is indexed by the key cast to int, so two IDs with the same key share one entry.
    parameterKeySet.set ((int) key, key);
    // The cache is rebuilt from the first entry each time, so adding a second ID leaves the
    // resolved definition as the first one's.
    xobtainDSPParameterCache (parameterIds.getFirst());
    XpropagateParentModifiedState (true);
    return true;
}

void XControlBaseComponent::XclearAllDSPControlParameters()
{
    xdetachAllDSPProxy();
    xdetachOfflineDSPModule();
    xdeleteAllBindings();
    toAllDevices = false;
    allDeviceIds.clear();
    allDspTypes.clear();
    XpropagateParentModifiedState (true);
}

XParameterDefinition* XControlBaseComponent::xobtainDSPParameterCache (XDSPParameterID* parameterID)
{
    if (parameterID == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining parameter definition");
        // A missing ID drops a definition-backed binding back to unbound; other kinds are left as
        // they are.
        if (binding->XgetParameterDefinition() != nullptr)
            binding = XControlBindingFactory::XcreateUnbound();
        return nullptr;
    }

    if (! binding->XresolvesThroughDefinition())
    {
        // Kinds that do not go through a definition resolve against the ID itself. The current
        // display raw is then stored again through the new binding, so every form follows its
        // range, and null is returned either way.
        binding = binding->XresolvedFor (*parameterID);
        if (! binding->XisResolved())
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache");
            return nullptr;
        }
        xstoreDisplayRawValue (displayRawValue);
        return nullptr;
    }

    periodicBroadcast = parameterID->XisPeriodicBroadcastFromNetwork();
    const auto& moduleName = parameterID->XgetModuleDefinitionName();
    // The module definition is looked up by name in the library, then the parameter by its DSP ID.
    // A missing module or parameter still yields an own-module binding of the same kind, only with
    // a null definition.
    auto* module = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (moduleName));
    auto* paramDef = module != nullptr ? module->XgetParameterDefinition (parameterID->XgetDSPParamID()) : nullptr;
    auto own = std::make_unique<XControlOwnModuleBinding> (paramDef, binding->XgetKind());
    XControlBindingValue value;
    const juce::var defaultValue (paramDef != nullptr ? paramDef->defaultValue : juce::var());
    // The default is truncated to int32 as the display raw and is also given as the device value.
    // The forms are stored only when the new binding can express it, and the computation runs on
    // the new binding before it replaces the old one.
    const bool hasDefault = own->XvalueOf (XControlScaling::XtruncateToInt32 ((double) defaultValue), defaultValue,
                                           xgetBindingLimits(), value);
    binding = std::move (own);
    if (hasDefault)
        xstoreValue (value);
    return paramDef;
}

void XControlBaseComponent::xexpandToAllDeviceDSPParameterList (XDSPVelmarParameterID* model)
{
    if (model == nullptr || ! toAllDevices || allDeviceIds.isEmpty())
        return;

    // The model points into the parameter list that is deleted below, so it is copied into a local
    // template first.
    XDSPVelmarParameterID templateID;
    templateID.XcopyFromIDObject (model);

    xdetachAllDSPProxy();
    xdetachOfflineDSPModule();
    xdeleteAllBindings();

    for (int i = 0; i < allDeviceIds.size(); ++i)
    {
        auto copy = std::make_unique<XDSPVelmarParameterID>();
        copy->XcopyFromIDObject (&templateID);
        copy->XsetDevicePhysicalID ((juce::uint64) allDeviceIds.getUnchecked (i));
        // Devices beyond the type list default to VELMAR_DSP_TYPE_KALIMBRE. With devices [A, B]
        // and types [ORVANE], A becomes an Orvane copy and B a Kalimbre copy.
        const auto type = i < allDspTypes.size() ? allDspTypes.getUnchecked (i) : VELMAR_DSP_TYPE_KALIMBRE;
        if (copy->dspType != type)
        {
            copy->dspType = type;
            copy->controlStringDirty = true;
        }
        // The proxy key is regenerated after the type change and again after the preset module
        // name swap, so it reflects both.
        copy->XregenerateProxyKey();
        // The CPU preset module name is swapped to the one matching the device type; other module
        // names are copied unchanged.
        if (type == VELMAR_DSP_TYPE_ORVANE && copy->moduleDefinitionName == C_kalimbrePresetModuleDefName)
            copy->XsetModuleDefinitionName (C_orvanePresetModuleDefName);
        else if (type == VELMAR_DSP_TYPE_KALIMBRE && copy->moduleDefinitionName == C_orvanePresetModuleDefName)
            copy->XsetModuleDefinitionName (C_kalimbrePresetModuleDefName);
        copy->XregenerateProxyKey();
        const auto key = copy->XregenerateParamKey();
        parameterIds.add (copy.release());
        parameterKeySet.set ((int) key, key);
    }
}

XProjectContainer* XControlBaseComponent::xfindProjectContainer() const
{
    const XBaseObject* object = this;
    // Walks up the parents only while each object is a component, so a non-component parent ends
    // the search with null.
    while (object != nullptr)
    {
        if (auto* project = dynamic_cast<const XProjectContainer*> (object))
            return const_cast<XProjectContainer*> (project);
        if (dynamic_cast<const XComponent*> (object) == nullptr)
            return nullptr;
        object = object->parent;
    }
    return nullptr;
}

void XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID (juce::HashMap<juce::int16, juce::int64>& projectToPhysical,
                                                                 juce::HashMap<juce::int16, juce::int64>& allDevices,
                                                                 juce::HashMap<juce::int16, XDeviceGenericParameterID*>& genericDevices,
                                                                 juce::HashMap<juce::int16, VelmarDSPType>& dspTypes)
{
    for (int i = 0; i < parameterIds.size(); ++i)
    {
        auto* parameterID = parameterIds.getUnchecked (i);

        // Sending to all devices rebuilds the device and type lists from the allDevices map, whose
        // iteration order decides which device comes first. The first ID gets that device's
        // physical ID and generic attributes before the list is expanded from it.
        if (toAllDevices)
        {
            allDeviceIds.clear();
            allDspTypes.clear();
            for (juce::HashMap<juce::int16, juce::int64>::Iterator it (allDevices); it.next();)
            {
                allDeviceIds.add (it.getValue());
                allDspTypes.add (dspTypes.contains (it.getKey()) ? dspTypes[it.getKey()] : VELMAR_DSP_TYPE_KALIMBRE);
            }
            if (! allDeviceIds.isEmpty())
            {
                parameterID->XsetDevicePhysicalID ((juce::uint64) allDeviceIds.getFirst());
                const auto projectID = (juce::int16) parameterID->XgetDeviceProjectPermID();
                if (projectID != 0 && genericDevices.contains (projectID))
                    binding->XapplyDeviceAttributes (*parameterID, genericDevices[projectID]);
            }
            // Expansion happens only when the first entry is an own-module parameter.
            if (auto* first = binding->XgetOwnModuleParameterOf (parameterIds.getFirst()))
                xexpandToAllDeviceDSPParameterList (first);
            continue;
        }

        const auto projectID = (juce::int16) parameterID->XgetDeviceProjectPermID();
        // Project ID 0 leaves the parameter's physical device as it is.
        if (projectID == 0)
            continue;
        auto resolved = projectID;
        if (projectID == -1 || projectID == -2)
        {
            // The project's newer-family DSP device with the scheduler (-1) or controller (-2)
            // role; without a project (or such a device) the parameter goes to device 0.
            resolved = 0;
            if (auto* project = xfindProjectContainer())
            {
                for (auto* child : project->XgetChildrenSnapshot())
                {
                    auto* device = dynamic_cast<XOrvaneDSPDevice*> (child);
                    if (device != nullptr && (projectID == -1 ? device->scheduleOption : device->controllerOption))
                    {
                        resolved = (juce::int16) device->componentID;
                        break;
                    }
                }
            }
        }
        // A project ID with no physical mapping gives physical ID 0.
        const juce::int64 physical = projectToPhysical.contains (resolved) ? projectToPhysical[resolved] : 0;
        parameterID->XsetDevicePhysicalID ((juce::uint64) physical);
        // Generic attributes are looked up by the parameter's own project ID, not by the device
        // that -1 or -2 resolved to.
        if (genericDevices.contains (projectID))
            binding->XapplyDeviceAttributes (*parameterID, genericDevices[projectID]);
    }
}

void XControlBaseComponent::XupdateVelmarDSPParameterDSPDeviceType (VelmarDSPType type)
{
    for (auto* parameterID : parameterIds)
    {
        if (auto* velmar = binding->XgetOwnModuleParameterOf (parameterID))
        {
            if (velmar->dspType != type)
            {
                velmar->dspType = type;
                velmar->controlStringDirty = true;
            }
            // The proxy key is regenerated for every own-module parameter, even when its type did
            // not change.
            velmar->XregenerateProxyKey();
        }
    }
}

void XControlBaseComponent::XsetDSPParameterDeviceProjectID (juce::uint16 projectID)
{
    // Only the project ID changes here; unlike the module ID setter, no proxy key is regenerated.
    for (auto* parameterID : parameterIds)
        parameterID->XsetDeviceProjectPermID (projectID);
}

void XControlBaseComponent::XsetDSPParameterModuleID (juce::uint16 moduleID)
{
    for (auto* parameterID : parameterIds)
    {
        parameterID->XsetModulePermID (moduleID);
        // The module ID is part of what the proxy key is made from, so the key is regenerated
        // after each change.
        parameterID->XregenerateProxyKey();
    }
}

void XControlBaseComponent::XdetermineGenericProtocol (juce::Array<VelmarObjectID>& protocols)
{
    binding->XaddProtocol (protocols);
}

bool XControlBaseComponent::Xget3rdPartyConfigName (juce::String& name)
{
    // This base kind has no config name: it reports an empty name and false.
    name.clear();
    return false;
}

//==============================================================================
void XControlBaseComponent::XcloneDynamicDisplayNames (XBaseObject* target)
{
    XExpandableComponent::XcloneDynamicDisplayNames (target);
    if (auto* other = dynamic_cast<XControlBaseComponent*> (target))
    {
        // Only the limits are copied, and only to another control; any other target is logged as
        // an error.
        other->maxValue = maxValue;
        other->minValue = minValue;
        other->stepValue = stepValue;
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!");
    }
}

void XControlBaseComponent::XclearDynamicDisplayNames()
{
    XExpandableComponent::XclearDynamicDisplayNames();
    maxValue = C_unsetMax;
    minValue = C_unsetMin;
    stepValue = C_unsetStep;
    // The configured value returns to -1 along with the unset limits.
    configuredValue = -1;
}

const juce::String& XControlBaseComponent::XgetDisplayString()
{
    return displayString;
}

const juce::StringArray& XControlBaseComponent::XgetParameterStringList()
{
    const auto* paramDef = binding->XgetParameterDefinition();
    // Option texts come only from a definition; otherwise a shared empty array is returned, so the
    // reference stays valid.
    return paramDef != nullptr ? paramDef->optionTexts : C_emptyStringArray;
}

void XControlBaseComponent::xdetachOfflineDSPModule()
{
    // Only bindings that do not go through a definition send a change message here; nothing else
    // is detached.
    if (! binding->XresolvesThroughDefinition())
        xsendChangeMessage();
}

//==============================================================================
void XControlBaseComponent::XaddControlComponentListener (XControlComponentListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XListenerList::Xadd (controlListeners, listener);
}

void XControlBaseComponent::XremoveControlComponentListener (XControlComponentListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XListenerList::Xremove (controlListeners, listener);
}

void XControlBaseComponent::XnotifyOnlineStatusChanged (bool online)
{
    JUCE_ASSERT_MESSAGE_THREAD
    controlListeners.call ([this, online] (XControlComponentListener& l) { l.XcontrolComponentOnlineStatusChangedHandler (this, online); });
}

void XControlBaseComponent::XnotifyValueChanged()
{
    JUCE_ASSERT_MESSAGE_THREAD
    controlListeners.call ([this] (XControlComponentListener& l) { l.XcontrolComponentValueChangedHandler (this); });
}

//==============================================================================
bool XControlBaseComponent::XgetControl3rdPartyDSPLimits (juce::int32& maximum, juce::int32& minimum)
{
    // A range is given only when the binding holds a 3rd-party command and that command reports
    // its range.
    return binding->XgetThirdPartyParameter() != nullptr && binding->XgetDeviceRange (maximum, minimum);
}

bool XControlBaseComponent::XgetControlGenericDSPLimits (juce::int32& maximum, juce::int32& minimum)
{
    // Same rule as the 3rd-party limits, but for a generic parameter.
    return binding->XgetGenericParameter() != nullptr && binding->XgetDeviceRange (maximum, minimum);
}

void XControlBaseComponent::xshowWarning (int literalRow)
{
    // An OK/cancel warning whose body is the literal of the given row; the title and button texts
    // come from fixed label entries.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341),
                                                     XLiteral::get (literalRow), XLabelText::get (79),
                                                     XLabelText::get (80));
}

// ---- presets of the offline design module ----

void XControlBaseComponent::XcopyOfflineValuesToPreset (juce::uint16 preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! binding->XusesDesignModule() || onlineState || offlineDSPModule == nullptr || XgetParameterDefinition() == nullptr
        || XgetParameterDefinition()->noPreset)
        return;
    for (auto* parameter : parameterIds)
        if (parameter != nullptr)
            offlineDSPModule->XsetCurrentValueToPreset (preset, parameter->XgenerateParamKey());
}

void XControlBaseComponent::XremoveOfflineValuesFromPreset (juce::uint16 preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! binding->XusesDesignModule() || onlineState || offlineDSPModule == nullptr
        || preset >= XModulePreset::C_numBankPresets)
        return;
    for (auto* parameter : parameterIds)
    {
        // The preset is fetched again for each parameter, and a null preset ends the loop.
        auto* values = offlineDSPModule->XgetBankPreset (preset);
        if (values == nullptr)
            return;
        // Removing the last value of a preset removes the preset from the bank.
        if (parameter != nullptr && values->XremoveValue ((juce::int32) parameter->XgenerateParamKey()) && values->XgetNumValues() == 0)
            offlineDSPModule->XremoveBankPreset (preset);
    }
}

// ---- attachment to the proxies ----

bool XControlBaseComponent::xattachProxy (juce::int64 devicePhysicalID, XDSPParameterID& parameterID, bool& online)
{
    auto proxy = proxies.xattach (devicePhysicalID, parameterID);
    if (proxy == nullptr)
        return false;
    // The value is synchronised from the first attached proxy before this proxy's online state is
    // counted in.
    XsynchronizeWithProxyDSPValue();
    proxies.xaccountOnline (*proxy, online);
    return true;
}

bool XControlBaseComponent::xremapBindings (const std::function<bool (XDSPParameterID&, bool&)>& attach)
{
    // Every remap starts detached, and an empty parameter list counts as success with no online
    // notification.
    xdetachAllDSPProxy();
    if (parameterIds.isEmpty())
        return true;

    // Parameters without a current value are never attached: the control goes offline at once.
    if (XgetParameterDefinition() != nullptr && XgetParameterDefinition()->nonCurrentValueParam)
    {
        onlineState = false;
        XnotifyOnlineStatusChanged (false);
        return true;
    }

    // Online starts true for a single target and false when sending to all devices; the proxies'
    // online accounting then decides the outcome.
    bool online = ! toAllDevices;
    for (int i = 0; i < parameterIds.size(); ++i)
        if (! attach (*parameterIds.getUnchecked (i), online))
            return false;
    onlineState = online;
    // onlineState keeps the proxies' verdict, while listeners see offline whenever onlineDisable
    // is set.
    XnotifyOnlineStatusChanged (online && ! onlineDisable);
    return true;
}

bool XControlBaseComponent::xremapAllDSPProxy()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return xremapBindings ([this] (XDSPParameterID& parameterID, bool& online)
    {
        if (xattachProxy ((juce::int64) parameterID.XgetDevicePhysicalID(), parameterID, online))
            return true;
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy");
        return false;
    });
}

bool XControlBaseComponent::xremapAllDSPProxyToNewDevice (juce::int64 devicePhysicalID,
                                                          XDeviceGenericParameterID* deviceAttributes)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The list owns its entries, so none is ever missing: the "Cannot obtain DSP Parameter" case
    // of a missing entry cannot arise here.
    return xremapBindings ([this, devicePhysicalID, deviceAttributes] (XDSPParameterID& parameterID, bool& online)
    {
        // Attributes and the physical ID are set before the proxy key is regenerated, so the key
        // names the new device.
        binding->XapplyDeviceAttributes (parameterID, deviceAttributes);
        parameterID.XsetDevicePhysicalID ((juce::uint64) devicePhysicalID);
        parameterID.XregenerateProxyKey();
        if (xattachProxy (devicePhysicalID, parameterID, online))
            return true;
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy");
        return false;
    });
}

// ---- write path: from a widget to the proxies ----

void XControlBaseComponent::XupdateNetworkDSPValue (juce::int32 value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    value = binding->XsnapDisplayRaw (value, xgetBindingLimits());

    if (value == displayRawValue && ! forceWrite)
        return;

    // When the binding cannot convert, the raw number becomes both the display raw and the device
    // value, and the other forms keep their old contents.
    if (! xstoreDisplayRawValue (value))
    {
        displayRawValue = value;
        dspValue = value;
    }
    xsendToProxies();
}

void XControlBaseComponent::XupdateNetworkDSPValue (const juce::String& text)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (dspValue.toString() == text && ! forceWrite)
        return;
    juce::String unit;
    // Only bindings that report a text unit take text or double values; the unit is what the
    // display text gets.
    if (! binding->XgetTextValueUnit (unit))
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter");
        return;
    }
    xstoreValue (XControlBinding::XtextOrBinaryValue (text, unit, showUnit));
    xsendToProxies();
}

void XControlBaseComponent::XupdateNetworkDSPValue (double value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if ((double) dspValue == value && ! forceWrite)
        return;
    juce::String unit;
    if (! binding->XgetTextValueUnit (unit))
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Double type not supported other than Generic parameter");
        return;
    }
    // The display raw is the truncated number, and the unit is appended directly: 2.5 with unit
    // "dB" and showUnit on displays as "2.5dB".
    displayRawValue = XControlScaling::XtruncateToInt32 (value);
    dspValue = value;
    roundedDisplayDouble = displayDouble = value;
    displayString = dspValue.toString();
    if (showUnit)
        displayString << unit;
    xsendToProxies();
}

void XControlBaseComponent::XupdateNetworkDSPValue (const juce::MemoryBlock& data)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! forceWrite)
        if (const auto* held = dspValue.getBinaryData())
            if (XValueEquality::XblocksEqual (*held, data))
                return;
    if (! binding->XtakesBinaryValues())
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Binary type not supported other than logic module parameter");
        return;
    }
    xstoreValue (XControlBinding::XtextOrBinaryValue (data, {}, showUnit));
    xsendToProxies();
}

// ---- conversions ----

juce::var& XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (double displayNumber)
{
    juce::var device;
    // A NaN or a failed conversion leaves dspValue unchanged; either way a reference to the member
    // is returned.
    if (! std::isnan (displayNumber) && binding->XdeviceValueFromNumber (displayNumber, xgetBindingLimits(), device))
        dspValue = device;
    return dspValue;
}

juce::int32 XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (double displayNumber)
{
    // Not a kind's override: the kind has already brought the number to this scale.
    const auto raw = xdisplayRawOfNumber (displayNumber);
    // A raw value out of range falls back to the current display raw, so callers see no change.
    return binding->XisDisplayRawInRange (raw, xgetBindingLimits()) ? raw : displayRawValue;
}

juce::int32 XControlBaseComponent::xdisplayRawOfNumber (double displayNumber) const
{
    juce::int32 raw = 0;
    if (std::isnan (displayNumber) || ! binding->XdisplayRawFromNumber (displayNumber, raw))
        return displayRawValue;
    return raw;
}

// ---- read path: a proxy reported ----

void XControlBaseComponent::xstoreValue (const XControlBindingValue& value)
{
    // All five forms are replaced together, so they never mix values from two updates.
    displayRawValue = value.displayRaw;
    dspValue = value.device;
    displayDouble = value.number;
    roundedDisplayDouble = value.roundedNumber;
    displayString = value.text;
}

bool XControlBaseComponent::xstoreDisplayRawValue (juce::int32 displayRaw)
{
    XControlBindingValue value;
    // When the binding cannot express the display raw, false is returned and every form is left
    // untouched.
    if (! binding->XvalueFromDisplayRaw (displayRaw, xgetBindingLimits(), value))
        return false;
    xstoreValue (value);
    return true;
}

void XControlBaseComponent::xstoreDeviceValue (const juce::var& value)
{
    XControlBindingValue forms;
    // A device value the binding cannot interpret leaves the stored forms as they were.
    if (binding->XvalueFromDevice (value, xgetBindingLimits(), forms))
        xstoreValue (forms);
}

void XControlBaseComponent::changeListenerCallback (juce::ChangeBroadcaster* broadcaster)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* source = dynamic_cast<XDSPProxy*> (broadcaster);
    if (source == nullptr)
        return;
    // Held while the value is taken: a listener may detach the control meanwhile.
    const XDSPProxy::Ptr keepSource (source);

    XDSPProxy* valueProxy = source;
    // The proxies decide both the online state and which proxy supplies the value; that proxy is
    // held for the same reason as the source.
    const bool online = proxies.xdecideOnline (source, valueProxy);
    const XDSPProxy::Ptr keepValueProxy (valueProxy);
    if (online != onlineState)
    {
        onlineState = online;
        // The online change is announced before the value is taken, and listeners see offline
        // while onlineDisable is set.
        XnotifyOnlineStatusChanged (online && ! onlineDisable);
    }
    auto value = valueProxy->XgetValue();
    xupdateObjectDSPValue (value);
}

void XControlBaseComponent::xupdateObjectDSPValue (juce::var& value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (XValueEquality::XvaluesEqual (value, dspValue))
        return;
    xstoreDeviceValue (value);
    XnotifyValueChanged();
}

void XControlBaseComponent::XsynchronizeWithProxyDSPValue()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! attachedProxies.isEmpty())
        changeListenerCallback (attachedProxies.getFirst().get());
}

void XControlBaseComponent::XsynchronizeWithRemoteDSPValue()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (attachedProxies.isEmpty())
        return;
    const auto& first = attachedProxies.getReference (0);
    // A network read is requested only when the binding says the first parameter can be read
    // through that proxy.
    if (! binding->XcanReadFromNetwork (parameterIds.getFirst(), *first))
        return;
    first->XreadProxyDSPValueFromNetwork();
}

// ---- web export ----

bool XControlBaseComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                               XWebControlHash& controlHash, int& pageIndex, int& objectIndex)
{
    // Without a web entry, the streams and the definition are still checked before the pages are
    // recorded. With an entry, the base writes first and a failure there stops before the script
    // fields.
    if (! XhasWebEntry())
    {
        // No entry of its own: nothing goes into the script, the parameters are still listed.
        if (html == nullptr || script == nullptr || definition == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XSizableComponent::XgenerateWebFiles: null file stream! Abort!");
            return false;
        }
    }
    else
    {
        if (! XSizableComponent::XgenerateWebFiles (html, script, controlHash, pageIndex, objectIndex))
            return false;
        webExport.xwriteScriptFields (script, *binding, xgetBindingLimits(), nonControllable);
    }
    // Pages are recorded on both paths once the streams have passed the checks.
    webExport.xrecordPages (controlHash, pageIndex);
    return true;
}
