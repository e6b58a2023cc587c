/*
 * Tests how JUCE assertions become test failures and reports through XAssertionHook. The helper
 * failuresOf captures the failure records of every thread while a statement runs, so each test can
 * count the failures an assertion produced and check their file and line. Later tests swap the
 * hook's handler, and HandlerRestore puts back the one the run had installed when the test ends,
 * whichever way it ends.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <thread>
#include <vector>
#include "support/FoundationTestSupport.h"
#include "support/TestEnvironment.h"
#include "foundation/XAssertionHook.h"
#include "foundation/XLogger.h"

namespace xassertionhooktest
{

namespace
{
    // The failures the test run records while the statement runs, on any thread.
    template <typename Statement>
    std::vector<::testing::TestPartResult> failuresOf (Statement statement)
    {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter (
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            // The fake reporter is live only inside this block; leaving it restores the real
            // reporter before the results are copied, so the checks made afterwards fail the test
            // normally.
            statement();
        }
        std::vector<::testing::TestPartResult> copied;
        for (int i = 0; i < results.size(); ++i)
            copied.push_back (results.GetTestPartResult (i));
        return copied;
    }

    // Set to zero by the test that installs assertingHandler, so its count covers only that test.
    std::atomic<int> handlerCalls { 0 };

    void assertingHandler (const char*, int)
    {
        ++handlerCalls;
        // Asserts again from inside the handler, so a nested assertion can be shown to be counted
        // without calling the handler a second time.
        jassertfalse;
    }

    // Puts the test run's handler back however the test ends.
    struct HandlerRestore
    {
        ~HandlerRestore() { XAssertionHook::XsetHandler (saved); }
        // Captured when the object is built, before the test changes the handler.
        XAssertionHook::Handler saved = XAssertionHook::XgetHandler();
    };
}

TEST (XAssertionHookTest, AssertionInTestCodeFailsTheRunningTestAtItsLine)
{
    int line = 0;
    // __LINE__ is taken on the same line as the assertion, so the recorded line number must equal
    // it.
    const auto results = failuresOf ([&] { line = __LINE__; jassertfalse; });
    ASSERT_EQ (results.size(), 1u);
    EXPECT_TRUE (results[0].nonfatally_failed());
    EXPECT_EQ (results[0].line_number(), line);
    EXPECT_NE (std::string (results[0].message()).find ("JUCE assertion failure"), std::string::npos);
}

TEST (XAssertionHookTest, AssertionInsideTheFrameworkFailsTheRunningTest)
{
    // A file built from a relative path is a misuse the framework's own source asserts on.
    const auto results = failuresOf ([] { juce::File relative ("not-absolute"); (void) relative; });
    ASSERT_EQ (results.size(), 1u);
    EXPECT_NE (std::string (results[0].file_name()).find ("juce_File.cpp"), std::string::npos);
}

TEST (XAssertionHookTest, AssertionOnAnotherThreadFailsTheRunningTest)
{
    // The assertion fires on a worker thread and is still caught because the reporter intercepts
    // all threads; join makes it happen before the capture ends.
    const auto results = failuresOf ([] { std::thread worker ([] { jassert (1 + 1 == 3); }); worker.join(); });
    EXPECT_EQ (results.size(), 1u);
}

TEST (XAssertionHookTest, ThreadChecksHoldOnlyOnTheirSide)
{
    // The test runs on the message thread.
    ASSERT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
    // Each case names a check, the statement that runs it and how many failures it must record: a
    // check passes on its own side of the thread split and fails once on the other.
    struct Case { const char* what; std::function<void()> statement; size_t failures; };
    const Case cases[] = {
        { "message-thread check on the message thread", [] { JUCE_ASSERT_MESSAGE_THREAD }, 0 },
        { "worker check on the message thread", [] { X_ASSERT_NOT_MESSAGE_THREAD }, 1 },
        { "message-thread check on a worker", [] { std::thread t ([] { JUCE_ASSERT_MESSAGE_THREAD }); t.join(); }, 1 },
        { "worker check on a worker", [] { std::thread t ([] { X_ASSERT_NOT_MESSAGE_THREAD }); t.join(); }, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (failuresOf (c.statement).size(), c.failures) << c.what;
}

TEST (XAssertionHookTest, TheRunningProgramsDefaultLogsTheFailure)
{
    HandlerRestore restore;
    // Starts from a clean foundation state and drops the logger's open file, so the next logged
    // line opens a file in the folder set below.
    XresetFoundationState();
    delete XLogger::C_logFilePtr;
    XLogger::C_logFilePtr = nullptr;
    const auto folder = XmakeTestFolder ("assertlog");
    XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
    XSystemSetting::C_Singleton.logToFile = true;

    // Passing null selects the default handler, which the next check shows to be XlogFailure.
    XAssertionHook::XsetHandler (nullptr);
    EXPECT_EQ (XAssertionHook::XgetHandler(), &XAssertionHook::XlogFailure);
    const int before = XAssertionHook::XgetReportCount();
    XAssertionHook::Xreport ("/src/gui/XSomething.cpp", 42);
    EXPECT_EQ (XAssertionHook::XgetReportCount(), before + 1);

    const auto text = folder.getChildFile ("OrvaneSystem.log").loadFileAsString();
    EXPECT_TRUE (text.contains ("*ERROR  * XAssertionHook->Xreport: assertion failure in /src/gui/XSomething.cpp:42")) << text;
    // Closes the file again so that later tests open their own log rather than this test's.
    delete XLogger::C_logFilePtr;
    XLogger::C_logFilePtr = nullptr;
}

TEST (XAssertionHookTest, AnAssertionInsideTheHandlerIsCountedNotReported)
{
    HandlerRestore restore;
    handlerCalls = 0;
    XAssertionHook::XsetHandler (&assertingHandler);
    const int before = XAssertionHook::XgetReportCount();
    jassertfalse;
    EXPECT_EQ (handlerCalls.load(), 1);
    // Two reports, the outer assertion and the one raised inside the handler, while the handler
    // itself ran only once.
    EXPECT_EQ (XAssertionHook::XgetReportCount(), before + 2);
}

}
