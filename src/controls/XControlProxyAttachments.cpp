/*
 * Keeps one control's attachments to parameter proxies. It reads and writes the owner's proxy
 * array and three of its flags through references, so the owner must outlive it, and a flag change
 * is seen at once. Each attach takes a use of the proxy and registers the owner's two listeners.
 * Online reports are then resolved against the attached set, values are fanned out to every proxy,
 * and a detach undoes each listener and use in turn.
 */
#include "controls/XControlProxyAttachments.h"
#include "live/XDSPProxyManager.h"

// Only references are stored, and nothing is copied.
XControlProxyAttachments::XControlProxyAttachments (juce::Array<XDSPProxy::Ptr>& proxies, juce::ChangeListener& changes,
                                                    juce::ActionListener& actions, const bool& allDevices, const bool& always,
                                                    const bool& online)
    : attachedProxies (proxies), changeListener (changes), actionListener (actions), toAllDevices (allDevices),
      alwaysOnline (always), onlineState (online)
{
}

XDSPProxy::Ptr XControlProxyAttachments::xobtainProxyInUse (juce::int64 devicePhysicalID, XDSPParameterID& parameterID)
{
    auto* manager = XDSPProxyManager::XgetInstance();
    // The manager's sweep (network tick) may take an unused proxy out between the lookup and
    // the use added here; the proxy is then looked up, or made, again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        auto candidate = manager->XgetDSPProxyObject (devicePhysicalID, &parameterID);
        if (candidate == nullptr)
            return nullptr;
        candidate->XaddUse();
        // Only a proxy that is still the registered one for the address may keep the use just
        // added; otherwise that use is given back.
        if (manager->XgetExistingDSPProxyObject (devicePhysicalID, &parameterID) == candidate)
            return candidate;
        candidate->XreleaseUse();
    }
    return nullptr;
}

XDSPProxy::Ptr XControlProxyAttachments::xattach (juce::int64 devicePhysicalID, XDSPParameterID& parameterID)
{
    auto proxy = xobtainProxyInUse (devicePhysicalID, parameterID);
    if (proxy == nullptr)
        return nullptr;
    proxy->addChangeListener (&changeListener);
    proxy->addActionListener (&actionListener);
    attachedProxies.add (proxy);
    return proxy;
}

// With toAllDevices, one online proxy is enough (OR). Otherwise every proxy must be online and
// have received a value (AND). With alwaysOnline alone, the flag is left as it is. Example: under
// AND, online true with a new proxy that is online but has no value yet gives false.
void XControlProxyAttachments::xaccountOnline (XDSPProxy& proxy, bool& online) const
{
    if (toAllDevices)
        online = online || proxy.XgetProxyOnlineStatus();
    else if (! alwaysOnline)
        online = online && proxy.XgetProxyOnlineStatus() && proxy.XhasReceivedValue();
}

void XControlProxyAttachments::xdetachAll()
{
    // Taken out of the list first: a release may run any code, which must not meet a proxy
    // the control no longer listens to.
    auto proxies = std::move (attachedProxies);
    // The array is emptied explicitly, so that it is in a known empty state after the move.
    attachedProxies.clear();
    for (auto& proxy : proxies)
    {
        proxy->removeChangeListener (&changeListener);
        proxy->removeActionListener (&actionListener);
        // Listeners are removed before the use is released, so a release never leaves the owner
        // listening to a proxy it has let go.
        proxy->XreleaseUse();
    }
}

bool XControlProxyAttachments::xdecideOnline (XDSPProxy* source, XDSPProxy*& valueProxy) const
{
    valueProxy = source;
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
    // The value stays with the source.
    if (alwaysOnline)
        return true;

    // From here on the source must be non-null.
    bool online = source->XgetProxyOnlineStatus() && source->XhasReceivedValue();
    // When the control is offline, a report that would bring it online is checked against every
    // binding. The first binding that is not ready gives the value and keeps the control offline.
    // If all are ready, the last attached proxy gives the value.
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

void XControlProxyAttachments::xsend (const juce::var& value, bool forceWrite, juce::int32 netDelay) const
{
    for (auto& proxy : attachedProxies)
    {
        // Each proxy gets a fresh copy, because the update takes a non-const reference. A change
        // one proxy makes to its copy does not reach the next.
        juce::var copy (value);
        proxy->XupdateNetwork (copy, forceWrite, netDelay);
    }
}
