#include "support/XTestPorts.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace xtestports
{
    constexpr int firstPort = 20000;

    // The lock files' folder, shared by every test process of the machine; empty when it
    // cannot be made.
    std::string lockFolder()
    {
        const char* tmp = std::getenv ("TMPDIR");
        std::string folder = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
        folder += "/starharbor-test-ports";
        if (::mkdir (folder.c_str(), 0777) != 0 && errno != EEXIST)
            return {};
        return folder;
    }

    // Takes the port's lock for the rest of the process: false when another process, or an
    // earlier pick of this one, holds it.
    bool lockPort (bool tcp, int port)
    {
        static std::mutex mutex;
        static std::vector<int> held;   // kept open: a lock lasts as long as its file stays open
        const auto path = XtestPortLockPath (tcp, port);
        const int fd = ::open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
        {
            ::close (fd);
            return false;
        }
        const std::lock_guard<std::mutex> lock (mutex);
        held.push_back (fd);
        return true;
    }

    // A socket bound to the port on every address, without any reuse option: -1 when something
    // holds the port.
    int bindProbe (int type, int port)
    {
        const int fd = ::socket (AF_INET, type | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_ANY);
        address.sin_port = htons ((uint16_t) port);
        if (::bind (fd, (sockaddr*) &address, sizeof (address)) != 0)
        {
            ::close (fd);
            return -1;
        }
        return fd;
    }

    // Where nothing can be reserved: a port the system finds free now.
    int systemPick (int type)
    {
        const int fd = bindProbe (type, 0);
        if (fd < 0)
            return 0;
        sockaddr_in address {};
        socklen_t length = sizeof (address);
        const int port = ::getsockname (fd, (sockaddr*) &address, &length) == 0 ? ntohs (address.sin_port) : 0;
        ::close (fd);
        return port;
    }
}

int XfirstSystemAssignedPort()
{
    int low = 32768, high = 60999;
    if (auto* file = std::fopen ("/proc/sys/net/ipv4/ip_local_port_range", "r"))
    {
        if (std::fscanf (file, "%d %d", &low, &high) != 2)
            low = 32768;
        std::fclose (file);
    }
    return low;
}

std::string XtestPortLockPath (bool tcp, int port)
{
    const auto folder = xtestports::lockFolder();
    return folder.empty() ? folder : folder + (tcp ? "/tcp-" : "/udp-") + std::to_string (port);
}

int XreserveFreePort (bool tcp)
{
    const int last = XfirstSystemAssignedPort() - 1;
    if (xtestports::lockFolder().empty() || last - xtestports::firstPort < 1000)
        return xtestports::systemPick (tcp ? SOCK_STREAM : SOCK_DGRAM);
    static std::mutex mutex;
    static std::mt19937 random { std::random_device{}() ^ (unsigned) ::getpid() };
    std::uniform_int_distribution<int> pick (xtestports::firstPort, last);
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        int port = 0;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            port = pick (random);
        }
        // Locked while the probe holds the port, so that no process finds it free between the
        // probe's close and the lock.
        const int probe = xtestports::bindProbe (tcp ? SOCK_STREAM : SOCK_DGRAM, port);
        if (probe < 0)
            continue;
        const bool locked = xtestports::lockPort (tcp, port);
        ::close (probe);
        if (locked)
            return port;
    }
    return 0;
}
