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

    // Routes failed assertions into the test run: each fails the running test (from any
    // thread); one outside a test (set-up, tear-down, exit) is printed and counted.
    static void installAssertionHandler();
    // Failed assertions heard outside a test.
    static int assertionsOutsideTests();

    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

// While alive, failed assertions in the framework source file of the given name (for example
// "juce_XmlElement.cpp", whose parser asserts on element names that are no XML names but keeps
// them, as older files have) are counted instead of failing the test. One at a time.
class XTolerateFrameworkAssertions
{
public:
    explicit XTolerateFrameworkAssertions (const char* fileName);
    ~XTolerateFrameworkAssertions();
    // Assertions tolerated so far by this object.
    int count() const;

    JUCE_DECLARE_NON_COPYABLE (XTolerateFrameworkAssertions)
};

// Runs the JUCE message loop of the calling (message) thread for the given time, so that
// asynchronous messages, change broadcasts and timers are delivered.
void XpumpMessageLoop (int milliseconds);

// Pumps the message loop until the condition holds or the time is up; returns the condition.
bool XpumpMessageLoopUntil (std::function<bool()> condition, int timeoutMilliseconds);

// Runs the message loop until every message posted to it before the call has been delivered
// (the queue is first in, first out): asynchronous broadcasts, change messages and calls made
// so far have reached their listeners when it returns. Each further round also delivers what
// the previous round's messages posted in turn. A failure is recorded if the queue stalls.
void XdeliverPostedMessages (int rounds = 1);

// Starts a one-shot timer of the given interval and runs the message loop until it fires:
// by then every timer that fell due sooner has fired too. For "nothing came" checks on
// timer-driven work, with an interval above that work's own.
void XrunUntilTimersDueWithin (int milliseconds);

// Waits, without running the message loop, until the condition holds or the time is up;
// returns the condition. For events that other threads bring about.
bool XwaitUntil (std::function<bool()> condition, int timeoutMilliseconds);
