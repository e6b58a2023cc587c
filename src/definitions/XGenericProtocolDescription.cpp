/*
 * Reads, writes and deep-copies one generic protocol description. It covers the scalar transport
 * and framing settings, the parameter identities, value and string tables, messages, the
 * processing list and the outgoing message groups. Order matters throughout. String tables must
 * exist before messages so that each field can link to its table. Messages must exist before the
 * processing list and the outgoing records, which hold non-owning pointers into the message map.
 * Cloning follows the same order and then repoints every link into the target's own maps.
 * Parameter-ID initialization turns each identity's default text into a typed attribute on an
 * address.
 */
#include "definitions/XGenericProtocolDescription.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "ids/XDSPGenericParameterID.h"

using R = XDefinitionAttributeReader;

XGenericProtocolDescription::XGenericProtocolDescription() = default;

XGenericProtocolDescription::~XGenericProtocolDescription()
{
    xcleanup();
}

//==============================================================================
bool XGenericProtocolDescription::xreadByteAttribute (const juce::XmlElement* element, const char* name, juce::MemoryBlock& bytes)
{
    // An empty attribute, or one longer than 30 UTF-8 bytes, leaves the block as the caller reset
    // it (empty) and counts as success.
    const auto text = R::XreadText (element, name);
    if (text.isEmpty() || text.getNumBytesAsUTF8() > 30)
        return true;
    const auto value = R::XparseHex (text);
    // Only a single byte may be configured. A parsed value of 13 is stored as one byte, while 511
    // ends the load.
    if (value > 0xFF)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XGenericProtocolDescription->XloadXML: ") + name
                                       + " holds more than one byte, protocol load ended:" + text);
        return false;
    }
    const auto byte = (juce::uint8) value;
    // replaceAll sets the block to exactly this one byte.
    bytes.replaceAll (&byte, 1);
    return true;
}

void XGenericProtocolDescription::xlinkStringTables (XGenericMessageDescription* message) const
{
    for (int i = 0; i < message->XgetNumFields(); ++i)
    {
        auto* field = message->XgetField (i);
        // A negative ID gives null, and so does an ID with no loaded table. String tables must
        // therefore be loaded before this runs.
        field->stringTable = field->stringLookupTableID >= 0 ? XgetStringTable (field->stringLookupTableID) : nullptr;
    }
}

int XGenericProtocolDescription::XloadXML (const juce::XmlElement* element)
{
    if (element == nullptr)
        return 0;

    // The 0 fallbacks replace the member defaults when an attribute is absent. For example, a
    // missing FRAME_TYPE yields 0 rather than X_USE_IP_FRAME.
    remotePort = R::XreadInt (element, "REMOTE_PORT", 0);
    localUDPPort = R::XreadInt (element, "LOCAL_UDP_PORT", 0);
    udpServerPort = R::XreadInt (element, "UDP_SERVER_PORT", 0);
    transport = R::XreadInt (element, "TRANSPORT", 0);
    needUDPServer = R::XreadBool (element, "NEED_UDP_SERVER");
    tcpKeep = R::XreadBool (element, "TCP_KEEP");
    frameType = R::XreadInt (element, "FRAME_TYPE", 0);
    pqSpecialHandle = R::XreadBool (element, "PQ_SPECIAL_HANDLE");

    // Reset first, so that a missing attribute leaves the block empty instead of keeping earlier
    // bytes.
    startBytes.reset();
    // On a multi-byte value the load stops here and nothing below is read. The return is still 0,
    // as on success.
    if (! xreadByteAttribute (element, "START_BYTES", startBytes))
        return 0;
    stopBytes.reset();
    if (! xreadByteAttribute (element, "STOP_BYTES", stopBytes))
        return 0;
    fixedLength = R::XreadInt (element, "FIXED_LENGTH", 0);
    lengthSize = R::XreadInt (element, "LENGTH_SIZE", 0);
    lengthStart = R::XreadInt (element, "LENGTH_START", 0);

    // Collects only direct children, matching tags without regard to letter case.
    auto childrenTagged = [element] (const char* tag)
    {
        juce::Array<const juce::XmlElement*> found;
        for (auto* child : element->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                found.add (child);
        return found;
    };

    for (auto* child : childrenTagged ("KEY_PARAM_ID"))
    {
        auto identity = std::make_unique<XGenericParameterIDDescription>();
        // An identity without an ID (-1) is freed by the unique_ptr instead of being kept.
        if (identity->XloadXML (child) >= 0)
            keyParamIDs.add (identity.release());
    }
    for (auto* child : childrenTagged ("DEVICE_PARAM_ID"))
    {
        auto identity = std::make_unique<XGenericParameterIDDescription>();
        if (identity->XloadXML (child) >= 0)
            deviceParamIDs.add (identity.release());
    }
    for (auto* child : childrenTagged ("VALUE_TABLE"))
    {
        auto table = std::make_unique<XGenericValueTable>();
        table->XloadXML (child);
        const auto tableID = table->XgetTableID();
        // The first table with a given ID wins. Negative or repeated IDs are logged and the table
        // is freed.
        if (tableID < 0 || valueTables.contains (tableID))
            XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :" + juce::String (tableID));
        else
            valueTables.set (tableID, std::move (table));
    }
    for (auto* child : childrenTagged ("STRING_TO_INT_TABLE"))
    {
        auto table = std::make_unique<XGenericStringToValueTable>();
        table->XloadXML (child);
        const auto tableID = table->XgetTableID();
        if (tableID < 0 || stringTables.contains (tableID))
            XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDescription->XloadXML: Duplicate string lookup table ID :" + juce::String (tableID));
        else
            stringTables.set (tableID, std::move (table));
    }
    for (auto* child : childrenTagged ("MSG"))
    {
        auto message = std::make_unique<XGenericMessageDescription>();
        const auto messageID = message->XloadXML (child);
        // IDs of 0 or less are dropped as well as repeats. The log text says duplicate in both
        // cases.
        if (messageID <= 0 || messages.contains (messageID))
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDescription->XloadXML: Duplicate message ID :" + juce::String (messageID));
            continue;
        }
        // Links are made before the message moves into the map, so the string tables above must
        // already be loaded.
        xlinkStringTables (message.get());
        messages.set (messageID, std::move (message));
    }

    // The order follows the attribute. IDs not in the map are skipped, and an ID listed twice is
    // added twice.
    for (const auto& piece : R::XsplitTokenList (R::XreadText (element, "PROCESS_MESSAGE_ID_LIST")))
        if (auto* message = XgetMessageDescription (R::XparseInt (piece)))
            processingList.add (message);

    // Every non-text child of every group of this tag becomes a record. A record is kept even when
    // its message ID is unknown; its message pointer is then null.
    auto readOutgoing = [this, &childrenTagged] (const char* tag, juce::OwnedArray<XGenericOutgoingMessageDescription>& list)
    {
        for (auto* group : childrenTagged (tag))
        {
            for (auto* child : group->getChildIterator())
            {
                if (child->isTextElement())
                    continue;
                auto* record = list.add (new XGenericOutgoingMessageDescription());
                record->XloadXML (child);
                record->message = XgetMessageDescription (record->messageID);
            }
        }
    };
    readOutgoing ("TCP_START_MESSAGE", tcpStartMessages);
    readOutgoing ("TCP_PERIODIC_MESSAGE", tcpPeriodicMessages);
    readOutgoing ("UDP_PERIODIC_MESSAGE", udpPeriodicMessages);
    return 0;
}

//==============================================================================
bool XGenericProtocolDescription::XupdateXML (juce::FileOutputStream* stream) const
{
    // Each helper returns false when its write fails, so the chained conditions stop at the first
    // failure.
    auto number = [stream] (const char* name, int value)
    {
        return XXMLUtility::XappendAttribute (stream, name, juce::String (value));
    };
    auto flag = [stream] (const char* name, bool value)
    {
        // A false flag writes nothing and counts as success.
        return ! value || XXMLUtility::XappendAttribute (stream, name, XXMLUtility::C_strue);
    };
    auto bytes = [stream] (const char* name, const juce::MemoryBlock& block)
    {
        return XXMLUtility::XappendAttribute (stream, name, XUtility::XformatHexStringData (block.getData(), (juce::uint32) block.getSize()));
    };

    // These attributes land in the DEFINITION start tag the caller left open.
    if (! (number ("REMOTE_PORT", remotePort) && number ("TRANSPORT", transport)))
        return false;
    // A non-zero transport writes only the UDP settings; otherwise only TCP_KEEP is written. The
    // settings of the other transport are not saved.
    if (transport != 0)
    {
        if (! (number ("LOCAL_UDP_PORT", localUDPPort) && number ("UDP_SERVER_PORT", udpServerPort)
               && flag ("NEED_UDP_SERVER", needUDPServer)))
            return false;
    }
    else if (! flag ("TCP_KEEP", tcpKeep))
    {
        return false;
    }
    if (! number ("FRAME_TYPE", frameType))
        return false;
    // Only start-stop and stop-only framing write byte attributes. Other frame types write none.
    if (frameType == X_START_STOP_BYTE && ! (bytes ("START_BYTES", startBytes) && bytes ("STOP_BYTES", stopBytes)))
        return false;
    if (frameType == X_STOP_BYTE_ONLY && ! bytes ("STOP_BYTES", stopBytes))
        return false;

    // The saved list is rebuilt from every message with direction 1, in map order. It does not
    // come from processingList, so that list's order and any repeats are not kept.
    juce::StringArray incoming;
    messages.forEach ([&incoming] (juce::int32 messageID, const std::unique_ptr<XGenericMessageDescription>& message)
    {
        if (message->direction == 1)
            incoming.add (juce::String (messageID));
    });
    if (! incoming.isEmpty() && ! XXMLUtility::XappendAttribute (stream, "PROCESS_MESSAGE_ID_LIST", incoming.joinIntoString (" ")))
        return false;
    // ">" closes the start tag, and every write after this one is a child element.
    if (! (flag ("PQ_SPECIAL_HANDLE", pqSpecialHandle) && XXMLUtility::XappendText (stream, ">")))
        return false;

    auto writeOutgoing = [stream] (const char* tag, const juce::OwnedArray<XGenericOutgoingMessageDescription>& list)
    {
        // An empty group writes no wrapper element.
        if (list.isEmpty())
            return true;
        if (! XXMLUtility::XappendText (stream, juce::String ("\n<") + tag + ">"))
            return false;
        for (auto* record : list)
            if (! record->XupdateXML (stream))
                return false;
        return XXMLUtility::XappendText (stream, juce::String ("\n</") + tag + ">");
    };
    if (! (writeOutgoing ("TCP_START_MESSAGE", tcpStartMessages)
           && writeOutgoing ("TCP_PERIODIC_MESSAGE", tcpPeriodicMessages)
           && writeOutgoing ("UDP_PERIODIC_MESSAGE", udpPeriodicMessages)))
        return false;

    for (auto* identity : keyParamIDs)
        if (! identity->XupdateXML (stream, "KEY_PARAM_ID"))
            return false;
    for (auto* identity : deviceParamIDs)
        if (! identity->XupdateXML (stream, "DEVICE_PARAM_ID"))
            return false;

    // Once ok is false, the && skips the remaining writes, but forEach still visits every entry.
    bool ok = true;
    valueTables.forEach ([&ok, stream] (juce::int32, const std::unique_ptr<XGenericValueTable>& table)
    {
        ok = ok && table->XupdateXML (stream);
    });
    stringTables.forEach ([&ok, stream] (juce::int32, const std::unique_ptr<XGenericStringToValueTable>& table)
    {
        ok = ok && table->XupdateXML (stream);
    });
    messages.forEach ([&ok, stream] (juce::int32, const std::unique_ptr<XGenericMessageDescription>& message)
    {
        ok = ok && message->XupdateXML (stream);
    });
    return ok;
}

//==============================================================================
void XGenericProtocolDescription::XcloneObject (XGenericProtocolDescription* target) const
{
    // Cloning onto itself would clear its own content before copying it.
    if (target == nullptr || target == this)
        return;

    target->transport = transport;
    target->remotePort = remotePort;
    target->localUDPPort = localUDPPort;
    target->tcpKeep = tcpKeep;
    target->needUDPServer = needUDPServer;
    target->udpServerPort = udpServerPort;
    target->frameType = frameType;
    target->fixedLength = fixedLength;
    target->lengthSize = lengthSize;
    target->lengthStart = lengthStart;
    target->pqSpecialHandle = pqSpecialHandle;
    // replaceAll, not assignment: assigning an empty block copies from a null pointer.
    target->startBytes.replaceAll (startBytes.getData(), startBytes.getSize());
    target->stopBytes.replaceAll (stopBytes.getData(), stopBytes.getSize());

    // Runs after the scalar copies and before the collections are filled. The target's old entries
    // are released, so the clone replaces them instead of adding to them.
    target->xcleanup();

    for (auto* identity : keyParamIDs)
        target->keyParamIDs.add (new XGenericParameterIDDescription (*identity));
    for (auto* identity : deviceParamIDs)
        target->deviceParamIDs.add (new XGenericParameterIDDescription (*identity));

    // Messages are copied first, because the processing list and the outgoing records below look
    // up their pointers in the target's map.
    messages.forEach ([target] (juce::int32 messageID, const std::unique_ptr<XGenericMessageDescription>& message)
    {
        auto copy = std::make_unique<XGenericMessageDescription>();
        message->XcloneObject (copy.get());
        target->messages.set (messageID, std::move (copy));
    });

    // Each entry is resolved by ID in the target, so the target never points at this description's
    // messages.
    for (auto* message : processingList)
        if (auto* copy = target->XgetMessageDescription (message->messageID))
            target->processingList.add (copy);

    auto copyOutgoing = [target] (const juce::OwnedArray<XGenericOutgoingMessageDescription>& source,
                                  juce::OwnedArray<XGenericOutgoingMessageDescription>& destination)
    {
        for (auto* record : source)
        {
            auto* copy = destination.add (new XGenericOutgoingMessageDescription (*record));
            // The copy constructor carries over the source's pointer, so it is repointed at the
            // target's message of the same ID, or null.
            copy->message = target->XgetMessageDescription (copy->messageID);
        }
    };
    copyOutgoing (tcpStartMessages, target->tcpStartMessages);
    copyOutgoing (tcpPeriodicMessages, target->tcpPeriodicMessages);
    copyOutgoing (udpPeriodicMessages, target->udpPeriodicMessages);

    valueTables.forEach ([target] (juce::int32 tableID, const std::unique_ptr<XGenericValueTable>& table)
    {
        auto copy = std::make_unique<XGenericValueTable>();
        table->XcloneObject (copy.get());
        target->valueTables.set (tableID, std::move (copy));
    });
    stringTables.forEach ([target] (juce::int32 tableID, const std::unique_ptr<XGenericStringToValueTable>& table)
    {
        auto copy = std::make_unique<XGenericStringToValueTable>();
        table->XcloneObject (copy.get());
        target->stringTables.set (tableID, std::move (copy));
    });

    // Run last, after the tables are copied, so that every field refers to the target's own string
    // tables whatever the message clone left there.
    target->messages.forEach ([target] (juce::int32, std::unique_ptr<XGenericMessageDescription>& message)
    {
        target->xlinkStringTables (message.get());
    });
}

void XGenericProtocolDescription::xcleanup()
{
    // Non-owning holders are cleared before the map that owns the messages they point to.
    processingList.clear();
    tcpStartMessages.clear();
    tcpPeriodicMessages.clear();
    udpPeriodicMessages.clear();
    messages.clear();
    valueTables.clear();
    stringTables.clear();
    keyParamIDs.clear();
    deviceParamIDs.clear();
}

//==============================================================================
void XGenericProtocolDescription::XgetMessageDescriptionList (juce::Array<int>& messageIDs, juce::StringArray& descriptions) const
{
    // Both outputs are cleared, then filled in parallel, so index i of each refers to the same
    // message.
    messageIDs.clear();
    descriptions.clear();
    messages.forEach ([&] (juce::int32 messageID, const std::unique_ptr<XGenericMessageDescription>& message)
    {
        messageIDs.add (messageID);
        descriptions.add (message->description);
    });
}

XGenericMessageDescription* XGenericProtocolDescription::XgetMessageDescription (int messageID) const
{
    const auto* found = messages.find (messageID);
    return found != nullptr ? found->get() : nullptr;
}

const XGenericValueTable* XGenericProtocolDescription::XgetValueTable (int tableID) const
{
    const auto* found = valueTables.find (tableID);
    return found != nullptr ? found->get() : nullptr;
}

const XGenericStringToValueTable* XGenericProtocolDescription::XgetStringTable (int tableID) const
{
    const auto* found = stringTables.find (tableID);
    return found != nullptr ? found->get() : nullptr;
}

//==============================================================================
void XGenericProtocolDescription::xappendDefaultAttribute (juce::int32 dataType, const juce::String& text, XGenericAttributeList& list)
{
    // Turns one identity's default text into one typed attribute. An unknown kind adds nothing,
    // which shifts the positions of the attributes that follow it.
    switch (dataType)
    {
        case GENERIC_ATTR_BINARY:
            // An empty default still gives one zero byte.
            if (text.isEmpty())
            {
                const juce::uint8 zero = 0;
                list.XappendAttribute (dataType, &zero, 1);
            }
            else
            {
                list.XappendFromText (dataType, text);
            }
            break;
        case GENERIC_ATTR_BOOL:
        {
            // Only text that parses to 1 gives 1. For example, "2" gives 0.
            const juce::uint8 value = R::XparseInt (text) == 1 ? 1 : 0;
            list.XappendAttribute (dataType, &value, 1);
            break;
        }
        case GENERIC_ATTR_DOUBLE:
        {
            const double value = R::XparseReal (text);
            // The native bytes are stored: 8 for a double and 4 for a float.
            list.XappendAttribute (dataType, &value, sizeof (value));
            break;
        }
        case GENERIC_ATTR_FLOAT:
        {
            const float value = (float) R::XparseReal (text);
            list.XappendAttribute (dataType, &value, sizeof (value));
            break;
        }
        case GENERIC_ATTR_UINT8: case GENERIC_ATTR_UINT16: case GENERIC_ATTR_UINT32: case GENERIC_ATTR_UINT64:
        case GENERIC_ATTR_INT8: case GENERIC_ATTR_INT16: case GENERIC_ATTR_INT32: case GENERIC_ATTR_INT64:
        case GENERIC_ATTR_STRING:
            // Conversion from text for integers and strings is left to the attribute list.
            list.XappendFromText (dataType, text);
            break;
        default:
            // Kinds outside 1 to 13 make no attribute.
            break;
    }
}

void XGenericProtocolDescription::XinitializeParameterIDData (XDSPGenericParameterID* parameterID) const
{
    if (parameterID == nullptr)
        return;
    // Both lists are cleared up front. The device list is cleared again by the call below before
    // it is rebuilt.
    parameterID->keyAttributes.Xclear();
    parameterID->deviceAttributes.Xclear();
    // Attributes are appended in identity order, one for each identity of a known kind.
    for (auto* identity : keyParamIDs)
        xappendDefaultAttribute (identity->dataType, identity->defaultValue, parameterID->keyAttributes);
    XinitializeDeviceParameterIDData (parameterID);
}

void XGenericProtocolDescription::XinitializeDeviceParameterIDData (XDeviceGenericParameterID* deviceID) const
{
    if (deviceID == nullptr)
        return;
    deviceID->deviceAttributes.Xclear();
    for (auto* identity : deviceParamIDs)
        xappendDefaultAttribute (identity->dataType, identity->defaultValue, deviceID->deviceAttributes);
}
