#include "support/XTestPorts.h"
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace xtestportstest
{

// Ports handed out lie where the system never hands out a port for port 0, are never handed out
// twice, and stay locked against every other process (a second open of the lock file is refused
// its lock as another process's would be).
TEST (XTestPorts, PortsAreDistinctOutsideTheSystemsRangeAndLockedAgainstOtherProcesses)
{
    for (const bool tcp : { true, false })
    {
        SCOPED_TRACE (tcp ? "tcp" : "udp");
        std::set<int> ports;
        for (int i = 0; i < 200; ++i)
        {
            const int port = XreserveFreePort (tcp);
            ASSERT_GE (port, 20000);
            ASSERT_LT (port, XfirstSystemAssignedPort());
            ASSERT_TRUE (ports.insert (port).second) << port;
        }
        const int fd = ::open (XtestPortLockPath (tcp, *ports.begin()).c_str(), O_RDWR);
        ASSERT_GE (fd, 0);
        EXPECT_NE (::flock (fd, LOCK_EX | LOCK_NB), 0);
        ::close (fd);
    }
}

} // namespace xtestportstest
