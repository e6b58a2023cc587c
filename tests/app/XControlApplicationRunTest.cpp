/*
 * Launches the real application binary in a child process with a fresh home folder, waits until it
 * has built its data folder and shown its window, then stops it and checks that it exited normally
 * with status zero and left a FirmwareCache folder. The waits and the expectations are kept apart:
 * the process is stopped whatever the waits found, and only then are their results checked.
 */
#include <gtest/gtest.h>
#include "support/XApplicationProcess.h"
#include "support/XApplicationRunLock.h"
#include <cstdlib>
#include <sys/wait.h>
#include "support/FoundationTestSupport.h"

namespace xcontrolapplicationruntest
{

namespace
{
    // Polls the condition every pollMs until it holds or the time is up; returns the condition.
    bool waitFor (const std::function<bool()>& condition, int timeoutMs, int pollMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            // Once the deadline passes the condition is asked one last time, so a condition that
            // came true during the final sleep still counts.
            if (juce::Time::getMillisecondCounter() >= end)
                return condition();
            juce::Thread::sleep (pollMs);
        }
        return true;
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
    const pid_t pid = XstartApplication (home);
    ASSERT_GT (pid, 0);

    const auto templates = dataFolder.getChildFile ("DSPDesignTemplate");
    // The DSPDesignTemplate folder appearing under the data folder is taken as the sign that
    // start-up has run.
    const bool started = waitFor ([&] { return templates.isDirectory(); }, 60000, 20);
    // The window is up before the application is asked to quit.
    const bool shown = waitFor ([] { return XfindVisibleWindow ("StarharborControl") != 0; }, 60000, 100);
    // Called even when the waits failed, so the child is never left running; -1 means it had not
    // exited within 60 s.
    const int status = XstopApplication (pid, 60000);
    if (status == -1)
        FAIL() << "the application did not quit after SIGTERM";

    EXPECT_TRUE (started);
    EXPECT_TRUE (shown);
    EXPECT_TRUE (dataFolder.getChildFile ("FirmwareCache").isDirectory());
    // On a signal the message names it, e.g. 11 for a crash during shut-down.
    ASSERT_TRUE (WIFEXITED (status)) << "ended by signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
    EXPECT_EQ (WEXITSTATUS (status), 0);
}

} // namespace xcontrolapplicationruntest
