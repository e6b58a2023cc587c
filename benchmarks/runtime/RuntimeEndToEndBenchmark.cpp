// The real binary with the example panel against the device simulator across the pair, as the
// README's run command starts them. Measures, on a display of its own:
//   - start-up: process start to the first paint of page one (its page buttons drawn), and on
//     to its controls online (the dial uncovered);
//   - device Update to repaint: the simulator sends a new level, the meter on screen changes;
//     the Update's arrival at the runtime's interface (veth0, seen by a packet socket) splits
//     the delay into the wire's part and the runtime's part (arrival to screen);
//   - start-up split: where the time to the first paint goes (the window's creation and first
//     drawing, the panel file read, the message thread's work between them) beside the fixed
//     delays of the start-up chain;
//   - input to the wire: a click on Mute and a turn of the dial as the display server's own
//     input, to the Set arriving at the simulated device's interface, with the message thread's
//     part (from its CPU time) and the rest (the proxy's worker and the wire);
//   - idle load: CPU time and memory of the runtime showing page one with many simulated
//     devices on the stand-in LAN, and how often the window is drawn to at rest;
//   - soak (--soak-minutes): the same crowd for a long time while peers on the LAN connect to
//     the runtime's ports, send and drop, and the devices go away and come back; resident
//     memory, threads and open files at the start and the end.
// Run inside the two-namespace form:
//   sh tools/netns-run.sh --pair <build>/benchmarks/StarharborRuntimeBenchmark [options]
#include "foundation/XJuceHeaders.h"
#include "foundation/XWakeEvent.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "support/XApplicationProcess.h"
#include "support/XOutputProcess.h"
#include "support/XTestPictures.h"
#include "XScreenProbe.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sched.h>
#include <sys/inotify.h>
#include <poll.h>
#include <thread>

namespace
{
    const juce::String C_level ("/DSP/METER__0/4/1/0/0/0");
    // The framework's timer thread, as the process lists it.
    const std::string C_frameworkTimerThread ("JUCE Timer");
    const juce::String C_gain ("/DSP/GAIN___0/2/0/0/0/0");
    const juce::String C_mute ("/DSP/GAIN___0/2/0/0/0/1");
    // Page one of examples/ControlPanelConfig.xml, in the page's coordinates.
    const juce::Rectangle<int> C_dial (40, 80, 120, 140);
    const juce::Rectangle<int> C_muteButton (200, 100, 120, 60);
    // The knob's centre (a square of 114 at (3, 3) of the dial).
    const juce::Point<int> C_knobCentre (40 + 60, 80 + 60);
    const juce::Rectangle<int> C_meter (420, 70, 70, 200);
    const juce::Rectangle<int> C_levelsButton (540, 400, 110, 50);

    struct Options
    {
        int startups = 5;
        int updates = 1000;
        int devices = 100;
        int idleSeconds = 60;
        int soakMinutes = 0;
        int clicks = 100;
        juce::String runtime { STARHARBOR_APP_BINARY };
        // Which parts run: "startup", "latency" (device Update to repaint, input to the wire), "idle".
        juce::StringArray parts { "startup", "latency", "idle" };
        bool runs (const char* part) const { return parts.contains (part); }
    };

    juce::int64 nowMicroseconds()
    {
        return std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    juce::File sourceRoot() { return juce::File (STARHARBOR_SOURCE_DIR); }
    juce::File example() { return sourceRoot().getChildFile ("examples/ControlPanelConfig.xml"); }

    double fractionWhere (const juce::Image& image, bool (*test) (juce::Colour))
    {
        if (! image.isValid())
            return 0.0;
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += test (image.getPixelAt (x, y)) ? 1 : 0;
        return n / (double) (image.getWidth() * image.getHeight());
    }

    bool isDark (juce::Colour c) { return c.getRed() < 60 && c.getGreen() < 60 && c.getBlue() < 60; }
    bool isLight (juce::Colour c) { return c.getRed() > 170 && c.getGreen() > 170 && c.getBlue() > 170; }

    double percentile (std::vector<double> values, double p)
    {
        if (values.empty())
            return 0.0;
        std::sort (values.begin(), values.end());
        const auto rank = (int) std::ceil (p / 100.0 * (double) values.size()) - 1;
        return values[(size_t) juce::jlimit (0, (int) values.size() - 1, rank)];
    }

    struct Bench
    {
        std::unique_ptr<XPrivateDisplay> screen { std::make_unique<XPrivateDisplay> (1024, 768) };
        XPrivateDisplay& display() { return *screen; }
        juce::Point<int> origin { -1, -1 };
        juce::File root;
        juce::String binary;
        pid_t pid = -1;

        juce::Image capture (juce::Rectangle<int> pageArea) { return display().XcaptureScreenArea (pageArea + origin); }

        // The page's top left corner: the first pixel of the canvas colour.
        bool findPage()
        {
            const auto screen = display().XcaptureScreenArea ({ 0, 0, 1024, 768 });
            for (int y = 0; y < screen.getHeight(); ++y)
                for (int x = 0; x < screen.getWidth(); ++x)
                    if (screen.getPixelAt (x, y) == juce::Colour (0xffcbcbcb))
                    {
                        origin = { x, y };
                        return true;
                    }
            return false;
        }

        // The "Levels" button drawn on the page's canvas.
        bool pageOnePainted()
        {
            const auto around = capture (C_levelsButton.expanded (6));
            int canvas = 0;
            for (int x = 0; x < around.getWidth(); ++x)
                canvas += around.getPixelAt (x, 0) == juce::Colour (0xffcbcbcb) ? 1 : 0;
            return canvas > around.getWidth() / 2 && fractionWhere (capture (C_levelsButton.reduced (10)), isDark) > 0.5;
        }

        bool dialOnline()
        {
            const auto knob = capture (C_dial.reduced (20));
            return fractionWhere (knob, isDark) > 0.4 && fractionWhere (knob, isLight) < 0.2;
        }

        bool startRuntime (const juce::String& name) { return prepareRuntime (name) && launchRuntime(); }

        // The runtime's home with the example panel in its data folder, made ready to start.
        bool prepareRuntime (const juce::String& name)
        {
            home = root.getChildFile (name);
            const auto data = dataFolder();
            return data.createDirectory() && example().copyFileTo (data.getChildFile ("ControlPanelConfig.xml"));
        }

        bool launchRuntime()
        {
            pid = XstartApplication (home, display().XgetName(), binary);
            return pid > 0;
        }

        juce::File dataFolder() const { return home.getChildFile (".config/StarharborControl"); }
        juce::File home;

        void stopRuntime()
        {
            if (pid <= 0)
                return;
            ::kill (pid, SIGTERM);
            if (XwaitForExit (pid, 60000) == -1)
            {
                ::kill (pid, SIGKILL);
                XwaitForExit (pid, 10000);
            }
            pid = -1;
        }

        // Looks every quarter of a millisecond: often enough for the figures, and rarely enough
        // that the captures do not keep the display server from serving the runtime.
        template <typename Condition>
        bool waitFor (Condition condition, int timeoutMs)
        {
            const auto end = nowMicroseconds() + (juce::int64) timeoutMs * 1000;
            while (! condition())
            {
                if (nowMicroseconds() > end)
                    return false;
                std::this_thread::sleep_for (std::chrono::microseconds (250));
            }
            return true;
        }
    };

    // Notes when the runtime's interface receives a TCP segment carrying an Update of the given
    // target: a packet socket on veth0, read on a thread of its own.
    class UpdateArrivals
    {
    public:
        explicit UpdateArrivals (const juce::String& t) : target (t.toStdString())
        {
            fd = ::socket (AF_PACKET, SOCK_RAW, htons (ETH_P_IP));
            if (fd < 0)
                return;
            sockaddr_ll address {};
            address.sll_family = AF_PACKET;
            address.sll_protocol = htons (ETH_P_IP);
            address.sll_ifindex = (int) ::if_nametoindex ("veth0");
            timeval wake { 0, 100000 };
            ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof (wake));
            if (address.sll_ifindex == 0 || ::bind (fd, (sockaddr*) &address, sizeof (address)) != 0)
            {
                ::close (fd);
                fd = -1;
                return;
            }
            reader = std::thread ([this] { read(); });
        }
        ~UpdateArrivals()
        {
            stop = true;
            if (reader.joinable())
                reader.join();
            if (fd >= 0)
                ::close (fd);
        }
        bool works() const { return fd >= 0; }
        int count() const { return seen.load(); }
        juce::int64 last() const { return lastAt.load(); }

    private:
        void read()
        {
            std::vector<char> packet (65536);
            const std::string update ("\x1bUpdate ");
            while (! stop)
            {
                sockaddr_ll from {};
                socklen_t length = sizeof (from);
                const auto got = ::recvfrom (fd, packet.data(), packet.size(), 0, (sockaddr*) &from, &length);
                if (got <= 0 || from.sll_pkttype == PACKET_OUTGOING)
                    continue;
                const auto at = nowMicroseconds();
                const std::string bytes (packet.data(), (size_t) got);
                if (bytes.find (update) != std::string::npos && bytes.find (target) != std::string::npos)
                {
                    lastAt = at;
                    ++seen;
                }
            }
        }

        std::string target;
        int fd = -1;
        std::atomic<bool> stop { false };
        std::atomic<int> seen { 0 };
        std::atomic<juce::int64> lastAt { 0 };
        std::thread reader;
    };

    // Notes when the simulated device's interface (veth1, on the device side of the pair)
    // receives a TCP segment carrying a Set of the given target: a packet socket opened by a
    // thread that joins the device side's namespace.
    class SetArrivals
    {
    public:
        explicit SetArrivals (const juce::String& t) : target (t.toStdString())
        {
            reader = std::thread ([this] { read(); });
            while (! ready)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        ~SetArrivals()
        {
            stop = true;
            reader.join();
        }
        bool works() const { return opened; }
        int count() const { return seen.load(); }
        juce::int64 last() const { return lastAt.load(); }

    private:
        void read()
        {
            int fd = -1;
            if (const char* side = std::getenv ("STARHARBOR_DEVICE_NETNS"))
            {
                const int ns = ::open (side, O_RDONLY | O_CLOEXEC);
                if (ns >= 0 && ::setns (ns, CLONE_NEWNET) == 0)
                    fd = ::socket (AF_PACKET, SOCK_RAW, htons (ETH_P_IP));
                if (ns >= 0)
                    ::close (ns);
            }
            sockaddr_ll address {};
            address.sll_family = AF_PACKET;
            address.sll_protocol = htons (ETH_P_IP);
            address.sll_ifindex = (int) ::if_nametoindex ("veth1");
            timeval wake { 0, 100000 };
            if (fd >= 0 && (address.sll_ifindex == 0 || ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof (wake)) != 0
                            || ::bind (fd, (sockaddr*) &address, sizeof (address)) != 0))
            {
                ::close (fd);
                fd = -1;
            }
            opened = fd >= 0;
            ready = true;
            if (fd < 0)
                return;
            std::vector<char> packet (65536);
            const std::string set ("Set ");
            while (! stop)
            {
                sockaddr_ll from {};
                socklen_t length = sizeof (from);
                const auto got = ::recvfrom (fd, packet.data(), packet.size(), 0, (sockaddr*) &from, &length);
                if (got <= 0 || from.sll_pkttype == PACKET_OUTGOING)
                    continue;
                const auto at = nowMicroseconds();
                const std::string bytes (packet.data(), (size_t) got);
                if (bytes.find (set) != std::string::npos && bytes.find (target) != std::string::npos)
                {
                    lastAt = at;
                    ++seen;
                }
            }
            ::close (fd);
        }

        std::string target;
        std::atomic<bool> stop { false }, ready { false }, opened { false };
        std::atomic<int> seen { 0 };
        std::atomic<juce::int64> lastAt { 0 };
        std::thread reader;
    };

    // The CPU time of one thread of a process (its schedstat, in ns) sampled every 100 us on a
    // thread of its own: when the thread ran, to a tenth of a millisecond.
    class ThreadCPUTimeline
    {
    public:
        ThreadCPUTimeline (pid_t pid, int tid) : path ("/proc/" + std::to_string (pid) + "/task/" + std::to_string (tid) + "/schedstat")
        {
            sampler = std::thread ([this] {
                while (! stop)
                {
                    const auto ns = read();
                    if (ns >= 0)
                    {
                        const std::lock_guard<std::mutex> l (lock);
                        samples.push_back ({ nowMicroseconds(), ns });
                    }
                    std::this_thread::sleep_for (std::chrono::microseconds (100));
                }
            });
        }
        ~ThreadCPUTimeline() { finish(); }
        void finish()
        {
            stop = true;
            if (sampler.joinable())
                sampler.join();
        }

        // CPU milliseconds the thread used between two times.
        double cpuBetween (juce::int64 from, juce::int64 to) const
        {
            const std::lock_guard<std::mutex> l (lock);
            return (double) (at (to) - at (from)) / 1.0e6;
        }

        // From a time on: when the thread next ran, and when that run ended (its CPU time stood
        // still for half a millisecond); -1 when it did not run before `until`.
        std::pair<juce::int64, juce::int64> nextRun (juce::int64 from, juce::int64 until) const
        {
            const std::lock_guard<std::mutex> l (lock);
            size_t i = 0;
            while (i < samples.size() && samples[i].first < from)
                ++i;
            if (i == 0 || i >= samples.size())
                return { -1, -1 };
            juce::int64 start = -1, lastGrowth = -1;
            for (; i < samples.size() && samples[i].first <= until; ++i)
            {
                const bool grew = samples[i].second > samples[i - 1].second;
                if (grew && start < 0)
                    start = samples[i - 1].first;
                if (grew)
                    lastGrowth = samples[i].first;
                if (start >= 0 && ! grew && samples[i].first - lastGrowth > 500)
                    break;
            }
            return { start, lastGrowth };
        }

    private:
        long long read() const
        {
            std::ifstream in (path);
            long long ns = -1;
            in >> ns;
            return ns;
        }
        long long at (juce::int64 time) const
        {
            auto it = std::lower_bound (samples.begin(), samples.end(), time,
                                        [] (const std::pair<juce::int64, long long>& s, juce::int64 t) { return s.first < t; });
            if (it == samples.end())
                return samples.empty() ? 0 : samples.back().second;
            return it->second;
        }

        std::string path;
        mutable std::mutex lock;
        std::vector<std::pair<juce::int64, long long>> samples;
        std::atomic<bool> stop { false };
        std::thread sampler;
    };

    // When files of a folder are first opened and first closed after reading.
    class FileOpens
    {
    public:
        explicit FileOpens (const juce::File& folder)
        {
            fd = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
            if (fd < 0 || ::inotify_add_watch (fd, folder.getFullPathName().toRawUTF8(), IN_OPEN | IN_CLOSE_NOWRITE) < 0)
                return;
            watcher = std::thread ([this] {
                std::vector<char> buffer (8192);
                pollfd in { fd, POLLIN, 0 };
                while (! stop)
                {
                    if (::poll (&in, 1, 50) <= 0)
                        continue;
                    const auto got = ::read (fd, buffer.data(), buffer.size());
                    const auto at = nowMicroseconds();
                    for (ssize_t i = 0; got > 0 && i < got;)
                    {
                        const auto* event = reinterpret_cast<const inotify_event*> (buffer.data() + i);
                        if (event->len > 0)
                        {
                            const std::lock_guard<std::mutex> l (lock);
                            auto& times = (event->mask & IN_OPEN) != 0 ? opened : closed;
                            times.emplace (event->name, at);
                        }
                        i += (ssize_t) sizeof (inotify_event) + event->len;
                    }
                }
            });
        }
        ~FileOpens()
        {
            stop = true;
            if (watcher.joinable())
                watcher.join();
            if (fd >= 0)
                ::close (fd);
        }
        juce::int64 openedAt (const std::string& name) const { return find (opened, name); }
        juce::int64 closedAt (const std::string& name) const { return find (closed, name); }

    private:
        juce::int64 find (const std::map<std::string, juce::int64>& times, const std::string& name) const
        {
            const std::lock_guard<std::mutex> l (lock);
            const auto it = times.find (name);
            return it != times.end() ? it->second : 0;
        }

        int fd = -1;
        mutable std::mutex lock;
        std::map<std::string, juce::int64> opened, closed;
        std::atomic<bool> stop { false };
        std::thread watcher;
    };

    // The framework's floor: its bare window (benchmarks/runtime/BareWindowMain.cpp) on a display
    // of its own, started and watched as the runtime is.
    struct BareWindow
    {
        explicit BareWindow (const juce::File& folder) : home (folder) {}
        ~BareWindow() { stop(); }

        // Starts it and waits for its first drawing; false when it did not come.
        bool start()
        {
            stop();
            screen = std::make_unique<XPrivateDisplay> (1024, 768);
            if (screen->XgetName().isEmpty() || ! home.createDirectory())
                return false;
            XScreenProbe probe (screen->XgetName().toStdString());
            const auto from = nowMicroseconds();
            pid = XstartApplication (home, screen->XgetName(), STARHARBOR_BARE_WINDOW_BINARY);
            if (pid <= 0)
                return false;
            for (const auto end = from + 60000000; probe.firstPaintAt() == 0 && nowMicroseconds() < end;)
                std::this_thread::sleep_for (std::chrono::microseconds (250));
            createdMs = probe.firstWindowCreatedAt() > 0 ? (probe.firstWindowCreatedAt() - from) / 1000.0 : -1.0;
            drawnMs = probe.firstPaintAt() > 0 ? (probe.firstPaintAt() - from) / 1000.0 : -1.0;
            return drawnMs >= 0.0;
        }

        void stop()
        {
            if (pid > 0)
            {
                ::kill (pid, SIGTERM);
                if (XwaitForExit (pid, 10000) == -1)
                {
                    ::kill (pid, SIGKILL);
                    XwaitForExit (pid, 10000);
                }
            }
            pid = -1;
            screen.reset();
        }

        juce::File home;
        std::unique_ptr<XPrivateDisplay> screen;
        pid_t pid = -1;
        // From its start: its window created and first drawn.
        double createdMs = -1.0, drawnMs = -1.0;
    };

    // The machine's own reference, measured beside the runtime's figures: one byte sent back and
    // forth between two threads of this process over a loopback TCP connection. A round trip is
    // two wake-ups of a thread by another, as input to the wire is at least one. Milliseconds.
    std::vector<double> loopbackRoundTrips (int count)
    {
        std::vector<double> result;
        const int listener = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t size = sizeof (address);
        if (listener < 0 || ::bind (listener, reinterpret_cast<sockaddr*> (&address), size) != 0 || ::listen (listener, 1) != 0
            || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &size) != 0)
        {
            if (listener >= 0)
                ::close (listener);
            return result;
        }
        const int one = 1;
        std::thread echo ([listener, one] {
            const int peer = ::accept (listener, nullptr, nullptr);
            if (peer < 0)
                return;
            ::setsockopt (peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
            char byte = 0;
            while (::recv (peer, &byte, 1, 0) == 1 && ::send (peer, &byte, 1, MSG_NOSIGNAL) == 1)
            {
            }
            ::close (peer);
        });
        const int client = ::socket (AF_INET, SOCK_STREAM, 0);
        if (client >= 0 && ::connect (client, reinterpret_cast<sockaddr*> (&address), size) == 0)
        {
            ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
            char byte = 'x';
            for (int n = 0; n < count; ++n)
            {
                const auto from = nowMicroseconds();
                if (::send (client, &byte, 1, MSG_NOSIGNAL) != 1 || ::recv (client, &byte, 1, 0) != 1)
                    break;
                result.push_back ((nowMicroseconds() - from) / 1000.0);
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        }
        if (client >= 0)
            ::close (client);
        ::shutdown (listener, SHUT_RDWR);
        echo.join();
        ::close (listener);
        return result;
    }

    bool startDevice (XOutputProcess& device, const juce::StringArray& extra)
    {
        juce::StringArray arguments { "sh", sourceRoot().getChildFile ("tools/netns-run.sh").getFullPathName(), "--device",
                                      STARHARBOR_SIMULATOR_BINARY, "--panel", example().getFullPathName() };
        arguments.addArray (extra);
        return device.start (arguments, true) && device.waitForOutput ("parameters bound", 60000);
    }

    // user + system CPU time of a process in seconds, and a field of its status file in kB.
    double cpuSeconds (pid_t pid, int tid = 0)
    {
        std::ifstream stat ("/proc/" + std::to_string (pid) + (tid > 0 ? "/task/" + std::to_string (tid) : std::string()) + "/stat");
        std::string text ((std::istreambuf_iterator<char> (stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind (')');
        if (close == std::string::npos)
            return 0.0;
        std::istringstream rest (text.substr (close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i)
        {
            if (i == 14) utime = std::stoull (field);
            if (i == 15) stime = std::stoull (field);
        }
        return (double) (utime + stime) / (double) ::sysconf (_SC_CLK_TCK);
    }

    // CPU seconds and context switches of each thread of a process, by thread id.
    struct ThreadUse
    {
        std::string name;
        double cpu = 0.0;
        long long switches = 0;
    };
    std::map<int, ThreadUse> threadUse (pid_t pid)
    {
        std::map<int, ThreadUse> result;
        const auto dir = "/proc/" + std::to_string (pid) + "/task";
        auto* tasks = ::opendir (dir.c_str());
        if (tasks == nullptr)
            return result;
        while (auto* entry = ::readdir (tasks))
        {
            const int tid = std::atoi (entry->d_name);
            if (tid <= 0)
                continue;
            ThreadUse use;
            std::ifstream comm (dir + "/" + entry->d_name + "/comm");
            std::getline (comm, use.name);
            // Time on the CPU in nanoseconds (the stat file counts whole clock ticks, which
            // rounds away most of a thread that wakes briefly a few times a second).
            std::ifstream schedstat (dir + "/" + entry->d_name + "/schedstat");
            long long ns = -1;
            if (schedstat >> ns)
                use.cpu = (double) ns / 1.0e9;
            else
                use.cpu = cpuSeconds (pid, tid);
            std::ifstream status (dir + "/" + entry->d_name + "/status");
            for (std::string line; std::getline (status, line);)
                if (line.find ("ctxt_switches:") != std::string::npos)
                    use.switches += std::atoll (line.substr (line.find (':') + 1).c_str());
            result[tid] = use;
        }
        ::closedir (tasks);
        return result;
    }

    // CPU seconds between two samples of the main thread, the framework's timer thread and all
    // the others.
    struct ThreadShares
    {
        double main = 0.0, timer = 0.0, others = 0.0;
        long long otherSwitches = 0;
    };
    ThreadShares threadShares (pid_t pid, const std::map<int, ThreadUse>& before, const std::map<int, ThreadUse>& after)
    {
        ThreadShares shares;
        for (const auto& [tid, use] : after)
        {
            const auto earlier = before.find (tid);
            const double cpu = use.cpu - (earlier != before.end() ? earlier->second.cpu : 0.0);
            if (tid == (int) pid)
                shares.main += cpu;
            else if (use.name == C_frameworkTimerThread)
                shares.timer += cpu;
            else
            {
                shares.others += cpu;
                shares.otherSwitches += use.switches - (earlier != before.end() ? earlier->second.switches : 0);
            }
        }
        return shares;
    }

    // Where the CPU went between two samples, by thread name; the busiest first.
    void printThreadUse (pid_t pid, const std::map<int, ThreadUse>& before, const std::map<int, ThreadUse>& after, double seconds)
    {
        std::map<std::string, std::pair<double, long long>> byName;
        std::map<std::string, int> count;
        for (const auto& [tid, use] : after)
        {
            const auto earlier = before.find (tid);
            const double cpu = use.cpu - (earlier != before.end() ? earlier->second.cpu : 0.0);
            const long long switches = use.switches - (earlier != before.end() ? earlier->second.switches : 0);
            const auto name = use.name + (tid == (int) pid ? " (main)" : "");
            byName[name].first += cpu;
            byName[name].second += switches;
            ++count[name];
        }
        std::vector<std::pair<std::string, std::pair<double, long long>>> sorted (byName.begin(), byName.end());
        std::sort (sorted.begin(), sorted.end(), [] (const auto& a, const auto& b) { return a.second.first > b.second.first; });
        double own = 0.0;
        for (const auto& [name, use] : sorted)
        {
            std::printf ("    %-24s %3d threads: CPU %.2f %% of one core, %.0f switches/s\n", name.c_str(), count[name],
                         use.first / seconds * 100.0, (double) use.second / seconds);
            own += name != C_frameworkTimerThread ? use.first : 0.0;
        }
        std::printf ("    the runtime's own threads (all but the framework's timer, which drives the window's refresh): "
                     "CPU %.2f %% of one core\n", own / seconds * 100.0);
    }

    // What a thread that sleeps and is woken costs on this machine, whatever it then does: one
    // thread sleeps 10 ms at a time (a timed wait, as a connection's thread until its keep-alive)
    // and then wakes a second one that sleeps on a futex word (as a datagram's worker), 500
    // times. CPU of both threads per switch, in microseconds.
    double wakeCostMicroseconds()
    {
        struct Use
        {
            double seconds = 0.0;
            long long switches = 0;
            static Use now()
            {
                Use use;
                timespec t {};
                ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
                use.seconds = (double) t.tv_sec + (double) t.tv_nsec / 1.0e9;
                rusage usage {};
                ::getrusage (RUSAGE_THREAD, &usage);
                use.switches = usage.ru_nvcsw + usage.ru_nivcsw;
                return use;
            }
        };
        constexpr int rounds = 500;
        XWakeEvent wake, timer;
        std::atomic<bool> done { false };
        Use wokenFrom, wokenTo;
        std::thread woken ([&]
        {
            wokenFrom = Use::now();
            while (! done.load())
                wake.Xwait (-1);
            wokenTo = Use::now();
        });
        juce::Thread::sleep (50);
        const auto from = Use::now();
        for (int n = 0; n < rounds; ++n)
        {
            timer.Xwait (10);
            wake.Xsignal();
        }
        const auto to = Use::now();
        done = true;
        wake.Xsignal();
        woken.join();
        const double seconds = (to.seconds - from.seconds) + (wokenTo.seconds - wokenFrom.seconds);
        const long long switches = (to.switches - from.switches) + (wokenTo.switches - wokenFrom.switches);
        return switches > 0 ? seconds / (double) switches * 1.0e6 : 0.0;
    }

    juce::String statusField (pid_t pid, const juce::String& name)
    {
        const auto lines = juce::StringArray::fromLines (juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString());
        for (auto& line : lines)
            if (line.startsWith (name + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();
        return {};
    }

    // Established TCP connections of the process's namespace to a port (0: any).
    int establishedTo (pid_t pid, int port)
    {
        auto lines = juce::StringArray::fromLines (juce::File ("/proc/" + juce::String (pid) + "/net/tcp").loadFileAsString());
        lines.addArray (juce::StringArray::fromLines (juce::File ("/proc/" + juce::String (pid) + "/net/tcp6").loadFileAsString()));
        const auto hexPort = ":" + juce::String::toHexString (port).toUpperCase().paddedLeft ('0', 4);
        int n = 0;
        for (auto& line : lines)
        {
            const auto fields = juce::StringArray::fromTokens (line.trim(), " ", "");
            if (fields.size() > 3 && (port == 0 || fields[2].endsWith (hexPort)) && fields[3] == "01")
                ++n;
        }
        return n;
    }

    int openFiles (pid_t pid)
    {
        int n = 0;
        if (DIR* fds = ::opendir (("/proc/" + std::to_string (pid) + "/fd").c_str()))
        {
            while (const dirent* entry = ::readdir (fds))
                n += entry->d_name[0] != '.' ? 1 : 0;
            ::closedir (fds);
        }
        return n;
    }

    void printUsage (const char* when, pid_t pid)
    {
        std::printf ("  %s: RSS %s, %s threads, %d open files, %d TCP connections\n", when, statusField (pid, "VmRSS").toRawUTF8(),
                     statusField (pid, "Threads").toRawUTF8(), openFiles (pid), establishedTo (pid, 0));
        std::fflush (stdout);
    }

    // Gives the device side the addresses 10.77.0.3 on, one per simulated device after the first.
    bool addDeviceAddresses (int devices)
    {
        static int added = 1;
        juce::String addresses;
        for (int n = added; n < devices; ++n)
            addresses << "ip addr add 10.77.0." << (2 + n) << "/24 dev veth1; ";
        if (addresses.isEmpty())
            return true;
        juce::ChildProcess add;
        const bool ok = add.start (juce::StringArray { "sh", sourceRoot().getChildFile ("tools/netns-run.sh").getFullPathName(), "--device",
                                                       "sh", "-c", addresses })
                        && add.waitForProcessToFinish (60000) && add.getExitCode() == 0;
        if (ok)
            added = devices;
        return ok;
    }

    // Peers on the device side of the LAN, each from one of the devices' addresses: they connect
    // to the runtime's TCP ports and send a keep-alive, bytes at random or half a message, then
    // drop (some with a reset), hold idle connections a while, and send datagrams at random to
    // its UDP port.
    class Peers
    {
    public:
        explicit Peers (int addressCount) : addresses (addressCount)
        {
            auto keepAlive = XOrvaneMessage::XcreateMessageForCommand (VelmarOrvaneCommandKeepAlive);
            if (keepAlive != nullptr && keepAlive->XinitializeMessage (VelmarOrvaneCommandKeepAlive))
                message.assign (keepAlive->XgetBuildBuffer(), keepAlive->XgetBuildBuffer() + keepAlive->XgetBuildLength());
            worker = std::thread ([this] { run(); });
        }
        ~Peers()
        {
            stop = true;
            worker.join();
        }
        juce::String summary() const
        {
            return juce::String (connects.load()) + " connections (" + juce::String (refused.load()) + " refused), "
                   + juce::String (replies.load()) + " replies, " + juce::String (datagrams.load()) + " datagrams";
        }

    private:
        int open (int type, int port)
        {
            const int fd = ::socket (AF_INET, type, 0);
            if (fd < 0)
                return -1;
            sockaddr_in local {};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = htonl ((10u << 24) | (77u << 16) | (juce::uint32) (2 + (int) (rng() % (unsigned) addresses)));
            sockaddr_in runtime {};
            runtime.sin_family = AF_INET;
            runtime.sin_port = htons ((juce::uint16) port);
            runtime.sin_addr.s_addr = htonl ((10u << 24) | (77u << 16) | 1u);
            timeval wait { 0, 300000 };
            ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof (wait));
            ::setsockopt (fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof (wait));
            if (::bind (fd, (sockaddr*) &local, sizeof (local)) != 0 || ::connect (fd, (sockaddr*) &runtime, sizeof (runtime)) != 0)
            {
                ::close (fd);
                return -1;
            }
            return fd;
        }

        void drop (int fd, bool reset)
        {
            if (reset)
            {
                linger now { 1, 0 };
                ::setsockopt (fd, SOL_SOCKET, SO_LINGER, &now, sizeof (now));
            }
            ::close (fd);
        }

        void run()
        {
            // This thread only joins the device side's namespace.
            if (const char* side = std::getenv ("STARHARBOR_DEVICE_NETNS"))
            {
                const int ns = ::open (side, O_RDONLY | O_CLOEXEC);
                if (ns < 0 || ::setns (ns, CLONE_NEWNET) != 0)
                    std::printf ("  (peers: cannot join the device side; they connect from this side)\n");
                if (ns >= 0)
                    ::close (ns);
            }
            std::vector<std::pair<int, juce::int64>> held;
            std::vector<char> bytes (512);
            for (int round = 0; ! stop; ++round)
            {
                const int kind = (int) (rng() % 5);
                const int port = rng() % 3 == 0 ? 19151 : 19150;
                if (kind == 4)
                {
                    const int fd = open (SOCK_DGRAM, 19153);
                    for (auto& b : bytes)
                        b = (char) rng();
                    if (fd >= 0 && ::send (fd, bytes.data(), 1 + rng() % bytes.size(), MSG_NOSIGNAL) > 0)
                        ++datagrams;
                    if (fd >= 0)
                        ::close (fd);
                }
                else if (const int fd = open (SOCK_STREAM, port); fd < 0)
                {
                    ++refused;
                }
                else
                {
                    ++connects;
                    if (kind == 0 && ! message.empty())
                    {
                        if (::send (fd, message.data(), message.size(), MSG_NOSIGNAL) > 0 && ::recv (fd, bytes.data(), bytes.size(), 0) > 0)
                            ++replies;
                        drop (fd, false);
                    }
                    else if (kind == 1)
                    {
                        for (auto& b : bytes)
                            b = (char) rng();
                        ::send (fd, bytes.data(), 1 + rng() % bytes.size(), MSG_NOSIGNAL);
                        drop (fd, rng() % 2 == 0);
                    }
                    else if (kind == 2 && ! message.empty())
                    {
                        ::send (fd, message.data(), message.size() / 2, MSG_NOSIGNAL);
                        drop (fd, true);
                    }
                    else
                    {
                        held.push_back ({ fd, nowMicroseconds() + 1000 * (juce::int64) (500 + rng() % 4000) });
                    }
                }
                for (auto it = held.begin(); it != held.end();)
                    if (it->second < nowMicroseconds() || held.size() > 40)
                    {
                        drop (it->first, rng() % 2 == 0);
                        it = held.erase (it);
                    }
                    else
                        ++it;
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
            for (auto& h : held)
                ::close (h.first);
        }

        const int addresses;
        std::vector<juce::uint8> message;
        std::mt19937 rng { 64 };
        std::atomic<bool> stop { false };
        std::atomic<int> connects { 0 }, refused { 0 }, replies { 0 }, datagrams { 0 };
        std::thread worker;
    };
}

int main (int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String arg (argv[i]);
        const int value = juce::String (argv[i + 1]).getIntValue();
        if (arg == "--startups") options.startups = juce::jmax (1, value);
        else if (arg == "--updates") options.updates = juce::jmax (1, value);
        else if (arg == "--devices") options.devices = juce::jlimit (1, 200, value);
        else if (arg == "--idle-seconds") options.idleSeconds = juce::jmax (1, value);
        else if (arg == "--soak-minutes") options.soakMinutes = juce::jmax (0, value);
        else if (arg == "--clicks") options.clicks = juce::jmax (1, value);
        else if (arg == "--parts") options.parts = juce::StringArray::fromTokens (argv[i + 1], ",", "");
        else if (arg == "--runtime") options.runtime = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]).getFullPathName();
        else
        {
            std::fprintf (stderr, "options: --startups N --updates N --clicks N --devices N --idle-seconds S --soak-minutes M --runtime BINARY\n"
                                   "  --parts startup,latency,idle (the parts to run; all by default)\n"
                                   "  (--soak-minutes M > 0: only the soak, M minutes)\n");
            return 2;
        }
    }
    if (std::getenv ("STARHARBOR_DEVICE_NETNS") == nullptr)
    {
        std::fprintf (stderr, "run inside tools/netns-run.sh --pair\n");
        return 2;
    }
    std::signal (SIGPIPE, SIG_IGN);
    juce::ScopedJuceInitialiser_GUI juce;
    Bench bench;
    bench.root = juce::File::createTempFile ("runtime-benchmark");
    bench.binary = options.runtime;
    if (bench.display().XgetName().isEmpty() || ! bench.root.createDirectory())
    {
        std::fprintf (stderr, "no display or no working folder\n");
        return 1;
    }
    std::printf ("runtime %s\n", options.runtime.toRawUTF8());

    if (options.soakMinutes > 0)
    {
        // The devices restart every few minutes: each time every connection to them breaks and
        // the runtime finds them again.
        const int restartEveryMinutes = 5;
        if (! addDeviceAddresses (options.devices))
        {
            std::fprintf (stderr, "cannot add the devices' addresses\n");
            return 1;
        }
        auto devices = std::make_unique<XOutputProcess>();
        const juce::StringArray simulator { "--value", C_level + "=-400", "--devices", juce::String (options.devices) };
        if (! startDevice (*devices, simulator))
        {
            std::fprintf (stderr, "the simulator did not start\n%s\n", devices->output().toRawUTF8());
            return 1;
        }
        if (! bench.startRuntime ("soak") || ! bench.waitFor ([&] { return bench.findPage() && bench.pageOnePainted() && bench.dialOnline(); }, 120000))
        {
            std::fprintf (stderr, "page one did not appear\n");
            return 1;
        }
        auto allConnected = [&] {
            return bench.waitFor ([&] { juce::Thread::sleep (200); return establishedTo (bench.pid, 19151) >= options.devices; }, 120000);
        };
        allConnected();
        juce::Thread::sleep (5000);
        std::printf ("soak, %d minutes, %d simulated devices restarted every %d minutes, peers connecting, sending and dropping:\n",
                     options.soakMinutes, options.devices, restartEveryMinutes);
        printUsage ("start", bench.pid);
        const auto cpuBefore = cpuSeconds (bench.pid);
        const auto from = nowMicroseconds();
        {
            Peers peers (options.devices);
            for (int minute = 1; minute <= options.soakMinutes; ++minute)
            {
                juce::Thread::sleep (60000);
                if (::kill (bench.pid, 0) != 0)
                {
                    std::fprintf (stderr, "the runtime has ended\n");
                    return 1;
                }
                if (minute % restartEveryMinutes == 0 && minute < options.soakMinutes)
                {
                    devices->stop();
                    devices = std::make_unique<XOutputProcess>();
                    if (! startDevice (*devices, simulator))
                    {
                        std::fprintf (stderr, "the simulator did not start again\n");
                        return 1;
                    }
                }
                printUsage (("minute " + juce::String (minute)).toRawUTF8(), bench.pid);
            }
            std::printf ("  peers: %s\n", peers.summary().toRawUTF8());
        }
        const auto cpu = (cpuSeconds (bench.pid) - cpuBefore) / ((nowMicroseconds() - from) / 1.0e6) * 100.0;
        // The end measured as the start was: every device connected, no peers, 5 s settled.
        allConnected();
        juce::Thread::sleep (5000);
        printUsage ("end", bench.pid);
        std::printf ("  CPU over the soak: %.1f %% of one core\n", cpu);
        const auto quitFrom = nowMicroseconds();
        bench.stopRuntime();
        std::printf ("  quit in %.0f ms\n", (nowMicroseconds() - quitFrom) / 1000.0);
        devices->stop();
        bench.root.deleteRecursively();
        return 0;
    }

    // Start-up, the meter held still so that only the start-up changes the screen.
    if (options.runs ("startup") || options.runs ("latency"))
    {
        XOutputProcess device;
        if (! startDevice (device, { "--value", C_level + "=-700" }))
        {
            std::fprintf (stderr, "the simulator did not start\n%s\n", device.output().toRawUTF8());
            return 1;
        }
        if (options.runs ("startup"))
        {
            std::vector<double> painted, online;
            // The split, each from the start: the window created, its first drawing, the panel file
            // opened and read; the message thread's CPU time before the window, from there to the
            // first drawing, from there to the panel file, and from there to page one painted.
            std::vector<double> created, firstDrawn, panelOpened, panelRead, cpuToWindow, cpuToFirstDrawing, cpuToPanel, cpuToPage;
            // The framework's bare window over the same libraries: its window created and first drawn.
            std::vector<double> bareCreated, bareDrawn;
            for (int run = 0; run <= options.startups; ++run)
            {
                // Run 0 finds the page on the screen and is not counted. A fresh display each time, so
                // that nothing of the run before is on the screen.
                bench.screen.reset();
                bench.screen = std::make_unique<XPrivateDisplay> (1024, 768);
                if (bench.display().XgetName().isEmpty())
                    return 1;
                XScreenProbe probe (bench.display().XgetName().toStdString());
                if (! bench.prepareRuntime ("start-" + juce::String (run)))
                    return 1;
                FileOpens opens (bench.dataFolder());
                const auto start = nowMicroseconds();
                if (! bench.launchRuntime())
                    return 1;
                ThreadCPUTimeline messageThread (bench.pid, bench.pid);
                if (run == 0 && ! bench.waitFor ([&] { return bench.findPage() && bench.pageOnePainted(); }, 120000))
                {
                    std::fprintf (stderr, "page one did not appear\n");
                    return 1;
                }
                if (! bench.waitFor ([&] { return bench.pageOnePainted(); }, 120000))
                    return 1;
                const auto paintedAt = nowMicroseconds();
                if (! bench.waitFor ([&] { return bench.dialOnline(); }, 120000))
                    return 1;
                const auto onlineAt = nowMicroseconds();
                messageThread.finish();
                bench.stopRuntime();
                if (run > 0)
                {
                    const auto ms = [&] (juce::int64 t) { return t > 0 ? (t - start) / 1000.0 : -1.0; };
                    const auto windowAt = probe.firstWindowCreatedAt(), drawnAt = probe.firstPaintAt();
                    const auto panelAt = opens.openedAt ("ControlPanelConfig.xml"), readAt = opens.closedAt ("ControlPanelConfig.xml");
                    std::printf ("  run %d: page one painted %.0f ms, controls online %.0f ms; window created %.0f, first drawn %.0f, "
                                 "panel file opened %.0f, read %.0f\n",
                                 run, ms (paintedAt), ms (onlineAt), ms (windowAt), ms (drawnAt), ms (panelAt), ms (readAt));
                    painted.push_back (ms (paintedAt));
                    online.push_back (ms (onlineAt));
                    created.push_back (ms (windowAt));
                    firstDrawn.push_back (ms (drawnAt));
                    panelOpened.push_back (ms (panelAt));
                    panelRead.push_back (ms (readAt));
                    cpuToWindow.push_back (messageThread.cpuBetween (start, windowAt));
                    cpuToFirstDrawing.push_back (messageThread.cpuBetween (windowAt, drawnAt));
                    cpuToPanel.push_back (messageThread.cpuBetween (drawnAt, panelAt));
                    cpuToPage.push_back (messageThread.cpuBetween (panelAt, paintedAt));
                    // The framework's floor right after, under the same load.
                    BareWindow bare (bench.root.getChildFile ("bare-start-" + juce::String (run)));
                    if (bare.start())
                    {
                        bareCreated.push_back (bare.createdMs);
                        bareDrawn.push_back (bare.drawnMs);
                    }
                }
            }
            std::printf ("start-up, %d runs: first paint of page one median %.0f ms (min %.0f, max %.0f); controls online median %.0f ms\n",
                         options.startups, percentile (painted, 50), percentile (painted, 0), percentile (painted, 100), percentile (online, 50));
            std::printf ("  fixed delays of the start-up chain before the panel loads: 50 ms + 1000 ms = 1050 ms; first paint / fixed delays %.2f\n",
                         percentile (painted, 50) / 1050.0);
            std::printf ("  split (medians, ms from the start; the message thread's CPU ms in each stretch in brackets):\n"
                         "    window created        %6.0f  (%5.1f: process, framework and window)\n"
                         "    window first drawn    %6.0f  (%5.1f)\n"
                         "    panel file opened     %6.0f  (%5.1f: the start-up events, 1050 ms of fixed delays among them)\n"
                         "    panel file read       %6.0f\n"
                         "    page one painted      %6.0f  (%5.1f: panel load, page build and paint)\n",
                         percentile (created, 50), percentile (cpuToWindow, 50), percentile (firstDrawn, 50), percentile (cpuToFirstDrawing, 50),
                         percentile (panelOpened, 50), percentile (cpuToPanel, 50), percentile (panelRead, 50), percentile (painted, 50),
                         percentile (cpuToPage, 50));
            if (bareDrawn.empty())
                std::printf ("  (the framework's bare window did not show: no floor)\n");
            else
            {
                const auto floorDrawn = percentile (bareDrawn, 50);
                std::printf ("  the framework's floor, its bare window over the same libraries (%d runs): window created %.0f ms, "
                             "first drawn %.0f ms (medians)\n", (int) bareDrawn.size(), percentile (bareCreated, 50), floorDrawn);
                std::printf ("  beyond the floor and the fixed delays: page one painted %.0f - floor %.0f - 1050 = %.0f ms; "
                             "(page one painted - floor) / fixed delays %.2f\n", percentile (painted, 50), floorDrawn,
                             percentile (painted, 50) - floorDrawn - 1050.0, (percentile (painted, 50) - floorDrawn) / 1050.0);
            }
            std::fflush (stdout);
        }

        if (options.runs ("latency"))
        {
            // Device Update to repaint: the level alternates between two values far apart.
            if (! bench.startRuntime ("updates") || ! bench.waitFor ([&] { return bench.pageOnePainted() && bench.dialOnline(); }, 120000))
                return 1;
            const auto meter = C_meter.reduced (4);
            auto settled = [&] {
                juce::Image last;
                bench.waitFor ([&] { auto now = bench.capture (meter); const bool s = testpictures::samePixels (now, last); last = now; return s; }, 10000);
                return last;
            };
            UpdateArrivals arrivals (C_level);
            if (! arrivals.works())
                std::printf ("  (no packet socket on veth0: the arrival is not measured)\n");
            std::vector<double> latencies, fromArrival, wire;
            int missed = 0;
            for (int i = 0; i < options.updates; ++i)
            {
                const auto before = settled();
                const int sentBefore = device.countInOutput ("update-sent");
                const int arrivedBefore = arrivals.count();
                device.send ("set " + C_level + (i % 2 == 0 ? " -100" : " -700"));
                juce::int64 seenAt = 0;
                if (! bench.waitFor ([&] { return ! testpictures::samePixels (bench.capture (meter), before); }, 5000))
                {
                    ++missed;
                    continue;
                }
                seenAt = nowMicroseconds();
                if (! device.waitForOutput ("update-sent", 5000, sentBefore + 1))
                {
                    ++missed;
                    continue;
                }
                const auto out = device.output();
                const auto line = out.substring (out.lastIndexOf ("update-sent ") + 12).upToFirstOccurrenceOf ("\n", false, false);
                latencies.push_back ((seenAt - line.getLargeIntValue()) / 1000.0);
                if (arrivals.works() && bench.waitFor ([&] { return arrivals.count() > arrivedBefore; }, 1000))
                {
                    fromArrival.push_back ((seenAt - arrivals.last()) / 1000.0);
                    wire.push_back ((arrivals.last() - line.getLargeIntValue()) / 1000.0);
                }
            }

            // Input to the wire: the display server's own input on the window; from the release of
            // a click on Mute (a toggle: its Set goes at the release), and from the motion that
            // turns the dial, to the Set arriving at the device. Each gesture well after the last
            // (a parameter's writes are at least 100 ms apart and settle for 200 ms), the press
            // points alternating so that no two clicks make a double click.
            std::vector<double> clickToSet, clickMessage, clickRest, turnToSet, turnMessage, turnRest;
            int clicksLost = 0, turnsLost = 0;
            bool inputWorks = false;
            {
                XScreenProbe input (bench.display().XgetName().toStdString());
                SetArrivals muteSets (C_mute), gainSets (C_gain);
                inputWorks = input.works() && muteSets.works() && gainSets.works();
                ThreadCPUTimeline messageThread (bench.pid, bench.pid);
                std::mt19937 jitter (7);
                const auto pause = [&] (int ms) { std::this_thread::sleep_for (std::chrono::milliseconds (ms + (int) (jitter() % 50))); };
                const auto measure = [&] (SetArrivals& sets, const std::function<juce::int64()>& act, std::vector<double>& total,
                                          std::vector<double>& message, std::vector<double>& rest, int& lost)
                {
                    const int before = sets.count();
                    const auto sentAt = act();
                    if (! bench.waitFor ([&] { return sets.count() > before; }, 2000))
                    {
                        ++lost;
                        return;
                    }
                    const auto arrived = sets.last();
                    total.push_back ((arrived - sentAt) / 1000.0);
                    // The message thread's run that took the input: from the input to its end.
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                    const auto run = messageThread.nextRun (sentAt, arrived);
                    if (run.first >= 0)
                    {
                        message.push_back ((run.second - sentAt) / 1000.0);
                        rest.push_back ((arrived - run.second) / 1000.0);
                    }
                };
                for (int i = 0; inputWorks && i < options.clicks; ++i)
                {
                    const auto at = C_muteButton.getCentre() + juce::Point<int> (i % 2 == 0 ? -20 : 20, 0) + bench.origin;
                    input.moveTo (at.x, at.y);
                    input.press();
                    pause (40);
                    measure (muteSets, [&] { return input.release(); }, clickToSet, clickMessage, clickRest, clicksLost);
                    pause (400);
                }
                for (int i = 0; inputWorks && i < options.clicks; ++i)
                {
                    const auto from = C_knobCentre + juce::Point<int> (i % 2 == 0 ? -12 : 12, 0) + bench.origin;
                    input.moveTo (from.x, from.y);
                    input.press();
                    pause (40);
                    measure (gainSets, [&] { return input.moveTo (from.x, from.y + (i % 2 == 0 ? 20 : -20)); }, turnToSet, turnMessage,
                             turnRest, turnsLost);
                    input.release();
                    pause (400);
                }
                messageThread.finish();
            }

            bench.stopRuntime();
            std::printf ("device Update to meter repainted on screen, %d Updates: median %.2f ms, p99 %.2f ms, max %.2f ms (%d not seen)\n",
                         (int) latencies.size(), percentile (latencies, 50), percentile (latencies, 99), percentile (latencies, 100), missed);
            if (! fromArrival.empty())
                std::printf ("  from its arrival at the runtime's interface to the screen, %d Updates: median %.2f ms, p99 %.2f ms, max %.2f ms; "
                             "sent to arrival: median %.3f ms, p99 %.3f ms\n",
                             (int) fromArrival.size(), percentile (fromArrival, 50), percentile (fromArrival, 99), percentile (fromArrival, 100),
                             percentile (wire, 50), percentile (wire, 99));
            if (! inputWorks)
                std::printf ("  (no synthetic input or no packet socket on the device side: input to the wire is not measured)\n");
            else
            {
                std::printf ("input to the wire, as the display server's input, to the Set arriving at the device's interface:\n");
                std::printf ("  click on Mute (release to Set), %d clicks: median %.2f ms, p99 %.2f ms, max %.2f ms (%d without a Set)\n",
                             (int) clickToSet.size(), percentile (clickToSet, 50), percentile (clickToSet, 99), percentile (clickToSet, 100),
                             clicksLost);
                std::printf ("    message thread (the input to the end of its run): median %.2f ms, p99 %.2f ms; the rest (proxy's worker, "
                             "wire): median %.2f ms, p99 %.2f ms\n",
                             percentile (clickMessage, 50), percentile (clickMessage, 99), percentile (clickRest, 50), percentile (clickRest, 99));
                std::printf ("  turn of the dial (motion to Set), %d turns: median %.2f ms, p99 %.2f ms, max %.2f ms (%d without a Set)\n",
                             (int) turnToSet.size(), percentile (turnToSet, 50), percentile (turnToSet, 99), percentile (turnToSet, 100),
                             turnsLost);
                std::printf ("    message thread: median %.2f ms, p99 %.2f ms; the rest: median %.2f ms, p99 %.2f ms\n",
                             percentile (turnMessage, 50), percentile (turnMessage, 99), percentile (turnRest, 50), percentile (turnRest, 99));
                std::printf ("  goal: p99 within one frame, 16.7 ms\n");
                const auto loopback = loopbackRoundTrips (500);
                if (! loopback.empty())
                    std::printf ("  beside it, this machine now: loopback TCP ping-pong between two threads, %d round trips: median %.3f ms, "
                                 "p99 %.3f ms, max %.3f ms\n", (int) loopback.size(), percentile (loopback, 50), percentile (loopback, 99),
                                 percentile (loopback, 100));
            }
            std::fflush (stdout);
        }
        device.stop();
    }

    // Idle with a crowded LAN: the devices' addresses on the device side, one simulator playing them.
    if (options.runs ("idle"))
    {
        if (! addDeviceAddresses (options.devices))
        {
            std::fprintf (stderr, "cannot add the devices' addresses\n");
            return 1;
        }
        XOutputProcess devices;
        if (! startDevice (devices, { "--value", C_level + "=-400", "--devices", juce::String (options.devices) }))
        {
            std::fprintf (stderr, "the simulator did not start\n%s\n", devices.output().toRawUTF8());
            return 1;
        }
        if (! bench.startRuntime ("idle") || ! bench.waitFor ([&] { return bench.pageOnePainted() && bench.dialOnline(); }, 120000))
            return 1;
        // Every device heard and connected before measuring.
        bench.waitFor ([&] { juce::Thread::sleep (200); return establishedTo (bench.pid, 19151) >= options.devices; }, 60000);
        // At rest: the start-up work over (the devices of the crowd that serve no design give up
        // going online after their retries, three tries 5 s apart), seen as a thread count
        // unchanged for 30 s.
        {
            const auto settleFrom = nowMicroseconds();
            auto threads = statusField (bench.pid, "Threads");
            auto since = nowMicroseconds();
            while (nowMicroseconds() - since < 30000000 && nowMicroseconds() - settleFrom < 240000000)
            {
                juce::Thread::sleep (500);
                const auto now = statusField (bench.pid, "Threads");
                if (now != threads)
                {
                    threads = now;
                    since = nowMicroseconds();
                }
            }
            std::printf ("  at rest %.0f s after every device connected (%s threads)\n", (nowMicroseconds() - settleFrom) / 1.0e6,
                         threads.toRawUTF8());
            std::fflush (stdout);
        }
        // The framework's floor measured over the same time: its bare window, drawn once and at rest.
        BareWindow bare (bench.root.getChildFile ("bare-idle"));
        const bool bareShown = bare.start();
        if (bareShown)
            juce::Thread::sleep (5000);
        const auto connected = establishedTo (bench.pid, 0), updates = establishedTo (bench.pid, 19151);
        XScreenProbe drawing (bench.display().XgetName().toStdString());
        const auto cpuBefore = cpuSeconds (bench.pid);
        const auto threadsBefore = threadUse (bench.pid);
        const auto bareBefore = bareShown ? threadUse (bare.pid) : std::map<int, ThreadUse>();
        const auto paintsBefore = drawing.paints();
        const auto from = nowMicroseconds();
        juce::Thread::sleep (options.idleSeconds * 1000);
        const auto bareAfter = bareShown ? threadUse (bare.pid) : std::map<int, ThreadUse>();
        const auto threadsAfter = threadUse (bench.pid);
        const auto paints = drawing.paints() - paintsBefore;
        const auto seconds = (nowMicroseconds() - from) / 1.0e6;
        const auto cpu = (cpuSeconds (bench.pid) - cpuBefore) / seconds * 100.0;
        std::printf ("idle, page one shown, %d simulated devices (%d TCP connections open, %d of them to update ports): CPU %.1f %% of one core "
                     "over %d s; RSS %s (peak %s), %s threads\n",
                     options.devices, connected, updates, cpu, options.idleSeconds, statusField (bench.pid, "VmRSS").toRawUTF8(),
                     statusField (bench.pid, "VmHWM").toRawUTF8(), statusField (bench.pid, "Threads").toRawUTF8());
        std::printf ("  the window drawn to %d times at rest (%.2f per second; the meter's level held, no value changing)%s\n", paints,
                     paints / seconds, drawing.works() ? "" : " (no damage extension: not counted)");
        std::printf ("  by thread:\n");
        printThreadUse (bench.pid, threadsBefore, threadsAfter, seconds);
        int started = 0, ended = 0;
        for (const auto& entry : threadsAfter)
            started += threadsBefore.count (entry.first) == 0 ? 1 : 0;
        for (const auto& entry : threadsBefore)
            ended += threadsAfter.count (entry.first) == 0 ? 1 : 0;
        std::printf ("    threads started %d, ended %d\n", started, ended);
        if (! bareShown)
            std::printf ("  (the framework's bare window did not show: no floor)\n");
        else
        {
            // The runtime's own share: its own threads, and its main thread's time above the floor's.
            const auto runtime = threadShares (bench.pid, threadsBefore, threadsAfter);
            const auto floor = threadShares (bare.pid, bareBefore, bareAfter);
            const auto percent = [&] (double cpuSeconds) { return cpuSeconds / seconds * 100.0; };
            std::printf ("  the framework's floor, its bare window at rest on a display of its own over the same time: main thread "
                         "%.2f %%, JUCE Timer %.2f %%, other threads %.2f %% of one core\n",
                         percent (floor.main), percent (floor.timer), percent (floor.others));
            std::printf ("  the runtime: main thread %.2f %%, JUCE Timer %.2f %%, its own threads %.2f %%; raw (all but the JUCE Timer) "
                         "%.2f %%\n", percent (runtime.main), percent (runtime.timer), percent (runtime.others),
                         percent (runtime.main + runtime.others));
            std::printf ("  the runtime's own share (its own threads + its main thread above the floor's): %.2f %% + %.2f %% = %.2f %% "
                         "of one core (goal 0.5 %%)\n", percent (runtime.others), percent (runtime.main - floor.main),
                         percent (runtime.others + runtime.main - floor.main));
            // The part of it that is the wake-ups themselves: a thread put to sleep and woken
            // again costs this machine a fixed amount, whatever the thread then does.
            const double wakeCost = wakeCostMicroseconds();
            const double switchesPerSecond = (double) runtime.otherSwitches / seconds;
            std::printf ("  beside it, this machine now: a thread woken from its sleep costs %.1f us of CPU per switch; the runtime's "
                         "own threads switched %.0f times/s, so %.2f %% of one core is the wake-ups alone, %.2f %% the work done "
                         "when awake\n", wakeCost, switchesPerSecond, switchesPerSecond * wakeCost / 1.0e4,
                         percent (runtime.others) - switchesPerSecond * wakeCost / 1.0e4);
        }
        bare.stop();
        std::fflush (stdout);
        bench.stopRuntime();
        devices.stop();
    }
    bench.root.deleteRecursively();
    return 0;
}
