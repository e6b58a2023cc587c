#pragma once
#include <gtest/gtest.h>
#include "foundation/XJuceHeaders.h"

// Per-process test environment: a private HOME (so the data folder is a temporary one)
// and a JUCE message manager for the whole run.
class XTestEnvironment : public ::testing::Environment
{
public:
    // Points HOME at a fresh temporary folder; called before anything reads it.
    static void useTemporaryHome();
    // The temporary HOME of this process.
    static juce::File home();

    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

// Runs the JUCE message loop of the calling (message) thread for the given time, so that
// asynchronous messages, change broadcasts and timers are delivered.
void XpumpMessageLoop (int milliseconds);

// Pumps the message loop until the condition holds or the time is up; returns the condition.
bool XpumpMessageLoopUntil (std::function<bool()> condition, int timeoutMilliseconds);

// Waits, without running the message loop, until the condition holds or the time is up;
// returns the condition. For events that other threads bring about.
bool XwaitUntil (std::function<bool()> condition, int timeoutMilliseconds);
