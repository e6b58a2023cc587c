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

    const bool started = waitForFolder (dataFolder.getChildFile ("DSPDesignTemplate"), 60000);
    // Give the window time to appear before asking the application to quit.
    juce::Thread::sleep (300);
    const int status = XstopApplication (pid, 60000);
    if (status == -1)
        FAIL() << "the application did not quit after SIGTERM";

    EXPECT_TRUE (started);
    EXPECT_TRUE (dataFolder.getChildFile ("FirmwareCache").isDirectory());
    ASSERT_TRUE (WIFEXITED (status)) << "ended by signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
    EXPECT_EQ (WEXITSTATUS (status), 0);
}

} // namespace xcontrolapplicationruntest
