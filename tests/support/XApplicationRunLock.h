#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <string>

// Held while a test runs the real application binary: the application listens on the fixed
// ports of the newer-family protocol, so two of them at once would meet on those ports.
class XApplicationRunLock
{
public:
    XApplicationRunLock()
    {
        const std::string binary (STARHARBOR_APP_BINARY);
        const std::string path = binary.substr (0, binary.find_last_of ('/') + 1) + "application-run.lock";
        fd = ::open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::flock (fd, LOCK_EX);
    }

    ~XApplicationRunLock()
    {
        if (fd >= 0)
        {
            ::flock (fd, LOCK_UN);
            ::close (fd);
        }
    }

private:
    int fd = -1;
};
