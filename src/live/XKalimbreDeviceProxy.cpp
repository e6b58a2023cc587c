/*
 * Routes one device proxy's commands, queries and network tests to the older-family service
 * singleton. Each service exchange gets a copy of the identity taken under the identity lock, so
 * that lock is never held during a network call. Getters read the held identity through
 * XwithDeviceID, and the model-derived getters read the atomically stored device definition. The
 * test record lives under the test lock and is shared by three parties: a UDP send marks a request
 * outstanding, a reply counted on the service thread closes it, and the timer tick ages it,
 * declares it lost or failed, and sends the next request of a repeated test.
 */
#include "live/XKalimbreDeviceProxy.h"
#include "live/XProxyClock.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XVelmarNetworkConfig.h"
#include "ids/XVelmarFirmware.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceModelDefinition.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

namespace
{

    // The major number of a version text: its digits before the first separator.
    int xmajorNumber (const juce::String& version)
    {
        // When no separator is found, indexOfAnyOf gives -1 and the whole text is parsed.
        // getIntValue yields 0 for text without leading digits.
        const int separator = version.indexOfAnyOf (XUtility::C_versionSeparatorChar);
        return (separator < 0 ? version : version.substring (0, separator)).getIntValue();
    }
}

XKalimbreService& XKalimbreDeviceProxy::xservice()
{
    // Every proxy of the family shares this one service object.
    return XKalimbreService::C_Singleton;
}

// A null identity is replaced by a fresh older-family identity, so the base is never built without
// one.
XKalimbreDeviceProxy::XKalimbreDeviceProxy (XDeviceID* newIdentity)
    : XDeviceProxy (newIdentity != nullptr ? newIdentity : new XKalimbreDeviceID())
{
}

XKalimbreDeviceProxy::~XKalimbreDeviceProxy() = default;

void XKalimbreDeviceProxy::XobjectInitialize()
{
    {
        // The record and the cached version text are reset together under the test lock, so a
        // re-initialized proxy has no test outstanding.
        const juce::ScopedLock sl (testLock);
        tests = XNetworkTestRecord();
        fullVersionText = {};
    }
    // Clearing the busy flag lets a new USB load take it.
    usbLoading = false;
    XDeviceProxy::XobjectInitialize();
}

std::unique_ptr<XKalimbreDeviceID> XKalimbreDeviceProxy::xcopyKalimbreID() const
{
    const juce::ScopedLock sl (identityLock);
    // A held identity of another family gives null rather than a partial copy.
    auto* held = dynamic_cast<XKalimbreDeviceID*> (identity.get());
    if (held == nullptr)
        return nullptr;
    auto copy = std::make_unique<XKalimbreDeviceID>();
    // The base fields are copied first; both status flag sets are then copied explicitly. The lock
    // stays held until the copy is complete.
    copy->XcopyFromIDObject (held, false);
    copy->statusFlags = held->statusFlags;
    copy->localStatusFlags = held->localStatusFlags;
    return copy;
}

bool XKalimbreDeviceProxy::xhasKalimbreID() const
{
    return XwithDeviceID ([] (XDeviceID* d) { return dynamic_cast<XKalimbreDeviceID*> (d) != nullptr; });
}

void XKalimbreDeviceProxy::xsetUpgrading (bool upgrading)
{
    const juce::ScopedLock sl (identityLock);
    // When the held identity is of another family, nothing is changed.
    if (auto* k = dynamic_cast<XKalimbreDeviceID*> (identity.get()))
        k->upgrading = upgrading;
}

// ---- Commands ----

bool XKalimbreDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    switch (command)
    {
        case XPROXY_CMD_REMOTE_RESET:
            return xremoteResetDevice();
        // Each test announces C_actionUdpTest or C_actionTcpTest whatever its result, so views
        // re-read the record.
        case XPROXY_CMD_TCP_TEST:
        {
            const bool result = xperformTCPTest();
            xsendAction (C_actionTcpTest);
            return result;
        }
        case XPROXY_CMD_UDP_TEST:
        {
            const bool result = xperformUDPTest();
            xsendAction (C_actionUdpTest);
            return result;
        }
        case XPROXY_CMD_CLEAR_UDP_TEST:
        {
            {
                // State 0 stops a repeated run, because the tick only ages or resends in state 1.
                const juce::ScopedLock sl (testLock);
                tests.repeatedUdpTest = false;
                tests.udpTestState = 0;
            }
            xsendAction (C_actionUdpTest);
            return true;
        }
        case XPROXY_CMD_CLEAR_USER_DATA:
            return xperformClearAllUserData();
        case XPROXY_CMD_SET_CLOCK:
            return xsyncDeviceRealTimeClock();
        default:
            return XDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XKalimbreDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    switch (command)
    {
        case XPROXY_CMD_SET_NAME:
            return xsetDeviceName (a1.toString());
        case XPROXY_CMD_FLASH:
            return xflashDeviceFrontPanel ((bool) a1);
        case XPROXY_CMD_MUTE:
            return xmuteDevice ((bool) a1);
        case XPROXY_CMD_SET_PASSWORD:
            return xsetDevicePassword (a1.toString());
        case XPROXY_CMD_SET_ETHERNET:
        {
            // A var that holds no network config object fails the command instead of reaching the
            // setter.
            auto* config = dynamic_cast<XVelmarNetworkConfig*> (a1.getObject());
            return config != nullptr && xsetDeviceEthernet (config);
        }
        case XPROXY_CMD_DEVICE_ONLINE:
            // Only the ready status is set here. XsetDeviceOnlineStatus has already changed the
            // online state before queuing this command.
            XsetReadyStatus (VELMAR_DEVICE_READY);
            return true;
        case XPROXY_CMD_UDP_TEST_ON_INTERFACE:
            return xstartRepeatedUdpTest (a1.toString());
        case XPROXY_CMD_LOAD_FIRMWARE:
        {
            auto* firmware = dynamic_cast<XVelmarFirmware*> (a1.getObject());
            // A missing firmware object returns true, not a failure.
            if (firmware == nullptr)
                return true;
            // Android zip images go to the Android loader. Every other type goes to
            // xloadDeviceFirmware, which itself refuses anything but the two device image kinds.
            return firmware->XgetType() == VELMAR_FIRMWARE_ANDROID_ZIP ? xloadAndroidDeviceFirmware (firmware)
                                                                      : xloadDeviceFirmware (firmware);
        }
        case XPROXY_CMD_LOAD_USB_FIRMWARE:
        {
            auto* firmware = dynamic_cast<XVelmarFirmware*> (a1.getObject());
            // The USB path accepts only the plain image type; anything else returns true without
            // loading.
            if (firmware == nullptr || firmware->XgetType() != VELMAR_FIRMWARE_KALIMBRE_IMG)
                return true;
            return xloadDeviceUSBFirmware (firmware);
        }
        case XPROXY_CMD_SET_DNS:
            // The var is read as a 64-bit integer and truncated to 32 bits. xsetDNSIP then splits
            // it most significant byte first.
            return xsetDNSIP ((unsigned int) (juce::int64) a1);
        default:
            return XDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

bool XKalimbreDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2)
{
    // a1 is the NTP flag and a2 the zone text.
    if (command == XPROXY_CMD_SET_TIME_ZONE)
        return xsetTimeZone ((bool) a1, a2.toString());
    return XDeviceProxy::XperformRemoteCommand (command, a1, a2);
}

// ---- Online state and identity ----

bool XKalimbreDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    // The action is sent only when the base reports a real change of the proxy's online status.
    const bool changed = XDeviceProxy::XsetProxyOnlineStatus (online);
    if (changed)
        xsendAction (C_actionOnline);
    return changed;
}

void XKalimbreDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    // Holding a reference keeps the proxy alive for the rest of the call, even if the status
    // change releases the other references.
    const Ptr keep (this);
    // The old state is read before the base changes it. The online or offline command is queued to
    // a pooled worker, and only on a real transition.
    const bool wasOnline = XgetProxyOnlineStatus();
    XDeviceProxy::XsetDeviceOnlineStatus (online);
    if (wasOnline != online)
        XprocessRemoteCommand (XPROXY_MODE_POOLED, online ? XPROXY_CMD_DEVICE_ONLINE : XPROXY_CMD_DEVICE_OFFLINE);
}

bool XKalimbreDeviceProxy::XcheckAndUpdateDeviceID (XDeviceID* newIdentity)
{
    if (newIdentity == nullptr)
        return false;
    bool upgradingChanged = false;
    {
        const juce::ScopedLock sl (identityLock);
        auto* held = dynamic_cast<XKalimbreDeviceID*> (identity.get());
        auto* fresh = dynamic_cast<XKalimbreDeviceID*> (newIdentity);
        // Upgrading is compared before the update, because afterwards the held identity already
        // carries the new value.
        upgradingChanged = held != nullptr && fresh != nullptr && held->upgrading != fresh->upgrading;
    }
    // Firmware status is recomputed only when the identity update reports success.
    const bool result = xcheckAndUpdateIdentity (newIdentity);
    if (result)
        XupdateDeviceFirmwareStatus();
    if (upgradingChanged)
        xsendAction (C_actionUpgrading);
    return result;
}

void XKalimbreDeviceProxy::XsetDeviceDefinitionCache (const XOrvaneDeviceDefinition* newDefinition)
{
    // The required firmware version comes from the definition, so the flags are recomputed
    // whenever it is replaced.
    definition = newDefinition;
    XupdateDeviceFirmwareStatus();
}

void XKalimbreDeviceProxy::XupdateDeviceFirmwareStatus()
{
    const auto* def = definition.load();
    if (def == nullptr)
        return;
    // A definition without a model gives an empty required version.
    const juce::String required = def->deviceModel != nullptr ? def->deviceModel->cpuFirmware : juce::String();
    const juce::String actual = XgetDeviceVersionString();

    bool differs = false, older = false;
    // When XcheckDeviceVersion accepts the pair, both flags clear. An empty actual version counts
    // as older, and so does a lower major number (required major 4 against actual major 3). Any
    // other failed check, such as an equal major number, only marks the firmware as differing.
    if (XUtility::XcheckDeviceVersion (required, actual))
        ;
    else if (actual.isEmpty())
        older = true;
    else if (xmajorNumber (required) > xmajorNumber (actual))
        older = true;
    else
        differs = true;

    // Both flags are written on every call, so one left from an earlier version clears.
    xchangeLocalStatus (C_localFirmwareDiffers, differs);
    xchangeLocalStatus (C_localFirmwareOlder, older);
}

// ---- Getters ----

juce::String XKalimbreDeviceProxy::XgetDeviceModelDescription()
{
    // Without a definition the model name stands in for the description.
    if (const auto* def = definition.load())
        return def->description;
    return XgetDeviceModelName();
}

int XKalimbreDeviceProxy::XgetNetworkViewGUIObjectID()
{
    const auto* def = definition.load();
    if (def != nullptr && def->deviceModel != nullptr)
        return def->deviceModel->nvGUI;
    return C_defaultNetworkViewID;
}

juce::String XKalimbreDeviceProxy::XgetDeviceImageName()
{
    if (const auto* def = definition.load())
        return def->image;
    return C_defaultDeviceImageName;
}

juce::String XKalimbreDeviceProxy::XgetDeviceFullVersionString()
{
    // The identity copy is taken before the test lock, so the two locks are not nested here.
    auto id = xcopyKalimbreID();
    const juce::ScopedLock sl (testLock);
    if (id == nullptr)
        return {};
    // The text is kept in fullVersionText under the test lock. The IDs print as integers, e.g.
    // Analog(3:12).
    fullVersionText = "Digital(" + id->XgetDeviceVersion() + ") Analog(" + juce::String ((int) id->analogID) + ":"
                      + juce::String ((int) id->analogVersion) + ") Panel(" + juce::String ((int) id->panelID) + ":"
                      + juce::String ((int) id->panelVersion) + ")";
    return fullVersionText;
}

int XKalimbreDeviceProxy::XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour)
{
    const auto* def = definition.load();
    if (def == nullptr)
        return 0;
    // Any behaviour other than input or output gives 0 for every type.
    const bool in = behaviour == VELMAR_IO_INPUT, out = behaviour == VELMAR_IO_OUTPUT;
    switch (type)
    {
        case 4: return in ? def->numIn : out ? def->numOut : 0;          // system audio
        case 2: return in ? def->numNetIn : out ? def->numNetOut : 0;    // Dante
        case 5: return in ? def->numLogIn : out ? def->numLogOut : 0;    // system logic
        default: return 0;
    }
}

juce::String XKalimbreDeviceProxy::XgetDevicePassword()
{
    return XwithDeviceID ([] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        return k != nullptr ? k->devicePassword : juce::String();
    });
}

juce::String XKalimbreDeviceProxy::XgetDeviceLocalPassword()
{
    return XwithDeviceID ([] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        return k != nullptr ? k->localPassword : juce::String();
    });
}

bool XKalimbreDeviceProxy::XisDeviceHasPassword() { return XgetDevicePassword().isNotEmpty(); }

bool XKalimbreDeviceProxy::XisDevicePasswordValid()
{
    return XwithDeviceID ([] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        // The password is valid when the device has none, or when the locally entered one matches
        // it.
        return k != nullptr && (k->devicePassword.isEmpty() || k->devicePassword == k->localPassword);
    });
}

bool XKalimbreDeviceProxy::XloginToDevice (const juce::String& password, bool force)
{
    return XwithDeviceID ([&] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        if (k == nullptr)
            return false;
        // The entered password is stored even when it does not match, so XisDevicePasswordValid
        // then reports false. force returns true regardless of the match.
        k->localPassword = password;
        return force || k->devicePassword.isEmpty() || k->devicePassword == password;
    });
}

bool XKalimbreDeviceProxy::XisFirmwareUpgrading()
{
    return XwithDeviceID ([] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        return k != nullptr && k->upgrading;
    });
}

std::optional<XDeviceProxy::XMacAddress> XKalimbreDeviceProxy::XgetDeviceDanteMacAddress (int) { return std::nullopt; }

std::optional<XDeviceProxy::XAddress> XKalimbreDeviceProxy::xdanteAddress (int n, int which)
{
    return XwithDeviceID ([n, which] (XDeviceID* d) -> std::optional<XAddress>
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        // Interfaces other than 1 and 2 give none. which indexes three-entry arrays, so only 0 to
        // 2 are in range, and the public getters pass only those.
        if (k == nullptr || (n != 1 && n != 2))
            return std::nullopt;
        const juce::uint8* one[3] = { k->dante1IP, k->dante1SubnetMask, k->dante1Gateway };
        const juce::uint8* two[3] = { k->dante2IP, k->dante2SubnetMask, k->dante2Gateway };
        return XtoAddress (n == 1 ? one[which] : two[which]);
    });
}

std::optional<XDeviceProxy::XAddress> XKalimbreDeviceProxy::XgetDeviceDanteIPAddress (int n) { return xdanteAddress (n, 0); }
std::optional<XDeviceProxy::XAddress> XKalimbreDeviceProxy::XgetDeviceDanteSubnetMaskAddress (int n) { return xdanteAddress (n, 1); }
std::optional<XDeviceProxy::XAddress> XKalimbreDeviceProxy::XgetDeviceDanteGatewayAddress (int n) { return xdanteAddress (n, 2); }

bool XKalimbreDeviceProxy::XgetDeviceDanteDHCPEnableFlag (int n)
{
    return XwithDeviceID ([n] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        if (k == nullptr || (n != 1 && n != 2))
            return false;
        // The flag byte counts as enabled when nonzero.
        return (n == 1 ? k->dante1Dhcp : k->dante2Dhcp) != 0;
    });
}

std::optional<XDeviceProxy::XAddress> XKalimbreDeviceProxy::XgetDeviceDNSIP()
{
    return XwithDeviceID ([] (XDeviceID* d) -> std::optional<XAddress>
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        if (k == nullptr)
            return std::nullopt;
        return XtoAddress (k->dnsServer);
    });
}

bool XKalimbreDeviceProxy::XgetDeviceNTPEnabled()
{
    return XwithDeviceID ([] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        return k != nullptr && k->ntp;
    });
}

juce::String XKalimbreDeviceProxy::XgetDeviceTimeZone()
{
    return XwithDeviceID ([] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        return k != nullptr ? k->timeZone : juce::String();
    });
}

// ---- Address confirmation ----

bool XKalimbreDeviceProxy::xisStillHeardAtKnownAddress (juce::uint64 deviceID, juce::String& known) const
{
    // known is filled even when the device is not heard there. An empty address never counts as
    // heard.
    known = XwithDeviceID ([] (XDeviceID* d) { return d->ipText; });
    return known.isNotEmpty() && xisDeviceHeardAt (deviceID, known);
}

bool XKalimbreDeviceProxy::xisDeviceHeardAt (juce::uint64 deviceID, const juce::String& ip) const
{
    return xservice().XisDeviceStillHeardAt (deviceID, ip);
}

bool XKalimbreDeviceProxy::XconfirmDeviceAddress (const XDeviceID& candidate)
{
    // A device still heard where the proxy knows it does not move: nothing is asked elsewhere.
    juce::String known;
    if (xisStillHeardAtKnownAddress (candidate.deviceID, known))
        return false;
    // The probe is a copy of the candidate, so the exchange goes to the candidate's address
    // without touching the held identity.
    auto probe = XmakeIdentityCopy (candidate);
    XKalimbreCPUCommandMessage request, reply;
    request.XinitializeMessage();
    // A TCP test command with zero arguments serves as a plain echo request.
    request.XloadCommand (XKALIMBRE_CMD_TCP_TEST, 0, 0);
    reply.XinitializeMessage();
    if (! xservice().xtcpSendCommandAndGetReply (probe.get(), &request, &reply))
        return false;
    // The address is confirmed only when the reply comes from the same device ID. Another device
    // answering at that address does not count.
    return reply.XgetSourceDeviceID() == candidate.deviceID;
}

// ---- Device commands through the service ----

bool XKalimbreDeviceProxy::xremoteResetDevice()
{
    auto id = XcopyDeviceID();
    return xservice().XsendRemoteResetRequest (id.get(), true, true);
}

bool XKalimbreDeviceProxy::xperformClearAllUserData()
{
    auto id = XcopyDeviceID();
    const bool result = xservice().XsendDeviceClearUserDataRequest (id.get());
    // The ready status becomes no-design even when the request failed.
    XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
    return result;
}

bool XKalimbreDeviceProxy::xsetDeviceName (const juce::String& name)
{
    auto id = XcopyDeviceID();
    return xservice().XsendDeviceNameChangeRequest (id.get(), name);
}

bool XKalimbreDeviceProxy::xsetDevicePassword (const juce::String& password)
{
    auto id = XcopyDeviceID();
    return xservice().XsendDevicePasswordChangeRequest (id.get(), password);
}

bool XKalimbreDeviceProxy::xsetDeviceEthernet (XVelmarNetworkConfig* c)
{
    if (c == nullptr)
        return false;
    auto id = XcopyDeviceID();
    // Index 0 and index 1 of the interface arrays are the two interfaces. The DHCP flags are
    // narrowed to one byte.
    return xservice().XsendDeviceEthernetSetupRequest (id.get(), c->ip, c->gateway, c->subnetMask, (juce::uint8) c->dhcp,
                                                      c->danteIP[0], c->danteGateway[0], c->danteSubnetMask[0],
                                                      (juce::uint8) c->danteDhcp[0], c->danteIP[1], c->danteGateway[1],
                                                      c->danteSubnetMask[1], (juce::uint8) c->danteDhcp[1]);
}

bool XKalimbreDeviceProxy::xflashDeviceFrontPanel (bool on)
{
    auto id = XcopyDeviceID();
    // The bool goes out as the byte 0 or 1.
    return xservice().xtcpSendSimpleCPUActionCommandMessage (id.get(), XKALIMBRE_CMD_FLASH, (juce::uint8) on);
}

bool XKalimbreDeviceProxy::xmuteDevice (bool on)
{
    auto id = XcopyDeviceID();
    return xservice().xtcpSendSimpleCPUActionCommandMessage (id.get(), XKALIMBRE_CMD_MUTE, (juce::uint8) on);
}

bool XKalimbreDeviceProxy::xsendUDPTestResponse()
{
    auto id = XcopyDeviceID();
    return xservice().XsendDeviceUDPTestResponse (id.get());
}

bool XKalimbreDeviceProxy::xsetDNSIP (unsigned int address)
{
    auto id = xcopyKalimbreID();
    if (id == nullptr)
        return false;
    // Most significant byte first: 0xC0A80101 becomes { 0xC0, 0xA8, 0x01, 0x01 }.
    const juce::uint8 bytes[4] = { (juce::uint8) (address >> 24), (juce::uint8) (address >> 16), (juce::uint8) (address >> 8),
                                   (juce::uint8) address };
    return xservice().XloadDNSIPToDevice (id.get(), bytes);
}

bool XKalimbreDeviceProxy::xsetTimeZone (bool ntp, const juce::String& zone)
{
    auto id = xcopyKalimbreID();
    if (id == nullptr)
        return false;
    if (! xservice().XloadTimeZoneToDevice (id.get(), zone, ntp))
        return false;
    // After the load, the settings are read back from the device to refresh the held identity, so
    // the result reflects that read.
    return xcheckDNSTimeZoneFromDevice();
}

bool XKalimbreDeviceProxy::xcheckDNSTimeZoneFromDevice()
{
    auto id = xcopyKalimbreID();
    if (id == nullptr)
        return false;
    juce::uint8 dns[4] = {};
    juce::String zone, t1, t2, t3, t4, t5, t6;
    bool ntp = false;
    // Only the DNS, zone and NTP outputs are used; t1 to t6 are discarded.
    if (! xservice().XreadDeviceBastelInfo (id.get(), dns, zone, &ntp, t1, t2, t3, t4, t5, t6))
        return false;

    bool changed = false;
    {
        const juce::ScopedLock sl (identityLock);
        if (auto* k = dynamic_cast<XKalimbreDeviceID*> (identity.get()))
        {
            // The values are compared before the overwrite, so the action fires only on a real
            // change.
            changed = std::memcmp (k->dnsServer, dns, 4) != 0 || k->ntp != ntp || k->timeZone != zone;
            std::memcpy (k->dnsServer, dns, 4);
            k->ntp = ntp;
            k->timeZone = zone;
        }
    }
    if (changed)
        xsendAction (C_actionDnsTimeZone);
    // Returns true even when the held identity is of another family and nothing was updated.
    return true;
}

bool XKalimbreDeviceProxy::xsyncDeviceRealTimeClock()
{
    auto id = xcopyKalimbreID();
    if (id == nullptr)
        return false;
    const auto now = juce::Time::getCurrentTime();
    // The current time is written, then read back, and the device's own value is checked against
    // the system clock.
    if (! xservice().XloadRTClockToDevice (id.get(), now.formatted (XUtility::C_timeFormat)))
        return false;
    juce::String clock;
    if (! xservice().XreadDeviceRTClock (id.get(), clock))
        return false;
    bool ahead = false;
    const bool inRange = XUtility::XvalidateTimeWithSystemClock (clock, ahead);
    // An out-of-range clock sets the clock-off flag. The ahead flag is whatever the validation
    // reports.
    xchangeLocalStatus (C_localClockOff, ! inRange);
    xchangeLocalStatus (C_localClockAhead, ahead);
    return true;
}

// ---- Network tests ----

XKalimbreDeviceProxy::XNetworkTestRecord XKalimbreDeviceProxy::XgetNetworkTestRecord() const
{
    const juce::ScopedLock sl (testLock);
    // Returns a copy, so callers read a consistent snapshot without holding the lock.
    return tests;
}

bool XKalimbreDeviceProxy::xperformTCPTest()
{
    {
        const juce::ScopedLock sl (testLock);
        // The test is marked running before the exchange, and then 2 or 3 by result.
        tests.tcpTestState = 1;
    }
    auto id = XcopyDeviceID();
    const bool result = xservice().XperformTcpTest (id.get());
    const juce::ScopedLock sl (testLock);
    tests.tcpTestState = result ? 2 : 3;
    return result;
}

bool XKalimbreDeviceProxy::xrunUdpTestSend (const std::function<bool (XDeviceID*)>& send)
{
    // Recorded as outstanding before it goes out: the reply may be handled on the service
    // thread before the send returns.
    {
        const juce::ScopedLock sl (testLock);
        tests.udpTestState = 1;
        tests.udpRequestTime = XProxyClock::XgetInstance().XnowMilliseconds();
        ++tests.udpRequestsSent;
        // A wait of 0 starts the tick count for this request.
        tests.udpReplyWait = 0;
    }
    auto id = XcopyDeviceID();
    const bool sent = send (id.get());
    if (! sent)
    {
        const juce::ScopedLock sl (testLock);
        // The guard keeps the sent count from wrapping below zero.
        if (tests.udpRequestsSent > 0)
            --tests.udpRequestsSent;
        tests.udpTestState = 3;
        // State 3 also ends a repeated run, since the tick only resends in state 1, and -1 stops
        // the ageing.
        tests.udpReplyWait = -1;
    }
    return sent;
}

bool XKalimbreDeviceProxy::xperformUDPTest()
{
    return xrunUdpTestSend ([] (XDeviceID* d) { return xservice().XperformUdpTest (d); });
}

bool XKalimbreDeviceProxy::xperformUDPTestOnInterface (juce::String& interfaceAddress)
{
    return xrunUdpTestSend ([&interfaceAddress] (XDeviceID* d) { return xservice().XperformUdpTestOnInterface (d, interfaceAddress); });
}

bool XKalimbreDeviceProxy::xstartRepeatedUdpTest (const juce::String& interfaceAddress)
{
    {
        const juce::ScopedLock sl (testLock);
        tests.repeatedUdpTest = true;
        // Counters and histogram restart with each repeated run.
        tests.udpRequestsSent = tests.udpRepliesReceived = tests.udpRepliesLost = 0;
        std::fill (std::begin (tests.histogram), std::end (tests.histogram), 0u);
        tests.udpTestInterface = interfaceAddress;
    }
    // A local copy is needed because the send takes a non-const reference.
    juce::String address (interfaceAddress);
    const bool result = xperformUDPTestOnInterface (address);
    xsendAction (C_actionUdpTest);
    return result;
}

int XKalimbreDeviceProxy::XgetRoundTripBucket (juce::int64 t)
{
    // Upper bounds in milliseconds: 1 ms gives bucket 0, 7 ms gives 4 (at most 10), and 2000 ms
    // gives 11. Anything above 2000 falls in bucket 12, which the tick also uses for lost replies.
    // Negative times land in bucket 0.
    static const juce::int64 upper[12] = { 1, 2, 3, 5, 10, 20, 30, 50, 100, 500, 1000, 2000 };
    for (int i = 0; i < 12; ++i)
        if (t <= upper[i])
            return i;
    return 12;
}

bool XKalimbreDeviceProxy::XcountUDPTestReply()
{
    {
        const juce::ScopedLock sl (testLock);
        if (tests.repeatedUdpTest)
        {
            // In a repeated run, a reply with no request outstanding is ignored without
            // announcing. The request may already have been counted or declared lost.
            if (tests.udpReplyWait == -1)
                return false;
            ++tests.udpRepliesReceived;
            tests.udpReplyWait = -1;
            // The round trip is measured on the same clock that stamped the request.
            const auto t = XProxyClock::XgetInstance().XnowMilliseconds() - tests.udpRequestTime;
            ++tests.histogram[XgetRoundTripBucket (t)];
        }
        else
        {
            // A single test passes on any reply, including a late one.
            tests.udpTestState = 2;
            tests.udpReplyWait = -1;
        }
    }
    xsendAction (C_actionUdpTest);
    return true;
}

void XKalimbreDeviceProxy::XtimerCallback()
{
    const Ptr keep (this);
    XDeviceProxy::XtimerCallback();

    bool announce = false, sendNext = false;
    juce::String interfaceAddress;
    {
        const juce::ScopedLock sl (testLock);
        // Only an outstanding request of a running test is aged.
        if (tests.udpTestState == 1 && tests.udpReplyWait >= 0)
        {
            // w is the count before this tick. A repeated run declares the reply lost once w
            // reaches 4, on the fifth tick after the send. A single test fails at 61, on the
            // sixty-second tick.
            const int w = tests.udpReplyWait++;
            if (tests.repeatedUdpTest && w >= 4)
            {
                ++tests.udpRepliesLost;
                tests.udpReplyWait = -1;
                ++tests.histogram[12];
                announce = true;
            }
            else if (! tests.repeatedUdpTest && w >= 61)
            {
                tests.udpTestState = 3;
                tests.udpReplyWait = -1;
                announce = true;
            }
        }
        // A repeated run with nothing outstanding, because the last request was just answered or
        // lost, sends the next request on this tick, so at most one is in flight.
        if (tests.udpTestState == 1 && tests.repeatedUdpTest && tests.udpReplyWait < 0)
        {
            sendNext = true;
            // The interface is copied under the lock so the send can run after the lock is
            // released.
            interfaceAddress = tests.udpTestInterface;
        }
    }
    if (announce)
        xsendAction (C_actionUdpTest);
    if (sendNext)
        xperformUDPTestOnInterface (interfaceAddress);
}
