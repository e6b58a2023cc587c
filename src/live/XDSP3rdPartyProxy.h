#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XDSPProxy.h"

class XDSP3rdPartyParameterID;

// The parameter proxy of one command of a foreign device driven by raw command bytes: a write
// places the value into a copy of the prepared write command and sends it through the
// 3rd-party service; a read sends the read command and takes the value the service finds in
// the reply. The device has no device proxy, so there is no identity to keep.
class XDSP3rdPartyProxy : public XDSPProxy
{
public:
    XDSP3rdPartyProxy();
    ~XDSP3rdPartyProxy() override;

    void XinitializeDSPProxyObject (XDSPParameterID* parameterID) override;
    std::shared_ptr<XDeviceID> XgetDeviceIDCache() override { return nullptr; }
    void XclearDeviceIDCache() override {}
    bool xDSPWrite() override;
    bool xDSPRead() override;

    XDSP3rdPartyParameterID* X3rdPartyParameterID() const;

    // Writes v into the command at the address's value position by its value format. False
    // when the value was not placed (no format, a position outside the command, a length the
    // format cannot take); the caller then still rewrites the checksum unless unplaceable is
    // set (a format of the wrong width or an unknown one: the prepared checksum stays valid).
    static bool XplaceValue (const XDSP3rdPartyParameterID& address, juce::MemoryBlock& command, juce::int32 v,
                             bool& keepPreparedChecksum);

private:
    juce::CriticalSection sendLock;

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyProxy)
};
