/*
 * Starts a child program with posix_spawnp and drains its standard output on the object's own
 * thread into a string guarded by a lock. Its standard error goes to /dev/null, and its standard
 * input is either a second pipe or /dev/null. start() must come first; send(), output(),
 * countInOutput() and waitForOutput() then work on the running child. stop() ends the child and
 * records the exit code, which later calls to stop() return without signalling again.
 */
#include "support/XOutputProcess.h"
#include "support/TestEnvironment.h"
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The child is spawned with this process's environment.
extern char** environ;

XOutputProcess::XOutputProcess() : juce::Thread ("process output") {}

XOutputProcess::~XOutputProcess()
{
    // Ending the child first makes it close its end of the output pipe, so read() in run() sees
    // end of file and the thread can finish within the wait below.
    stop();
    stopThread (10000);
    if (inFd >= 0)
        ::close (inFd);
    if (outFd >= 0)
        ::close (outFd);
}

bool XOutputProcess::start (const juce::StringArray& arguments, bool withInput)
{
    // A positive pid means a child is already running, so a second start is refused.
    if (pid > 0 || arguments.isEmpty())
        return false;
    int fds[2];
    // O_CLOEXEC keeps these pipe ends out of the child; the dup2 actions below give it only the
    // copies on descriptors 0 and 1.
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return false;
    int input[2] = { -1, -1 };
    if (withInput && ::pipe2 (input, O_CLOEXEC) != 0)
    {
        ::close (fds[0]);
        ::close (fds[1]);
        return false;
    }
    // args owns the strings that argv points into, so it must stay alive until posix_spawnp has
    // run.
    std::vector<std::string> args;
    for (auto& a : arguments)
        args.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], 1);
    if (withInput)
        posix_spawn_file_actions_adddup2 (&actions, input[0], 0);
    else
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    const int result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (fds[1]);
    // The parent keeps only the read end; with the write end closed, end of file arrives once the
    // child's copy is gone.
    outFd = fds[0];
    if (withInput)
    {
        ::close (input[0]);
        inFd = input[1];
    }
    if (result != 0)
    {
        pid = -1;
        return false;
    }
    startThread();
    return true;
}

bool XOutputProcess::send (const juce::String& line)
{
    if (pid <= 0 || inFd < 0)
        return false;
    const auto bytes = (line + "\n").toStdString();
    size_t written = 0;
    // write() may take only part of the bytes: e.g. 3 of a 10-byte line leaves 7 for the next
    // pass.
    while (written < bytes.size())
    {
        const auto n = ::write (inFd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += (size_t) n;
    }
    return true;
}

int XOutputProcess::stop()
{
    if (pid <= 0)
        return exitCode;
    ::kill (pid, SIGTERM);
    int status = 0;
    // Polls every 10 ms for up to 10 s; a child ended by a signal gives -1, like one that had to
    // be killed.
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            return exitCode;
        }
        juce::Thread::sleep (10);
    }
    ::kill (pid, SIGKILL);
    ::waitpid (pid, &status, 0);
    pid = -1;
    return exitCode = -1;
}

juce::String XOutputProcess::output() const
{
    const juce::ScopedLock sl (lock);
    return text;
}

int XOutputProcess::countInOutput (const juce::String& part) const
{
    const auto all = output();
    int n = 0;
    // Searching resumes after each match, so matches do not overlap: "aa" counts 2 in "aaaa", not
    // 3.
    for (int at = all.indexOf (part); at >= 0; at = all.indexOf (at + part.length(), part))
        ++n;
    return n;
}

bool XOutputProcess::waitForOutput (const juce::String& part, int timeoutMs, int times) const
{
    return XwaitUntil ([&] { return countInOutput (part) >= times; }, timeoutMs);
}

void XOutputProcess::run()
{
    char buffer[4096];
    for (;;)
    {
        // Blocks until the child writes or closes its output; a return of 0 (end of file) or an
        // error ends the thread.
        const auto n = ::read (outFd, buffer, sizeof (buffer));
        if (n <= 0)
            break;
        const juce::ScopedLock sl (lock);
        text += juce::String::fromUTF8 (buffer, (int) n);
    }
}
