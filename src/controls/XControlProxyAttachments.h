#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XDSPProxy.h"

class XDSPParameterID;

// The parameter proxies a panel control is attached to, in binding order: one use and one
// reference held of each, the control registered as their listener, the values handed to them,
// and which of them decides the control's online state and gives its value.
class XControlProxyAttachments
{
public:
    XControlProxyAttachments (juce::Array<XDSPProxy::Ptr>& attachedProxies, juce::ChangeListener& changeListener,
                              juce::ActionListener& actionListener, const bool& toAllDevices, const bool& alwaysOnline,
                              const bool& onlineState);

    // The proxy of an address with one use added for the caller; null when none is had.
    static XDSPProxy::Ptr xobtainProxyInUse (juce::int64 devicePhysicalID, XDSPParameterID& parameterID);
    // Attaches the proxy of one binding after the others; null when none is had.
    XDSPProxy::Ptr xattach (juce::int64 devicePhysicalID, XDSPParameterID& parameterID);
    // Takes a proxy just attached into the online state of the bindings attached before it.
    void xaccountOnline (XDSPProxy& proxy, bool& online) const;
    void xdetachAll();
    // The online state a report of the source gives, and the proxy whose value is taken.
    bool xdecideOnline (XDSPProxy* source, XDSPProxy*& valueProxy) const;
    // Hands a value to every attached proxy.
    void xsend (const juce::var& value, bool forceWrite, juce::int32 netDelay) const;

private:
    juce::Array<XDSPProxy::Ptr>& attachedProxies;
    juce::ChangeListener& changeListener;
    juce::ActionListener& actionListener;
    const bool& toAllDevices;
    const bool& alwaysOnline;
    const bool& onlineState;

    JUCE_DECLARE_NON_COPYABLE (XControlProxyAttachments)
};
