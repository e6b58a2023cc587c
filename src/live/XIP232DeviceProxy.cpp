/*
 * Sends an RS232-over-IP bridge its configuration and tracks the bridge proxy's online state. The
 * remote command takes the bridge identity from its argument and the six-digit code from the
 * system settings. It builds a fixed 40-byte datagram, sends it through the shared IP232 service,
 * pauses, then sends a discovery request so the bridge announces its new settings. A real online
 * change also posts the bridge-online action and registers the proxy with the timer or unregisters
 * it.
 */
#include "live/XIP232DeviceProxy.h"
#include "live/XProxyClock.h"
#include "ids/XIP232DeviceID.h"
#include "protocols/generic/XIP232Service.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XLogger.h"
#include <cstring>

const juce::String XIP232DeviceProxy::C_defaultIP232DeviceImageName ("device_ip232_png");

namespace
{
    // IPv4 addresses go last octet first.
    void xputAddress (juce::uint8* out, const juce::uint8* address)
    {
        // Reverses the byte order: address a.b.c.d goes out as d, c, b, a.
        for (int i = 0; i < 4; ++i)
            out[i] = address[3 - i];
    }

    void xputLE16 (juce::uint8* out, juce::uint16 v)
    {
        // Little-endian: 0x1234 is written as 0x34 then 0x12.
        out[0] = (juce::uint8) v;
        out[1] = (juce::uint8) (v >> 8);
    }
}

XIP232DeviceProxy::XIP232DeviceProxy (XDeviceID* newIdentity)
    : XDeviceProxy (newIdentity != nullptr ? newIdentity : new XIP232DeviceID())
{
}

XIP232DeviceProxy::~XIP232DeviceProxy() = default;

bool XIP232DeviceProxy::XsetProxyOnlineStatus (bool online)
{
    const bool changed = XDeviceProxy::XsetProxyOnlineStatus (online);
    // The action and the timer change follow only a real transition; setting the same status again
    // leaves both alone.
    if (changed)
    {
        xsendAction (C_actionBridgeOnline);
        if (online)
            xregisterWithTimer();
        else
            xunregisterFromTimer();
    }
    return changed;
}

bool XIP232DeviceProxy::XisValidConfigCode (const juce::String& code)
{
    return code.length() == 6 && code.containsOnly ("0123456789");
}

void XIP232DeviceProxy::XbuildConfigDatagram (const XIP232DeviceID& id, const juce::String& code, juce::uint8* d)
{
    // Zeroing first means a code shorter than six characters leaves its unused bytes at zero; the
    // fields below then cover all 40 bytes.
    std::memset (d, 0, C_configSize);
    std::memcpy (d, id.mac, 6);
    for (int i = 0; i < 6 && i < code.length(); ++i)
        d[6 + i] = (juce::uint8) code[i];
    xputAddress (d + 12, id.targetIP);
    xputLE16 (d + 16, (juce::uint16) id.targetPort);
    xputAddress (d + 18, id.ip);
    xputLE16 (d + 22, (juce::uint16) id.devicePort);
    xputAddress (d + 24, id.gateway);
    d[28] = id.mode;
    // The baud rate fills the low three bytes and the serial parameter the top byte: 115200 with
    // parameter 3 gives 0x0301C200, written little-endian as 00 C2 01 03.
    const juce::uint32 rate = id.baudRate + (juce::uint32) id.serialParameter * 16777216u;
    for (int i = 0; i < 4; ++i)
        d[29 + i] = (juce::uint8) (rate >> (8 * i));
    xputLE16 (d + 33, id.bridgeID);
    d[35] = id.bridgeIDType;
    xputAddress (d + 36, id.subnetMask);
}

bool XIP232DeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var value)
{
    // Other commands go to the base class, but this overload reports false for them whatever the
    // base did.
    if (command != XPROXY_CMD_SEND_BRIDGE_CONFIG)
    {
        XDeviceProxy::XperformRemoteCommand (command, value);
        return false;
    }
    // The bridge identity travels as the var's object; any other payload is refused without
    // sending.
    auto* bridge = dynamic_cast<XIP232DeviceID*> (value.getObject());
    if (bridge == nullptr)
        return false;

    XSystemSetting::XguardInitialized();
    const auto code = XSystemSetting::C_Singleton.ip232ConfigCode;
    // A code that is missing or not six digits stops the command before anything is built or sent.
    if (! XisValidConfigCode (code))
    {
        XLogger::Xlog (XLOG_ERROR, "XIP232DeviceProxy->XperformRemoteCommand: bridge configuration code not set (six digits "
                                   "expected in setting IP232_CONFIG_CODE). Configuration not sent");
        return false;
    }
    juce::uint8 datagram[C_configSize];
    XbuildConfigDatagram (*bridge, code, datagram);
    auto& service = XIP232Service::C_Singleton;
    if (! service.XsendIP232Config (datagram, C_configSize))
        return false;
    // The discovery request follows the configuration only after the pause, and only when the send
    // succeeded.
    XProxyClock::XgetInstance().Xsleep (C_discoveryPauseMs);
    service.xsendDiscoveryMessage();
    return true;
}
