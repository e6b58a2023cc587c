#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XUtility.h"
#include "live/XDSPProxy.h"
#include "live/XDSPVelmarProxyListener.h"
#include "foundation/XSharedListenerList.h"

class XDSPVelmarParameterID;
class XDSPVelmarFamilyChannel;

// The parameter proxy of a parameter of the maker's own DSP and logic modules, on a device of
// either family: the address's DSP type picks the older family's frames (0) or the newer
// family's text protocol (1), and for the newer family the process type picks a DSP value (0),
// a logic-module value (1) or a binary DSP value (2). The family's channel is chosen once, with
// the address. One request of a proxy is on the wire at a time (the send lock); the device's
// identity is looked up once and kept as a copy.
class XDSPVelmarProxy : public XDSPProxy
{
public:
    XDSPVelmarProxy();
    ~XDSPVelmarProxy() override;

    void XinitializeDSPProxyObject (XDSPParameterID* parameterID) override;
    std::shared_ptr<XDeviceID> XgetDeviceIDCache() override;
    void XclearDeviceIDCache() override;
    void XobtainDSPWriteCommandString (juce::var value, juce::String& text) override;
    void XobtainDSPReadCommandString (juce::String& text) override;
    bool xDSPWrite() override;
    bool xDSPRead() override;

    // The own address when it is an own-module address, else null.
    XDSPVelmarParameterID* XgetVelmarParameterID() const;
    VelmarValueDataType XgetValueDataType() const { return valueDataType; }

    // Shown controls that want the device to report the parameter by itself (kept by the
    // page display); each returns the new count.
    int XincrementSubscriptionCount() { return ++subscriptionCount; }
    int XdecrementSubscriptionCount() { return --subscriptionCount; }
    int XgetSubscriptionCount() const { return subscriptionCount.load(); }
    void XsetSubscriptionCount (int count) { subscriptionCount = count; }

    // Subscription listeners, without duplicates, called last-added first.
    void XaddDSPVelmarProxyListener (XDSPVelmarProxyListener* listener);
    void XremoveDSPVelmarProxyListener (XDSPVelmarProxyListener* listener);
    bool XhasDSPVelmarProxyListener (XDSPVelmarProxyListener* listener) const;
    // Tells the listeners that the parameter's subscription started or ended.
    void XnotifySubscriptionStateChanged (bool subscribed);

private:
    enum XRequest { XREQUEST_WRITE, XREQUEST_READ };
    // Checks the address, the identity and the channel; logs the line of what is missing and
    // gives false.
    bool xprepareRequest (XRequest request, XDSPVelmarParameterID*& address, std::shared_ptr<XDeviceID>& identity);

    std::atomic<int> subscriptionCount { 0 };
    VelmarValueDataType valueDataType = VELMAR_VALUE_INTEGER;
    // The channel of the address's family (set with the address; null for a type of neither).
    XDSPVelmarFamilyChannel* channel = nullptr;
    XSharedListenerList<XDSPVelmarProxyListener> listeners;
    juce::CriticalSection sendLock;

    JUCE_DECLARE_NON_COPYABLE (XDSPVelmarProxy)
};
