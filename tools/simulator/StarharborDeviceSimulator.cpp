// A newer-family DSP device on the stand-in LAN, for trying the runtime without hardware: it
// announces itself by heartbeats, answers the runtime like a device, holds the parameters a
// panel configuration binds to it (keeping what the panel writes) in a design with one preset,
// moves the parameters bound to meters and serves a panel design for download. Commands on
// standard input change values as the device's own side would. A change is reported as an
// Update to the update connections that subscribed its target; --devices adds devices that
// only announce themselves, for a crowded LAN.
#include "foundation/XJuceHeaders.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XDSPOrvanePreset.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "model/XObjectIDTable.h"
#include "foundation/XUtility.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XNetworkTimerManager.h"
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace
{
    // Set from signal handlers; the main loop and the command reader poll it.
    std::atomic<bool> stopRequested { false };

    // Only stores to the atomic flag, so the signal handler does no other work.
    void requestStop (int) { stopRequested = true; }

    // Command-line settings with their defaults. parse fills and checks them, and main copies the
    // network part into the simulator's Config.
    struct Options
    {
        juce::String address { "10.77.0.2" };
        juce::String broadcast;                 // empty: the address's /24 broadcast
        juce::String mac { "02-00-0A-4D-00-02" };
        juce::String model { "ORVANE_DSP_16" };
        juce::String name { "Simulated DSP" };
        juce::File panel, design;
        int controlPort = 19150, updatePort = 19151, udpPort = 19153, runtimePort = 19153;
        // parse raises heartbeatMs to at least 50 ms and meterPeriodSeconds to at least 0.5 s.
        int heartbeatMs = 1000;
        double meterPeriodSeconds = 8.0;
        bool verbose = false;
        // Between 1 and 250, and the last device's address must stay at .254 or below.
        int devices = 1;
        // Applied after the panel defaults, so they override them; each named target is also held.
        std::vector<std::pair<juce::String, juce::String>> values;   // --value TARGET=VALUE
    };

    // A parameter the panel binds to this device.
    struct Bound
    {
        juce::String target;
        // True when any component binding this target is a meter.
        bool meter = false;
        juce::int64 minimum = 0, maximum = 100;
        juce::String initial { "0" };
    };

    // Printed to stdout for --help, which then exits with 0, and after a parse error, before exit
    // code 2.
    void usage()
    {
        std::puts ("StarharborDeviceSimulator [options]\n"
                   "  --panel FILE        panel configuration whose parameters bound to this device it plays\n"
                   "  --design FILE       panel design served for download (default: the panel file)\n"
                   "  --address IP        own address (default 10.77.0.2)\n"
                   "  --broadcast IP      where heartbeats go (default: the address's /24 broadcast)\n"
                   "  --mac MAC           hardware address and so device ID (default 02-00-0A-4D-00-02)\n"
                   "  --model NAME        model reported (default ORVANE_DSP_16)\n"
                   "  --name NAME         device name reported\n"
                   "  --control-port N    --update-port N    --udp-port N    --runtime-port N\n"
                   "  --heartbeat-ms N    heartbeat period (default 1000)\n"
                   "  --meter-period S    seconds of one meter sweep (default 8)\n"
                   "  --value TARGET=V    start with this value (repeatable); a meter given one holds it\n"
                   "  --devices N         N devices (default 1): the others at the following addresses and\n"
                   "                      hardware addresses, announcing themselves, with no parameters\n"
                   "  --verbose           one line per received command (keep-alives and heartbeats left out)\n"
                   "Standard input, one command a line:\n"
                   "  set TARGET VALUE    the device changes a value: it is kept (a meter stops moving) and\n"
                   "                      reported as an Update on the update connections that subscribed\n"
                   "                      it; answered \"set TARGET=VALUE\", followed by \" update-sent\n"
                   "                      <steady clock microseconds>\" when an Update went out");
    }

    // Returns false after printing the reason to stderr. Each option other than --verbose and
    // --help takes the following argument as its value.
    bool parse (int argc, char** argv, Options& o)
    {
        for (int i = 1; i < argc; ++i)
        {
            const juce::String arg (argv[i]);
            // Advances i past the value, so the value is never read as an option itself.
            auto next = [&] (juce::String& value)
            {
                if (i + 1 >= argc)
                    return false;
                value = juce::String (argv[++i]);
                return true;
            };
            juce::String value;
            // Any other option with nothing after it fails at the value check, before its name is
            // looked at.
            if (arg == "--verbose") o.verbose = true;
            else if (arg == "--help" || arg == "-h") { usage(); std::exit (0); }
            else if (! next (value)) { std::fprintf (stderr, "missing value after %s\n", argv[i]); return false; }
            else if (arg == "--panel") o.panel = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (arg == "--design") o.design = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (arg == "--address") o.address = value;
            else if (arg == "--broadcast") o.broadcast = value;
            else if (arg == "--mac") o.mac = value;
            else if (arg == "--model") o.model = value;
            else if (arg == "--name") o.name = value;
            else if (arg == "--control-port") o.controlPort = value.getIntValue();
            else if (arg == "--update-port") o.updatePort = value.getIntValue();
            else if (arg == "--udp-port") o.udpPort = value.getIntValue();
            else if (arg == "--runtime-port") o.runtimePort = value.getIntValue();
            else if (arg == "--heartbeat-ms") o.heartbeatMs = juce::jmax (50, value.getIntValue());
            else if (arg == "--meter-period") o.meterPeriodSeconds = juce::jmax (0.5, value.getDoubleValue());
            else if (arg == "--devices") o.devices = value.getIntValue();
            else if (arg == "--value")
            {
                // An empty value ("T=") is accepted. The split is at the first '=', so a value can
                // itself contain '='.
                if (! value.containsChar ('=') || value.startsWithChar ('='))
                {
                    std::fprintf (stderr, "--value needs TARGET=VALUE: %s\n", value.toRawUTF8());
                    return false;
                }
                o.values.push_back ({ value.upToFirstOccurrenceOf ("=", false, false), value.fromFirstOccurrenceOf ("=", false, false) });
            }
            else { std::fprintf (stderr, "unknown option %s\n", arg.toRawUTF8()); return false; }
        }
        // Checked after all arguments, so the defaults are covered as well.
        for (int port : { o.controlPort, o.updatePort, o.udpPort, o.runtimePort })
            if (port <= 0 || port > 65535)
            {
                std::fputs ("ports must be 1 to 65535\n", stderr);
                return false;
            }
        juce::uint8 ip[4];
        // The parsed bytes also feed the device-count check and the default broadcast address.
        if (! XUtility::XconvertStringToIPAddress (o.address, ip))
        {
            std::fprintf (stderr, "not an IPv4 address: %s\n", o.address.toRawUTF8());
            return false;
        }
        // The extra devices take the addresses after this one, within its /24.
        if (o.devices < 1 || o.devices > 250 || (int) ip[3] + o.devices - 1 > 254)
        {
            std::fputs ("--devices must be 1 or more, their addresses within the /24 of --address\n", stderr);
            return false;
        }
        if (o.broadcast.isEmpty())
            o.broadcast = juce::String (ip[0]) + "." + juce::String (ip[1]) + "." + juce::String (ip[2]) + ".255";
        // Without --design, the panel file is served. With neither option, the design stays empty
        // and main serves no file.
        if (o.design == juce::File())
            o.design = o.panel;
        return true;
    }

    // The parameters of the panel bound to the device, with their ranges from the module
    // definitions; meter widgets mark theirs as moving.
    std::vector<Bound> boundParameters (const juce::XmlElement& root, juce::uint64 deviceID)
    {
        // Parameters in document order, each target once.
        std::vector<Bound> bound;
        // The meter flag of the nearest enclosing COMPONENT passes down to its descendants.
        std::function<void (const juce::XmlElement&, bool)> walk = [&] (const juce::XmlElement& e, bool meter)
        {
            bool isMeter = meter;
            if (e.hasTagName ("COMPONENT"))
            {
                // Each COMPONENT decides afresh from its DEF_ID's class in the object table. A
                // non-meter component inside a meter clears the flag for its own subtree.
                const auto row = XObjectIDTable::XfindRow ((VelmarObjectID) e.getStringAttribute ("DEF_ID").getLargeIntValue());
                isMeter = row.className != nullptr && juce::String (row.className) == "XControlMeterComponent";
            }
            // A DSP_CONTROL is treated as a leaf; its children are not walked.
            if (e.hasTagName ("DSP_CONTROL"))
            {
                XDSPVelmarParameterID id;
                id.XloadDSPParamXMLAttribute (const_cast<juce::XmlElement*> (&e));
                // Skips controls of another DSP type, controls bound to another device, and
                // controls without a control string.
                if (id.dspType != VELMAR_DSP_TYPE_ORVANE || id.devicePhysicalID != deviceID || id.controlString.isEmpty())
                    return;
                Bound b;
                b.target = id.controlString;
                b.meter = meter;
                // The module is found by name in the definition library, and the parameter by the
                // description's param.
                auto* module = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (id.moduleDefinitionName));
                if (auto* parameter = module != nullptr ? module->XgetParameterDefinition (id.description.param) : nullptr)
                {
                    b.minimum = parameter->dataMin;
                    // The maximum is never below the minimum: min 10 and max 0 give 10..10.
                    b.maximum = juce::jmax ((int) parameter->dataMin, parameter->dataMax);
                    b.initial = parameter->defaultValue.toString();
                }
                // A target bound by several widgets is kept once; it counts as a meter if any of
                // those widgets is one.
                for (auto& known : bound)
                    if (known.target == b.target)
                    {
                        known.meter = known.meter || b.meter;
                        return;
                    }
                bound.push_back (b);
                return;
            }
            for (auto* child : e.getChildIterator())
                walk (*child, isMeter);
        };
        walk (root, false);
        return bound;
    }

    // Shows at most 64 bytes. Bytes outside printable ASCII become \x and two hex digits, and
    // longer input adds its total length.
    juce::String printable (const std::string& bytes)
    {
        juce::String text;
        for (const char ch : bytes.substr (0, 64))
        {
            const auto c = (unsigned char) ch;
            text << (c >= 32 && c < 127 ? juce::String::charToString ((juce::juce_wchar) c)
                                        : "\\x" + juce::String::toHexString ((int) c).paddedLeft ('0', 2));
        }
        if (bytes.size() > 64)
            text << "... (" << (int) bytes.size() << " bytes)";
        return text;
    }

    // Installed as the receive observer only with --verbose.
    void printReceived (const XOrvaneDeviceSimulator::Received& r)
    {
        // Keep-alives and heartbeats (the runtime's, and its own coming back as broadcasts)
        // would bury the commands.
        if (r.command == VelmarOrvaneCommandKeepAlive || r.command == VelmarOrvaneCommandHeartBeat)
            return;
        // r.channel indexes these names.
        static const char* const channels[] = { "control", "update", "udp" };
        juce::String line (channels[r.channel]);
        // Command IDs outside 1 to VelmarOrvaneCommandCount-1 are printed as "?".
        line << " " << (r.command > 0 && r.command < VelmarOrvaneCommandCount ? XOrvaneMessage::C_protocolCommand[r.command] : "?");
        for (auto& s : r.segments)
            line << " " << printable (s.first) << (s.second.empty() ? "" : "=" + printable (s.second));
        std::printf ("%s\n", line.toRawUTF8());
        // Flushed at once, because stdout to a pipe is block-buffered and a reading parent would
        // otherwise see the line late.
        std::fflush (stdout);
    }

    // The DSP design the device holds: a netlist with the bound parameters' modules and targets,
    // a schematic, and preset 1 with the start values of the parameters that are not meters,
    // so that the runtime reads the device's presets and current values.
    XOrvaneDeviceSimulator::Design makeDesign (const XOrvaneDeviceSimulator& device, const juce::String& model,
                                               const std::vector<Bound>& bound)
    {
        // The model's definition gives the DSP core count. At least one core is used, also for an
        // unknown model.
        auto* definition = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (model));
        const auto cores = (juce::uint32) juce::jmax (1, definition != nullptr ? definition->XgetNumberOfDSPCores() : 1);
        juce::StringArray modules;
        // Drops the last four path parts of each target: "/DSP/GAIN___0/2/0/0/0/0" becomes
        // "/DSP/GAIN___0/2". Only the count of distinct results is used, at least 1.
        for (auto& b : bound)
            modules.addIfNotAlreadyThere (b.target.upToLastOccurrenceOf ("/", false, false)
                                              .upToLastOccurrenceOf ("/", false, false)
                                              .upToLastOccurrenceOf ("/", false, false)
                                              .upToLastOccurrenceOf ("/", false, false));
        XDSPOrvaneNetlist::Ptr netlist (new XDSPOrvaneNetlist());
        netlist->XinitializeNetlistHeader (device.deviceID(), cores);
        netlist->XsetHeaderNumOfModule (0, (juce::uint16) juce::jmax (1, modules.size()));
        netlist->XwriteBinaryDataArray (0, 0x1000);
        for (auto& b : bound)
            netlist->XwriteParameterTarget (b.target, b.initial.getIntValue());
        // Size and hash are computed after the last target is written; both are copied into the
        // design below.
        netlist->XupdateNetlistSize();
        netlist->XgenerateHash();
        XDSPVelmarSchematic::Ptr schematic (new XDSPVelmarSchematic());
        const juce::String xml ("<SCHEMATIC NAME=\"Simulated\"/>");
        schematic->XsetData (xml.toRawUTF8(), (juce::uint32) xml.getNumBytesAsUTF8());
        schematic->XgenerateHash();

        XDSPOrvanePreset::Ptr presets (new XDSPOrvanePreset());
        presets->XinitializePresetHeader (device.deviceID());
        // The one preset has index 0 and the name "Preset 1".
        presets->XenablePreset (0, "Preset 1", false);
        for (auto& b : bound)
            if (! b.meter)
                presets->XwriteNextPresetValue (0, b.target, b.initial.getIntValue());
        presets->XgenerateHash (0);

        XOrvaneDeviceSimulator::Design design;
        design.projectID = "SIMULATED";
        // The preset image and its hash go into the design only if the preset buffer reports a
        // preset at index 0.
        if (presets->XhasPreset (0))
        {
            juce::uint32 size = 0;
            const auto* image = presets->XgetFilledPresetBuffer (0, size);
            design.presets[0] = { juce::MemoryBlock (image, size), presets->XgetHash (0) };
        }
        design.netlist = juce::MemoryBlock (netlist->XgetBuffer(), netlist->XgetNetlistSize());
        design.netlistHash = netlist->XgetNetlistHash();
        design.schematic = juce::MemoryBlock (schematic->XgetData(), schematic->XgetSize());
        design.schematicHash = schematic->XgetHash();
        return design;
    }

    // The device's current values as it reports them: "target:value;...", ended by CR.
    juce::MemoryBlock currentValues (const XOrvaneDeviceSimulator& device, const std::vector<Bound>& bound)
    {
        // Targets in bound order, separated by ';' and ended by CR, for example "T1:0;T2:-1500\r".
        juce::String text;
        for (auto& b : bound)
            text << (text.isEmpty() ? "" : ";") << b.target << ":" << device.getValue (b.target);
        text << "\r";
        return juce::MemoryBlock (text.toRawUTF8(), (size_t) text.getNumBytesAsUTF8());
    }

    // Parameters whose value the device's own side set: meters among them stop moving.
    struct HeldValues
    {
        // Called from the command-reader thread and for --value targets; the main loop reads
        // through isHeld, so both sides lock the mutex.
        void hold (const juce::String& target)
        {
            const std::lock_guard<std::mutex> guard (mutex);
            targets.insert (target);
        }
        bool isHeld (const juce::String& target) const
        {
            const std::lock_guard<std::mutex> guard (mutex);
            return targets.count (target) > 0;
        }
    private:
        mutable std::mutex mutex;
        std::set<juce::String> targets;
    };

    // A monotonic timestamp in microseconds, printed after " update-sent".
    juce::int64 steadyMicroseconds()
    {
        return std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // Standard input commands, until it ends: "set TARGET VALUE".
    void readCommands (XOrvaneDeviceSimulator& device, HeldValues& held)
    {
        // Ends at end of input or once a stop was asked for. The stop flag is checked only between
        // lines, since getline blocks.
        std::string line;
        while (! stopRequested && std::getline (std::cin, line))
        {
            // Split on spaces and tabs with no quoting, so a value cannot contain spaces.
            const auto words = juce::StringArray::fromTokens (juce::String::fromUTF8 (line.c_str()).trim(), " \t", "");
            if (words.isEmpty())
                continue;
            // Anything but exactly "set", a target and a value goes to stderr and changes nothing.
            // Blank lines are skipped silently.
            if (words[0] != "set" || words.size() != 3)
            {
                std::fprintf (stderr, "unknown command: %s (try: set TARGET VALUE)\n", line.c_str());
                continue;
            }
            const auto& target = words[1];
            const auto& value = words[2];
            // Held before the value is set, so a later meter sweep skips this target instead of
            // overwriting it.
            held.hold (target);
            device.setValue (target, value);
            // A device reports its own changes to the update connections that subscribed them.
            const auto sentAt = steadyMicroseconds();
            // True when an Update went out to a connection that subscribed the target. Only then
            // does the reply line get the timestamp.
            const bool sent = device.pushUpdate ({ { target, value } });
            if (sent)
                std::printf ("set %s=%s update-sent %lld\n", target.toRawUTF8(), value.toRawUTF8(), (long long) sentAt);
            else
                std::printf ("set %s=%s\n", target.toRawUTF8(), value.toRawUTF8());
            std::fflush (stdout);
        }
    }

    // The address and hardware address of the n-th device after the first.
    juce::String nthAddress (const juce::String& first, int n)
    {
        juce::uint8 ip[4];
        // The conversion's result is not checked here, because parse already accepted this
        // address.
        XUtility::XconvertStringToIPAddress (first, ip);
        return juce::String (ip[0]) + "." + juce::String (ip[1]) + "." + juce::String (ip[2]) + "." + juce::String (ip[3] + n);
    }

    void nthMac (const juce::uint8* first, int n, juce::uint8* mac)
    {
        // Treats the last three bytes as one 24-bit number, so a carry crosses bytes: 4D-00-FF
        // plus 1 gives 4D-01-00. The first three bytes are copied unchanged.
        juce::uint32 low = ((juce::uint32) first[3] << 16) | ((juce::uint32) first[4] << 8) | first[5];
        low += (juce::uint32) n;
        std::copy (first, first + 3, mac);
        mac[3] = (juce::uint8) (low >> 16);
        mac[4] = (juce::uint8) (low >> 8);
        mac[5] = (juce::uint8) low;
    }
}

int main (int argc, char** argv)
{
    Options options;
    // Any parse error ends with the usage text and exit code 2.
    if (! parse (argc, argv, options))
    {
        usage();
        return 2;
    }
    // JUCE is set up before the definition libraries are loaded. boundParameters and makeDesign
    // both query those libraries.
    juce::ScopedJuceInitialiser_GUI juce;
    XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);

    XOrvaneDeviceSimulator::Config config;
    config.address = options.address;
    // An unreadable --mac is refused here, after parse, still with exit code 2.
    if (! XUtility::XconvertStringToMacAddress (options.mac, config.mac))
    {
        std::fprintf (stderr, "not a hardware address: %s\n", options.mac.toRawUTF8());
        return 2;
    }
    config.model = options.model;
    config.name = options.name;
    config.controlPort = options.controlPort;
    config.updatePort = options.updatePort;
    config.udpPort = options.udpPort;
    config.runtimeUdpPort = options.runtimePort;
    XOrvaneDeviceSimulator device (config);
    device.setRecordLimit (1000);
    // Without --verbose, received commands are not printed.
    if (options.verbose)
        device.setReceiveObserver (printReceived);

    std::vector<Bound> bound;
    // Without a panel, no parameters are bound, so there is no design and no current-values blob.
    if (options.panel != juce::File())
    {
        auto root = juce::parseXML (options.panel);
        // A panel file that is absent or not valid XML ends with exit code 1.
        if (root == nullptr)
        {
            std::fprintf (stderr, "cannot read the panel configuration %s\n", options.panel.getFullPathName().toRawUTF8());
            return 1;
        }
        bound = boundParameters (*root, device.deviceID());
    }
    HeldValues held;
    // Module defaults first, then the --value entries over them, which are also held.
    for (auto& b : bound)
        device.setValue (b.target, b.initial);
    for (auto& v : options.values)
    {
        device.setValue (v.first, v.second);
        held.hold (v.first);
    }
    // The current-values text is taken after the --value entries were applied, so it already
    // carries them.
    if (! bound.empty())
    {
        auto design = makeDesign (device, options.model, bound);
        design.currentValues = currentValues (device, bound);
        device.setDesign (design);
    }
    // The file is served under a fixed path. A design file that cannot be loaded is skipped
    // without a message.
    if (options.design.existsAsFile())
    {
        juce::MemoryBlock design;
        if (options.design.loadFileAsData (design))
            device.setFile ("/root/data/GlintaConfig.xml", design);
    }

    // Exit code 1 if the main device cannot listen.
    if (! device.start())
    {
        std::fprintf (stderr, "cannot listen on %s ports %d, %d and %d\n", options.address.toRawUTF8(),
                      options.controlPort, options.updatePort, options.udpPort);
        return 1;
    }
    // Devices that only announce themselves and answer, for a crowded LAN.
    std::vector<std::unique_ptr<XOrvaneDeviceSimulator>> others;
    for (int n = 1; n < options.devices; ++n)
    {
        // Each extra device keeps the ports, gets the next address and hardware address, and is
        // named with its number, such as "Simulated DSP 2" for n=1.
        auto c = config;
        c.address = nthAddress (options.address, n);
        nthMac (config.mac, n, c.mac);
        c.name = options.name + " " + juce::String (n + 1);
        c.udpPort = 0;
        others.push_back (std::make_unique<XOrvaneDeviceSimulator> (c));
        others.back()->setRecordLimit (100);
        if (! others.back()->start())
        {
            std::fprintf (stderr, "cannot listen on %s ports %d and %d\n", c.address.toRawUTF8(), c.controlPort, c.updatePort);
            device.stop();
            return 1;
        }
    }
    // From here on, SIGINT and SIGTERM end the main loop so the shutdown below runs.
    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);
    // Tests wait for the "parameters bound" part of this summary line.
    std::printf ("device %s at %s (control %d, update %d, udp %d), %d parameters bound, heartbeats to %s:%d\n",
                 device.macText().toRawUTF8(), options.address.toRawUTF8(), options.controlPort, options.updatePort,
                 options.udpPort, (int) bound.size(), options.broadcast.toRawUTF8(), options.runtimePort);
    for (auto& b : bound)
        std::printf ("  %s%s %s..%s\n", b.target.toRawUTF8(), b.meter && ! held.isHeld (b.target) ? " (meter, moving)" : "",
                     juce::String (b.minimum).toRawUTF8(), juce::String (b.maximum).toRawUTF8());
    if (! others.empty())
        std::printf ("%d more devices at %s to %s\n", (int) others.size(), others.front()->getConfig().address.toRawUTF8(),
                     others.back()->getConfig().address.toRawUTF8());
    std::fflush (stdout);
    // Detached, because its blocking read would keep a joining main from ever returning.
    std::thread (readCommands, std::ref (device), std::ref (held)).detach();

    // The loop runs about every 100 ms, which sets the grain of heartbeats, meter steps and
    // current-value refreshes.
    const double start = juce::Time::getMillisecondCounterHiRes();
    double nextHeartbeat = start;
    while (! stopRequested)
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        // The next heartbeat is timed from now, so a late iteration delays the following ones
        // rather than sending a burst.
        if (now >= nextHeartbeat)
        {
            device.sendHeartBeat (options.broadcast, options.runtimePort, XOrvaneMessage::C_systemBroadcastMacString);
            for (auto& other : others)
                other->sendHeartBeat (options.broadcast, options.runtimePort, XOrvaneMessage::C_systemBroadcastMacString);
            nextHeartbeat = now + options.heartbeatMs;
        }
        // Meters sweep their range slowly; each new value goes out as an Update to the update
        // connections that subscribed it, as a device reports its own changes.
        std::vector<std::pair<juce::String, juce::String>> updates;
        // Elapsed time as an angle: one full turn per meter period.
        const double phase = (now - start) / (options.meterPeriodSeconds * 1000.0) * juce::MathConstants<double>::twoPi;
        for (auto& b : bound)
        {
            if (! b.meter || held.isHeld (b.target))
                continue;
            // Rises from 0 at start to 1 at half the period and back. At a quarter period it is
            // 0.5, so a -80000..20000 meter reads -30000.
            const double level = 0.5 - 0.5 * std::cos (phase);
            const auto value = juce::String (b.minimum + (juce::int64) std::llround (level * (double) (b.maximum - b.minimum)));
            device.setValue (b.target, value);
            updates.push_back ({ b.target, value });
        }
        // All meter changes of one iteration go out together as one pushUpdate.
        if (! updates.empty())
            device.pushUpdate (updates);
        // Refreshed every iteration, so a Download of /Dev/CurrentValue shows sets and sweeps
        // within about 100 ms.
        if (! bound.empty())
            device.setBlob ("/Dev/CurrentValue", currentValues (device, bound));
        juce::Thread::sleep (100);
    }
    // The devices are stopped first, then the network managers are shut down and the definition
    // libraries cleaned up.
    for (auto& other : others)
        other->stop();
    device.stop();
    XNetworkTimerManager::XshutdownInstance();
    XNetworkThreadCleanupManager::XshutdownInstance();
    XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
    return 0;
}
