#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

const juce::String XLogger::C_logName[6] = { "NONE   ", "ERROR  ", "WARNING", "INFO   ", "DEBUG  ", "TUNING " };
juce::File* XLogger::C_logFilePtr = nullptr;

namespace
{
    // The log file, open for appending for the life of the process. It is opened anew when the
    // log's path changes or the file at that path is no longer the one open (deleted or
    // replaced), so that each line lands where a write by the file's name would put it.
    class OpenLogFile
    {
    public:
        // Serialises writers so that lines never interleave; held only for the write itself.
        juce::CriticalSection lock;

        // Writes the whole line and hands it to the system at once. Under the lock.
        void Xwrite (const juce::File& file, const std::string& line)
        {
            if (! xopenFor (file))
                return;
            for (size_t written = 0; written < line.size();)
            {
                const auto n = ::write (handle, line.data() + written, line.size() - written);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return;
                written += (size_t) n;
            }
        }

    private:
        bool xopenFor (const juce::File& file)
        {
            const auto path = file.getFullPathName();
            struct stat atPath {};
            const bool exists = ::stat (path.toRawUTF8(), &atPath) == 0;
            if (handle >= 0 && path == openPath && exists && atPath.st_dev == device && atPath.st_ino == inode)
                return true;

            if (handle >= 0)
                ::close (handle);
            handle = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            struct stat opened {};
            if (handle < 0 || ::fstat (handle, &opened) != 0)
            {
                if (handle >= 0)
                    ::close (handle);
                handle = -1;
                openPath.clear();
                return false;
            }
            openPath = path;
            device = opened.st_dev;
            inode = opened.st_ino;
            return true;
        }

        int handle = -1;
        juce::String openPath;
        dev_t device = 0;
        ino_t inode = 0;
    };

    // Never destroyed: a thread may still log while the process exits.
    OpenLogFile& logFile()
    {
        static auto* file = new OpenLogFile();
        return *file;
    }

    // The UTF-8 bytes of the text, every LF not already preceded by CR made CR LF.
    std::string toCrLf (const juce::String& text)
    {
        const char* bytes = text.toRawUTF8();
        std::string out;
        out.reserve (text.getNumBytesAsUTF8() + 8);
        char previous = 0;
        for (const char* p = bytes; *p != 0; ++p)
        {
            if (*p == '\n' && previous != '\r')
                out.push_back ('\r');
            out.push_back (*p);
            previous = *p;
        }
        return out;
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

    // Everything after the time stamp is made before the lock is taken; the stamp is taken
    // under it, so that the stamps of the file's lines run in order.
    juce::String rest;
    rest << " *" << C_logName[(int) level] << "* " << text << "\n";
    const auto restBytes = toCrLf (rest);

    auto& file = logFile();
    const juce::ScopedLock sl (file.lock);
    xcheckLogFile();
    if (C_logFilePtr == nullptr)
        return;
    std::string line (XUtility::XgetCurrentTimeStamp().toRawUTF8());
    line += restBytes;
    file.Xwrite (*C_logFilePtr, line);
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
