#pragma once
#include "foundation/XJuceHeaders.h"
#include <sys/types.h>

// A program run for a test with its standard output collected on a thread (standard error is
// dropped) and, when asked for, lines written to its standard input. Ended with SIGTERM by stop()
// or by the destructor.
class XOutputProcess : private juce::Thread
{
public:
    XOutputProcess();
    ~XOutputProcess() override;

    // withInput: its standard input is a pipe that send() writes to (else it has none: EOF).
    bool start (const juce::StringArray& arguments, bool withInput = false);
    // Writes a line (a newline is added) to its standard input; false when it cannot.
    bool send (const juce::String& line);
    // SIGTERM, then its exit code once it ended; -1 when it did not end normally within 10 s
    // (it is then killed).
    int stop();
    bool isRunning() const { return pid > 0; }

    juce::String output() const;
    // Waits until the output holds the text the given number of times.
    bool waitForOutput (const juce::String& text, int timeoutMs, int times = 1) const;
    int countInOutput (const juce::String& text) const;

private:
    void run() override;

    pid_t pid = -1;
    int outFd = -1;
    int inFd = -1;
    int exitCode = -1;
    juce::CriticalSection lock;
    juce::String text;
};
