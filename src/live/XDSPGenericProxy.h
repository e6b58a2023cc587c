#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XDSPProxy.h"
#include <atomic>

class XDSPGenericParameterID;
class XGenericProtocolDefinition;
class XGenericProtocolDescription;
class XGenericMessageDescription;

// The parameter proxy of a value of a foreign device driven through a generic protocol
// description. It binds to its protocol and its write, write-reply, read and read-reply
// messages, and keeps one derived address and one current value per IS_PROXY field of the
// write message (in field order), which message building takes with the operator's value.
// Replies come back to the parameter proxy manager through the generic service.
//
// The binding is replaced while no request of this proxy runs (the binding lock); requests
// hold it for their whole use of the descriptions. A binding made before the generic protocol
// library was last replaced is renewed before it is used.
class XDSPGenericProxy : public XDSPProxy
{
public:
    XDSPGenericProxy();
    ~XDSPGenericProxy() override;

    void XinitializeDSPProxyObject (XDSPParameterID* parameterID) override;
    std::shared_ptr<XDeviceID> XgetDeviceIDCache() override { return nullptr; }
    void XclearDeviceIDCache() override {}
    bool xDSPWrite() override;
    bool xDSPRead() override;
    // A device value; while a failed write owes a read-back it is taken as the read-back's.
    bool XupdateUIObject (juce::var& value) override;

    // Looks the protocol and messages up again and rebuilds the dynamic lists, once the
    // requests of this proxy that are running have ended.
    void XreInitializeGenericProtocolDescription();
    // Binds again when the generic protocol library was replaced since the last binding.
    void XrenewStaleBinding();

    XDSPGenericParameterID* XgetGenericParameterID() const;
    bool XisBound() const;
    // The derived addresses of the write message's proxy fields (copies) and their values.
    juce::OwnedArray<XDSPGenericParameterID> XgetDynamicParameterIDs() const;
    juce::Array<juce::var> XgetDynamicValues() const;

    // Raised each time the generic protocol library was replaced; a binding older than it is
    // renewed before use.
    static std::atomic<int> C_bindingEpoch;

private:
    // Deletes the dynamic addresses and values. Under the binding's write lock.
    void xcleanupDynamicValues();
    void xbind();

    juce::CriticalSection sendLock;
    juce::ReadWriteLock bindingLock;
    std::atomic<int> boundEpoch { -1 };
    juce::OwnedArray<XDSPGenericParameterID> dynamicParameterIDs;
    juce::OwnedArray<juce::var> dynamicValueSlots;
    juce::Array<juce::var*> dynamicValues;
    juce::int32 protocolID = 9999999;
    XGenericProtocolDefinition* protocolDefinition = nullptr;
    XGenericProtocolDescription* protocolDescription = nullptr;
    XGenericMessageDescription* writeMessage = nullptr;
    XGenericMessageDescription* writeReplyMessage = nullptr;
    XGenericMessageDescription* readMessage = nullptr;
    XGenericMessageDescription* readReplyMessage = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XDSPGenericProxy)
};
