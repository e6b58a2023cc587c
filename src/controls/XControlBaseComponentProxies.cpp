// Attachment of a panel control to the parameter proxies of its bindings.
#include "controls/XControlBaseComponent.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XParameterDefinition.h"
#include "live/XDSPProxyManager.h"
#include "foundation/XLogger.h"

XDSPProxy::Ptr XControlBaseComponent::xobtainProxyInUse (juce::int64 devicePhysicalID, XDSPParameterID& parameterID)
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
        if (manager->XgetExistingDSPProxyObject (devicePhysicalID, &parameterID) == candidate)
            return candidate;
        candidate->XreleaseUse();
    }
    return nullptr;
}

bool XControlBaseComponent::xattachProxy (juce::int64 devicePhysicalID, XDSPParameterID& parameterID, bool& online)
{
    auto proxy = xobtainProxyInUse (devicePhysicalID, parameterID);
    if (proxy == nullptr)
        return false;

    proxy->addChangeListener (this);
    proxy->addActionListener (this);
    attachedProxies.add (proxy);
    XsynchronizeWithProxyDSPValue();

    if (toAllDevices)
        online = online || proxy->XgetProxyOnlineStatus();
    else if (! alwaysOnline)
        online = online && proxy->XgetProxyOnlineStatus() && proxy->XhasReceivedValue();
    return true;
}

bool XControlBaseComponent::xremapBindings (const std::function<bool (XDSPParameterID&, bool&)>& attach)
{
    xdetachAllDSPProxy();
    if (parameterIds.isEmpty())
        return true;

    if (parameterDefinition != nullptr && parameterDefinition->nonCurrentValueParam)
    {
        onlineState = false;
        XnotifyOnlineStatusChanged (false);
        return true;
    }

    bool online = ! toAllDevices;
    for (int i = 0; i < parameterIds.size(); ++i)
        if (! attach (*parameterIds.getUnchecked (i), online))
            return false;
    onlineState = online;
    XnotifyOnlineStatusChanged (online && ! onlineDisable);
    return true;
}

bool XControlBaseComponent::xremapAllDSPProxy()
{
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
    // The list owns its entries, so none is ever missing: the "Cannot obtain DSP Parameter" case
    // of a missing entry cannot arise here.
    return xremapBindings ([this, devicePhysicalID, deviceAttributes] (XDSPParameterID& parameterID, bool& online)
    {
        if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (&parameterID))
            if (deviceAttributes != nullptr)
                generic->XcopyFromDeviceIDObject (deviceAttributes);
        parameterID.XsetDevicePhysicalID ((juce::uint64) devicePhysicalID);
        parameterID.XregenerateProxyKey();
        if (xattachProxy (devicePhysicalID, parameterID, online))
            return true;
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy");
        return false;
    });
}

void XControlBaseComponent::xdetachAllDSPProxy()
{
    // Taken out of the list first: a release may run any code, which must not meet a proxy
    // the control no longer listens to.
    auto proxies = std::move (attachedProxies);
    attachedProxies.clear();
    for (auto& proxy : proxies)
    {
        proxy->removeChangeListener (this);
        proxy->removeActionListener (this);
        proxy->XreleaseUse();
    }
}
