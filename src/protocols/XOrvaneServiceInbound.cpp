/*
 * Receives and dispatches inbound protocol messages: requests on the runtime's TCP servers, UDP
 * datagrams, and what devices send on client connections. Each entry point clamps the size to the
 * real buffer, validates the command ID, then walks the message's segments (target and value
 * pairs) and hands the work to the control, device or DSP listeners through xforEachListener.
 * Update-port TCP connections live in updateConnections under connectionLock, with IDs drawn from
 * connectionIDs; project group maps sit under serviceLock and the bad-port set under badPortLock.
 * A heartbeat may lead to a device info request on the control client, whose reply goes to
 * xhandleDeviceInfoReplyMessage and then to xcheckAndCreateUpdateTCPConnection. Resets from TCP
 * and UDP share resetStarted, so only the first one runs.
 */
#include "protocols/XOrvaneService.h"
#include "protocols/XOrvaneText.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "ids/XOrvaneDeviceID.h"
#include "network/XTCPProcessor.h"
#include <cstring>

// Inbound messages: requests to the runtime on its TCP servers, datagrams on its UDP server,
// and what devices send on the service's client connections.

using namespace XOrvaneText;

// Registers a newly accepted connection, but only an XTCPOrvaneProcessor on settings.updatePort.
// Under connectionLock it rejects a processor that is already stored, draws an ID and stores the
// pair, so the map never holds a processor twice and never holds an ID of zero or below. Listeners
// hear of the ID only after the lock is released.
void XOrvaneService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port)
{
    if (dynamic_cast<XTCPOrvaneProcessor*> (processor) == nullptr)
    {
        xlogError ("XOrvaneService::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }
    if (port != settings.updatePort)
    {
        // Connections on other ports are logged and not tracked, so the removal handler ignores
        // them as well.
        xlogError ("******* TCP other connection type setup -> At Port:" + juce::String (port));
        return;
    }
    int id = 0;
    {
        const juce::ScopedLock sl (connectionLock);
        // Linear scan over every stored processor, so the same processor announced twice is not
        // registered twice.
        for (juce::HashMap<int, XTCPProcessor*>::Iterator it (updateConnections); it.next();)
            if (it.getValue() == processor)
            {
                xlogError ("XOrvaneService::XtcpConnectionCreatedHandler: duplicate update TCP connection detected. ignore this new one!");
                return;
            }
        // An ID of zero or below, or one already in the map, counts as failure: the connection
        // gets no ID and is not stored.
        id = (int) connectionIDs.XnextID (processor);
        if (id <= 0 || updateConnections.contains (id))
        {
            xlogError ("XOrvaneService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
            return;
        }
        // The ID is kept on the processor itself so the removal handler can find the entry from
        // the processor alone.
        processor->XsetConnectionID (id);
        updateConnections.set (id, processor);
    }
    xlogError ("******* TCP Update connection setup ID " + juce::String (id) + " -> Port:" + juce::String (port));
    // Listeners are called after connectionLock is released, so they run without holding it.
    xforEachListener (controlListeners, [id] (XOrvaneControlCommandListener* l) { l->XUpdateTCPConnectionDetected (id); });
}

// Undoes the registration. The entry is removed and its ID released only when the processor's own
// ID is positive and maps back to this very processor, so a processor that was never registered
// leaves the map untouched and no disconnect is reported.
void XOrvaneService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port)
{
    xlogError ("*** Detected TCP connection removed : Port: " + juce::String (port));
    if (dynamic_cast<XTCPOrvaneProcessor*> (processor) == nullptr)
    {
        xlogError ("XOrvaneService::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }
    if (port != settings.updatePort)
        return;
    const int id = processor->XgetConnectionID();
    xlogError ("****** TCP connection removed ID " + juce::String (id) + " -> Port:" + juce::String (port));
    bool known = false;
    {
        // The entry goes before its ID is free again, so a connection accepted meanwhile that
        // is handed the same ID finds no entry in its way.
        const juce::ScopedLock sl (connectionLock);
        // Comparing the stored pointer as well as the ID stops a processor holding a reused ID
        // from removing another connection's entry.
        known = id > 0 && updateConnections.contains (id) && updateConnections[id] == processor;
        if (known)
        {
            updateConnections.remove (id);
            connectionIDs.XreleaseID ((juce::uint32) id);
        }
    }
    if (! known)
    {
        xlogError ("XOrvaneService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
        return;
    }
    // By the time listeners run, the released ID may already belong to a newly accepted
    // connection.
    xforEachListener (controlListeners, [id] (XOrvaneControlCommandListener* l) { l->XUpdateTCPConnectionDisconnected (id); });
}

// Empty body: no message is filtered on any protocol.
void XOrvaneService::XcheckMessageFilter (XNetworkProtocol, void*, unsigned, bool*) {}

// Turns a source MAC segment into a device ID. It returns false for null text, for the runtime's
// own MAC text (so messages that name the runtime as their source are ignored), and for text that
// XconvertStringToMacAddress cannot parse. deviceID is written only on success.
bool XOrvaneService::xcheckUDPSourceMac (const juce::uint8* text, unsigned length, juce::uint64& deviceID)
{
    if (text == nullptr)
        return false;
    const juce::String own = xownMacText();
    // Exact byte comparison with the UTF-8 form of the runtime's own MAC text, so the lengths must
    // match and any difference in case or separators counts as a different sender.
    if ((int) length == own.getNumBytesAsUTF8() && std::memcmp (text, own.toRawUTF8(), length) == 0)
        return false;
    juce::uint8 mac[6];
    if (! XUtility::XconvertStringToMacAddress (bytesToText (text, length), mac))
        return false;
    deviceID = macToDeviceID (mac);
    return true;
}

// True when a destination MAC segment names the runtime: either its own MAC text exactly, or the
// system broadcast MAC string.
bool XOrvaneService::xaddressesRuntime (const juce::uint8* value, unsigned length) const
{
    if (value == nullptr)
        return false;
    const juce::String own = xownMacText();
    if ((int) length == own.getNumBytesAsUTF8() && std::memcmp (value, own.toRawUTF8(), length) == 0)
        return true;
    const auto& all = XOrvaneMessage::C_systemBroadcastMacString;
    // A value matches the broadcast string only if it is exactly 17 bytes long and those bytes
    // equal the first 17 bytes of the string.
    return length == 17 && std::memcmp (value, all.toRawUTF8(), 17) == 0;
}

// Makes sure an update connection to the device exists and gives it a first message. If the update
// client already has a connection for this device, IP and port, nothing is sent. Otherwise the DSP
// listeners supply the targets they want subscribed at startup. These go out as subscribe
// messages, the first through XsendStartupMessage and the rest in order. With no targets, the
// stored keep-alive bytes are sent instead, so a message still goes out on the connection.
void XOrvaneService::xcheckAndCreateUpdateTCPConnection (juce::uint64 deviceID, juce::String& ip, int updatePort)
{
    const auto client = clients.XgetUpdateClient();
    // A zero device ID or a missing update client is logged, and nothing is sent.
    if (deviceID == 0 || client == nullptr)
    {
        xlogError ("XOrvaneService::xcheckAndCreateUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        return;
    }
    if (client->XcheckTCPConnectionExists (deviceID, ip, updatePort))
        return;

    juce::Array<juce::String*> targets;
    // Every listener appends to the same array, so the targets of all listeners are combined into
    // one subscription.
    xforEachListener (dspListeners, [&] (XOrvaneDSPServiceListener* l) { l->XObtainStartupSubscriptionList ((juce::int64) deviceID, targets); });
    if (! targets.isEmpty())
    {
        juce::Array<XOrvaneSharedBytes> messages;
        xbuildTargetMessages (VelmarOrvaneCommandSubscribe, targets, messages);
        bool ok = client->XsendStartupMessage (deviceID, ip, updatePort, false, const_cast<void*> (messages[0]->getData()),
                                               (unsigned) messages[0]->getSize());
        // Because of ok &&, sending stops at the first failure; a single log line covers any
        // failed send.
        for (int n = 1; ok && n < messages.size(); ++n)
            ok = client->XsendMessage (deviceID, ip, updatePort, false, const_cast<void*> (messages[n]->getData()),
                                       (unsigned) messages[n]->getSize());
        if (! ok)
            xlogError ("XOrvaneService::xcheckAndCreateUpdateTCPConnection: Error sending initial startup subscription message");
        return;
    }
    // If no keep-alive bytes are loaded, this is logged the same way as a failed send.
    auto keepAlive = xload (keepAliveBytes);
    if (keepAlive == nullptr
        || ! client->XsendMessage (deviceID, ip, updatePort, false, const_cast<void*> (keepAlive->getData()), (unsigned) keepAlive->getSize()))
        xlogError ("XOrvaneService::xhandleDeviceInfoReplyMessage: Error connectin update TCP connection");
}

void XOrvaneService::xrunReset()
{
    // Each control listener is asked to carry out the device reset.
    xforEachListener (controlListeners, [] (XOrvaneControlCommandListener* l) { l->XProcessDeviceReset(); });
}

// Copies a prepared byte block into the reply buffer and sets *replySize to its byte count. The
// buffer grows when it is too short but never shrinks. A null or empty block gives a reply size of
// zero.
void XOrvaneService::xreplyWithBytes (const XOrvaneSharedBytes& bytes, juce::MemoryBlock& reply, unsigned* replySize)
{
    if (bytes == nullptr || bytes->getSize() == 0)
    {
        *replySize = 0;
        return;
    }
    if (reply.getSize() < bytes->getSize())
        reply.setSize (bytes->getSize());
    std::memcpy (reply.getData(), bytes->getData(), bytes->getSize());
    *replySize = (unsigned) bytes->getSize();
}

// Does the same for a built message: its build buffer and build length are copied, and a missing
// buffer or a zero length gives a reply size of zero.
void XOrvaneService::xreplyWith (const XOrvaneMessage& message, juce::MemoryBlock& reply, unsigned* replySize)
{
    const unsigned length = message.XgetBuildLength();
    if (message.XgetBuildBuffer() == nullptr || length == 0)
    {
        *replySize = 0;
        return;
    }
    if (reply.getSize() < length)
        reply.setSize (length);
    std::memcpy (reply.getData(), message.XgetBuildBuffer(), length);
    *replySize = length;
}

// Builds an Error message with one "/Int/Error" segment that holds the code as decimal text, so
// code 2 becomes the value "2", and copies it into the reply.
void XOrvaneService::xreplyError (int code, juce::MemoryBlock& reply, unsigned* replySize)
{
    XOrvaneNumericMessage error;
    error.XinitializeMessage (VelmarOrvaneCommandError);
    error.XaddSegment (VelmarOrvaneCommandError, "/Int/Error", juce::String (code));
    xreplyWith (error, reply, replySize);
}

// Entry point for requests on the runtime's TCP servers. A positive connectionID marks an update
// connection: its get, set, subscribe and similar targets go to XProcessUpdateTCPCommandTarget and
// no reply is written. Other connections get a reply built into reply, with *replySize holding its
// length. When *replySize stays 0, no reply is produced.
void XOrvaneService::XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                         juce::MemoryBlock& reply, unsigned* replySize, unsigned char*)
{
    // A caller that passes no replySize gets a local counter, so the helpers can always write
    // through the pointer.
    unsigned dummy = 0;
    if (replySize == nullptr)
        replySize = &dummy;
    *replySize = 0;
    // Clamping to the block's real size keeps the parsers from reading past the buffer.
    size = juce::jmin (size, (unsigned) message.getSize());
    auto* data = static_cast<juce::uint8*> (message.getData());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (data, size);
    // Messages whose command cannot be validated are logged and get no reply at all.
    if (command == VelmarOrvaneCommandNone)
    {
        xlogError ("XOrvaneService->XtcpMessageHandler: Invalid command. Skipping message");
        return;
    }

    switch (command)
    {
        case VelmarOrvaneCommandKeepAlive:
            // A keep-alive refreshes the heartbeat state and is answered with the preloaded status
            // keep-alive bytes.
            xupdateSystemHeartBeatAndKeepAliveMessage();
            xreplyWithBytes (xload (statusKeepAliveBytes), reply, replySize);
            return;

        case VelmarOrvaneCommandDevInfo:
        {
            // The request is parsed only to validate it. The answer is the preloaded device info,
            // whatever the request contains.
            XOrvaneStringMessage request;
            if (! request.XinterpretMessageBuffer (data, size))
            {
                xlogError ("XOrvaneService->XtcpMessageHandler: Error processing device info request message");
                xreplyError (0, reply, replySize);
                return;
            }
            xreplyWithBytes (xload (deviceInfoAnswerBytes), reply, replySize);
            return;
        }

        case VelmarOrvaneCommandProjectGroup:
            xhandleProjectGroup (message, size, reply, replySize);
            return;

        case VelmarOrvaneCommandGet: case VelmarOrvaneCommandGetStr: case VelmarOrvaneCommandSet: case VelmarOrvaneCommandSetStr:
        case VelmarOrvaneCommandSubscribe: case VelmarOrvaneCommandUnsubscribe: case VelmarOrvaneCommandUpdate:
        case VelmarOrvaneCommandUpdateStr: case VelmarOrvaneCommandUpload: case VelmarOrvaneCommandDownload:
        case VelmarOrvaneCommandLock: case VelmarOrvaneCommandUnlock: case VelmarOrvaneCommandRun:
        {
            // Two messages of the command's own type: one parses the request, the other starts as
            // Ok and collects what listeners write, and its result code decides the reply.
            auto request = XOrvaneMessage::XcreateMessageForCommand (command);
            auto answer = XOrvaneMessage::XcreateMessageForCommand (command);
            answer->XinitializeMessage (VelmarOrvaneCommandOk);
            const bool updateConnection = connectionID > 0;
            if (request->XinterpretMessageBuffer (data, size))
            {
                const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
                while (request->XinterpretNextSegment (t, tl, v, vl))
                {
                    auto* target = const_cast<juce::uint8*> (t);
                    auto* value = const_cast<juce::uint8*> (v);
                    // Internal "/Int/" targets are never passed to listeners. Only the TCP test
                    // target acts: it sets result code 0 so the test is answered with Ok. The
                    // check tl > 5 requires at least one byte after the prefix.
                    if (tl > 5 && std::memcmp (t, "/Int/", 5) == 0)
                    {
                        if (XOrvaneMessage::XdetermineTargetID (t, tl) == XTARGET_INT_TCP_TEST)
                            answer->XsetResultCode (0);
                        continue;
                    }
                    auto* replyMessage = answer.get();
                    // Update connections pass their connection ID and no reply message, while
                    // other connections let listeners write into the shared answer.
                    if (updateConnection)
                        xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l)
                                          { l->XProcessUpdateTCPCommandTarget (connectionID, command, target, tl, value, vl); });
                    else
                        xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l)
                                          { l->XProcessTCPCommandTarget (command, target, tl, value, vl, replyMessage); });
                }
            }
            // Update connections never receive a reply, and *replySize stays 0.
            if (updateConnection)
                return;
            // Any nonzero result code left by listeners turns the whole reply into an Error that
            // carries that code.
            if (answer->XgetResultCode() != 0)
            {
                xlogError ("XOrvaneService->XtcpMessageHandler: Error processing request message");
                xreplyError (answer->XgetResultCode(), reply, replySize);
                return;
            }
            xreplyWith (*answer, reply, replySize);
            return;
        }

        case VelmarOrvaneCommandGetFileInfo: case VelmarOrvaneCommandDeleteFile:
        case VelmarOrvaneCommandUploadFile: case VelmarOrvaneCommandDownloadFile:
            // File commands go through their own handler, which confines every file name to the
            // file request folder before any listener is called.
            xhandleFileRequest (command, message, size, reply, replySize);
            return;

        case VelmarOrvaneCommandReset:
        {
            // exchange lets only the first reset request start the thread. Later requests still
            // get Ok, and resetStarted also blocks the UDP reset path.
            if (! resetStarted.exchange (true))
            {
                // The thread's fields are set before startThread, so they are in place when the
                // thread begins.
                resetThread.delayMs = settings.resetDelayMs;
                resetThread.service = this;
                resetThread.startThread();
            }
            XOrvaneStringMessage ok;
            ok.XinitializeMessage (VelmarOrvaneCommandOk);
            xreplyWith (ok, reply, replySize);
            return;
        }

        default:
            xlogError ("XOrvaneService->XtcpMessageHandler: Unexpected Message Command for TCP:" + juce::String ((int) command));
            // Commands that are valid but not handled over TCP are answered with error code 2.
            xreplyError (2, reply, replySize);
            return;
    }
}

// Replaces the project group with the device IDs listed in the request. Only the first segment
// counts: it must parse, name a known target and carry a value. Otherwise, or for any target other
// than XTARGET_DEV_GROUP_ID, the reply is an Error with no code segment. On success both group
// maps are cleared and listeners are told to clear their group devices. The new IDs are then
// collected and sent to listeners in a single call.
void XOrvaneService::xhandleProjectGroup (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize)
{
    auto* data = static_cast<juce::uint8*> (message.getData());
    XOrvaneBinaryMessage request;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    // Starting at the target count, which lies past every valid target, makes a failed parse fail
    // the range check below.
    VelmarSystemTargetID targetID = XOrvaneMessage::C_systemTargetCount;
    bool ok = request.XinterpretMessageBuffer (data, size) && request.XinterpretNextSegment (t, tl, v, vl);
    if (ok)
        targetID = XOrvaneMessage::XdetermineTargetID (t, tl);
    if (! ok || targetID >= XOrvaneMessage::C_systemTargetCount || v == nullptr || vl == 0)
    {
        xlogError ("XOrvaneService->XtcpMessageHandler: Error processing project group setup message");
        XOrvaneNumericMessage error;
        error.XinitializeMessage (VelmarOrvaneCommandError);
        xreplyWith (error, reply, replySize);
        return;
    }
    if (targetID != XTARGET_DEV_GROUP_ID)
    {
        XOrvaneNumericMessage error;
        error.XinitializeMessage (VelmarOrvaneCommandError);
        xreplyWith (error, reply, replySize);
        return;
    }
    {
        const juce::ScopedLock sl (serviceLock);
        projectGroupAddresses.clear();
        projectGroupCountdowns.clear();
    }
    xforEachListener (controlListeners, [] (XOrvaneControlCommandListener* l) { l->XClearAllGroupDeviceRequest(); });

    const juce::uint64 own = XgetSystemDeviceID();
    juce::Array<juce::uint64> collected;
    // Bytes left over that do not fill 8 are ignored. For example, a 20-byte value yields two IDs,
    // read from offsets 0 and 8.
    for (unsigned offset = 0; offset + 8 <= vl; offset += 8)
    {
        juce::uint64 id = 0;
        // The most significant byte comes first: the bytes 00 00 11 22 33 44 55 66 give
        // 0x0000112233445566.
        for (unsigned k = 0; k < 8; ++k)
            id = (id << 8) | v[offset + k];
        const juce::ScopedLock sl (serviceLock);
        // The runtime's own ID is skipped. Since the maps were cleared above, contains only
        // removes duplicates within this request.
        if (id == own || projectGroupAddresses.contains ((juce::int64) id))
            continue;
        projectGroupAddresses.set ((juce::int64) id, juce::String());
        // The heartbeat handler overwrites this -1 with the offline tolerance once the device is
        // heard.
        projectGroupCountdowns.set ((juce::int64) id, -1);
        collected.add (id);
    }
    // When no new IDs are collected, listeners get no update call, only the clear above.
    if (! collected.isEmpty())
        xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l)
                          { l->XUpdateGroupDeviceRequest (collected.getRawDataPointer(), (unsigned) collected.size()); });
    XOrvaneBinaryMessage okReply;
    okReply.XinitializeMessage (VelmarOrvaneCommandOk);
    xreplyWith (okReply, reply, replySize);
}

// Maps a peer's file name to a file inside the request folder. The name must start with "/./" and
// have at least one more byte. The rest is resolved by XFileConfinement within fileRequestFolder,
// or within dataFolder when fileRequestFolder is empty. Any name failing these checks returns
// false.
bool XOrvaneService::XresolveRequestFile (const juce::uint8* name, unsigned length, juce::File& file)
{
    // Peers name files "/./" followed by a name relative to the file request folder.
    if (name == nullptr || length <= 3 || std::memcmp (name, "/./", 3) != 0)
        return false;
    // Makes sure the settings singleton is initialised before its folders are read.
    XSystemSetting::XguardInitialized();
    juce::String folder = XSystemSetting::C_Singleton.fileRequestFolder;
    if (folder.isEmpty())
        folder = XSystemSetting::C_Singleton.dataFolder;
    return XFileConfinement::XresolveInFolder (folder, name + 3, length - 3, file);
}

// Serves GetFileInfo, DeleteFile, UploadFile and DownloadFile from the first segment only. The
// name must resolve inside the request folder before any listener is called. Listeners fill the
// answer, and a result code of 1 turns it into an Error. Every error reply from this handler uses
// code 1.
void XOrvaneService::xhandleFileRequest (VelmarOrvaneCommandID command, juce::MemoryBlock& message, unsigned size,
                                         juce::MemoryBlock& reply, unsigned* replySize)
{
    auto* data = static_cast<juce::uint8*> (message.getData());
    auto request = XOrvaneMessage::XcreateMessageForCommand (command);
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (! request->XinterpretMessageBuffer (data, size) || ! request->XinterpretNextSegment (t, tl, v, vl))
    {
        xreplyError (1, reply, replySize);
        return;
    }
    auto* target = const_cast<juce::uint8*> (t);
    auto* value = const_cast<juce::uint8*> (v);
    // For upload and download the target carries a file range after the name.
    // XinterpretFileTargetInfo splits it into the name length and the info numbers, and a value
    // reported as chopped is refused.
    const bool piece = command == VelmarOrvaneCommandUploadFile || command == VelmarOrvaneCommandDownloadFile;
    unsigned nameLength = tl;
    juce::Array<unsigned> info;
    if (piece)
    {
        // The static cast assumes that upload and download commands create binary messages.
        auto* binary = static_cast<XOrvaneBinaryMessage*> (request.get());
        if (! XOrvaneMessage::XinterpretFileTargetInfo (t, tl, nameLength, info) || binary->XwasLastValueChopped())
        {
            xreplyError (1, reply, replySize);
            return;
        }
        // An upload's value length must equal info[1] - info[0], and info[2] may not exceed
        // C_maxRequestFileSize. For example, a range from 100 to 612 needs a value of exactly 512
        // bytes.
        if (command == VelmarOrvaneCommandUploadFile && (vl != info[1] - info[0] || info[2] > C_maxRequestFileSize))
        {
            xlogError ("XOrvaneService->XtcpMessageHandler: File piece length does not match its range. Refused");
            xreplyError (1, reply, replySize);
            return;
        }
    }
    juce::File file;
    // Only the name part, nameLength bytes long, is resolved; the range info after it is not part
    // of the path.
    if (! XresolveRequestFile (t, nameLength, file))
    {
        xlogError ("XOrvaneService->XtcpMessageHandler: File request outside the file request folder. Refused");
        xreplyError (1, reply, replySize);
        return;
    }

    auto answer = XOrvaneMessage::XcreateMessageForCommand (command);
    answer->XinitializeMessage (VelmarOrvaneCommandOk);
    auto* replyMessage = answer.get();
    // Info and delete listeners get the full target length. Upload and download listeners get the
    // name length plus the range info and the piece's bytes.
    xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l)
    {
        switch (command)
        {
            case VelmarOrvaneCommandGetFileInfo: l->XProcessFileInfoRequest (target, tl, replyMessage); break;
            case VelmarOrvaneCommandDeleteFile:  l->XProcessFileDeleteRequest (target, tl, replyMessage); break;
            case VelmarOrvaneCommandUploadFile:  l->XProcessFileUploadRequest (target, nameLength, value, vl, info, replyMessage); break;
            default:                             l->XProcessFileDownloadRequest (target, nameLength, value, vl, info, replyMessage); break;
        }
    });
    // A request left "not done" (nobody took it, or the file could not be opened, written or
    // deleted) is an error; the other codes keep their "Ok" reply.
    if (answer->XgetResultCode() == 1)
    {
        xreplyError (1, reply, replySize);
        return;
    }
    xreplyWith (*answer, reply, replySize);
}

// Dispatches UDP datagrams by command. Nothing is replied directly; the only answer, a Run test
// response, goes out as a broadcast.
void XOrvaneService::XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char*)
{
    size = juce::jmin (size, (unsigned) message.getSize());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (static_cast<const juce::uint8*> (message.getData()), size);
    switch (command)
    {
        case VelmarOrvaneCommandNone:
            xlogError ("XOrvaneService->XudpMessageHandler: Invalid command. Skipping message");
            return;
        case VelmarOrvaneCommandHeartBeat:   xhandleHeartBeat (message, size); return;
        case VelmarOrvaneCommandRun:         xhandleUdpRun (message, size); return;
        case VelmarOrvaneCommandReset:       xhandleUdpReset (message, size); return;
        case VelmarOrvaneCommandSetEthernet: xhandleUdpEthernet (message, size); return;
        default:
            xlogError ("XOrvaneService->XudpMessageHandler: Unexpected Message Command for UDP:" + juce::String ((int) command));
            return;
    }
}

// Processes a device heartbeat in up to three passes over one shared segment cursor. The first
// pass checks the first source MAC and stops at the first destination MAC, which must address the
// runtime; without one the heartbeat is dropped. The second pass reads status, IP and control
// port, and stops once all three are seen. The third pass, run only for unknown or refresh
// devices, reads the remaining IP settings and the model. So any field placed before the
// destination MAC is never read.
void XOrvaneService::xhandleHeartBeat (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    if (! m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        xlogError ("XOrvaneService->XudpMessageHandler: Error processing heartbeat message");
        return;
    }
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    juce::uint64 deviceID = 0;
    bool sourceChecked = false, destinationSeen = false;
    while (m.XinterpretNextSegment (t, tl, v, vl))
    {
        // Empty values are skipped in every pass, so they neither set flags nor fail checks.
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        // Once the first source MAC has been checked, later source MAC segments are ignored.
        if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
        {
            sourceChecked = true;
            if (! xcheckUDPSourceMac (v, vl, deviceID))
                return;
        }
        else if (id == XTARGET_INT_DEST_MAC)
        {
            if (! xaddressesRuntime (v, vl))
                return;
            destinationSeen = true;
            break;
        }
    }
    if (! destinationSeen)
        return;

    juce::int64 status = 0, announcedPort = 0;
    juce::String ip;
    bool haveStatus = false, haveIp = false, havePort = false;
    while (! (haveStatus && haveIp && havePort) && m.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        switch (XOrvaneMessage::XdetermineTargetID (t, tl))
        {
            case XTARGET_SYS_STATUS:    status = bytesToNumber (v, vl); haveStatus = true; break;
            case XTARGET_SYS_IP:        ip = bytesToText (v, vl); haveIp = true; break;
            case XTARGET_SYS_CTRL_PORT: announcedPort = bytesToNumber (v, vl); havePort = true; break;
            default: break;
        }
    }
    // deviceID stays 0 when no source MAC was accepted, so such heartbeats are dropped here, as
    // are those without an IP or port.
    if (deviceID == 0 || announcedPort == 0 || ip.isEmpty())
        return;
    // A port no connection can go to makes the announcement malformed: the device is ignored.
    if (! xcheckAnnouncedPort (deviceID, announcedPort, "XOrvaneService->XudpMessageHandler"))
        return;
    // The check above keeps the port between 1 and 65535, so the cast to int keeps its value.
    const int controlPort = (int) announcedPort;

    {
        XSystemSetting::XguardInitialized();
        const int tolerance = XSystemSetting::C_Singleton.offlineTorance;
        // A group member's countdown is reset to the offline tolerance on each of its heartbeats,
        // and its stored address follows the IP it announces.
        const juce::ScopedLock sl (serviceLock);
        if (projectGroupCountdowns.contains ((juce::int64) deviceID))
            projectGroupCountdowns.set ((juce::int64) deviceID, tolerance);
        if (projectGroupAddresses.contains ((juce::int64) deviceID) && projectGroupAddresses[(juce::int64) deviceID] != ip)
            projectGroupAddresses.set ((juce::int64) deviceID, ip);
    }
    // With the filter on, an empty list drops every device; otherwise only devices on the list go
    // on.
    if (deviceFilterOn)
    {
        const juce::ScopedLock sl (listenerLock);
        if (deviceFilterList.isEmpty() || ! deviceFilterList.contains (deviceID))
            return;
    }

    bool ignore = false, unknown = false, refresh = false;
    // Listeners set three shared flags: ignore stops processing here, unknown gets the device
    // announced as new, and refresh asks for fresh device info.
    xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XDeviceHeartBeatReceived (deviceID, ignore, unknown, refresh); });
    if (ignore)
        return;

    juce::String gateway, subnet, model;
    bool dhcp = false;
    if (unknown || refresh)
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0)
                continue;
            switch (XOrvaneMessage::XdetermineTargetID (t, tl))
            {
                case XTARGET_SYS_GATEWAY: gateway = bytesToText (v, vl); break;
                case XTARGET_SYS_SUBNET:  subnet = bytesToText (v, vl); break;
                case XTARGET_SYS_DHCP:    dhcp = isFlagOn (v, vl); break;
                case XTARGET_DEV_MODEL:   model = bytesToText (v, vl); break;
                default: break;
            }
        }
    if (unknown)
        xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l)
                          { l->XNewDeviceHeartBeatReceived (deviceID, model, ip, gateway, subnet, dhcp); });

    // The status is narrowed to unsigned, which keeps its low bits.
    const auto statusWord = (unsigned) status;
    const auto client = clients.XgetControlClient();
    // Device info is fetched over the control client only when all of these hold: refresh is set,
    // connections to heard devices are enabled, and no control connection to this device, IP and
    // port exists yet.
    if (refresh && openConnectionsToHeardDevices && client != nullptr && ! client->XcheckTCPConnectionExists (deviceID, ip, controlPort))
    {
        auto request = xload (deviceInfoRequestBytes);
        juce::MemoryBlock answer (1024);
        unsigned answerSize = 0;
        int result = -1;
        if (request != nullptr)
            result = client->XsendMessageAndGetReply (deviceID, ip, controlPort, false, const_cast<void*> (request->getData()),
                                                      (unsigned) request->getSize(), answer, answerSize);
        XOrvaneStringMessage info;
        // Only the first result bytes of the 1024-byte answer block are parsed.
        if (result > 0 && info.XinterpretMessageBuffer (static_cast<const juce::uint8*> (answer.getData()), (unsigned) result))
        {
            // After a successful reply, the online count is still updated below.
            xhandleDeviceInfoReplyMessage (info);
        }
        else
        {
            xlogError ("XOrvaneService::xhandleHeartBeatMessage: Error getting device info from device");
            // On failure, listeners get the heartbeat's IP settings and the online count before
            // returning, so the device keeps being tracked as online even when its info cannot be
            // fetched.
            xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l)
                              { l->XUpdateDeviceIPConfigAfterFailed (deviceID, ip, gateway, subnet, dhcp); });
            xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XupdateDeviceOnlineCount (deviceID, statusWord); });
            xlogError ("XOrvaneService->XudpMessageHandler: Error processing heartbeat message");
            return;
        }
    }
    xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XupdateDeviceOnlineCount (deviceID, statusWord); });
}

// Returns true for ports 1 through 65535. For any other value the device is added to
// devicesWithBadPorts and one log line is written, only the first time. Later bad ports from the
// same device return false without logging. Valid ports always pass, because the range check runs
// before the set is consulted.
bool XOrvaneService::xcheckAnnouncedPort (juce::uint64 deviceID, juce::int64 port, const char* operation)
{
    if (port >= 1 && port <= 65535)
        return true;
    {
        const juce::ScopedLock sl (badPortLock);
        if (devicesWithBadPorts.contains (deviceID))
            return false;
        devicesWithBadPorts.add (deviceID);
    }
    juce::String mac;
    // Shifting from 40 down to 0 prints the low 48 bits as six bytes, most significant first, with
    // a dash before every byte except the first. For example, 0x0000A1B2C3D4E5F6 prints as
    // "A1-B2-C3-D4-E5-F6".
    for (int shift = 40; shift >= 0; shift -= 8)
        mac << (shift < 40 ? "-" : "") << juce::String::toHexString ((int) ((deviceID >> shift) & 0xFF)).paddedLeft ('0', 2).toUpperCase();
    xlogError (juce::String (operation) + ": Invalid port " + juce::String (port) + " announced by device " + mac + ". Device ignored");
    return false;
}

// Handles a UDP Run message. A Run that carries the UDP test target from an accepted sender is
// answered with a broadcast Run: the runtime is the source, the sender is the destination, and the
// test response flag is set. A Run that carries only the test response, from an accepted sender,
// reports the test result to device listeners.
void XOrvaneService::xhandleUdpRun (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    if (! m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        xlogError ("XOrvaneService->XudpMessageHandler: Error processing UDP Run message");
        return;
    }
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    juce::uint64 deviceID = 0;
    juce::String senderMac;
    bool sourceChecked = false, senderAccepted = false, test = false, testResponse = false;
    while (m.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
        {
            sourceChecked = true;
            if (! xcheckUDPSourceMac (v, vl, deviceID))
                break;
            senderAccepted = true;
            // The sender's MAC is kept as text so the reply can be addressed to it.
            senderMac = bytesToText (v, vl);
        }
        else if (id == XTARGET_INT_DEST_MAC)
        {
            if (! xaddressesRuntime (v, vl))
                break;
        }
        else if (id == XTARGET_INT_UDP_TEST)
            test = true;
        else if (id == XTARGET_INT_UDP_TEST_RESP)
            testResponse = true;
    }
    if (test && senderAccepted)
    {
        XOrvaneStringMessage answer;
        answer.XinitializeMessage (VelmarOrvaneCommandRun);
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", xownMacText());
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", senderMac);
        answer.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTestResp", "1");
        // The answer goes out on every interface rather than to the sender's address.
        xudpSendBroadcastCommandToAllInterfaces (&answer);
    }
    else if (! test && testResponse && deviceID != 0)
    {
        xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XDeviceUDPTestResultReceived (deviceID); });
    }
}

// Starts a device reset from a UDP message that has an accepted source MAC and a destination
// addressing the runtime. Here listeners are called directly, without the delay thread the TCP
// path uses. Because both paths share resetStarted, the first reset from either one is the only
// reset.
void XOrvaneService::xhandleUdpReset (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    bool valid = false;
    if (m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::uint64 deviceID = 0;
        bool sourceChecked = false, destinationSeen = false;
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0)
                continue;
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            if (id == XTARGET_INT_SRC_MAC && ! sourceChecked)
            {
                sourceChecked = true;
                if (! xcheckUDPSourceMac (v, vl, deviceID))
                {
                    // Clearing the flag makes a rejected source mark the whole message as invalid
                    // below.
                    sourceChecked = false;
                    break;
                }
            }
            else if (id == XTARGET_INT_DEST_MAC)
            {
                if (! xaddressesRuntime (v, vl))
                    break;
                destinationSeen = true;
            }
        }
        valid = sourceChecked && destinationSeen;
    }
    if (valid)
    {
        if (! resetStarted.exchange (true))
            xforEachListener (controlListeners, [] (XOrvaneControlCommandListener* l) { l->XProcessDeviceReset(); });
        return;
    }
    // Once a reset has started, invalid reset messages are dropped without logging.
    if (! resetStarted)
        xlogError ("XOrvaneService->XudpMessageHandler: Error processing UDP device reset message");
}

// Applies Ethernet settings sent over UDP. The message needs an accepted source MAC and a
// destination addressing the runtime. Every IP, gateway, subnet and DNS value it carries must
// parse as an address. Any failure stops the scan, and nothing is applied.
void XOrvaneService::xhandleUdpEthernet (juce::MemoryBlock& message, unsigned size)
{
    XOrvaneStringMessage m;
    bool ok = false;
    // Zeroed arrays are what the listener receives for any address the message does not carry, and
    // DHCP defaults to on.
    juce::uint8 ip[4] = {}, gateway[4] = {}, subnet[4] = {}, dns[4] = {};
    bool dhcp = true;
    if (m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (message.getData()), size))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::uint64 deviceID = 0;
        bool sourceChecked = false, destinationSeen = false, failed = false;
        while (! failed && m.XinterpretNextSegment (t, tl, v, vl))
        {
            if (v == nullptr || vl == 0)
                continue;
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            switch (id)
            {
                case XTARGET_INT_SRC_MAC:
                    if (! sourceChecked)
                    {
                        sourceChecked = true;
                        if (! xcheckUDPSourceMac (v, vl, deviceID))
                            failed = true;
                    }
                    break;
                case XTARGET_INT_DEST_MAC:
                    if (! xaddressesRuntime (v, vl))
                        failed = true;
                    else
                        destinationSeen = true;
                    break;
                case XTARGET_SYS_IP:      failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), ip); break;
                case XTARGET_SYS_GATEWAY: failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), gateway); break;
                case XTARGET_SYS_SUBNET:  failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), subnet); break;
                case XTARGET_SYS_DNS_IP:  failed = ! XUtility::XconvertStringToIPAddress (bytesToText (v, vl), dns); break;
                case XTARGET_SYS_DHCP:    dhcp = isFlagOn (v, vl); break;
                default: break;
            }
        }
        ok = ! failed && sourceChecked && destinationSeen;
    }
    if (! ok)
    {
        xlogError ("XOrvaneService->XudpMessageHandler: Error processing UDP device ethernet setup message");
        return;
    }
    xforEachListener (controlListeners, [&] (XOrvaneControlCommandListener* l) { l->XProcessDeviceEthernetSetup (ip, gateway, subnet, dhcp, dns); });
}

void XOrvaneService::ClientAdapter::XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int, juce::MemoryBlock& message, unsigned size)
{
    // Forwards to the shared handler, passing the adapter's own fixed fromControl flag.
    service.xclientMessageHandler (deviceID, ip, message, size, fromControl);
}

void XOrvaneService::XorvaneMessageHandler (juce::uint64 deviceID, juce::String& ip, int port, juce::MemoryBlock& message, unsigned size)
{
    // When the service itself is the handler, a message counts as coming from control when it
    // arrived on the device control port.
    xclientMessageHandler (deviceID, ip, message, size, port == settings.deviceControlPort);
}

// Handles messages that devices send on client connections. For an update, device listeners are
// first called for the device, then each value is delivered to the DSP listeners. A keep-alive is
// used only when it comes from the control connection: it carries the update port and status, and
// each status segment may open the update connection. Any other valid command is logged and
// dropped.
void XOrvaneService::xclientMessageHandler (juce::uint64 deviceID, juce::String& ip, juce::MemoryBlock& message, unsigned size, bool fromControl)
{
    size = juce::jmin (size, (unsigned) message.getSize());
    auto* data = static_cast<const juce::uint8*> (message.getData());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (data, size);
    if (command == VelmarOrvaneCommandNone)
    {
        xlogError ("XOrvaneService->XorvaneMessageHandler: Invalid command. Skipping message");
        return;
    }
    if (command == VelmarOrvaneCommandUpdate || command == VelmarOrvaneCommandUpdateStr)
    {
        auto m = XOrvaneMessage::XcreateMessageForCommand (command);
        if (! m->XinterpretMessageBuffer (data, size))
            return;
        xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XDeviceCheckDSPAllowUpdate (deviceID); });
        xdeliverValues (deviceID, *m);
        return;
    }
    if (command == VelmarOrvaneCommandKeepAlive)
    {
        if (! fromControl)
            return;
        XOrvaneNumericMessage m;
        if (! m.XinterpretMessageBuffer (data, size))
            return;
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        juce::int64 updatePort = 0;
        // The update port is used only if its segment comes before the status segment; otherwise 0
        // is passed on.
        while (m.XinterpretNextSegment (t, tl, v, vl))
        {
            const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
            if (id == XTARGET_SYS_UPDATE_PORT)
                updatePort = bytesToNumber (v, vl);
            else if (id == XTARGET_SYS_STATUS)
            {
                // A status with bit 0x20 set skips the connection attempt for that segment.
                if (v != nullptr && vl > 0 && (bytesToNumber (v, vl) & 0x20) != 0)
                    continue;
                // An update port of 0 skips the range check and is passed on unchanged.
                if (updatePort != 0 && ! xcheckAnnouncedPort (deviceID, updatePort, "XOrvaneService->XorvaneMessageHandler"))
                    return;
                // A copy is passed because the callee takes a non-const reference.
                juce::String address (ip);
                xcheckAndCreateUpdateTCPConnection (deviceID, address, (int) updatePort);
            }
        }
        return;
    }
    xlogError ("XOrvaneService->XorvaneMessageHandler: Error Invalid message command detected. Command:" + juce::String ((int) command));
}

// Passes each segment of an update message to the DSP listeners as a target hash plus the value
// text, walking a snapshot of the listener list in reverse. dspListenerRemovals counts removals.
// While it still equals the value seen with the snapshot, listeners are called without locking;
// once it differs, each listener is checked against the live list under listenerLock and skipped
// if it was removed.
void XOrvaneService::xdeliverValues (juce::uint64 deviceID, XOrvaneMessage& answer)
{
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    juce::Array<XOrvaneDSPServiceListener*> snapshot;
    int removals = 0;
    {
        const juce::ScopedLock sl (listenerLock);
        snapshot = dspListeners;
        removals = dspListenerRemovals;
    }
    juce::String value;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        // The hash is computed once per segment and shared by every listener.
        const juce::int64 hash = XOrvaneMessage::XcomputeTargetHash (t, tl);
        value = bytesToText (v, vl);
        for (int n = snapshot.size(); --n >= 0;)
        {
            // A listener removed meanwhile is skipped; membership is looked up only after a removal.
            if (dspListenerRemovals.load() != removals)
            {
                const juce::ScopedLock sl (listenerLock);
                if (! dspListeners.contains (snapshot.getUnchecked (n)))
                    continue;
            }
            snapshot.getUnchecked (n)->XDSPOrvaneDataUpdated ((juce::int64) deviceID, hash, value);
        }
    }
}

// Builds an XOrvaneDeviceID from a device info reply and reports it. The source and destination
// MACs are each checked only at their first occurrence, and a rejected one stops the scan. Other
// segments fill identity fields; addresses that fail to parse are ignored. The reply is used only
// if it addressed the runtime and supplied a device ID, an IP and both ports.
void XOrvaneService::xhandleDeviceInfoReplyMessage (XOrvaneMessage& reply)
{
    XOrvaneDeviceID identity;
    juce::uint64 deviceID = 0;
    juce::int64 controlPort = 0, updatePort = 0;
    juce::String ip;
    bool sourceChecked = false, destinationChecked = false, addressed = false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (reply.XinterpretNextSegment (t, tl, v, vl))
    {
        if (v == nullptr || vl == 0)
            continue;
        const auto id = XOrvaneMessage::XdetermineTargetID (t, tl);
        const juce::String text = bytesToText (v, vl);
        if (id == XTARGET_INT_SRC_MAC)
        {
            if (! sourceChecked)
            {
                sourceChecked = true;
                if (! xcheckUDPSourceMac (v, vl, deviceID))
                    break;
            }
            continue;
        }
        if (id == XTARGET_INT_DEST_MAC)
        {
            if (! destinationChecked)
            {
                destinationChecked = true;
                if (! xaddressesRuntime (v, vl))
                    break;
                addressed = true;
            }
            continue;
        }
        // Scratch buffer sized for a MAC; IP conversions use only its first four bytes.
        juce::uint8 bytes[6];
        switch (id)
        {
            case XTARGET_SYS_IP:
                ip = text;
                if (XUtility::XconvertStringToIPAddress (text, bytes))
                {
                    std::memcpy (identity.ip, bytes, 4);
                    identity.ipText = XUtility::XconvertIpAddressToString (identity.ip);
                    identity.XsetDeviceSubnetMask (identity.subnetMask);
                }
                break;
            case XTARGET_SYS_GATEWAY: if (XUtility::XconvertStringToIPAddress (text, bytes)) std::memcpy (identity.gateway, bytes, 4); break;
            case XTARGET_SYS_SUBNET:  if (XUtility::XconvertStringToIPAddress (text, bytes)) identity.XsetDeviceSubnetMask (bytes); break;
            case XTARGET_SYS_DHCP:    identity.dhcp = isFlagOn (v, vl) ? 1 : 0; break;
            case XTARGET_SYS_CTRL_PORT:
                controlPort = bytesToNumber (v, vl);
                if (controlPort != 0)
                    identity.controlPort = (juce::uint32) controlPort;
                break;
            case XTARGET_SYS_UPDATE_PORT:
                updatePort = bytesToNumber (v, vl);
                if (updatePort != 0)
                    identity.updatePort = (juce::uint32) updatePort;
                break;
            case XTARGET_SYS_MAC:
                if (XUtility::XconvertStringToMacAddress (text, bytes))
                {
                    std::memcpy (identity.mac, bytes, 6);
                    // A MAC segment replaces the ID taken from the source MAC, so the reported
                    // device ID follows the device's own MAC field.
                    deviceID = identity.deviceID = macToDeviceID (bytes);
                }
                break;
            case XTARGET_SYS_VERSION:     identity.version = text; break;
            case XTARGET_SYS_DANTE1_MAC:  if (XUtility::XconvertStringToMacAddress (text, bytes)) std::memcpy (identity.dante1Mac, bytes, 6); break;
            case XTARGET_SYS_DANTE2_MAC:  if (XUtility::XconvertStringToMacAddress (text, bytes)) std::memcpy (identity.dante2Mac, bytes, 6); break;
            case XTARGET_SYS_TIME_ZONE:   identity.timeZone = text; break;
            case XTARGET_SYS_NTP_ENABLE:  identity.ntp = isFlagOn (v, vl); break;
            case XTARGET_SYS_DNS_IP:      if (XUtility::XconvertStringToIPAddress (text, bytes)) std::memcpy (identity.dnsServer, bytes, 4); break;
            case XTARGET_DEV_MODEL:       identity.modelName = text; break;
            case XTARGET_DEV_NAME:        identity.name = text; break;
            case XTARGET_DEV_PASSWORD:    identity.devicePassword = text; break;
            case XTARGET_DEV_SAMPLING_RATE: identity.samplingRate = (juce::int32) bytesToNumber (v, vl); break;
            case XTARGET_DEV_CARD_ID_DANTE: identity.danteCardType = (juce::int32) bytesToNumber (v, vl); break;
            case XTARGET_DEV_MAIN_BOARD_VERSION: identity.mainVersion = text; break;
            default:
                // Card IDs and card versions map to slot indices by their offset from the first
                // slot target. IDs past C_numCardSlots slots are ignored.
                if (id >= XTARGET_DEV_CARD_ID_1 && id < XTARGET_DEV_CARD_ID_1 + XOrvaneDeviceID::C_numCardSlots)
                    identity.slotCards[id - XTARGET_DEV_CARD_ID_1] = (juce::int32) bytesToNumber (v, vl);
                else if (id >= XTARGET_DEV_CARD_VERSION_1 && id < XTARGET_DEV_CARD_VERSION_1 + XOrvaneDeviceID::C_numCardSlots)
                    identity.cardVersions[id - XTARGET_DEV_CARD_VERSION_1] = text;
                break;
        }
    }
    if (! addressed || deviceID == 0 || controlPort == 0 || updatePort == 0 || ip.isEmpty())
        return;
    // Both ports must fall within 1 to 65535, and a bad port is logged once per device.
    for (auto port : { controlPort, updatePort })
        if (! xcheckAnnouncedPort (deviceID, port, "XOrvaneService->xhandleDeviceInfoReplyMessage"))
            return;
    xforEachListener (deviceListeners, [&] (XOrvaneDeviceServiceListener* l) { l->XDeviceInfoReceived (deviceID, &identity, true); });
    // The update connection is set up only after listeners have received the identity.
    xcheckAndCreateUpdateTCPConnection (deviceID, ip, (int) updatePort);
}
