#pragma once

class XBaseProxy;

// Told by a device proxy manager of the proxies it makes, removes and updates; called with the
// message thread locked. The proxy stays valid during the call; keep a Ptr to hold it longer.
class XProxyListener
{
public:
    virtual ~XProxyListener() = default;
    virtual void XproxyAddedHandler (XBaseProxy* proxy) = 0;
    virtual void XproxyRemovedHandler (XBaseProxy* proxy) = 0;
    virtual void XproxyUpdatedHandler (XBaseProxy* proxy) = 0;
};
