#include "live/XPeriodicReRead.h"
#include "foundation/XSystemSetting.h"
#include <cstdlib>

namespace
{
    int xperiodSetting()
    {
        XSystemSetting::XguardInitialized();
        return XSystemSetting::C_Singleton.dspPeriodicRead;
    }

    // Offset restarts use when the re-read is off.
    constexpr int C_idlePeriod = 60;
}

XPeriodicReRead::XPeriodicReRead() : random (juce::Time::currentTimeMillis())
{
    const int period = xperiodSetting();
    counter = period > 0 ? -(std::abs (random.nextInt()) % period) : 0;
}

void XPeriodicReRead::xrestart (int period)
{
    if (counter.load() > 0)
        counter = -(std::abs (random.nextInt()) % period);
}

bool XPeriodicReRead::Xtick (bool deviceOnline)
{
    const int period = xperiodSetting();
    if (period <= 0)
    {
        xrestart (C_idlePeriod);
        return false;
    }
    if (! deviceOnline)
    {
        xrestart (period);
        return false;
    }
    if (counter.fetch_add (1) <= period)
        return false;
    counter = 0;
    return true;
}
