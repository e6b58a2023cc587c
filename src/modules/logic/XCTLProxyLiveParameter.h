#pragma once
#include "modules/logic/XCTLLiveParameter.h"
#include "live/XDSPProxy.h"

// An IO module's live parameter backed by the parameter proxy of its binding. It holds the
// proxy and counts as one of its users while it lives, so the proxy manager's sweep keeps the
// proxy; the last release lets the sweep remove it.
class XCTLProxyLiveParameter : public XCTLLiveParameter
{
public:
    explicit XCTLProxyLiveParameter (XDSPProxy::Ptr proxy);
    ~XCTLProxyLiveParameter() override;

    bool XisOnline() override { return proxy->XgetProxyOnlineStatus(); }
    bool XhasDeviceValue() override { return proxy->XhasReceivedValue(); }
    juce::var XgetValue() override { return proxy->XgetValue(); }
    bool XupdateNetwork (const juce::var& value, bool force) override;

    XDSPProxy& XgetProxy() const { return *proxy; }

private:
    const XDSPProxy::Ptr proxy;

    JUCE_DECLARE_NON_COPYABLE (XCTLProxyLiveParameter)
};

// Live parameters from the parameter proxy manager: the proxy of the binding's device and
// address, made when missing.
class XCTLProxyLiveParameterSource : public XCTLLiveParameterSource
{
public:
    // Null (logged) when the manager has no proxy kind for the binding.
    std::shared_ptr<XCTLLiveParameter> XobtainLiveParameter (XCTLModuleComponent& module, XDSPParameterID& binding) override;
};
