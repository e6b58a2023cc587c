#include "live/XDSPVelmarProxy.h"
#include "live/XDSPProxyManager.h"
#include "live/XDeviceProxyDirectory.h"
#include "foundation/XLogger.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceID.h"
#include "protocols/XOrvaneService.h"
#include "protocols/XKalimbreService.h"

XDSPVelmarProxy::XDSPVelmarProxy() = default;
XDSPVelmarProxy::~XDSPVelmarProxy() = default;

XDSPVelmarParameterID* XDSPVelmarProxy::XgetVelmarParameterID() const
{
    return dynamic_cast<XDSPVelmarParameterID*> (parameterID.get());
}

void XDSPVelmarProxy::XinitializeDSPProxyObject (XDSPParameterID* address)
{
    XDSPProxy::XinitializeDSPProxyObject (address);
    if (auto* velmar = dynamic_cast<XDSPVelmarParameterID*> (address))
    {
        auto copy = std::make_unique<XDSPVelmarParameterID>();
        copy->XcopyFromIDObject (velmar);
        copy->XgenerateProxyKey();
        parameterID = std::move (copy);
        XgetDeviceIDCache();
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
    }
    if (address == nullptr)
        return;
    valueDataType = XDSPProxyManager::XgetInstance()->XgetParameterValueType (
        address->XgetModuleDefinitionName(), address->XgetDSPParamID());
}

std::shared_ptr<XDeviceID> XDSPVelmarProxy::XgetDeviceIDCache()
{
    juce::uint32 clears = 0;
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
    juce::String target (address->controlString);
    listeners.XcallReverse ([&] (XDSPVelmarProxyListener& l)
                            { l.XDSPSubscriptionStateChangedHandler (address->XgetDevicePhysicalID(), target, subscribed); });
}

// ---- Requests ----

std::unique_ptr<XDSPVelmarParameterID> XDSPVelmarProxy::xcopyForOlderFamily (const XDSPVelmarParameterID& address)
{
    auto copy = std::make_unique<XDSPVelmarParameterID>();
    copy->XcopyFromIDObject (&address);
    copy->XgenerateProxyKey();
    return copy;
}

bool XDSPVelmarProxy::xprepareRequest (XRequest request, XDSPVelmarParameterID*& address, std::shared_ptr<XDeviceID>& identity)
{
    address = XgetVelmarParameterID();
    identity = address != nullptr ? XgetDeviceIDCache() : nullptr;
    if (address == nullptr || identity == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, request == XREQUEST_WRITE ? "XDSPVelmarProxy->xDSPWrite: Null device ID object or Null parameter ID."
                                                             : "XDSPVelmarProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }
    if (address->dspType != VELMAR_DSP_TYPE_KALIMBRE && address->dspType != VELMAR_DSP_TYPE_ORVANE)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (request == XREQUEST_WRITE ? "XDSPVelmarProxy->xDSPWrite" : "XDSPVelmarProxy->xDSPRead")
                                       + ": Invalid DSP type " + juce::String ((int) address->dspType) + ". Operation aborted!");
        return false;
    }
    return true;
}

bool XDSPVelmarProxy::xDSPWrite()
{
    xwaitForWriteSpacing();
    juce::var value;
    juce::uint32 sendNumber = 0;
    if (! xtakePendingValue (value, sendNumber))
        return true;

    XDSPVelmarParameterID* address = nullptr;
    std::shared_ptr<XDeviceID> identity;
    if (! xprepareRequest (XREQUEST_WRITE, address, identity))
    {
        xwriteFailed (sendNumber);
        return false;
    }

    bool sent = false;
    {
        const juce::ScopedLock sl (sendLock);
        auto& service = XOrvaneService::C_Singleton;
        juce::String target (address->controlString);
        if (address->dspType == VELMAR_DSP_TYPE_KALIMBRE)
        {
            auto request = xcopyForOlderFamily (*address);
            sent = XKalimbreService::C_Singleton.XsendDSPWriteCommand (identity.get(), request.get(), (juce::int32) (int) value);
            if (! sent)
                XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPWrite: Error sending Kalimbre DSP write command");
        }
        else if (address->processType == ORVANE_PROCESS_DSP)
        {
            sent = service.XsendDSPWrite (identity.get(), target, (int) value);
            if (! sent)
                XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPWrite: Error sending Orvane DSP write command");
        }
        else if (address->processType == ORVANE_PROCESS_CTL || address->processType == ORVANE_PROCESS_DSP_BINARY)
        {
            sent = service.XsendTCPStringCommand (identity.get(), VelmarOrvaneCommandSetStr, target,
                                                  XUtility::XconvertVarDataValueToString (value, valueDataType));
            if (! sent)
                XLogger::Xlog (XLOG_ERROR, address->processType == ORVANE_PROCESS_CTL
                                               ? "XDSPVelmarProxy->xDSPWrite: Error sending Orvane CLT write command"
                                               : "XDSPVelmarProxy->xDSPWrite: Error sending Orvane DSP_BIN write command");
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPWrite: Invalid processor type. Operation aborted!");
        }
    }
    if (! sent)
    {
        xwriteFailed (sendNumber);
        return false;
    }
    xrecordSentValue (value);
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
    juce::var value;
    {
        const juce::ScopedLock sl (sendLock);
        auto& service = XOrvaneService::C_Singleton;
        juce::String target (address->controlString);
        const auto key = (juce::int64) address->proxyKey;
        if (address->dspType == VELMAR_DSP_TYPE_KALIMBRE)
        {
            juce::int32 number = 0;
            // The service overwrites the address it is given with the one the device echoes.
            auto request = xcopyForOlderFamily (*address);
            read = XKalimbreService::C_Singleton.XsendDSPReadCommand (identity.get(), request.get(), &number);
            if (read)
                value = (int) number;
            else
                XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPRead: Error sending Kalimbre DSP read command");
        }
        else if (address->processType == ORVANE_PROCESS_DSP)
        {
            int number = 0;
            read = service.XsendDSPRead (identity.get(), target, key, &number);
            if (read)
                value = number;
            else
                XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPRead: Error sending Orvane DSP read command");
        }
        else if (address->processType == ORVANE_PROCESS_CTL || address->processType == ORVANE_PROCESS_DSP_BINARY)
        {
            juce::String text;
            read = service.XsendCTLRead (identity.get(), target, key, text);
            if (read)
                XUtility::XconvertStringToVarDataValue (value, valueDataType, text);
            else
                XLogger::Xlog (XLOG_ERROR, address->processType == ORVANE_PROCESS_CTL
                                               ? "XDSPVelmarProxy->xDSPRead: Error sending Orvane CLT read command"
                                               : "XDSPVelmarProxy->xDSPRead: Error sending Orvane DSP_BIN read command");
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->xDSPRead: Invalid processor type. Operation aborted!");
        }
    }
    if (! read)
        return false;
    xapplyReadValue (value, true);
    return true;
}

// ---- Command texts ----

void XDSPVelmarProxy::XobtainDSPWriteCommandString (juce::var value, juce::String& text)
{
    const int number = (int) value;
    auto* address = XgetVelmarParameterID();
    auto identity = address != nullptr ? XgetDeviceIDCache() : nullptr;
    if (address == nullptr || identity == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.");
        text = juce::String();
        return;
    }
    juce::String target (address->controlString);
    if (address->dspType == VELMAR_DSP_TYPE_ORVANE)
        XOrvaneService::C_Singleton.XobtainDSPWriteCommandString (identity.get(), target, number, text);
    else if (address->dspType == VELMAR_DSP_TYPE_KALIMBRE)
        XKalimbreService::C_Singleton.XobtainDSPWriteCommandString (identity.get(), xcopyForOlderFamily (*address).get(),
                                                                   (juce::int32) number, text);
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
    juce::String target (address->controlString);
    if (address->dspType == VELMAR_DSP_TYPE_ORVANE)
        XOrvaneService::C_Singleton.XobtainDSPReadCommandString (identity.get(), target, text);
    else if (address->dspType == VELMAR_DSP_TYPE_KALIMBRE)
        XKalimbreService::C_Singleton.XobtainDSPReadCommandString (identity.get(), xcopyForOlderFamily (*address).get(), text);
}
