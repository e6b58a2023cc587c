#pragma once
#include "foundation/XJuceHeaders.h"

// Runs an outside tool for a test and returns what it wrote to stdout (bytes as they are).
// exitCode receives the tool's exit code (-1 when it could not be started).
juce::MemoryBlock XrunProcess (const juce::StringArray& arguments, int& exitCode, int timeoutMs = 60000);

// Debian's own Python (with Debian's python3 packages), not one from the PATH.
inline juce::String XdebianPython() { return "/usr/bin/python3"; }
