#pragma once
#include "containers/XControlPanelChildInterfaces.h"

class XDSPProxy;

// What a shown page asks of a panel control it holds besides its binding: to read its value
// from the device again, and, for its subscriptions, whether the device broadcasts its value,
// whether it is online, the subscription state it last took and the parameter proxies it is
// attached to. The panel control model implements it.
class XPanelControlPageRequests : public virtual XPanelControlBinding
{
public:
    // Asks the device again for the control's value (3rd-party and generic bindings).
    virtual void XsynchronizeWithRemoteDSPValue() = 0;
    // The device reports the bound parameter by itself (module type 1 of the definition).
    virtual bool XisPeriodicBroadcast() const = 0;
    virtual bool XisOnline() const = 0;
    virtual bool XgetSubscribedState() const = 0;
    virtual void XsetSubscribedState (bool subscribed) = 0;
    virtual int XgetNumAttachedProxies() const = 0;
    virtual XDSPProxy* XgetAttachedProxy (int index) const = 0;
};
