/*
 * Fills and reads the fixed byte layouts of several device messages by payload offset, through the
 * payload's xset and xget helpers. The device info payload maps an XKalimbreDeviceID field by
 * field in both directions, with two 13-byte Dante blocks sharing one layout; the ethernet payload
 * repeats that 13-byte block for three interfaces. The data load payloads copy raw bytes after a
 * fixed header, and XgetCarriedDataSize takes the data length from the message's own length field.
 */
#include "protocols/kalimbre/XKalimbreCPUPayloads.h"
#include "ids/XKalimbreDeviceID.h"
#include "foundation/XUtility.h"
#include <cstring>

// Bastel text fields (payload offsets), their widths and the bytes each is read with.
static constexpr juce::uint32 xbastelTextAt[] = { 91, 124, 157, 190, 196, 229 };
static constexpr juce::uint32 xbastelTextWidth[] = { 33, 33, 33, 6, 33, 33 };
static constexpr juce::uint32 xbastelTextReadWidth = 33;

//==============================================================================
void XKalimbreCPUDeviceInfoPayload::XloadDeviceInfo (const XDeviceID& device)
{
    // Only a Kalimbre identity has these fields; any other device leaves the payload as it was.
    const auto* k = dynamic_cast<const XKalimbreDeviceID*> (&device);
    if (k == nullptr)
        return;
    xsetU8 (analogIDAt, k->analogID);
    xsetU8 (analogVersionAt, k->analogVersion);
    xsetText (modelAt, 32, k->modelName);
    xsetText (versionAt, 16, k->XgetDeviceVersion());
    xsetText (passwordAt, 8, k->devicePassword);
    xsetBytes (macAt, k->mac, 6);
    xsetBytes (ipAt, k->ip, 4);
    xsetBytes (gatewayAt, k->gateway, 4);
    xsetBytes (maskAt, k->subnetMask, 4);
    xsetText (nameAt, 32, k->name);
    // Flags are stored as exactly 0 or 1, whatever nonzero value the identity holds.
    xsetU8 (dhcpAt, k->dhcp != 0 ? 1 : 0);
    xsetU8 (lastPresetAt, k->lastRecalledPreset);
    xsetU8 (uninitAt, k->uninitialised);
    xsetU16 (bootIDAt, k->bootID);
    xsetU8 (panelIDAt, k->panelID);
    xsetU8 (panelVersionAt, k->panelVersion);
    xsetU8 (byteAAt, k->reportedByteA);
    xsetU8 (byteBAt, k->reportedByteB);
    // Each Dante interface takes 13 bytes from its base: IP at +0, gateway at +4, mask at +8 and
    // the DHCP flag at +12. XreadDeviceInfo reads the same layout back.
    const juce::uint8* dante[2][3] = { { k->dante1IP, k->dante1Gateway, k->dante1SubnetMask },
                                       { k->dante2IP, k->dante2Gateway, k->dante2SubnetMask } };
    const juce::uint8 danteDhcp[2] = { k->dante1Dhcp, k->dante2Dhcp };
    for (int n = 0; n < 2; ++n)
    {
        const juce::uint32 at = n == 0 ? dante1At : dante2At;
        for (juce::uint32 f = 0; f < 3; ++f)
            xsetBytes (at + 4 * f, dante[n][f], 4);
        xsetU8 (at + 12, danteDhcp[n] != 0 ? 1 : 0);
    }
    xsetU8 (consoleAt, (juce::uint8) k->consoleApplication);
    // The flag is written as 1 or 0xFF, and reading treats only 1 as set.
    xsetU8 (firmwareAt, k->firmwareUpgradeMode ? 1 : 0xFF);
}

juce::uint64 XKalimbreCPUDeviceInfoPayload::XgetDeviceIDFromData() const
{
    juce::uint8 mac[6];
    if (! xgetBytes (macAt, mac, 6))
        return 0;
    // The six MAC bytes, first byte most significant, make the 48-bit ID; the result is 0 when
    // they cannot be read.
    juce::uint64 id = 0;
    for (auto b : mac)
        id = (id << 8) | b;
    return id;
}

bool XKalimbreCPUDeviceInfoPayload::XreadDeviceInfo (XKalimbreDeviceID& k) const
{
    // There is one check up front: a payload shorter than the header plus 1024 bytes leaves k
    // untouched and returns false.
    if (! XcarriesBytes (C_headerLength + 1024u))
        return false;
    xgetBytes (macAt, k.mac, 6);
    // Read again from the payload's MAC bytes, so it matches the MAC just copied.
    k.deviceID = XgetDeviceIDFromData();
    k.name = xgetText (nameAt, 32);
    k.modelName = xgetText (modelAt, 32);
    k.version = xgetText (versionAt, 16);
    k.devicePassword = xgetText (passwordAt, 8);
    xgetBytes (ipAt, k.ip, 4);
    k.ipText = XUtility::XconvertIpAddressToString (k.ip);
    xgetBytes (gatewayAt, k.gateway, 4);
    juce::uint8 mask[4];
    xgetBytes (maskAt, mask, 4);
    k.XsetDeviceSubnetMask (mask);
    k.dhcp = xgetU8 (dhcpAt) != 0 ? 1 : 0;
    k.bootID = xgetU16 (bootIDAt);
    k.analogID = xgetU8 (analogIDAt);
    k.analogVersion = xgetU8 (analogVersionAt);
    k.panelID = xgetU8 (panelIDAt);
    k.panelVersion = xgetU8 (panelVersionAt);
    k.reportedByteA = xgetU8 (byteAAt);
    k.reportedByteB = xgetU8 (byteBAt);
    k.lastRecalledPreset = xgetU8 (lastPresetAt);
    k.uninitialised = xgetU8 (uninitAt);
    xgetBytes (dante1At, k.dante1IP, 4);
    xgetBytes (dante1At + 4, k.dante1Gateway, 4);
    xgetBytes (dante1At + 8, k.dante1SubnetMask, 4);
    k.dante1Dhcp = xgetU8 (dante1At + 12) != 0 ? 1 : 0;
    xgetBytes (dante2At, k.dante2IP, 4);
    xgetBytes (dante2At + 4, k.dante2Gateway, 4);
    xgetBytes (dante2At + 8, k.dante2SubnetMask, 4);
    k.dante2Dhcp = xgetU8 (dante2At + 12) != 0 ? 1 : 0;
    k.consoleApplication = xgetU8 (consoleAt);
    k.firmwareUpgradeMode = xgetU8 (firmwareAt) == 1;
    return true;
}

//==============================================================================
void XKalimbreCPUDeviceBastelInfoPayload::XsetText (int index, const juce::String& text)
{
    // Out-of-range indexes are ignored; each text is written at its own offset and width, e.g.
    // index 3 at 190 in 6 bytes.
    if (index >= 0 && index < C_numTexts)
        xsetText (xbastelTextAt[index], xbastelTextWidth[index], text);
}

juce::String XKalimbreCPUDeviceBastelInfoPayload::XgetText (int index) const
{
    // An out-of-range index gives an empty string.
    if (index < 0 || index >= C_numTexts)
        return {};
    return xgetText (xbastelTextAt[index], xbastelTextReadWidth);
}

//==============================================================================
void XKalimbreCPUEthernetInfoPayload::XsetInterface (int index, const juce::uint8* ip, const juce::uint8* gateway,
                                                      const juce::uint8* mask, juce::uint8 dhcp)
{
    if (index < 0 || index > 2)
        return;
    // Interfaces follow a 6-byte start in 13-byte blocks: index 0 at 6, index 1 at 19, index 2 at
    // 32.
    const juce::uint32 at = 6 + 13 * (juce::uint32) index;
    xsetBytes (at, ip, 4);
    xsetBytes (at + 4, gateway, 4);
    xsetBytes (at + 8, mask, 4);
    xsetU8 (at + 12, dhcp);
}

bool XKalimbreCPUEthernetInfoPayload::XgetInterface (int index, juce::uint8* ip, juce::uint8* gateway, juce::uint8* mask,
                                                      juce::uint8& dhcp) const
{
    if (index < 0 || index > 2)
        return false;
    const juce::uint32 at = 6 + 13 * (juce::uint32) index;
    // The whole block must be present, so index 2 needs 45 bytes; otherwise nothing is written to
    // the outputs.
    if (! XcarriesBytes (at + 13))
        return false;
    xgetBytes (at, ip, 4);
    xgetBytes (at + 4, gateway, 4);
    xgetBytes (at + 8, mask, 4);
    dhcp = xgetU8 (at + 12);
    return true;
}

//==============================================================================
void XKalimbreCPUPresetInfoPayload::XsetPresetInfo (juce::uint8 flag, const juce::String& name, const juce::String& hash)
{
    // The flag goes at 6, the name in 32 bytes from 7 and the hash in 32 bytes from 39.
    xsetU8 (6, flag);
    xsetText (7, 32, name);
    xsetText (39, 32, hash);
}

//==============================================================================
bool XKalimbreCPUDataLoadPayload::XloadData (const juce::uint8* data, juce::uint16 size)
{
    // The load is refused before anything is written if the data is too large, if data is null
    // with a nonzero size, or if there is no writable room after the header.
    if (size > maxDataSize || (data == nullptr && size > 0) || xwritable (C_headerLength, size) == nullptr)
        return false;
    if (size > 0)
        std::memcpy (xwritable (C_headerLength, size), data, size);
    // Recorded only after a successful copy, so a refused load keeps the previous size.
    currentDataSize = size;
    return true;
}

bool XKalimbreCPUDataLoadPayload::XreadData (juce::uint8* destination, juce::uint16 size) const
{
    // A zero size succeeds without touching destination, so destination may then be null.
    if (size == 0)
        return true;
    return xgetBytes (C_headerLength, destination, size);
}

juce::uint32 XKalimbreCPUDataLoadPayload::XgetCarriedDataSize() const
{
    if (buffer == nullptr || readableLength < 3)
        return 0;
    // Bytes 1 and 2 hold a big-endian length that counts 24 bytes besides the data: 0x01 0x00
    // gives 256, so 232 data bytes, accepted only if at least 258 bytes are readable.
    const juce::uint32 length = ((juce::uint32) buffer[1] << 8) | buffer[2];
    // Anything short or inconsistent gives 0, which the bulk loader refuses as a bad block.
    if (length < 24u || length + 2u > readableLength)
        return 0;
    return length - 24u;
}

//==============================================================================
juce::uint32 XKalimbreCPUPCDataLoadPayload::XcalculateExtendedMessageLength()
{
    // Summed in 64 bits and capped at 0xFFFFFFFF so a huge data size cannot wrap around to a small
    // length.
    const juce::uint64 length = (juce::uint64) XgetDataSize() + C_dataOffset;
    return (juce::uint32) juce::jmin (length, (juce::uint64) 0xFFFFFFFFu);
}

bool XKalimbreCPUPCDataLoadPayload::XloadData (const juce::String& name, const juce::uint8* data, juce::uint32 size)
{
    // Fails before writing anything when the data region cannot hold size bytes.
    if ((data == nullptr && size > 0) || xwritable (C_dataOffset, size) == nullptr)
        return false;
    xsetText (6, 32, name);
    // The name goes in 32 bytes at 6 and the size as a 32-bit field at 38, ahead of the data at
    // C_dataOffset.
    xsetU32 (38, size);
    if (size > 0)
        std::memcpy (xwritable (C_dataOffset, size), data, size);
    return true;
}
