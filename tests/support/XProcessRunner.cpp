#include "support/XProcessRunner.h"

juce::MemoryBlock XrunProcess (const juce::StringArray& arguments, int& exitCode, int timeoutMs)
{
    juce::MemoryBlock output;
    exitCode = -1;
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut))
        return output;

    // Reads until the tool closes its output.
    char buffer[8192];
    for (;;)
    {
        const int got = process.readProcessOutput (buffer, (int) sizeof (buffer));
        if (got <= 0)
            break;
        output.append (buffer, (size_t) got);
    }

    // isRunning() reaps the child once and keeps its exit code; a later call would lose it.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (process.isRunning())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            process.kill();
            return output;
        }
        juce::Thread::sleep (2);
    }
    exitCode = (int) process.getExitCode();
    return output;
}
