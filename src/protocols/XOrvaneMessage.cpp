/*
 * Builds and parses the newer family's text messages: ESC, a command word, a space, an optional
 * <id>, then target:value segments joined by ';' and closed by CR. XbuildTables fills shared
 * tables once: each command word's length, the expanded target paths and a map from each path's
 * 64-bit hash to its index. Building runs XinitializeMessage, then XaddSegment per segment, with
 * XresetMessage to reuse the buffer; parsing runs XinterpretMessageBuffer, then
 * XinterpretNextSegment until it returns false. Subclasses supply value reading and writing and
 * the commands they accept.
 */
#include "protocols/XOrvaneMessage.h"
#include "foundation/XLogger.h"
#include <cstring>

// Indexed by command ID; entry 0 is never matched when parsing, since lookup starts at 1.
const char* const XOrvaneMessage::C_protocolCommand[VelmarOrvaneCommandCount] = {
    "*", "Ok", "Error", "KeepAlive", "DevInfo", "HeartBeat", "ProjectGroup", "Get", "GetStr", "Set", "SetStr",
    "Subscribe", "Unsubscribe", "Update", "UpdateStr", "Upload", "Download", "GetFileInfo", "UploadFile",
    "DownloadFile", "DeleteFile", "Lock", "Unlock", "Run", "Reset", "SetEthernet"
};

// Message type for each command, in the same order as the command words.
const VelmarOrvaneMessageType XOrvaneMessage::C_protocolCommandMsgType[VelmarOrvaneCommandCount] = {
    VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric,
    VelmarOrvaneMessageString,  VelmarOrvaneMessageString,  VelmarOrvaneMessageBinary,  VelmarOrvaneMessageNumeric,
    VelmarOrvaneMessageString,  VelmarOrvaneMessageNumeric, VelmarOrvaneMessageString,  VelmarOrvaneMessageNumeric,
    VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric, VelmarOrvaneMessageString,  VelmarOrvaneMessageBinary,
    VelmarOrvaneMessageBinary,  VelmarOrvaneMessageString,  VelmarOrvaneMessageBinary,  VelmarOrvaneMessageBinary,
    VelmarOrvaneMessageString,  VelmarOrvaneMessageNumeric, VelmarOrvaneMessageNumeric, VelmarOrvaneMessageString,
    VelmarOrvaneMessageString,  VelmarOrvaneMessageString
};

// Word lengths, filled by XbuildTables so that parsing can compare lengths before bytes.
juce::int8 XOrvaneMessage::C_protocolCommandSize[VelmarOrvaneCommandCount] {};
juce::StringArray XOrvaneMessage::C_systemTargetString;
juce::HashMap<juce::int64, VelmarSystemTargetID> XOrvaneMessage::C_systemTargetHashMap (101);
bool XOrvaneMessage::C_protocolInitialized = false;
const juce::String XOrvaneMessage::C_systemBroadcastMacString ("00-00-00-00-00-00");

namespace
{
    constexpr juce::uint8 ESC = 0x1B;
    constexpr juce::uint8 CR = 0x0D;
    constexpr juce::uint8 SPACE = 0x20;

    // The fixed targets in row order; a non-zero count stands for the rows text + 1 .. text + count.
    struct TargetRow { const char* text; int count; };
    // Each row adds one target or, with a count, that many numbered ones: "/Dev/CardID/" with 24
    // adds "/Dev/CardID/1" to "/Dev/CardID/24". A target's ID is its position in the expanded
    // list, so moving or inserting a row shifts every later ID, and the total must match
    // C_systemTargetCount.
    const TargetRow targetRows[] = {
        { "/Int/SrcMac", 0 },
        { "/Int/DestMac", 0 },
        { "/Int/Error", 0 },
        { "/Int/TcpTest", 0 },
        { "/Int/UdpTest", 0 },
        { "/Int/UdpTestResp", 0 },
        { "/Sys/Status", 0 },
        { "/Sys/Ip", 0 },
        { "/Sys/Gateway", 0 },
        { "/Sys/Subnet", 0 },
        { "/Sys/Dhcp", 0 },
        { "/Sys/CtrlPort", 0 },
        { "/Sys/UpdatePort", 0 },
        { "/Sys/Mac", 0 },
        { "/Sys/Version", 0 },
        { "/Sys/NetworkConfig", 0 },
        { "/Sys/Dante1/Mac", 0 },
        { "/Sys/Dante1/Ip", 0 },
        { "/Sys/Dante1/Gateway", 0 },
        { "/Sys/Dante1/Subnet", 0 },
        { "/Sys/Dante1/Dhcp", 0 },
        { "/Sys/Dante2/Mac", 0 },
        { "/Sys/Dante2/Ip", 0 },
        { "/Sys/Dante2/Gateway", 0 },
        { "/Sys/Dante2/Subnet", 0 },
        { "/Sys/Dante2/Dhcp", 0 },
        { "/Sys/Clock", 0 },
        { "/Sys/TimeZone", 0 },
        { "/Sys/NTPEnable", 0 },
        { "/Sys/DNSIp", 0 },
        { "/Dev/Model", 0 },
        { "/Dev/Name", 0 },
        { "/Dev/Flash", 0 },
        { "/Dev/Mute", 0 },
        { "/Dev/CurrentPreset", 0 },
        { "/Dev/Password", 0 },
        { "/Dev/Firmware", 0 },
        { "/Dev/Netlist/Hash", 0 },
        { "/Dev/Netlist/Size", 0 },
        { "/Dev/Netlist", 0 },
        { "/Dev/Schematic/Hash", 0 },
        { "/Dev/Schematic/Size", 0 },
        { "/Dev/Schematic", 0 },
        { "/Dev/PresetMask", 0 },
        { "/Dev/PresetInfo", 0 },
        { "/Dev/3rdPartyConfig", 0 },
        { "/Dev/CurrentValue", 0 },
        { "/Dev/Initialize", 0 },
        { "/Dev/ClearData", 0 },
        { "/Dev/FirmwareRun", 0 },
        { "/Dev/NetlistInit", 0 },
        { "/Dev/NetlistRun", 0 },
        { "/Dev/Reset", 0 },
        { "/Dev/SamplingRate", 0 },
        { "/Dev/PowerOnPreset", 0 },
        { "/Dev/ProjectID", 0 },
        { "/Dev/GroupID", 0 },
        { "/Dev/PresetUpdate", 0 },
        { "/Dev/PresetDelete", 0 },
        { "/Dev/Scheduler/Enable", 0 },
        { "/Dev/Controller/Enable", 0 },
        { "/Dev/SelectedPresetNum", 0 },
        { "/Dev/SelectedPresetName", 0 },
        { "/Dev/ActivePresetName", 0 },
        { "/Dev/SlotInfo", 0 },
        { "/Dev/TimeoutDisplay", 0 },
        { "/Dev/TimeoutMainmenu", 0 },
        { "/Dev/AutoLock", 0 },
        { "/Dev/TvpSettings", 0 },
        { "/Dev/GPIO/Logic", 0 },
        { "/Dev/GPIO/Voltage", 0 },
        { "/Dev/CardID/Dante", 0 },
        { "/Dev/CardID/", 24 },
        { "/Dev/MainBoardVersion", 0 },
        { "/Dev/CardVersion/", 24 },
        { "/Dev/Preset/", 200 },
        { "/CPU/Logic/Input/", 8 },
        { "/CPU/Logic/Output/", 8 },
        { "/CPU/Logic/ControlIn/", 128 },
        { "/CPU/Logic/ControlOut/", 128 },
        { "/CPU/Logic/PresetTrigger/", 4 },
        { "/CPU/Serial/Input/", 24 },
        { "/CPU/Serial/Output/", 24 },
        { "/CPU/ProjectGroupList", 0 },
        { "/CPU/File/Upload", 0 },
        { "/CPU/File/Download", 0 },
        { "/CPU/File/Info", 0 },
        { "/CPU/File/Delete", 0 },
        { "/CPU/Input/SP/", 4 },
        { "/CPU/Input/Clip/", 4 },
        { "/CPU/Output/SP/", 4 },
        { "/CPU/Output/Clip/", 4 },
        { "/CPU/Mips/Overflow/1", 0 },
        { "/CPU/Mips/Overflow/2", 0 },
        { "/CPU/PMDA/Used/1", 0 },
        { "/CPU/PMDA/Used/2", 0 },
        { "/CPU/DMDA/Used/1", 0 },
        { "/CPU/DMDA/Used/2", 0 },
        { "/CPU/ExtMem/Used/1", 0 },
        { "/CPU/ExtMem/Used/2", 0 },
        { "/CPU/Temperature", 0 },
        { "/CPU/DspErr/Write", 0 },
    };
}

XOrvaneMessage::~XOrvaneMessage() = default;

// Runs once per process, because the flag is set before the tables are filled. Each path's hash
// becomes the key to its index, so finding a target is a single map search.
void XOrvaneMessage::XbuildTables()
{
    if (C_protocolInitialized)
        return;
    C_protocolInitialized = true;
    C_systemTargetHashMap.clear();
    for (int n = 0; n < VelmarOrvaneCommandCount; ++n)
        C_protocolCommandSize[n] = (juce::int8) std::strlen (C_protocolCommand[n]);

    C_systemTargetString.clear();
    for (auto& row : targetRows)
    {
        if (row.count == 0)
            C_systemTargetString.add (row.text);
        else
            for (int k = 1; k <= row.count; ++k)
                C_systemTargetString.add (juce::String (row.text) + juce::String (k));
    }
    jassert (C_systemTargetString.size() == C_systemTargetCount);
    for (int n = 0; n < C_systemTargetString.size(); ++n)
        C_systemTargetHashMap.set (C_systemTargetString[n].hashCode64(), n);
}

void XOrvaneMessage::xgrow (unsigned needed)
{
    if (needed <= buildCapacity)
        return;
    // Capacity rounds up to a multiple of 128, so needing 130 bytes gives 256; the bytes already
    // built are copied into the new block.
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

// Starts a fresh buffer holding ESC, the word, a space and CR, for example 6 bytes for Get. A
// reuseCountdown of -1 marks a message that has not been reset yet.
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
    xappendByte (ESC);
    xappend (reinterpret_cast<const juce::uint8*> (C_protocolCommand[command]), (unsigned) C_protocolCommandSize[command]);
    xappendByte (SPACE);
    xappendByte (CR);
    reuseCountdown = -1;
    return true;
}

// Reuses the buffer for the same command by truncating back to ESC, word and space and appending
// CR, which drops all segments. The first reset sets the countdown to 3600 and each later one
// lowers it, so after 3601 reuses the next reset reallocates through XinitializeMessage.
void XOrvaneMessage::XresetMessage (VelmarOrvaneCommandID newCommand)
{
    if (newCommand != command)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XresetMessage: reset a message to a different command is invalid");
        return;
    }
    if (reuseCountdown == 0 || buildBuffer == nullptr || buildCapacity == 0)
    {
        XinitializeMessage (newCommand);
        return;
    }
    reuseCountdown = reuseCountdown == -1 ? 3600 : reuseCountdown - 1;
    segmentCount = 0;
    resultCode = 1;
    buildLength = (unsigned) C_protocolCommandSize[command] + 2;
    buildBuffer[buildLength - 1] = SPACE;
    messageNumber = 0;
    xappendByte (CR);
}

// The first segment goes straight after the space and overwrites the CR; each later one turns the
// previous value's closing CR into ';'. Two segments give ESC "Set /Dev/Mute:1;/Dev/Name:x" CR.
// Returns the new count; returns 0 with no buffer or a command the subclass rejects, and the
// unchanged count if the value cannot be written.
juce::uint8 XOrvaneMessage::XaddSegment (VelmarOrvaneCommandID segmentCommand, const juce::uint8* target, unsigned targetLength,
                                         const juce::uint8* value, unsigned valueLength)
{
    if (buildBuffer == nullptr || ! XvalidateMessageCommandType (segmentCommand))
        return 0;
    xgrow (buildLength + targetLength + 1);
    if (segmentCount > 0)
        buildBuffer[buildLength - 1] = ';';
    else
        buildLength -= 1;
    xappend (target, targetLength);
    xappendByte (':');
    if (! xwriteData (value, valueLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XaddSegment: error writing data value");
        return segmentCount;
    }
    return ++segmentCount;
}

// Accepts only buffers of at least 3 bytes that start with ESC and end with CR and whose space
// lies at positions 1 to 13. For ESC "Get /Sys/Ip" CR the space is at 4, so the word is 3 bytes
// long and matches Get but not GetStr, whose length differs.
VelmarOrvaneCommandID XOrvaneMessage::XobtainValidateCommandID (const juce::uint8* data, unsigned size)
{
    if (data == nullptr || size < 3 || data[0] != ESC || data[size - 1] != CR)
        return VelmarOrvaneCommandNone;
    XbuildTables();
    // The space must come within the first 13 bytes after the ESC and before the final CR.
    unsigned space = 1;
    while (space < size - 1 && space <= 13 && data[space] != SPACE)
        ++space;
    if (space >= size - 1 || space > 13 || data[space] != SPACE)
        return VelmarOrvaneCommandNone;
    const unsigned wordLength = space - 1;
    for (int n = 1; n < VelmarOrvaneCommandCount; ++n)
        if ((unsigned) C_protocolCommandSize[n] == wordLength && std::memcmp (data + 1, C_protocolCommand[n], wordLength) == 0)
            return (VelmarOrvaneCommandID) n;
    return VelmarOrvaneCommandNone;
}

// Points the reader at the caller's bytes without copying them, so they must outlive segment
// reading. A message ID in angle brackets after the space is skipped; a '/' before the '>', or no
// '>' at all, fails the parse.
bool XOrvaneMessage::XinterpretMessageBuffer (const juce::uint8* data, unsigned size)
{
    if (data == nullptr || size == 0)
        return false;
    readData = data;
    readSize = size;
    readCursor = 0;
    const auto found = XobtainValidateCommandID (data, size);
    if (found == VelmarOrvaneCommandNone)
        return false;
    command = found;
    readCursor = (unsigned) C_protocolCommandSize[found] + 2;
    if (readCursor < readSize && readData[readCursor] == '<')
    {
        unsigned n = readCursor + 1;
        while (n < readSize && readData[n] != '>' && readData[n] != '/')
            ++n;
        if (n >= readSize || readData[n] == '/')
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XinterpretMessageBuffer: cannot find message ID termination char");
            return false;
        }
        readCursor = n + 1;
    }
    return true;
}

// A target must start with '/' and run to ':'; a ';' or CR before the ':' ends reading with false,
// leaving the cursor past the ';' or on the CR. The value is read by the subclass's xreadData, and
// a ';' left after it is skipped so the next call starts on the next target.
bool XOrvaneMessage::XinterpretNextSegment (const juce::uint8*& target, unsigned& targetLength, const juce::uint8*& value, unsigned& valueLength)
{
    target = nullptr;
    targetLength = 0;
    value = nullptr;
    valueLength = 0;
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
        if (c == ';' || c == CR)
        {
            readCursor = c == ';' ? n + 1 : n;
            return false;
        }
        ++n;
    }
    target = readData + readCursor;
    targetLength = n - readCursor;
    readCursor = n + 1;
    if (! xreadData (value, valueLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XinterpretNextSegment: Found target, but cannot find data");
        return false;
    }
    if (readCursor < readSize && readData[readCursor] == ';')
        ++readCursor;
    return true;
}

// Copies bytes up to the first NUL, one byte per character, then hashes the text and looks it up.
// Lengths outside 1 to 200 are logged. Unknown or invalid targets return C_systemTargetCount; hash
// holds the computed value, or 0 when the target is invalid.
VelmarSystemTargetID XOrvaneMessage::XdetermineTargetID (const juce::uint8* target, unsigned length, juce::int64& hash)
{
    hash = 0;
    if (target == nullptr || length < 1 || length > 200)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneMessage::XdetermineTargetID: Invalid Target Parsing");
        return C_systemTargetCount;
    }
    XbuildTables();
    juce::String text;
    text.preallocateBytes (length * 2 + 1);
    for (unsigned n = 0; n < length && target[n] != 0; ++n)
        text += juce::String::charToString ((juce::juce_wchar) target[n]);
    hash = text.hashCode64();
    return C_systemTargetHashMap.contains (hash) ? C_systemTargetHashMap[hash] : (VelmarSystemTargetID) C_systemTargetCount;
}

VelmarSystemTargetID XOrvaneMessage::XdetermineTargetID (const juce::uint8* target, unsigned length)
{
    juce::int64 hash = 0;
    return XdetermineTargetID (target, length, hash);
}

//==============================================================================
bool XOrvaneNumericMessage::XvalidateMessageCommandType (VelmarOrvaneCommandID c)
{
    switch (c)
    {
        case VelmarOrvaneCommandNone:
            XLogger::Xlog (XLOG_ERROR, "XOrvaneNumericMessage::XvalidateMessageCommandType: Invalid Command!");
            return false;
        case VelmarOrvaneCommandOk: case VelmarOrvaneCommandError: case VelmarOrvaneCommandKeepAlive:
        case VelmarOrvaneCommandGet: case VelmarOrvaneCommandSet: case VelmarOrvaneCommandSubscribe:
        case VelmarOrvaneCommandUnsubscribe: case VelmarOrvaneCommandUpdate: case VelmarOrvaneCommandLock:
        case VelmarOrvaneCommandUnlock:
            return true;
        default:
            return false;
    }
}

// The value runs to the next ';' or CR, which is consumed; an empty value yields null with length
// 0. With no terminator before the end, the cursor jumps to the end and no value is returned, yet
// the call still succeeds.
bool XOrvaneNumericMessage::xreadData (const juce::uint8*& value, unsigned& valueLength)
{
    value = nullptr;
    valueLength = 0;
    unsigned n = readCursor;
    while (n < readSize && readData[n] != ';' && readData[n] != CR)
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

bool XOrvaneNumericMessage::xwriteData (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return xwriteData (reinterpret_cast<const juce::uint8*> (utf8), (unsigned) std::strlen (utf8));
}

// Appends the value bytes and a closing CR, which the next XaddSegment turns into ';'; it never
// fails.
bool XOrvaneNumericMessage::xwriteData (const juce::uint8* data, unsigned length)
{
    xgrow (buildLength + length + 1);
    if (data != nullptr && length > 0)
        xappend (data, length);
    xappendByte (CR);
    return true;
}
