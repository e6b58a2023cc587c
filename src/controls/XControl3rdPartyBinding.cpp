/*
 * Binds a control to a third-party parameter. Device limits, decimals, unit and display text are
 * read from the bound XDSP3rdPartyParameterID, and the network settings are shown and changed
 * through property records. Parameter IDs arrive as the general XDSPParameterID and are narrowed
 * by XgetThirdPartyParameterOf, which gives null for any other kind. The property methods work on
 * the first parameter ID only, show decimals and protocol one-based while storing them zero-based,
 * and pass the properties they do not handle to XControlMappedBinding.
 */
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlScaling.h"
#include "modules/logic/XCTLControlLimits.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "foundation/XPropertyDataList.h"

namespace
{
    // The warning of a port outside 1 to 65535.
    constexpr int C_invalidPortLiteral = 143;
}

// A parameter of another kind gives a binding with a null parameter, on which XgetTextFromDevice
// returns empty text and XdisplayRawFromNumber returns false.
std::unique_ptr<XControlBinding> XControl3rdPartyBinding::XresolvedFor (XDSPParameterID& parameterID) const
{
    return std::make_unique<XControl3rdPartyBinding> (XgetThirdPartyParameterOf (&parameterID));
}

bool XControl3rdPartyBinding::XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const
{
    // Readable only when the first ID is a third-party parameter with readEnable set; the proxy
    // plays no part.
    juce::ignoreUnused (proxy);
    auto* parameter = XgetThirdPartyParameterOf (first);
    return parameter != nullptr && parameter->readEnable;
}

juce::int32 XControl3rdPartyBinding::XgetKind() const
{
    return XCTLControlLimits::C_3rdPartyBinding;
}

juce::String XControl3rdPartyBinding::XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const
{
    if (thirdPartyParameter == nullptr)
        return {};
    // Example: with the decimal text format and 2 decimals, a display raw of 1234 reads 12.34. Any
    // other format, or 0 or more than 3 decimals, shows the raw integer.
    const auto raw = XdisplayRawFromDevice (deviceRaw, limits);
    const auto decimals = thirdPartyParameter->numOfDecimal;
    if (thirdPartyParameter->valueFormat == VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT && decimals >= 1 && decimals <= 3)
        return juce::String (raw / XControlScaling::XpowerOfTen (decimals), decimals);
    return juce::String (raw);
}

bool XControl3rdPartyBinding::XdisplayRawFromNumber (double number, juce::int32& displayRaw) const
{
    if (thirdPartyParameter == nullptr)
        return false;
    // Returns false without a bound parameter, and displayRaw is then left as it was.
    displayRaw = XControlScaling::XroundToInt32 (number * xdecimalScale (thirdPartyParameter->numOfDecimal));
    return true;
}

bool XControl3rdPartyBinding::XgetTextValueUnit (juce::String& unit) const
{
    // No unit text is given, and unit is left untouched.
    juce::ignoreUnused (unit);
    return false;
}

// These accessors read thirdPartyParameter without a null check, so they need a bound parameter.
juce::int32 XControl3rdPartyBinding::xgetDeviceMax() const { return thirdPartyParameter->dspMax; }
juce::int32 XControl3rdPartyBinding::xgetDeviceMin() const { return thirdPartyParameter->dspMin; }
juce::int32 XControl3rdPartyBinding::xgetDecimals() const { return thirdPartyParameter->numOfDecimal; }
const juce::String& XControl3rdPartyBinding::xgetUnit() const { return thirdPartyParameter->dspUnit; }

juce::String XControl3rdPartyBinding::xgetDisplayText (juce::int32 displayRaw) const
{
    return thirdPartyParameter->XconvertUIRawToUIString (displayRaw);
}

bool XControl3rdPartyBinding::XrefersTo (const XDSPParameterID* parameterID) const
{
    // Pointers are compared, so only the very parameter object bound here matches, not an equal
    // one.
    return thirdPartyParameter != nullptr && parameterID == thirdPartyParameter;
}

// The parameter ID is of the kind: the caller checked it through xisOfKind.
void XControl3rdPartyBinding::xsetDeviceAddress (XDSPParameterID& p, const juce::String& address) const
{
    XgetThirdPartyParameterOf (&p)->deviceIPAddress = address;
}

bool XControl3rdPartyBinding::xgetPeriodicRead (XDSPParameterID& p) const
{
    return XgetThirdPartyParameterOf (&p)->periodicRead;
}

void XControl3rdPartyBinding::xsetPeriodicRead (XDSPParameterID& p, bool periodic) const
{
    XgetThirdPartyParameterOf (&p)->periodicRead = periodic;
}

void XControl3rdPartyBinding::xsetDecimals (XDSPParameterID& p, juce::int32 decimals) const
{
    XgetThirdPartyParameterOf (&p)->numOfDecimal = decimals;
}

void XControl3rdPartyBinding::xsetUnit (XDSPParameterID& p, const juce::String& unit) const
{
    XgetThirdPartyParameterOf (&p)->dspUnit = unit;
}

bool XControl3rdPartyBinding::xisOfKind (XDSPParameterID* p) const
{
    // True exactly when the parameter ID narrows to a third-party one.
    return XgetThirdPartyParameterOf (p) != nullptr;
}

XDSP3rdPartyParameterID* XControl3rdPartyBinding::XgetThirdPartyParameterOf (XDSPParameterID* parameterID) const
{
    return dynamic_cast<XDSP3rdPartyParameterID*> (parameterID);
}

std::unique_ptr<XDSPParameterID> XControl3rdPartyBinding::XmakeParameterID() const
{
    // A new, empty third-party parameter ID, owned by the caller.
    return std::make_unique<XDSP3rdPartyParameterID>();
}

void XControl3rdPartyBinding::XloadPropertyRecords (const XControlBindingProperties& properties) const
{
    // Records come from the first parameter ID only; when it is missing or of another kind,
    // nothing is added.
    auto* first = XgetThirdPartyParameterOf (properties.parameterIds.getFirst());
    if (first == nullptr)
        return;
    const auto& command = *first;
    auto& list = properties.list;
    const bool readOnly = properties.readOnly;
    // Decimals and protocol are shown one-based: stored decimals of 2 appear as 3, and transport
    // type 0 appears as 1.
    list.XaddPropertyData (VELMAR_PROP_NUM_OF_DECIMAL, readOnly, (int) command.numOfDecimal + 1);
    list.XaddPropertyData (VELMAR_PROP_DISPLAY_UNIT, readOnly, command.dspUnit);
    list.XaddPropertyData (VELMAR_PROP_THIRD_PARTY_DESCRIPTION, readOnly, command.descriptionName);
    list.XaddPropertyData (VELMAR_PROP_DEVICE_IP, readOnly, command.deviceIPAddress);
    list.XaddPropertyData (VELMAR_PROP_PORT, readOnly, (int) command.port);
    list.XaddPropertyData (VELMAR_PROP_PROTOCOL, readOnly, (int) command.transportType + 1);
    // The keep-connected record appears only for transport type 0, shown as protocol 1.
    if (command.transportType == 0)
        list.XaddPropertyData (VELMAR_PROP_KEEP_CONNECTED, readOnly, command.keepTCPConnection);
    list.XaddPropertyData (VELMAR_PROP_PERIODIC_READ, readOnly, command.periodicRead);
}

bool XControl3rdPartyBinding::XupdatePropertyRecord (XDSPParameterID* first, int property, const juce::var& value,
                                                    int& warningLiteral) const
{
    // The warning is cleared first, so only a bad port leaves one set.
    warningLiteral = 0;
    auto* bound = XgetThirdPartyParameterOf (first);
    // Returns true only when a value changed; an unchanged value returns false without a warning.
    if (bound == nullptr)
        return false;
    auto& command = *bound;
    switch (property)
    {
        case VELMAR_PROP_THIRD_PARTY_DESCRIPTION:
            command.descriptionName = value.toString();
            return true;
        case VELMAR_PROP_PORT:
        {
            const auto port = (juce::int64) value;
            // Example: port 0 or 70000 is refused with the warning and the stored port stays; an
            // unchanged valid port returns false.
            if (port < 1 || port > 65535)
            {
                warningLiteral = C_invalidPortLiteral;
                return false;
            }
            if (port == (juce::int64) command.port)
                return false;
            command.port = (juce::uint32) port;
            return true;
        }
        case VELMAR_PROP_PROTOCOL:
            // The choice is one-based: choice 2 stores transport type 1, and the type already
            // stored returns false.
            if ((int) value - 1 == command.transportType)
                return false;
            command.transportType = (int) value - 1;
            return true;
        case VELMAR_PROP_KEEP_CONNECTED:
            if ((bool) value == command.keepTCPConnection)
                return false;
            command.keepTCPConnection = (bool) value;
            return true;
        default:
            // Every other property goes to XControlMappedBinding's handling with the same warning
            // slot.
            return XControlMappedBinding::XupdatePropertyRecord (first, property, value, warningLiteral);
    }
}
