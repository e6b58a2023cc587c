/*
 * Declares the front over older-family device commands: each public method builds one request and
 * returns whether it was sent and, for TCP, whether a valid reply came back. An instance holds
 * references to an exchanger for TCP request and reply and to a datagram sender for UDP, so both
 * must outlive it. The size, dns and flag output pointers may be null; reference outputs are
 * written only on success.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "protocols/kalimbre/XKalimbreDatagramSender.h"
#include "protocols/kalimbre/XKalimbreExchanger.h"

// Devices are handled only through pointers, so a forward declaration is enough.
class XDeviceID;

// Older-family device information and configuration commands: one request each, over TCP or
// as datagrams.
class XKalimbreDeviceCommands
{
public:
    XKalimbreDeviceCommands (XKalimbreExchanger& exchanger, XKalimbreDatagramSender& datagrams);

    bool XperformTcpTest (XDeviceID* device);
    bool XperformUdpTest (XDeviceID* device);
    // interfaceAddress is taken by non-const reference but is only read.
    bool XperformUdpTestOnInterface (XDeviceID* device, juce::String& interfaceAddress);
    bool XsendDeviceUDPTestResponse (XDeviceID* device);
    // Takes no device because the request is always broadcast.
    bool XsendDeviceInfoRequest();
    bool XsendNetlistInfoRequest (XDeviceID* device, unsigned* size, juce::String& name);
    bool XsendSchematicInfoRequest (XDeviceID* device, unsigned* size, juce::String& name);
    // flags, names and hashes hold 70 entries each.
    bool XsendPresetInfoRequest (XDeviceID* device, juce::uint8* flags, juce::String* names, juce::String* hashes);
    bool XreadDeviceRTClock (XDeviceID* device, juce::String& clock);
    bool XreadDeviceBastelInfo (XDeviceID* device, juce::uint8* dns, juce::String& timeZone, bool* flag, juce::String& text1,
                                juce::String& text2, juce::String& text3, juce::String& text4, juce::String& text5,
                                juce::String& text6);
    bool XloadRTClockToDevice (XDeviceID* device, juce::String clock);
    bool XloadDNSIPToDevice (XDeviceID* device, const juce::uint8* address);
    bool XloadTimeZoneToDevice (XDeviceID* device, juce::String timeZone, bool flag);
    // byTcp and byUdp choose the transports independently; both may be set.
    bool XsendRemoteResetRequest (XDeviceID* device, bool byTcp, bool byUdp);
    bool XsendSimpleCPUActionCommandMessage (XDeviceID* device, XKalimbreCPUCommand command, juce::uint8 action);
    bool XsendDeviceNetlistRunRequest (XDeviceID* device);
    bool XsendDeviceSiteManagerClearConfigRequest (XDeviceID* device);
    bool XsendDeviceSiteManagerConfigReloadRequest (XDeviceID* device);
    // The only command here sent without waiting for a reply.
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device);
    bool XsendDeviceClearUserDataRequest (XDeviceID* device);
    bool XsendDeviceNameChangeRequest (XDeviceID* device, const juce::String& name);
    bool XsendDevicePasswordChangeRequest (XDeviceID* device, const juce::String& password);
    bool XsendDevicePresetRecallRequest (XDeviceID* device, juce::uint16 preset);
    bool XsendDeviceEthernetSetupRequest (XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                          const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dante1IP,
                                          const juce::uint8* dante1Gateway, const juce::uint8* dante1SubnetMask,
                                          juce::uint8 dante1Dhcp, const juce::uint8* dante2IP, const juce::uint8* dante2Gateway,
                                          const juce::uint8* dante2SubnetMask, juce::uint8 dante2Dhcp);

private:
    // Body shared by commands with no payload whose reply is not read. failure is logged exactly
    // as given.
    bool xsimpleCommand (XDeviceID* device, XKalimbreCPUCommand command, juce::uint16 preset, const char* failure);

    // Not owned; used for every TCP request and reply.
    XKalimbreExchanger& exchanger;
    // Not owned; used for the UDP commands and for the UDP side of remote reset.
    XKalimbreDatagramSender& datagrams;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreDeviceCommands)
};
