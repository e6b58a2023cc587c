#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"

const juce::String XLogger::C_logName[6] = { "NONE   ", "ERROR  ", "WARNING", "INFO   ", "DEBUG  ", "TUNING " };
juce::File* XLogger::C_logFilePtr = nullptr;

namespace
{
    // Serialises concurrent writers so that lines never interleave.
    juce::CriticalSection& logLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    // Every LF not already preceded by CR becomes CR LF (one pass over the UTF-8 bytes).
    juce::String toCrLf (const juce::String& line)
    {
        const char* bytes = line.toRawUTF8();
        std::string out;
        out.reserve (line.getNumBytesAsUTF8() + 8);
        char previous = 0;
        for (const char* p = bytes; *p != 0; ++p)
        {
            if (*p == '\n' && previous != '\r')
                out.push_back ('\r');
            out.push_back (*p);
            previous = *p;
        }
        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }
}

void XLogger::Xlog (XLogLevel level, const char* text)
{
    Xlog (level, juce::String (juce::CharPointer_UTF8 (text != nullptr ? text : "")));
}

void XLogger::Xlog (XLogLevel level, const juce::String& text)
{
    if ((int) level > 1 || (int) level < 0)
        return;
    XSystemSetting::XguardInitialized();
    if (! XSystemSetting::C_Singleton.logToFile)
        return;

    const juce::ScopedLock sl (logLock());
    xcheckLogFile();
    if (C_logFilePtr == nullptr)
        return;

    juce::String line;
    line << XUtility::XgetCurrentTimeStamp() << " *" << C_logName[(int) level] << "* " << text << "\n";

    juce::FileOutputStream out (*C_logFilePtr, 16384);
    if (! out.openedOk())
        return;
    out.writeText (toCrLf (line), false, false, nullptr);
    out.flush();
}

void XLogger::xcheckLogFile()
{
    if (C_logFilePtr != nullptr)
        return;
    XSystemSetting::XguardInitialized();
    if (! XSystemSetting::C_Singleton.logToFile)
        return;
    // Before the start-up has fixed the data folder there is no place for the log.
    if (XSystemSetting::C_Singleton.dataFolder.isEmpty())
        return;

    C_logFilePtr = new juce::File (XSystemSetting::C_Singleton.dataFolder + "/" + "OrvaneSystem.log");
    if (C_logFilePtr->exists())
        C_logFilePtr->deleteFile();
    C_logFilePtr->create();
}
