#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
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
    XTestEnvironment::useTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new XTestEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append (new XFactoryCreatorRestore());
    return RUN_ALL_TESTS();
}
