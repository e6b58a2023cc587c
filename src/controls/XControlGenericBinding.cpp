/*
 * Implements the binding between a control and one parameter of the generic protocol, kept as a
 * non-owned pointer that is null while unresolved. Conversions between display raw and device raw
 * values try the parameter's value table first and fall back to the mapped base's linear map when
 * there is no table, the value does not fit in 32 bits, or the table has no entry. Text, number,
 * unit, device range and decimals come straight from the parameter. The x-setters write through
 * any parameter ID that casts to the generic kind. XloadPropertyRecords fills the property list
 * from the first parameter, or lists every parameter when there are several.
 */
#include "controls/XControlGenericBinding.h"
#include "controls/XControlScaling.h"
#include "modules/logic/XCTLControlLimits.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XGenericValueTable.h"
#include "containers/XProjectContainer.h"
#include "foundation/XPropertyDataList.h"

// The new binding holds the given ID cast to the generic kind. A non-generic ID casts to null, so
// the result reports XisResolved false.
std::unique_ptr<XControlBinding> XControlGenericBinding::XresolvedFor (XDSPParameterID& parameterID) const
{
    return std::make_unique<XControlGenericBinding> (XgetGenericParameterOf (&parameterID));
}

// The proxy plays no part. The first ID is readable only when it casts to a generic parameter
// whose readMsgID is non-zero. A null or non-generic ID gives false.
bool XControlGenericBinding::XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const
{
    juce::ignoreUnused (proxy);
    auto* parameter = XgetGenericParameterOf (first);
    return parameter != nullptr && parameter->readMsgID != 0;
}

juce::int32 XControlGenericBinding::XgetKind() const
{
    return XCTLControlLimits::C_genericBinding;
}

juce::int32 XControlGenericBinding::XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const
{
    int displayRaw = 0;
    // The table is consulted only when deviceRaw survives the round trip through int32. For
    // example, 2^32 + 5 would truncate to 5, so the check sends it to the base map instead. A
    // value the table has no entry for also falls through.
    if (genericParameter->valueTable != nullptr && deviceRaw == (juce::int32) deviceRaw
        && genericParameter->valueTable->XgetUIValueFromDSPValue ((int) deviceRaw, displayRaw))
        return displayRaw;
    return XControlMappedBinding::XdisplayRawFromDevice (deviceRaw, limits);
}

juce::int32 XControlGenericBinding::XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const
{
    int deviceRaw = 0;
    // Mirrors XdisplayRawFromDevice in the other direction: the table is used only for int32-sized
    // values it knows, and the linear base map handles the rest.
    if (genericParameter->valueTable != nullptr && displayRaw == (juce::int32) displayRaw
        && genericParameter->valueTable->XgetDSPValueFromUIValue ((int) displayRaw, deviceRaw))
        return deviceRaw;
    return XControlMappedBinding::XdeviceRawFromDisplay (displayRaw, limits);
}

juce::String XControlGenericBinding::XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const
{
    // An unresolved binding yields an empty string. Otherwise the parameter formats the value
    // against the limits, passing maximum before minimum.
    if (genericParameter == nullptr)
        return {};
    return genericParameter->XconvertDSPRawToUIString (limits.maximum, limits.minimum, deviceRaw);
}

bool XControlGenericBinding::XdisplayRawFromNumber (double number, juce::int32& displayRaw) const
{
    // When unresolved, returns false and leaves displayRaw as it was.
    if (genericParameter == nullptr)
        return false;
    displayRaw = genericParameter->XconvertUIDoubleToUIRaw (number);
    return true;
}

bool XControlGenericBinding::XgetTextValueUnit (juce::String& unit) const
{
    if (genericParameter == nullptr)
        return false;
    unit = genericParameter->dspUnit;
    return true;
}

void XControlGenericBinding::XaddProtocol (juce::Array<juce::int32>& protocols) const
{
    // addIfNotAlreadyThere keeps the collected protocol list free of duplicates when several
    // bindings use the same protocol.
    if (genericParameter != nullptr)
        protocols.addIfNotAlreadyThere (genericParameter->protocolID);
}

juce::int32 XControlGenericBinding::xgetDeviceMax() const { return genericParameter->dspMax; }
juce::int32 XControlGenericBinding::xgetDeviceMin() const { return genericParameter->dspMin; }
juce::int32 XControlGenericBinding::xgetDecimals() const { return genericParameter->numOfDecimal; }
const juce::String& XControlGenericBinding::xgetUnit() const { return genericParameter->dspUnit; }

juce::String XControlGenericBinding::xgetDisplayText (juce::int32 displayRaw) const
{
    return genericParameter->XconvertUIRawToUIString (displayRaw);
}

bool XControlGenericBinding::XrefersTo (const XDSPParameterID* parameterID) const
{
    // Compares pointer identity, not keys. An unresolved binding refers to nothing, not even a
    // null ID.
    return genericParameter != nullptr && parameterID == genericParameter;
}

// The parameter ID is of the kind: the caller checked it through xisOfKind.
void XControlGenericBinding::xsetDeviceAddress (XDSPParameterID& p, const juce::String& address) const
{
    XgetGenericParameterOf (&p)->ipAddress = address;
}

bool XControlGenericBinding::xgetPeriodicRead (XDSPParameterID& p) const
{
    // periodicRead is stored as an integer flag: any non-zero value reads as true, and the setter
    // below writes only 1 or 0.
    return XgetGenericParameterOf (&p)->periodicRead != 0;
}

void XControlGenericBinding::xsetPeriodicRead (XDSPParameterID& p, bool periodic) const
{
    XgetGenericParameterOf (&p)->periodicRead = periodic ? 1 : 0;
}

void XControlGenericBinding::xsetDecimals (XDSPParameterID& p, juce::int32 decimals) const
{
    XgetGenericParameterOf (&p)->numOfDecimal = decimals;
}

void XControlGenericBinding::xsetUnit (XDSPParameterID& p, const juce::String& unit) const
{
    XgetGenericParameterOf (&p)->dspUnit = unit;
}

bool XControlGenericBinding::xisOfKind (XDSPParameterID* p) const
{
    return XgetGenericParameterOf (p) != nullptr;
}

XDSPGenericParameterID* XControlGenericBinding::XgetGenericParameterOf (XDSPParameterID* parameterID) const
{
    // A dynamic_cast turns both a null ID and an ID of another kind into null. xisOfKind and the
    // other callers use this as their kind test.
    return dynamic_cast<XDSPGenericParameterID*> (parameterID);
}

std::unique_ptr<XDSPParameterID> XControlGenericBinding::XmakeParameterID() const
{
    return std::make_unique<XDSPGenericParameterID>();
}

void XControlGenericBinding::XapplyDeviceAttributes (XDSPParameterID& parameterID, const XDeviceGenericParameterID* attributes) const
{
    // A null attribute set, or an ID that is not generic, leaves the parameter untouched.
    if (attributes == nullptr)
        return;
    if (auto* generic = XgetGenericParameterOf (&parameterID))
        generic->XcopyFromDeviceIDObject (attributes);
}

void XControlGenericBinding::XloadPropertyRecords (const XControlBindingProperties& properties) const
{
    auto* project = properties.project;
    auto* first = XgetGenericParameterOf (properties.parameterIds.getFirst());
    // Only the first ID's kind is checked here. A missing project or a non-generic first ID adds
    // no records at all.
    if (project == nullptr || first == nullptr)
        return;
    auto& list = properties.list;
    const auto& generic = *first;
    // The stored decimal count is offered one higher; for example, numOfDecimal 2 is listed as 3.
    list.XaddPropertyData (VELMAR_PROP_NUM_OF_DECIMAL, properties.superUserOnly, (int) generic.numOfDecimal + 1);
    list.XaddPropertyData (VELMAR_PROP_DISPLAY_UNIT, properties.superUserOnly, generic.dspUnit);
    auto deviceName = [project] (juce::uint16 projectID)
    {
        // Project ID 0 gives an empty name without asking the project.
        return projectID == 0 ? juce::String() : project->XgetChildComponentName (projectID);
    };
    if (properties.parameterIds.size() == 1)
    {
        // The device name is added with the flag set to true, where the other records pass
        // superUserOnly or readOnly.
        list.XaddPropertyData (VELMAR_PROP_DEVICE_NAME, true, deviceName (generic.XgetDeviceProjectPermID()));
        list.XaddPropertyData (VELMAR_PROP_CONTROL_DESCRIPTION, properties.superUserOnly, properties.controlDescription);
        if (properties.superUser)
        {
            list.XaddPropertyData (VELMAR_PROP_DEVICE_IP, properties.readOnly, generic.ipAddress);
            list.XaddPropertyData (VELMAR_PROP_PERIODIC_READ, properties.readOnly, generic.periodicRead != 0);
            list.XaddPropertyData (VELMAR_PROP_NETWORK_DELAY_MS, properties.readOnly, (int) properties.netDelay);
            list.XaddPropertyData (VELMAR_PROP_NON_CONTROLLABLE, properties.readOnly, properties.nonControllable);
        }
        return;
    }
    // Each generic ID contributes "device name, newline, two spaces, description". IDs of other
    // kinds are skipped, so the list can be shorter than parameterIds.
    juce::Array<juce::var> texts;
    for (auto* parameterID : properties.parameterIds)
        if (auto* each = XgetGenericParameterOf (parameterID))
            texts.add (deviceName (each->XgetDeviceProjectPermID()) + "\n  " + each->descriptionName);
    list.XaddPropertyData (VELMAR_PROP_CONTROL_LIST, false, texts);
}
