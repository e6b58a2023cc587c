#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDSPParameterID.h"

// How a value is carried in the commands and replies of a 3rd-party device.
enum Velmar3rdPartyValueFormat : juce::int32
{
    VELMAR_3RD_PARTY_VALUE_NONE = 0,
    VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT = 1,    // ASCII digits, sign and point
    VELMAR_3RD_PARTY_VALUE_INT32 = 2,           // 4 bytes, most significant first
    VELMAR_3RD_PARTY_VALUE_UINT16 = 3,          // 2 bytes, most significant first
    VELMAR_3RD_PARTY_VALUE_INT8 = 4,            // 1 byte
    VELMAR_3RD_PARTY_VALUE_BASE96 = 5           // digits + 32, most significant first
};

// Address of one value of a foreign device driven by raw commands over TCP or UDP: the device,
// the write and read commands and the expected reply (as texts and as framed bytes), the
// framing and checksum rules, and where the value sits in the commands.
//
// Commands are built with xgenerateCheckSum and replies are judged by XinterpretReadResultString.
// The two follow different checksum rules on purpose (devices rely on each as it stands):
//   type 3:     commands sum in 8 bits before the modulo 96, replies in 32 bits;
//   types 1, 2: commands sum signed bytes and store the sum lowest byte first, replies sum
//               unsigned bytes and expect the lowest byte last.
class XDSP3rdPartyParameterID : public XDSPParameterID
{
public:
    XDSP3rdPartyParameterID();
    ~XDSP3rdPartyParameterID() override;

    void Xaccept (XDSPParameterIDVisitor& visitor) override { visitor.Xvisit3rdParty (*this); }
    void Xaccept (XDSPParameterIDConstVisitor& visitor) const override { visitor.Xvisit3rdParty (*this); }
    std::unique_ptr<XDSPParameterID> XcreateCopy() const override;

    // Reads the element, rebuilds the byte forms; always true. Keys are left to the caller.
    bool XloadDSPParamXMLAttribute (juce::XmlElement* element) override;
    bool XupdateDSPParamXML (juce::FileOutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (juce::FileOutputStream* stream) override;
    // Same cached proxy key (compared as they stand).
    bool XisTheSame (const XDSPParameterID* other) const override;
    // Same IP text; the port is not compared.
    bool XisTheSameDevice (const XDSPParameterID* other) const override;
    void XcopyFromIDObject (const XDSPParameterID* other) override;
    juce::uint64 XgetDevicePhysicalID() const override { return devicePhysicalID; }
    juce::uint64 XgenerateProxyKey() override;
    juce::uint32 XgenerateParamKey() override;
    juce::uint64 XregenerateProxyKey() override;
    juce::uint32 XregenerateParamKey() override;

    // Sets the framing in use and converts the write, read and reply texts, stopping at the
    // first failure.
    bool xgenerateControlAllBinary();
    // One command text into framed bytes with its checksum; the tokens only when asked for.
    bool xconvertStringToBinary (const juce::String& text, juce::MemoryBlock& block,
                                 juce::StringArray& tokens, bool keepTokens);
    // Writes the command checksum into a framed block in place.
    bool xgenerateCheckSum (juce::MemoryBlock& block) const;

    // Checks a reply to the read command against the template and the reply checksum rule,
    // and decodes its value.
    bool XinterpretReadResultString (const juce::MemoryBlock& reply, int& value) const;
    bool xobtainValue (Velmar3rdPartyValueFormat format, const juce::uint8* bytes, int length, int& value) const;

    juce::String XconvertUIRawToUIString (int raw) const;
    juce::String XconvertDSPRawToDSPString (int raw) const;

    static const juce::uint32 C_paramKeyNotMade = 0xFFFFFFFFu;
    static const int C_maxCommandTextBytes = 1024;

    static const juce::String C_comma_separator;
    static const juce::String C_space_separator;
    static const juce::String C_deviceIPTag;
    static const juce::String C_ipPortTag;
    static const juce::String C_transportTypeTag;
    static const juce::String C_keepTCPConnectionTag;
    static const juce::String C_periodicReadTag;
    static const juce::String C_checksumTypeTag;
    static const juce::String C_checksumStartTag;
    static const juce::String C_checksumLengthTag;
    static const juce::String C_writeEnableTag;
    static const juce::String C_readEnableTag;
    static const juce::String C_stringFormatTag;
    static const juce::String C_valueFormatTag;
    static const juce::String C_dspMaxTag;
    static const juce::String C_dspMinTag;
    static const juce::String C_numOfDecTag;
    static const juce::String C_dspUnitTag;
    static const juce::String C_startByteFormatTag;
    static const juce::String C_startByteRawTag;
    static const juce::String C_endByteFormatTag;
    static const juce::String C_endByteRawTag;
    static const juce::String C_writeRawTag;
    static const juce::String C_writeValueStartTag;
    static const juce::String C_writeValueLengthTag;
    static const juce::String C_readRawTag;
    static const juce::String C_readResultRawTag;
    static const juce::String C_readResultValueStartTag;
    static const juce::String C_readResultValueLengthTag;

    juce::String deviceIPAddress;
    juce::uint32 port = 0;
    juce::int32 transportType = 0;          // 0 TCP, 1 UDP
    bool keepTCPConnection = true;
    bool periodicRead = true;
    juce::uint32 paramKey = C_paramKeyNotMade;
    juce::uint64 devicePhysicalID = 0;
    bool writeEnable = true;
    bool readEnable = false;
    juce::int32 checksumType = 0;           // 0 none, 1 from the first byte, 2 behind the start byte, 3 printable
    juce::int32 stringFormat = 0;           // 0 text, 1/2 hex by blank/comma, 3/4 decimal by blank/comma
    Velmar3rdPartyValueFormat valueFormat = VELMAR_3RD_PARTY_VALUE_NONE;
    juce::int32 startByteType = 0;          // 1: the custom start byte
    juce::int32 endByteType = 0;            // 1 CR, 2 0x0F, 3 CR 0x0F, 4 the custom end byte
    juce::int32 dspMax = 1;
    juce::int32 dspMin = 0;
    juce::int32 numOfDecimal = 0;
    juce::String dspUnit;
    juce::uint8 startByte = 0;              // in use
    juce::uint8 endByte = 0;                // in use
    juce::uint8 startRawByte = 0;
    juce::uint8 endRawByte = 0;
    juce::int32 startLength = 0;            // in use, 0 or 1
    juce::int32 endLength = 0;              // in use, 0 to 2
    juce::int32 checksumStart = -1;         // positions count from 1
    juce::int32 checksumLength = -1;
    juce::int32 writeValueStart = -1;
    juce::int32 writeValueLength = -1;
    juce::int32 readResultValueStart = -1;
    juce::int32 readResultValueLength = -1;
    juce::String writeRaw;
    juce::String readRaw;
    juce::String readResultRaw;
    juce::MemoryBlock writeBinary;
    juce::MemoryBlock readBinary;
    juce::MemoryBlock readResultBinary;     // the reply template
    juce::StringArray writeTokens;
    juce::StringArray readTokens;
    juce::StringArray readResultTokens;
    juce::uint32 testStatus = 0;            // 2 succeeded, 3 failed
    juce::MemoryBlock lastTestCommand;
    juce::MemoryBlock lastTestReply;

private:
    void xmakeDevicePhysicalID();

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyParameterID)
};
