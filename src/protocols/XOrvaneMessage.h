/*
 * Declares the newer-family protocol's command words, the value-kind table and an abstract message
 * class that both builds outgoing messages and reads incoming ones. Outgoing bytes collect in an
 * owned build buffer that grows as segments are appended. Incoming data is walked in place with a
 * read cursor over a size. Subclasses supply only the value framing through xreadData and
 * xwriteData, and decide which commands they accept. The per-command tables and the target string
 * table with its hash map are statics shared by every message, next to the C_protocolInitialized
 * flag.
 */
#pragma once
#include "foundation/XJuceHeaders.h"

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
    // Sizes the three per-command tables, so a new command must go before it and get an entry in
    // C_protocolCommand, C_protocolCommandMsgType and C_protocolCommandSize.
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

// One newer-family message: ESC, command word, space, "/target:value" segments joined by
// ";", CR. Builds messages to send and reads received ones; each kind frames values its way.
class XOrvaneMessage
{
public:
    XOrvaneMessage() = default;
    virtual ~XOrvaneMessage();

    // Each subclass decides which commands it may carry, so a message kind can refuse commands
    // whose values it cannot frame.
    virtual bool XvalidateMessageCommandType (VelmarOrvaneCommandID command) = 0;

    bool XinitializeMessage (VelmarOrvaneCommandID command);
    void XresetMessage (VelmarOrvaneCommandID command);
    juce::uint8 XaddSegment (VelmarOrvaneCommandID command, const juce::uint8* target, unsigned targetLength,
                             const juce::uint8* value, unsigned valueLength);
    bool XinterpretMessageBuffer (const juce::uint8* data, unsigned size);
    // The out-pointers point into the data given to XinterpretMessageBuffer, because readData
    // keeps a pointer and not a copy, so that data must stay alive while segments are read.
    bool XinterpretNextSegment (const juce::uint8*& target, unsigned& targetLength, const juce::uint8*& value, unsigned& valueLength);

    static VelmarOrvaneCommandID XobtainValidateCommandID (const juce::uint8* data, unsigned size);
    // Also hands back the computed key, which is the key type of C_systemTargetHashMap.
    static VelmarSystemTargetID XdetermineTargetID (const juce::uint8* target, unsigned length, juce::int64& hash);
    static VelmarSystemTargetID XdetermineTargetID (const juce::uint8* target, unsigned length);

    const juce::uint8* XgetBuildBuffer() const { return buildBuffer.get(); }
    unsigned XgetBuildLength() const { return buildLength; }
    VelmarOrvaneCommandID XgetCommand() const { return command; }
    juce::uint8 XgetSegmentCount() const { return segmentCount; }

    static void XbuildTables();

    static const char* const C_protocolCommand[VelmarOrvaneCommandCount];
    static const VelmarOrvaneMessageType C_protocolCommandMsgType[VelmarOrvaneCommandCount];
    // Unlike the other two command tables this one is not const, so it can be filled at run time.
    static juce::int8 C_protocolCommandSize[VelmarOrvaneCommandCount];
    static const int C_protocolCommandMaxSize = 12;
    static juce::StringArray C_systemTargetString;
    static juce::HashMap<juce::int64, VelmarSystemTargetID> C_systemTargetHashMap;
    static bool C_protocolInitialized;
    static const int C_systemTargetCount = 676;
    static const juce::String C_systemBroadcastMacString;

protected:
    // Each kind finds where its value ends at the read cursor; for numeric messages that is the
    // next ";" or the closing CR.
    virtual bool xreadData (const juce::uint8*& value, unsigned& valueLength) = 0;
    virtual bool xwriteData (const juce::String& text) = 0;
    virtual bool xwriteData (const juce::uint8* data, unsigned length) = 0;

    // Makes room for 'needed' bytes in the build buffer (multiples of 128).
    void xgrow (unsigned needed);
    void xappend (const juce::uint8* data, unsigned length);
    void xappendByte (juce::uint8 byte);

    // buildLength counts the bytes written and buildCapacity the bytes allocated. The pointer
    // returned by XgetBuildBuffer can move when xgrow reallocates, so it must be read again after
    // every append.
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

    // The buffer is owned by a HeapBlock, so messages are not copied; the service copies the built
    // bytes into its own shared block instead.
    JUCE_DECLARE_NON_COPYABLE (XOrvaneMessage)
};

// Numeric values: ASCII text ended by ";" or the final CR.
class XOrvaneNumericMessage : public XOrvaneMessage
{
public:
    // The service builds its KeepAlive messages with this kind.
    bool XvalidateMessageCommandType (VelmarOrvaneCommandID command) override;

protected:
    bool xreadData (const juce::uint8*& value, unsigned& valueLength) override;
    bool xwriteData (const juce::String& text) override;
    bool xwriteData (const juce::uint8* data, unsigned length) override;
};
