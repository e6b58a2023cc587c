#pragma once
#include "controls/ControlTestSupport.h"
#include "live/LiveTestSupport.h"

namespace controltest
{
    // Controls on the parameter proxies of the manager: the live test frame (pool, manager and
    // network singletons gone after each test) with the control definitions and the log.
    class ControlLiveTest : public livetest::LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            log = std::make_unique<LogCapture>();
            loadControlDefinitions();
        }

        std::unique_ptr<LogCapture> log;
    };
}
