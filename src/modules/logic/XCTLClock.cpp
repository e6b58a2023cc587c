/*
 * Supplies the default XCTLClock: a process-wide steady_clock reading in milliseconds, held in a
 * function-local static created on first use.
 */
#include "modules/logic/XCTLClock.h"
#include <chrono>

namespace
{
    class XCTLMonotonicClock : public XCTLClock
    {
    public:
        juce::int64 XgetMilliseconds() override
        {
            using namespace std::chrono;
            return (juce::int64) duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
        }
    };
}

XCTLClock& XCTLClock::XgetMonotonicClock()
{
    static XCTLMonotonicClock clock;
    return clock;
}
