/*
 * Answers the TCP requests of peers. Each message's command is validated first; keep-alive and
 * device info requests are then answered from the bytes XOrvaneOwnMessages has prepared. Parameter
 * commands are passed target by target to the control listeners through XcallReverse, project
 * group and file requests are checked here before the listeners are told, and a reset is
 * scheduled. Every reply is copied into the caller's reply block, which is grown when too small,
 * and *replySize gets its length; a size of 0 means nothing is sent back.
 */
#include "protocols/orvane/XOrvaneRequestServer.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include <cstring>

XOrvaneRequestServer::XOrvaneRequestServer (const XOrvaneServiceSettings& s, XOrvaneOwnMessages& own,
                                            XSharedListenerList<XOrvaneControlCommandListener>& control, XOrvaneProjectGroup& group,
                                            XOrvaneDeviceReset& r)
    : settings (s), ownMessages (own), controlListeners (control), projectGroup (group), reset (r)
{
}

// Null or empty bytes give no reply; the block only ever grows, so bytes past replySize may hold
// older data.
void XOrvaneRequestServer::xreplyWithBytes (const XOrvaneSharedBytes& bytes, juce::MemoryBlock& reply, unsigned* replySize)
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

void XOrvaneRequestServer::xreplyWith (const XOrvaneMessage& message, juce::MemoryBlock& reply, unsigned* replySize)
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

// Error reply carrying the code as the value of /Int/Error.
void XOrvaneRequestServer::xreplyError (int code, juce::MemoryBlock& reply, unsigned* replySize)
{
    XOrvaneNumericMessage error;
    error.XinitializeMessage (VelmarOrvaneCommandError);
    error.XaddSegment (VelmarOrvaneCommandError, "/Int/Error", juce::String (code));
    xreplyWith (error, reply, replySize);
}

void XOrvaneRequestServer::XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                                         juce::MemoryBlock& reply, unsigned* replySize)
{
    // A null replySize is pointed at a local, so the handlers below can always write through it.
    unsigned dummy = 0;
    if (replySize == nullptr)
        replySize = &dummy;
    *replySize = 0;
    // The claimed size is capped at the block's size, so parsing reads only bytes the block holds.
    size = juce::jmin (size, (unsigned) message.getSize());
    auto* data = static_cast<juce::uint8*> (message.getData());
    const auto command = XOrvaneMessage::XobtainValidateCommandID (data, size);
    if (command == VelmarOrvaneCommandNone)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XtcpMessageHandler: Invalid command. Skipping message");
        return;
    }

    switch (command)
    {
        // The status keep-alive is refreshed before replying, so the reply carries the current
        // identity; the rebuild is skipped when nothing has changed.
        case VelmarOrvaneCommandKeepAlive:
            ownMessages.XupdateHeartBeatAndKeepAlive();
            xreplyWithBytes (ownMessages.XgetStatusKeepAlive(), reply, replySize);
            return;

        case VelmarOrvaneCommandDevInfo:
        {
            // The request is parsed only to check it: a valid one gets the prepared answer
            // whatever it asks for, and an invalid one gets error code 0.
            XOrvaneStringMessage request;
            if (! request.XinterpretMessageBuffer (data, size))
            {
                XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XtcpMessageHandler: Error processing device info request message");
                xreplyError (0, reply, replySize);
                return;
            }
            xreplyWithBytes (ownMessages.XgetDeviceInfoAnswer(), reply, replySize);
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
            // The answer has the request's message type and starts as Ok; listeners add to it or
            // set its result code.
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
                    // Targets that start with "/Int/" and are longer than it are handled here and
                    // never reach the listeners; of these, only the TCP test target sets result
                    // code 0.
                    if (tl > 5 && std::memcmp (t, "/Int/", 5) == 0)
                    {
                        if (XOrvaneMessage::XdetermineTargetID (t, tl) == XTARGET_INT_TCP_TEST)
                            answer->XsetResultCode (0);
                        continue;
                    }
                    auto* replyMessage = answer.get();
                    // Requests on an update connection, those with a positive connection ID, give
                    // the listeners the connection ID instead of the answer, and nothing is
                    // returned to the peer.
                    if (updateConnection)
                        controlListeners.XcallReverse ([&] (XOrvaneControlCommandListener& l)
                                          { l.XProcessUpdateTCPCommandTarget (connectionID, command, target, tl, value, vl); });
                    else
                        controlListeners.XcallReverse ([&] (XOrvaneControlCommandListener& l)
                                          { l.XProcessTCPCommandTarget (command, target, tl, value, vl, replyMessage); });
                }
            }
            if (updateConnection)
                return;
            // A non-zero result code on the answer is turned into an error reply with that code.
            if (answer->XgetResultCode() != 0)
            {
                XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XtcpMessageHandler: Error processing request message");
                xreplyError (answer->XgetResultCode(), reply, replySize);
                return;
            }
            xreplyWith (*answer, reply, replySize);
            return;
        }

        case VelmarOrvaneCommandGetFileInfo: case VelmarOrvaneCommandDeleteFile:
        case VelmarOrvaneCommandUploadFile: case VelmarOrvaneCommandDownloadFile:
            xhandleFileRequest (command, message, size, reply, replySize);
            return;

        case VelmarOrvaneCommandReset:
        {
            // The reset is only scheduled after settings.resetDelayMs, and the Ok reply is
            // returned at once.
            reset.XstartDelayed (settings.resetDelayMs);
            XOrvaneStringMessage ok;
            ok.XinitializeMessage (VelmarOrvaneCommandOk);
            xreplyWith (ok, reply, replySize);
            return;
        }

        default:
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XtcpMessageHandler: Unexpected Message Command for TCP:" + juce::String ((int) command));
            // Commands that are valid but not served over TCP get error code 2.
            xreplyError (2, reply, replySize);
            return;
    }
}

// Takes the first segment of a binary message. An unparsable message, an unknown target or an
// empty value gets an error reply without a code, and so does any known target other than the
// group ID.
void XOrvaneRequestServer::xhandleProjectGroup (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize)
{
    auto* data = static_cast<juce::uint8*> (message.getData());
    XOrvaneBinaryMessage request;
    const juce::uint8* t = nullptr; const juce::uint8* v = nullptr; unsigned tl = 0, vl = 0;
    VelmarSystemTargetID targetID = XOrvaneMessage::C_systemTargetCount;
    bool ok = request.XinterpretMessageBuffer (data, size) && request.XinterpretNextSegment (t, tl, v, vl);
    if (ok)
        targetID = XOrvaneMessage::XdetermineTargetID (t, tl);
    if (! ok || targetID >= XOrvaneMessage::C_systemTargetCount || v == nullptr || vl == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XtcpMessageHandler: Error processing project group setup message");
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
    // The group and the listeners' group are both cleared before the new members are added, so
    // each message replaces the whole group.
    projectGroup.Xclear();
    controlListeners.XcallReverse ([] (XOrvaneControlCommandListener& l) { l.XClearAllGroupDeviceRequest(); });

    const juce::uint64 own = ownMessages.XgetSystemDeviceID();
    juce::Array<juce::uint64> collected;
    // The value is read as 8-byte big-endian IDs, and trailing bytes that do not fill 8 are
    // ignored. Example: vl 20 gives two IDs from bytes 0-7 and 8-15 and drops bytes 16-19; the
    // bytes 00 00 00 00 00 00 01 02 give ID 258.
    for (unsigned offset = 0; offset + 8 <= vl; offset += 8)
    {
        juce::uint64 id = 0;
        for (unsigned k = 0; k < 8; ++k)
            id = (id << 8) | v[offset + k];
        // The runtime's own ID and duplicates are skipped, so listeners hear of each new member
        // once.
        if (id != own && projectGroup.XaddMember (id))
            collected.add (id);
    }
    // Listeners are told only when at least one member was added; the reply is Ok either way.
    if (! collected.isEmpty())
        controlListeners.XcallReverse ([&] (XOrvaneControlCommandListener& l)
                          { l.XUpdateGroupDeviceRequest (collected.getRawDataPointer(), (unsigned) collected.size()); });
    XOrvaneBinaryMessage okReply;
    okReply.XinitializeMessage (VelmarOrvaneCommandOk);
    xreplyWith (okReply, reply, replySize);
}

// A name of just "/./" or shorter is refused, so at least one byte follows the prefix.
bool XOrvaneRequestServer::XresolveRequestFile (const juce::uint8* name, unsigned length, juce::File& file)
{
    // Peers name files "/./" followed by a name relative to the file request folder.
    if (name == nullptr || length <= 3 || std::memcmp (name, "/./", 3) != 0)
        return false;
    // Settings are made ready before the folder is read; with no file request folder set, the data
    // folder is used.
    XSystemSetting::XguardInitialized();
    juce::String folder = XSystemSetting::C_Singleton.fileRequestFolder;
    if (folder.isEmpty())
        folder = XSystemSetting::C_Singleton.dataFolder;
    // Example: "/./a.wav" with length 8 passes the 5 bytes of a.wav to XresolveInFolder.
    return XFileConfinement::XresolveInFolder (folder, name + 3, length - 3, file);
}

// Every failure here answers error code 1: an unparsable request, bad piece information, an upload
// piece whose length differs from its range, a name outside the folder, or a listener that left
// result code 1.
void XOrvaneRequestServer::xhandleFileRequest (VelmarOrvaneCommandID command, juce::MemoryBlock& message, unsigned size,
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
    const bool piece = command == VelmarOrvaneCommandUploadFile || command == VelmarOrvaneCommandDownloadFile;
    unsigned nameLength = tl;
    juce::Array<unsigned> info;
    if (piece)
    {
        // For piece commands the target also carries range information: nameLength is set to the
        // name part, info receives the numbers, and a value chopped during parsing is refused.
        auto* binary = static_cast<XOrvaneBinaryMessage*> (request.get());
        if (! XOrvaneMessage::XinterpretFileTargetInfo (t, tl, nameLength, info) || binary->XwasLastValueChopped())
        {
            xreplyError (1, reply, replySize);
            return;
        }
        // An upload piece must be exactly info[1] - info[0] bytes long, and info[2] must not
        // exceed C_maxRequestFileSize. Example: info 100, 612, 4096 needs a value of 512 bytes.
        if (command == VelmarOrvaneCommandUploadFile && (vl != info[1] - info[0] || info[2] > C_maxRequestFileSize))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XtcpMessageHandler: File piece length does not match its range. Refused");
            xreplyError (1, reply, replySize);
            return;
        }
    }
    // The resolved file only decides whether the request goes on; the listeners get the raw target
    // and the name length.
    juce::File file;
    if (! XresolveRequestFile (t, nameLength, file))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XtcpMessageHandler: File request outside the file request folder. Refused");
        xreplyError (1, reply, replySize);
        return;
    }

    auto answer = XOrvaneMessage::XcreateMessageForCommand (command);
    answer->XinitializeMessage (VelmarOrvaneCommandOk);
    auto* replyMessage = answer.get();
    controlListeners.XcallReverse ([&] (XOrvaneControlCommandListener& l)
    {
        switch (command)
        {
            case VelmarOrvaneCommandGetFileInfo: l.XProcessFileInfoRequest (target, tl, replyMessage); break;
            case VelmarOrvaneCommandDeleteFile:  l.XProcessFileDeleteRequest (target, tl, replyMessage); break;
            case VelmarOrvaneCommandUploadFile:  l.XProcessFileUploadRequest (target, nameLength, value, vl, info, replyMessage); break;
            default:                             l.XProcessFileDownloadRequest (target, nameLength, value, vl, info, replyMessage); break;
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
