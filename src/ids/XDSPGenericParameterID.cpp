/*
 * Reads and writes a generic device address as XML, compares and copies addresses, derives its
 * keys and converts values for display. Loading fills the fields from attributes, then the
 * key-attribute and device-attribute children. Writing emits the same attributes, skipping those
 * at their defaults, then KEY_ATTR and DEV_ATTR children. Both keys are hashes of one MD5 digest
 * of the used key-attribute bytes. The IP text and the messages play no part in either key. Each
 * generate call returns its cached key, and the matching regenerate call recomputes it.
 */
#include "ids/XDSPGenericParameterID.h"
#include "ids/XIdentityText.h"
#include "definitions/XGenericValueTable.h"
#include <cmath>

const juce::String XDSPGenericParameterID::C_paramIPTag (" IP=\"");
const juce::String XDSPGenericParameterID::C_paramPeriodicReadTag (" PERIODIC_READ=\"");
const juce::String XDSPGenericParameterID::C_paramProjectDeviceIDTag (" DEVICE_PERM_ID=\"");
const juce::String XDSPGenericParameterID::C_paramProtocolIDTag (" PROTOCOL=\"");
const juce::String XDSPGenericParameterID::C_paramWriteMsgIDTag (" WRITE_MSG_ID=\"");
const juce::String XDSPGenericParameterID::C_paramWriteReplyMsgIDTag (" WRITE_REPLY_ID=\"");
const juce::String XDSPGenericParameterID::C_paramReadMsgIDTag (" READ_MSG_ID=\"");
const juce::String XDSPGenericParameterID::C_paramReadReplyMsgIDTag (" READ_REPLY_ID=\"");
const juce::String XDSPGenericParameterID::C_paramDSPMaxTag (" DSP_MAX=\"");
const juce::String XDSPGenericParameterID::C_paramDSPMinTag (" DSP_MIN=\"");
const juce::String XDSPGenericParameterID::C_paramDSPNumOfDecTag (" DSP_DECIMAL=\"");
const juce::String XDSPGenericParameterID::C_paramDSPUnitTag (" DSP_UNIT=\"");

namespace
{
    // Message and protocol IDs are written as unsigned 32-bit numbers.
    bool writeID (juce::FileOutputStream* stream, const juce::String& tag, juce::int32 id)
    {
        // A zero ID is left out, and a missing attribute loads back as 0. Other IDs go out as
        // unsigned, so -1 is written as 4294967295.
        return id == 0 || xidWriteTag (stream, tag, juce::String ((juce::uint32) id));
    }
}

XDSPGenericParameterID::XDSPGenericParameterID() = default;
XDSPGenericParameterID::~XDSPGenericParameterID() = default;

//==============================================================================
bool XDSPGenericParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    // A null element leaves every field unchanged and still reports success.
    if (element == nullptr)
        return true;

    descriptionName = element->getStringAttribute ("DESC_NAME");
    ipAddress = element->getStringAttribute ("IP");
    // Only the exact text FALSE turns periodic reading off; a missing attribute or any other text
    // gives 1. This mirrors the write side, which emits FALSE only for 0.
    periodicRead = element->getStringAttribute ("PERIODIC_READ") == "FALSE" ? 0 : 1;
    // The cast keeps only the low 16 bits of what is read.
    deviceProjectPermID = (juce::uint16) xidAttributeBits (element, "DEVICE_PERM_ID");
    protocolID = xidReadInt32 (element, "PROTOCOL", 0);
    writeMsgID = xidReadInt32 (element, "WRITE_MSG_ID", 0);
    writeReplyMsgID = xidReadInt32 (element, "WRITE_REPLY_ID", 0);
    readMsgID = xidReadInt32 (element, "READ_MSG_ID", 0);
    readReplyMsgID = xidReadInt32 (element, "READ_REPLY_ID", 0);
    // These defaults (1, 0, 0) equal the values the attribute writer omits, so an omitted
    // attribute loads back unchanged.
    dspMax = xidReadInt32 (element, "DSP_MAX", 1);
    dspMin = xidReadInt32 (element, "DSP_MIN", 0);
    numOfDecimal = xidReadInt32 (element, "DSP_DECIMAL", 0);
    dspUnit = element->getStringAttribute ("DSP_UNIT");

    // Neither key is recomputed here; both keep whatever they held before the load.
    keyAttributes.XloadXML (element, "KEY_ATTR");
    XloadDeviceParamXMLAttribute (element);
    return true;
}

bool XDSPGenericParameterID::XupdateDSPParamXML (juce::FileOutputStream* stream)
{
    // The element name is written before the base attributes, which go onto the same stream; the
    // && chain stops at the first failed write.
    if (! XXMLUtility::XappendText (stream, "\n<GENERIC_CONTROL") || ! XDSPParameterID::XupdateDSPParamXML (stream))
        return false;

    // Each key attribute becomes one KEY_ATTR child, with T holding its type number and V its
    // XML-escaped value text.
    for (juce::uint32 i = 0; i < keyAttributes.count; ++i)
    {
        const auto value = XXMLUtility::XconvertTextForXML (keyAttributes.XgetValueText (i));
        if (! XXMLUtility::XappendText (stream, "\n<KEY_ATTR ")
            || ! XXMLUtility::XappendText (stream, "T=\"" + juce::String (keyAttributes.types[(int) i]) + "\" ")
            || ! XXMLUtility::XappendText (stream, "V=\"" + value + "\" ")
            || ! XXMLUtility::XappendText (stream, "> </KEY_ATTR>"))
            return false;
    }

    // The device attributes follow the key attributes, and the element is closed only if every
    // write before it succeeded.
    return XupdateDeviceParamXML (stream)
        && XXMLUtility::XappendText (stream, "\n</GENERIC_CONTROL>");
}

bool XDSPGenericParameterID::XupdateDSPParamXMLAttribute (juce::FileOutputStream* s)
{
    // Each term after the IP is skipped by || when its field is at the default. The && chain stops
    // at the first failed write.
    return xidWriteTag (s, C_paramIPTag, XXMLUtility::XconvertTextForXML (ipAddress))
        && (periodicRead != 0 || xidWriteTag (s, C_paramPeriodicReadTag, "FALSE"))
        && (deviceProjectPermID == 0 || xidWriteTag (s, C_paramProjectDeviceIDTag, juce::String ((int) deviceProjectPermID)))
        && writeID (s, C_paramProtocolIDTag, protocolID)
        && writeID (s, C_paramWriteMsgIDTag, writeMsgID)
        && writeID (s, C_paramWriteReplyMsgIDTag, writeReplyMsgID)
        && writeID (s, C_paramReadMsgIDTag, readMsgID)
        && writeID (s, C_paramReadReplyMsgIDTag, readReplyMsgID)
        && (dspMax == 1 || xidWriteTag (s, C_paramDSPMaxTag, juce::String (dspMax)))
        && (dspMin == 0 || xidWriteTag (s, C_paramDSPMinTag, juce::String (dspMin)))
        && (numOfDecimal == 0 || xidWriteTag (s, C_paramDSPNumOfDecTag, juce::String (numOfDecimal)))
        && (dspUnit.isEmpty() || xidWriteTag (s, C_paramDSPUnitTag, XXMLUtility::XconvertTextForXML (dspUnit)));
}

//==============================================================================
bool XDSPGenericParameterID::XisTheSame (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPGenericParameterID*> (other);
    // A null pointer or an ID of another derived type gives false.
    return o != nullptr && proxyKey == o->proxyKey;
}

bool XDSPGenericParameterID::XisTheSameDevice (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPGenericParameterID*> (other);
    return o != nullptr && ipAddress == o->ipAddress;
}

bool XDSPGenericParameterID::XisSimilarModuleParamType (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPGenericParameterID*> (other);
    // The unit, the value table, the IP and the key attributes are not compared.
    return o != nullptr
        && protocolID == o->protocolID
        && writeMsgID == o->writeMsgID && writeReplyMsgID == o->writeReplyMsgID
        && readMsgID == o->readMsgID && readReplyMsgID == o->readReplyMsgID
        && dspMax == o->dspMax && dspMin == o->dspMin && numOfDecimal == o->numOfDecimal;
}

std::unique_ptr<XDSPParameterID> XDSPGenericParameterID::XcreateCopy() const
{
    auto copy = std::make_unique<XDSPGenericParameterID>();
    copy->XcopyFromIDObject (this);
    return copy;
}

void XDSPGenericParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    // The base part is copied even when other is of another type; copying from itself stops after
    // the base part.
    XDSPParameterID::XcopyFromIDObject (other);
    const auto* o = dynamic_cast<const XDSPGenericParameterID*> (other);
    if (o == nullptr || o == this)
        return;

    ipAddress = o->ipAddress;
    periodicRead = o->periodicRead;
    deviceProjectPermID = o->deviceProjectPermID;
    paramKey = o->paramKey;
    devicePhysicalID = o->devicePhysicalID;
    // Only the pointer is copied, so both IDs then use the same table.
    valueTable = o->valueTable;
    protocolID = o->protocolID;
    writeMsgID = o->writeMsgID;
    writeReplyMsgID = o->writeReplyMsgID;
    readMsgID = o->readMsgID;
    readReplyMsgID = o->readReplyMsgID;
    dspMax = o->dspMax;
    dspMin = o->dspMin;
    numOfDecimal = o->numOfDecimal;
    dspUnit = o->dspUnit;
    keyAttributes.XcopyFrom (o->keyAttributes);
    XcopyFromDeviceIDObject (o);
}

void XDSPGenericParameterID::XsetDevicePhysicalID (juce::uint64 id)
{
    // The low 32 bits are split most significant first, so 0x0A000001 gives the bytes 10, 0, 0, 1.
    // Higher bits are ignored.
    const juce::uint8 ip[4] = { (juce::uint8) (id >> 24), (juce::uint8) (id >> 16), (juce::uint8) (id >> 8), (juce::uint8) id };
    ipAddress = xidIpToString (ip);
    devicePhysicalID |= C_physicalIDMark;
}

//==============================================================================
juce::String XDSPGenericParameterID::xkeyDigest() const
{
    // The digest covers only the used bytes of the key buffer, not its spare capacity.
    return juce::MD5 (keyAttributes.buffer.get(), (size_t) keyAttributes.used).toHexString();
}

juce::uint32 XDSPGenericParameterID::XgenerateParamKey()
{
    if (paramKey != C_paramKeyNotMade)
        return paramKey;
    return XregenerateParamKey();
}

juce::uint32 XDSPGenericParameterID::XregenerateParamKey()
{
    // The cast keeps the bit pattern of the signed hash.
    paramKey = (juce::uint32) xkeyDigest().hashCode();
    return paramKey;
}

juce::uint64 XDSPGenericParameterID::XgenerateProxyKey()
{
    if (proxyKey != C_keyNotMade)
        return proxyKey;
    return XregenerateProxyKey();
}

juce::uint64 XDSPGenericParameterID::XregenerateProxyKey()
{
    juce::uint8 ip[4];
    // The ID is reset to the mark and then the IP is added. IP bytes 192, 168, 1, 20 add
    // 0xC0A80114, and IP text that cannot be parsed leaves the mark alone.
    devicePhysicalID = C_physicalIDMark;
    if (xidStringToIp (ipAddress, ip))
        devicePhysicalID += ((juce::uint64) ip[0] << 24) | ((juce::uint64) ip[1] << 16)
                          | ((juce::uint64) ip[2] << 8) | (juce::uint64) ip[3];
    // This uses the same digest as the parameter key, so two addresses with equal key bytes get
    // the same proxy key whatever their IPs.
    proxyKey = (juce::uint64) xkeyDigest().hashCode64();
    return proxyKey;
}

//==============================================================================
void XDSPGenericParameterID::XaddKeyAttr (const void* data, juce::uint32 count)
{
    keyAttributes.XappendAttribute (GENERIC_ATTR_BINARY, data, count);
}

bool XDSPGenericParameterID::XreplaceKeyAttr (juce::uint32 index, const void* data, juce::uint32 count)
{
    return keyAttributes.XreplaceAttribute (index, GENERIC_ATTR_BINARY, data, count);
}

bool XDSPGenericParameterID::XreplaceKeyAttr (juce::uint32 index, const juce::String& text)
{
    // The length counts UTF-8 bytes, not characters: "é" adds 2 bytes. No terminator is stored.
    return keyAttributes.XreplaceAttribute (index, GENERIC_ATTR_STRING, text.toRawUTF8(),
                                            (juce::uint32) text.getNumBytesAsUTF8());
}

void XDSPGenericParameterID::xshiftKeyBuffer (juce::uint32 index, juce::uint32 oldLength, juce::uint32 newLength)
{
    keyAttributes.XshiftBuffer (index, oldLength, newLength);
}

bool XDSPGenericParameterID::xcheckKeyBufferSize (juce::uint32 count)
{
    return keyAttributes.XmakeRoom (count);
}

//==============================================================================
juce::String XDSPGenericParameterID::XconvertUIRawToUIString (int raw) const
{
    // A value table, when set, takes priority over the decimal formatting.
    if (valueTable != nullptr)
        return valueTable->XgetDisplayStringFromUIValue (raw);
    return xidDecimalText (raw, numOfDecimal);
}

int XDSPGenericParameterID::XconvertUIDoubleToUIRaw (double displayValue) const
{
    int uiValue = 0;
    // The table is used only when it reports a match; otherwise the arithmetic below applies.
    if (valueTable != nullptr && valueTable->XgetUIValueFromDisplayNumber (displayValue, uiValue))
        return uiValue;

    double x = displayValue;
    // Scaling applies only for 1 to 4 decimals. With 2, 12.345 becomes 1234.5, and floor(1235.0)
    // gives 1235. Other counts use the number unscaled, so 12.345 gives 12.
    if (numOfDecimal >= 1 && numOfDecimal <= 4)
        x *= std::pow (10.0, numOfDecimal);
    // Adding 0.5 before floor rounds halves upward, so -2.5 gives -2.
    return xidTruncateToInt (std::floor (x + 0.5));
}

juce::String XDSPGenericParameterID::XconvertDSPRawToUIString (int uiMax, int uiMin, int dspValue) const
{
    if (valueTable != nullptr)
        return valueTable->XgetDisplayStringFromDSPValue (dspValue);

    // The subtraction is done in 64 bits so that extreme int32 limits cannot overflow.
    const juce::int64 dspRange = (juce::int64) dspMax - (juce::int64) dspMin;
    // An empty device range has no scale: its one value shows as the display minimum.
    if (dspRange == 0)
        return juce::String (uiMin);
    // The subtraction wraps in 32 bits and is read back as signed, so 100 and 0 give 100.
    const auto uiRange = (juce::int64) (juce::int32) ((juce::uint32) uiMax - (juce::uint32) uiMin);
    // With device range 0..1000 and display range 0..100, 250 gives 250*100/1000 = 25, and 255
    // also gives 25 because the division truncates. A reversed device range still maps: with min
    // 10 and max 0, the value 5 gives 50.
    const juce::int64 scaled = ((juce::int64) dspValue - (juce::int64) dspMin) * uiRange / dspRange + uiMin;
    return juce::String (scaled);
}
