/*
 * Converts the values of a control bound to a parameter of one of the system's own DSP modules.
 * Display raw and device raw are the same integer. The parameter definition supplies precision,
 * decimals, unit and a data range, and that range narrows the control's limits. While the
 * definition is null, conversions return false, empty text, 0.0 or the control's own limits, or
 * pass the value through unchanged. A kind other than C_ownModuleBinding still converts but builds
 * no parameter ID and loads no property records.
 */
#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControlScaling.h"
#include "modules/logic/XCTLControlLimits.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XUtility.h"
#include "live/XDSPProxy.h"
#include "ids/XDSPVelmarParameterID.h"
#include "containers/XProjectContainer.h"
#include "foundation/XPropertyDataList.h"

juce::int32 XControlOwnModuleBinding::XgetKind() const
{
    return kind;
}

juce::int32 XControlOwnModuleBinding::XgetEffectiveMax (const XControlBindingLimits& limits) const
{
    // The narrower bound wins: a control maximum of 100 with a dataMax of 50 gives 50. Without a
    // definition the control's limit stands.
    return parameterDefinition != nullptr ? juce::jmin (limits.maximum, (juce::int32) parameterDefinition->dataMax) : limits.maximum;
}

juce::int32 XControlOwnModuleBinding::XgetEffectiveMin (const XControlBindingLimits& limits) const
{
    // The higher minimum wins: a control minimum of -10 with a dataMin of 0 gives 0.
    return parameterDefinition != nullptr ? juce::jmax (limits.minimum, (juce::int32) parameterDefinition->dataMin) : limits.minimum;
}

juce::int32 XControlOwnModuleBinding::XgetEffectiveStep (const XControlBindingLimits& limits) const
{
    if (parameterDefinition == nullptr)
        return limits.step;
    // The step of an unset STEP is the definition's.
    if (limits.step == C_unsetStep)
        return parameterDefinition->dataStep;
    // Otherwise the coarser step wins: a control step of 1 with a definition step of 5 gives 5.
    return juce::jmax (limits.step, (juce::int32) parameterDefinition->dataStep);
}

juce::int32 XControlOwnModuleBinding::XsnapDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    if (parameterDefinition == nullptr)
        return displayRaw;
    // Snaps within the narrowed range and step. Without a definition the value passes through
    // unchanged.
    return XControlScaling::XsnapToStep (displayRaw, XgetEffectiveMin (limits), XgetEffectiveMax (limits), XgetEffectiveStep (limits));
}

bool XControlOwnModuleBinding::XvalueOf (juce::int32 displayRaw, const juce::var& device, const XControlBindingLimits& limits,
                                         XControlBindingValue& value) const
{
    if (parameterDefinition == nullptr)
        return false;
    // Text and binary parameters show their value itself, as the write path stores it; their
    // integer form is 0.
    const auto type = parameterDefinition->valueType;
    // The text or binary form is used only when the definition's type and the var's type agree.
    // Otherwise even a text-typed parameter takes the numeric path below.
    if ((type == VELMAR_VALUE_STRING && device.isString()) || (type == VELMAR_VALUE_BINARY && device.isBinaryData()))
    {
        value = XtextOrBinaryValue (device, parameterDefinition->unit, limits.showUnit);
        return true;
    }
    value.device = device;
    value.displayRaw = displayRaw;
    // number divides the raw value by XpowerOfTen of the precision, and roundedNumber then rounds
    // it to displayDecimals.
    value.number = displayRaw / XControlScaling::XpowerOfTen (parameterDefinition->precision);
    value.roundedNumber = XControlScaling::XroundToDecimals (value.number, parameterDefinition->displayDecimals);
    value.text = parameterDefinition->XconvertRawValueToDisplayString (displayRaw);
    // The unit is added with no space between, and only when the limits ask for it.
    if (limits.showUnit)
        value.text << parameterDefinition->unit;
    return true;
}

bool XControlOwnModuleBinding::XvalueFromDevice (const juce::var& device, const XControlBindingLimits& limits,
                                                 XControlBindingValue& value) const
{
    // The device var is turned into an int32 and used as the display raw, since the two are equal
    // for this binding.
    return XvalueOf (XControlScaling::XvarToInt32 (device), device, limits, value);
}

bool XControlOwnModuleBinding::XvalueFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits,
                                                     XControlBindingValue& value) const
{
    // The display raw value also serves as its own device value.
    return XvalueOf (displayRaw, juce::var (displayRaw), limits, value);
}

juce::String XControlOwnModuleBinding::XgetTextFromDevice (juce::int32 deviceRaw, const XControlBindingLimits& limits) const
{
    if (parameterDefinition == nullptr)
        return {};
    // A non-empty dynamic name at the raw value's index wins. A negative index, an index past the
    // end or an empty entry falls back to the definition's display string. Unlike XvalueOf, that
    // fallback always carries the unit.
    if (limits.dynamicNames != nullptr && deviceRaw >= 0 && deviceRaw < limits.dynamicNames->size()
        && (*limits.dynamicNames)[deviceRaw].isNotEmpty())
        return (*limits.dynamicNames)[deviceRaw];
    return parameterDefinition->XconvertRawValueToDisplayString (deviceRaw) + parameterDefinition->unit;
}

juce::String XControlOwnModuleBinding::XgetTextFromDisplayRaw (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    // The display raw value of an own parameter is its device value.
    return XgetTextFromDevice (displayRaw, limits);
}

bool XControlOwnModuleBinding::XdeviceValueFromNumber (double number, const XControlBindingLimits& limits, juce::var& device) const
{
    juce::int32 raw = 0;
    // Fails when there is no definition or the scaled raw value falls outside the effective range;
    // device is left untouched then.
    if (! XdisplayRawFromNumber (number, raw) || ! XisDisplayRawInRange (raw, limits))
        return false;
    device = raw;
    return true;
}

bool XControlOwnModuleBinding::XdisplayRawFromNumber (double number, juce::int32& displayRaw) const
{
    if (parameterDefinition == nullptr)
        return false;
    // The number is scaled up by the precision and rounded: 12.34 with a precision of 2 gives
    // 1234.
    displayRaw = XControlScaling::XroundToInt32 (number * XControlScaling::XpowerOfTen (parameterDefinition->precision));
    return true;
}

bool XControlOwnModuleBinding::XisDisplayRawInRange (juce::int32 displayRaw, const XControlBindingLimits& limits) const
{
    // Both bounds are inclusive.
    return parameterDefinition != nullptr && displayRaw >= XgetEffectiveMin (limits) && displayRaw <= XgetEffectiveMax (limits);
}

double XControlOwnModuleBinding::XnumberFromDisplayRaw (juce::int32 displayRaw) const
{
    if (parameterDefinition == nullptr)
        return 0.0;
    return XControlScaling::XroundToDecimals (displayRaw / XControlScaling::XpowerOfTen (parameterDefinition->precision),
                                              parameterDefinition->displayDecimals);
}

bool XControlOwnModuleBinding::XgetTextValueUnit (juce::String& unit) const
{
    if (parameterDefinition == nullptr)
        return false;
    unit = parameterDefinition->unit;
    return true;
}

bool XControlOwnModuleBinding::XcanReadFromNetwork (XDSPParameterID* first, XDSPProxy& proxy) const
{
    juce::ignoreUnused (first);
    // Only the proxy's online status decides; the first parameter ID is not consulted.
    return proxy.XgetProxyOnlineStatus();
}

juce::int32 XControlOwnModuleBinding::XdisplayRawFromDevice (juce::int64 deviceRaw, const XControlBindingLimits& limits) const
{
    juce::ignoreUnused (limits);
    // The 64-bit value is cast to 32 bits, and the limits play no part.
    return (juce::int32) deviceRaw;
}

juce::int32 XControlOwnModuleBinding::XdeviceRawFromDisplay (juce::int64 displayRaw, const XControlBindingLimits& limits) const
{
    juce::ignoreUnused (limits);
    return (juce::int32) displayRaw;
}

bool XControlOwnModuleBinding::XgetDeviceRange (juce::int32& maximum, juce::int32& minimum) const
{
    if (parameterDefinition == nullptr)
        return false;
    // This is the definition's own range, not narrowed by the control's limits.
    maximum = parameterDefinition->dataMax;
    minimum = parameterDefinition->dataMin;
    return true;
}

bool XControlOwnModuleBinding::xisKnownKind() const
{
    // Only this kind number counts as known.
    return kind == XCTLControlLimits::C_ownModuleBinding;
}

std::unique_ptr<XDSPParameterID> XControlOwnModuleBinding::XmakeParameterID() const
{
    if (! xisKnownKind())
        return nullptr;
    return std::make_unique<XDSPVelmarParameterID>();
}

XDSPVelmarParameterID* XControlOwnModuleBinding::XgetOwnModuleParameterOf (XDSPParameterID* parameterID) const
{
    // dynamic_cast gives null for an ID of another type, and callers skip such IDs.
    return xisKnownKind() ? dynamic_cast<XDSPVelmarParameterID*> (parameterID) : nullptr;
}

void XControlOwnModuleBinding::XloadPropertyRecords (const XControlBindingProperties& properties) const
{
    auto* project = properties.project;
    // Nothing is added without a project, or when the first ID is not an own-module one.
    auto* first = XgetOwnModuleParameterOf (properties.parameterIds.getFirst());
    if (project == nullptr || first == nullptr)
        return;
    auto& list = properties.list;
    const auto device = first->XgetDeviceProjectPermID();
    const auto module = first->XgetModulePermID();
    const auto param = first->XgetDSPParamID();
    list.XaddPropertyData (VELMAR_PROP_MODULE_TYPE, true, (int) first->XgetDSPModType());
    // The parameter's name is followed by its number in parentheses; both rows are read-only.
    list.XaddPropertyData (VELMAR_PROP_PARAMETER, true, project->XgetProjectDeviceModuleParamName (device, module, param)
                                                        + " (" + juce::String ((int) param) + ")");
    // A preset button shows the location of the first parameter only, with channel and aux counted
    // from 1.
    if (properties.presetButton)
    {
        list.XaddPropertyData (VELMAR_PROP_DEVICE_NAME, true, project->XgetChildComponentName (device));
        list.XaddPropertyData (VELMAR_PROP_MODULE_NAME, true, project->XgetProjectDeviceModuleName (device, module)
                                                              + " (" + juce::String ((int) module) + ")");
        list.XaddPropertyData (VELMAR_PROP_CHANNEL_ID, true, (int) first->XgetDSPChannelID() + 1);
        list.XaddPropertyData (VELMAR_PROP_AUX_ID, true, (int) first->XgetDSPAuxID() + 1);
        return;
    }
    // Other controls list each own-module parameter as a device line and an indented module line
    // with channel and aux counted from 1. IDs of other types are skipped, and this list row is
    // the only editable one.
    juce::Array<juce::var> texts;
    for (auto* parameterID : properties.parameterIds)
    {
        auto* own = XgetOwnModuleParameterOf (parameterID);
        if (own == nullptr)
            continue;
        const auto ownDevice = own->XgetDeviceProjectPermID();
        const auto ownModule = own->XgetModulePermID();
        texts.add (project->XgetChildComponentName (ownDevice) + "\n  "
                   + project->XgetProjectDeviceModuleName (ownDevice, ownModule) + " ("
                   + juce::String ((int) ownModule) + "): Ch " + juce::String ((int) own->XgetDSPChannelID() + 1)
                   + " Aux " + juce::String ((int) own->XgetDSPAuxID() + 1));
    }
    list.XaddPropertyData (VELMAR_PROP_CONTROL_LIST, false, texts);
}
