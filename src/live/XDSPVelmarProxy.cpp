/*
 * Implements the own-module parameter proxy on top of the family channels. Initialisation copies
 * the address, picks the channel from its DSP type and looks up the value type. Each request then
 * checks the address, the cached device identity and the channel, and calls the channel under
 * sendLock. Writes report success or failure with the pending value's send number, and a
 * successful read hands its value to the base proxy.
 */
#include "live/XDSPVelmarProxy.h"
#include "live/XDSPVelmarFamilyChannel.h"
#include "live/XDSPVelmarFamilyChannels.h"
#include "live/XDSPProxyManager.h"
#include "live/XDeviceProxyDirectory.h"
#include "foundation/XLogger.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceID.h"

XDSPVelmarProxy::XDSPVelmarProxy() = default;
XDSPVelmarProxy::~XDSPVelmarProxy() = default;

XDSPVelmarParameterID* XDSPVelmarProxy::XgetVelmarParameterID() const
{
    // Null when no address was set or the stored address is not an own-module one.
    return dynamic_cast<XDSPVelmarParameterID*> (parameterID.get());
}

void XDSPVelmarProxy::XinitializeDSPProxyObject (XDSPParameterID* address)
{
    XDSPProxy::XinitializeDSPProxyObject (address);
    if (auto* velmar = dynamic_cast<XDSPVelmarParameterID*> (address))
    {
        // The proxy keeps its own copy, with its proxy key generated, rather than the caller's
        // object.
        auto copy = std::make_unique<XDSPVelmarParameterID>();
        copy->XcopyFromIDObject (velmar);
        copy->XgenerateProxyKey();
        // The address's family never changes: its channel is chosen here, once.
        channel = XDSPVelmarFamilyChannels::XforDSPType ((int) copy->dspType);
        parameterID = std::move (copy);
        // Fills the identity cache as soon as the address is set.
        XgetDeviceIDCache();
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
    }
    // An address that is not own-module still gets its value type looked up; only a null address
    // keeps the integer default.
    if (address == nullptr)
        return;
    valueDataType = XDSPProxyManager::XgetInstance()->XgetParameterValueType (
        address->XgetModuleDefinitionName(), address->XgetDSPParamID());
}

std::shared_ptr<XDeviceID> XDSPVelmarProxy::XgetDeviceIDCache()
{
    juce::uint32 clears = 0;
    // A hit returns the cached copy without asking the device directory.
    if (auto cached = xgetCachedDeviceID (clears))
        return cached;
    auto* address = XgetVelmarParameterID();
    if (address == nullptr)
        return nullptr;
    // The device proxy clears the cache after each change of the identity: a copy taken before
    // such a change is used by this request only.
    auto identity = XDeviceProxyDirectory::XfindDeviceIdentity (address->XgetDevicePhysicalID());
    xstoreCachedDeviceID (identity, clears);
    return identity;
}

void XDSPVelmarProxy::XclearDeviceIDCache()
{
    xclearCachedDeviceID();
}

// ---- Subscription listeners ----

void XDSPVelmarProxy::XaddDSPVelmarProxyListener (XDSPVelmarProxyListener* listener)
{
    listeners.Xadd (listener);
}

void XDSPVelmarProxy::XremoveDSPVelmarProxyListener (XDSPVelmarProxyListener* listener)
{
    listeners.Xremove (listener);
}

bool XDSPVelmarProxy::XhasDSPVelmarProxyListener (XDSPVelmarProxyListener* listener) const
{
    return listeners.Xcontains (listener);
}

void XDSPVelmarProxy::XnotifySubscriptionStateChanged (bool subscribed)
{
    auto* address = XgetVelmarParameterID();
    if (address == nullptr)
        return;
    // Copied into a local string because the handler takes a non-const reference.
    juce::String target (address->controlString);
    listeners.XcallReverse ([&] (XDSPVelmarProxyListener& l)
                            { l.XDSPSubscriptionStateChangedHandler (address->XgetDevicePhysicalID(), target, subscribed); });
}

// ---- Requests ----

bool XDSPVelmarProxy::xprepareRequest (XRequest request, XDSPVelmarParameterID*& address, std::shared_ptr<XDeviceID>& identity)
{
    address = XgetVelmarParameterID();
    // The identity is looked up only when there is an address.
    identity = address != nullptr ? XgetDeviceIDCache() : nullptr;
    if (address == nullptr || identity == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, request == XREQUEST_WRITE ? "XDSPVelmarProxy->xDSPWrite: Null device ID object or Null parameter ID."
                                                             : "XDSPVelmarProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }
    // A missing channel is logged together with the DSP type, and the request fails.
    if (channel == nullptr)
        XLogger::Xlog (XLOG_ERROR, juce::String (request == XREQUEST_WRITE ? "XDSPVelmarProxy->xDSPWrite" : "XDSPVelmarProxy->xDSPRead")
                                       + ": Invalid DSP type " + juce::String ((int) address->dspType) + ". Operation aborted!");
    return channel != nullptr;
}

bool XDSPVelmarProxy::xDSPWrite()
{
    xwaitForWriteSpacing();
    juce::var pending;
    juce::uint32 sendNumber = 0;
    // No pending value counts as success, with nothing sent.
    if (! xtakePendingValue (pending, sendNumber))
        return true;

    XDSPVelmarParameterID* address = nullptr;
    std::shared_ptr<XDeviceID> identity;
    if (! xprepareRequest (XREQUEST_WRITE, address, identity))
    {
        // Each failure reports the send number taken with the value to xwriteFailed.
        xwriteFailed (sendNumber);
        return false;
    }

    bool sent = false;
    {
        const juce::ScopedLock sl (sendLock);
        sent = channel->XsendWrite (*identity, *address, pending, valueDataType);
    }
    if (! sent)
    {
        xwriteFailed (sendNumber);
        return false;
    }
    // The sent value is recorded and the write settled only after the channel reports it sent.
    xrecordSentValue (pending);
    xsettleAfterWrite();
    return true;
}

bool XDSPVelmarProxy::xDSPRead()
{
    XDSPVelmarParameterID* address = nullptr;
    std::shared_ptr<XDeviceID> identity;
    if (! xprepareRequest (XREQUEST_READ, address, identity))
        return false;

    bool read = false;
    juce::var answer;
    {
        const juce::ScopedLock sl (sendLock);
        read = channel->XsendRead (*identity, *address, valueDataType, answer);
    }
    // A failed read leaves the proxy's value untouched.
    if (! read)
        return false;
    xapplyReadValue (answer, true);
    return true;
}

// ---- Command texts ----

void XDSPVelmarProxy::XobtainDSPWriteCommandString (juce::var toWrite, juce::String& text)
{
    // The value is cut to int before any check; the channel builds the text from that number.
    const int number = (int) toWrite;
    auto* address = XgetVelmarParameterID();
    auto identity = address != nullptr ? XgetDeviceIDCache() : nullptr;
    if (address == nullptr || identity == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.");
        text = juce::String();
        return;
    }
    // With no channel the caller's text is left as it was.
    if (channel != nullptr)
        channel->XobtainWriteCommandString (*identity, *address, number, text);
}

void XDSPVelmarProxy::XobtainDSPReadCommandString (juce::String& text)
{
    auto* address = XgetVelmarParameterID();
    auto identity = address != nullptr ? XgetDeviceIDCache() : nullptr;
    if (address == nullptr || identity == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID.");
        text = juce::String();
        return;
    }
    // As for writes, a null channel leaves the text unchanged.
    if (channel != nullptr)
        channel->XobtainReadCommandString (*identity, *address, text);
}
