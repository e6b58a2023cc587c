/*
 * Builds the runtime's own messages from the system device and publishes each one as an immutable
 * shared block of bytes in its own slot. Senders on other threads read the current bytes with an
 * atomic load, and the shared pointer keeps those bytes alive while a rebuild swaps in new ones.
 * XprepareForDevice fills every slot for a starting identity, the update methods rebuild the
 * heartbeat, status keep-alive and device info answer, and Xrelease empties all slots. Device
 * fields are read under the system device lock, while rebuildLock orders rebuilds and guards the
 * own MAC text and the last heartbeat signature that the MAC checks and the rebuild test use.
 */
#include "protocols/orvane/XOrvaneOwnMessages.h"
#include "protocols/orvane/XOrvaneText.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include <cstring>

using namespace XOrvaneText;

XOrvaneOwnMessages::XOrvaneOwnMessages (const XOrvaneServiceSettings& s, const std::atomic<XDeviceID*>& device)
    : settings (s), systemDevice (device)
{
}

// Copies the message's built bytes into a new block, so the message can be destroyed afterwards
// and holders of an earlier block are not affected by a later swap.
XOrvaneSharedBytes XOrvaneOwnMessages::XbytesOf (const XOrvaneMessage& message)
{
    return std::make_shared<const juce::MemoryBlock> (message.XgetBuildBuffer(), message.XgetBuildLength());
}

// Builds a keep-alive with no segments and publishes it in the keep-alive slot; the same bytes are
// returned so the caller need not load them again.
XOrvaneSharedBytes XOrvaneOwnMessages::XprepareKeepAlive()
{
    XOrvaneNumericMessage keepAlive;
    keepAlive.XinitializeMessage (VelmarOrvaneCommandKeepAlive);
    auto bytes = XbytesOf (keepAlive);
    xstore (keepAliveBytes, bytes);
    return bytes;
}

void XOrvaneOwnMessages::XprepareForDevice (XDeviceID& device)
{
    juce::String mac;
    {
        // Only the MAC is read under the device lock, and that lock is released before rebuildLock
        // is taken below.
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        mac = XUtility::XconvertMacAddressToString (device.mac);
    }
    {
        // Clearing the last signature forces the update below to rebuild the heartbeat and status
        // keep-alive, even when the identity text matches what was built before.
        const juce::ScopedLock sl (rebuildLock);
        ownMacText = mac;
        lastHeartBeatSignature.clear();
    }
    XupdateHeartBeatAndKeepAlive();

    // The request is built after the heartbeat update, so its source MAC is whatever own MAC text
    // that update left: the system device's MAC when one is set, otherwise the MAC of the device
    // passed in.
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDevInfo);
    request.XaddSegment (VelmarOrvaneCommandDevInfo, "/Int/SrcMac", XownMacText());
    request.XaddSegment (VelmarOrvaneCommandDevInfo, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
    xstore (deviceInfoRequestBytes, XbytesOf (request));

    // The device info answer is rebuilt last; it reads the system device, not the parameter.
    XupdateDeviceInfo();
}

// Empties every slot, so the getters return null until the messages are prepared again; the
// cleared signature makes the next heartbeat update rebuild.
void XOrvaneOwnMessages::Xrelease()
{
    const juce::ScopedLock sl (rebuildLock);
    for (auto* slot : { &keepAliveBytes, &statusKeepAliveBytes, &deviceInfoRequestBytes, &deviceInfoAnswerBytes, &heartbeatBytes })
        xstore (*slot, nullptr);
    lastHeartBeatSignature.clear();
}

// Copied under rebuildLock because a rebuild on another thread may replace the text.
juce::String XOrvaneOwnMessages::XownMacText() const
{
    const juce::ScopedLock sl (rebuildLock);
    return ownMacText;
}

// Returns 0 when no system device is set; otherwise the device's MAC is read under the device lock
// and turned into an ID by macToDeviceID.
juce::uint64 XOrvaneOwnMessages::XgetSystemDeviceID() const
{
    auto* device = systemDevice.load();
    if (device == nullptr)
        return 0;
    const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
    return macToDeviceID (device->mac);
}

// The byte-exact comparison with the own MAC text comes first, so a message the runtime sent
// itself is rejected before any parsing; deviceID is written only when true is returned.
bool XOrvaneOwnMessages::XcheckSourceMac (const juce::uint8* text, unsigned length, juce::uint64& deviceID) const
{
    if (text == nullptr)
        return false;
    const juce::String own = XownMacText();
    if (length == own.getNumBytesAsUTF8() && std::memcmp (text, own.toRawUTF8(), length) == 0)
        return false;
    // Text that does not parse as a MAC also gives false and leaves deviceID untouched.
    juce::uint8 mac[6];
    if (! XUtility::XconvertStringToMacAddress (bytesToText (text, length), mac))
        return false;
    deviceID = macToDeviceID (mac);
    return true;
}

// Matching is byte-exact: either the length of the own MAC text with equal bytes, or exactly 17
// bytes equal to the first 17 of the broadcast MAC text. A null value matches neither.
bool XOrvaneOwnMessages::XaddressesRuntime (const juce::uint8* value, unsigned length) const
{
    if (value == nullptr)
        return false;
    const juce::String own = XownMacText();
    if (length == own.getNumBytesAsUTF8() && std::memcmp (value, own.toRawUTF8(), length) == 0)
        return true;
    const auto& all = XOrvaneMessage::C_systemBroadcastMacString;
    return length == 17 && std::memcmp (value, all.toRawUTF8(), 17) == 0;
}

void XOrvaneOwnMessages::XupdateHeartBeatAndKeepAlive()
{
    // With no system device the error is logged and every slot keeps its previous bytes.
    auto* device = systemDevice.load();
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xupdateSystemHeartBeatAndKeepAliveMessage: cannot create system heartbeat message");
        return;
    }
    // The identity is changed on connection threads: copy what the messages need under its lock.
    juce::uint32 status = 0;
    juce::String mac, ip, gateway, subnet, dhcp, model, name;
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        status = device->statusFlags;
        mac = XUtility::XconvertMacAddressToString (device->mac);
        ip = XUtility::XconvertIpAddressToString (device->ip);
        gateway = XUtility::XconvertIpAddressToString (device->gateway);
        subnet = XUtility::XconvertIpAddressToString (device->subnetMask);
        dhcp = device->dhcp != 0 ? "1" : "0";
        model = device->modelName;
        name = device->name;
    }
    const juce::String controlPort (settings.controlPort);

    // Any change of status, name, model or addresses rebuilds both messages.
    const juce::String signature = juce::String (status) + "|" + mac + "|" + ip + "|" + gateway + "|" + subnet + "|" + dhcp
                                   + "|" + model + "|" + name + "|" + controlPort;
    // The early return needs both an equal signature and a published heartbeat, so after Xrelease
    // or on first use the messages are built even for an unchanged identity.
    const juce::ScopedLock sl (rebuildLock);
    if (signature == lastHeartBeatSignature && XgetHeartBeat() != nullptr)
        return;
    // The own MAC text follows the system device on every rebuild.
    ownMacText = mac;

    XOrvaneStringMessage heartbeat;
    heartbeat.XinitializeMessage (VelmarOrvaneCommandHeartBeat);
    const auto c = VelmarOrvaneCommandHeartBeat;
    heartbeat.XaddSegment (c, "/Int/SrcMac", mac);
    heartbeat.XaddSegment (c, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
    heartbeat.XaddSegment (c, "/Sys/CtrlPort", controlPort);
    heartbeat.XaddSegment (c, "/Sys/Status", juce::String (status));
    heartbeat.XaddSegment (c, "/Sys/Ip", ip);
    heartbeat.XaddSegment (c, "/Dev/Model", model);
    heartbeat.XaddSegment (c, "/Sys/Gateway", gateway);
    heartbeat.XaddSegment (c, "/Sys/Subnet", subnet);
    heartbeat.XaddSegment (c, "/Sys/Dhcp", dhcp);

    // The status keep-alive carries the update port and the status as a signed 32-bit number; the
    // plain keep-alive from XprepareKeepAlive is not touched.
    XOrvaneNumericMessage keepAlive;
    keepAlive.XinitializeMessage (VelmarOrvaneCommandKeepAlive);
    keepAlive.XaddSegment (VelmarOrvaneCommandKeepAlive, "/Sys/UpdatePort", juce::String (settings.updatePort));
    keepAlive.XaddSegment (VelmarOrvaneCommandKeepAlive, "/Sys/Status", juce::String ((juce::int32) status));

    // Both slots and the signature change while rebuildLock is held, so two rebuilds cannot
    // interleave their results.
    xstore (heartbeatBytes, XbytesOf (heartbeat));
    xstore (statusKeepAliveBytes, XbytesOf (keepAlive));
    lastHeartBeatSignature = signature;
}

// Unlike the heartbeat, the answer is rebuilt on every call without a signature check, and the
// device lock is held for the whole build.
void XOrvaneOwnMessages::XupdateDeviceInfo()
{
    auto* device = systemDevice.load();
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XupdateSystemDeviceInfoMessage: cannot create system device info message");
        return;
    }
    const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
    const auto c = VelmarOrvaneCommandOk;
    const juce::String mac = XUtility::XconvertMacAddressToString (device->mac);
    XOrvaneStringMessage answer;
    answer.XinitializeMessage (c);
    answer.XaddSegment (c, "/Int/SrcMac", mac);
    answer.XaddSegment (c, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
    answer.XaddSegment (c, "/Sys/Ip", XUtility::XconvertIpAddressToString (device->ip));
    answer.XaddSegment (c, "/Sys/Gateway", XUtility::XconvertIpAddressToString (device->gateway));
    answer.XaddSegment (c, "/Sys/Subnet", XUtility::XconvertIpAddressToString (device->subnetMask));
    answer.XaddSegment (c, "/Sys/Dhcp", device->dhcp != 0 ? "1" : "0");
    answer.XaddSegment (c, "/Sys/Mac", mac);
    answer.XaddSegment (c, "/Dev/Model", device->modelName);
    answer.XaddSegment (c, "/Dev/Name", device->name);
    answer.XaddSegment (c, "/Sys/CtrlPort", juce::String (settings.controlPort));
    answer.XaddSegment (c, "/Sys/UpdatePort", juce::String (settings.updatePort));
    answer.XaddSegment (c, "/Sys/Version", device->XgetDeviceVersion());
    // The network, time, password and card fields are added only when the system device is an
    // XOrvaneDeviceID.
    if (auto* orvane = dynamic_cast<XOrvaneDeviceID*> (device))
    {
        answer.XaddSegment (c, "/Sys/DNSIp", XUtility::XconvertIpAddressToString (orvane->dnsServer));
        answer.XaddSegment (c, "/Sys/TimeZone", orvane->timeZone);
        answer.XaddSegment (c, "/Sys/NTPEnable", orvane->ntp ? "1" : "0");
        // Peers log in with the runtime's password, so the answer carries it; it is never logged.
        answer.XaddSegment (c, "/Dev/Password", orvane->devicePassword);
        answer.XaddSegment (c, "/Dev/MainBoardVersion", orvane->mainVersion);
        answer.XaddSegment (c, "/Dev/CardID/Dante", juce::String (orvane->danteCardType));
        // Slots are numbered from 1 in the targets but indexed from 0 in the arrays, and a slot
        // whose card value is 0 gets neither a card ID nor a card version segment. Example: with
        // slotCards starting 5, 0, 7, only /Dev/CardID/1 and /Dev/CardID/3 are sent for those
        // three.
        for (int slot = 1; slot <= XOrvaneDeviceID::C_numCardSlots; ++slot)
            if (orvane->slotCards[slot - 1] != 0)
                answer.XaddSegment (c, "/Dev/CardID/" + juce::String (slot), juce::String (orvane->slotCards[slot - 1]));
        answer.XaddSegment (c, "/Sys/Dante1/Mac", XUtility::XconvertMacAddressToString (orvane->dante1Mac));
        for (int slot = 1; slot <= XOrvaneDeviceID::C_numCardSlots; ++slot)
            if (orvane->slotCards[slot - 1] != 0)
                answer.XaddSegment (c, "/Dev/CardVersion/" + juce::String (slot), orvane->cardVersions[slot - 1]);
        answer.XaddSegment (c, "/Dev/SamplingRate", juce::String (orvane->samplingRate));
    }
    xstore (deviceInfoAnswerBytes, XbytesOf (answer));
}
