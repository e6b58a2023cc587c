#include <gtest/gtest.h>
#include "support/XApplicationRunLock.h"
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/FoundationTestSupport.h"

extern char** environ;

namespace
{
    // Starts the application binary with HOME set to the given folder; its output is dropped.
    pid_t startApplication (const juce::File& home)
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp (*e, "HOME=", 5) != 0 && std::strncmp (*e, "XDG_CONFIG_HOME=", 16) != 0)
                environment.emplace_back (*e);
        environment.push_back ("HOME=" + home.getFullPathName().toStdString());
        std::vector<char*> envp;
        for (auto& e : environment)
            envp.push_back (e.data());
        envp.push_back (nullptr);

        std::string binary (STARHARBOR_APP_BINARY);
        char* argv[] = { binary.data(), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn (&pid, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
        return pid;
    }

    bool waitForFolder (const juce::File& folder, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! folder.isDirectory())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            juce::Thread::sleep (20);
        }
        return true;
    }

    // Waits for the process to end; its wait status, or -1 when it is still running.
    int waitForExit (pid_t pid, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            int status = 0;
            if (::waitpid (pid, &status, WNOHANG) == pid)
                return status;
            if (juce::Time::getMillisecondCounter() >= end)
                return -1;
            juce::Thread::sleep (20);
        }
    }
}

TEST (XControlApplicationRun, StartsWithItsDataFolderAndQuitsCleanlyOnTermination)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    ASSERT_TRUE (juce::File (STARHARBOR_APP_BINARY).existsAsFile());

    const auto home = XmakeTestFolder ("apphome");
    const auto dataFolder = home.getChildFile (".config/StarharborControl");

    const XApplicationRunLock runLock;
    const pid_t pid = startApplication (home);
    ASSERT_GT (pid, 0);

    const bool started = waitForFolder (dataFolder.getChildFile ("DSPDesignTemplate"), 15000);
    // Give the window time to appear before asking the application to quit.
    juce::Thread::sleep (300);
    ::kill (pid, SIGTERM);
    int status = waitForExit (pid, 10000);
    if (status == -1)
    {
        ::kill (pid, SIGKILL);
        waitForExit (pid, 5000);
        FAIL() << "the application did not quit within 10 s of SIGTERM";
    }

    EXPECT_TRUE (started);
    EXPECT_TRUE (dataFolder.getChildFile ("FirmwareCache").isDirectory());
    ASSERT_TRUE (WIFEXITED (status)) << "ended by signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
    EXPECT_EQ (WEXITSTATUS (status), 0);
}
