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

void XUtility::XdumpBuffer (juce::String label, const void* data, unsigned size)
{
    if (data == nullptr)
        return;
    auto* bytes = static_cast<const juce::uint8*> (data);
    juce::String text (label);
    text.preallocateBytes ((size_t) size * 3 + (size_t) label.getNumBytesAsUTF8() + 1);
    for (unsigned n = 0; n < size; ++n)
        text << juce::String::toHexString ((int) bytes[n]).paddedLeft ('0', 2) << " ";
    juce::ignoreUnused (text);
}
