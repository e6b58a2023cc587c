// The response graph's band proxies: attachment, reports, band values and reads.
#include "controls/XControlGraphComponent.h"
#include "controls/XControlScaling.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XLogger.h"

// Listening stops before the use is released, so the proxy can no longer call back into this graph
// once it may go away.
void XControlGraphComponent::xdetachProxy (XDSPProxy& proxy)
{
    proxy.removeChangeListener (this);
    proxy.removeActionListener (this);
    proxy.XreleaseUse();
}

// Empties every kind list of one slot and detaches each non-null proxy in it. graphType must
// already be a valid slot index.
void XControlGraphComponent::xdetachSlot (int graphType)
{
    for (auto& list : bandProxies[graphType])
    {
        // Out of the list first, as the base does: a release must not meet a listed proxy.
        auto released = std::move (list);
        list.clear();
        for (auto& proxy : released)
            if (proxy != nullptr)
                xdetachProxy (*proxy);
    }
}

void XControlGraphComponent::xdetachAllDSPProxy()
{
    for (int slot = 0; slot < C_numSlots; ++slot)
        xdetachSlot (slot);
}

void XControlGraphComponent::xattachBandProxy (XDSPProxy::Ptr proxy, int graphType, int kind)
{
    // The use was added when the proxy was obtained.
    proxy->addChangeListener (this);
    proxy->addActionListener (this);
    // A proxy's index in its list is its band index only because xattachBandProxies adds proxies
    // in address order. XupdateGraphNetworkDSPValue and the refresh loop look proxies up by band
    // and depend on this order.
    bandProxies[graphType][kind].add (proxy);
}

// Drops every current proxy, then obtains one for each band address of each slot and kind. With
// moveToDevice, each address is first moved to deviceID and its key regenerated. A null address or
// a failed lookup logs failureText and returns false, keeping the proxies attached so far.
// Otherwise values are pulled in and the online status is announced.
bool XControlGraphComponent::xattachBandProxies (bool moveToDevice, juce::int64 deviceID, const char* failureText)
{
    xdetachAllDSPProxy();

    bool online = true;
    for (int slot = 0; slot < C_numSlots; ++slot)
    {
        for (int kind = 0; kind < C_numKinds; ++kind)
        {
            for (auto* address : bandParameterIds[slot][kind])
            {
                XDSPProxy::Ptr proxy;
                if (address != nullptr)
                {
                    if (moveToDevice)
                    {
                        address->XsetDevicePhysicalID ((juce::uint64) deviceID);
                        address->XregenerateParamKey();
                    }
                    // Without a move, the proxy is looked up by the physical ID the address
                    // already carries.
                    proxy = xobtainProxyInUse (moveToDevice ? deviceID : (juce::int64) address->XgetDevicePhysicalID(), *address);
                }
                if (proxy == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, failureText);
                    return false;
                }
                xattachBandProxy (proxy, slot, kind);
                // A single proxy that is offline or has not yet received a value makes the whole
                // graph start offline.
                online = online && proxy->XgetProxyOnlineStatus() && proxy->XhasReceivedValue();
            }
        }
    }

    // Band values are filled from the proxies before listeners hear the new online status.
    XsynchronizeWithProxyDSPValue();
    onlineState = online;
    XnotifyOnlineStatusChanged (onlineState);
    return true;
}

bool XControlGraphComponent::xremapAllDSPProxy()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return xattachBandProxies (false, 0, "XControlGraphComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy");
}

// The attribute argument is ignored; only the device ID is applied to the addresses.
bool XControlGraphComponent::xremapAllDSPProxyToNewDevice (juce::int64 deviceID, XDeviceGenericParameterID*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return xattachBandProxies (true, deviceID, "XControlGraphComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy");
}

// Slots and kinds with empty lists count as ready. Any null entry, offline proxy or proxy still
// without a value makes the result false.
bool XControlGraphComponent::xallBandProxiesReady() const
{
    for (auto& slot : bandProxies)
        for (auto& bandList : slot)
            for (auto& proxy : bandList)
                if (proxy == nullptr || ! proxy->XgetProxyOnlineStatus() || ! proxy->XhasReceivedValue())
                    return false;
    return true;
}

// Derives the numeric forms from the raw value using the kind's definition. For example, precision
// 2 with rawValue 1234 gives 12.34, which is then rounded to displayDecimals, and the text is the
// definition's string plus its unit. With no definition nothing changes here, though callers still
// store the raw value.
void XControlGraphComponent::xsetBandForms (int graphType, int kind, int band, int rawValue)
{
    const auto* bandDef = bandDefinition[graphType][kind];
    if (bandDef == nullptr)
        return;
    const double value = rawValue / XControlScaling::XpowerOfTen ((int) bandDef->precision);
    bandValue[graphType][kind][band] = value;
    bandDisplayValue[graphType][kind][band] = XControlScaling::XroundToDecimals (value, bandDef->displayDecimals);
    bandText[graphType][kind][band] = bandDef->XconvertRawValueToDisplayString (rawValue) + bandDef->unit;
}

bool XControlGraphComponent::XupdateGraphDSPValue (int graphType, int kind, int band, int rawValue)
{
    // Returns true only for an in-range band whose raw value changed, so callers can skip telling
    // listeners when nothing moved.
    if (! xisValidBand (graphType, kind, band) || bandRawValue[graphType][kind][band] == rawValue)
        return false;
    bandRawValue[graphType][kind][band] = rawValue;
    xsetBandForms (graphType, kind, band, rawValue);
    return true;
}

void XControlGraphComponent::XupdateGraphNetworkDSPValue (int graphType, int kind, int band, int rawValue)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! xisValidBand (graphType, kind, band))
        return;
    // forceWrite lets an unchanged value through and is also passed to the proxy, so the value is
    // resent. Graph listeners are not told here.
    if (bandRawValue[graphType][kind][band] == rawValue && ! forceWrite)
        return;
    bandRawValue[graphType][kind][band] = rawValue;
    xsetBandForms (graphType, kind, band, rawValue);

    auto& bandList = bandProxies[graphType][kind];
    // The band may have no proxy if attaching failed partway or has not happened yet; in that case
    // only the local value changes.
    if (band < bandList.size() && bandList.getUnchecked (band) != nullptr)
    {
        juce::var value (rawValue);
        bandList.getUnchecked (band)->XupdateNetwork (value, forceWrite);
    }
}

// Binary data is stored as a copy of its bytes. Any other var is stored as the UTF-8 bytes of its
// string. Identical bytes return false. When the binary kind has a definition, its numeric forms
// and text are reset, since they no longer describe the stored value.
bool XControlGraphComponent::xstoreBinary (int graphType, int band, const juce::var& value)
{
    juce::MemoryBlock bytes;
    if (const auto* block = value.getBinaryData())
        bytes = *block;
    else
    {
        const auto text = value.toString();
        bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    auto& stored = bandBinaryValue[graphType][C_binaryKind][band];
    if (stored == bytes)
        return false;
    stored = std::move (bytes);
    if (bandDefinition[graphType][C_binaryKind] != nullptr)
    {
        bandValue[graphType][C_binaryKind][band] = 0.0;
        bandDisplayValue[graphType][C_binaryKind][band] = 0.0;
        bandText[graphType][C_binaryKind][band].clear();
    }
    return true;
}

void XControlGraphComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* proxy = dynamic_cast<XDSPProxy*> (source);
    if (proxy != nullptr)
    {
        // A proxy that is online and holding a value keeps the graph online if it already was, or
        // brings it online once every band proxy is ready. Any other state from that proxy turns
        // the graph offline.
        bool online = false;
        if (proxy->XgetProxyOnlineStatus() && proxy->XhasReceivedValue())
            online = onlineState || xallBandProxiesReady();
        if (online != onlineState)
        {
            onlineState = online;
            XnotifyOnlineStatusChanged (online);
        }
    }

    if (proxy != nullptr && proxy->XgetParameterID() != nullptr)
    {
        // The key is truncated to int32, just as keys were when put into bandKeySet and compared
        // below, so both sides are compared in the same form.
        const auto key = (juce::int32) proxy->XgetParameterID()->XgenerateParamKey();
        // The copy is taken under the proxy's own lock.
        const auto value = proxy->XgetValue();
        for (int slot = 0; slot < C_numSlots; ++slot)
        {
            // The key set lets slots that do not contain this key be skipped without scanning
            // their addresses.
            if (graphIds[slot] == nullptr || ! bandKeySet[slot].contains (key))
                continue;
            for (int kind = 0; kind < C_numKinds; ++kind)
            {
                auto& addresses = bandParameterIds[slot][kind];
                for (int band = 0; band < addresses.size() && band < C_numBands; ++band)
                {
                    if ((juce::int32) addresses.getUnchecked (band)->XgenerateParamKey() != key)
                        continue;
                    const bool changed = kind == C_binaryKind ? xstoreBinary (slot, band, value)
                                                              : XupdateGraphDSPValue (slot, kind, band, XControlScaling::XvarToInt32 (value));
                    if (changed)
                        xtellGraphListeners (slot);
                    // Stops at the first matching band: a key shared by several addresses updates
                    // only the first one found.
                    return;
                }
            }
        }
        return;
    }

    // No single band named: refresh every band from its proxy.
    for (int slot = 0; slot < C_numSlots; ++slot)
    {
        if (graphIds[slot] == nullptr)
            continue;
        for (int kind = 0; kind < C_numKinds; ++kind)
        {
            auto& bandList = bandProxies[slot][kind];
            const int bands = juce::jmin (bandParameterIds[slot][kind].size(), bandList.size(), C_numBands);
            for (int band = 0; band < bands; ++band)
            {
                auto bandProxy = bandList.getUnchecked (band);
                if (bandProxy == nullptr)
                    continue;
                const auto value = bandProxy->XgetValue();
                if (kind == C_binaryKind)
                    xstoreBinary (slot, band, value);
                else
                    XupdateGraphDSPValue (slot, kind, band, XControlScaling::XvarToInt32 (value));
            }
        }
    }
    // Listeners are told once for all graphs after a full refresh, even if no value changed.
    xtellGraphListeners (VELMAR_GRAPH_ALL);
}

void XControlGraphComponent::XsynchronizeWithProxyDSPValue()
{
    // A null source takes the refresh path, which updates every band but leaves the online state
    // as it is.
    changeListenerCallback (nullptr);
}

void XControlGraphComponent::XsynchronizeWithRemoteDSPValue()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (XgetBindingKind() != 1)
        return;
    for (auto& slot : bandProxies)
        for (auto& bandList : slot)
            for (auto& proxy : bandList)
                if (proxy != nullptr && proxy->XgetProxyOnlineStatus() && ! proxy->XhasReceivedValue())
                    proxy->XreadProxyDSPValueFromNetwork();
}
