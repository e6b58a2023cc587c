/*
 * Implements the device proxy for the Orvane family on top of the Kalimbre proxy: remote commands,
 * identity updates, getters over Orvane identity fields, an I/O point cache built from card
 * definitions, and device operations sent through the Orvane service singleton. Identity access
 * goes through xwithOrvaneID, or through copies taken under identityLock, so network calls work on
 * copies. Point counts live in pointTable and pointCounters under pointLock. When an identity is
 * accepted, its card-definition IDs are filled from the model definition and the point cache is
 * rebuilt from them, so new cards are counted only after XcheckAndUpdateDeviceID succeeds.
 */
#include "live/XOrvaneDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XVelmarNetworkConfig.h"
#include "ids/XOrvaneRecoveryFirmware.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "protocols/orvane/XOrvaneService.h"
#include "protocols/orvane/XOrvaneAnnouncedPorts.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

// Device path the firmware is uploaded to and read back from before the upgrade is started.
const juce::String XOrvaneDeviceProxy::C_deviceFirmwarePath ("/root/tmp/Firmware.zip");

namespace
{
    // "k": the installed cards changed.
    constexpr int C_actionCardsChanged = XDeviceProxy::C_actionDnsTimeZone;
    // Status-flag bits watched by XsetDeviceIDStatusFlag.
    constexpr juce::uint32 C_upgradingBit = 0x40;
    constexpr juce::uint32 C_infoPendingBit = 0x100;

    // The point types behind the twelve counters, in their order (inputs, then outputs).
    constexpr VelmarIOType C_counterTypes[6] = { 4, 2, 5, 3, 8, 7 };
    // The only counter type taken from the card held in danteCard.
    constexpr VelmarIOType C_danteCardPointType = 2;
}

XOrvaneService& XOrvaneDeviceProxy::xorvaneService()
{
    return XOrvaneService::C_Singleton;
}

// A null identity is replaced by a fresh XOrvaneDeviceID, so the base class always receives an
// object.
XOrvaneDeviceProxy::XOrvaneDeviceProxy (XDeviceID* newIdentity)
    : XKalimbreDeviceProxy (newIdentity != nullptr ? newIdentity : new XOrvaneDeviceID()),
      deviceFirmwarePath (C_deviceFirmwarePath)
{
}

XOrvaneDeviceProxy::~XOrvaneDeviceProxy() = default;

// Returns null when the held identity is not an XOrvaneDeviceID. The copy is taken under
// identityLock, and callers then use it without the lock.
std::unique_ptr<XOrvaneDeviceID> XOrvaneDeviceProxy::xcopyOrvaneID() const
{
    const juce::ScopedLock sl (identityLock);
    auto* held = dynamic_cast<XOrvaneDeviceID*> (identity.get());
    if (held == nullptr)
        return nullptr;
    auto copy = std::make_unique<XOrvaneDeviceID>();
    copy->XcopyFromIDObject (held, false);
    // Both status-flag words are set after XcopyFromIDObject, so the copy carries them too.
    copy->statusFlags = held->statusFlags;
    copy->localStatusFlags = held->localStatusFlags;
    return copy;
}

void XOrvaneDeviceProxy::xsetOrvaneUpgrading (bool upgrading)
{
    const juce::ScopedLock sl (identityLock);
    // Does nothing when the identity is of another type.
    if (auto* o = dynamic_cast<XOrvaneDeviceID*> (identity.get()))
        o->upgrading = upgrading;
}

bool XOrvaneDeviceProxy::xsendString (VelmarOrvaneCommandID command, const juce::String& target, const juce::String& value)
{
    // Each send passes a fresh identity copy to the service.
    auto id = XcopyDeviceID();
    return xorvaneService().XsendTCPStringCommand (id.get(), command, target, value);
}

bool XOrvaneDeviceProxy::xsendSet (const juce::String& target, const juce::String& value)
{
    auto id = XcopyDeviceID();
    return xorvaneService().XsendTCPCommand (id.get(), VelmarOrvaneCommandSet, target, value);
}

// ---- Commands ----

bool XOrvaneDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    switch (command)
    {
        case XPROXY_CMD_REMOTE_RESET:
            return xremoteResetDevice();
        case XPROXY_CMD_DEVICE_ONLINE:
            // Only marks the proxy ready; nothing is sent to the device.
            XsetReadyStatus (VELMAR_DEVICE_READY);
            return true;
        case XPROXY_CMD_CLEAR_USER_DATA:
        {
            // After a successful clear the device is disconnected and set offline. A failed clear
            // leaves the connection as it is.
            if (! xperformClearAllUserData())
                return false;
            auto id = XcopyDeviceID();
            xorvaneService().XdisconnectRemoteDevice (id.get(), true, true);
            // Offline through the tick's own path, so that the proxy also leaves the tick.
            XsetDeviceOnlineStatus (false);
            return true;
        }
        case XPROXY_CMD_SET_CLOCK:
            return xsyncDeviceRealTimeClock();
        default:
            return XKalimbreDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XOrvaneDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    switch (command)
    {
        case XPROXY_CMD_LOAD_FIRMWARE:
        {
            // A value that isn't an XVelmarFirmware fails without a log entry.
            auto* firmware = dynamic_cast<XVelmarFirmware*> (a1.getObject());
            return firmware != nullptr && xloadDeviceFirmware (firmware);
        }
        case XPROXY_CMD_LOAD_USB_FIRMWARE:
        {
            auto* firmware = dynamic_cast<XVelmarFirmware*> (a1.getObject());
            // Only the XFW firmware type is accepted for USB loading.
            if (firmware == nullptr || firmware->XgetType() != VELMAR_FIRMWARE_ORVANE_XFW)
                return false;
            return xloadDeviceUSBFirmware (firmware);
        }
        default:
            return XKalimbreDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

// ---- Identity ----

void XOrvaneDeviceProxy::XfillCardDefinitionIDs (XOrvaneDeviceID& id, const XOrvaneDeviceDefinition* def)
{
    // Maps each card type code through the model's ioBoardTypes table. A missing definition or
    // model, or a code outside the table, gives C_noCard.
    const XDeviceModelDefinition* model = def != nullptr ? def->deviceModel : nullptr;
    auto cardFor = [model] (juce::int32 code) -> juce::int32
    {
        if (model == nullptr || code < 0 || code >= XDeviceModelDefinition::C_numIOBoardTypes)
            return C_noCard;
        return model->ioBoardTypes[code];
    };
    id.danteCard = cardFor (id.danteCardType);
    for (int n = 0; n < XOrvaneDeviceID::C_numCardSlots; ++n)
        id.slotCards[n] = cardFor (id.slotCardTypes[n]);
}

bool XOrvaneDeviceProxy::XcheckAndUpdateDeviceID (XDeviceID* newIdentity)
{
    // The cards are compared before the base call, since that call replaces the held identity. A
    // matching card ID with a changed type code still counts, and so does a new identity of
    // another type while an Orvane one is held.
    if (newIdentity == nullptr)
        return false;
    bool cardsChanged = false;
    {
        const juce::ScopedLock sl (identityLock);
        if (auto* held = dynamic_cast<XOrvaneDeviceID*> (identity.get()))
        {
            // Both the card-definition IDs and the type codes of the Dante card and the slots.
            auto* fresh = dynamic_cast<XOrvaneDeviceID*> (newIdentity);
            cardsChanged = fresh == nullptr || held->danteCard != fresh->danteCard || held->danteCardType != fresh->danteCardType;
            for (int n = 0; fresh != nullptr && ! cardsChanged && n < XOrvaneDeviceID::C_numCardSlots; ++n)
                cardsChanged = held->slotCards[n] != fresh->slotCards[n] || held->slotCardTypes[n] != fresh->slotCardTypes[n];
        }
    }

    const bool result = XKalimbreDeviceProxy::XcheckAndUpdateDeviceID (newIdentity);
    if (result)
    {
        juce::String model;
        // The model name is read from the accepted identity, and its definition supplies the
        // card-definition IDs before the point cache is rebuilt.
        const bool orvane = xwithOrvaneID ([&] (XOrvaneDeviceID& o) { model = o.modelName; return true; }, false);
        if (orvane)
        {
            auto* def = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (model));
            if (def != nullptr)
                xwithOrvaneID ([def] (XOrvaneDeviceID& o) { XfillCardDefinitionIDs (o, def); return 0; }, 0);
        }
        XreconstructCachedIOPoints();
    }
    // Sent whatever the base call returned, because the comparison was made before it.
    if (cardsChanged)
        xsendAction (C_actionCardsChanged);
    return result;
}

void XOrvaneDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    // Going online needs a valid announced control port, and without one the call is ignored.
    // Going offline always passes through.
    if (online && ! XhasControlPort())
        return;
    XKalimbreDeviceProxy::XsetDeviceOnlineStatus (online);
}

bool XOrvaneDeviceProxy::XhasControlPort() const
{
    return xwithOrvaneID ([] (XOrvaneDeviceID& o) { return XOrvaneAnnouncedPorts::XisValid (o.controlPort); }, false);
}

bool XOrvaneDeviceProxy::XsetDeviceIDStatusFlag (unsigned int flags)
{
    // The flags from before the base call are compared with the new ones. A toggled upgrading bit
    // updates the identity and notifies listeners, and the info-pending bit going from set to
    // clear sends a new info request. A rejected base call does neither.
    const juce::uint32 before = XgetDeviceStatusFlags();
    if (! XKalimbreDeviceProxy::XsetDeviceIDStatusFlag (flags))
        return false;
    if (((before ^ flags) & C_upgradingBit) != 0)
    {
        xsetOrvaneUpgrading ((flags & C_upgradingBit) != 0);
        sendChangeMessage();
    }
    if ((before & C_infoPendingBit) != 0 && (flags & C_infoPendingBit) == 0)
    {
        auto id = XcopyDeviceID();
        xorvaneService().XsendDeviceInfoRequest (id.get());
    }
    return true;
}

void XOrvaneDeviceProxy::XsetDeviceDefinitionCache (const XOrvaneDeviceDefinition* newDefinition)
{
    // Firmware status and the point cache depend on the definition, so both are refreshed after it
    // changes.
    definition = newDefinition;
    XupdateDeviceFirmwareStatus();
    XreconstructCachedIOPoints();
}

bool XOrvaneDeviceProxy::xisDeviceHeardAt (juce::uint64 deviceID, const juce::String& ip) const
{
    return xorvaneService().XisDeviceStillHeardAt (deviceID, ip);
}

bool XOrvaneDeviceProxy::XconfirmDeviceAddress (const XDeviceID& candidate)
{
    // Never away from an address where the device is still heard: a second sender of its MAC
    // elsewhere does not take it over.
    juce::String current;
    // Refuses the move while the device is still heard at its known address. Otherwise the
    // candidate must answer a probe with a MAC naming this device ID and no differing IP.
    if (xisStillHeardAtKnownAddress (candidate.deviceID, current))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDeviceProxy::XconfirmDeviceAddress: device " + juce::String (candidate.deviceID) + " is still heard at "
                                       + current + ", not moved to " + candidate.ipText);
        return false;
    }

    auto probe = XmakeIdentityCopy (candidate);
    // The broadcast MAC is the source unless a system device supplies its own MAC.
    juce::String ownMac = XOrvaneMessage::C_systemBroadcastMacString;
    XSystemSetting::XguardInitialized();
    {
        const juce::ScopedLock dl (XSystemSetting::XgetSystemDeviceLock());
        if (auto* system = XSystemSetting::C_Singleton.systemDevice.get())
            ownMac = XUtility::XconvertMacAddressToString (system->mac);
    }
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDevInfo);
    request.XaddSegment (VelmarOrvaneCommandDevInfo, "/Int/SrcMac", ownMac);
    request.XaddSegment (VelmarOrvaneCommandDevInfo, "/Int/DestMac", XOrvaneMessage::C_systemBroadcastMacString);
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! xorvaneService().xtcpSendControlCommandAndGetReply (probe.get(), &request, reply, length))
        return false;

    // The answer must be the device's own: a MAC field naming it, and none naming another
    // device or another address.
    XOrvaneStringMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return false;
    bool named = false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        // Segments with empty values are skipped.
        if (v == nullptr || vl == 0)
            continue;
        const auto target = XUtility::XcreateStringFromBytes (t, tl);
        const auto value = XUtility::XcreateStringFromBytes (v, vl);
        if (target == "/Int/SrcMac" || target == "/Sys/Mac")
        {
            juce::uint8 mac[6] = {};
            if (! XUtility::XconvertStringToMacAddress (value, mac))
                return false;
            juce::uint64 id = 0;
            // The six MAC bytes fold, most significant first, into the ID. For example,
            // 00:11:22:33:44:55 gives 0x001122334455, and any other ID fails at once.
            for (auto b : mac)
                id = (id << 8) | b;
            if (id != candidate.deviceID)
                return false;
            named = true;
        }
        else if (target == "/Sys/Ip" && value != candidate.ipText)
        {
            return false;
        }
    }
    // An answer with no MAC segment is refused even when nothing in it contradicts the candidate.
    return named;
}

// ---- Getters ----

juce::String XOrvaneDeviceProxy::XgetDeviceFullVersionString()
{
    // A non-Orvane identity gives an empty string.
    return xwithOrvaneID ([] (XOrvaneDeviceID& o)
    {
        return "CPU (" + o.XgetDeviceVersion() + ") Main Board (" + o.mainVersion + ")";
    }, juce::String());
}

int XOrvaneDeviceProxy::XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour)
{
    // The bounds match the 20 by 3 table, and out-of-range arguments give 0.
    if (type < 0 || type >= 20 || behaviour < 0 || behaviour >= 3)
        return 0;
    const juce::ScopedLock sl (pointLock);
    return (int) pointTable[type][behaviour];
}

juce::uint32 XOrvaneDeviceProxy::XgetPointCounter (int index) const
{
    const juce::ScopedLock sl (pointLock);
    // An index outside the counters gives 0.
    return index >= 0 && index < C_numPointCounters ? pointCounters[index] : 0;
}

juce::String XOrvaneDeviceProxy::XgetDevicePassword()
{
    return xwithOrvaneID ([] (XOrvaneDeviceID& o) { return o.devicePassword; }, juce::String());
}

juce::String XOrvaneDeviceProxy::XgetDeviceLocalPassword()
{
    return xwithOrvaneID ([] (XOrvaneDeviceID& o) { return o.localPassword; }, juce::String());
}

bool XOrvaneDeviceProxy::XisDevicePasswordValid()
{
    // An empty device password counts as valid. Otherwise the stored local password must match it.
    return xwithOrvaneID ([] (XOrvaneDeviceID& o) { return o.devicePassword.isEmpty() || o.devicePassword == o.localPassword; },
                          false);
}

bool XOrvaneDeviceProxy::XloginToDevice (const juce::String& password, bool force)
{
    return xwithOrvaneID ([&] (XOrvaneDeviceID& o)
    {
        // The given password is stored as the local one whatever the result. force makes the
        // result true for an Orvane identity.
        o.localPassword = password;
        return force || o.devicePassword.isEmpty() || o.devicePassword == password;
    }, false);
}

bool XOrvaneDeviceProxy::XisFirmwareUpgrading()
{
    return xwithOrvaneID ([] (XOrvaneDeviceID& o) { return o.upgrading; }, false);
}

std::optional<XDeviceProxy::XMacAddress> XOrvaneDeviceProxy::XgetDeviceDanteMacAddress (int n)
{
    // Only interfaces 1 and 2 exist. Any other n, or an identity of another type, gives no value.
    return xwithOrvaneID ([n] (XOrvaneDeviceID& o) -> std::optional<XMacAddress>
    {
        if (n != 1 && n != 2)
            return std::nullopt;
        XMacAddress mac;
        std::memcpy (mac.data(), n == 1 ? o.dante1Mac : o.dante2Mac, 6);
        return mac;
    }, std::optional<XMacAddress>());
}

std::optional<XDeviceProxy::XAddress> XOrvaneDeviceProxy::XgetDeviceDanteIPAddress (int n)
{
    return xwithOrvaneID ([n] (XOrvaneDeviceID& o) -> std::optional<XAddress>
    {
        if (n != 1 && n != 2)
            return std::nullopt;
        return XtoAddress (n == 1 ? o.dante1IP : o.dante2IP);
    }, std::optional<XAddress>());
}

std::optional<XDeviceProxy::XAddress> XOrvaneDeviceProxy::XgetDeviceDanteSubnetMaskAddress (int n)
{
    return xwithOrvaneID ([n] (XOrvaneDeviceID& o) -> std::optional<XAddress>
    {
        if (n != 1 && n != 2)
            return std::nullopt;
        return XtoAddress (n == 1 ? o.dante1SubnetMask : o.dante2SubnetMask);
    }, std::optional<XAddress>());
}

std::optional<XDeviceProxy::XAddress> XOrvaneDeviceProxy::XgetDeviceDanteGatewayAddress (int n)
{
    return xwithOrvaneID ([n] (XOrvaneDeviceID& o) -> std::optional<XAddress>
    {
        if (n != 1 && n != 2)
            return std::nullopt;
        return XtoAddress (n == 1 ? o.dante1Gateway : o.dante2Gateway);
    }, std::optional<XAddress>());
}

bool XOrvaneDeviceProxy::XgetDeviceDanteDHCPEnableFlag (int n)
{
    // Any n other than 1 or 2 gives false.
    return xwithOrvaneID ([n] (XOrvaneDeviceID& o) { return (n == 1 && o.dante1Dhcp != 0) || (n == 2 && o.dante2Dhcp != 0); },
                          false);
}

std::optional<XDeviceProxy::XAddress> XOrvaneDeviceProxy::XgetDeviceDNSIP()
{
    return xwithOrvaneID ([] (XOrvaneDeviceID& o) { return std::optional<XAddress> (XtoAddress (o.dnsServer)); },
                          std::optional<XAddress>());
}

bool XOrvaneDeviceProxy::XgetDeviceNTPEnabled()
{
    return xwithOrvaneID ([] (XOrvaneDeviceID& o) { return o.ntp; }, false);
}

juce::String XOrvaneDeviceProxy::XgetDeviceTimeZone()
{
    return xwithOrvaneID ([] (XOrvaneDeviceID& o) { return o.timeZone; }, juce::String());
}

// ---- Point cache ----

void XOrvaneDeviceProxy::XreconstructCachedIOPoints()
{
    // Only definitions marked ioCardConfigurable rebuild the cache, and the tables stay as they
    // were for others.
    const auto* def = definition.load();
    if (def == nullptr || ! def->ioCardConfigurable)
        return;

    juce::int32 cards[XOrvaneDeviceID::C_numCardSlots] = {};
    juce::int32 danteCard = 0;
    // A non-Orvane identity adds no boards, so the cache is cleared to zeros.
    const bool orvane = xwithOrvaneID ([&] (XOrvaneDeviceID& o)
    {
        std::memcpy (cards, o.slotCards, sizeof (cards));
        danteCard = o.danteCard;
        return true;
    }, false);

    juce::uint32 counters[C_numPointCounters] = {};
    juce::uint32 table[20][3] = {};
    // The Dante option card counts into the Dante counters only (and the table).
    auto addBoard = [&] (juce::int32 cardID, bool danteOnly)
    {
        // IDs of zero or below, and IDs without an IOBoard definition, add nothing. Negative point
        // counts are clamped to zero.
        if (cardID <= 0)
            return;
        auto* board = dynamic_cast<XIOBoardDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) cardID));
        if (board == nullptr)
            return;
        for (int t = 0; t < 20; ++t)
            for (int b = 0; b < 3; ++b)
                table[t][b] += (juce::uint32) juce::jmax (0, board->XgetPointCount (3, t, b));
        // Each counter type gives two counters: inputs at even and outputs at odd indices. For
        // example, a card with 8 inputs of the first type adds 8 to counters[0].
        for (int k = 0; k < 6; ++k)
        {
            // For the card in danteCard the whole table is still added, but only the counters of
            // C_danteCardPointType.
            if (danteOnly && C_counterTypes[k] != C_danteCardPointType)
                continue;
            counters[2 * k] += (juce::uint32) juce::jmax (0, board->XgetPointCount (3, C_counterTypes[k], VELMAR_IO_INPUT));
            counters[2 * k + 1] += (juce::uint32) juce::jmax (0, board->XgetPointCount (3, C_counterTypes[k], VELMAR_IO_OUTPUT));
        }
    };
    if (orvane)
    {
        for (auto card : cards)
            addBoard (card, false);
        addBoard (danteCard, true);
    }

    // Both tables are built without the lock and copied in together, so a reader sees either the
    // old cache or the new one.
    const juce::ScopedLock sl (pointLock);
    std::memcpy (pointCounters, counters, sizeof (counters));
    std::memcpy (pointTable, table, sizeof (table));
}

// ---- Device operations ----

bool XOrvaneDeviceProxy::xremoteResetDevice()
{
    auto id = XcopyDeviceID();
    return xorvaneService().XsendDeviceRemoteResetRequest (id.get(), true, true);
}

bool XOrvaneDeviceProxy::xperformClearAllUserData()
{
    const bool result = xsendString (VelmarOrvaneCommandRun, "/Dev/ClearData", "1");
    // The ready status becomes no design even when the send fails.
    XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
    return result;
}

bool XOrvaneDeviceProxy::xsetDeviceName (const juce::String& name)
{
    return xsendString (VelmarOrvaneCommandSetStr, "/Dev/Name", name);
}

bool XOrvaneDeviceProxy::xsetDevicePassword (const juce::String& password)
{
    return xsendString (VelmarOrvaneCommandSetStr, "/Dev/Password", password);
}

bool XOrvaneDeviceProxy::xflashDeviceFrontPanel (bool on)
{
    return xsendSet ("/Dev/Flash", on ? "1" : "0");
}

bool XOrvaneDeviceProxy::xmuteDevice (bool on)
{
    return xsendSet ("/Dev/Mute", on ? "1" : "0");
}

bool XOrvaneDeviceProxy::xsetDeviceEthernet (XVelmarNetworkConfig* c)
{
    if (c == nullptr)
        return false;
    auto id = XcopyDeviceID();
    // Without a DNS address in the record the device keeps the one it has.
    juce::uint8 dns[4] = {};
    // Without a DNS address in the record, the one from the identity is sent.
    if (c->dnsGiven)
        std::memcpy (dns, c->dns, 4);
    else
        xwithOrvaneID ([&] (XOrvaneDeviceID& o) { std::memcpy (dns, o.dnsServer, 4); return 0; }, 0);
    return xorvaneService().XsendDeviceEthernetSetupRequest (id.get(), c->ip, c->gateway, c->subnetMask, (juce::uint8) c->dhcp, dns);
}

bool XOrvaneDeviceProxy::xsendUDPTestResponse()
{
    auto id = XcopyDeviceID();
    return XKalimbreService::C_Singleton.XsendDeviceUDPTestResponse (id.get());
}

bool XOrvaneDeviceProxy::xsetDNSIP (unsigned int address)
{
    if (xcopyOrvaneID() == nullptr)
        return false;
    // For example, 0xC0A80101 gives the bytes 192, 168, 1, 1, most significant first.
    const juce::uint8 bytes[4] = { (juce::uint8) (address >> 24), (juce::uint8) (address >> 16), (juce::uint8) (address >> 8),
                                   (juce::uint8) address };
    return xsendString (VelmarOrvaneCommandSetStr, "/Sys/DNSIp", XUtility::XconvertIpAddressToString (bytes));
}

bool XOrvaneDeviceProxy::xsetTimeZone (bool ntp, const juce::String& zone)
{
    if (xcopyOrvaneID() == nullptr)
        return false;
    // The time zone is sent first, and a failure there skips the NTP setting.
    if (! xsendString (VelmarOrvaneCommandSetStr, "/Sys/TimeZone", zone))
        return false;
    return xsendSet ("/Sys/NTPEnable", ntp ? "1" : "0");
}

bool XOrvaneDeviceProxy::xsyncDeviceRealTimeClock()
{
    // The device clock is set to the host's time and read back, and the status follows the value
    // read. A failed set or read returns false without changing the status.
    const auto now = juce::Time::getCurrentTime().formatted (XUtility::C_timeFormat);
    auto id = xcopyOrvaneID();
    if (id == nullptr)
        return false;
    if (! xorvaneService().XsendTCPStringCommand (id.get(), VelmarOrvaneCommandSetStr, "/Sys/Clock", now))
        return false;
    juce::String clock;
    if (! xorvaneService().XreadDeviceRTClock (id.get(), clock))
        return false;
    bool ahead = false;
    const bool inRange = XUtility::XvalidateTimeWithSystemClock (clock, ahead);
    xchangeLocalStatus (C_localClockOff, ! inRange);
    xchangeLocalStatus (C_localClockAhead, ahead);
    return true;
}

// ---- Network tests ----

bool XOrvaneDeviceProxy::xperformTCPTest()
{
    {
        const juce::ScopedLock sl (testLock);
        // The state is 1 while the command runs and then 2 on success or 3 on failure. Each change
        // is made under testLock, and the action is sent for either outcome.
        tests.tcpTestState = 1;
    }
    const bool result = xsendString (VelmarOrvaneCommandRun, "/Int/TcpTest", "1");
    {
        const juce::ScopedLock sl (testLock);
        tests.tcpTestState = result ? 2 : 3;
    }
    xsendAction (C_actionTcpTest);
    return result;
}

bool XOrvaneDeviceProxy::xperformUDPTest()
{
    return xrunUdpTestSend ([] (XDeviceID* d) { return xorvaneService().XperformUdpTest (d); });
}

bool XOrvaneDeviceProxy::xperformUDPTestOnInterface (juce::String& interfaceAddress)
{
    return xrunUdpTestSend ([&interfaceAddress] (XDeviceID* d) { return xorvaneService().XperformUdpTestOnInterface (d, interfaceAddress); });
}

// ---- Firmware ----

bool XOrvaneDeviceProxy::xloadDeviceFirmware (XVelmarFirmware* firmware)
{
    // Uploads the image to deviceFirmwarePath, reads it back, and starts the upgrade only when
    // every byte matches. transferInProgress is cleared on every exit after it is set.
    const juce::String prefix ("XOrvaneDeviceProxy::xloadDeviceFirmware: ");
    if (firmware == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Null firmware data passed in!");
        return false;
    }
    const auto kind = firmware->XgetType();
    if (kind != VELMAR_FIRMWARE_ANDROID_ZIP && kind != VELMAR_FIRMWARE_ORVANE_XFW)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Invalid firmware type.");
        return false;
    }
    auto id = xcopyOrvaneID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Invalid Device ID object");
        return false;
    }
    const auto length = firmware->XgetSize();
    if (length == 0 || firmware->XgetData() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Invalid buffer size!");
        return false;
    }

    transferStepTotal = 2;
    transferStepsDone = 0;
    transferInProgress = true;
    juce::String path (deviceFirmwarePath);
    juce::HeapBlock<juce::uint8> readBack (length, true);
    if (! xorvaneService().XloadDeviceFile (id.get(), path, firmware->XgetData(), length)
        || ! xorvaneService().XreadDeviceFile (id.get(), path, readBack.get(), length))
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "error loading device firmware!");
        transferInProgress = false;
        return false;
    }
    const auto* original = firmware->XgetData();
    // The first mismatch ends the load, with its position and both byte values logged.
    for (juce::uint32 p = 0; p < length; ++p)
        if (original[p] != readBack[p])
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "Validation error at positoin :" + juce::String (p) + " value:"
                                           + juce::String ((int) original[p]) + " device value:" + juce::String ((int) readBack[p]));
            transferInProgress = false;
            return false;
        }
    if (! xorvaneService().XsendDeviceFirmwareUpgradeRunRequest (id.get()))
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "error sending upgrade run command!");
        transferInProgress = false;
        return false;
    }
    transferInProgress = false;
    xsendAction (C_actionUpgrading);
    return true;
}

bool XOrvaneDeviceProxy::xloadDeviceUSBFirmware (XVelmarFirmware* firmware)
{
    const juce::String prefix ("XOrvaneDeviceProxy::xloadDeviceUSBFirmware: ");
    auto* recovery = dynamic_cast<XOrvaneRecoveryFirmware*> (firmware);
    if (recovery == nullptr || recovery->XgetSerialPortName().isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Null firmware data or null serial port passed in!");
        return false;
    }
    // exchange returns the old value, so a second call made while a load runs fails.
    if (usbLoading.exchange (true))
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Loading already in progress! Abort!");
        return false;
    }
    if (xcopyOrvaneID() == nullptr)
    {
        usbLoading = false;
        XLogger::Xlog (XLOG_ERROR, prefix + "Invalid Device ID object");
        return false;
    }
    // The upgrading field is set, the upgrading action sent, and the field cleared again before
    // returning.
    xsetOrvaneUpgrading (true);
    xsendAction (C_actionUpgrading);
    xsetOrvaneUpgrading (false);
    usbLoading = false;
    const auto kind = recovery->XgetRecoveryKind();
    // The result is true only for recovery kinds 2 to 5.
    return kind >= 2 && kind <= 5;
}
