/*
 * Carries values between generic devices and the service's listeners. XgenericMessageHandler turns
 * received bytes into parameter values, either through a registration's message patterns or, for
 * descriptions flagged pqSpecialHandle, through a byte-wise decoder. The two send methods build
 * one outgoing message from a parameter ID and send it over TCP or UDP. Every path first looks up
 * its registration under the service lock, by the key of address and port, and then works outside
 * the lock. A list's busy flag keeps a second receive off a list in use, and sequence numbers are
 * read under the lock and written back after the message is built.
 */
#include "protocols/generic/XGenericDSPService.h"
#include "definitions/XGenericProtocolDescription.h"
#include "foundation/XLogger.h"
#include "foundation/XSharedListenerList.h"
#include "foundation/XUtility.h"
#include "ids/XDSPGenericParameterID.h"
#include "network/XTCPGenericClient.h"
#include "network/XUDPClient.h"
#include "network/XUDPGenericServer.h"

void XGenericDSPService::xtellListeners (XDSPGenericParameterID* parameterID, juce::var& value, bool createProxyIfNeeded)
{
    // The last registered first; one removed meanwhile is not told.
    listeners.XcallReverse ([&] (XGenericDSPServiceListener& l) { l.XDSPGenericDataUpdated (parameterID, value, createProxyIfNeeded); });
}

//==============================================================================
void XGenericDSPService::XgenericMessageHandler (VelmarControlTransportType transport, juce::String& ip, int port, void* data, unsigned size)
{
    // Registrations are filed by the sender's address and port. A message from a port that has no
    // registration finds neither a description nor a list and is dropped.
    const auto key = XgenerateProtocolKey (ip, port);
    XGenericMessageProcessingList* list = nullptr;
    XGenericProtocolDescription* description = nullptr;
    {
        // The lookups and the busy flag change together under the service lock, and the decoding
        // after it runs unlocked. The flag is what keeps another receiving thread, and
        // XreleaseProtocolDescriptions, from treating the list as idle meanwhile.
        const juce::ScopedLock sl (serviceLock);
        if (transport == VelmarControlTransportUDP)
        {
            description = udpProtocols[key];
            list = udpProcessingLists[key];
        }
        else if (transport == VelmarControlTransportTCP)
        {
            description = tcpProtocols[key];
            list = tcpProcessingLists[key];
        }
        // A message is dropped, not queued, when its list is already being decoded, when its key
        // is unregistered or when the list has no parameter ID. juce::HashMap's operator[] gives
        // nullptr for a missing key, and a transport other than UDP or TCP leaves both pointers
        // null.
        if (description == nullptr || list == nullptr || list->parameterID == nullptr || list->busy)
            return;
        list->busy = true;
    }

    auto* parameterID = list->parameterID.get();
    // The list's single parameter ID is reset from the description and reused for every message on
    // this list.
    description->XinitializeParameterIDData (parameterID);
    juce::uint8 address[4] = {};
    juce::uint64 physicalID = 0;
    if (XUtility::XconvertStringToIPAddress (ip, address))
        physicalID = ((juce::uint64) address[0] << 24) | ((juce::uint64) address[1] << 16) | ((juce::uint64) address[2] << 8) | address[3];
    parameterID->XsetDevicePhysicalID (physicalID);

    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (! description->pqSpecialHandle)
    {
        // The first message of the list whose pattern interprets the buffer decodes it, and the
        // break below ends the search, so later messages are never tried.
        for (auto* message : list->messages)
        {
            if (stopFlag)
                break;
            if (message->XgetDescription() == nullptr || ! message->XinterpretMessageBuffer (bytes, (int) size))
                continue;
            const auto* messageDescription = message->XgetDescription();
            for (int p = 0; p < messageDescription->XgetNumProcessingProxies(); ++p)
            {
                const auto* proxy = messageDescription->XgetProcessingProxy (p);
                juce::var value;
                // Only proxies that yield a non-void value reach the listeners. The proxy key is
                // rebuilt from the attributes as they stand after the read.
                if (message->XreadMessageProxyParam (proxy, parameterID, value) && ! value.isVoid())
                {
                    parameterID->XregenerateProxyKey();
                    xtellListeners (parameterID, value, proxy->createProxyIfNeeded);
                }
            }
            break;
        }
    }
    else
    {
        xprocessPQMessage (*list, bytes, size);
    }

    // Cleared under the same lock that set it, on every path past the check, including a stop in
    // the middle of the loop.
    const juce::ScopedLock sl (serviceLock);
    list->busy = false;
}

// Decodes a lead-byte stream: the first byte must be 0x01 and at least 4 bytes must be present,
// and scanning starts at byte 3. A number is only held until a 0x1F byte hands it to the
// listeners, so one buffer can carry several values, each with the key attributes set before it.
void XGenericDSPService::xprocessPQMessage (XGenericMessageProcessingList& list, const juce::uint8* data, unsigned size)
{
    auto* parameterID = list.parameterID.get();
    if (list.description == nullptr || parameterID == nullptr || data == nullptr || size < 4 || data[0] != 0x01)
        return;

    auto& keys = parameterID->keyAttributes;
    juce::var value;
    for (unsigned p = 3; p < size;)
    {
        const juce::uint8 b = data[p];
        if (b == 0x02)
            break;
        if (b >= 0x03 && b <= 0x07)
        {
            // A lead b of 3..7 is followed by b+1 bytes that replace key attribute 0. For example,
            // b = 0x05 takes the 6 bytes after it and moves p on by 7. A run cut short ends the
            // scan.
            if (p + b + 2 > size)
                break;
            parameterID->XreplaceKeyAttr (0, data + p + 1, (juce::uint32) b + 1);
            p += b + 2;
        }
        else if (b == 0x08)
        {
            if (p + 2 > size)
                break;
            p += 2;
        }
        else if (b >= 0x09 && b <= 0x0C)
        {
            if (p + 2 > size)
                break;
            // Lead bytes 0x09..0x0C set one byte of key attribute 3, 4, 1 or 2, in that order, to
            // the next byte minus 32. This happens only when that attribute exists as a one-byte
            // unsigned with nonzero length.
            static const int attributeOf[] = { 3, 4, 1, 2 };
            const int index = attributeOf[b - 0x09];
            if ((int) keys.count > index && keys.types.size() > index && keys.lengths.size() > index
                && keys.types[index] == GENERIC_ATTR_UINT8 && keys.lengths[index] > 0)
                keys.buffer[keys.positions[index]] = (juce::uint8) (data[p + 1] - 32);
            p += 2;
        }
        else if (b >= 0x10 && b <= 0x18)
        {
            // Lead bytes 0x10..0x18 carry 1 to 9 base-96 digits, each offset by 32, most
            // significant first. For example, 0x12 0x21 0x20 0x25 has 3 digits and gives (1*96 +
            // 0)*96 + 5 = 9221, the same form X_FIELD_PQ_INT writes. Longer runs wrap modulo 2^32.
            const unsigned digits = (unsigned) b - 15;
            if (p + digits + 1 > size)
                break;
            juce::uint32 number = 0;
            for (unsigned d = 1; d <= digits; ++d)
                number = number * 96u + (juce::uint32) (data[p + d] - 32);
            value = (int) (juce::int32) number;
            p += digits + 1;
        }
        else if (b == 0x1F)
        {
            // Sends the last number read, or a void value if none came before. Unknown lead bytes
            // are skipped one at a time.
            parameterID->XregenerateProxyKey();
            xtellListeners (parameterID, value, false);
            p += 1;
        }
        else
        {
            p += 1;
        }
    }
}

//==============================================================================
bool XGenericDSPService::XsendDSPTCPCommand (XGenericProtocolDescription* description, XGenericMessageDescription* outMessage,
                                             XGenericMessageDescription* replyMessage, XDSPGenericParameterID* parameterID,
                                             juce::Array<juce::var*>* values, juce::var& value)
{
    if (parameterID == nullptr || description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: Error sending DSP command. Null param ID Send Aborted!");
        return false;
    }
    auto client = xgetTCPClient();
    if (client == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!");
        return false;
    }

    // The parameter ID's address and the description's remote port pick the registration; an
    // unregistered pair cannot be sent to.
    auto ipAddress = parameterID->ipAddress;
    const auto key = XgenerateProtocolKey (ipAddress, description->remotePort);
    int sequence = 0;
    {
        const juce::ScopedLock sl (serviceLock);
        if (! tcpProtocols.contains (key))
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: Protocol not registered yet, skipping TCP out message!");
            return false;
        }
        // The sequence is read here and written back only when a sequence field advanced it, so
        // the lock is not held while the message is built.
        sequence = tcpSequences.contains (key) ? tcpSequences[key] : 0;
    }

    std::unique_ptr<XGenericMessage> out;
    unsigned char* bytes = nullptr;
    unsigned length = 0;
    if (outMessage != nullptr)
    {
        out = std::make_unique<XGenericMessage> (outMessage);
        const int before = sequence;
        if (! out->XloadMessageParamID (parameterID, values, value, juce::var(), sequence)
            || (bytes = out->XgenerateMessageBuffer (length)) == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: Error preparing out Message. Aborted!");
            return false;
        }
        if (sequence != before)
        {
            const juce::ScopedLock sl (serviceLock);
            tcpSequences.set (key, sequence);
        }
    }

    // The key's start list goes out before the command on each call. Its failure is only logged,
    // and the command is still sent.
    if (! xsendStartupMessages (key, ipAddress, description))
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPReadCommand: Error sending TCP Startup message! Skipping");

    if (replyMessage != nullptr)
    {
        // Reply values are read into a copy of the parameter ID, so the caller's ID is not
        // touched. The copy's physical ID comes from XgenerateGenericPhysicalID.
        XGenericMessage reply (replyMessage);
        juce::uint8 replyBytes[XGenericMessage::C_maxMessageBytes];
        // Held in a local shared_ptr so that XstopService dropping its table entry does not end
        // this exchange.
        const auto framing = xframingOf (description);
        const int received = client->XsendMessageAndGetReply (ipAddress, description->remotePort, framing.get(),
                                                              ! description->tcpKeep, bytes, length, replyBytes, sizeof (replyBytes));
        if (received > 0 && reply.XinterpretMessageBuffer (replyBytes, received))
        {
            XDSPGenericParameterID working;
            working.XcopyFromIDObject (parameterID);
            for (int p = 0; p < replyMessage->XgetNumProcessingProxies(); ++p)
            {
                juce::var replyValue;
                if (reply.XreadMessageProxyParam (replyMessage->XgetProcessingProxy (p), &working, replyValue) && ! replyValue.isVoid())
                {
                    working.XsetDevicePhysicalID (XgenerateGenericPhysicalID (working.ipAddress));
                    working.XgenerateProxyKey();
                    xtellListeners (&working, replyValue, false);
                }
            }
            // True once the reply is interpreted, even when no proxy gave a value.
            return true;
        }
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: Error reading back message. Aborted!");
        return false;
    }

    // The temporary shared_ptr lives until the end of this statement, which keeps the framing
    // alive through the send.
    if (client->XsendMessage (ipAddress, description->remotePort, xframingOf (description).get(), ! description->tcpKeep, bytes, length))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPReadCommand: Error sending DSP outGoing TCP command. Send Aborted!");
    return false;
}

bool XGenericDSPService::XsendDSPUDPCommand (XGenericProtocolDescription* description, XGenericMessageDescription* outMessage,
                                             XDSPGenericParameterID* parameterID, juce::Array<juce::var*>* values, juce::var& value)
{
    if (parameterID == nullptr || description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPUDPCommand: Error sending DSP command. Null param ID Send Aborted!");
        return false;
    }
    if (outMessage == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPUDPCommand: Error sending DSP outGoing UDP command. Send Aborted!");
        return false;
    }

    auto ipAddress = parameterID->ipAddress;
    int localPort = description->localUDPPort;
    // A device without a UDP server of its own is filed under its address and port.
    const auto key = XgenerateProtocolKey (ipAddress, description->needUDPServer ? description->udpServerPort : description->remotePort);
    int sequence = 0;
    {
        const juce::ScopedLock sl (serviceLock);
        // When the description fixes neither port, the port recorded when the server started
        // becomes the local port. That port is written into the message and is also the one the
        // server is looked up by.
        if (description->needUDPServer && description->localUDPPort == 0 && description->udpServerPort == 0)
            localPort = udpServerPorts.contains (key) ? udpServerPorts[key] : 0;
        sequence = udpSequences.contains (key) ? udpSequences[key] : 0;
    }

    XGenericMessage out (outMessage);
    const int before = sequence;
    unsigned length = 0;
    unsigned char* bytes = nullptr;
    if (! out.XloadMessageParamID (parameterID, values, value, juce::var (localPort), sequence)
        || (bytes = out.XgenerateMessageBuffer (length)) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPUDPCommand: Error preparing out Message. Aborted!");
        return false;
    }
    if (sequence != before)
    {
        const juce::ScopedLock sl (serviceLock);
        udpSequences.set (key, sequence);
    }

    bool sent = false;
    {
        // The server lock is held across the send so the server cannot be stopped while in use.
        // The service lock nests inside it, in the order the class keeps everywhere.
        const juce::ScopedLock sl (serverLock);
        XUDPGenericServer* server = nullptr;
        if (localPort > 0)
        {
            const juce::ScopedLock ll (serviceLock);
            server = udpServersByPort[localPort];
        }
        // Sending through the registration's own server makes answers arrive there. Without a
        // server, the UDP client sends with localPort as it stands.
        if (server != nullptr)
            sent = server->XsendMessage (ipAddress, description->remotePort, bytes, length);
        else if (auto client = xgetUDPClient())
            sent = client->XsendMessage (ipAddress, description->remotePort, localPort, bytes, length);
    }
    if (! sent)
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPUDPCommand: Error sending DSP outGoing UDP command. Send Aborted!");
    return sent;
}
