#include "support/XProcessRunner.h"

juce::MemoryBlock XrunProcess (const juce::StringArray& arguments, int& exitCode, int timeoutMs)
{
    juce::MemoryBlock output;
    exitCode = -1;
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut))
        return output;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    char buffer[8192];
    for (;;)
    {
        const int got = process.readProcessOutput (buffer, (int) sizeof (buffer));
        if (got > 0)
        {
            output.append (buffer, (size_t) got);
            continue;
        }
        if (! process.isRunning() || juce::Time::getMillisecondCounter() > deadline)
            break;
        juce::Thread::sleep (2);
    }
    if (process.waitForProcessToFinish (juce::jmax (0, (int) (deadline - juce::Time::getMillisecondCounter()))))
        exitCode = (int) process.getExitCode();
    else
        process.kill();
    return output;
}
