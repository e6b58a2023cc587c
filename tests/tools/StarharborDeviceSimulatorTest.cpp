/*
 * Runs the device simulator program as a child process on free local ports and checks it only from
 * outside. A UDP socket plays the runtime and receives heartbeats. A control TCP connection sends
 * Get, Set, GetStr, Download and GetFileInfo requests. An update TCP connection subscribes to
 * targets and reads Updates. The helpers build a request with XOrvaneMessage, read one CR-ended
 * reply byte by byte, and turn a reply's segments into a tag-to-value map. The three tests cover
 * playing a panel, refusing bad arguments, and values set through the program's standard input.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include "network/NetworkTestSupport.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "support/XOutputProcess.h"
#include <set>

namespace starharbordevicesimulatortest
{

// The device simulator program as the runtime meets it: heartbeats on the runtime's UDP port,
// requests on its control port, Updates on its update port.
namespace
{
    // The simulator's default hardware address. No test passes --mac, so heartbeats are expected
    // to carry exactly this as /Int/SrcMac.
    const juce::String C_mac ("02-00-0A-4D-00-02");
    // The control strings the tests expect the simulator to bind from the panel's first two
    // DSP_CONTROL elements (MID 2 and MID 3); replies and Updates are keyed by them.
    const juce::String C_gainTarget ("/DSP/GAIN___0/2/0/0/0/0");
    const juce::String C_meterTarget ("/DSP/METER__0/3/1/0/0/0");

    // Three DSP_CONTROL components. The test expects the DEF_ID 112003 one to count as a meter,
    // and the MID 9 one, whose DEVICE_PHYSICAL_ID differs from the other two, to be left out.
    const char* const C_panel = R"(<?xml version="1.0" encoding="utf-8" ?>
<VELMAR><ORVANE_CONTROL_DEVICE DEF_ID="701003" COMP_ID="1" NAME="Simulated">
<ORVANE_PANEL DEF_ID="130020" COMP_ID="1" DISPLAY_ORDER="0" NAME="Main">
<COMPONENT DEF_ID="112000" COMP_ID="2"><DSP_CONTROL DSP_TYPE="1" MN="GAIN___0" MID="2" DEVICE_PHYSICAL_ID="2199196073986" MT="0" C="0" A="0" P="0"/></COMPONENT>
<COMPONENT DEF_ID="112003" COMP_ID="3"><DSP_CONTROL DSP_TYPE="1" MN="METER__0" MID="3" DEVICE_PHYSICAL_ID="2199196073986" MT="1" C="0" A="0" P="0"/></COMPONENT>
<COMPONENT DEF_ID="112000" COMP_ID="4"><DSP_CONTROL DSP_TYPE="1" MN="GAIN___0" MID="9" DEVICE_PHYSICAL_ID="2199196073987" MT="0" C="0" A="0" P="0"/></COMPONENT>
</ORVANE_PANEL></ORVANE_CONTROL_DEVICE></VELMAR>)";

    // The program with its output collected.
    struct SimulatorProcess : XOutputProcess
    {
        // Puts the simulator binary's path in front of the arguments. withInput is passed on; the
        // third test starts with it and later writes commands with send().
        bool start (const juce::StringArray& arguments, bool withInput = false)
        {
            juce::StringArray all (STARHARBOR_SIMULATOR_BINARY);
            all.addArray (arguments);
            return XOutputProcess::start (all, withInput);
        }
    };

    // An answer is read as the kind of message its request was.
    std::map<juce::String, juce::String> segmentsOf (const juce::MemoryBlock& bytes,
                                                     VelmarOrvaneCommandID kind = VelmarOrvaneCommandNone)
    {
        // Stays empty when the bytes don't parse or no message type exists for the command;
        // callers then see empty strings for every tag.
        std::map<juce::String, juce::String> out;
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        const auto command = XOrvaneMessage::XobtainValidateCommandID (data, (unsigned) bytes.getSize());
        // An explicit kind overrides the command ID found in the bytes. Heartbeats and Updates are
        // read with the ID they carry.
        auto message = XOrvaneMessage::XcreateMessageForCommand (kind != VelmarOrvaneCommandNone ? kind : command);
        if (message == nullptr || ! message->XinterpretMessageBuffer (data, (unsigned) bytes.getSize()))
            return out;
        // A segment with no value maps to an empty string; a repeated tag keeps its last value.
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        while (message->XinterpretNextSegment (t, tl, v, vl))
            out[juce::String::fromUTF8 ((const char*) t, (int) tl)] = v != nullptr ? juce::String::fromUTF8 ((const char*) v, (int) vl) : juce::String();
        return out;
    }

    // Reads one ESC ... CR message from a connection.
    juce::MemoryBlock readMessage (juce::StreamingSocket& socket, int timeoutMs)
    {
        // Collects bytes up to and including the CR that ends a message; anything after that CR
        // stays in the socket for the next call.
        juce::MemoryBlock message;
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        // Each wait lasts at most 100 ms, so the deadline is rechecked even when nothing arrives.
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (socket.waitUntilReady (true, 100) <= 0)
                continue;
            juce::uint8 byte;
            // A failed read or a closed connection ends the loop, and the partial bytes are
            // dropped.
            if (socket.read (&byte, 1, true) != 1)
                break;
            message.append (&byte, 1);
            if (byte == 0x0D)
                return message;
        }
        // Timeout or failure both give an empty block, which segmentsOf turns into an empty map.
        return {};
    }

    // Writes one request and returns the next message on the same connection. Every reply must be
    // read, even an unwanted one, or a later request would get an earlier answer. An empty block
    // means a short write or no reply within 10 s.
    juce::MemoryBlock request (juce::StreamingSocket& socket, VelmarOrvaneCommandID command,
                               const std::vector<std::pair<juce::String, juce::String>>& segments)
    {
        auto m = XOrvaneMessage::XcreateMessageForCommand (command);
        m->XinitializeMessage (command);
        for (auto& s : segments)
            m->XaddSegment (command, s.first, s.second);
        if (socket.write (m->XgetBuildBuffer(), (int) m->XgetBuildLength()) != (int) m->XgetBuildLength())
            return {};
        return readMessage (socket, 10000);
    }
}

TEST (StarharborDeviceSimulatorProgram, PlaysTheBoundParametersOfAPanel)
{
    // Clears shared foundation state before this test builds its own folder and process.
    XresetFoundationState();
    const auto folder = XmakeTestFolder ("simulator");
    const auto panel = folder.getChildFile ("Panel.xml");
    ASSERT_TRUE (panel.replaceWithText (C_panel));
    // Four fresh ports. runtimePort is where this test listens as the runtime.
    const int controlPort = XfreeTcpPort(), updatePort = XfreeTcpPort(), udpPort = XfreeUdpPort(), runtimePort = XfreeUdpPort();

    // Bound before the program starts, so the first heartbeats are not sent to a closed port.
    juce::DatagramSocket runtime (false);
    ASSERT_TRUE (runtime.bindToPort (runtimePort, "127.0.0.1"));
    SimulatorProcess simulator;
    // Heartbeats go to loopback every 200 ms, and a 2-second meter sweep gives several levels
    // soon. --verbose makes the program log received commands, which the checks on "control Set"
    // and "update Subscribe" need.
    ASSERT_TRUE (simulator.start ({ "--panel", panel.getFullPathName(), "--address", "127.0.0.1", "--broadcast", "127.0.0.1",
                                    "--control-port", juce::String (controlPort), "--update-port", juce::String (updatePort),
                                    "--udp-port", juce::String (udpPort), "--runtime-port", juce::String (runtimePort),
                                    "--heartbeat-ms", "200", "--meter-period", "2", "--verbose" }));
    // The program prints "N parameters bound" in its start-up summary, after binding, the design
    // and listening are set up.
    ASSERT_TRUE (simulator.waitForOutput ("parameters bound", 30000)) << simulator.output();

    // Only the parameters bound to this device, the meter's moving, ranges from the modules.
    const auto out = simulator.output();
    // Ranges come from the module definitions of the bound parameters, not from the panel file.
    EXPECT_TRUE (out.contains ("2 parameters bound")) << out;
    EXPECT_TRUE (out.contains (C_gainTarget + " -80000..12000")) << out;
    EXPECT_TRUE (out.contains (C_meterTarget + " (meter, moving) -80000..20000")) << out;
    EXPECT_FALSE (out.contains ("/DSP/GAIN___0/9/")) << out;

    // Heartbeats announce the device like a real one.
    juce::MemoryBlock datagram (2048);
    // Waits up to 20 s for the first datagram, then reads it without blocking into a 2048-byte
    // buffer.
    ASSERT_GT (runtime.waitUntilReady (true, 20000), 0);
    const int got = runtime.read (datagram.getData(), (int) datagram.getSize(), false);
    ASSERT_GT (got, 0);
    // The block is shrunk to the datagram's length so the parser sees only the received bytes.
    datagram.setSize ((size_t) got);
    auto heartbeat = segmentsOf (datagram);
    EXPECT_EQ (heartbeat["/Int/SrcMac"], C_mac);
    EXPECT_EQ (heartbeat["/Int/DestMac"], XOrvaneMessage::C_systemBroadcastMacString);
    EXPECT_EQ (heartbeat["/Sys/CtrlPort"], juce::String (controlPort));
    EXPECT_EQ (heartbeat["/Sys/Ip"], "127.0.0.1");
    EXPECT_EQ (heartbeat["/Dev/Model"], "ORVANE_DSP_16");

    // Reads give the module's default; a written value is kept and read back.
    juce::StreamingSocket control;
    ASSERT_TRUE (control.connect ("127.0.0.1", controlPort, 10000));
    // A target never written reads as its module parameter's default, here "0".
    EXPECT_EQ (segmentsOf (request (control, VelmarOrvaneCommandGet, { { C_gainTarget, {} } }), VelmarOrvaneCommandGet)[C_gainTarget], "0");
    // The Set reply is read inside request and discarded, which keeps later replies in step.
    request (control, VelmarOrvaneCommandSet, { { C_gainTarget, "-1500" } });
    EXPECT_EQ (segmentsOf (request (control, VelmarOrvaneCommandGet, { { C_gainTarget, {} } }), VelmarOrvaneCommandGet)[C_gainTarget], "-1500");
    // The verbose log line is the channel name, the command name and each tag=value.
    EXPECT_TRUE (simulator.waitForOutput ("control Set " + C_gainTarget + "=-1500\n", 10000)) << simulator.output();

    // The device holds a DSP design, and its current values carry what was written.
    auto config = segmentsOf (request (control, VelmarOrvaneCommandGetStr, { { "/Dev/Netlist/Size", {} }, { "/Dev/ProjectID", {} } }),
                              VelmarOrvaneCommandGetStr);
    // The simulator builds a netlist from the bound parameters, so its reported size is positive;
    // the project ID is the fixed "SIMULATED".
    EXPECT_GT (config["/Dev/Netlist/Size"].getIntValue(), 0);
    EXPECT_EQ (config["/Dev/ProjectID"], "SIMULATED");
    // Polls because the program refreshes the /Dev/CurrentValue blob only about every 100 ms. The
    // meter only has to appear with any value, since it keeps moving.
    EXPECT_TRUE (XwaitUntil ([&] {
        auto values = segmentsOf (request (control, VelmarOrvaneCommandDownload, { { "/Dev/CurrentValue", {} } }),
                                  VelmarOrvaneCommandDownload)["/Dev/CurrentValue"];
        return values.contains (C_gainTarget + ":-1500") && values.contains (C_meterTarget + ":");
    }, 10000));

    // The design holds preset 1 with the parameters that are not meters: its information
    // record (number 0, length of the value text at offset 2) and its image (80-byte header
    // and that text).
    auto binaryValue = [&] (const juce::String& target)
    {
        // Asks for one binary item and returns the value of the first segment of the answer, or an
        // empty block if parsing fails.
        const auto answer = request (control, VelmarOrvaneCommandDownload, { { target, {} } });
        XOrvaneBinaryMessage m;
        const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
        if (! m.XinterpretMessageBuffer (static_cast<const juce::uint8*> (answer.getData()), (unsigned) answer.getSize())
            || ! m.XinterpretNextSegment (t, tl, v, vl) || v == nullptr)
            return juce::MemoryBlock();
        return juce::MemoryBlock (v, vl);
    };
    const auto records = binaryValue ("/Dev/PresetInfo");
    ASSERT_EQ (records.getSize(), 80u);
    const auto* record = static_cast<const juce::uint8*> (records.getData());
    // Bytes 0 and 1 hold the big-endian preset number, 0 for the first preset.
    EXPECT_EQ ((record[0] << 8) | record[1], 0);
    // Bytes 2 to 5 hold the big-endian length of the image's value text.
    const auto textLength = ((juce::uint32) record[2] << 24) | ((juce::uint32) record[3] << 16) | ((juce::uint32) record[4] << 8) | record[5];
    // The name is read as a NUL-ended string starting at offset 7.
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) record + 7), "Preset 1");
    const auto image = binaryValue ("/Dev/Preset/1");
    // The image is the 80-byte header followed by exactly textLength bytes of text.
    ASSERT_EQ (image.getSize(), 80u + textLength);
    // Only the gain is present: meters are kept out of presets, and the gain has its start value
    // 0, not the -1500 written later.
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) image.getData() + 80, (int) textLength), C_gainTarget + ":0\r");
    // The hash reported is the MD5 of the image with its hash field all 0xFF.
    juce::MemoryBlock unhashed (image);
    // The copy has 32 bytes from offset 39 set to 0xFF. The record's 32 characters at offset 39
    // must equal the MD5 hex of that copy.
    std::memset (static_cast<char*> (unhashed.getData()) + 39, 0xFF, 32);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) record + 39, 32), juce::MD5 (unhashed).toHexString());

    // The panel design is there for download.
    auto info = segmentsOf (request (control, VelmarOrvaneCommandGetFileInfo, { { "/root/data/GlintaConfig.xml", {} } }),
                            VelmarOrvaneCommandGetFileInfo);
    // No --design was given, so the served design is the panel file itself, and its size must
    // match.
    EXPECT_EQ (info["/CPU/File/Info/size"], juce::String (panel.getSize()));

    // A subscriber of the meter sees it move within the meter's range.
    juce::StreamingSocket updates;
    // Updates arrive on a connection separate from the control one.
    ASSERT_TRUE (updates.connect ("127.0.0.1", updatePort, 10000));
    auto subscribe = XOrvaneMessage::XcreateMessageForCommand (VelmarOrvaneCommandSubscribe);
    subscribe->XinitializeMessage (VelmarOrvaneCommandSubscribe);
    subscribe->XaddSegment (VelmarOrvaneCommandSubscribe, C_meterTarget, juce::String());
    // No reply is read after the Subscribe; the loop below reads only Updates.
    ASSERT_EQ (updates.write (subscribe->XgetBuildBuffer(), (int) subscribe->XgetBuildLength()), (int) subscribe->XgetBuildLength());
    // Distinct level strings. The loop ends after three different values or 30 s; each read waits
    // up to 5 s.
    std::set<juce::String> levels;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 30000;
    while (levels.size() < 3 && juce::Time::getMillisecondCounterHiRes() < end)
    {
        auto update = segmentsOf (readMessage (updates, 5000));
        // Empty maps from timeouts and Updates without the meter are skipped.
        if (update.count (C_meterTarget) == 0)
            continue;
        const auto level = update[C_meterTarget].getLargeIntValue();
        // Every level must lie inside the meter's range, -80000 to 20000.
        EXPECT_GE (level, -80000);
        EXPECT_LE (level, 20000);
        levels.insert (update[C_meterTarget]);
    }
    EXPECT_GE (levels.size(), 3u);
    // The subscription shows in the verbose log on the update channel.
    EXPECT_TRUE (simulator.output().contains ("update Subscribe " + C_meterTarget)) << simulator.output();

    // The program is expected to exit with 0 once stopped.
    EXPECT_EQ (simulator.stop(), 0);
}

TEST (StarharborDeviceSimulatorProgram, RefusesBadArgumentsAndUnreadablePanels)
{
    // The arguments sent and the exit code expected. Parse errors give 2; an unreadable panel file
    // gives 1.
    struct Case { const char* name; juce::StringArray arguments; int exitCode; };
    // "--frobnicate" alone is caught by the check for a following value before the unknown-option
    // branch. "10.77.0" is not a full IPv4 address, 70000 is above 65535, "zz" fails
    // hardware-address conversion, and "=5" starts with '='. With 60 devices from .200, the last
    // address would be .259, past .254.
    const Case cases[] = {
        { "unknown option", { "--frobnicate" }, 2 },
        { "missing value", { "--address" }, 2 },
        { "bad address", { "--address", "10.77.0" }, 2 },
        { "bad port", { "--control-port", "70000" }, 2 },
        { "bad hardware address", { "--address", "127.0.0.1", "--mac", "zz" }, 2 },
        { "unreadable panel", { "--address", "127.0.0.1", "--panel", "/nonexistent/Panel.xml" }, 1 },
        { "value without target", { "--value", "=5" }, 2 },
        { "value without equals sign", { "--value", "/DSP/GAIN___0/2/0/0/0/0" }, 2 },
        { "no devices", { "--devices", "0" }, 2 },
        { "devices beyond the /24", { "--address", "10.77.0.200", "--devices", "60" }, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray all (STARHARBOR_SIMULATOR_BINARY);
        all.addArray (c.arguments);
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (all, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        // All output is read and thrown away; only the exit code matters here.
        process.readAllProcessOutput();
        ASSERT_TRUE (process.waitForProcessToFinish (30000));
        EXPECT_EQ ((int) process.getExitCode(), c.exitCode);
    }
}

TEST (StarharborDeviceSimulatorProgram, ValuesSetOnItsOwnSideGoOutAsUpdatesAndAreKept)
{
    XresetFoundationState();
    const auto folder = XmakeTestFolder ("simulator");
    const auto panel = folder.getChildFile ("Panel.xml");
    ASSERT_TRUE (panel.replaceWithText (C_panel));
    const int controlPort = XfreeTcpPort(), updatePort = XfreeTcpPort(), udpPort = XfreeUdpPort(), runtimePort = XfreeUdpPort();
    SimulatorProcess simulator;
    ASSERT_TRUE (simulator.start ({ "--panel", panel.getFullPathName(), "--address", "127.0.0.1", "--broadcast", "127.0.0.1",
                                    "--control-port", juce::String (controlPort), "--update-port", juce::String (updatePort),
                                    "--udp-port", juce::String (udpPort), "--runtime-port", juce::String (runtimePort),
                                    "--meter-period", "0.5", "--value", C_meterTarget + "=-500", "--value", C_gainTarget + "=-2500" },
                                  true));
    ASSERT_TRUE (simulator.waitForOutput ("parameters bound", 30000)) << simulator.output();
    // A meter given a value holds it.
    EXPECT_FALSE (simulator.output().contains ("(meter, moving)")) << simulator.output();

    juce::StreamingSocket control;
    ASSERT_TRUE (control.connect ("127.0.0.1", controlPort, 10000));
    auto get = [&] (const juce::String& target)
    {
        return segmentsOf (request (control, VelmarOrvaneCommandGet, { { target, {} } }), VelmarOrvaneCommandGet)[target];
    };
    // --value is applied after the module default, so it wins.
    EXPECT_EQ (get (C_gainTarget), "-2500");

    // Without an update connection a change is kept but not sent.
    ASSERT_TRUE (simulator.send ("set " + C_gainTarget + " -3000"));
    // Without a subscriber, pushUpdate sends nothing. The log line then ends right after the
    // value, which the "\n" in the expected text checks.
    ASSERT_TRUE (simulator.waitForOutput ("set " + C_gainTarget + "=-3000\n", 10000)) << simulator.output();
    EXPECT_EQ (get (C_gainTarget), "-3000");

    // With one, a change goes out as an Update only once the connection subscribed its target;
    // bad lines change nothing.
    juce::StreamingSocket updates;
    ASSERT_TRUE (updates.connect ("127.0.0.1", updatePort, 10000));
    // Built by hand as ESC, "Subscribe ", the target, ":" and CR, rather than through
    // XOrvaneMessage.
    const std::string subscribe = "\x1b" "Subscribe " + C_meterTarget.toStdString() + ":\r";
    ASSERT_EQ (updates.write (subscribe.data(), (int) subscribe.size()), (int) subscribe.size());
    // The subscription may not be handled yet. So each try sets a new meter value (-601, -602,
    // ...) and waits 500 ms for that exact value's " update-sent " line, which is printed only
    // once an Update went out.
    int meterLevel = -600;
    ASSERT_TRUE (XwaitUntil ([&] {
        const auto level = juce::String (--meterLevel);
        simulator.send ("set " + C_meterTarget + " " + level);
        return simulator.waitForOutput ("set " + C_meterTarget + "=" + level + " update-sent ", 500);
    }, 20000)) << simulator.output();
    // The gain has no subscriber, so its log line must not get the update-sent suffix.
    ASSERT_TRUE (simulator.send ("set " + C_gainTarget + " -3500"));
    ASSERT_TRUE (simulator.waitForOutput ("set " + C_gainTarget + "=-3500\n", 10000)) << simulator.output();
    // A lone "set", a set without a value, an unknown word and an empty line are skipped by the
    // program's command reader.
    for (const char* bad : { "set", "set " "/DSP/GAIN___0/2/0/0/0/0", "frobnicate 1 2", "" })
        ASSERT_TRUE (simulator.send (bad));
    ASSERT_TRUE (simulator.send ("set " + C_meterTarget + " -700"));
    std::map<juce::String, juce::String> update;
    // Updates from earlier tries can still be queued. Each Update read must not carry the
    // unsubscribed gain, and the loop ends only at the one with -700.
    ASSERT_TRUE (XwaitUntil ([&] {
        update = segmentsOf (readMessage (updates, 500));
        EXPECT_EQ (update.count (C_gainTarget), 0u) << "an Update of a target nobody subscribed";
        return update.count (C_meterTarget) > 0 && update[C_meterTarget] == "-700";
    }, 20000));
    EXPECT_TRUE (simulator.waitForOutput ("set " + C_meterTarget + "=-700 update-sent ", 10000)) << simulator.output();
    EXPECT_EQ (get (C_gainTarget), "-3500");
    // A held meter is skipped by the sweep, so the value set on its own side stays.
    EXPECT_EQ (get (C_meterTarget), "-700") << "a meter set from its own side stops moving";
    EXPECT_EQ (simulator.stop(), 0);
}

} // namespace starharbordevicesimulatortest
