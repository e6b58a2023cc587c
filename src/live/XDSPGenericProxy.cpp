/*
 * Binds a generic-protocol parameter proxy to its protocol and message descriptions and sends its
 * writes and reads through the generic service. Initialisation stores a copy of the address, then
 * xbind looks up the definition and messages and rebuilds the derived addresses and value slots,
 * all under the binding's write lock. xDSPWrite and xDSPRead first renew a stale binding, then
 * hold the read lock while they use the descriptions and the send lock while they fill the dynamic
 * values and call the service. Write outcomes go to the base class's pending, failure and settle
 * steps.
 */
#include "live/XDSPGenericProxy.h"
#include "live/XDSPProxyManager.h"
#include "foundation/XLogger.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XGenericMessageDescription.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XGenericMessage.h"

// Starts at 0 while boundEpoch starts at -1, so a proxy that was never bound always counts as
// stale.
std::atomic<int> XDSPGenericProxy::C_bindingEpoch { 0 };

namespace
{
    // The value protocolID starts with; xbind treats it, like zero or a negative ID, as having no
    // protocol.
    constexpr juce::int32 C_noProtocol = 9999999;
}

XDSPGenericProxy::XDSPGenericProxy() = default;

XDSPGenericProxy::~XDSPGenericProxy()
{
    // Taking the write lock waits for any request still holding the read lock before the dynamic
    // lists are deleted.
    const juce::ScopedWriteLock sl (bindingLock);
    xcleanupDynamicValues();
}

XDSPGenericParameterID* XDSPGenericProxy::XgetGenericParameterID() const
{
    // Null when no address is set or the stored address is not a generic one.
    return dynamic_cast<XDSPGenericParameterID*> (parameterID.get());
}

void XDSPGenericProxy::XinitializeDSPProxyObject (XDSPParameterID* address)
{
    XDSPProxy::XinitializeDSPProxyObject (address);
    auto* generic = dynamic_cast<XDSPGenericParameterID*> (address);
    if (generic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->XinitializeDSPProxyObject: Invalid DSP Generic Parameter.");
        return;
    }
    auto copy = std::make_unique<XDSPGenericParameterID>();
    copy->XcopyFromIDObject (generic);
    copy->XregenerateProxyKey();
    {
        // The new address and its protocol ID are swapped in together, so a request never pairs
        // one address with another address's protocol.
        const juce::ScopedWriteLock sl (bindingLock);
        protocolID = copy->protocolID;
        parameterID = std::move (copy);
    }
    // Called outside the block above because it takes the write lock itself.
    XreInitializeGenericProtocolDescription();
}

// ---- Binding ----

void XDSPGenericProxy::xcleanupDynamicValues()
{
    // dynamicValues holds plain pointers to the vars owned by dynamicValueSlots, so both lists are
    // always cleared together.
    dynamicValues.clear();
    dynamicValueSlots.clear();
    dynamicParameterIDs.clear();
}

void XDSPGenericProxy::XreInitializeGenericProtocolDescription()
{
    const juce::ScopedWriteLock sl (bindingLock);
    xbind();
}

void XDSPGenericProxy::xbind()
{
    auto* address = XgetGenericParameterID();
    // With no address the previous binding is kept unchanged.
    if (address == nullptr)
        return;
    // Read before the look-up: a library replaced after this point makes the binding stale.
    boundEpoch = C_bindingEpoch.load();

    protocolDefinition = nullptr;
    // With no usable protocol, the definition, the description and all four message pointers end
    // up null.
    if (protocolID > 0 && protocolID != C_noProtocol)
        protocolDefinition = dynamic_cast<XGenericProtocolDefinition*> (
            XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) protocolID));

    protocolDescription = protocolDefinition != nullptr ? &protocolDefinition->protocolDescription : nullptr;
    auto message = [this] (juce::int32 id) -> XGenericMessageDescription*
    {
        // A message ID of zero or below means the parameter has no such message.
        return protocolDescription != nullptr && id > 0 ? protocolDescription->XgetMessageDescription (id) : nullptr;
    };
    writeMessage = message (address->writeMsgID);
    writeReplyMessage = message (address->writeReplyMsgID);
    readMessage = message (address->readMsgID);
    readReplyMessage = message (address->readReplyMsgID);

    // One derived address and value per IS_PROXY field of the write message, in field order:
    // the order in which message building takes them.
    xcleanupDynamicValues();
    // Without a write message the dynamic lists stay empty, and xDSPWrite later settles idle
    // without sending anything.
    if (writeMessage == nullptr)
        return;
    for (auto* field : writeMessage->XgetDynamicProxyFieldList())
    {
        auto* derived = dynamicParameterIDs.add (new XDSPGenericParameterID());
        // Each derived address starts as a full copy of the proxy's own address; the field's
        // entries then overwrite its key attributes.
        derived->XcopyFromIDObject (address);
        if (field != nullptr && field->fieldProxy != nullptr)
        {
            const auto& entries = field->fieldProxy->entries;
            for (int i = 0; i < entries.size(); ++i)
            {
                const auto& bytes = entries.values.getReference (i);
                // The width is capped by the bytes actually stored. For example, a declared width
                // of 4 with a 2-byte value writes 2 bytes.
                const int width = juce::jmin (entries.widths[i], (int) bytes.getSize());
                // Entries with no bytes or a negative key number leave the copied attribute as it
                // is.
                if (width > 0 && entries.keyNumbers[i] >= 0)
                    XGenericMessage::XreplaceParamIDKeyAttribute (derived, entries.dataTypes[i], (unsigned) entries.keyNumbers[i],
                                                                  static_cast<const unsigned char*> (bytes.getData()), (unsigned) width);
            }
        }
        // Regenerated after the attributes change, so the key identifies the derived parameter and
        // not the proxy's own.
        derived->XregenerateProxyKey();
        // Each new slot starts as a void var; slot i always pairs with dynamicParameterIDs[i].
        dynamicValues.add (dynamicValueSlots.add (new juce::var()));
    }
}

void XDSPGenericProxy::XrenewStaleBinding()
{
    // Compared without the lock; rebinding takes the write lock, so callers must not already hold
    // the binding lock.
    if (boundEpoch.load() != C_bindingEpoch.load() && XgetGenericParameterID() != nullptr)
        XreInitializeGenericProtocolDescription();
}

bool XDSPGenericProxy::XisBound() const
{
    const juce::ScopedReadLock sl (bindingLock);
    return protocolDescription != nullptr;
}

juce::OwnedArray<XDSPGenericParameterID> XDSPGenericProxy::XgetDynamicParameterIDs() const
{
    juce::OwnedArray<XDSPGenericParameterID> copies;
    const juce::ScopedReadLock sl (bindingLock);
    for (auto* derived : dynamicParameterIDs)
    {
        // Copies are made under the read lock, so the caller keeps valid addresses even after a
        // later rebinding deletes the originals.
        auto* copy = copies.add (new XDSPGenericParameterID());
        copy->XcopyFromIDObject (derived);
        copy->XregenerateProxyKey();
    }
    return copies;
}

juce::Array<juce::var> XDSPGenericProxy::XgetDynamicValues() const
{
    juce::Array<juce::var> values;
    // The binding lock is taken before the send lock, in the same order xDSPWrite uses, and the
    // values are read under the send lock that xDSPWrite writes them under.
    const juce::ScopedReadLock bl (bindingLock);
    const juce::ScopedLock sl (sendLock);
    for (auto* dynamicValue : dynamicValues)
        values.add (*dynamicValue);
    return values;
}

// ---- Requests ----

bool XDSPGenericProxy::xDSPWrite()
{
    // The spacing wait comes first, even when another worker has already taken the pending value.
    xwaitForWriteSpacing();
    XrenewStaleBinding();
    const juce::ScopedReadLock binding (bindingLock);

    // The value is taken before the checks: a write that cannot be sent ends as a failed one,
    // which shows the device's value again and, where the protocol reads, owes a read-back.
    juce::var pending;
    juce::uint32 sendNumber = 0;
    // Nothing pending means this worker's value was merged into a write taken earlier, so there is
    // nothing to report.
    if (! xtakePendingValue (pending, sendNumber))
        return true;
    auto* address = XgetGenericParameterID();
    if (address == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPWrite: Null parameter ID.");
        xwriteFailed (sendNumber, false);
        return false;
    }
    if (protocolDescription == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPWrite: Invalid protocol.");
        xwriteFailed (sendNumber, false);
        return false;
    }
    if (writeMessage == nullptr)
    {
        // Nothing to send: the proxy does not stay pending.
        xsettleIdle();
        return true;
    }

    bool sent = false;
    // Computed here for the failure path below, where it decides whether a read-back is owed.
    const bool knownTransport = protocolDescription->transport == 0 || protocolDescription->transport == 1;
    {
        const juce::ScopedLock sl (sendLock);
        // The current values of the parameters the proxy fields stand for.
        const auto deviceID = (juce::int64) address->XgetDevicePhysicalID();
        for (int i = 0; i < dynamicParameterIDs.size() && i < dynamicValues.size(); ++i)
        {
            // Looks up the proxy of the derived address on the same device. If it is missing, slot
            // i keeps its previous value, which is void until a first lookup succeeds.
            auto source = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject (deviceID, dynamicParameterIDs.getUnchecked (i));
            if (source != nullptr)
                *dynamicValues.getUnchecked (i) = source->XgetValue();
            else
            {
                XLogger::Xlog (XLOG_ERROR, "Cannot obtain dynamic DSP Proxy for the following proxy object");
                dynamicParameterIDs.getUnchecked (i)->XdumpParameter();
            }
        }

        auto& service = XGenericDSPService::C_Singleton;
        if (protocolDescription->transport == 1)
        {
            sent = service.XsendDSPUDPCommand (protocolDescription, writeMessage, address, &dynamicValues, pending);
            if (! sent)
                XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPWrite: Error sending Generic DSP UDP write command");
        }
        else if (protocolDescription->transport == 0)
        {
            sent = service.XsendDSPTCPCommand (protocolDescription, writeMessage, writeReplyMessage, address, &dynamicValues, pending);
            if (! sent)
                XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPWrite: Error sending Generic DSP TCP write command");
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPWrite: Invalid transport type " + juce::String (protocolDescription->transport)
                                           + ". Send Aborted!");
        }
    }
    if (! sent)
    {
        // A read goes the way the write went: only a known transport with a read message reads.
        xwriteFailed (sendNumber, knownTransport && readMessage != nullptr);
        return false;
    }
    // On success the sent value becomes the device's value; xsettleAfterWrite then waits the
    // settle time before going idle.
    xrecordSentValue (pending);
    xsettleAfterWrite();
    return true;
}

bool XDSPGenericProxy::XupdateUIObject (juce::var& newValue)
{
    // Reads are answered through the service as device reports: one that comes while a failed
    // write owes a read-back is the read-back's value.
    if (xtakeReadAfterFailedWrite (newValue))
    {
        xsendChange();
        return true;
    }
    return XDSPProxy::XupdateUIObject (newValue);
}

bool XDSPGenericProxy::xDSPRead()
{
    XrenewStaleBinding();
    const juce::ScopedReadLock binding (bindingLock);
    // A parameter with no read message reports success without sending anything.
    if (readMessage == nullptr)
        return true;
    auto* address = XgetGenericParameterID();
    if (address == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Null parameter ID.");
        return false;
    }
    if (protocolDescription == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Invalid protocol.");
        return false;
    }

    const juce::ScopedLock sl (sendLock);
    // A read carries no operator value, so an empty var stands in for the value to send.
    juce::var none;
    auto& service = XGenericDSPService::C_Singleton;
    if (protocolDescription->transport == 1)
    {
        if (service.XsendDSPUDPCommand (protocolDescription, readMessage, address, &dynamicValues, none))
            return true;
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Error sending Generic DSP UDP read command");
        return false;
    }
    if (protocolDescription->transport == 0)
    {
        if (service.XsendDSPTCPCommand (protocolDescription, readMessage, readReplyMessage, address, &dynamicValues, none))
            return true;
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Error sending Generic DSP TCP read command");
        return false;
    }
    // A failed read changes no proxy state; only the result and the log report it.
    XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Invalid transport type " + juce::String (protocolDescription->transport)
                                   + ". Send Aborted!");
    return false;
}
