#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include "support/TestEnvironment.h"

int main (int argc, char** argv)
{
    std::signal (SIGPIPE, SIG_IGN);
    XTestEnvironment::useTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new XTestEnvironment());
    return RUN_ALL_TESTS();
}
