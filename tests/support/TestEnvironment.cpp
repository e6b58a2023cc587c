#include "support/TestEnvironment.h"
#include <cstdlib>

static juce::String& testHomePath()
{
    static juce::String path;
    return path;
}

void XTestEnvironment::useTemporaryHome()
{
    char pattern[] = "/tmp/starharbor-test-XXXXXX";
    if (char* dir = ::mkdtemp (pattern))
    {
        testHomePath() = dir;
        ::setenv ("HOME", dir, 1);
        ::unsetenv ("XDG_CONFIG_HOME");
    }
}

juce::File XTestEnvironment::home()
{
    return juce::File (testHomePath());
}

void XTestEnvironment::SetUp()
{
    juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void XTestEnvironment::TearDown()
{
    juce.reset();
    if (testHomePath().isNotEmpty() && ::getenv ("STARHARBOR_KEEP_TEST_HOME") == nullptr)
        juce::File (testHomePath()).deleteRecursively();
}

void XpumpMessageLoop (int milliseconds)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        mm->runDispatchLoopUntil (5);
}

bool XpumpMessageLoopUntil (std::function<bool()> condition, int timeoutMilliseconds)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        mm->runDispatchLoopUntil (5);
    }
    return true;
}
