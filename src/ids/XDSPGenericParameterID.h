#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDSPParameterID.h"
#include "ids/XDeviceGenericParameterID.h"

class XGenericValueTable;

// Address of a value on a device driven through a generic protocol description: the device
// (IP text, project perm ID), the protocol and the messages that write and read the value, the
// key attributes that pick the value out inside those messages, and its display limits. The
// second base holds the device attributes. Callers regenerate both keys after loading, copying
// or changing an address.
class XDSPGenericParameterID : public XDSPParameterID, public XDeviceGenericParameterID
{
public:
    XDSPGenericParameterID();
    ~XDSPGenericParameterID() override;

    void Xaccept (XDSPParameterIDVisitor& visitor) override { visitor.XvisitGeneric (*this); }
    void Xaccept (XDSPParameterIDConstVisitor& visitor) const override { visitor.XvisitGeneric (*this); }
    std::unique_ptr<XDSPParameterID> XcreateCopy() const override;

    bool XloadDSPParamXMLAttribute (juce::XmlElement* element) override;
    // GENERIC_CONTROL with KEY_ATTR and DEV_ATTR children.
    bool XupdateDSPParamXML (juce::FileOutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (juce::FileOutputStream* stream) override;
    // Same cached proxy key (compared as they stand).
    bool XisTheSame (const XDSPParameterID* other) const override;
    // Same IP text.
    bool XisTheSameDevice (const XDSPParameterID* other) const override;
    // Same protocol, messages and DSP limits.
    bool XisSimilarModuleParamType (const XDSPParameterID* other) const override;
    void XcopyFromIDObject (const XDSPParameterID* other) override;
    juce::uint64 XgetDevicePhysicalID() const override { return devicePhysicalID; }
    juce::uint16 XgetDeviceProjectPermID() const override { return deviceProjectPermID; }
    // Sets the IP text from the low 32 bits and marks the top byte; the rest of the stored ID
    // follows with the next XregenerateProxyKey.
    void XsetDevicePhysicalID (juce::uint64 id) override;
    void XsetDeviceProjectPermID (juce::uint16 id) override { deviceProjectPermID = id; }
    juce::uint64 XgenerateProxyKey() override;
    juce::uint32 XgenerateParamKey() override;
    juce::uint64 XregenerateProxyKey() override;
    juce::uint32 XregenerateParamKey() override;

    // Appends a key attribute of type 1 (binary) with a copy of the bytes.
    void XaddKeyAttr (const void* data, juce::uint32 count);
    // Replaces the bytes of a type 1 key attribute; false (nothing changed) for a missing
    // attribute or another type.
    bool XreplaceKeyAttr (juce::uint32 index, const void* data, juce::uint32 count);
    // Replaces a type 12 key attribute by the text's UTF-8 bytes.
    bool XreplaceKeyAttr (juce::uint32 index, const juce::String& text);
    void xshiftKeyBuffer (juce::uint32 index, juce::uint32 oldLength, juce::uint32 newLength);
    // Makes room for `count` more key bytes.
    bool xcheckKeyBufferSize (juce::uint32 count);
    // Debug hook of the generic proxy's write; shows nothing.
    void XdumpParameter() const {}

    // Display text of a raw display value.
    juce::String XconvertUIRawToUIString (int raw) const;
    // Raw display value of a display number.
    int XconvertUIDoubleToUIRaw (double displayValue) const;
    // Display text of a device value, scaled onto the display range without a value table.
    juce::String XconvertDSPRawToUIString (int uiMax, int uiMin, int dspValue) const;

    static const juce::uint32 C_paramKeyNotMade = 0xFFFFFFFFu;
    static const juce::uint64 C_physicalIDMark = 0x0F00000000000000ull;

    static const juce::String C_paramIPTag;
    static const juce::String C_paramPeriodicReadTag;
    static const juce::String C_paramProjectDeviceIDTag;
    static const juce::String C_paramProtocolIDTag;
    static const juce::String C_paramWriteMsgIDTag;
    static const juce::String C_paramWriteReplyMsgIDTag;
    static const juce::String C_paramReadMsgIDTag;
    static const juce::String C_paramReadReplyMsgIDTag;
    static const juce::String C_paramDSPMaxTag;
    static const juce::String C_paramDSPMinTag;
    static const juce::String C_paramDSPNumOfDecTag;
    static const juce::String C_paramDSPUnitTag;

    juce::String ipAddress;
    juce::uint8 periodicRead = 1;
    juce::uint16 deviceProjectPermID = 0;
    XGenericAttributeList keyAttributes;
    juce::int32 protocolID = 0;
    juce::int32 writeMsgID = 0;
    juce::int32 writeReplyMsgID = 0;
    juce::int32 readMsgID = 0;
    juce::int32 readReplyMsgID = 0;
    juce::uint32 paramKey = C_paramKeyNotMade;
    juce::uint64 devicePhysicalID = 0;
    const XGenericValueTable* valueTable = nullptr;     // the protocol's, not owned
    juce::int32 dspMax = 1;
    juce::int32 dspMin = 0;
    juce::int32 numOfDecimal = 0;
    juce::String dspUnit;

private:
    juce::String xkeyDigest() const;

    JUCE_DECLARE_NON_COPYABLE (XDSPGenericParameterID)
};
