/*
 * Describes a parameter of a networked device that is driven by raw command strings. It loads and
 * saves its settings as XML attributes, turns the write, read and expected-reply templates into
 * framed byte blocks, and reads values out of replies. Loading ends by rebuilding all three blocks
 * through xgenerateControlAllBinary, which first sets the start and end marker lengths that the
 * checksum and reply code rely on. Each block holds an optional start byte, the payload, an
 * optional end marker and an optional checksum field. The proxy and parameter keys are hashes of
 * the command blocks, cached until regenerated.
 */
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XIdentityText.h"
#include "foundation/XLogger.h"

const juce::String XDSP3rdPartyParameterID::C_comma_separator (",");
const juce::String XDSP3rdPartyParameterID::C_space_separator (" ");
const juce::String XDSP3rdPartyParameterID::C_deviceIPTag (" IP=\"");
const juce::String XDSP3rdPartyParameterID::C_ipPortTag (" PORT=\"");
const juce::String XDSP3rdPartyParameterID::C_transportTypeTag (" TRANSPORT=\"");
const juce::String XDSP3rdPartyParameterID::C_keepTCPConnectionTag (" TCP_KEEP=\"");
const juce::String XDSP3rdPartyParameterID::C_periodicReadTag (" PERIODIC_READ=\"");
const juce::String XDSP3rdPartyParameterID::C_checksumTypeTag (" CHECK_SUM=\"");
const juce::String XDSP3rdPartyParameterID::C_checksumStartTag (" CHECK_SUM_START=\"");
const juce::String XDSP3rdPartyParameterID::C_checksumLengthTag (" CHECK_SUM_LENGTH=\"");
const juce::String XDSP3rdPartyParameterID::C_writeEnableTag (" WRITE_ENABLE=\"");
const juce::String XDSP3rdPartyParameterID::C_readEnableTag (" READ_ENABLE=\"");
const juce::String XDSP3rdPartyParameterID::C_stringFormatTag (" STRING_FORMAT=\"");
const juce::String XDSP3rdPartyParameterID::C_valueFormatTag (" VALUE_FORMAT=\"");
const juce::String XDSP3rdPartyParameterID::C_dspMaxTag (" DSP_MAX=\"");
const juce::String XDSP3rdPartyParameterID::C_dspMinTag (" DSP_MIN=\"");
const juce::String XDSP3rdPartyParameterID::C_numOfDecTag (" DSP_DECIMAL=\"");
const juce::String XDSP3rdPartyParameterID::C_dspUnitTag (" DSP_UNIT=\"");
const juce::String XDSP3rdPartyParameterID::C_startByteFormatTag (" START_TYPE=\"");
const juce::String XDSP3rdPartyParameterID::C_startByteRawTag (" START_RAW=\"");
const juce::String XDSP3rdPartyParameterID::C_endByteFormatTag (" END_TYPE=\"");
const juce::String XDSP3rdPartyParameterID::C_endByteRawTag (" END_RAW=\"");
const juce::String XDSP3rdPartyParameterID::C_writeRawTag (" WRITE_RAW=\"");
const juce::String XDSP3rdPartyParameterID::C_writeValueStartTag (" WRITE_VALUE_START=\"");
const juce::String XDSP3rdPartyParameterID::C_writeValueLengthTag (" WRITE_VALUE_LENGTH=\"");
const juce::String XDSP3rdPartyParameterID::C_readRawTag (" READ_RAW=\"");
const juce::String XDSP3rdPartyParameterID::C_readResultRawTag (" READ_RESULT_RAW=\"");
const juce::String XDSP3rdPartyParameterID::C_readResultValueStartTag (" READ_RESULT_VALUE_START=\"");
const juce::String XDSP3rdPartyParameterID::C_readResultValueLengthTag (" READ_RESULT_VALUE_LENGTH=\"");

namespace
{
    // Values that may hold free text are escaped for XML before writing; numeric tags go straight
    // to xidWriteTag.
    bool writeText (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& value)
    {
        return xidWriteTag (stream, tag, XXMLUtility::XconvertTextForXML (value));
    }

    juce::String hexDigest (const juce::MemoryBlock& block)
    {
        // No bytes: the digest of nothing, without handing the hash a null pointer.
        return (block.isEmpty() ? juce::MD5 ("", 0) : juce::MD5 (block)).toHexString();
    }

    // The leading decimal integer of a piece as atoi reads it, held back at a bound far beyond
    // a byte so that long digit strings cannot overflow.
    juce::int64 leadingDecimal (const juce::String& piece)
    {
        auto p = piece.getCharPointer();
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
            ++p;
        bool negative = false;
        if (*p == '+' || *p == '-')
        {
            negative = (*p == '-');
            ++p;
        }
        juce::int64 value = 0;
        while (*p >= '0' && *p <= '9')
        {
            // Once the value reaches 1000000000, further digits are consumed but ignored. So
            // eleven nines yield 9999999999, which is still above 255 and is refused by the
            // caller.
            if (value < 1000000000)
                value = value * 10 + (juce::int64) (*p - '0');
            ++p;
        }
        // A sign with no digits, or no digits at all, gives 0, which the caller accepts as a byte.
        return negative ? -value : value;
    }

    // The hexadecimal digits of a piece read as one number, other characters skipped; the
    // last eight digits count.
    juce::uint32 hexadecimalDigits (const juce::String& piece)
    {
        juce::uint32 value = 0;
        for (auto p = piece.getCharPointer(); ! p.isEmpty();)
        {
            // For the piece "1F" the value goes 0x1 then 0x1F, that is 31. Each shift by 4 pushes
            // the oldest digit further up, so a ninth digit drops the first one out of 32 bits.
            const int digit = xidHexDigit (p.getAndAdvance());
            if (digit >= 0)
                value = (value << 4) | (juce::uint32) digit;
        }
        return value;
    }
}

XDSP3rdPartyParameterID::XDSP3rdPartyParameterID() = default;
XDSP3rdPartyParameterID::~XDSP3rdPartyParameterID() = default;

//==============================================================================
bool XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    // A null element counts as success and leaves every field as it was.
    if (element == nullptr)
        return true;

    descriptionName = element->getStringAttribute ("DESC_NAME");
    deviceIPAddress = element->getStringAttribute ("IP");
    port = (juce::uint32) xidAttributeBits (element, "PORT");
    transportType = xidReadInt32 (element, "TRANSPORT", 0);
    // TCP_KEEP is on only for the exact text TRUE, while PERIODIC_READ is on unless the text is
    // exactly FALSE. A missing attribute therefore gives off and on respectively, and save writes
    // each one only when it differs from that default.
    keepTCPConnection = element->getStringAttribute ("TCP_KEEP") == "TRUE";
    periodicRead = element->getStringAttribute ("PERIODIC_READ") != "FALSE";

    checksumType = xidReadInt32 (element, "CHECK_SUM", 0);
    // Checksum positions are read only when a checksum type is set; otherwise they keep their
    // earlier values.
    if (checksumType != 0)
    {
        checksumStart = xidReadInt32 (element, "CHECK_SUM_START", -1);
        checksumLength = xidReadInt32 (element, "CHECK_SUM_LENGTH", -1);
    }

    writeEnable = element->getStringAttribute ("WRITE_ENABLE") == "TRUE";
    readEnable = element->getStringAttribute ("READ_ENABLE") == "TRUE";

    stringFormat = xidReadInt32 (element, "STRING_FORMAT", 0);
    valueFormat = (Velmar3rdPartyValueFormat) xidReadInt32 (element, "VALUE_FORMAT", 1);
    // Missing numeric attributes take these defaults, which are the same values that save leaves
    // out: DSP_MAX 1, DSP_MIN 0 and DSP_DECIMAL 0.
    dspMax = xidReadInt32 (element, "DSP_MAX", 1);
    dspMin = xidReadInt32 (element, "DSP_MIN", 0);
    numOfDecimal = xidReadInt32 (element, "DSP_DECIMAL", 0);
    dspUnit = element->getStringAttribute ("DSP_UNIT");

    startByteType = xidReadInt32 (element, "START_TYPE", 0);
    endByteType = xidReadInt32 (element, "END_TYPE", 0);
    // Raw marker bytes are read only for the types that use them, start type 1 and end type 4, and
    // they are cut to 8 bits.
    if (startByteType == 1)
        startRawByte = (juce::uint8) xidAttributeBits (element, "START_RAW");
    if (endByteType == 4)
        endRawByte = (juce::uint8) xidAttributeBits (element, "END_RAW");

    // Command templates are read only when their direction is enabled, so a disabled direction
    // keeps whatever text it held before.
    if (writeEnable)
    {
        writeRaw = element->getStringAttribute ("WRITE_RAW");
        writeValueStart = xidReadInt32 (element, "WRITE_VALUE_START", -1);
        writeValueLength = xidReadInt32 (element, "WRITE_VALUE_LENGTH", -1);
    }
    if (readEnable)
    {
        readRaw = element->getStringAttribute ("READ_RAW");
        readResultRaw = element->getStringAttribute ("READ_RESULT_RAW");
        readResultValueStart = xidReadInt32 (element, "READ_RESULT_VALUE_START", -1);
        readResultValueLength = xidReadInt32 (element, "READ_RESULT_VALUE_LENGTH", -1);
    }

    // The load still returns true when rebuilding the byte blocks fails; the failure only reaches
    // the log.
    if (! xgenerateControlAllBinary())
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Error re-generating data buffer");
    return true;
}

bool XDSP3rdPartyParameterID::XupdateDSPParamXML (juce::FileOutputStream* stream)
{
    // Wraps the base writer's output in THIRD_PARTY_CONTROL tags; the chain stops at the first
    // failed write.
    return XXMLUtility::XappendText (stream, "\n<THIRD_PARTY_CONTROL")
        && XDSPParameterID::XupdateDSPParamXML (stream)
        && XXMLUtility::XappendText (stream, "\n</THIRD_PARTY_CONTROL>");
}

bool XDSP3rdPartyParameterID::XupdateDSPParamXMLAttribute (juce::FileOutputStream* s)
{
    const bool checksum = checksumType != 0;
    // Each optional attribute is written only when it differs from the value that load falls back
    // to, or only when its direction or checksum is enabled. The || guards skip a tag, and the &&
    // chain stops at the first failed write.
    return writeText (s, C_deviceIPTag, deviceIPAddress)
        && xidWriteTag (s, C_ipPortTag, juce::String (port))
        && xidWriteTag (s, C_transportTypeTag, juce::String (transportType))
        && (! keepTCPConnection || xidWriteTag (s, C_keepTCPConnectionTag, "TRUE"))
        && (periodicRead || xidWriteTag (s, C_periodicReadTag, "FALSE"))
        && (! checksum || xidWriteTag (s, C_checksumTypeTag, juce::String (checksumType)))
        && (! checksum || xidWriteTag (s, C_checksumStartTag, juce::String (checksumStart)))
        && (! checksum || xidWriteTag (s, C_checksumLengthTag, juce::String (checksumLength)))
        && (! writeEnable || xidWriteTag (s, C_writeEnableTag, "TRUE"))
        && (! readEnable || xidWriteTag (s, C_readEnableTag, "TRUE"))
        && xidWriteTag (s, C_stringFormatTag, juce::String (stringFormat))
        && xidWriteTag (s, C_valueFormatTag, juce::String ((juce::int32) valueFormat))
        && (dspMax == 1 || xidWriteTag (s, C_dspMaxTag, juce::String (dspMax)))
        && (dspMin == 0 || xidWriteTag (s, C_dspMinTag, juce::String (dspMin)))
        && (numOfDecimal == 0 || xidWriteTag (s, C_numOfDecTag, juce::String (numOfDecimal)))
        && (dspUnit.isEmpty() || writeText (s, C_dspUnitTag, dspUnit))
        && (startByteType == 0 || xidWriteTag (s, C_startByteFormatTag, juce::String (startByteType)))
        && (startByteType != 1 || xidWriteTag (s, C_startByteRawTag, juce::String ((int) startRawByte)))
        && (endByteType == 0 || xidWriteTag (s, C_endByteFormatTag, juce::String (endByteType)))
        && (endByteType != 4 || xidWriteTag (s, C_endByteRawTag, juce::String ((int) endRawByte)))
        && (! writeEnable || writeRaw.isEmpty() || writeText (s, C_writeRawTag, writeRaw))
        && (! writeEnable || writeValueStart == -1 || xidWriteTag (s, C_writeValueStartTag, juce::String (writeValueStart)))
        && (! writeEnable || writeValueLength == -1 || xidWriteTag (s, C_writeValueLengthTag, juce::String (writeValueLength)))
        && (! readEnable || readRaw.isEmpty() || writeText (s, C_readRawTag, readRaw))
        && (! readEnable || readResultRaw.isEmpty() || writeText (s, C_readResultRawTag, readResultRaw))
        && (! readEnable || readResultValueStart == -1
            || xidWriteTag (s, C_readResultValueStartTag, juce::String (readResultValueStart)))
        && (! readEnable || readResultValueLength == -1
            || xidWriteTag (s, C_readResultValueLengthTag, juce::String (readResultValueLength)));
}

//==============================================================================
bool XDSP3rdPartyParameterID::XisTheSame (const XDSPParameterID* other) const
{
    // Two parameters match when their proxy keys are equal; a parameter of any other class never
    // matches.
    const auto* o = dynamic_cast<const XDSP3rdPartyParameterID*> (other);
    return o != nullptr && proxyKey == o->proxyKey;
}

bool XDSP3rdPartyParameterID::XisTheSameDevice (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSP3rdPartyParameterID*> (other);
    // The same device means the same IP text; the port is not compared.
    return o != nullptr && deviceIPAddress == o->deviceIPAddress;
}

std::unique_ptr<XDSPParameterID> XDSP3rdPartyParameterID::XcreateCopy() const
{
    auto copy = std::make_unique<XDSP3rdPartyParameterID>();
    copy->XcopyFromIDObject (this);
    return copy;
}

void XDSP3rdPartyParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    // The base part is copied first, even for an object of another class. The rest is copied only
    // when other is of this class and is not this object.
    XDSPParameterID::XcopyFromIDObject (other);
    const auto* o = dynamic_cast<const XDSP3rdPartyParameterID*> (other);
    if (o == nullptr || o == this)
        return;

    deviceIPAddress = o->deviceIPAddress;
    port = o->port;
    transportType = o->transportType;
    keepTCPConnection = o->keepTCPConnection;
    periodicRead = o->periodicRead;
    checksumType = o->checksumType;
    checksumStart = o->checksumStart;
    checksumLength = o->checksumLength;
    proxyKey = o->proxyKey;
    // Cached keys are copied along with the blocks they were hashed from, so the copy does not
    // need to hash again.
    paramKey = o->paramKey;
    devicePhysicalID = o->devicePhysicalID;
    writeEnable = o->writeEnable;
    readEnable = o->readEnable;
    dspMax = o->dspMax;
    dspMin = o->dspMin;
    numOfDecimal = o->numOfDecimal;
    dspUnit = o->dspUnit;
    stringFormat = o->stringFormat;
    valueFormat = o->valueFormat;
    startByteType = o->startByteType;
    endByteType = o->endByteType;
    startByte = o->startByte;
    endByte = o->endByte;
    startRawByte = o->startRawByte;
    endRawByte = o->endRawByte;
    startLength = o->startLength;
    endLength = o->endLength;
    writeRaw = o->writeRaw;
    readRaw = o->readRaw;
    readResultRaw = o->readResultRaw;
    writeValueStart = o->writeValueStart;
    writeValueLength = o->writeValueLength;
    readResultValueStart = o->readResultValueStart;
    readResultValueLength = o->readResultValueLength;
    // replaceAll, not assignment: assigning an empty block copies from a null pointer.
    writeBinary.replaceAll (o->writeBinary.getData(), o->writeBinary.getSize());
    readBinary.replaceAll (o->readBinary.getData(), o->readBinary.getSize());
    readResultBinary.replaceAll (o->readResultBinary.getData(), o->readResultBinary.getSize());
}

//==============================================================================
void XDSP3rdPartyParameterID::xmakeDevicePhysicalID()
{
    juce::uint8 ip[4];
    juce::uint64 id = (juce::uint64) 0xFF << 48;
    // The second octet takes no part.
    if (xidStringToIp (deviceIPAddress, ip))
        id |= ((juce::uint64) ip[0] << 56) | ((juce::uint64) ip[2] << 40) | ((juce::uint64) ip[3] << 32);
    devicePhysicalID = id | (juce::uint64) port;
}

juce::uint64 XDSP3rdPartyParameterID::XgenerateProxyKey()
{
    // The key is hashed once; later calls return the cached value until XregenerateProxyKey runs
    // again.
    if (proxyKey != C_keyNotMade)
        return proxyKey;
    return XregenerateProxyKey();
}

juce::uint64 XDSP3rdPartyParameterID::XregenerateProxyKey()
{
    xmakeDevicePhysicalID();
    // The read command is hashed when there is one, otherwise the write command. The device
    // identity is refreshed here but does not enter the hash.
    const auto& command = readBinary.isEmpty() ? writeBinary : readBinary;
    // The MD5 hex text is hashed again to 64 bits with JUCE's string hash.
    proxyKey = (juce::uint64) hexDigest (command).hashCode64();
    return proxyKey;
}

juce::uint32 XDSP3rdPartyParameterID::XgenerateParamKey()
{
    if (paramKey != C_paramKeyNotMade)
        return paramKey;
    return XregenerateParamKey();
}

juce::uint32 XDSP3rdPartyParameterID::XregenerateParamKey()
{
    // Only the read command enters this key. An empty read command hashes the digest of no bytes,
    // so every parameter without a read command gets the same key.
    paramKey = (juce::uint32) hexDigest (readBinary).hashCode();
    return paramKey;
}

//==============================================================================
bool XDSP3rdPartyParameterID::xgenerateControlAllBinary()
{
    // Start and end lengths record how many framing bytes each block carries. The checksum
    // placement and reply parsing measure from them, so they must be set before the blocks are
    // built below.
    startByte = startByteType == 1 ? startRawByte : (juce::uint8) 0;
    startLength = startByteType == 1 ? 1 : 0;
    switch (endByteType)
    {
        // End type 3 is a two-byte marker: endByte holds only its last byte, while endLength is 2.
        case 1:  endByte = 0x0D; endLength = 1; break;
        case 2:  endByte = 0x0F; endLength = 1; break;
        case 3:  endByte = 0x0F; endLength = 2; break;
        case 4:  endByte = endRawByte; endLength = 1; break;
        default: endByte = 0; endLength = 0; break;
    }

    // keepTokens is false in all three calls, so the token arrays are only cleared. The chain
    // stops at the first failure, and the later blocks keep their old contents.
    return xconvertStringToBinary (writeRaw, writeBinary, writeTokens, false)
        && xconvertStringToBinary (readRaw, readBinary, readTokens, false)
        && xconvertStringToBinary (readResultRaw, readResultBinary, readResultTokens, false);
}

bool XDSP3rdPartyParameterID::xconvertStringToBinary (const juce::String& text, juce::MemoryBlock& block,
                                                      juce::StringArray& tokens, bool keepTokens)
{
    tokens.clear();
    // An empty template gives an empty block with no framing and no checksum.
    if (text.isEmpty())
    {
        block.reset();
        return true;
    }
    // Text longer than C_maxCommandTextBytes in UTF-8 is refused, and the block keeps its old
    // contents.
    if (text.getNumBytesAsUTF8() > (size_t) C_maxCommandTextBytes)
        return false;

    juce::MemoryBlock payload;
    // Format 0 sends the text's UTF-8 bytes unchanged.
    if (stringFormat == 0)
    {
        payload.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (keepTokens)
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
                tokens.add (juce::String::charToString (p.getAndAdvance()));
    }
    else if (stringFormat >= 1 && stringFormat <= 4)
    {
        // Formats 1 and 2 read hexadecimal pieces and 3 and 4 decimal ones; 1 and 3 split on
        // spaces, 2 and 4 on commas. For format 1, "01 A0 FF" gives bytes 1, 160 and 255.
        const bool hexadecimal = stringFormat <= 2;
        const auto separator = (stringFormat == 1 || stringFormat == 3) ? C_space_separator[0] : C_comma_separator[0];

        juce::StringArray pieces;
        // The split keeps the empty pieces between adjacent separators, which the loop below
        // skips, so "1,,2" in format 4 gives two bytes.
        int start = 0;
        for (;;)
        {
            const int end = text.indexOfChar (start, separator);
            pieces.add (text.substring (start, end < 0 ? text.length() : end));
            if (end < 0)
                break;
            start = end + 1;
        }

        for (const auto& piece : pieces)
        {
            if (piece.isEmpty())
                continue;
            const juce::int64 value = hexadecimal ? (juce::int64) hexadecimalDigits (piece) : leadingDecimal (piece);
            // A decimal piece outside 0 to 255 fails the whole conversion, for example "256" or
            // "-1". A hexadecimal piece can only fail by exceeding 255, for example "100".
            if (value < 0 || value > 255)
                return false;
            const auto byte = (juce::uint8) value;
            payload.append (&byte, 1);
            if (keepTokens)
                tokens.add (piece);
        }
    }
    else
    {
        return false;
    }

    // The frame is built separately and moved in only when complete, so a refused piece above
    // leaves the block as it was.
    juce::MemoryBlock framed;
    if (startByteType == 1)
        framed.append (&startRawByte, 1);
    framed.append (payload.getData(), payload.getSize());
    const juce::uint8 cr = 0x0D, lf = 0x0F;
    // End types 1 and 2 add one byte, type 3 adds both of those bytes in order, and type 4 adds
    // the raw end byte. These counts match the endLength set in xgenerateControlAllBinary.
    switch (endByteType)
    {
        case 1: framed.append (&cr, 1); break;
        case 2: framed.append (&lf, 1); break;
        case 3: framed.append (&cr, 1); framed.append (&lf, 1); break;
        case 4: framed.append (&endRawByte, 1); break;
        default: break;
    }
    block = std::move (framed);

    // The checksum is written into the framed block in place; a failed placement fails the
    // conversion.
    return checksumType == 0 || xgenerateCheckSum (block);
}

bool XDSP3rdPartyParameterID::xgenerateCheckSum (juce::MemoryBlock& block) const
{
    // Blocks beyond the int32 range, and empty blocks, are refused before any indexing.
    if (block.getSize() > (size_t) std::numeric_limits<juce::int32>::max())
        return false;
    const juce::int64 size = (juce::int64) block.getSize();
    if (size < 1)
        return false;
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    const juce::int64 a = startLength, z = endLength;

    if (checksumType == 3)
    {
        if (size <= 2)
            return false;
        // The byte just before the end marker becomes one printable character.
        const juce::int64 o = size - z - 1;
        if (o < 0 || o >= size)
            return false;
        juce::uint8 sum = 0;
        for (juce::int64 i = 0; i < o; ++i)
            sum = (juce::uint8) (sum + bytes[i]);
        bytes[o] = (juce::uint8) (sum % 96 + 32);
        return true;
    }

    // checksumStart is 1-based and must lie after the start marker, and the field plus the end
    // marker must fit. With a 1-byte start, a field at 2 of length 2 and a 1-byte end, the block
    // needs at least 4 bytes.
    const juce::int64 p = checksumStart, k = checksumLength;
    if (p <= a || p + k - 1 + z > size)
        return false;
    // The field is zeroed first so that its old contents do not enter the sum. Any type other than
    // 1, 2 or 3 leaves it as zeros.
    for (juce::int64 i = p - 1; i < p - 1 + k; ++i)
        bytes[i] = 0;

    if (checksumType != 1 && checksumType != 2)
        return true;

    // Signed bytes, summed in 32 bits with wrap, stored lowest byte first.
    juce::uint32 sum = 0;
    // Type 1 sums from the first byte and type 2 from just after the start marker; both stop
    // before the end marker. Because bytes are read as signed, 0xFF adds -1.
    for (juce::int64 i = (checksumType == 2 ? a : 0); i <= size - z - 1; ++i)
        sum += (juce::uint32) (juce::int32) (juce::int8) bytes[i];
    for (juce::int64 j = 0; j < k; ++j)
        bytes[p - 1 + j] = j < 4 ? (juce::uint8) (sum >> (8 * j)) : (juce::uint8) 0;
    return true;
}

//==============================================================================
bool XDSP3rdPartyParameterID::XinterpretReadResultString (const juce::MemoryBlock& reply, int& value) const
{
    // An empty reply, or one beyond the int32 range, returns false and leaves value as it was.
    if (reply.getSize() == 0 || reply.getSize() > (size_t) std::numeric_limits<juce::int32>::max())
        return false;
    const juce::int64 size = (juce::int64) reply.getSize();
    const auto* p = static_cast<const juce::uint8*> (reply.getData());
    const juce::int64 E = endLength, S0 = startLength;
    const juce::int64 cs = checksumStart, cl = checksumLength;
    const juce::int64 vs = readResultValueStart, vl = readResultValueLength;
    const juce::int32 type = checksumType;

    // Guards.
    if (type == 3 && size <= 2)
        return false;
    // For types other than 0 and 3, the checksum field must lie after the start marker and fit
    // before the end marker, as when building.
    if (type != 0 && type != 3 && (cs <= S0 || cs + cl - 1 + E > size))
        return false;

    // Reply checksum: unsigned bytes, 32-bit sums with wrap, lowest byte last.
    const juce::int64 n = size - E;
    // n is the reply length without the end marker. Type 3 sums every byte before position n - 1
    // and compares that byte with the sum mod 96 plus 32.
    if (type == 3)
    {
        if (n < 1)
            return false;
        juce::uint32 sum = 0;
        for (juce::int64 i = 0; i <= n - 2; ++i)
            sum += p[i];
        if (p[n - 1] != (juce::uint8) (sum % 96 + 32))
            return false;
    }
    else if (type == 1 || type == 2)
    {
        if (cl >= 1)
        {
            juce::uint32 sum = 0;
            // The sum runs over the whole range, field included, and then the field's own bytes
            // are subtracted, leaving the sum of all the other bytes.
            for (juce::int64 i = (type == 2 ? S0 : 0); i < n; ++i)
                sum += p[i];
            for (juce::int64 i = cs - 1; i <= cs + cl - 2; ++i)
                sum -= p[i];
            for (juce::int64 j = 0; j < cl; ++j)
            {
                const auto expected = j < 4 ? (juce::uint8) (sum >> (8 * j)) : (juce::uint8) 0;
                // With cs 3 and cl 2, the low byte of the sum is checked at index 3 and the next
                // byte at index 2.
                if (p[cs + cl - 2 - j] != expected)
                    return false;
            }
        }
    }

    // Template comparison over the reply's own length.
    const auto* t = static_cast<const juce::uint8*> (readResultBinary.getData());
    // A reply longer than the expected-reply template is refused; a shorter one is compared only
    // over its own length.
    if (size > (juce::int64) readResultBinary.getSize())
        return false;
    for (juce::int64 i = 0; i < size; ++i)
    {
        // Positions that a checksum or the value may change are skipped; every other byte must
        // equal the template.
        if (type == 3 && i == size - 2)
            continue;
        if (type != 0 && type != 3 && i >= cs - 1 && i <= cs + cl - 2)
            continue;
        if (valueFormat != VELMAR_3RD_PARTY_VALUE_NONE && i >= vs - 1 && i <= vs + vl - 2)
            continue;
        if (p[i] != t[i])
            return false;
    }

    // Value extraction. A value start below 1 would lie before the reply: refused.
    const int format = (int) valueFormat;
    if (format >= 2 && format <= 5)
    {
        // Formats 2 to 5 need the whole value field inside the reply and before the end marker;
        // xobtainValue then checks the length for the fixed-size formats.
        if (vs < 1 || vs + vl - 1 + E > size)
            return false;
        return xobtainValue (valueFormat, p + vs - 1, (int) vl, value);
    }
    if (format == 1)
    {
        if (vs < 1 || vs >= size)
            return false;
        // Format 1 shortens a field that runs into the end marker instead of refusing it. With
        // size 10, a 1-byte end, start 6 and length 8, it reads 4 bytes.
        juce::int64 length = vl;
        if (vs + vl - 1 + E > size)
            length = size + 1 - vs - E;
        return xobtainValue (valueFormat, p + vs - 1, (int) length, value);
    }
    // Any other format, including none, sets value to 0 and returns false.
    value = 0;
    return false;
}

bool XDSP3rdPartyParameterID::xobtainValue (Velmar3rdPartyValueFormat format, const juce::uint8* bytes,
                                            int length, int& value) const
{
    switch (format)
    {
        case VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT:
        {
            const juce::String text = XUtility::XcreateStringFromLatin1 (bytes, (size_t) juce::jmax (0, length));
            // With 1 to 4 decimals, the text is read as a number, scaled, and truncated by
            // xidTruncateToInt: "12.5" with 1 decimal gives 125. Otherwise xidLeadingBits reads
            // the leading part of the text.
            if (numOfDecimal >= 1 && numOfDecimal <= 4)
            {
                auto c = text.getCharPointer();
                const double x = juce::CharacterFunctions::readDoubleValue (c);
                value = xidTruncateToInt (std::pow (10.0, numOfDecimal) * x);
            }
            else
            {
                value = (int) (juce::int32) (juce::uint32) xidLeadingBits (text);
            }
            return true;
        }
        case VELMAR_3RD_PARTY_VALUE_INT32:
            if (length != 4)
                return false;
            // Four bytes, most significant first, are read as a signed 32-bit value: FF FF FF FE
            // gives -2.
            value = (int) (juce::int32) (((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16)
                                       | ((juce::uint32) bytes[2] << 8) | (juce::uint32) bytes[3]);
            return true;
        case VELMAR_3RD_PARTY_VALUE_UINT16:
            if (length != 2)
                return false;
            // Two bytes, most significant first, are read unsigned: 01 00 gives 256.
            value = (int) (((juce::uint32) bytes[0] << 8) | (juce::uint32) bytes[1]);
            return true;
        case VELMAR_3RD_PARTY_VALUE_INT8:
            if (length != 1)
                return false;
            // One byte is read as signed: 0x80 gives -128.
            value = (int) (juce::int8) bytes[0];
            return true;
        case VELMAR_3RD_PARTY_VALUE_BASE96:
        {
            // Horner's rule in wrapping 32-bit arithmetic equals the sum of digit x 96^place.
            juce::uint32 sum = 0;
            for (int i = 0; i < length; ++i)
                sum = sum * 96u + (juce::uint32) ((juce::int32) bytes[i] - 32);
            value = (int) (juce::int32) sum;
            return true;
        }
        case VELMAR_3RD_PARTY_VALUE_NONE:
        default:
            return false;
    }
}

//==============================================================================
juce::String XDSP3rdPartyParameterID::XconvertUIRawToUIString (int raw) const
{
    // The value is shown as a decimal number with numOfDecimal places through xidDecimalText.
    return xidDecimalText (raw, numOfDecimal);
}

juce::String XDSP3rdPartyParameterID::XconvertDSPRawToDSPString (int raw) const
{
    // Only the decimal text format uses decimal-place formatting; the other formats show the raw
    // integer.
    if (valueFormat == VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT)
        return XconvertUIRawToUIString (raw);
    return juce::String (raw);
}
