#pragma once
#include "foundation/XJuceHeaders.h"

// Level of a log line; only NONE and ERROR reach the file.
enum XLogLevel
{
    XLOG_NONE = 0,
    XLOG_ERROR = 1,
    XLOG_WARNING = 2,
    XLOG_INFO = 3,
    XLOG_DEBUG = 4,
    XLOG_TUNING = 5
};

// The system's one log: "OrvaneSystem.log" in the data folder, written only when the
// LOG_TO_FILE setting is on, emptied by the first written line of a run. The file stays open;
// each line is handed to the system whole as it is logged, so a crash loses none of them.
class XLogger
{
public:
    static void Xlog (XLogLevel level, const char* text);
    static void Xlog (XLogLevel level, const juce::String& text);

    // Names of the six levels, seven characters each.
    static const juce::String C_logName[6];
    // Path of the log file; null until the first written line of the run. A line goes to the
    // file this names when it is written, whatever file was open before.
    static juce::File* C_logFilePtr;

private:
    static void xcheckLogFile();
};
