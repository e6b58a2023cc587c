/*
 * Checks that the test environment's temporary home folder exists and is what JUCE reports as the
 * user's home.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"

namespace buildsmoketest
{

TEST (BuildSmoke, TemporaryHomeIsUsed)
{
    EXPECT_TRUE (XTestEnvironment::home().isDirectory());
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory), XTestEnvironment::home());
}

} // namespace buildsmoketest
