#include "live/XDSPProxy.h"
#include "live/XProxyClock.h"
#include "live/XProxyProcessorPool.h"
#include "foundation/XLogger.h"
#include "foundation/XValueEquality.h"
#include "ids/XDSPParameterID.h"
#include "ids/XDeviceID.h"

std::atomic<bool> XDSPProxy::C_needDSPProxyCleanup { false };
std::atomic<bool> XDSPProxy::C_needDSPProxyReadBack { false };

namespace
{
    const char* const C_refusal = "XDSPProxy->XprocessRemoteCommand: DSPProxy does not support this calling method!";

    // Same variant type and equal: the stored value need not change.
    bool xisSameValue (const juce::var& a, const juce::var& b)
    {
        return a.hasSameTypeAs (b) && XValueEquality::XvaluesEqual (a, b);
    }

    bool xstartPooled (XDSPProxy* proxy, XProxyCommandType command)
    {
        auto* pool = XProxyProcessorPool::XgetInstance();
        auto* processor = pool != nullptr ? pool->XgetProcessor() : nullptr;
        return processor != nullptr && processor->XstartCommand (proxy, command, 0, nullptr);
    }
}

XDSPProxy::XDSPProxy() = default;
XDSPProxy::~XDSPProxy() = default;

void XDSPProxy::XobjectInitialize()
{
    {
        const juce::ScopedLock sl (lock);
        state = XSTATE_IDLE;
        value = juce::var (0);
        deviceValue = value;
    }
    valueReceived = false;
    readBackOwed = false;
    parameterID.reset();
    xclearCachedDeviceID();
    XBaseProxy::XobjectInitialize();
}

void XDSPProxy::XinitializeDSPProxyObject (XDSPParameterID*)
{
    useCount = 0;
}

void XDSPProxy::XreleaseUse()
{
    int previous = useCount.load();
    while (! useCount.compare_exchange_weak (previous, previous <= 1 ? 0 : previous - 1)) {}
    if (previous <= 1)
        C_needDSPProxyCleanup = true;
}

// ---- Commands ----

bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType)
{
    XLogger::Xlog (XLOG_ERROR, C_refusal);
    return false;
}
bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var)
{
    return XDSPProxy::XprocessRemoteCommand (m, c);
}
bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var, juce::var)
{
    return XDSPProxy::XprocessRemoteCommand (m, c);
}
bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var, juce::var, juce::var)
{
    return XDSPProxy::XprocessRemoteCommand (m, c);
}
bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var, juce::var, juce::var, juce::var)
{
    return XDSPProxy::XprocessRemoteCommand (m, c);
}
bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var, juce::var, juce::var, juce::var,
                                       juce::var)
{
    return XDSPProxy::XprocessRemoteCommand (m, c);
}
bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var, juce::var, juce::var, juce::var,
                                       juce::var, juce::var)
{
    return XDSPProxy::XprocessRemoteCommand (m, c);
}
bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var, juce::var, juce::var, juce::var,
                                       juce::var, juce::var, juce::var)
{
    return XDSPProxy::XprocessRemoteCommand (m, c);
}
bool XDSPProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var, juce::var, juce::var, juce::var,
                                       juce::var, juce::var, juce::var, juce::var)
{
    return XDSPProxy::XprocessRemoteCommand (m, c);
}

bool XDSPProxy::XperformRemoteCommand (XProxyCommandType command)
{
    if (command == XPROXY_CMD_WRITE_PARAMETER)
    {
        xDSPWrite();
        return true;
    }
    if (command == XPROXY_CMD_READ_PARAMETER)
    {
        xDSPRead();
        readBackRunning = false;
        return true;
    }
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy->XperformRemoteCommand: DSPProxy does not support this calling method!");
    return false;
}

bool XDSPProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XBaseProxy::XsetProxyOnlineStatus (online))
        return false;
    if (! online)
        valueReceived = false;
    xsendChange();
    return true;
}

bool XDSPProxy::XreadProxyDSPValueFromNetwork()
{
    if (xstartPooled (this, XPROXY_CMD_READ_PARAMETER))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy->XreadProxyDSPValueFromNetwork: Cannot get processor.");
    return false;
}

bool XDSPProxy::XstartReadBack()
{
    if (! readBackOwed.load())
        return false;
    bool running = false;
    if (! readBackRunning.compare_exchange_strong (running, true))
        return false;
    if (xstartPooled (this, XPROXY_CMD_READ_PARAMETER))
        return true;
    readBackRunning = false;
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy->XreadProxyDSPValueFromNetwork: Cannot get processor.");
    return false;
}

// ---- Values ----

juce::var XDSPProxy::XgetValue() const
{
    const juce::ScopedLock sl (lock);
    return value;
}

juce::var XDSPProxy::XgetDeviceValue() const
{
    const juce::ScopedLock sl (lock);
    return deviceValue;
}

XDSPProxy::State XDSPProxy::XgetState() const
{
    const juce::ScopedLock sl (lock);
    return state;
}

void XDSPProxy::XmarkValueReceived()
{
    if (! valueReceived.exchange (true))
        xsendChange();
}

bool XDSPProxy::XupdateNetwork (juce::var& newValue, bool force, int spacing)
{
    writeSpacing = (spacing >= C_minWriteSpacingMs && spacing <= C_maxWriteSpacingMs) ? spacing : -1;
    return XupdateNetwork (newValue, force);
}

bool XDSPProxy::XupdateNetwork (juce::var& newValue, bool force)
{
    bool owedBefore = false;
    {
        const juce::ScopedLock sl (lock);
        if (! force && xisSameValue (newValue, value))
            return true;
        if (state == XSTATE_WRITE_PENDING)
        {
            // The worker already asked for sends whatever is stored when it picks it up.
            value = newValue;
            return true;
        }
        // Idle, sending, or a device value being shown: the operator's value wins and is sent.
        value = newValue;
        state = XSTATE_WRITE_PENDING;
        // This write either settles or fails and owes a read-back of its own.
        owedBefore = readBackOwed.exchange (false);
    }
    if (xstartPooled (this, XPROXY_CMD_WRITE_PARAMETER))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy->XupdateNetwork: Cannot get processor.");
    xwriteNotQueued (owedBefore);
    return false;
}

void XDSPProxy::xwriteNotQueued (bool owedBefore)
{
    {
        const juce::ScopedLock sl (lock);
        // Only this write's worker could have taken the pending value (later writes merged
        // into it), and it never started.
        if (state != XSTATE_WRITE_PENDING)
            return;
        // Nothing of it reached the device: the device's last known value is shown again and
        // later writes start a worker of their own. A read-back owed before stays owed.
        value = deviceValue;
        state = owedBefore ? XSTATE_SENDING : XSTATE_IDLE;
        readBackOwed = owedBefore;
    }
    if (owedBefore)
        C_needDSPProxyReadBack = true;
    xsendChange();
}

bool XDSPProxy::XupdateUIObject (juce::var& newValue)
{
    {
        const juce::ScopedLock sl (lock);
        if (state != XSTATE_IDLE && state != XSTATE_UI_UPDATE)
            return true;
        deviceValue = newValue;
        if (xisSameValue (newValue, value))
            return true;
        if (state == XSTATE_UI_UPDATE)
        {
            // The change message already on its way shows the newest value.
            value = newValue;
            return true;
        }
        value = newValue;
        state = XSTATE_UI_UPDATE;
    }
    xsendChange();
    const juce::ScopedLock sl (lock);
    // An operator write meanwhile keeps its state.
    if (state == XSTATE_UI_UPDATE)
        state = XSTATE_IDLE;
    return true;
}

void XDSPProxy::XobtainDSPWriteCommandString (juce::var, juce::String& text)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy::XobtainDSPWriteCommandString: obtain string method not defined yet!");
    text = juce::String();
}

void XDSPProxy::XobtainDSPReadCommandString (juce::String& text)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy::XobtainDSPReadCommandString: obtain string method not defined yet!");
    text = juce::String();
}

// ---- Steps shared by the kinds ----

void XDSPProxy::xwaitForWriteSpacing()
{
    auto& clock = XProxyClock::XgetInstance();
    const int spacing = writeSpacing.load();
    const int interval = spacing <= C_minWriteSpacingMs ? C_minWriteSpacingMs : spacing;
    if (clock.XnowMilliseconds() - lastSendTime.load() < interval)
        clock.Xsleep (interval);
    lastSendTime = clock.XnowMilliseconds();
}

bool XDSPProxy::xtakePendingValue (juce::var& out, juce::uint32& sendNumber)
{
    const juce::ScopedLock sl (lock);
    if (state != XSTATE_WRITE_PENDING)
        return false;
    out = value;
    state = XSTATE_SENDING;
    sendNumber = ++sendCount;
    return true;
}

void XDSPProxy::xrecordSentValue (const juce::var& sent)
{
    const juce::ScopedLock sl (lock);
    deviceValue = sent;
    // Idle while this send was under way (a later write that could not be queued put the
    // device's earlier value back): the device now holds what was sent.
    if (state == XSTATE_IDLE)
        value = sent;
}

void XDSPProxy::xwriteFailed (juce::uint32 sendNumber, bool canReadBack)
{
    {
        const juce::ScopedLock sl (lock);
        // A newer write is pending or was taken: the operator's newer value stands. Idle with
        // no newer send, the proxy went idle while this send was under way.
        if ((state != XSTATE_SENDING && state != XSTATE_IDLE) || sendNumber != sendCount)
            return;
        value = deviceValue;
        // Owing a read-back, device values wait for it.
        state = canReadBack ? XSTATE_SENDING : XSTATE_IDLE;
        if (canReadBack)
            readBackOwed = true;
    }
    if (canReadBack)
        C_needDSPProxyReadBack = true;
    xsendChange();
}

bool XDSPProxy::xtakeReadAfterFailedWrite (const juce::var& readValue)
{
    const juce::ScopedLock sl (lock);
    if (! readBackOwed.load() || state != XSTATE_SENDING)
        return false;
    value = readValue;
    deviceValue = readValue;
    state = XSTATE_IDLE;
    readBackOwed = false;
    return true;
}

void XDSPProxy::xsettleAfterWrite()
{
    XProxyClock::XgetInstance().Xsleep (C_settleMs);
    xsettleIdle();
}

void XDSPProxy::xsettleIdle()
{
    {
        const juce::ScopedLock sl (lock);
        if (state != XSTATE_IDLE && state != XSTATE_SENDING)
            return;
        // A newer send failed while this one was under way: the read-back it owes decides
        // what the device holds, and ends the sending state.
        if (state == XSTATE_SENDING && readBackOwed.load())
            return;
        state = XSTATE_IDLE;
    }
    xsendChange();
}

void XDSPProxy::xapplyReadValue (juce::var& readValue, bool markOnline)
{
    if (! xtakeReadAfterFailedWrite (readValue))
        XupdateUIObject (readValue);
    if (markOnline)
        XsetProxyOnlineStatus (true);
    XmarkValueReceived();
    xsettleIdle();
}

std::shared_ptr<XDeviceID> XDSPProxy::xgetCachedDeviceID (juce::uint32& clears) const
{
    const juce::SpinLock::ScopedLockType sl (cacheLock);
    clears = cacheClears;
    return deviceIDCache;
}

void XDSPProxy::xstoreCachedDeviceID (std::shared_ptr<XDeviceID> identity, juce::uint32 clears)
{
    std::shared_ptr<XDeviceID> old;
    {
        const juce::SpinLock::ScopedLockType sl (cacheLock);
        if (clears != cacheClears)
            return;
        old.swap (deviceIDCache);
        deviceIDCache = std::move (identity);
    }
}

void XDSPProxy::xclearCachedDeviceID()
{
    std::shared_ptr<XDeviceID> old;
    {
        const juce::SpinLock::ScopedLockType sl (cacheLock);
        old.swap (deviceIDCache);
        ++cacheClears;
    }
}
