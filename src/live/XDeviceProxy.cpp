/*
 * Keeps the live state of one heard device: a private identity read and written only under
 * identityLock, an online state timed out by the network tick, a ready status, and transfer
 * progress. Each change is announced as an action text. Readings go through
 * xcheckAndUpdateIdentity. A new address for the same device ID is parked in pendingIdentity, and
 * one pooled confirm command is queued for it. XperformRemoteCommand then runs xrunAddressCheck,
 * which asks XconfirmDeviceAddress outside the lock and takes the address only if it is still the
 * pending one. Actions and the clearing of the parameter caches always happen after the identity
 * lock is released.
 */
#include "live/XDeviceProxy.h"
#include "ids/XDeviceID.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "ids/XIP232DeviceID.h"
#include "network/XNetworkTimerManager.h"
#include "live/XDSPProxyManager.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XLogger.h"
#include <cstring>

const juce::String XDeviceProxy::C_defaultDeviceImageName ("device_default_png");

XDeviceProxy::XDeviceProxy (XDeviceID* newIdentity)
    : identity (newIdentity != nullptr ? newIdentity : new XDeviceID())
{
}

XDeviceProxy::~XDeviceProxy()
{
    // This leaves the timer manager with no pointer to a destroyed listener.
    XNetworkTimerManager::XremoveFromExistingInstance (this);
}

void XDeviceProxy::XobjectInitialize()
{
    // -1 means no countdown is armed, and 0 is VELMAR_DEVICE_NOT_READY.
    offlineCountdown = -1;
    readyStatus = 0;
    XBaseProxy::XobjectInitialize();
}

bool XDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    return XBaseProxy::XsetProxyOnlineStatus (online);
}

// ---- Online state and the tick ----

int XDeviceProxy::XgetOfflineTolerance()
{
    XSystemSetting::XguardInitialized();
    return XSystemSetting::C_Singleton.offlineTorance;
}

void XDeviceProxy::xarmCountdown()
{
    offlineCountdown = XgetOfflineTolerance();
}

void XDeviceProxy::xregisterWithTimer()
{
    auto* manager = XNetworkTimerManager::XgetInstance();
    // Without a manager no self-reference is taken, so the proxy never ticks and never times out.
    if (manager == nullptr)
        return;
    {
        const juce::ScopedLock sl (timerLock);
        // The reference is stored before the listener is added, so it already exists at the first
        // tick.
        timerHold = this;
    }
    manager->XaddTimerListener (this);
}

void XDeviceProxy::xunregisterFromTimer()
{
    // The proxy leaves the manager before its self-reference is dropped, so the manager never
    // lists a proxy that may already be deleted.
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    Ptr released;
    {
        const juce::ScopedLock sl (timerLock);
        // The reference is moved out under the lock and released when released goes out of scope,
        // after the lock is freed. The proxy's destruction therefore never runs while its own
        // timerLock is held.
        released = std::move (timerHold);
    }
    // The last reference may go here; the base deletes on the message thread.
}

void XDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    // Going offline releases timerHold, which may be the last other reference; keep holds the
    // proxy alive until this call returns.
    const Ptr keep (this);
    // There are four cases. A change to online registers and arms the countdown. A change to
    // offline disarms and unregisters. Online again with no change re-arms the countdown, so each
    // report extends the lifetime. Offline with no change does nothing.
    const bool changed = XsetProxyOnlineStatus (online);
    if (changed && online)
    {
        xregisterWithTimer();
        xarmCountdown();
    }
    else if (changed)
    {
        offlineCountdown = -1;
        xunregisterFromTimer();
    }
    else if (online)
    {
        xarmCountdown();
    }
}

void XDeviceProxy::XtimerCallback()
{
    const Ptr keep (this);
    // fetch_sub returns the value before the decrement. With a tolerance of 3, the ticks read 3,
    // 2, 1 and 0, and the fourth tick with no report sets the device offline. A value of -1 also
    // counts as expired.
    const int c = offlineCountdown.fetch_sub (1);
    if (c <= 0)
        XsetDeviceOnlineStatus (false);
}

// ---- Identity ----

std::unique_ptr<XDeviceID> XDeviceProxy::XmakeIdentityCopy (const XDeviceID& source)
{
    // The matching kind is created empty. Only the Dante kind has its extra fields copied by hand
    // here; the other kinds get their fields through XcopyFromIDObject below.
    std::unique_ptr<XDeviceID> copy;
    if (dynamic_cast<const XOrvaneDeviceID*> (&source) != nullptr)
        copy = std::make_unique<XOrvaneDeviceID>();
    else if (dynamic_cast<const XKalimbreDeviceID*> (&source) != nullptr)
        copy = std::make_unique<XKalimbreDeviceID>();
    else if (dynamic_cast<const XIP232DeviceID*> (&source) != nullptr)
        copy = std::make_unique<XIP232DeviceID>();
    else if (auto* dante = dynamic_cast<const XDanteDeviceID*> (&source))
    {
        auto danteCopy = std::make_unique<XDanteDeviceID>();
        danteCopy->danteVendor = dante->danteVendor;
        danteCopy->productType = dante->productType;
        danteCopy->productVersion = dante->productVersion;
        danteCopy->danteModelName = dante->danteModelName;
        danteCopy->softwareVersion = dante->softwareVersion;
        danteCopy->firmwareVersion = dante->firmwareVersion;
        danteCopy->samplingRate = dante->samplingRate;
        danteCopy->encoding = dante->encoding;
        danteCopy->availableSamplingRates = dante->availableSamplingRates;
        danteCopy->availableEncodings = dante->availableEncodings;
        danteCopy->capability = dante->capability;
        danteCopy->preferredMaster = dante->preferredMaster;
        danteCopy->vendorID = dante->vendorID;
        danteCopy->numInterfaces = dante->numInterfaces;
        danteCopy->numReceiveChannels = dante->numReceiveChannels;
        danteCopy->numTransmitChannels = dante->numTransmitChannels;
        for (int i = 0; i < XDanteDeviceID::C_numInterfaces; ++i)
            danteCopy->interfaces[i] = dante->interfaces[i];
        copy = std::move (danteCopy);
    }
    else
        copy = std::make_unique<XDeviceID>();

    // Status flags, local flags and progress are copied explicitly, so the copy carries them too.
    copy->XcopyFromIDObject (&source, false);
    copy->statusFlags = source.statusFlags;
    copy->localStatusFlags = source.localStatusFlags;
    copy->progressText = source.progressText;
    copy->progress = source.progress;
    return copy;
}

std::unique_ptr<XDeviceID> XDeviceProxy::XcopyDeviceID() const
{
    // Holding the lock for the whole copy means a reader never gets a half-updated identity.
    const juce::ScopedLock sl (identityLock);
    return XmakeIdentityCopy (*identity);
}

juce::uint64 XDeviceProxy::XgetDeviceID() const { return XwithDeviceID ([] (XDeviceID* d) { return d->deviceID; }); }
juce::String XDeviceProxy::XgetDeviceName() const { return XwithDeviceID ([] (XDeviceID* d) { return d->name; }); }
juce::String XDeviceProxy::XgetDeviceModelName() const { return XwithDeviceID ([] (XDeviceID* d) { return d->modelName; }); }
juce::uint32 XDeviceProxy::XgetDeviceStatusFlags() const { return XwithDeviceID ([] (XDeviceID* d) { return d->statusFlags; }); }
juce::uint32 XDeviceProxy::XgetDeviceLocalStatusFlags() const
{
    return XwithDeviceID ([] (XDeviceID* d) { return d->localStatusFlags; });
}
juce::String XDeviceProxy::XgetDeviceProgressText() const { return XwithDeviceID ([] (XDeviceID* d) { return d->progressText; }); }
double XDeviceProxy::XgetDeviceProgress() const { return XwithDeviceID ([] (XDeviceID* d) { return d->progress; }); }

juce::String XDeviceProxy::XgetPendingAddress() const
{
    const juce::ScopedLock sl (identityLock);
    return pendingIdentity != nullptr ? pendingIdentity->ipText : juce::String();
}

namespace
{
    // The address fields a datagram may not change on its own (with the newer family's ports,
    // which belong to the address they were announced at).
    void xcopyAddress (XDeviceID& target, const XDeviceID& source)
    {
        // Copies the text and byte forms of the address, mask, gateway and broadcast. The ports
        // are copied only when both sides are the Orvane kind.
        target.ipText = source.ipText;
        target.broadcastText = source.broadcastText;
        std::memcpy (target.ip, source.ip, sizeof (target.ip));
        std::memcpy (target.gateway, source.gateway, sizeof (target.gateway));
        std::memcpy (target.subnetMask, source.subnetMask, sizeof (target.subnetMask));
        std::memcpy (target.broadcast, source.broadcast, sizeof (target.broadcast));
        auto* orvaneTarget = dynamic_cast<XOrvaneDeviceID*> (&target);
        auto* orvaneSource = dynamic_cast<const XOrvaneDeviceID*> (&source);
        if (orvaneTarget != nullptr && orvaneSource != nullptr)
        {
            orvaneTarget->controlPort = orvaneSource->controlPort;
            orvaneTarget->updatePort = orvaneSource->updatePort;
        }
    }

    bool xsameAddress (const XDeviceID& a, const XDeviceID& b)
    {
        // Only the IP text and the IP bytes are compared; mask, gateway and broadcast are not.
        return a.ipText == b.ipText && std::memcmp (a.ip, b.ip, sizeof (a.ip)) == 0;
    }
}

bool XDeviceProxy::xcheckAndUpdateIdentity (XDeviceID* newIdentity)
{
    if (newIdentity == nullptr)
        return false;

    // queueCheck is decided under the lock, but the command is queued only after the lock is
    // released.
    bool idChanged = false, nameChanged = false, queueCheck = false;
    {
        const juce::ScopedLock sl (identityLock);
        // An identical reading sends no actions and leaves the parameter caches alone.
        if (identity->XisTheSameID (newIdentity))
            return false;

        idChanged = identity->deviceID != newIdentity->deviceID;
        nameChanged = identity->name != newIdentity->name;
        // Only a same-ID reading at another address is gated. A reading with a different device ID
        // takes its address immediately, through the else branch.
        const bool moved = ! xsameAddress (*identity, *newIdentity) && ! idChanged;

        if (moved)
        {
            // The rest of the reading is taken; the address only once the device answers there.
            auto kept = XmakeIdentityCopy (*identity);
            // The whole reading is taken first, then the old address is written back from kept.
            // Name and flags update, but the address stays.
            identity->XcopyFromIDObject (newIdentity, true);
            xcopyAddress (*identity, *kept);
            const bool samePending = pendingIdentity != nullptr && xsameAddress (*pendingIdentity, *newIdentity);
            pendingIdentity = XmakeIdentityCopy (*newIdentity);
            // Only one check is queued at a time: exchange lets a single caller set the flag. The
            // queued check reads pendingIdentity when it runs, so it tests the latest pending
            // address. The only case skipped without an exchange is a repeat of an address whose
            // check is already queued.
            if (! samePending || ! addressCheckQueued.load())
                queueCheck = ! addressCheckQueued.exchange (true);
            XLogger::Xlog (XLOG_ERROR, "XDeviceProxy::XcheckAndUpdateDeviceID: new address " + newIdentity->ipText
                                           + " of device " + juce::String (newIdentity->deviceID)
                                           + " not confirmed yet, keeping " + kept->ipText);
        }
        else
        {
            identity->XcopyFromIDObject (newIdentity, true);
            // A reading at the known address, or with a new ID, drops any pending address.
            pendingIdentity.reset();
        }
    }

    if (idChanged)
        xsendAction (C_actionIDChanged);
    if (nameChanged)
        xsendAction (C_actionNameChanged);
    // The caches are cleared on every accepted change, not only on an address change.
    xforgetParameterIdentities();

    // If the command cannot be queued, the flag is cleared so the next report can try again.
    if (queueCheck && ! XprocessRemoteCommand (XPROXY_MODE_POOLED, C_confirmAddressCommand))
        addressCheckQueued = false;
    return true;
}

void XDeviceProxy::xforgetParameterIdentities()
{
    // There is no manager before it exists. The caches are keyed by the device ID as int64.
    if (auto* parameters = XDSPProxyManager::C_Singleton.load())
        parameters->XclearAllProxyObjectDeviceIDCache ((juce::int64) XgetDeviceID());
}

bool XDeviceProxy::XcheckAndUpdateDeviceID (XDeviceID* newIdentity)
{
    return xcheckAndUpdateIdentity (newIdentity);
}

bool XDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    if (command == C_confirmAddressCommand)
    {
        xrunAddressCheck();
        return true;
    }
    return XBaseProxy::XperformRemoteCommand (command);
}

void XDeviceProxy::xrunAddressCheck()
{
    std::unique_ptr<XDeviceID> candidate;
    {
        const juce::ScopedLock sl (identityLock);
        // A copy is taken so that the network exchange in XconfirmDeviceAddress runs without
        // holding identityLock.
        if (pendingIdentity != nullptr)
            candidate = XmakeIdentityCopy (*pendingIdentity);
    }
    const bool confirmed = candidate != nullptr && XconfirmDeviceAddress (*candidate);

    bool applied = false;
    {
        const juce::ScopedLock sl (identityLock);
        // The flag is cleared first, so any later report may queue a new check.
        addressCheckQueued = false;
        // The address is applied only if the pending address is still the one that was checked. If
        // a newer address replaced it in the meantime, that address stays pending until it is
        // reported again.
        if (confirmed && pendingIdentity != nullptr && xsameAddress (*pendingIdentity, *candidate))
        {
            // Only the address fields are copied; the rest of identity already holds the latest
            // reading.
            xcopyAddress (*identity, *pendingIdentity);
            pendingIdentity.reset();
            applied = true;
        }
        else if (candidate != nullptr && pendingIdentity != nullptr && xsameAddress (*pendingIdentity, *candidate))
        {
            // Not answered: forget it; the next report with that address asks again.
            pendingIdentity.reset();
        }
    }
    // Nothing was pending when the check ran, so nothing is logged.
    if (candidate == nullptr)
        return;
    if (applied)
    {
        xforgetParameterIdentities();
        XLogger::Xlog (XLOG_ERROR, "XDeviceProxy::XcheckAndUpdateDeviceID: device " + juce::String (candidate->deviceID)
                                       + " confirmed at " + candidate->ipText);
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceProxy::XcheckAndUpdateDeviceID: device " + juce::String (candidate->deviceID)
                                       + " did not answer at " + candidate->ipText + ", address kept");
    }
}

bool XDeviceProxy::XconfirmDeviceAddress (const XDeviceID&)
{
    // With this base answer a moved address is never taken over, and each check drops the pending
    // identity.
    return false;
}

void XDeviceProxy::xtakeIdentity (const XDeviceID& newIdentity, bool& idChanged, bool& nameChanged)
{
    {
        const juce::ScopedLock sl (identityLock);
        // The ID and name changes are reported through the two flags. The whole reading, address
        // included, is taken without the address gate, and no action is sent here.
        idChanged = identity->deviceID != newIdentity.deviceID;
        nameChanged = identity->name != newIdentity.name;
        identity->XcopyFromIDObject (&newIdentity, true);
    }
    xforgetParameterIdentities();
}

bool XDeviceProxy::XsetDeviceIDStatusFlag (unsigned int flags)
{
    {
        const juce::ScopedLock sl (identityLock);
        // Unchanged flags send no "e".
        if (identity->statusFlags == flags)
            return false;
        identity->statusFlags = flags;
    }
    xsendAction (C_actionStatusFlags);
    return true;
}

void XDeviceProxy::XupdateDeviceIDLocalProgress (bool, bool stepDone, const juce::String& text, double fraction)
{
    {
        const juce::ScopedLock sl (identityLock);
        const int total = transferStepTotal.load();
        if (stepDone)
        {
            // transferStepsDone only grows while a step total is set. With a total of 4, finished
            // steps give progress 0.25, 0.5 and 0.75 with the transfer bit set. The fourth step
            // clears the bit, the text and the progress. With a total of 0 a finished step clears
            // them at once.
            const int done = total > 0 ? ++transferStepsDone : transferStepsDone.load();
            if (total > 0 && done < total)
            {
                identity->localStatusFlags |= C_localTransfer;
                identity->progressText = text;
                identity->progress = (double) done / (double) total;
            }
            else
            {
                identity->localStatusFlags &= ~(juce::uint32) C_localTransfer;
                identity->progress = 0.0;
                identity->progressText = {};
            }
        }
        else
        {
            if (total > 0)
                fraction = ((double) transferStepsDone.load() + fraction) / (double) total;
            identity->localStatusFlags |= C_localTransfer;
            identity->progressText = text;
            identity->progress = fraction;
        }
    }
    // "f" is sent on every call, even when nothing changed.
    xsendAction (C_actionLocalStatus);
}

void XDeviceProxy::XsetReadyStatus (VelmarDeviceReadyStatus status)
{
    // exchange returns the old status, so "b" is sent only on a real change.
    if (readyStatus.exchange ((int) status) != (int) status)
        xsendAction (C_actionReadyStatus);
}

void XDeviceProxy::xsendAction (int index)
{
    // Indexes outside the action text table are ignored silently.
    if (index >= 0 && index < C_numActionTexts)
        sendActionMessage (C_actionText[index]);
}

void XDeviceProxy::xchangeLocalStatus (juce::uint32 bits, bool set)
{
    {
        const juce::ScopedLock sl (identityLock);
        // "f" follows whether or not the bits actually changed.
        if (set)
            identity->localStatusFlags |= bits;
        else
            identity->localStatusFlags &= ~bits;
    }
    xsendAction (C_actionLocalStatus);
}

// ---- Getters ----

juce::String XDeviceProxy::XgetDeviceModelDescription() { return XgetDeviceModelName(); }

std::optional<XDeviceProxy::XMacAddress> XDeviceProxy::XgetDeviceMacAddress()
{
    const juce::ScopedLock sl (identityLock);
    XMacAddress mac;
    // The six identity bytes are copied; the base result is never empty.
    std::memcpy (mac.data(), identity->mac, 6);
    return mac;
}

juce::String XDeviceProxy::XgetDeviceIPAddressString()
{
    return XwithDeviceID ([] (XDeviceID* d) { return d->ipText; });
}

XDeviceProxy::XAddress XDeviceProxy::XtoAddress (const juce::uint8* bytes)
{
    XAddress a;
    // The caller must supply at least four readable bytes.
    std::memcpy (a.data(), bytes, 4);
    return a;
}

std::optional<XDeviceProxy::XAddress> XDeviceProxy::XgetDeviceIPAddress()
{
    return XwithDeviceID ([] (XDeviceID* d) { return std::optional<XAddress> (XtoAddress (d->ip)); });
}

std::optional<XDeviceProxy::XAddress> XDeviceProxy::XgetDeviceSubnetMaskAddress()
{
    return XwithDeviceID ([] (XDeviceID* d) { return std::optional<XAddress> (XtoAddress (d->subnetMask)); });
}

std::optional<XDeviceProxy::XAddress> XDeviceProxy::XgetDeviceGatewayAddress()
{
    return XwithDeviceID ([] (XDeviceID* d) { return std::optional<XAddress> (XtoAddress (d->gateway)); });
}

bool XDeviceProxy::XgetDeviceDHCPEnableFlag()
{
    // Any nonzero dhcp value counts as enabled.
    return XwithDeviceID ([] (XDeviceID* d) { return d->dhcp != 0; });
}

int XDeviceProxy::XgetNetworkViewGUIObjectID() { return C_defaultNetworkViewID; }
juce::String XDeviceProxy::XgetDeviceImageName() { return C_defaultDeviceImageName; }

juce::String XDeviceProxy::XgetDeviceVersionString()
{
    return XwithDeviceID ([] (XDeviceID* d) { return d->XgetDeviceVersion(); });
}

juce::String XDeviceProxy::XgetDeviceFullVersionString() { return XgetDeviceVersionString(); }

// The base device has no IO points of any type.
int XDeviceProxy::XgetNumIOPoints (VelmarIOType, VelmarIOBehavior) { return 0; }
