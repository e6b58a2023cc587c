#include "foundation/XUtility.h"
#include <sys/time.h>
#include <ctime>

juce::String XUtility::XgetCurrentTimeStamp()
{
    struct timeval tv {};
    ::gettimeofday (&tv, nullptr);
    const long long ms = (long long) tv.tv_sec * 1000 + tv.tv_usec / 1000;
    const time_t seconds = (time_t) (ms / 1000);

    struct tm local {};
    if (::localtime_r (&seconds, &local) == nullptr)
    {
        local = {};
        local.tm_year = 0;
    }
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%4d-%02d-%02d %02d:%02d:%02d.%03d",
                   local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   (int) ((ms / 1000) % 60), (int) (ms % 1000));
    return buffer;
}
