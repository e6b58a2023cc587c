#include "modules/logic/XCTLProxyLiveParameter.h"
#include "modules/logic/XCTLModuleComponent.h"
#include "live/XDSPProxyManager.h"
#include "ids/XDSPParameterID.h"
#include "foundation/XLogger.h"

XCTLProxyLiveParameter::XCTLProxyLiveParameter (XDSPProxy::Ptr proxyToUse)
    : proxy (std::move (proxyToUse))
{
    jassert (proxy != nullptr);
    proxy->XaddUse();
}

XCTLProxyLiveParameter::~XCTLProxyLiveParameter()
{
    proxy->XreleaseUse();
}

bool XCTLProxyLiveParameter::XupdateNetwork (const juce::var& value, bool force)
{
    juce::var copy (value);
    return proxy->XupdateNetwork (copy, force);
}

std::shared_ptr<XCTLLiveParameter> XCTLProxyLiveParameterSource::XobtainLiveParameter (XCTLModuleComponent& module,
                                                                                        XDSPParameterID& binding)
{
    auto* manager = XDSPProxyManager::XgetInstance();
    const auto deviceID = (juce::int64) binding.XgetDevicePhysicalID();
    // A sweep on another thread may take an unused proxy out of the manager between the lookup
    // and the use added here; the proxy is then looked up (and made) again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        auto proxy = manager->XgetDSPProxyObject (deviceID, &binding);
        if (proxy == nullptr)
            break;
        auto parameter = std::make_shared<XCTLProxyLiveParameter> (proxy);
        if (manager->XgetExistingDSPProxyObject (deviceID, &binding) == proxy)
            return parameter;
    }
    XLogger::Xlog (XLOG_ERROR, "XCTLProxyLiveParameterSource::XobtainLiveParameter: No parameter proxy for module "
                                   + juce::String ((int) module.componentID));
    return nullptr;
}
