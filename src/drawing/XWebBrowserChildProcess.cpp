#include "drawing/XWebBrowserChildProcess.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // The argument with which the framework starts its web view's process.
    const char* const C_childArgument = "--juce-gtkwebkitfork-child";

    // A file of /proc (its size reads as 0) as texts separated by zero bytes.
    juce::StringArray xreadProcFile (const juce::String& path)
    {
        juce::StringArray parts;
        const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return parts;
        juce::MemoryBlock data;
        char buffer[4096];
        for (ssize_t n; (n = ::read (fd, buffer, sizeof (buffer))) > 0 && data.getSize() < 64 * 1024;)
            data.append (buffer, (size_t) n);
        ::close (fd);
        const auto* bytes = static_cast<const char*> (data.getData());
        for (size_t start = 0, i = 0; i <= data.getSize(); ++i)
            if (i == data.getSize() || bytes[i] == 0)
            {
                if (i > start || i < data.getSize())
                    parts.add (XUtility::XcreateStringFromBytes (bytes + start, i - start));
                start = i + 1;
            }
        return parts;
    }

    juce::String xlinkTarget (const juce::String& path)
    {
        char target[256] = {};
        const auto length = ::readlink (path.toRawUTF8(), target, sizeof (target) - 1);
        return length > 0 ? XUtility::XcreateStringFromBytes (target, (size_t) length) : juce::String();
    }

    // The numeric entries of a /proc folder.
    juce::Array<int> xnumericEntries (const char* folder)
    {
        juce::Array<int> numbers;
        if (auto* dir = ::opendir (folder))
        {
            while (auto* entry = ::readdir (dir))
                if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
                    numbers.add (std::atoi (entry->d_name));
            ::closedir (dir);
        }
        return numbers;
    }

    // This process's descriptor for one end of a pipe ("pipe:[inode]"), opened for reading or for
    // writing; -1 when there is none or more than one.
    int xownPipeEnd (const juce::String& pipe, int accessMode)
    {
        int found = -1;
        for (auto fd : xnumericEntries ("/proc/self/fd"))
        {
            if (xlinkTarget ("/proc/self/fd/" + juce::String (fd)) != pipe)
                continue;
            const auto flags = ::fcntl (fd, F_GETFL);
            if (flags < 0 || (flags & O_ACCMODE) != accessMode)
                continue;
            if (found >= 0)
                return -1;
            found = fd;
        }
        return found;
    }
}

XWebBrowserChildProcess::XWebBrowserChildProcess (int id, int commands, int events)
    : processID (id), commandWriteEnd (commands), eventReadEnd (events)
{
}

XWebBrowserChildProcess::~XWebBrowserChildProcess()
{
    for (auto fd : { emptyPipeWriteEnd, keptEventReadEnd })
        if (fd >= 0)
            ::close (fd);
}

juce::Array<int> XWebBrowserChildProcess::XlistChildren()
{
    juce::Array<int> children;
    const auto self = (int) ::getpid();
    for (auto pid : xnumericEntries ("/proc"))
    {
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const auto stat = xreadProcFile ("/proc/" + juce::String (pid) + "/stat").joinIntoString (" ");
        const auto fields = stat.fromLastOccurrenceOf (")", false, false).trimStart();
        if (fields.upToFirstOccurrenceOf (" ", false, false).length() != 1)
            continue;
        if (fields.fromFirstOccurrenceOf (" ", false, false).getIntValue() == self)
            children.add (pid);
    }
    return children;
}

std::unique_ptr<XWebBrowserChildProcess> XWebBrowserChildProcess::XfindNew (const juce::Array<int>& childrenBefore)
{
    for (auto pid : XlistChildren())
    {
        if (childrenBefore.contains (pid))
            continue;
        // The process's own ends of the pipes are named by its arguments: the one it reads
        // commands from, then the one it writes events to.
        const auto arguments = xreadProcFile ("/proc/" + juce::String (pid) + "/cmdline");
        if (arguments.size() < 4 || arguments[1] != C_childArgument)
            continue;
        const auto folder = "/proc/" + juce::String (pid) + "/fd/";
        const auto commandPipe = xlinkTarget (folder + arguments[2]);
        const auto eventPipe = xlinkTarget (folder + arguments[3]);
        if (! commandPipe.startsWith ("pipe:") || ! eventPipe.startsWith ("pipe:"))
            continue;
        const int commands = xownPipeEnd (commandPipe, O_WRONLY);
        const int events = xownPipeEnd (eventPipe, O_RDONLY);
        if (commands >= 0 && events >= 0)
            return std::unique_ptr<XWebBrowserChildProcess> (new XWebBrowserChildProcess (pid, commands, events));
    }
    return nullptr;
}

bool XWebBrowserChildProcess::XhasEnded() const
{
    siginfo_t info {};
    if (::waitid (P_PID, (id_t) processID, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD;   // collected already
    return info.si_pid == processID;
}

bool XWebBrowserChildProcess::xwaitForEnd (int milliseconds) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
   #ifdef SYS_pidfd_open
    // The process's descriptor becomes readable when it ends.
    const int pidfd = (int) ::syscall (SYS_pidfd_open, processID, 0);
    if (pidfd >= 0)
    {
        while (! XhasEnded())
        {
            const auto now = juce::Time::getMillisecondCounter();
            if (now >= deadline)
                break;
            pollfd entry { pidfd, POLLIN, 0 };
            ::poll (&entry, 1, (int) (deadline - now));
        }
        ::close (pidfd);
        return XhasEnded();
    }
   #endif
    while (! XhasEnded())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

void XWebBrowserChildProcess::XendBeforeViewTeardown()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (ended)
        return;
    ended = true;

    // The view's reader is given an empty pipe that stays open: it reads nothing more and never
    // the end of a pipe whose writer has gone, on which it would spin. The old pipe is kept open
    // too, so that the process's last events do not end it by a broken pipe.
    keptEventReadEnd = ::fcntl (eventReadEnd, F_DUPFD_CLOEXEC, 0);
    int empty[2];
    if (::pipe2 (empty, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        ::dup2 (empty[0], eventReadEnd);
        ::close (empty[0]);
        emptyPipeWriteEnd = empty[1];
    }

    // Asked to quit, the process exits, which the framework's teardown collects at once. The
    // command is framed as the view frames its own: the length of the text, then the text.
    if (! XhasEnded())
    {
        const auto flags = ::fcntl (commandWriteEnd, F_GETFL);
        ::fcntl (commandWriteEnd, F_SETFL, flags | O_NONBLOCK);
        const juce::String command ("{\"cmd\": \"quit\"}");
        const auto length = (size_t) command.getNumBytesAsUTF8();
        juce::MemoryBlock frame (&length, sizeof (length));
        frame.append (command.toRawUTF8(), length);
        [[maybe_unused]] const auto written = ::write (commandWriteEnd, frame.getData(), frame.getSize());
    }
    // A process that does not quit is killed; it is not collected yet, so its ID is still its own.
    // A killed process ends, but under load it may take a while: the framework's teardown would
    // wait for ever for one that ends while it waits, so the end is waited for here, however long.
    if (! xwaitForEnd (C_quitWaitMs))
    {
        ::kill (processID, SIGKILL);
        while (! xwaitForEnd (C_killWaitMs))
            XLogger::Xlog (XLOG_ERROR, "XWebBrowserChildProcess::XendBeforeViewTeardown: the killed web view process "
                                           + juce::String (processID) + " has not ended yet");
    }

    // The view's last command, sent after this, goes nowhere instead of to a closed pipe.
    const int sink = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink >= 0)
    {
        ::dup2 (sink, commandWriteEnd);
        ::close (sink);
    }
}
