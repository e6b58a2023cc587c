#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include "support/TestEnvironment.h"
#include "support/XFactoryCreatorRestore.h"

namespace juce
{
    int juce_gtkWebkitMain (int argc, const char* argv[]);
}

int main (int argc, char** argv)
{
    // A web view started by a test runs this binary as its child process.
    if (argc >= 2 && std::strcmp (argv[1], "--juce-gtkwebkitfork-child") == 0)
        return juce::juce_gtkWebkitMain (argc, (const char**) argv);
    std::signal (SIGPIPE, SIG_IGN);
    XTestEnvironment::installAssertionHandler();
    // The leak detector reports after main returns; its assertions are printed as they come.
    std::atexit ([]
    {
        if (const int outside = XTestEnvironment::assertionsOutsideTests(); outside > 0)
            std::fprintf (stderr, "JUCE assertion failures outside a test: %d\n", outside);
    });
    XTestEnvironment::useTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new XTestEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append (new XFactoryCreatorRestore());
    const int result = RUN_ALL_TESTS();
    return result != 0 || XTestEnvironment::assertionsOutsideTests() == 0 ? result : 1;
}
