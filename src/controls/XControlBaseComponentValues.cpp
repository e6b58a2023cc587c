// Values of a panel control: the write path from a widget to the proxies, the read path from
// a proxy's report, and the conversions between the value forms.
#include "controls/XControlBaseComponent.h"
#include "controls/XControlScaling.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XGenericValueTable.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XValueEquality.h"
#include <cmath>

namespace
{
    // The scale of a 3rd-party or generic value: DSP_DECIMAL counts from 1 to 4, else none.
    double xdecimalScale (juce::int32 decimals)
    {
        return decimals >= 1 && decimals <= 4 ? XControlScaling::XpowerOfTen (decimals) : 1.0;
    }

    // A text (with the unit when shown) or binary value (as hex text); the integer forms are 0.
    void xstoreTextOrBinaryValue (XControlBaseComponent& control, const juce::var& value, const juce::String& unit)
    {
        control.displayRawValue = 0;
        control.dspValue = value;
        control.roundedDisplayDouble = control.displayDouble = 0.0;
        if (const auto* data = value.getBinaryData())
            control.displayString = XUtility::XconvertMemoryBlockToDisplayString (*data);
        else
        {
            control.displayString = value.toString();
            if (control.showUnit)
                control.displayString << unit;
        }
    }
}

//==============================================================================
// Value forms

void XControlBaseComponent::xstoreDefinitionValue (juce::int32 displayRaw, const juce::var& deviceValue)
{
    // Text and binary parameters show their value itself, as the write path stores it; their
    // integer form is 0.
    const auto type = parameterDefinition->valueType;
    // Text and binary forms are used only when the declared type and the var's actual kind agree.
    // A string parameter handed a numeric var, or the reverse, falls through to the numeric path
    // below and is read as an integer.
    if ((type == VELMAR_VALUE_STRING && deviceValue.isString()) || (type == VELMAR_VALUE_BINARY && deviceValue.isBinaryData()))
    {
        xstoreTextOrBinaryValue (*this, deviceValue, parameterDefinition->unit);
        return;
    }
    // The numeric path stores the device value as given and derives the display forms from
    // displayRaw. displayDouble divides it by the power of ten for precision, and
    // roundedDisplayDouble trims that to displayDecimals.
    dspValue = deviceValue;
    displayRawValue = displayRaw;
    displayDouble = displayRaw / XControlScaling::XpowerOfTen (parameterDefinition->precision);
    roundedDisplayDouble = XControlScaling::XroundToDecimals (displayDouble, parameterDefinition->displayDecimals);
    displayString = parameterDefinition->XconvertRawValueToDisplayString (displayRaw);
    if (showUnit)
        displayString << parameterDefinition->unit;
}

// Maps a display raw from [minValue, maxValue] linearly onto the 3rd-party range [dspMin, dspMax].
// xdisplayRawFrom3rdPartyDevice is the same map with the two ranges swapped.
juce::int32 XControlBaseComponent::xdeviceRawFrom3rdPartyDisplay (juce::int64 displayRaw) const
{
    return XControlScaling::XlinearMap (displayRaw, minValue, maxValue, thirdPartyParameter->dspMin, thirdPartyParameter->dspMax);
}

juce::int32 XControlBaseComponent::xdeviceRawFromGenericDisplay (juce::int64 displayRaw) const
{
    int deviceRaw = 0;
    // The value table is tried only when the display raw survives the cast to 32 bits. A missing
    // table, a raw that needs 64 bits, or a lookup that returns false all fall back to the linear
    // map over the generic dsp range.
    if (genericParameter->valueTable != nullptr && displayRaw == (juce::int32) displayRaw
        && genericParameter->valueTable->XgetDSPValueFromUIValue ((int) displayRaw, deviceRaw))
        return deviceRaw;
    return XControlScaling::XlinearMap (displayRaw, minValue, maxValue, genericParameter->dspMin, genericParameter->dspMax);
}

juce::int32 XControlBaseComponent::xdisplayRawFrom3rdPartyDevice (juce::int64 deviceRaw) const
{
    return XControlScaling::XlinearMap (deviceRaw, thirdPartyParameter->dspMin, thirdPartyParameter->dspMax, minValue, maxValue);
}

juce::int32 XControlBaseComponent::xdisplayRawFromGenericDevice (juce::int64 deviceRaw) const
{
    int displayRaw = 0;
    // This mirrors xdeviceRawFromGenericDisplay with the table looked up in the other direction.
    // The same three cases fall back to the linear map, here from the dsp range onto [minValue,
    // maxValue].
    if (genericParameter->valueTable != nullptr && deviceRaw == (juce::int32) deviceRaw
        && genericParameter->valueTable->XgetUIValueFromDSPValue ((int) deviceRaw, displayRaw))
        return displayRaw;
    return XControlScaling::XlinearMap (deviceRaw, genericParameter->dspMin, genericParameter->dspMax, minValue, maxValue);
}

void XControlBaseComponent::xstore3rdPartyValue (juce::int32 displayRaw)
{
    displayRawValue = displayRaw;
    dspValue = xdeviceRawFrom3rdPartyDisplay (displayRaw);
    // Both double forms get the same quotient, with no separate rounding. With numOfDecimal 0 or 5
    // the scale is 1.0, so a display raw of 37 becomes 37.0.
    roundedDisplayDouble = displayDouble = displayRaw / xdecimalScale (thirdPartyParameter->numOfDecimal);
    displayString = thirdPartyParameter->XconvertUIRawToUIString (displayRaw);
    if (showUnit)
        displayString << thirdPartyParameter->dspUnit;
}

void XControlBaseComponent::xstoreGenericValue (juce::int32 displayRaw)
{
    displayRawValue = displayRaw;
    dspValue = xdeviceRawFromGenericDisplay (displayRaw);
    // Same rule as the 3rd-party store: the decimals come from the generic parameter, and dspValue
    // comes from the table-or-linear mapping.
    roundedDisplayDouble = displayDouble = displayRaw / xdecimalScale (genericParameter->numOfDecimal);
    displayString = genericParameter->XconvertUIRawToUIString (displayRaw);
    if (showUnit)
        displayString << genericParameter->dspUnit;
}

// Rebuilds every derived form from the dspValue already held. With a definition the var serves as
// both the integer raw and the device value. Generic and 3rd-party values are first mapped back to
// a display raw.
void XControlBaseComponent::xrecomputeFromDeviceValue()
{
    if (parameterDefinition != nullptr)
    {
        xstoreDefinitionValue (XControlScaling::XvarToInt32 (dspValue), juce::var (dspValue));
    }
    else if (bindingKind == C_genericBinding && genericParameter != nullptr)
    {
        // The store below overwrites dspValue with the value mapped forward again from the display
        // raw. The copy is put back afterwards, so the held device value stays exactly what it
        // was, whatever the two mappings do to it.
        const juce::var kept (dspValue);
        xstoreGenericValue (xdisplayRawFromGenericDevice (XControlScaling::XvarToInt32 (kept)));
        dspValue = kept;
    }
    else if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
    {
        const juce::var kept (dspValue);
        xstore3rdPartyValue (xdisplayRawFrom3rdPartyDevice (XControlScaling::XvarToInt32 (kept)));
        dspValue = kept;
    }
}

//==============================================================================
// Write path

void XControlBaseComponent::XupdateNetworkDSPValue (juce::int32 value)
{
    // A binding kind counts only when its parameter pointer is also set. Otherwise the control
    // falls through to the definition branch or the bare branch.
    const bool has3rdParty = bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr;
    const bool hasGeneric = bindingKind == C_genericBinding && genericParameter != nullptr;

    // Snapping happens before the unchanged check, so a widget value that snaps onto the current
    // value sends nothing. Definition-bound controls use the effective limits; the other bindings
    // snap only when a step was configured.
    if (parameterDefinition != nullptr)
        value = XControlScaling::XsnapToStep (value, XgetEffectiveMin(), XgetEffectiveMax(), XgetEffectiveStep());
    else if ((has3rdParty || hasGeneric) && stepValue != C_unsetStep)
        value = XControlScaling::XsnapToStep (value, minValue, maxValue, stepValue);

    // forceWrite skips this check, so an unchanged value is still stored and sent again to every
    // proxy.
    if (value == displayRawValue && ! forceWrite)
        return;

    if (hasGeneric)
        xstoreGenericValue (value);
    else if (has3rdParty)
        xstore3rdPartyValue (value);
    else if (parameterDefinition != nullptr)
        xstoreDefinitionValue (value, juce::var (value));
    else
    {
        // With no binding and no definition, only the two integer forms change. The doubles and
        // displayString keep their earlier content.
        displayRawValue = value;
        dspValue = value;
    }
    xsendToProxies();
}

void XControlBaseComponent::XupdateNetworkDSPValue (const juce::String& text)
{
    // The comparison is on text, so a held numeric 5 and the text "5" count as unchanged and
    // nothing is sent.
    if (dspValue.toString() == text && ! forceWrite)
        return;
    const bool hasGeneric = bindingKind == C_genericBinding && genericParameter != nullptr;
    if (! hasGeneric && parameterDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter");
        return;
    }
    // When a generic binding and a definition both exist, the generic unit is the one used.
    xstoreTextOrBinaryValue (*this, text, hasGeneric ? genericParameter->dspUnit : parameterDefinition->unit);
    xsendToProxies();
}

void XControlBaseComponent::XupdateNetworkDSPValue (double value)
{
    // This is an exact floating-point comparison: any difference, however small, goes on to be
    // stored and sent.
    if ((double) dspValue == value && ! forceWrite)
        return;
    const bool hasGeneric = bindingKind == C_genericBinding && genericParameter != nullptr;
    if (! hasGeneric && parameterDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Double type not supported other than Generic parameter");
        return;
    }
    // Only the integer form is truncated. Both doubles hold the value unrounded, and the string is
    // the var's own text.
    displayRawValue = XControlScaling::XtruncateToInt32 (value);
    dspValue = value;
    roundedDisplayDouble = displayDouble = value;
    displayString = dspValue.toString();
    if (showUnit)
        displayString << (hasGeneric ? genericParameter->dspUnit : parameterDefinition->unit);
    xsendToProxies();
}

void XControlBaseComponent::XupdateNetworkDSPValue (const juce::MemoryBlock& data)
{
    // The unchanged check applies only when a block is already held. A held number or text always
    // lets the new block through.
    if (! forceWrite)
        if (const auto* held = dspValue.getBinaryData())
            if (XValueEquality::XblocksEqual (*held, data))
                return;
    // Blocks need a parameter definition; text and doubles are also accepted from generic
    // bindings.
    if (parameterDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Binary type not supported other than logic module parameter");
        return;
    }
    // No unit is passed, since a binary var always takes the hex branch, which never appends one.
    xstoreTextOrBinaryValue (*this, data, {});
    xsendToProxies();
}

void XControlBaseComponent::xsendToProxies()
{
    for (auto& proxy : attachedProxies)
    {
        // Each proxy gets its own var built from dspValue, because XupdateNetwork takes a
        // non-const reference. Every proxy receives the same forceWrite and netDelay.
        juce::var value (dspValue);
        proxy->XupdateNetwork (value, forceWrite, netDelay);
    }
}

//==============================================================================
// Read path

bool XControlBaseComponent::xdecideOnline (XDSPProxy* source, XDSPProxy*& valueProxy) const
{
    // valueProxy names the proxy whose value the caller reads; it starts out as the broadcaster.
    valueProxy = source;
    // In to-all-devices mode the control is online if any proxy is, and the first online proxy
    // supplies the value, otherwise the last attached one. alwaysOnline is checked only after this
    // branch, so it has no effect here.
    if (toAllDevices)
    {
        for (auto& proxy : attachedProxies)
        {
            if (proxy->XgetProxyOnlineStatus())
            {
                valueProxy = proxy.get();
                return true;
            }
        }
        if (! attachedProxies.isEmpty())
            valueProxy = attachedProxies.getLast().get();
        return false;
    }
    if (alwaysOnline)
        return true;

    // Outside that mode, online means the source proxy is online and has already received a value.
    bool online = source->XgetProxyOnlineStatus() && source->XhasReceivedValue();
    // On the switch from offline to online with two or more proxies, every proxy must be online
    // and hold a value. The first one that is not keeps the control offline and becomes the value
    // source; if all are ready, the last proxy supplies the value.
    if (online && ! onlineState && attachedProxies.size() >= 2)
    {
        for (auto& proxy : attachedProxies)
        {
            if (! (proxy->XgetProxyOnlineStatus() && proxy->XhasReceivedValue()))
            {
                valueProxy = proxy.get();
                return false;
            }
        }
        valueProxy = attachedProxies.getLast().get();
    }
    return online;
}

void XControlBaseComponent::changeListenerCallback (juce::ChangeBroadcaster* broadcaster)
{
    auto* source = dynamic_cast<XDSPProxy*> (broadcaster);
    if (source == nullptr)
        return;
    // Held while the value is taken: a listener may detach the control meanwhile.
    const XDSPProxy::Ptr keepSource (source);

    XDSPProxy* valueProxy = source;
    const bool online = xdecideOnline (source, valueProxy);
    // The value proxy can differ from the source, so it is held as well before its value is read.
    const XDSPProxy::Ptr keepValueProxy (valueProxy);
    // Listeners hear only real transitions. The state passed on also honours onlineDisable, so
    // with that flag set they always get false while onlineState still tracks the proxies.
    if (online != onlineState)
    {
        onlineState = online;
        XnotifyOnlineStatusChanged (online && ! onlineDisable);
    }
    // The value is taken whether or not the control is online.
    auto value = valueProxy->XgetValue();
    xupdateObjectDSPValue (value);
}

void XControlBaseComponent::xupdateObjectDSPValue (juce::var& value)
{
    // An equal value returns here without calling XnotifyValueChanged.
    if (XValueEquality::XvaluesEqual (value, dspValue))
        return;
    // The definition path takes the var directly as the device value. Generic and 3rd-party
    // bindings map its integer back to a display raw, then restore the received var over the
    // mapped one.
    if (parameterDefinition != nullptr)
        xstoreDefinitionValue (XControlScaling::XvarToInt32 (value), value);
    else if (bindingKind == C_genericBinding && genericParameter != nullptr)
    {
        xstoreGenericValue (xdisplayRawFromGenericDevice (XControlScaling::XvarToInt32 (value)));
        dspValue = value;
    }
    else if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
    {
        xstore3rdPartyValue (xdisplayRawFrom3rdPartyDevice (XControlScaling::XvarToInt32 (value)));
        dspValue = value;
    }
    XnotifyValueChanged();
}

void XControlBaseComponent::XsynchronizeWithProxyDSPValue()
{
    // Acts as though the first proxy had broadcast; xdecideOnline may still pick the value from
    // another proxy.
    if (! attachedProxies.isEmpty())
        changeListenerCallback (attachedProxies.getFirst().get());
}

void XControlBaseComponent::XsynchronizeWithRemoteDSPValue()
{
    if (attachedProxies.isEmpty())
        return;
    const auto& first = attachedProxies.getReference (0);
    // 3rd-party and generic controls ask for a read only when their first parameter ID allows one
    // (readEnable, or a nonzero readMsgID), and they skip the online check. Other controls read
    // only when the first proxy is online.
    if (bindingKind == C_3rdPartyBinding)
    {
        auto* parameter = dynamic_cast<XDSP3rdPartyParameterID*> (parameterIds.getFirst());
        if (parameter == nullptr || ! parameter->readEnable)
            return;
    }
    else if (bindingKind == C_genericBinding)
    {
        auto* parameter = dynamic_cast<XDSPGenericParameterID*> (parameterIds.getFirst());
        if (parameter == nullptr || parameter->readMsgID == 0)
            return;
    }
    else if (! first->XgetProxyOnlineStatus())
    {
        return;
    }
    first->XreadProxyDSPValueFromNetwork();
}

//==============================================================================
// Conversions

juce::String XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw)
{
    if (parameterDefinition != nullptr)
    {
        // A dynamic name replaces the definition string only for an index inside the list whose
        // text is not empty. With three names, a dspRaw of 3 falls back to the definition string.
        if (hasDynamicNames && dspRaw >= 0 && dspRaw < dynamicDisplayNames.size()
            && dynamicDisplayNames[dspRaw].isNotEmpty())
            return dynamicDisplayNames[dspRaw];
        // Here the unit is appended whatever showUnit says.
        return parameterDefinition->XconvertRawValueToDisplayString (dspRaw) + parameterDefinition->unit;
    }
    // The generic conversion takes maxValue before minValue.
    if (bindingKind == C_genericBinding && genericParameter != nullptr)
        return genericParameter->XconvertDSPRawToUIString (maxValue, minValue, dspRaw);
    if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
    {
        // The device raw is mapped back to a display raw first. Only 1 to 3 decimals give
        // fractional text; a numOfDecimal of 4 shows the plain display raw.
        const auto raw = xdisplayRawFrom3rdPartyDevice (dspRaw);
        const auto decimals = thirdPartyParameter->numOfDecimal;
        if (thirdPartyParameter->valueFormat == VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT && decimals >= 1 && decimals <= 3)
            return juce::String (raw / XControlScaling::XpowerOfTen (decimals), decimals);
        return juce::String (raw);
    }
    return {};
}

juce::String XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw)
{
    // The qualified call skips any override and reuses the device-raw conversion for the display
    // raw.
    if (parameterDefinition != nullptr)
        return XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (displayRaw);
    if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
        return thirdPartyParameter->XconvertUIRawToUIString (displayRaw);
    if (bindingKind == C_genericBinding && genericParameter != nullptr)
        return genericParameter->XconvertUIRawToUIString (displayRaw);
    return {};
}

// The result is a reference to dspValue itself. A definition-bound value outside the effective
// limits leaves dspValue unchanged, so the caller gets the previous value back; 3rd-party and
// generic values are not range-checked here.
juce::var& XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (double displayNumber)
{
    // Not a number: no value to take.
    if (std::isnan (displayNumber))
        return dspValue;
    if (parameterDefinition != nullptr)
    {
        const auto raw = XControlScaling::XroundToInt32 (displayNumber * XControlScaling::XpowerOfTen (parameterDefinition->precision));
        if (raw >= XgetEffectiveMin() && raw <= XgetEffectiveMax())
            dspValue = raw;
    }
    else if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
    {
        const auto raw = XControlScaling::XroundToInt32 (displayNumber * xdecimalScale (thirdPartyParameter->numOfDecimal));
        dspValue = xdeviceRawFrom3rdPartyDisplay (raw);
    }
    else if (bindingKind == C_genericBinding && genericParameter != nullptr)
    {
        const auto raw = XControlScaling::XroundToInt32 (displayNumber * xdecimalScale (genericParameter->numOfDecimal));
        dspValue = xdeviceRawFromGenericDisplay (raw);
    }
    return dspValue;
}

juce::int32 XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double displayNumber)
{
    // A NaN input or an unbound control returns the current display raw. The generic branch uses
    // the parameter's own double conversion instead of xdecimalScale.
    if (std::isnan (displayNumber))
        return displayRawValue;
    if (parameterDefinition != nullptr)
        return XControlScaling::XroundToInt32 (displayNumber * XControlScaling::XpowerOfTen (parameterDefinition->precision));
    if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
        return XControlScaling::XroundToInt32 (displayNumber * xdecimalScale (thirdPartyParameter->numOfDecimal));
    if (bindingKind == C_genericBinding && genericParameter != nullptr)
        return genericParameter->XconvertUIDoubleToUIRaw (displayNumber);
    return displayRawValue;
}

juce::int32 XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (double displayNumber)
{
    // The base's own conversion: a kind's override has already brought the number to this scale.
    const auto raw = XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (displayNumber);
    // An out-of-range result is not clamped; the current displayRawValue is returned instead. With
    // limits 0 to 100, an entry of 120 keeps the old raw.
    if (parameterDefinition != nullptr)
        return raw >= XgetEffectiveMin() && raw <= XgetEffectiveMax() ? raw : displayRawValue;
    if ((bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
        || (bindingKind == C_genericBinding && genericParameter != nullptr))
        return raw >= minValue && raw <= maxValue ? raw : displayRawValue;
    return displayRawValue;
}

// Only the definition branch rounds to displayDecimals. An unbound control yields 0.0, not its
// current value.
double XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (int displayRaw)
{
    if (parameterDefinition != nullptr)
        return XControlScaling::XroundToDecimals (displayRaw / XControlScaling::XpowerOfTen (parameterDefinition->precision),
                                                  parameterDefinition->displayDecimals);
    if (bindingKind == C_3rdPartyBinding && thirdPartyParameter != nullptr)
        return displayRaw / xdecimalScale (thirdPartyParameter->numOfDecimal);
    if (bindingKind == C_genericBinding && genericParameter != nullptr)
        return displayRaw / xdecimalScale (genericParameter->numOfDecimal);
    return 0.0;
}
