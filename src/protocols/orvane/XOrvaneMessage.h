#pragma once
#include "foundation/XJuceHeaders.h"
#include <atomic>
#include <memory>

// Command words of the newer-family protocol; replies use Ok or Error.
enum VelmarOrvaneCommandID
{
    VelmarOrvaneCommandNone = 0,
    VelmarOrvaneCommandOk,
    VelmarOrvaneCommandError,
    VelmarOrvaneCommandKeepAlive,
    VelmarOrvaneCommandDevInfo,
    VelmarOrvaneCommandHeartBeat,
    VelmarOrvaneCommandProjectGroup,
    VelmarOrvaneCommandGet,
    VelmarOrvaneCommandGetStr,
    VelmarOrvaneCommandSet,
    VelmarOrvaneCommandSetStr,
    VelmarOrvaneCommandSubscribe,
    VelmarOrvaneCommandUnsubscribe,
    VelmarOrvaneCommandUpdate,
    VelmarOrvaneCommandUpdateStr,
    VelmarOrvaneCommandUpload,
    VelmarOrvaneCommandDownload,
    VelmarOrvaneCommandGetFileInfo,
    VelmarOrvaneCommandUploadFile,
    VelmarOrvaneCommandDownloadFile,
    VelmarOrvaneCommandDeleteFile,
    VelmarOrvaneCommandLock,
    VelmarOrvaneCommandUnlock,
    VelmarOrvaneCommandRun,
    VelmarOrvaneCommandReset,
    VelmarOrvaneCommandSetEthernet,
    VelmarOrvaneCommandCount
};

// How a segment's value is written: 0 numeric, 1 string, 2 binary.
enum VelmarOrvaneMessageType
{
    VelmarOrvaneMessageNumeric = 0,
    VelmarOrvaneMessageString = 1,
    VelmarOrvaneMessageBinary = 2
};

// Row of the fixed target table; targets not in the table get C_systemTargetCount.
typedef int VelmarSystemTargetID;

// Rows of the fixed target table that the code names; numbered families by their row 1.
enum XOrvaneTargetRow : VelmarSystemTargetID
{
    XTARGET_INT_SRC_MAC = 0,
    XTARGET_INT_DEST_MAC = 1,
    XTARGET_INT_ERROR = 2,
    XTARGET_INT_TCP_TEST = 3,
    XTARGET_INT_UDP_TEST = 4,
    XTARGET_INT_UDP_TEST_RESP = 5,
    XTARGET_SYS_STATUS = 6,
    XTARGET_SYS_IP = 7,
    XTARGET_SYS_GATEWAY = 8,
    XTARGET_SYS_SUBNET = 9,
    XTARGET_SYS_DHCP = 10,
    XTARGET_SYS_CTRL_PORT = 11,
    XTARGET_SYS_UPDATE_PORT = 12,
    XTARGET_SYS_MAC = 13,
    XTARGET_SYS_VERSION = 14,
    XTARGET_SYS_NETWORK_CONFIG = 15,
    XTARGET_SYS_DANTE1_MAC = 16,
    XTARGET_SYS_DANTE2_MAC = 21,
    XTARGET_SYS_CLOCK = 26,
    XTARGET_SYS_TIME_ZONE = 27,
    XTARGET_SYS_NTP_ENABLE = 28,
    XTARGET_SYS_DNS_IP = 29,
    XTARGET_DEV_MODEL = 30,
    XTARGET_DEV_NAME = 31,
    XTARGET_DEV_FLASH = 32,
    XTARGET_DEV_MUTE = 33,
    XTARGET_DEV_CURRENT_PRESET = 34,
    XTARGET_DEV_PASSWORD = 35,
    XTARGET_DEV_NETLIST_HASH = 37,
    XTARGET_DEV_NETLIST_SIZE = 38,
    XTARGET_DEV_NETLIST = 39,
    XTARGET_DEV_SCHEMATIC_HASH = 40,
    XTARGET_DEV_SCHEMATIC_SIZE = 41,
    XTARGET_DEV_SCHEMATIC = 42,
    XTARGET_DEV_PRESET_INFO = 44,
    XTARGET_DEV_3RD_PARTY_CONFIG = 45,
    XTARGET_DEV_CURRENT_VALUE = 46,
    XTARGET_DEV_CLEAR_DATA = 48,
    XTARGET_DEV_NETLIST_RUN = 51,
    XTARGET_DEV_SAMPLING_RATE = 53,
    XTARGET_DEV_PROJECT_ID = 55,
    XTARGET_DEV_GROUP_ID = 56,
    XTARGET_DEV_SCHEDULER_ENABLE = 59,
    XTARGET_DEV_CONTROLLER_ENABLE = 60,
    XTARGET_DEV_SLOT_INFO = 64,
    XTARGET_DEV_CARD_ID_DANTE = 71,
    XTARGET_DEV_CARD_ID_1 = 72,
    XTARGET_DEV_MAIN_BOARD_VERSION = 96,
    XTARGET_DEV_CARD_VERSION_1 = 97,
    XTARGET_DEV_PRESET_1 = 121,
    XTARGET_CPU_PMDA_USED_1 = 668,
    XTARGET_CPU_PMDA_USED_2 = 669,
    XTARGET_CPU_DMDA_USED_1 = 670,
    XTARGET_CPU_DMDA_USED_2 = 671,
    XTARGET_CPU_EXTMEM_USED_1 = 672,
    XTARGET_CPU_EXTMEM_USED_2 = 673,
    XTARGET_CPU_TEMPERATURE = 674,
    XTARGET_CPU_DSP_ERR_WRITE = 675
};

// One newer-family message: ESC, command word, space, "/target:value" segments joined by
// ";", CR. Builds messages to send and reads received ones; each kind frames values its way.
class XOrvaneMessage
{
public:
    XOrvaneMessage() = default;
    virtual ~XOrvaneMessage();

    virtual bool XvalidateMessageCommandType (VelmarOrvaneCommandID command) = 0;
    virtual VelmarOrvaneMessageType XgetMessageType() const = 0;

    bool XinitializeMessage (VelmarOrvaneCommandID command);
    void XresetMessage (VelmarOrvaneCommandID command);
    // Appends one segment; the new count, the unchanged count when the value could not be
    // written, 0 when refused (wrong kind, no buffer, or already C_maxSegments segments).
    juce::uint8 XaddSegment (VelmarOrvaneCommandID command, const juce::uint8* target, unsigned targetLength,
                             const juce::uint8* value, unsigned valueLength);
    // The same with texts (UTF-8 bytes).
    juce::uint8 XaddSegment (VelmarOrvaneCommandID command, const juce::String& target, const juce::String& value);
    bool XinterpretMessageBuffer (const juce::uint8* data, unsigned size);
    bool XinterpretNextSegment (const juce::uint8*& target, unsigned& targetLength, const juce::uint8*& value, unsigned& valueLength);

    static VelmarOrvaneCommandID XobtainValidateCommandID (const juce::uint8* data, unsigned size);
    static VelmarSystemTargetID XdetermineTargetID (const juce::uint8* target, unsigned length, juce::int64& hash);
    static VelmarSystemTargetID XdetermineTargetID (const juce::uint8* target, unsigned length);
    // Splits "name[start end total]"; info becomes {start, end, total}.
    static bool XinterpretFileTargetInfo (const juce::uint8* target, unsigned length, unsigned& nameLength,
                                          juce::Array<unsigned>& info);
    // The 64-bit text hash of a target: h = 101 h + byte over the bytes up to the first 0.
    static juce::int64 XcomputeTargetHash (const juce::uint8* target, unsigned length);
    static juce::int64 XcomputeTargetHash (const juce::String& target);

    // A message of the given kind (numeric, string or binary).
    static std::unique_ptr<XOrvaneMessage> XcreateMessage (VelmarOrvaneMessageType type);
    static std::unique_ptr<XOrvaneMessage> XcreateMessageForCommand (VelmarOrvaneCommandID command);

    const juce::uint8* XgetBuildBuffer() const { return buildBuffer.get(); }
    unsigned XgetBuildLength() const { return buildLength; }
    unsigned XgetBuildCapacity() const { return buildCapacity; }
    VelmarOrvaneCommandID XgetCommand() const { return command; }
    juce::uint8 XgetSegmentCount() const { return segmentCount; }
    int XgetResultCode() const { return resultCode; }
    void XsetResultCode (int code) { resultCode = code; }
    bool XisFull() const { return segmentCount >= C_maxSegments; }

    // Builds the command and target tables once, thread-safely; every reader calls it first.
    static void XbuildTables();

    static const char* const C_protocolCommand[VelmarOrvaneCommandCount];
    static const VelmarOrvaneMessageType C_protocolCommandMsgType[VelmarOrvaneCommandCount];
    static juce::int8 C_protocolCommandSize[VelmarOrvaneCommandCount];
    static const int C_protocolCommandMaxSize = 12;
    static juce::StringArray C_systemTargetString;
    static juce::int8 C_systemTargetSize[];
    static juce::HashMap<juce::int64, VelmarSystemTargetID> C_systemTargetHashMap;
    static std::atomic<bool> C_protocolInitialized;
    static const int C_systemTargetCount = 676;
    static const juce::String C_systemBroadcastMacString;
    // The segment counter is 8-bit: a message holds at most this many segments.
    static const int C_maxSegments = 255;
    // Largest piece of a file in one message.
    static const unsigned C_maxFilePieceSize = 1048576u;

protected:
    virtual bool xreadData (const juce::uint8*& value, unsigned& valueLength) = 0;
    virtual bool xwriteData (const juce::String& text) = 0;
    virtual bool xwriteData (const juce::uint8* data, unsigned length) = 0;

    // Makes room for 'needed' bytes in the build buffer (multiples of 128).
    void xgrow (unsigned needed);
    void xappend (const juce::uint8* data, unsigned length);
    void xappendByte (juce::uint8 byte);

    juce::HeapBlock<juce::uint8> buildBuffer;
    unsigned buildLength = 0;
    unsigned buildCapacity = 0;
    const juce::uint8* readData = nullptr;
    unsigned readCursor = 0;
    unsigned readSize = 0;
    juce::uint8 segmentCount = 0;
    VelmarOrvaneCommandID command = VelmarOrvaneCommandNone;
    unsigned messageNumber = 0;
    int resultCode = 0;
    int reuseCountdown = -1;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneMessage)
};

// Numeric values: ASCII text ended by ";" or the final CR.
class XOrvaneNumericMessage : public XOrvaneMessage
{
public:
    bool XvalidateMessageCommandType (VelmarOrvaneCommandID command) override;
    VelmarOrvaneMessageType XgetMessageType() const override { return VelmarOrvaneMessageNumeric; }

protected:
    bool xreadData (const juce::uint8*& value, unsigned& valueLength) override;
    bool xwriteData (const juce::String& text) override;
    bool xwriteData (const juce::uint8* data, unsigned length) override;
};

// String values: the text's bytes and one 0x00.
class XOrvaneStringMessage : public XOrvaneMessage
{
public:
    bool XvalidateMessageCommandType (VelmarOrvaneCommandID command) override;
    VelmarOrvaneMessageType XgetMessageType() const override { return VelmarOrvaneMessageString; }

protected:
    bool xreadData (const juce::uint8*& value, unsigned& valueLength) override;
    bool xwriteData (const juce::String& text) override;
    bool xwriteData (const juce::uint8* data, unsigned length) override;
};

// Binary values: COBS with every byte XOR 0x0D, running to the final CR.
class XOrvaneBinaryMessage : public XOrvaneMessage
{
public:
    bool XvalidateMessageCommandType (VelmarOrvaneCommandID command) override;
    VelmarOrvaneMessageType XgetMessageType() const override { return VelmarOrvaneMessageBinary; }

    // True when the last value read had an inconsistent code byte; the value then holds the
    // bytes decoded before it and must not be taken as the whole value.
    bool XwasLastValueChopped() const { return lastValueChopped; }

    // Encodes data into encoded (replacing its contents); an empty input gives nothing.
    static void XencodeBuffer (const juce::uint8* data, unsigned length, juce::MemoryBlock& encoded);
    // Decodes into decoded (replacing its contents); false when a code byte is inconsistent
    // (decoded then holds the bytes before it).
    static bool XdecodeBuffer (const juce::uint8* data, unsigned length, juce::MemoryBlock& decoded);

protected:
    bool xreadData (const juce::uint8*& value, unsigned& valueLength) override;
    bool xwriteData (const juce::String& text) override;
    bool xwriteData (const juce::uint8* data, unsigned length) override;

    juce::MemoryBlock rawData;
    juce::MemoryBlock encodedData;
    bool lastValueChopped = false;
};
