/*
 * Checks how a periodic re-read counter schedules its first and later reads from a starting
 * offset, and how going offline or switching the period off restarts it. The fixture swaps the
 * random offset source for one that returns C_offset and records the period it was asked for;
 * TearDown restores the random source and a period of 0.
 */
#include "live/LiveTestSupport.h"
#include "live/XPeriodicReRead.h"

namespace xperiodicrereadtest
{

using namespace livetest;

namespace
{
    int C_offset = 0;
    int C_lastPeriod = 0;

    int xfixedOffset (int period)
    {
        // Recorded so tests can check which period an offset was drawn for.
        C_lastPeriod = period;
        return C_offset;
    }

    class XPeriodicReReadTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XPeriodicReRead::XsetOffsetSource (&xfixedOffset);
        }
        void TearDown() override
        {
            XPeriodicReRead::XsetOffsetSource (nullptr);
            // The period is a global setting, so it is reset to keep it from leaking into later
            // tests.
            XSystemSetting::C_Singleton.dspPeriodicRead = 0;
            LiveTest::TearDown();
        }

        // Ticks until the first re-read is due (at most limit).
        static int xticksToFirstRead (XPeriodicReRead& reRead, int limit = 1000)
        {
            // Every tick is online; -1 means no read was due within limit ticks.
            for (int n = 1; n <= limit; ++n)
                if (reRead.Xtick (true))
                    return n;
            return -1;
        }
    };
}

TEST_F (XPeriodicReReadTest, TheStartingOffsetDelaysTheFirstReRead)
{
    struct Case { int period, offset, ticks; };
    // A read is due on the tick after the counter passes the period; later ones every period + 2.
    const Case cases[] = { { 10, 0, 12 }, { 10, 9, 21 }, { 1, 0, 3 }, { 10, 25, 21 }, { 10, -4, 12 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.period) + "/" + juce::String (c.offset));
        XSystemSetting::C_Singleton.dspPeriodicRead = c.period;
        C_offset = c.offset;
        XPeriodicReRead reRead;
        EXPECT_EQ (C_lastPeriod, c.period);
        EXPECT_EQ (xticksToFirstRead (reRead), c.ticks);
        // After its first read the same object needs period + 2 more ticks.
        EXPECT_EQ (xticksToFirstRead (reRead), c.period + 2);
    }
}

TEST_F (XPeriodicReReadTest, OfflineOrSwitchedOffRestartsBelowZero)
{
    XSystemSetting::C_Singleton.dspPeriodicRead = 10;
    C_offset = 3;
    XPeriodicReRead reRead;
    for (int n = 0; n < 5; ++n)
        EXPECT_FALSE (reRead.Xtick (true));
    // The counter starts at -3 and each online tick adds 1: -3 + 5 = 2.
    EXPECT_EQ (reRead.XgetCounter(), 2);

    // Offline: no read, the counter starts again at the offset and stays there.
    C_offset = 7;
    for (int n = 0; n < 30; ++n)
        EXPECT_FALSE (reRead.Xtick (false));
    EXPECT_EQ (reRead.XgetCounter(), -7);
    EXPECT_EQ (C_lastPeriod, 10);

    // Switched off: offsets come from the idle period.
    for (int n = 0; n < 10; ++n)
        EXPECT_FALSE (reRead.Xtick (true));
    // Back online it climbs from -7: -7 + 10 = 3.
    EXPECT_EQ (reRead.XgetCounter(), 3);
    XSystemSetting::C_Singleton.dspPeriodicRead = 0;
    C_offset = 50;
    for (int n = 0; n < 30; ++n)
        EXPECT_FALSE (reRead.Xtick (true));
    EXPECT_EQ (reRead.XgetCounter(), -50);
    // With period 0 each tick restarts at an offset drawn for period 60, so 50 is kept as given.
    EXPECT_EQ (C_lastPeriod, 60);
}

TEST_F (XPeriodicReReadTest, RandomOffsetsStayWithinThePeriod)
{
    XPeriodicReRead::XsetOffsetSource (nullptr);
    for (const int period : { 1, 2, 7, 1000 })
    {
        XSystemSetting::C_Singleton.dspPeriodicRead = period;
        for (int n = 0; n < 200; ++n)
        {
            XPeriodicReRead reRead;
            // The counter lies in (-period, 0], so period 1 always starts at 0.
            EXPECT_LE (reRead.XgetCounter(), 0);
            EXPECT_GT (reRead.XgetCounter(), -period);
        }
    }
}

} // namespace xperiodicrereadtest
