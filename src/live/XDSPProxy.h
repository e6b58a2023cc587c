#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XBaseProxy.h"
#include <atomic>
#include <memory>

class XDSPParameterID;
class XDeviceID;

// The live mirror of one parameter of one device: its last known value, the operator's writes
// carried to the device by pooled workers (merged while one is pending, spaced at least
// 100 ms apart) and the device's reports, taken unless a write of its own is under way. Owned
// by the parameter proxy manager; controls count themselves as users while attached.
//
// States (under the proxy's lock): 0 idle, 1 write pending, 2 a device value being shown,
// 3 sending.
//
// A write that fails, for whatever reason, puts the last value known to be on the device back
// (with a change message, so every bound control shows it again). Where the kind can read the
// value, the proxy owes a read-back: the manager's tick starts the proxy's own read while it
// is online, and the read's value ends the sending state. Where it cannot, the proxy is idle
// again at once, so that later device values are taken.
class XDSPProxy : public XBaseProxy
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPProxy>;

    enum State : juce::int32 { XSTATE_IDLE = 0, XSTATE_WRITE_PENDING = 1, XSTATE_UI_UPDATE = 2, XSTATE_SENDING = 3 };

    XDSPProxy();
    ~XDSPProxy() override;

    // State idle, value integer 0, nothing received, no address, no identity, offline.
    void XobjectInitialize() override;

    // Sets the use count to 0; each kind also takes its own copy of the address.
    virtual void XinitializeDSPProxyObject (XDSPParameterID* parameterID);
    // The identity of the device the parameter lives on (a copy the proxy keeps), or null.
    virtual std::shared_ptr<XDeviceID> XgetDeviceIDCache() = 0;
    virtual void XclearDeviceIDCache() = 0;
    // The operator's write: stores the value and lets a worker send it.
    virtual bool XupdateNetwork (juce::var& value, bool force);
    // The same, with the control's write spacing (100 to 2000 ms; anything else means none).
    virtual bool XupdateNetwork (juce::var& value, bool force, int writeSpacingMs);
    // A value from the device; ignored while a write of this proxy is pending or being sent.
    virtual bool XupdateUIObject (juce::var& value);
    // The device command text of the parameter, where the kind can show it.
    virtual void XobtainDSPWriteCommandString (juce::var value, juce::String& text);
    virtual void XobtainDSPReadCommandString (juce::String& text);
    // The kind's send (command 100) and read (command 101), on a worker.
    virtual bool xDSPWrite() = 0;
    virtual bool xDSPRead() = 0;

    // Parameter proxies take their writes and reads through the pool directly: refused.
    using XBaseProxy::XprocessRemoteCommand;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType) override;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, juce::var) override;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, juce::var, juce::var) override;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, juce::var, juce::var, juce::var) override;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, juce::var, juce::var, juce::var, juce::var) override;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, juce::var, juce::var, juce::var, juce::var,
                                juce::var) override;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, juce::var, juce::var, juce::var, juce::var,
                                juce::var, juce::var) override;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, juce::var, juce::var, juce::var, juce::var,
                                juce::var, juce::var, juce::var) override;
    bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, juce::var, juce::var, juce::var, juce::var,
                                juce::var, juce::var, juce::var, juce::var) override;
    // 100 writes, 101 reads (true whatever they gave); other numbers are refused.
    using XBaseProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    // Stores the flag; offline clears value received; a change sends a change message.
    bool XsetProxyOnlineStatus (bool online) override;

    // A running command counts as a use.
    void XpreppareProxyObjectForAsyncProcessing() override { XaddUse(); }
    void XfinishProxyObjectForAsyncProcessing() override { XreleaseUse(); }

    // Uses: controls while attached, commands while they run. Releasing the last use raises
    // C_needDSPProxyCleanup.
    void XaddUse() { ++useCount; }
    void XreleaseUse();
    int XgetUseCount() const { return useCount.load(); }

    // Starts a pooled read (command 101); false (logged) when no worker can be had.
    bool XreadProxyDSPValueFromNetwork();
    // A send failed and no read has told the device's value since.
    bool XisReadBackOwed() const { return readBackOwed.load(); }
    // Starts the read that a failed send owes, unless one is still running; true when started.
    bool XstartReadBack();

    // A consistent copy of the stored value.
    juce::var XgetValue() const;
    State XgetState() const;
    bool XhasReceivedValue() const { return valueReceived.load(); }
    // Marks a value as received; the first time sends a change message.
    void XmarkValueReceived();
    // The last value known to be on the device (reported, read, or sent successfully).
    juce::var XgetDeviceValue() const;
    int XgetWriteSpacing() const { return writeSpacing.load(); }
    juce::int64 XgetLastSendTime() const { return lastSendTime.load(); }
    // The proxy's own address; set by the initialisation and not changed afterwards.
    XDSPParameterID* XgetParameterID() const { return parameterID.get(); }

    static std::atomic<bool> C_needDSPProxyCleanup;
    // Raised when a send fails: some proxy owes a read-back (the manager's tick looks).
    static std::atomic<bool> C_needDSPProxyReadBack;
    static constexpr int C_minWriteSpacingMs = 100;
    static constexpr int C_maxWriteSpacingMs = 2000;
    static constexpr int C_settleMs = 200;

protected:
    // Write protocol, steps 1 and 2: the spacing sleep, then the send time stamp.
    void xwaitForWriteSpacing();
    // Step 3: takes the pending value (state 3); false when nothing is pending. The send's
    // number tells a failure of this send from one of a newer send.
    bool xtakePendingValue (juce::var& value, juce::uint32& sendNumber);
    // Step 5, after a successful send: the pause, then idle again unless newer work came.
    void xsettleAfterWrite();
    // After a successful send of value: the device now holds it (and, when the proxy is idle,
    // shows it).
    void xrecordSentValue (const juce::var& sent);
    // After a failed send: unless a newer write came meanwhile, the device's last known value
    // is shown again; with canReadBack a read-back is owed, otherwise the proxy is idle again.
    void xwriteFailed (juce::uint32 sendNumber, bool canReadBack = true);
    // A failed send owes a read-back: the device's value read (or reported) ends the sending
    // state; false, changing nothing, when none is owed.
    bool xtakeReadAfterFailedWrite (const juce::var& readValue);
    // Idle again from idle or sending, with a change message; a newer write, a device value
    // being shown or a read-back owed keeps its state.
    void xsettleIdle();
    // Read tail: the value as a device report, online when asked, received, idle.
    void xapplyReadValue (juce::var& value, bool markOnline);
    // Posts the change message to the listeners.
    virtual void xsendChange() { sendChangeMessage(); }

    // The cached identity with the number of times the cache was cleared so far.
    std::shared_ptr<XDeviceID> xgetCachedDeviceID (juce::uint32& clears) const;
    // Stores an identity looked up after clears was read, unless the cache was cleared since
    // (the device changed meanwhile: what was looked up may be old).
    void xstoreCachedDeviceID (std::shared_ptr<XDeviceID> identity, juce::uint32 clears);
    void xclearCachedDeviceID();

    std::unique_ptr<XDSPParameterID> parameterID;

private:
    // A write whose worker could not be started: the device's last known value again, idle
    // (or still owing the read-back that was owed before the write), with a change message.
    void xwriteNotQueued (bool owedBefore);

    std::shared_ptr<XDeviceID> deviceIDCache;
    juce::uint32 cacheClears = 0;
    juce::SpinLock cacheLock;

    State state = XSTATE_IDLE;
    juce::var value;
    // The last value known on the device; under the lock.
    juce::var deviceValue;
    // Numbers the sends taken from the pending value; under the lock.
    juce::uint32 sendCount = 0;
    std::atomic<bool> readBackOwed { false };
    std::atomic<bool> readBackRunning { false };
    std::atomic<int> useCount { 0 };
    std::atomic<juce::int64> lastSendTime { 0 };
    std::atomic<int> writeSpacing { -1 };
    juce::CriticalSection lock;
    std::atomic<bool> valueReceived { false };

    JUCE_DECLARE_NON_COPYABLE (XDSPProxy)
};
