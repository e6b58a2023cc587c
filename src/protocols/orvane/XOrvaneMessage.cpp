/*
 * Builds outgoing newer-family messages and walks received ones, sharing command and target tables
 * that XbuildTables fills once for all instances. A message to send starts with
 * XinitializeMessage, or XresetMessage when reused, and then takes XaddSegment calls; each
 * subclass's xwriteData frames a value and ends it with the stop byte. Reading starts with
 * XinterpretMessageBuffer, which checks the frame and skips an optional "<id>", and then takes
 * repeated XinterpretNextSegment calls; each subclass's xreadData finds where its value ends.
 * Binary values go through a masked zero-removing code, XencodeBuffer and XdecodeBuffer, so a
 * value can hold any byte.
 */
#include "protocols/orvane/XOrvaneMessage.h"
#include "protocols/orvane/XOrvaneTargetTable.h"
#include "protocols/orvane/XOrvaneFileTarget.h"
#include "foundation/XLogger.h"
#include "network/XNetworkFraming.h"
#include <cstring>
#include <mutex>
#include <cstdlib>

// Indexed by VelmarOrvaneCommandID; "*" fills the None slot, and XobtainValidateCommandID starts
// matching at index 1, so "*" is never recognised.
const char* const XOrvaneMessage::C_protocolCommand[VelmarOrvaneCommandCount] = {
    "*", "Ok", "Error", "KeepAlive", "DevInfo", "HeartBeat", "ProjectGroup", "Get", "GetStr", "Set", "SetStr",
    "Subscribe", "Unsubscribe", "Update", "UpdateStr", "Upload", "Download", "GetFileInfo", "UploadFile",
    "DownloadFile", "DeleteFile", "Lock", "Unlock", "Run", "Reset", "SetEthernet"
};

// Message kind for each command, used by XcreateMessageForCommand; Ok maps to numeric here,
// although all three kinds accept Ok in their validation.
const VelmarOrvaneMessageType XOrvaneMessage::C_protocolCommandMsgType[VelmarOrvaneCommandCount] = {
    VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric,
    VelmarOrvaneMessageString,  VelmarOrvaneMessageString,  VelmarOrvaneMessageBinary,  VelmarOrvaneMessageNumeric,
    VelmarOrvaneMessageString,  VelmarOrvaneMessageNumeric, VelmarOrvaneMessageString,  VelmarOrvaneMessageNumeric,
    VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric, VelmarOrvaneMessageString,  VelmarOrvaneMessageBinary,
    VelmarOrvaneMessageBinary,  VelmarOrvaneMessageString,  VelmarOrvaneMessageBinary,  VelmarOrvaneMessageBinary,
    VelmarOrvaneMessageString,  VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric, VelmarOrvaneMessageString,
    VelmarOrvaneMessageString,  VelmarOrvaneMessageString
};

// Byte lengths of the command words; they stay zero until XbuildTables runs, so every reader calls
// XbuildTables first.
juce::int8 XOrvaneMessage::C_protocolCommandSize[VelmarOrvaneCommandCount] {};
juce::StringArray XOrvaneMessage::C_systemTargetString;
juce::int8 XOrvaneMessage::C_systemTargetSize[XOrvaneMessage::C_systemTargetCount] {};
// Maps the 64-bit hash of a target's text to its row; set() replaces an existing key, so if two
// rows had equal hashes the later row would win.
juce::HashMap<juce::int64, VelmarSystemTargetID> XOrvaneMessage::C_systemTargetHashMap (101);
std::atomic<bool> XOrvaneMessage::C_protocolInitialized { false };
const juce::String XOrvaneMessage::C_systemBroadcastMacString ("00-00-00-00-00-00");

// The build loop reads XOrvaneTargetTable::C_systemTarget[n] for every n below
// C_systemTargetCount, so both sizes must agree.
static_assert (XOrvaneTargetTable::C_rowCount == XOrvaneMessage::C_systemTargetCount, "target table size");

namespace
{
    constexpr juce::uint8 startByte = XNetworkFraming::C_orvaneStartByte;
    constexpr juce::uint8 stopByte = XNetworkFraming::C_orvaneStopByte;
    constexpr juce::uint8 wordSeparator = 0x20;
    // Every byte of an encoded binary value is XORed with this, so none of them is the stop byte.
    constexpr juce::uint8 binaryMask = 0x0D;

    // Lets the command word literals be appended with the byte-based xappend.
    const juce::uint8* textBytes (const char* text) { return reinterpret_cast<const juce::uint8*> (text); }
}

XOrvaneMessage::~XOrvaneMessage() = default;

void XOrvaneMessage::XbuildTables()
{
    // Built once, by whichever thread comes first; every other caller waits for it and then
    // sees the complete tables.
    static std::once_flag built;
    std::call_once (built, []
    {
        C_systemTargetHashMap.clear();
        for (int n = 0; n < VelmarOrvaneCommandCount; ++n)
            C_protocolCommandSize[n] = (juce::int8) std::strlen (C_protocolCommand[n]);

        C_systemTargetString.clear();
        for (int n = 0; n < C_systemTargetCount; ++n)
        {
            const char* text = XOrvaneTargetTable::C_systemTarget[n];
            C_systemTargetString.add (text);
            C_systemTargetSize[n] = (juce::int8) std::strlen (text);
            // Keyed by hashCode64 of the text, while XdetermineTargetID hashes the received bytes
            // with XcomputeTargetHash; both must give the same value for a lookup to hit.
            C_systemTargetHashMap.set (C_systemTargetString[n].hashCode64(), n);
        }
        // Set last, inside the once-block, so a true value means every table is already filled.
        C_protocolInitialized = true;
    });
}

std::unique_ptr<XOrvaneMessage> XOrvaneMessage::XcreateMessage (VelmarOrvaneMessageType type)
{
    switch (type)
    {
        case VelmarOrvaneMessageString: return std::make_unique<XOrvaneStringMessage>();
        case VelmarOrvaneMessageBinary: return std::make_unique<XOrvaneBinaryMessage>();
        // Any value that is not string or binary falls through to a numeric message.
        case VelmarOrvaneMessageNumeric:
        default:                        return std::make_unique<XOrvaneNumericMessage>();
    }
}

std::unique_ptr<XOrvaneMessage> XOrvaneMessage::XcreateMessageForCommand (VelmarOrvaneCommandID c)
{
    // None and out-of-range values also produce a numeric message, rather than indexing past
    // C_protocolCommandMsgType.
    if (c <= VelmarOrvaneCommandNone || c >= VelmarOrvaneCommandCount)
        return XcreateMessage (VelmarOrvaneMessageNumeric);
    return XcreateMessage (C_protocolCommandMsgType[c]);
}

void XOrvaneMessage::xgrow (unsigned needed)
{
    if (needed <= buildCapacity)
        return;
    // Rounds up to a multiple of 128: needing 130 bytes gives 256. Only the first buildLength
    // bytes are carried over to the new block.
    const unsigned capacity = ((needed + 127u) / 128u) * 128u;
    juce::HeapBlock<juce::uint8> grown (capacity);
    if (buildBuffer != nullptr && buildLength > 0)
        std::memcpy (grown.get(), buildBuffer.get(), buildLength);
    buildBuffer.swapWith (grown);
    buildCapacity = capacity;
}

void XOrvaneMessage::xappend (const juce::uint8* data, unsigned length)
{
    xgrow (buildLength + length);
    if (length > 0 && data != nullptr)
        std::memcpy (buildBuffer.get() + buildLength, data, length);
    buildLength += length;
}

void XOrvaneMessage::xappendByte (juce::uint8 byte)
{
    xappend (&byte, 1);
}

// Produces the empty frame: start byte, command word, space, stop byte. For "Get" that is 6 bytes.
// A command that the subclass rejects leaves the message as it was and returns false.
bool XOrvaneMessage::XinitializeMessage (VelmarOrvaneCommandID newCommand)
{
    XbuildTables();
    if (! XvalidateMessageCommandType (newCommand))
        return false;
    command = newCommand;
    messageNumber = 0;
    buildBuffer.free();
    buildBuffer.malloc (128);
    buildCapacity = 128;
    buildLength = 0;
    segmentCount = 0;
    resultCode = 1;
    xappendByte (startByte);
    xappend (textBytes (C_protocolCommand[command]), (unsigned) C_protocolCommandSize[command]);
    xappendByte (wordSeparator);
    xappendByte (stopByte);
    // -1 marks a freshly initialised message; the first XresetMessage turns it into a countdown.
    reuseCountdown = -1;
    return true;
}

void XOrvaneMessage::XresetMessage (VelmarOrvaneCommandID newCommand)
{
    // A reset must keep the command, because the header bytes kept in the buffer hold its word.
    if (newCommand != command)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XresetMessage: reset a message to a different command is invalid");
        return;
    }
    // When the countdown reaches 0, or there is no buffer yet, the message is rebuilt from
    // scratch. That reallocates a 128-byte buffer, so a buffer grown by large messages shrinks
    // again after 3602 resets.
    if (reuseCountdown == 0 || buildBuffer == nullptr || buildCapacity == 0)
    {
        XinitializeMessage (newCommand);
        return;
    }
    reuseCountdown = reuseCountdown == -1 ? 3600 : reuseCountdown - 1;
    segmentCount = 0;
    resultCode = 1;
    // Truncates back to the header, keeping the start byte, the word and the space; for "Get" this
    // gives 5 bytes, and adding the stop byte makes 6.
    buildLength = (unsigned) C_protocolCommandSize[command] + 2;
    buildBuffer[buildLength - 1] = wordSeparator;
    messageNumber = 0;
    xappendByte (stopByte);
}

juce::uint8 XOrvaneMessage::XaddSegment (VelmarOrvaneCommandID segmentCommand, const juce::uint8* target, unsigned targetLength,
                                         const juce::uint8* value, unsigned valueLength)
{
    if (buildBuffer == nullptr || ! XvalidateMessageCommandType (segmentCommand))
        return 0;
    if (segmentCount >= C_maxSegments)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XaddSegment: message already holds 255 segments");
        return 0;
    }
    // Room for the target and the ':' is reserved up front; xwriteData grows the buffer again for
    // the value.
    xgrow (buildLength + targetLength + 1);
    // The buffer always ends in a stop byte. For a later segment that byte becomes the ';'
    // separator; for the first one it is dropped, so the target follows the space.
    if (segmentCount > 0)
        buildBuffer[buildLength - 1] = ';';
    else
        buildLength -= 1;
    // No '/' is added here, yet the reader only accepts segments that begin with '/', so the
    // target bytes must carry it.
    xappend (target, targetLength);
    xappendByte (':');
    // xwriteData appends the value in the subclass's framing plus a new final stop byte; on
    // failure the segment count is not advanced.
    if (! xwriteData (value, valueLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XaddSegment: error writing data value");
        return segmentCount;
    }
    return ++segmentCount;
}

juce::uint8 XOrvaneMessage::XaddSegment (VelmarOrvaneCommandID segmentCommand, const juce::String& target, const juce::String& value)
{
    const char* t = target.toRawUTF8();
    const char* v = value.toRawUTF8();
    // The lengths come from strlen, so each text ends at its first zero byte.
    return XaddSegment (segmentCommand, textBytes (t), (unsigned) std::strlen (t), textBytes (v), (unsigned) std::strlen (v));
}

VelmarOrvaneCommandID XOrvaneMessage::XobtainValidateCommandID (const juce::uint8* data, unsigned size)
{
    // A frame needs at least a start byte, one more byte and a final stop byte.
    if (data == nullptr || size < 3 || data[0] != startByte || data[size - 1] != stopByte)
        return VelmarOrvaneCommandNone;
    XbuildTables();
    // The space must come within the first 13 bytes after the ESC and before the final CR.
    unsigned space = 1;
    // The space may sit at index 13 at most, which allows words of up to 12 bytes
    // (C_protocolCommandMaxSize). For "Get" the space is at index 4, which gives a word length of
    // 3.
    while (space < size - 1 && space <= 13 && data[space] != wordSeparator)
        ++space;
    if (space >= size - 1 || space > 13 || data[space] != wordSeparator)
        return VelmarOrvaneCommandNone;
    const unsigned wordLength = space - 1;
    // Both length and bytes must match, so a prefix of a longer word is not taken as a shorter
    // command.
    for (int n = 1; n < VelmarOrvaneCommandCount; ++n)
        if ((unsigned) C_protocolCommandSize[n] == wordLength && std::memcmp (data + 1, C_protocolCommand[n], wordLength) == 0)
            return (VelmarOrvaneCommandID) n;
    return VelmarOrvaneCommandNone;
}

bool XOrvaneMessage::XinterpretMessageBuffer (const juce::uint8* data, unsigned size)
{
    if (data == nullptr || size == 0)
        return false;
    // Only the caller's pointer is kept, with no copy, so the bytes must stay valid for every
    // later XinterpretNextSegment call.
    readData = data;
    readSize = size;
    readCursor = 0;
    const auto found = XobtainValidateCommandID (data, size);
    if (found == VelmarOrvaneCommandNone)
    {
        readData = nullptr;
        readSize = 0;
        return false;
    }
    command = found;
    // Places the cursor just past the space: 1 + word length + 1, which is 5 for "Get".
    readCursor = (unsigned) C_protocolCommandSize[found] + 2;
    // An optional "<...>" after the space is skipped without being parsed. A missing '>', or a '/'
    // before it, rejects the whole message and clears the read state.
    if (readCursor < readSize && readData[readCursor] == '<')
    {
        unsigned n = readCursor + 1;
        while (n < readSize && readData[n] != '>' && readData[n] != '/')
            ++n;
        if (n >= readSize || readData[n] == '/')
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XinterpretMessageBuffer: cannot find message ID termination char");
            readData = nullptr;
            readSize = 0;
            return false;
        }
        readCursor = n + 1;
    }
    return true;
}

bool XOrvaneMessage::XinterpretNextSegment (const juce::uint8*& target, unsigned& targetLength, const juce::uint8*& value, unsigned& valueLength)
{
    target = nullptr;
    targetLength = 0;
    value = nullptr;
    valueLength = 0;
    // Each segment must begin with '/'; at the stop byte, or at any other byte, this returns
    // false, which ends a caller's read loop.
    if (readData == nullptr || readCursor >= readSize || readData[readCursor] != '/')
        return false;

    unsigned n = readCursor;
    for (;;)
    {
        if (n >= readSize)
            return false;
        const auto c = readData[n];
        if (c == ':')
            break;
        // A target with no ':' yields no segment: the cursor steps over ';' so that a later call
        // can go on, or it stays on the stop byte.
        if (c == ';' || c == stopByte)
        {
            readCursor = c == ';' ? n + 1 : n;
            return false;
        }
        ++n;
    }
    // The target includes its leading '/': for "/abc:5" the target is "/abc" with length 4.
    const unsigned targetStart = readCursor;
    readCursor = n + 1;
    // The subclass reads from just after the ':' and leaves the cursor past the value.
    if (! xreadData (value, valueLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XinterpretNextSegment: Found target, but cannot find data");
        value = nullptr;
        valueLength = 0;
        return false;
    }
    target = readData + targetStart;
    targetLength = n - targetStart;
    // A string value leaves the cursor on the byte after its 0, which may be the ';' before the
    // next segment.
    if (readCursor < readSize && readData[readCursor] == ';')
        ++readCursor;
    return true;
}

juce::int64 XOrvaneMessage::XcomputeTargetHash (const juce::uint8* target, unsigned length)
{
    juce::uint64 h = 0;
    // The arithmetic is unsigned, so it wraps modulo 2^64. For "ab": 97, then 97*101 + 98 = 9895.
    // Hashing stops at the first zero byte even if length is longer.
    if (target != nullptr)
        for (unsigned n = 0; n < length && target[n] != 0; ++n)
            h = h * 101u + (juce::uint64) target[n];
    return (juce::int64) h;
}

juce::int64 XOrvaneMessage::XcomputeTargetHash (const juce::String& target)
{
    return target.hashCode64();
}

VelmarSystemTargetID XOrvaneMessage::XdetermineTargetID (const juce::uint8* target, unsigned length, juce::int64& hash)
{
    hash = 0;
    // Only lengths from 1 to 200 are looked up; anything else is logged and reported as an unknown
    // row with hash 0.
    if (target == nullptr || length < 1 || length > 200)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XdetermineTargetID: Invalid Target Parsing");
        return C_systemTargetCount;
    }
    XbuildTables();
    // Each byte is one character, so the hash over the bytes equals the text's hashCode64.
    hash = XcomputeTargetHash (target, length);
    // A miss returns C_systemTargetCount, yet the computed hash is still handed back through the
    // out parameter.
    if (auto* found = &C_systemTargetHashMap; found->contains (hash))
        return (*found)[hash];
    return (VelmarSystemTargetID) C_systemTargetCount;
}

VelmarSystemTargetID XOrvaneMessage::XdetermineTargetID (const juce::uint8* target, unsigned length)
{
    juce::int64 hash = 0;
    return XdetermineTargetID (target, length, hash);
}

bool XOrvaneMessage::XinterpretFileTargetInfo (const juce::uint8* target, unsigned length, unsigned& nameLength,
                                               juce::Array<unsigned>& info)
{
    XOrvaneFileTarget piece;
    // nameLength is copied even when parsing fails, but info is changed only on success.
    const bool named = piece.Xparse (target, length, C_maxFilePieceSize);
    nameLength = piece.XgetNameLength();
    if (named)
    {
        info.clearQuick();
        info.add (piece.XgetStart(), piece.XgetEnd(), piece.XgetTotal());
    }
    return named;
}

//==============================================================================
bool XOrvaneNumericMessage::XvalidateMessageCommandType (VelmarOrvaneCommandID c)
{
    switch (c)
    {
        case VelmarOrvaneCommandNone:
            XLogger::Xlog (XLOG_ERROR, "XOrvaneNumericMessage::XvalidateMessageCommandType: Invalid Command!");
            return false;
        // Ok is accepted by all three message kinds.
        case VelmarOrvaneCommandOk: case VelmarOrvaneCommandError: case VelmarOrvaneCommandKeepAlive:
        case VelmarOrvaneCommandGet: case VelmarOrvaneCommandSet: case VelmarOrvaneCommandSubscribe:
        case VelmarOrvaneCommandUnsubscribe: case VelmarOrvaneCommandUpdate: case VelmarOrvaneCommandLock:
        case VelmarOrvaneCommandUnlock:
            return true;
        default:
            return false;
    }
}

bool XOrvaneNumericMessage::xreadData (const juce::uint8*& value, unsigned& valueLength)
{
    value = nullptr;
    valueLength = 0;
    unsigned n = readCursor;
    // A numeric value ends at ';' or the stop byte, so it cannot contain either byte.
    while (n < readSize && readData[n] != ';' && readData[n] != stopByte)
        ++n;
    // When no terminator is found, the cursor moves to the end and the call reports success with
    // no value.
    if (n >= readSize)
    {
        readCursor = readSize;
        return true;
    }
    // An empty value is returned as null with length 0.
    if (n > readCursor)
    {
        value = readData + readCursor;
        valueLength = n - readCursor;
    }
    // Moves past the terminator: past ';' lands on the next '/', and past the stop byte leaves the
    // cursor at readSize.
    readCursor = n + 1;
    return true;
}

bool XOrvaneNumericMessage::xwriteData (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return xwriteData (textBytes (utf8), (unsigned) std::strlen (utf8));
}

bool XOrvaneNumericMessage::xwriteData (const juce::uint8* data, unsigned length)
{
    // Reserves the value plus its stop byte in one step, so xappend does not grow the buffer
    // twice.
    xgrow (buildLength + length + 1);
    if (data != nullptr && length > 0)
        xappend (data, length);
    xappendByte (stopByte);
    return true;
}

//==============================================================================
bool XOrvaneStringMessage::XvalidateMessageCommandType (VelmarOrvaneCommandID c)
{
    switch (c)
    {
        case VelmarOrvaneCommandNone:
            XLogger::Xlog (XLOG_ERROR, "XOrvaneStringMessage::XvalidateMessageCommandType: Invalid Command!");
            return false;
        case VelmarOrvaneCommandOk: case VelmarOrvaneCommandDevInfo: case VelmarOrvaneCommandHeartBeat:
        case VelmarOrvaneCommandGetStr: case VelmarOrvaneCommandSetStr: case VelmarOrvaneCommandUpdateStr:
        case VelmarOrvaneCommandGetFileInfo: case VelmarOrvaneCommandDeleteFile: case VelmarOrvaneCommandRun:
        case VelmarOrvaneCommandReset: case VelmarOrvaneCommandSetEthernet:
            return true;
        default:
            return false;
    }
}

bool XOrvaneStringMessage::xreadData (const juce::uint8*& value, unsigned& valueLength)
{
    value = nullptr;
    valueLength = 0;
    unsigned n = readCursor;
    // A string value ends at its 0 byte, so unlike a numeric value it may contain ';'.
    while (n < readSize && readData[n] != 0)
        ++n;
    if (n >= readSize)
    {
        readCursor = readSize;
        return true;
    }
    if (n > readCursor)
    {
        value = readData + readCursor;
        valueLength = n - readCursor;
    }
    readCursor = n + 1;
    return true;
}

bool XOrvaneStringMessage::xwriteData (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return xwriteData (textBytes (utf8), (unsigned) std::strlen (utf8));
}

bool XOrvaneStringMessage::xwriteData (const juce::uint8* data, unsigned length)
{
    // Room for the value, its 0 byte and the stop byte.
    xgrow (buildLength + length + 2);
    if (data != nullptr && length > 0)
        xappend (data, length);
    xappendByte (0);
    xappendByte (stopByte);
    return true;
}

//==============================================================================
bool XOrvaneBinaryMessage::XvalidateMessageCommandType (VelmarOrvaneCommandID c)
{
    switch (c)
    {
        case VelmarOrvaneCommandNone:
            XLogger::Xlog (XLOG_ERROR, "XOrvaneBinaryMessage::XvalidateMessageCommandType: Invalid Command!");
            return false;
        case VelmarOrvaneCommandOk: case VelmarOrvaneCommandProjectGroup: case VelmarOrvaneCommandUpload:
        case VelmarOrvaneCommandDownload: case VelmarOrvaneCommandUploadFile: case VelmarOrvaneCommandDownloadFile:
            return true;
        default:
            return false;
    }
}

void XOrvaneBinaryMessage::XencodeBuffer (const juce::uint8* data, unsigned length, juce::MemoryBlock& encoded)
{
    if (data == nullptr || length == 0)
    {
        encoded.setSize (0);
        return;
    }
    // Worst case is one code byte per 254 data bytes plus the leading and final code bytes; the
    // block is cut to the real size at the end.
    encoded.setSize ((size_t) length + length / 254u + 2u, false);
    auto* out = static_cast<juce::uint8*> (encoded.getData());
    size_t codePosition = 0;
    size_t written = 1;
    // counter is 1 plus the number of data bytes since the last code position, and it becomes that
    // code byte. For {0x11, 0x00, 0x22} the unmasked output is {2, 0x11, 2, 0x22}.
    unsigned counter = 1;
    for (unsigned n = 0; n < length; ++n)
    {
        const auto b = data[n];
        if (b != 0)
        {
            out[written++] = (juce::uint8) (b ^ binaryMask);
            // After 254 non-zero bytes a full-run code 0xFF is written; it implies no zero, and a
            // new code position opens.
            if (counter == 254)
            {
                out[codePosition] = (juce::uint8) (0xFF ^ binaryMask);
                codePosition = written++;
                counter = 1;
            }
            else
            {
                ++counter;
            }
        }
        else
        {
            // A zero byte is not written; it closes the current run, its count goes in the code
            // byte, and a new code position starts.
            out[codePosition] = (juce::uint8) (counter ^ binaryMask);
            codePosition = written++;
            counter = 1;
        }
    }
    out[codePosition] = (juce::uint8) (counter ^ binaryMask);
    encoded.setSize (written);
}

bool XOrvaneBinaryMessage::XdecodeBuffer (const juce::uint8* data, unsigned length, juce::MemoryBlock& decoded)
{
    decoded.setSize (length, false);
    auto* out = static_cast<juce::uint8*> (decoded.getData());
    size_t produced = 0;
    unsigned n = 0;
    bool complete = true;
    while (n < length)
    {
        const unsigned c = (unsigned) (data[n] ^ binaryMask);
        ++n;
        // Code 1 stands for a zero with no data bytes before it.
        if (c == 1)
        {
            out[produced++] = 0;
            continue;
        }
        // Bytes this code will produce: c - 1 data bytes plus an implied zero, or 254 with no zero
        // for 0xFF. The check keeps both the read and the write inside their blocks.
        const unsigned growth = c == 0xFF ? 254u : c;
        // A code byte of 0 cannot occur in a valid encoding.
        if (c == 0 || n + (c - 1) > length || produced + growth > length)
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped");
            complete = false;
            break;
        }
        for (unsigned k = 0; k < c - 1; ++k)
            out[produced++] = (juce::uint8) (data[n++] ^ binaryMask);
        // A full-run code is followed directly by the next code, with no zero in between.
        if (c != 0xFF)
            out[produced++] = 0;
    }
    // The final code's implied zero is not part of the data and is dropped: {11, 0, 22, 0} becomes
    // {11, 0, 22}. A chopped result keeps every byte it produced.
    if (complete && produced > 1)
        --produced;
    decoded.setSize (produced);
    return complete;
}

bool XOrvaneBinaryMessage::xreadData (const juce::uint8*& value, unsigned& valueLength)
{
    value = nullptr;
    valueLength = 0;
    lastValueChopped = false;
    // A binary value runs up to the message's final stop byte, so it is always the last segment.
    if (readSize == 0 || readData[readSize - 1] != stopByte)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneBinaryMessage::xreadData: Cannot find message Stop byte! Abort read");
        return false;
    }
    const unsigned end = readSize - 1;
    if (readCursor >= end)
    {
        readCursor = end;
        return true;
    }
    // The encoded bytes are copied and decoded into rawData. The returned pointer refers to
    // rawData, so it is valid only until this message reads or writes again.
    encodedData.replaceAll (readData + readCursor, end - readCursor);
    // With the cursor on the stop byte, the next XinterpretNextSegment call returns false.
    readCursor = end;
    lastValueChopped = ! XdecodeBuffer (static_cast<const juce::uint8*> (encodedData.getData()),
                                        (unsigned) encodedData.getSize(), rawData);
    if (rawData.getSize() > 0)
    {
        value = static_cast<const juce::uint8*> (rawData.getData());
        valueLength = (unsigned) rawData.getSize();
    }
    return true;
}

bool XOrvaneBinaryMessage::xwriteData (const juce::String&)
{
    XLogger::Xlog (XLOG_ERROR, "XOrvaneBinaryMessage::xwriteData: Binary message does not support string data");
    return false;
}

bool XOrvaneBinaryMessage::xwriteData (const juce::uint8* data, unsigned length)
{
    // An empty value writes only the stop byte; the decoder then returns nothing for it.
    if (data == nullptr || length == 0)
    {
        xappendByte (stopByte);
        return true;
    }
    // Keeps a copy of the raw value in rawData; only encodedData is written to the buffer.
    rawData.replaceAll (data, length);
    XencodeBuffer (data, length, encodedData);
    xgrow (buildLength + (unsigned) encodedData.getSize() + 2);
    xappend (static_cast<const juce::uint8*> (encodedData.getData()), (unsigned) encodedData.getSize());
    xappendByte (stopByte);
    return true;
}
