#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XBusyFlagHold.h"
#include "live/XBaseProxy.h"
#include "network/XNetworkTimerListener.h"
#include "model/XIO.h"
#include <array>
#include <atomic>
#include <memory>
#include <optional>

class XDeviceID;

// What is known of a device's design: 1 known and read (or pushed), 2 reading or pushing
// failed, 3 the device holds no design.
enum VelmarDeviceReadyStatus : juce::int32
{
    VELMAR_DEVICE_NOT_READY = 0,
    VELMAR_DEVICE_READY = 1,
    VELMAR_DEVICE_READ_FAILED = 2,
    VELMAR_DEVICE_NO_DESIGN = 3
};

// The live counterpart of one device heard on the network: its own copy of the device's
// identity, its online state with the offline countdown of the network tick, its ready status,
// status flags and local transfer progress. Changes are announced with the one-letter action
// texts of XBaseProxy.
//
// The identity is shared by the service, pool and message threads: it is only touched under
// the identity lock, and readers get copies. A new address reported by a datagram is only
// taken over once a TCP exchange at that address answered with the device's ID
// (XconfirmDeviceAddress); until then the known address stays. The parameter proxies of the
// device follow every change of the identity.
class XDeviceProxy : public XBaseProxy, public XNetworkTimerListener
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDeviceProxy>;
    using XAddress = std::array<juce::uint8, 4>;
    using XMacAddress = std::array<juce::uint8, 6>;

    // Bits of the identity's local status flags.
    enum LocalStatus : juce::uint32
    {
        C_localTransfer = 0x01,
        C_localClockOff = 0x02,
        C_localFirmwareDiffers = 0x04,
        C_localFirmwareOlder = 0x08,
        C_localClockAhead = 0x10
    };

    // Indexes into XBaseProxy::C_actionText.
    enum Action
    {
        C_actionIDChanged = 0,         // "a"
        C_actionReadyStatus = 1,       // "b"
        C_actionOnline = 2,            // "c"
        C_actionNameChanged = 3,       // "d"
        C_actionStatusFlags = 4,       // "e"
        C_actionLocalStatus = 5,       // "f"
        C_actionTcpTest = 6,           // "g"
        C_actionUdpTest = 7,           // "h"
        C_actionDesignChanged = 8,     // "i"
        C_actionUpgrading = 9,         // "j"
        C_actionDnsTimeZone = 10,      // "k"
        C_actionDanteOnline = 15,      // "p"
        C_actionBridgeOnline = 39      // "N"
    };

    // Takes the identity (owned; null gives an empty plain identity).
    explicit XDeviceProxy (XDeviceID* identity);
    ~XDeviceProxy() override;

    void XobjectInitialize() override;
    bool XsetProxyOnlineStatus (bool online) override;

    // Takes over a newer reading of the identity; false when it is the same. A changed address
    // waits for XconfirmDeviceAddress (logged).
    virtual bool XcheckAndUpdateDeviceID (XDeviceID* newIdentity);
    virtual juce::String XgetDeviceModelDescription();
    virtual std::optional<XMacAddress> XgetDeviceMacAddress();
    virtual juce::String XgetDeviceIPAddressString();
    virtual std::optional<XAddress> XgetDeviceIPAddress();
    virtual std::optional<XAddress> XgetDeviceSubnetMaskAddress();
    virtual std::optional<XAddress> XgetDeviceGatewayAddress();
    virtual bool XgetDeviceDHCPEnableFlag();
    virtual int XgetNetworkViewGUIObjectID();
    virtual juce::String XgetDeviceImageName();
    virtual juce::String XgetDeviceVersionString();
    virtual juce::String XgetDeviceFullVersionString();
    virtual int XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour);
    // Online handling with the network tick: arms or clears the offline countdown.
    virtual void XsetDeviceOnlineStatus (bool online);
    virtual bool XsetDeviceIDStatusFlag (unsigned int flags);
    // The offline countdown tick (message thread).
    void XtimerCallback() override;

    // Progress of a block transfer, scaled by the running transfer's steps.
    void XupdateDeviceIDLocalProgress (bool first, bool stepDone, const juce::String& text, double fraction);

    // ---- Identity access (copies; the identity itself never leaves the lock) ----
    std::unique_ptr<XDeviceID> XcopyDeviceID() const;
    juce::uint64 XgetDeviceID() const;
    juce::String XgetDeviceName() const;
    juce::String XgetDeviceModelName() const;
    juce::uint32 XgetDeviceStatusFlags() const;
    juce::uint32 XgetDeviceLocalStatusFlags() const;
    juce::String XgetDeviceProgressText() const;
    double XgetDeviceProgress() const;
    // Runs fn with the identity under the identity lock; fn must not block or call out.
    template <typename Fn>
    auto XwithDeviceID (Fn&& fn) const
    {
        const juce::ScopedLock sl (identityLock);
        return fn (identity.get());
    }
    // Four address bytes as a value.
    static XAddress XtoAddress (const juce::uint8* bytes);
    // A new identity of the same kind with the same fields (status flags and progress too).
    static std::unique_ptr<XDeviceID> XmakeIdentityCopy (const XDeviceID& source);

    // ---- State ----
    int XgetOfflineCountdown() const { return offlineCountdown.load(); }
    VelmarDeviceReadyStatus XgetReadyStatus() const { return (VelmarDeviceReadyStatus) readyStatus.load(); }
    // Stores the ready status; "b" when it changed.
    void XsetReadyStatus (VelmarDeviceReadyStatus status);
    bool XisTransferInProgress() const { return transferInProgress.load(); }
    // Leaves the network tick without changing the online state (a manager letting go).
    void XdetachFromTimer() { xunregisterFromTimer(); }
    // A pending, not yet confirmed new address; empty when none.
    juce::String XgetPendingAddress() const;

    // The tick count for which a device stays online after it was last heard.
    static int XgetOfflineTolerance();

    static const juce::String C_defaultDeviceImageName;
    // Network-view box of a device without its own.
    static constexpr int C_defaultNetworkViewID = 410000;
    // Internal command: confirm the pending address (queued by XcheckAndUpdateDeviceID).
    static constexpr XProxyCommandType C_confirmAddressCommand = (XProxyCommandType) 200;

    bool XperformRemoteCommand (XProxyCommandType command) override;
    using XBaseProxy::XperformRemoteCommand;

protected:
    // Whether a device answering at the candidate's address is this device: a TCP exchange
    // there whose reply carries the device's ID. The base has no protocol and answers false.
    virtual bool XconfirmDeviceAddress (const XDeviceID& candidate);

    // Sends one action text.
    void xsendAction (int index);
    // Sets or clears local status bits and sends "f" (always).
    void xchangeLocalStatus (juce::uint32 bits, bool set);
    // Registers with the network tick, holding a reference to itself while registered.
    void xregisterWithTimer();
    void xunregisterFromTimer();
    // Copies the identity in; announces "a" and "d"; true. Under no lock.
    void xtakeIdentity (const XDeviceID& newIdentity, bool& idChanged, bool& nameChanged);
    // The part of XcheckAndUpdateDeviceID both families share: false when the same; else the
    // copy with the address gate, "a" and "d".
    bool xcheckAndUpdateIdentity (XDeviceID* newIdentity);
    // The device's parameter proxies keep a copy of its identity to send with: after a change
    // (a confirmed new address among them) they look it up again, so their next request goes
    // where the device is now.
    void xforgetParameterIdentities();
    void xarmCountdown();

    mutable juce::CriticalSection identityLock;
    std::unique_ptr<XDeviceID> identity;

    std::atomic<int> offlineCountdown { -1 };
    std::atomic<int> readyStatus { 0 };
    std::atomic<bool> transferInProgress { false };
    std::atomic<int> transferStepTotal { 0 };
    std::atomic<int> transferStepsDone { 0 };

    // Busy while the one long device action (online check, partial read) runs; taken with an
    // XBusyFlagHold, so a second action finds it taken and returns.
    std::atomic<bool> actionInProgress { false };

private:
    // Address gate: the identity reported with a new address, waiting for its confirmation.
    std::unique_ptr<XDeviceID> pendingIdentity;
    std::atomic<bool> addressCheckQueued { false };
    void xrunAddressCheck();

    juce::CriticalSection timerLock;
    Ptr timerHold;

    JUCE_DECLARE_NON_COPYABLE (XDeviceProxy)
};
