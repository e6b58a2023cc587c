/*
 * Builds one older-family CPU command per public method and hands it either to the TCP exchanger,
 * which waits for a reply and checks it, or to the datagram sender, which sends without a reply.
 * Most TCP commands use KalimbreExchange to get a request and a reply initialised on the stack
 * with the command and preset already loaded; typed replies are then read through payload
 * accessors. Failures are logged with each method's own text and returned as false. The UDP test,
 * device-info request and test-response methods fail only when no UDP client exists; a failed send
 * is logged, but they still return true.
 */
#include "protocols/kalimbre/XKalimbreDeviceCommands.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "protocols/kalimbre/XKalimbreServiceSupport.h"
#include "foundation/XLogger.h"
#include "ids/XDeviceID.h"

XKalimbreDeviceCommands::XKalimbreDeviceCommands (XKalimbreExchanger& e, XKalimbreDatagramSender& d) : exchanger (e), datagrams (d) {}

namespace xkalimbredevicecommands
{
    // Request and reply of one exchange, both self-allocated.
    template <class Request, class Reply = XKalimbreCPUCommandMessage>
    struct KalimbreExchange
    {
        // Only the request gets a command. It takes the preset and a trailing zero, and the reply
        // is just initialised to receive. Any payload must be written after construction and
        // before the exchange, because the exchanger refreshes length and CRC at send time.
        KalimbreExchange (juce::uint16 command, juce::uint16 preset = 0)
        {
            request.XinitializeMessage();
            request.XloadCommand (command, preset, 0);
            reply.XinitializeMessage();
        }
        // Both messages are members, so they live for the whole exchange on the caller's stack and
        // need no freeing.
        Request request;
        Reply reply;
    };
}

using namespace xkalimbredevicecommands;

// Shared body for commands that carry only a command code and a preset and whose reply content is
// not read. The failure text is logged as given, so it must stay valid for the duration of the
// call.
bool XKalimbreDeviceCommands::xsimpleCommand (XDeviceID* device, XKalimbreCPUCommand command, juce::uint16 preset, const char* failure)
{
    KalimbreExchange<XKalimbreCPUCommandMessage> e (command, preset);
    // The client check runs first, so a missing TCP client fails without building a send. A null
    // device is refused and logged inside the exchanger.
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, failure);
        return false;
    }
    return true;
}

// Unlike the other TCP commands, this one neither checks for a client nor logs anything itself. A
// missing client or a bad reply is reported only by the exchanger's own log lines.
bool XKalimbreDeviceCommands::XperformTcpTest (XDeviceID* device)
{
    KalimbreExchange<XKalimbreCPUCommandMessage> e (XKALIMBRE_CMD_TCP_TEST);
    return exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply);
}

// The test goes out on every host interface: to the device's address when one is given, otherwise
// to the broadcast address.
bool XKalimbreDeviceCommands::XperformUdpTest (XDeviceID* device)
{
    if (! datagrams.XhasClient())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XperformUdpTest: UDP Client not available. Send Aborted!");
        return false;
    }
    XKalimbreCPUCommandMessage request;
    request.XinitializeMessage();
    request.XloadCommand (XKALIMBRE_CMD_UDP_TEST, 0, 0);
    // A failed send is only logged; the result is true whenever a UDP client existed.
    if (! datagrams.XsendCommandToAllInterfaces (device, &request))
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XperformUdpTest: Error writing UDP message to remote");
    return true;
}

// interfaceAddress is only read. If the host does not list it, the sender falls back to the
// generic interface.
bool XKalimbreDeviceCommands::XperformUdpTestOnInterface (XDeviceID* device, juce::String& interfaceAddress)
{
    if (! datagrams.XhasClient())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XperformUdpTest: UDP Client not available. Send Aborted!");
        return false;
    }
    XKalimbreCPUCommandMessage request;
    request.XinitializeMessage();
    request.XloadCommand (XKALIMBRE_CMD_UDP_TEST, 0, 0);
    if (! datagrams.XsendCommandOnInterface (device, &request, interfaceAddress))
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XperformUdpTest: Error writing UDP message to remote");
    return true;
}

// Always sent without a device, so it is broadcast on every host interface. Nothing is read back
// here.
bool XKalimbreDeviceCommands::XsendDeviceInfoRequest()
{
    if (! datagrams.XhasClient())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceInfoRequest: UDP Client not available. Send Aborted!");
        return false;
    }
    XKalimbreCPUCommandMessage request;
    request.XinitializeMessage();
    request.XloadCommand (XKALIMBRE_CMD_DEVICE_INFO_REQUEST, 0, 0);
    if (! datagrams.XsendCommandToAllInterfaces (nullptr, &request))
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceInfoRequest: Error writing UDP message to remote");
    return true;
}

// The netlist info reply is read as image info: the size is written only when a size pointer is
// given, and the hash text always goes into name.
bool XKalimbreDeviceCommands::XsendNetlistInfoRequest (XDeviceID* device, unsigned* size, juce::String& name)
{
    KalimbreExchange<XKalimbreCPUCommandMessage, XKalimbreCPUNetlistInfoMessage> e (XKALIMBRE_CMD_NETLIST_INFO_REQUEST);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendNetlistInfoRequest: Error sending Netlist Info Request to device!");
        return false;
    }
    // The payload is read only after a successful exchange. That guarantees a valid CRC and, for a
    // result code of OK, at least as many bytes as the reply message's calculated length.
    auto* info = e.reply.XgetPayloadAs<XKalimbreCPUImageInfoPayload>();
    if (size != nullptr)
        *size = info->XgetSize();
    name = info->XgetHash();
    return true;
}

// Same steps as the netlist request, using the schematic command and reply type; the payload is
// read as the same image-info layout.
bool XKalimbreDeviceCommands::XsendSchematicInfoRequest (XDeviceID* device, unsigned* size, juce::String& name)
{
    KalimbreExchange<XKalimbreCPUCommandMessage, XKalimbreCPUSchematicInfoMessage> e (XKALIMBRE_CMD_SCHEMATIC_INFO_REQUEST);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendSchematicInfoRequest: Error sending Schematic Info Request to device!");
        return false;
    }
    auto* info = e.reply.XgetPayloadAs<XKalimbreCPUImageInfoPayload>();
    if (size != nullptr)
        *size = info->XgetSize();
    name = info->XgetHash();
    return true;
}

// Asks for preset info in rounds. Each round loads every entry of one multi-request with
// consecutive preset numbers starting at first, and the reply's entries are written into flags,
// names and hashes starting at index first. For example, if C_numPresets is 70, the rounds start
// at 0, 10, …, 60, which makes seven exchanges.
bool XKalimbreDeviceCommands::XsendPresetInfoRequest (XDeviceID* device, juce::uint8* flags, juce::String* names, juce::String* hashes)
{
    XKalimbreCPUPresetInfoMultiRequestMessage request;
    request.XinitializeMessage();
    XKalimbreCPUPresetInfoMultiResponseMessage reply;
    // The same request and reply are reused for every round. The entries are reloaded before each
    // send, and each exchange overwrites the reply.
    reply.XinitializeMessage();
    for (int first = 0; first < XKalimbreCPUPresetInfoMultiResponseMessage::C_numPresets; first += 10)
    {
        for (int k = 0; k < XKalimbreCPUPresetInfoMultiRequestMessage::C_entries; ++k)
            request.XgetEntry (k).XloadCommand (XKALIMBRE_CMD_PRESET_INFO_REQUEST, (juce::uint16) (first + k), 0);
        // A failure in any round, whether sending or reading the reply, ends the whole request
        // with false. Arrays may already hold the entries written by earlier rounds.
        if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &request, &reply)
            || ! reply.XreadPresetInfo ((juce::uint16) first, flags, names, hashes))
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendPresetInfoRequest: Error sending Preset Info Request to device!");
            return false;
        }
    }
    return true;
}

// The clock text comes straight from the RTC reply payload, with no further parsing here.
bool XKalimbreDeviceCommands::XreadDeviceRTClock (XDeviceID* device, juce::String& clock)
{
    KalimbreExchange<XKalimbreCPUCommandMessage, XKalimbreCPURTCMessage> e (XKALIMBRE_CMD_RTC_READ);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XreadDeviceRTClock: Error sending read RTC Request to device!");
        return false;
    }
    clock = e.reply.XgetPayloadAs<XKalimbreCPURTCPayload>()->XgetClock();
    return true;
}

// Reads the bastel info reply: the NTP flag and the DNS bytes only when their pointers are
// non-null, and the time zone and the text fields always.
bool XKalimbreDeviceCommands::XreadDeviceBastelInfo (XDeviceID* device, juce::uint8* dns, juce::String& timeZone, bool* flag,
                                                     juce::String& text1, juce::String& text2, juce::String& text3, juce::String& text4,
                                                     juce::String& text5, juce::String& text6)
{
    KalimbreExchange<XKalimbreCPUCommandMessage, XKalimbreCPUDeviceBastelInfoMessage> e (XKALIMBRE_CMD_BASTEL_INFO_READ);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XreadDeviceBastelInfo: Error sending read Bastel Request to device!");
        return false;
    }
    auto* info = e.reply.XgetPayloadAs<XKalimbreCPUDeviceBastelInfoPayload>();
    if (flag != nullptr)
        *flag = info->XgetNTP();
    timeZone = info->XgetTimeZone();
    if (dns != nullptr)
        info->XgetDNS (dns);
    // The six output references are gathered into an array so the loop can fill them by index. The
    // loop bound is the payload's C_numTexts, while the array has six slots.
    juce::String* texts[] = { &text1, &text2, &text3, &text4, &text5, &text6 };
    for (int i = 0; i < XKalimbreCPUDeviceBastelInfoPayload::C_numTexts; ++i)
        *texts[i] = info->XgetText (i);
    return true;
}

bool XKalimbreDeviceCommands::XloadRTClockToDevice (XDeviceID* device, juce::String clock)
{
    KalimbreExchange<XKalimbreCPURTCMessage> e (XKALIMBRE_CMD_RTC_LOAD);
    // The clock is set before the exchange, so the length and CRC the exchanger refreshes cover
    // it.
    e.request.XgetPayloadAs<XKalimbreCPURTCPayload>()->XsetClock (clock);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XloadRTClockToDevice: Error sending Read Time Clock to device!");
        return false;
    }
    return true;
}

bool XKalimbreDeviceCommands::XloadDNSIPToDevice (XDeviceID* device, const juce::uint8* address)
{
    KalimbreExchange<XKalimbreCPUDeviceDNSSetupMessage> e (XKALIMBRE_CMD_DNS_SETUP);
    // The address bytes are copied into the payload by XsetDNS, which decides how many are read.
    e.request.XgetPayloadAs<XKalimbreCPUDeviceDNSSetupPayload>()->XsetDNS (address);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XloadDNSIPToDevice: Error sending DNS ip to device!");
        return false;
    }
    return true;
}

// The NTP flag and the time zone travel together in one request; the reply is checked but not
// read.
bool XKalimbreDeviceCommands::XloadTimeZoneToDevice (XDeviceID* device, juce::String timeZone, bool flag)
{
    KalimbreExchange<XKalimbreCPUDeviceTimeZoneSetupMessage> e (XKALIMBRE_CMD_TIME_ZONE_SETUP);
    auto* payload = e.request.XgetPayloadAs<XKalimbreCPUDeviceTimeZoneSetupPayload>();
    payload->XsetNTP (flag);
    payload->XsetTimeZone (timeZone);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XloadTimeZoneToDevice: Error sending timeZone to device!");
        return false;
    }
    return true;
}

// Reset can go by TCP, by UDP, by both or by neither. Each chosen path is tried on its own, so a
// TCP failure does not stop the UDP attempt, and the result is false if either fails. With both
// flags false nothing is sent and the result is true.
bool XKalimbreDeviceCommands::XsendRemoteResetRequest (XDeviceID* device, bool byTcp, bool byUdp)
{
    bool result = true;
    KalimbreExchange<XKalimbreCPUCommandMessage> e (XKALIMBRE_CMD_REMOTE_RESET);
    if (byTcp && (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply)))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendRemoteResetRequest: Error sending TCP remote reset message to device!");
        result = false;
    }
    // The datagram path reuses the request already stamped for TCP; the datagram sender
    // re-addresses it with transport 2 and refreshes length and CRC before sending.
    if (byUdp && (! datagrams.XhasClient() || ! datagrams.XsendCommandToAllInterfaces (device, &e.request)))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendRemoteResetRequest: Error sending UDP remote reset message to device!");
        result = false;
    }
    return result;
}

// The action byte is set in the action payload for any given command. The failure log names the
// command through XformatCommand.
bool XKalimbreDeviceCommands::XsendSimpleCPUActionCommandMessage (XDeviceID* device, XKalimbreCPUCommand command, juce::uint8 action)
{
    KalimbreExchange<XKalimbreCPUActionMessage> e (command);
    e.request.XgetPayloadAs<XKalimbreCPUActionPayload>()->XsetAction (action);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendSimpleCPUActionCommandMessage: Error sending TCP action message to device! Command:"
                                       + XKalimbreServiceSupport::XformatCommand ((juce::uint16) command));
        return false;
    }
    return true;
}

// Netlist run has no payload and reads nothing from the reply, so it goes through xsimpleCommand.
bool XKalimbreDeviceCommands::XsendDeviceNetlistRunRequest (XDeviceID* device)
{
    return xsimpleCommand (device, XKALIMBRE_CMD_NETLIST_RUN, 0,
                           "XKalimbreService->XsendDeviceNetlistRunRequest: Error sending netlist run command to device");
}

bool XKalimbreDeviceCommands::XsendDeviceSiteManagerClearConfigRequest (XDeviceID* device)
{
    return xsimpleCommand (device, XKALIMBRE_CMD_SITE_MANAGER_CLEAR, 0,
                           "XKalimbreService->XsendDeviceSiteManagerClearConfigRequest: Error sending Site Manager Config clear command to device");
}

bool XKalimbreDeviceCommands::XsendDeviceSiteManagerConfigReloadRequest (XDeviceID* device)
{
    return xsimpleCommand (device, XKALIMBRE_CMD_SITE_MANAGER_RELOAD, 0,
                           "XKalimbreService->XsendDeviceSiteManagerConfigReloadRequest: Error sending Site Manager Config Reload command to device");
}

// The failure text is built as a String with the formatted command. It lives until the function
// returns, so its raw UTF-8 pointer stays valid inside xsimpleCommand.
bool XKalimbreDeviceCommands::XsendDeviceClearUserDataRequest (XDeviceID* device)
{
    const juce::String failure = "XKalimbreService->xtcpSendSimpleCPUCommandMessage: Error sending simple command request to device! Command:"
                                 + XKalimbreServiceSupport::XformatCommand (XKALIMBRE_CMD_CLEAR_USER_DATA);
    return xsimpleCommand (device, XKALIMBRE_CMD_CLEAR_USER_DATA, 0, failure.toRawUTF8());
}

// The preset number travels in the command's preset field; no payload is needed.
bool XKalimbreDeviceCommands::XsendDevicePresetRecallRequest (XDeviceID* device, juce::uint16 preset)
{
    return xsimpleCommand (device, XKALIMBRE_CMD_PRESET_RECALL, preset,
                           "XKalimbreService->XsendDevicePresetRecallRequest: Error sending TCP preset recall message to device!");
}

// Sent without waiting for a reply, so the device's result code is never seen. A null device is
// logged here with its own message, and then the generic failure line is logged as well.
bool XKalimbreDeviceCommands::XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device)
{
    XKalimbreCPUCommandMessage request;
    request.XinitializeMessage();
    request.XloadCommand (XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN, 0, 0);
    if (exchanger.XhasClient())
    {
        if (device == nullptr)
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xtcpSendCommandWithNoReply: Null device to send to! Operation aborted!");
        else if (exchanger.XsendCommandWithNoReply (device, &request))
            return true;
    }
    XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceFirmwareUpgradeRunRequest: Error sending firmware upgrade run command to device");
    return false;
}

bool XKalimbreDeviceCommands::XsendDeviceNameChangeRequest (XDeviceID* device, const juce::String& name)
{
    KalimbreExchange<XKalimbreCPUDeviceNameMessage> e (XKALIMBRE_CMD_DEVICE_NAME_CHANGE);
    // The name is written into the payload before the send; its length handling belongs to
    // XsetName.
    e.request.XgetPayloadAs<XKalimbreCPUDeviceNamePayload>()->XsetName (name);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceNameChangeRequest: Error sending TCP name change message to device!");
        return false;
    }
    return true;
}

bool XKalimbreDeviceCommands::XsendDevicePasswordChangeRequest (XDeviceID* device, const juce::String& password)
{
    KalimbreExchange<XKalimbreCPUPasswordMessage> e (XKALIMBRE_CMD_PASSWORD_CHANGE);
    // The password is written into the payload the same way as the name above and goes out in the
    // TCP request.
    e.request.XgetPayloadAs<XKalimbreCPUPasswordPayload>()->XsetPassword (password);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDevicePasswordChangeRequest: Error sending TCP password change message to device!");
        return false;
    }
    return true;
}

bool XKalimbreDeviceCommands::XsendDeviceEthernetSetupRequest (XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                                               const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dante1IP,
                                                               const juce::uint8* dante1Gateway, const juce::uint8* dante1SubnetMask,
                                                               juce::uint8 dante1Dhcp, const juce::uint8* dante2IP,
                                                               const juce::uint8* dante2Gateway, const juce::uint8* dante2SubnetMask,
                                                               juce::uint8 dante2Dhcp)
{
    // The payload holds three interface settings: index 0 takes the first address set, and indexes
    // 1 and 2 take the two following sets, each with its own DHCP byte.
    KalimbreExchange<XKalimbreCPUEthernetInfoMessage> e (XKALIMBRE_CMD_ETHERNET_SETUP);
    auto* payload = e.request.XgetPayloadAs<XKalimbreCPUEthernetInfoPayload>();
    payload->XsetInterface (0, ip, gateway, subnetMask, dhcp);
    payload->XsetInterface (1, dante1IP, dante1Gateway, dante1SubnetMask, dante1Dhcp);
    payload->XsetInterface (2, dante2IP, dante2Gateway, dante2SubnetMask, dante2Dhcp);
    if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &e.request, &e.reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceEthernetSetupRequest: Error sending IP setup message to device!");
        return false;
    }
    return true;
}

// Answers a device's UDP test by setting the reply flag on the test command. It goes through
// XsendCommand, so a null device means a limited broadcast. A failed send is only logged.
bool XKalimbreDeviceCommands::XsendDeviceUDPTestResponse (XDeviceID* device)
{
    if (! datagrams.XhasClient())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceUDPTestResponse: UDP Client not available. Send Aborted!");
        return false;
    }
    XKalimbreCPUCommandMessage answer;
    answer.XinitializeMessage();
    answer.XloadCommand (XKALIMBRE_REPLY_FLAG | XKALIMBRE_CMD_UDP_TEST, 0, 0);
    if (! datagrams.XsendCommand (device, &answer))
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDeviceUDPTestResponse: Error writing UDP message to remote");
    return true;
}
