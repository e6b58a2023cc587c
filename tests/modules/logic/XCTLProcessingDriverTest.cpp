/*
 * Tests of `XCTLProcessingDriver`: loading a set of modules joined by numbered buffers, ordering
 * them so feeders run first, refusing bad buffer numbers and loops with no feedback module,
 * scheduling passes on a fake clock or its own thread, routing network writes by target string,
 * and handing live parameters to bound IO modules for a run. Each test builds its modules in
 * `Modules`, loads them with `XloadModules`, then calls `XstartProcessing` before any pass runs.
 * Reports from the passes are gathered by `ReportCollector` and compared as "target=text" rows
 * built by `rowOf`.
 */
#include "modules/logic/LogicModuleTestSupport.h"
#include "support/XLogicModuleSet.h"
#include "modules/logic/XCTLProcessingDriver.h"
#include "modules/logic/XCTLFeedbackModuleKinds.h"
#include "modules/logic/XCTLIOModuleKinds.h"
#include "modules/logic/XCTLLogicGateModules.h"
#include "modules/logic/XCTLLogicPulseModules.h"
#include "modules/logic/XCTLStoreModuleKinds.h"
#include "containers/XControlSchematicContainer.h"
#include "ids/XDSPVelmarParameterID.h"

namespace xctlprocessingdrivertest
{

using namespace logictest;

namespace
{
    // The modules of a test schematic with typed access.
    class Modules : public XLogicModuleSet
    {
    public:
        // Adds a module through the set and casts it to the requested kind. A wrong `Kind` makes
        // the reference `dynamic_cast` throw `std::bad_cast`.
        template <class Kind = XCTLCompilableComponent>
        Kind& add (VelmarObjectID id, juce::uint16 componentID, std::vector<juce::int32> inputs, std::vector<juce::int32> outputs,
                   int inputGroups = -1)
        {
            auto* module = XaddModule (id, componentID, inputs, outputs, inputGroups);
            EXPECT_NE (module, nullptr) << id;
            return dynamic_cast<Kind&> (*module);
        }
        // Hands a module built outside the set to the set and returns it typed.
        template <class Kind>
        Kind& adopt (Kind* module)
        {
            XadoptModule (module);
            return *module;
        }
    };

    // Collects what the passes reported, as "target=text" rows.
    class ReportCollector : public XCTLProcessReportListener
    {
    public:
        // Locks, because reports can come from the driver's own thread (see the thread test).
        // Pairs `targets[k]` with `texts[k]`.
        void XprocessReportHandler (const juce::StringArray& targets, const juce::StringArray& texts) override
        {
            const juce::ScopedLock sl (lock);
            for (int k = 0; k < targets.size(); ++k)
                rows.push_back ((targets[k] + "=" + texts[k]).toStdString());
        }
        Rows take()
        {
            const juce::ScopedLock sl (lock);
            // `std::exchange` empties the list under the same lock, so each report is returned by
            // one `take` only.
            return std::exchange (rows, {});
        }

        juce::CriticalSection lock;
        Rows rows;
    };

    // A module that never clears its request flag.
    class StuckModule : public XCTLCompilableComponent
    {
    public:
        // Counts calls and never clears its request, so the module keeps asking for processing
        // after every pass.
        void XprocessControlModule (juce::var**, bool*, bool*, int, juce::Array<juce::String*>&, juce::StringArray&) override
        {
            ++calls;
        }
        int calls = 0;
    };

    // For example, `rowOf ("NOT____C", 2, 9, 0, 1, "0")` gives "/CTL/NOT____C/2/9/0/0/1=0".
    std::string rowOf (const char* name, int componentID, int moduleType, int channel, int parameter, const char* text)
    {
        return "/CTL/" + std::string (name) + "/" + std::to_string (componentID) + "/" + std::to_string (moduleType) + "/"
             + std::to_string (channel) + "/0/" + std::to_string (parameter) + "=" + text;
    }

    // Always online, with a device value of 500. Under a 0..1000 to 0..100 scaling it reads as 50.
    class TestLiveParameter : public XCTLLiveParameter
    {
    public:
        bool XisOnline() override { return true; }
        bool XhasDeviceValue() override { return true; }
        juce::var XgetValue() override { return 500; }
        bool XupdateNetwork (const juce::var&, bool) override { return true; }
    };

    class TestLiveParameterSource : public XCTLLiveParameterSource
    {
    public:
        // Records every module that asks, so a test can check that only bound modules did.
        std::shared_ptr<XCTLLiveParameter> XobtainLiveParameter (XCTLModuleComponent& module, XDSPParameterID&) override
        {
            asked.add (&module);
            return std::make_shared<TestLiveParameter>();
        }
        juce::Array<XCTLModuleComponent*> asked;
    };
}

class XCTLProcessingDriverTest : public LogicModuleTest
{
protected:
    // Declared before the driver, which lets go of them first.
    Modules m;
    XFakeCTLClock clock;
    XCTLProcessingDriver driver;
    ReportCollector reports;

    void SetUp() override
    {
        LogicModuleTest::SetUp();
        // With the fake clock, time moves only when a test sets `clock.now`.
        driver.XsetClock (&clock);
        driver.XaddReportListener (&reports);
    }
    void TearDown() override
    {
        driver.XunloadModules();
    }
};

TEST_F (XCTLProcessingDriverTest, FeedersComeFirstWhateverTheSchematicOrder)
{
    // Added in reverse of signal order: `second` reads buffer 11, which `first` writes, and
    // `first` reads buffer 10, which `source` writes.
    auto& second = m.add (C_not, 3, { 11 }, { 12 });
    auto& first = m.add (C_not, 2, { 10 }, { 11 });
    auto& source = m.add<XCTLLFB____CComponent> (C_logicFeedback, 1, { 0 }, { 10 });
    source.XsetCurrentValue (0, 0, 0, 2, true);
    ASSERT_TRUE (driver.XloadModules (m.modules, 0));
    EXPECT_EQ (driver.XgetProcessingOrder(), (juce::Array<XCTLCompilableComponent*> { &source, &first, &second }));
    // The highest buffer used is 12, so buffers 0 to 12 make 13.
    EXPECT_EQ (driver.XgetNumBuffers(), 13);

    ASSERT_TRUE (driver.XstartProcessing());
    driver.XrunPass();
    // One pass carries the feedback's initial value through both inverters.
    EXPECT_EQ (reports.take(), (Rows { rowOf ("NOT____C", 2, 9, 0, 0, "1"), rowOf ("NOT____C", 2, 9, 0, 1, "0"),
                                       rowOf ("NOT____C", 3, 9, 0, 1, "1") }));
    EXPECT_TRUE ((bool) driver.XgetBufferValue (12));
    // The changed flags were cleared: nothing is processed again.
    driver.XrunPass();
    EXPECT_EQ (reports.take(), Rows {});
}

// The feedback module passes its input on one pass later, so buffer 20 flips once per pass.
TEST_F (XCTLProcessingDriverTest, ALoopThroughAFeedbackModuleTakesOnePassPerStep)
{
    m.add (C_not, 2, { 20 }, { 21 });
    m.add (C_logicFeedback, 1, { 21 }, { 20 });
    ASSERT_TRUE (driver.XloadModules (m.modules, 0));
    ASSERT_TRUE (driver.XstartProcessing());
    std::string seen;
    for (int pass = 0; pass < 6; ++pass)
    {
        driver.XrunPass();
        seen += (bool) driver.XgetBufferValue (20) ? "1" : "0";
    }
    EXPECT_EQ (seen, "010101");
}

TEST_F (XCTLProcessingDriverTest, BadBufferNumbersAndLoopsWithoutFeedbackAreRefused)
{
    struct Case
    {
        const char* title;
        std::function<void (Modules&)> build;
        juce::int32 maxIOBuffer;
        const char* logged;
    };
    // A `maxIOBuffer` of 0 has the limit come from the modules themselves. A nonzero value is
    // checked as given.
    const Case cases[] = {
        { "negative input", [] (Modules& modules) { modules.add (C_not, 1, { -1 }, { 2 }); }, 0, "IN_BUF_0 = -1" },
        { "output past 0xFFF3", [] (Modules& modules) { modules.add (C_not, 1, { 1 }, { 0xFFF4 }); }, 0, "OUT_BUF_0 = 65524" },
        { "an entry beyond the points", [] (Modules& modules) { modules.add (C_not, 1, { 1 }, { 2 }).inputBuffers[63] = 0x7fffffff; },
          0, "IN_BUF_63" },
        { "MAX_IO_BUF", [] (Modules& modules) { modules.add (C_not, 1, { 1 }, { 2 }); }, 0x10000, "MAX_IO_BUF 65536" },
        { "two inverters in a loop", [] (Modules& modules) { modules.add (C_not, 1, { 1 }, { 2 }); modules.add (C_not, 2, { 2 }, { 1 }); },
          0, "signal loop through no feedback module, among: NOT____C/1" },
        { "a module feeding itself", [] (Modules& modules) { modules.add (C_and, 5, { 3, 4 }, { 4 }); }, 0, "AND____C/5" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        Modules refused;
        c.build (refused);
        const int before = countLog ("Schematic refused");
        EXPECT_FALSE (driver.XloadModules (refused.modules, c.maxIOBuffer));
        EXPECT_EQ (countLog ("Schematic refused"), before + 1);
        EXPECT_EQ (countLog (c.logged), 1);
        EXPECT_EQ (driver.XgetNumBuffers(), 0);
        EXPECT_FALSE (driver.XstartProcessing());
        // A refused load leaves no request listener on the module, so the driver holds nothing
        // from it.
        EXPECT_EQ (refused.modules.getFirst()->XgetNumProcessRequestListeners(), 0);
    }

    Modules highest;
    // 0xFFF3 is the highest buffer accepted, giving 0xFFF4 buffers.
    highest.add (C_not, 1, { 0xFFF3 }, { 1 });
    EXPECT_TRUE (driver.XloadModules (highest.modules, 0xFFF3));
    EXPECT_EQ (driver.XgetNumBuffers(), 0xFFF4);
    driver.XunloadModules();
}

TEST_F (XCTLProcessingDriverTest, ModulesThatAlwaysWantProcessingCauseNoPassesOfTheirOwn)
{
    m.add (C_numericIO, 1, { 0 }, { 1 });
    auto& timer = m.add (C_timer, 2, {}, { 2 });
    timer.XsetCurrentValue (0, 255, 0, 1, true);
    timer.XsetCurrentValue (0, 255, 0, 2, 200);
    auto* stuck = &m.adopt (new StuckModule());

    // With the pass period at 50, ticks 1 to 500 reach the period at 50, 100 and so on up to 500.
    // That is 10 more passes, on top of the start's 1.
    driver.XsetPassPeriod (50);
    ASSERT_TRUE (driver.XloadModules (m.modules, 0));
    ASSERT_TRUE (driver.XstartProcessing());
    // The start asks for one pass; the clock standing still gives no more.
    for (int n = 0; n < 1000; ++n)
        driver.XserviceOnce();
    EXPECT_EQ (driver.XgetPassCount(), 1);
    EXPECT_TRUE (stuck->XisProcessRequested());

    // One pass per period over 500 ms of fake ticks, 1 ms apart.
    for (int t = 1; t <= 500; ++t)
    {
        clock.now = t;
        driver.XserviceOnce();
        // The second call in the same tick must not start another pass.
        driver.XserviceOnce();
    }
    EXPECT_EQ (driver.XgetPassCount(), 11);
    EXPECT_EQ (stuck->calls, 11);
    // The timer fired on those passes.
    EXPECT_FALSE (reports.take().empty());

    // A request gives exactly one more.
    driver.XprocessRequestHandler();
    driver.XserviceOnce();
    driver.XserviceOnce();
    EXPECT_EQ (driver.XgetPassCount(), 12);
}

TEST_F (XCTLProcessingDriverTest, NetworkWritesReachTheModuleNamedByTheirTarget)
{
    auto& flipFlop = m.add<XCTLLFLIPF_CComponent> (C_flipFlop, 7, { 1, 2, 3 }, { 4 });
    auto& store = m.add<XCTLLSTORE_CComponent> (C_logicStore, 8, { 5, 6 }, { 7, 8 }, 2);
    auto& otherFlipFlop = m.add<XCTLLFLIPF_CComponent> (C_flipFlop, 9, { 0, 0, 0 }, { 0 });
    ASSERT_TRUE (driver.XloadModules (m.modules, 0));
    ASSERT_TRUE (driver.XstartProcessing());
    // Serves the start's pass first, so `passes` counts only what the writes cause.
    driver.XserviceOnce();
    const auto passes = driver.XgetPassCount();

    struct Write { const char* target; const char* text; bool routed; };
    // Targets read "/CTL/name/componentID/type/channel/0/parameter". Name and ID must match one
    // loaded module. A wrong prefix, a missing field, channel 256 or a leading zero in the ID is
    // refused.
    const Write writes[] = {
        { "/CTL/LFLIPF_C/7/5/255/0/4", "1", true },
        { "/CTL/LSTORE_C/8/5/1/0/2", "1", true },
        { "/CTL/LFLIPF_C/8/5/255/0/4", "1", false },
        { "/CTL/LSTORE_C/7/5/1/0/2", "1", false },
        { "/DSP/LFLIPF_C/9/5/255/0/4", "1", false },
        { "/CTL/LFLIPF_C/9/5/255/0", "1", false },
        { "/CTL/LFLIPF_C/9/5/256/0/4", "1", false },
        { "/CTL/LFLIPF_C/09/5/255/0/4", "1", false },
        { "", "1", false },
    };
    int refused = 0;
    for (const auto& w : writes)
    {
        SCOPED_TRACE (w.target);
        EXPECT_EQ (driver.XwriteTarget (w.target, w.text), w.routed);
        refused += w.routed ? 0 : 1;
    }
    // Each refused write is logged once.
    EXPECT_EQ (countLog ("XCTLProcessingDriver::XwriteTarget: No logic module for target"), refused);
    EXPECT_TRUE (flipFlop.XgetState());
    // Near-miss targets naming flip-flop 9 never reach it.
    EXPECT_FALSE (otherFlipFlop.XgetState());
    EXPECT_FALSE (store.XgetStoredValue (0));
    EXPECT_TRUE (store.XgetStoredValue (1));
    // The routed writes asked for a pass.
    EXPECT_TRUE (driver.XserviceOnce());
    EXPECT_EQ (driver.XgetPassCount(), passes + 1);
}

TEST_F (XCTLProcessingDriverTest, TheDriversThreadRunsAPassSoonAfterARequest)
{
    driver.XsetClock (nullptr);
    // With an hour-long period, any pass after the first can only come from a request.
    driver.XsetPassPeriod (3600 * 1000);
    m.add (C_flipFlop, 7, { 1, 2, 3 }, { 4 });
    ASSERT_TRUE (driver.XloadModules (m.modules, 0));
    ASSERT_TRUE (driver.XstartProcessing());
    driver.XstartThread();
    const auto waitForPasses = [this] (juce::int64 count)
    {
        // Polls for at most 3000 × 10 ms, 30 s in total.
        for (int n = 0; n < 3000 && driver.XgetPassCount() < count; ++n)
            juce::Thread::sleep (10);
        return driver.XgetPassCount() >= count;
    };
    EXPECT_TRUE (waitForPasses (1));
    EXPECT_TRUE (driver.XwriteTarget ("/CTL/LFLIPF_C/7/5/255/0/4", "1"));
    EXPECT_TRUE (waitForPasses (2));
    driver.XstopThread();
}

TEST_F (XCTLProcessingDriverTest, BoundIOModulesGetTheirLiveParameterForTheRun)
{
    TestLiveParameterSource source;
    driver.XsetLiveParameterSource (&source);
    auto& bound = m.add<XCTLNumericIOModuleComponent> (C_numericIO, 1, { 0 }, { 1 });
    bound.binding = std::make_unique<XDSPVelmarParameterID>();
    bound.uiMax = 100;
    bound.uiMin = 0;
    bound.dspMax = 1000;
    bound.dspMin = 0;
    auto& unbound = m.add<XCTLNumericIOModuleComponent> (C_numericIO, 2, { 0 }, { 2 });
    ASSERT_TRUE (driver.XloadModules (m.modules, 0));

    ASSERT_TRUE (driver.XstartProcessing());
    // Only the module with a binding is asked for a live parameter.
    EXPECT_EQ (source.asked, juce::Array<XCTLModuleComponent*> { &bound });
    EXPECT_NE (bound.XgetLiveParameter(), nullptr);
    EXPECT_EQ (unbound.XgetLiveParameter(), nullptr);
    driver.XrunPass();
    // The device value of 500 on the 0..1000 scale becomes 50 on the module's 0..100 scale.
    EXPECT_EQ (reports.take(), Rows { rowOf ("NIN____C", 1, 9, 255, 0, "50") });
    EXPECT_EQ ((double) driver.XgetBufferValue (1), 50.0);

    driver.XstopProcessing();
    // Stopping takes the live parameter back from the module.
    EXPECT_EQ (bound.XgetLiveParameter(), nullptr);
}

TEST_F (XCTLProcessingDriverTest, ASchematicLoadedFromItsElementRuns)
{
    XloadLogicModuleDefinitions();
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (130022, nullptr, nullptr));
    auto* schematic = dynamic_cast<XControlSchematicContainer*> (object.get());
    ASSERT_NE (schematic, nullptr);
    const auto element = juce::parseXML (
        "<CTL_SCHEMATIC DEF_ID=\"130022\" MAX_IO_BUF=\"40\">"
        "<COMPONENT DEF_ID=\"800102\" COMP_ID=\"4\" NUM_IN_IO=\"1\" NUM_OUT_IO=\"1\" NUM_IN=\"1\" NUM_OUT=\"1\" IN_BUF_0=\"31\" OUT_BUF_0=\"32\"/>"
        "<COMPONENT DEF_ID=\"800600\" COMP_ID=\"3\" NUM_IN_IO=\"1\" NUM_OUT_IO=\"1\" NUM_IN=\"1\" NUM_OUT=\"1\" OUT_BUF_0=\"31\"/>"
        "</CTL_SCHEMATIC>");
    ASSERT_TRUE (schematic->XloadXML (element.get()));
    ASSERT_EQ (schematic->children.size(), 2);

    ASSERT_TRUE (driver.XloadSchematic (*schematic));
    // `MAX_IO_BUF` of 40 gives buffers 0 to 40.
    EXPECT_EQ (driver.XgetNumBuffers(), 41);
    ASSERT_EQ (driver.XgetProcessingOrder().size(), 2);
    // Component 3 writes buffer 31, which component 4 reads, so it runs first although the element
    // lists it second.
    EXPECT_EQ (driver.XgetProcessingOrder()[0]->componentID, 3);
    ASSERT_TRUE (driver.XstartProcessing());
    driver.XrunPass();
    EXPECT_EQ (reports.take(), (Rows { rowOf ("NOT____C", 4, 9, 0, 1, "1") }));
    EXPECT_TRUE ((bool) driver.XgetBufferValue (32));
    driver.XunloadModules();
}

} // namespace xctlprocessingdrivertest
