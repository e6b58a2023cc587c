#pragma once
#include "protocols/kalimbre/XKalimbreMessage.h"
#include "protocols/kalimbre/XKalimbreCPUPayloads.h"
#include "protocols/kalimbre/XKalimbreDSPPayloads.h"
#include <array>

class XDSPVelmarParameterID;

// The message kinds of the older family. Each is made with the payload of its kind; a class
// without operations of its own only fixes the kind.

class XKalimbreCPUCommandMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUCommandMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUPayload>()) {}
};

class XKalimbreCPUActionMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUActionMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUActionPayload>()) {}
};

class XKalimbreCPUDeviceInfoMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUDeviceInfoMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUDeviceInfoPayload>()) {}
};

class XKalimbreCPUDeviceBastelInfoMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUDeviceBastelInfoMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUDeviceBastelInfoPayload>()) {}
};

class XKalimbreCPUDeviceDNSSetupMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUDeviceDNSSetupMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUDeviceDNSSetupPayload>()) {}
};

class XKalimbreCPUDeviceNameMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUDeviceNameMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUDeviceNamePayload>()) {}
};

class XKalimbreCPUDeviceTimeZoneSetupMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUDeviceTimeZoneSetupMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUDeviceTimeZoneSetupPayload>()) {}
};

class XKalimbreCPUEthernetInfoMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUEthernetInfoMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUEthernetInfoPayload>()) {}
};

class XKalimbreCPUFileInfoMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUFileInfoMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUFileInfoPayload>()) {}
};

class XKalimbreCPUFileInfoReadMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUFileInfoReadMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUFileInfoReadPayload>()) {}
};

class XKalimbreCPUFileLoadBeginMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUFileLoadBeginMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUFileLoadBeginPayload>()) {}
};

class XKalimbreCPULoadBeginMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPULoadBeginMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPULoadBeginPayload>()) {}
    void XloadLoadType (juce::uint8 type);
};

class XKalimbreCPUNetlistInfoMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUNetlistInfoMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUNetlistInfoPayload>()) {}
};

class XKalimbreCPUSchematicInfoMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUSchematicInfoMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUSchematicInfoPayload>()) {}
};

class XKalimbreCPUPasswordMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUPasswordMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUPasswordPayload>()) {}
};

class XKalimbreCPUPresetEnableMaskMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUPresetEnableMaskMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUPresetEnableMaskPayload>()) {}
};

class XKalimbreCPURTCMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPURTCMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPURTCPayload>()) {}
};

// Data blocks of a transfer; each kind is made with its payload and the payload's capacity.
class XKalimbreCPUDataLoadMessage : public XKalimbreCPUMessage
{
public:
    using XKalimbreCPUMessage::XKalimbreCPUMessage;

    void XsetupFullMessageSize (juce::uint32 size);
    void XsetupCurrentDataSize (juce::uint16 size);
    // Copies size bytes into the data field as the frame's data; false when they do not fit.
    bool XloadDataSegment (const juce::uint8* data, juce::uint16 size);
    // Copies size bytes of the received data field out; false when the frame does not carry them.
    bool XreadDataSegment (juce::uint8* destination, juce::uint16 size);
    // The current data size and the data field.
    bool XgetDataSegmentSizeAndBufferFromMessage (juce::uint16& size, const juce::uint8*& data);
    XKalimbreCPUDataLoadPayload* XgetDataPayload() const { return XgetPayloadAs<XKalimbreCPUDataLoadPayload>(); }
};

template <class Payload>
class XKalimbreCPUDataLoadMessageOf : public XKalimbreCPUDataLoadMessage
{
public:
    explicit XKalimbreCPUDataLoadMessageOf (juce::uint16 capacity)
        : XKalimbreCPUDataLoadMessage (std::make_unique<Payload> (capacity)) {}
};

class XKalimbreCPUNetlistLoadMessage : public XKalimbreCPUDataLoadMessageOf<XKalimbreCPUNetlistLoadPayload> { public: using XKalimbreCPUDataLoadMessageOf::XKalimbreCPUDataLoadMessageOf; };
class XKalimbreCPUSchematicLoadMessage : public XKalimbreCPUDataLoadMessageOf<XKalimbreCPUSchematicLoadPayload> { public: using XKalimbreCPUDataLoadMessageOf::XKalimbreCPUDataLoadMessageOf; };
class XKalimbreCPUPresetLoadMessage : public XKalimbreCPUDataLoadMessageOf<XKalimbreCPUPresetLoadPayload> { public: using XKalimbreCPUDataLoadMessageOf::XKalimbreCPUDataLoadMessageOf; };
class XKalimbreCPUFirmwareLoadMessage : public XKalimbreCPUDataLoadMessageOf<XKalimbreCPUFirmwareLoadPayload> { public: using XKalimbreCPUDataLoadMessageOf::XKalimbreCPUDataLoadMessageOf; };
class XKalimbreCPUZipFirmwareLoadMessage : public XKalimbreCPUDataLoadMessageOf<XKalimbreCPUZipFirmwareLoadPayload> { public: using XKalimbreCPUDataLoadMessageOf::XKalimbreCPUDataLoadMessageOf; };
class XKalimbreCPUPanelMiniLoadMessage : public XKalimbreCPUDataLoadMessageOf<XKalimbreCPUPanelMiniLoadPayload> { public: using XKalimbreCPUDataLoadMessageOf::XKalimbreCPUDataLoadMessageOf; };
class XKalimbreCPU3rdPartyConfigLoadMessage : public XKalimbreCPUDataLoadMessageOf<XKalimbreCPU3rdPartyConfigLoadPayload> { public: using XKalimbreCPUDataLoadMessageOf::XKalimbreCPUDataLoadMessageOf; };
class XKalimbreCPUFileLoadMessage : public XKalimbreCPUDataLoadMessageOf<XKalimbreCPUFileLoadPayload> { public: using XKalimbreCPUDataLoadMessageOf::XKalimbreCPUDataLoadMessageOf; };

// One PC data image in the extended form (payload type 3); it needs a buffer from its builder.
class XKalimbreCPUPCDataLoadMessage : public XKalimbreCPUMessage
{
public:
    XKalimbreCPUPCDataLoadMessage() : XKalimbreCPUMessage (std::make_unique<XKalimbreCPUPCDataLoadPayload>()) {}
    void XinitializeMessage (juce::uint16* cursor = nullptr, void* buffer = nullptr, juce::uint32 length = 0) override;
    juce::uint16 XcalculateMessageLength() override { return 0xFFFF; }
    juce::uint16 XcalculateMaxMessageLength() override { return 0xFFFF; }

    bool XloadData (const juce::String& name, const juce::uint8* data, juce::uint32 size);
    // The data size field and the data; false when the frame does not carry all of it.
    bool XgetDataSizeAndBufferFromMessage (juce::uint32& size, const juce::uint8*& data);
};

// Ten CPU payloads of one kind back to back: the message's own payload and nine more.
template <class Entry>
class XKalimbreCPUTenEntryMessage : public XKalimbreCPUMessage
{
public:
    static constexpr int C_entries = 10;
    XKalimbreCPUTenEntryMessage() : XKalimbreCPUMessage (std::make_unique<Entry>()) {}

    juce::uint16 XcalculateMessageLength() override
    {
        return (juce::uint16) (XKalimbreCPUMessage::XcalculateMessageLength() + (C_entries - 1) * extra[0].XcalculateMessageLength());
    }
    juce::uint16 XcalculateMaxMessageLength() override
    {
        return (juce::uint16) (XKalimbreCPUMessage::XcalculateMaxMessageLength() + (C_entries - 1) * extra[0].XcalculateMaxMessageLength());
    }
    juce::uint32 XcalculateExtendedMessageLength() override
    {
        return XKalimbreCPUMessage::XcalculateExtendedMessageLength() + (C_entries - 1) * extra[0].XcalculateExtendedMessageLength();
    }
    void XlimitToFrame (juce::uint32 frameBytes) override
    {
        XKalimbreCPUMessage::XlimitToFrame (frameBytes);
        for (auto& entry : extra)
            entry.XlimitToFrame (frameBytes);
    }
    // Entry 0 to 9.
    Entry& XgetEntry (int index)
    {
        if (index <= 0 || index >= C_entries)
            return *XgetPayloadAs<Entry>();
        return extra[(size_t) index - 1];
    }

protected:
    // The nine further entries follow the message's own payload, in whatever buffer it gets.
    void xplaceFields (juce::uint16* cursor) override
    {
        juce::uint16 local = 0;
        auto* at = cursor != nullptr ? cursor : &local;
        XKalimbreCPUMessage::xplaceFields (at);
        for (auto& entry : extra)
            entry.XinitializeMessage (this->buffer, this->bufferLength, at);
    }

private:
    std::array<Entry, C_entries - 1> extra;
};

// Ten CPU headers, asking for ten presets.
class XKalimbreCPUPresetInfoMultiRequestMessage : public XKalimbreCPUTenEntryMessage<XKalimbreCPUPayload> {};

// Ten preset-information entries.
class XKalimbreCPUPresetInfoMultiResponseMessage : public XKalimbreCPUTenEntryMessage<XKalimbreCPUPresetInfoPayload>
{
public:
    static constexpr int C_numPresets = 70;
    // Stores the ten entries at first to first + 9 of the arrays (each of 70 entries); false,
    // storing nothing, when first + 9 is past preset 69 or the frame does not carry all ten.
    bool XreadPresetInfo (juce::uint16 first, juce::uint8* flags, juce::String* names, juce::String* hashes);
};

class XKalimbreDSPReadMessage : public XKalimbreDSPMessage
{
public:
    XKalimbreDSPReadMessage() : XKalimbreDSPMessage (std::make_unique<XKalimbreDSPReadPayload>()) {}
};

class XKalimbreDSPWriteMessage : public XKalimbreDSPMessage
{
public:
    XKalimbreDSPWriteMessage() : XKalimbreDSPMessage (std::make_unique<XKalimbreDSPWritePayload>()) {}
    // Address and value from a write payload; false when there is none or the frame does not
    // carry it.
    bool XreadDSPParameter (XDSPVelmarParameterID* parameter, juce::int32* value);
};

// Frames of payload type 2: an entry count and up to 70 entries.
class XKalimbreDSPMultiMessage : public XKalimbreDSPMessage
{
public:
    using XKalimbreDSPMessage::XKalimbreDSPMessage;
    void XinitializeMessage (juce::uint16* cursor = nullptr, void* buffer = nullptr, juce::uint32 length = 0) override;
    XKalimbreDSPMultiPayload* XgetMultiPayload() const { return XgetPayloadAs<XKalimbreDSPMultiPayload>(); }
};

class XKalimbreDSPMultiReadMessage : public XKalimbreDSPMultiMessage
{
public:
    XKalimbreDSPMultiReadMessage() : XKalimbreDSPMultiMessage (std::make_unique<XKalimbreDSPMultiReadPayload>()) {}
    // Entry index 0 to 69.
    bool XloadDSPParameter (juce::uint16 index, const XDSPVelmarParameterID* parameter);
};

class XKalimbreDSPMultiWriteMessage : public XKalimbreDSPMultiMessage
{
public:
    XKalimbreDSPMultiWriteMessage() : XKalimbreDSPMultiMessage (std::make_unique<XKalimbreDSPMultiWritePayload>()) {}
    // Entry index 0 to 69, inside the frame.
    bool XreadDSPParameter (juce::uint16 index, XDSPVelmarParameterID* parameter, juce::int32* value);
};
