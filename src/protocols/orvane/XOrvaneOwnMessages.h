#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "protocols/orvane/XOrvaneServiceSettings.h"
#include <atomic>
#include <memory>

class XDeviceID;

// Bytes of a prepared message, never changed once published; rebuilt messages replace it.
typedef std::shared_ptr<const juce::MemoryBlock> XOrvaneSharedBytes;

// The runtime's own newer-family messages, prepared from its identity and swapped whole when
// it changes: keep-alives, heartbeat, the device information request and answer. Also says
// whether a MAC text is the runtime's own.
class XOrvaneOwnMessages
{
public:
    XOrvaneOwnMessages (const XOrvaneServiceSettings& settings, const std::atomic<XDeviceID*>& systemDevice);

    static XOrvaneSharedBytes XbytesOf (const XOrvaneMessage& message);

    // The plain keep-alive the clients send.
    XOrvaneSharedBytes XprepareKeepAlive();
    // Every message for the identity the service starts with.
    void XprepareForDevice (XDeviceID& device);
    void XupdateHeartBeatAndKeepAlive();
    void XupdateDeviceInfo();
    void Xrelease();

    XOrvaneSharedBytes XgetKeepAlive() const { return std::atomic_load (&keepAliveBytes); }
    XOrvaneSharedBytes XgetStatusKeepAlive() const { return std::atomic_load (&statusKeepAliveBytes); }
    XOrvaneSharedBytes XgetDeviceInfoRequest() const { return std::atomic_load (&deviceInfoRequestBytes); }
    XOrvaneSharedBytes XgetDeviceInfoAnswer() const { return std::atomic_load (&deviceInfoAnswerBytes); }
    XOrvaneSharedBytes XgetHeartBeat() const { return std::atomic_load (&heartbeatBytes); }

    juce::String XownMacText() const;
    juce::uint64 XgetSystemDeviceID() const;
    // A source MAC text of another device: true with its ID; false for the runtime's own MAC
    // or a text that is no MAC.
    bool XcheckSourceMac (const juce::uint8* text, unsigned length, juce::uint64& deviceID) const;
    // Whether a destination MAC text is the runtime's own or the broadcast MAC.
    bool XaddressesRuntime (const juce::uint8* value, unsigned length) const;

private:
    static void xstore (XOrvaneSharedBytes& slot, XOrvaneSharedBytes bytes) { std::atomic_store (&slot, std::move (bytes)); }

    const XOrvaneServiceSettings& settings;
    const std::atomic<XDeviceID*>& systemDevice;

    XOrvaneSharedBytes keepAliveBytes, statusKeepAliveBytes, deviceInfoRequestBytes, deviceInfoAnswerBytes, heartbeatBytes;
    // Serialises rebuilding; readers take the bytes without it.
    mutable juce::CriticalSection rebuildLock;
    juce::String ownMacText;
    juce::String lastHeartBeatSignature;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneOwnMessages)
};
