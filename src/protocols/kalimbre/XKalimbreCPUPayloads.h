#pragma once
#include "protocols/kalimbre/XKalimbrePayload.h"

class XDeviceID;
class XKalimbreDeviceID;

// The CPU payload kinds of the older family. Data offsets count from the first byte after the
// six-byte CPU header (frame byte 25).

class XKalimbreCPUActionPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUActionPayload() : XKalimbreCPUPayload (1) {}
    void XsetAction (juce::uint8 action) { xsetU8 (6, action); }
    juce::uint8 XgetAction() const { return xgetU8 (6); }
};

class XKalimbreCPULoadBeginPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPULoadBeginPayload() : XKalimbreCPUPayload (1) {}
    void XsetLoadType (juce::uint8 type) { xsetU8 (6, type); }
    juce::uint8 XgetLoadType() const { return xgetU8 (6); }
};

// 1024 bytes of device information; the fields of an older-family identity.
class XKalimbreCPUDeviceInfoPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUDeviceInfoPayload() : XKalimbreCPUPayload (1024) {}
    // Fills the data from an older-family identity; any other kind of identity leaves it zero.
    void XloadDeviceInfo (const XDeviceID& device);
    // Fills the identity from the data; false (identity untouched) when the frame does not
    // carry the whole block.
    bool XreadDeviceInfo (XKalimbreDeviceID& device) const;
    // The MAC field read as a 48-bit big-endian number (0 when it is not carried).
    juce::uint64 XgetDeviceIDFromData() const;

private:
    // Payload offsets of the fields (data offset + 6).
    static constexpr juce::uint32 analogIDAt = 6, analogVersionAt = 7, modelAt = 8, versionAt = 40, passwordAt = 56,
                                  macAt = 120, ipAt = 126, gatewayAt = 130, maskAt = 134, nameAt = 138, dhcpAt = 170,
                                  lastPresetAt = 171, uninitAt = 172, bootIDAt = 173, panelIDAt = 175, panelVersionAt = 176,
                                  byteAAt = 177, byteBAt = 178, dante1At = 179, dante2At = 192, consoleAt = 205,
                                  firmwareAt = 206;
};

// 1024 bytes: NTP flag, time zone, DNS server and six further texts.
class XKalimbreCPUDeviceBastelInfoPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUDeviceBastelInfoPayload() : XKalimbreCPUPayload (1024) {}
    static constexpr int C_numTexts = 6;
    void XsetNTP (bool on) { xsetU8 (6, on ? 1 : 0); }
    bool XgetNTP() const { return xgetU8 (6) == 1; }
    void XsetTimeZone (const juce::String& zone) { xsetText (7, 80, zone); }
    juce::String XgetTimeZone() const { return xgetText (7, 80); }
    void XsetDNS (const juce::uint8* address) { xsetBytes (87, address, 4); }
    bool XgetDNS (juce::uint8* address) const { return xgetBytes (87, address, 4); }
    // Texts 0 to 5; the fourth field is six bytes long but is read as a text of up to 33.
    void XsetText (int index, const juce::String& text);
    juce::String XgetText (int index) const;
};

class XKalimbreCPUDeviceDNSSetupPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUDeviceDNSSetupPayload() : XKalimbreCPUPayload (4) {}
    void XsetDNS (const juce::uint8* address) { xsetBytes (6, address, 4); }
    bool XgetDNS (juce::uint8* address) const { return xgetBytes (6, address, 4); }
};

class XKalimbreCPUDeviceNamePayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUDeviceNamePayload() : XKalimbreCPUPayload (32) {}
    void XsetName (const juce::String& name) { xsetText (6, 32, name); }
    juce::String XgetName() const { return xgetText (6, 32); }
};

class XKalimbreCPUDeviceTimeZoneSetupPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUDeviceTimeZoneSetupPayload() : XKalimbreCPUPayload (81) {}
    void XsetNTP (bool on) { xsetU8 (6, on ? 1 : 0); }
    juce::uint8 XgetNTP() const { return xgetU8 (6); }
    void XsetTimeZone (const juce::String& zone) { xsetText (7, 80, zone); }
    juce::String XgetTimeZone() const { return xgetText (7, 80); }
};

// Address, gateway, mask and DHCP flag of the main interface (0) and the two Dante interfaces.
class XKalimbreCPUEthernetInfoPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUEthernetInfoPayload() : XKalimbreCPUPayload (39) {}
    // Null addresses give zeros; the DHCP byte is always written.
    void XsetInterface (int index, const juce::uint8* ip, const juce::uint8* gateway, const juce::uint8* mask, juce::uint8 dhcp);
    bool XgetInterface (int index, juce::uint8* ip, juce::uint8* gateway, juce::uint8* mask, juce::uint8& dhcp) const;
};

class XKalimbreCPUFileInfoReadPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUFileInfoReadPayload() : XKalimbreCPUPayload (120) {}
    void XsetFileName (const juce::String& name) { xsetText (6, 120, name); }
    juce::String XgetFileName() const { return xgetText (6, 120); }
};

class XKalimbreCPUFileInfoPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUFileInfoPayload() : XKalimbreCPUPayload (36) {}
    void XsetInfo (const juce::String& info) { xsetText (6, 32, info); }
    juce::String XgetInfo() const { return xgetText (6, 32); }
    void XsetSize (juce::uint32 size) { xsetU32 (38, size); }
    juce::uint32 XgetSize() const { return xgetU32 (38); }
};

class XKalimbreCPUFileLoadBeginPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUFileLoadBeginPayload() : XKalimbreCPUPayload (156) {}
    void XsetFileName (const juce::String& name) { xsetText (6, 120, name); }
    juce::String XgetFileName() const { return xgetText (6, 120); }
    void XsetInfo (const juce::String& info) { xsetText (126, 32, info); }
    juce::String XgetInfo() const { return xgetText (126, 32); }
    void XsetSize (juce::uint32 size) { xsetU32 (158, size); }
    juce::uint32 XgetSize() const { return xgetU32 (158); }
};

// Size and hash text of an image the device keeps; the netlist and schematic kinds share it.
class XKalimbreCPUImageInfoPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUImageInfoPayload() : XKalimbreCPUPayload (36) {}
    void XsetSize (juce::uint32 size) { xsetU32 (6, size); }
    juce::uint32 XgetSize() const { return xgetU32 (6); }
    void XsetHash (const juce::String& hash) { xsetText (10, 32, hash); }
    juce::String XgetHash() const { return xgetText (10, 32); }
};

class XKalimbreCPUNetlistInfoPayload : public XKalimbreCPUImageInfoPayload {};
class XKalimbreCPUSchematicInfoPayload : public XKalimbreCPUImageInfoPayload {};

class XKalimbreCPUPasswordPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUPasswordPayload() : XKalimbreCPUPayload (8) {}
    void XsetPassword (const juce::String& password) { xsetText (6, 8, password); }
    juce::String XgetPassword() const { return xgetText (6, 8); }
};

class XKalimbreCPUPresetEnableMaskPayload : public XKalimbreCPUPayload
{
public:
    static constexpr int C_numPresets = 70;
    XKalimbreCPUPresetEnableMaskPayload() : XKalimbreCPUPayload (C_numPresets) {}
    // A null mask sends zeros.
    void XsetMask (const juce::uint8* mask) { xsetBytes (6, mask, C_numPresets); }
    bool XgetMask (juce::uint8* mask) const { return xgetBytes (6, mask, C_numPresets); }
};

class XKalimbreCPURTCPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPURTCPayload() : XKalimbreCPUPayload (19) {}
    void XsetClock (const juce::String& clock) { xsetText (6, 19, clock); }
    juce::String XgetClock() const { return xgetText (6, 19); }
};

// One entry of a preset-information answer: state byte (0xFF: no such preset), name, hash.
class XKalimbreCPUPresetInfoPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUPresetInfoPayload() : XKalimbreCPUPayload (65) {}
    void XsetPresetInfo (juce::uint8 flag, const juce::String& name, const juce::String& hash);
    juce::uint8 XgetFlag() const { return xgetU8 (6); }
    juce::String XgetName() const { return xgetText (7, 32); }
    juce::String XgetHash() const { return xgetText (39, 32); }
};

// Data blocks of a transfer: up to its capacity (the maximum data size) of bytes after the header.
class XKalimbreCPUDataLoadPayload : public XKalimbreCPUPayload
{
public:
    explicit XKalimbreCPUDataLoadPayload (juce::uint16 capacity) : maxDataSize (capacity) {}

    juce::uint16 XcalculateMessageLength() override { return (juce::uint16) (C_headerLength + currentDataSize); }
    juce::uint16 XcalculateMaxMessageLength() override { return (juce::uint16) (C_headerLength + maxDataSize); }

    juce::uint16 XgetMaxDataSize() const { return maxDataSize; }
    void XsetMaxDataSize (juce::uint16 size) { maxDataSize = size; }
    // At most the capacity.
    void XsetCurrentDataSize (juce::uint16 size) { currentDataSize = juce::jmin (size, maxDataSize); }
    juce::uint16 XgetCurrentDataSize() const { return currentDataSize; }
    void XsetFullSize (juce::uint32 size) { fullSize = size; }
    juce::uint32 XgetFullSize() const { return fullSize; }
    // Copies size bytes into the data field and makes them the current data; false when they
    // exceed the capacity or the buffer.
    bool XloadData (const juce::uint8* data, juce::uint16 size);
    // Copies size bytes of the data field out; false (nothing copied) when the frame does not
    // carry them.
    bool XreadData (juce::uint8* destination, juce::uint16 size) const;
    // Bytes of data a received frame carries, from its length field (L - 24), and their start.
    juce::uint32 XgetCarriedDataSize() const;
    const juce::uint8* XgetData() const { return xreadable (C_headerLength, 0); }

private:
    juce::uint16 maxDataSize = 0;
    juce::uint16 currentDataSize = 0;
    juce::uint32 fullSize = 0;
};

class XKalimbreCPUNetlistLoadPayload : public XKalimbreCPUDataLoadPayload { public: using XKalimbreCPUDataLoadPayload::XKalimbreCPUDataLoadPayload; };
class XKalimbreCPUSchematicLoadPayload : public XKalimbreCPUDataLoadPayload { public: using XKalimbreCPUDataLoadPayload::XKalimbreCPUDataLoadPayload; };
class XKalimbreCPUPresetLoadPayload : public XKalimbreCPUDataLoadPayload { public: using XKalimbreCPUDataLoadPayload::XKalimbreCPUDataLoadPayload; };
class XKalimbreCPUFirmwareLoadPayload : public XKalimbreCPUDataLoadPayload { public: using XKalimbreCPUDataLoadPayload::XKalimbreCPUDataLoadPayload; };
class XKalimbreCPUZipFirmwareLoadPayload : public XKalimbreCPUDataLoadPayload { public: using XKalimbreCPUDataLoadPayload::XKalimbreCPUDataLoadPayload; };
class XKalimbreCPUPanelMiniLoadPayload : public XKalimbreCPUDataLoadPayload { public: using XKalimbreCPUDataLoadPayload::XKalimbreCPUDataLoadPayload; };
class XKalimbreCPU3rdPartyConfigLoadPayload : public XKalimbreCPUDataLoadPayload { public: using XKalimbreCPUDataLoadPayload::XKalimbreCPUDataLoadPayload; };
class XKalimbreCPUFileLoadPayload : public XKalimbreCPUDataLoadPayload { public: using XKalimbreCPUDataLoadPayload::XKalimbreCPUDataLoadPayload; };

// PC data of the extended form: name (32), data size n (32-bit), n bytes of data.
class XKalimbreCPUPCDataLoadPayload : public XKalimbreCPUPayload
{
public:
    XKalimbreCPUPCDataLoadPayload() : XKalimbreCPUPayload (36) {}

    // 42 + the data size field, saturated at 32 bits.
    juce::uint32 XcalculateExtendedMessageLength() override;

    // Writes name, size and data; false when they do not fit the buffer.
    bool XloadData (const juce::String& name, const juce::uint8* data, juce::uint32 size);
    juce::String XgetName() const { return xgetText (6, 32); }
    juce::uint32 XgetDataSize() const { return xgetU32 (38); }
    // The data when it lies inside the frame, before its end byte; else null.
    const juce::uint8* XgetData() const { return xreadable (C_dataOffset, (juce::uint64) XgetDataSize() + 1); }

    static constexpr juce::uint32 C_dataOffset = 42;
};
