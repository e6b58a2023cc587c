/*
 * Tests the logic, numeric and byte-stream IO logic modules, which link a logic module's input and
 * output to a device-side live parameter. Each test builds a harness for one kind, sets inputs or
 * simulates device reports, runs passes and checks the reported rows, the outputs, and what the
 * fake parameter was asked to send and actually sent. attach sets the module's ranges and live
 * parameter before Xinitialize, so initialization sees them. FakeLiveParameter counts every write
 * but keeps only writes that change its value, so a test can tell what the module handed over from
 * what reached the device. FakeControl supplies binding kinds, definitions and limits so that
 * range derivation can be checked for each kind.
 */
#include "modules/logic/LogicModuleTestSupport.h"
#include "modules/logic/XCTLIOModuleKinds.h"
#include "definitions/XParameterDefinition.h"

namespace xctliomodulestest
{

using namespace logictest;

namespace
{
    // A live parameter that sends a write only when it differs from the value it holds, as the
    // device mirror does; records what it sent.
    class FakeLiveParameter : public XCTLLiveParameter
    {
    public:
        bool XisOnline() override { return online; }
        bool XhasDeviceValue() override { return hasValue; }
        juce::var XgetValue() override { return value; }
        // Counts every call, but adopts and records the value only when forced or when it differs
        // in value or type from the held one; writing 1 while holding 1 raises calls but leaves
        // sent unchanged.
        bool XupdateNetwork (const juce::var& newValue, bool force) override
        {
            ++calls;
            if (force || ! newValue.equalsWithSameType (value))
            {
                value = newValue;
                sent.push_back (text (newValue));
            }
            return true;
        }

        // Simulates the device changing on its own: the value is replaced without counting a call
        // or recording a send, so a later write of the same value sends nothing.
        void deviceReports (const juce::var& v)
        {
            value = v;
            hasValue = true;
        }

        // Renders a sent value as the tests compare it: binary data as "bytes " plus unseparated
        // hex, anything else by its string form.
        static std::string text (const juce::var& v)
        {
            if (const auto* block = v.getBinaryData())
                return "bytes " + juce::String::toHexString (block->getData(), (int) block->getSize(), 0).toStdString();
            return v.toString().toStdString();
        }

        // Read by XisOnline; one test sets it false to take the device offline.
        bool online = true;
        bool hasValue = false;
        juce::var value;
        // Counts every XupdateNetwork call, including those that sent nothing.
        int calls = 0;
        // Text of each value actually sent, in order.
        std::vector<std::string> sent;
    };

    // A panel control as the IO modules read it.
    class FakeControl : public XCTLControlLimits
    {
    public:
        int XgetControlBindingKind() override { return kind; }
        const XParameterDefinition* XgetControlParameterDefinition() override { return definition.get(); }
        // Both limits are written even when hasThirdParty is false; only the return value says
        // whether they apply.
        bool XgetControl3rdPartyDSPLimits (juce::int32& maximum, juce::int32& minimum) override
        {
            maximum = thirdPartyMax;
            minimum = thirdPartyMin;
            return hasThirdParty;
        }
        bool XgetControlGenericDSPLimits (juce::int32& maximum, juce::int32& minimum) override
        {
            maximum = genericMax;
            minimum = genericMin;
            return hasGeneric;
        }
        juce::int32 XgetControlMax() override { return max; }
        juce::int32 XgetControlMin() override { return min; }
        juce::int32 XgetControlStep() override { return step; }
        // Divides by ten, so the numeric module's expected UI ranges in the range test are tenths
        // of control values; for example, control max 50, min 10 and step 5 give 5, 1 and 0.5.
        double XconvertDisplayRawValueToDisplayDouble (int raw) override { return raw / 10.0; }

        // Gives the control a bound parameter definition with this data range, step and value
        // type, and returns the control so calls can chain; the byte-stream case passes value type
        // 4.
        FakeControl& withDefinition (int dMax, int dMin, int dStep, int valueType = 0)
        {
            definition = std::make_unique<XParameterDefinition>();
            definition->dataMax = dMax;
            definition->dataMin = dMin;
            definition->dataStep = dStep;
            definition->valueType = valueType;
            return *this;
        }

        int kind = XCTLControlLimits::C_ownModuleBinding;
        std::unique_ptr<XParameterDefinition> definition;
        bool hasThirdParty = false, hasGeneric = false;
        juce::int32 thirdPartyMax = 0, thirdPartyMin = 0, genericMax = 0, genericMin = 0;
        // These defaults are used unchanged by the byte-stream and full-32-bit cases, whose
        // numeric UI range 0.1, 0, 0.1 is these values divided by ten.
        juce::int32 max = 1, min = 0, step = 1;
    };

    // Builds the row a logic IO module is expected to report for a value text; nio and bio do the
    // same for the numeric and byte-stream kinds, bio taking the bytes as hex.
    std::string lio (const char* text) { return row ("LIN____C", 9, 255, 0, text); }
    std::string nio (const std::string& text) { return row ("NIN____C", 9, 255, 0, text); }
    std::string bio (const std::string& text) { return row ("BIN____C", 9, 255, 0, text); }

    using Sent = std::vector<std::string>;

    // An IO module on the harness with a live parameter and the given ranges.
    template <class Kind>
    std::shared_ptr<FakeLiveParameter> attach (XLogicModuleHarness& h, juce::int32 dspMax, juce::int32 dspMin, double uiMax = 0,
                                               double uiMin = 0)
    {
        // Ranges and the live parameter must be in place before Xinitialize; the returned fake
        // lets the test report device values and read what was sent.
        auto& io = h.as<Kind>();
        io.dspMax = dspMax;
        io.dspMin = dspMin;
        io.uiMax = uiMax;
        io.uiMin = uiMin;
        auto parameter = std::make_shared<FakeLiveParameter>();
        io.XsetLiveParameter (parameter);
        h.Xinitialize();
        return parameter;
    }
}

class XCTLIOModulesTest : public LogicModuleTest {};

TEST_F (XCTLIOModulesTest, LogicModuleWritesTheLimitOfItsStateAndReadsAnyValueButTheMinimumAsTrue)
{
    XLogicModuleHarness h (C_logicIO);
    // DSP range 1..0, so true is written as 1 and the minimum 0 reads as false.
    auto device = attach<XCTLLogicIOModuleComponent> (h, 1, 0);

    // Input true: reported once, 1 written; the same input written again writes 1 again
    // (the mirror sends nothing new) and reports nothing.
    h.XsetInput (0, true);
    EXPECT_EQ (h.Xpass(), Rows { lio ("1") });
    EXPECT_TRUE ((bool) h.Xoutput (0));
    EXPECT_EQ (device->sent, Sent { "1" });
    h.XmarkInputChanged (0);
    EXPECT_EQ (h.Xpass(), Rows {});
    // Two calls but one sent value: the module hands over the unchanged input and the fake drops
    // it as equal.
    EXPECT_EQ (device->calls, 2);
    EXPECT_EQ (device->sent, Sent { "1" });

    // The device reports 5: true, already reported; 1 written back.
    device->deviceReports (5);
    EXPECT_EQ (h.Xpass(), Rows {});
    // 5 is above the minimum, so it reads as true; true is written as the maximum 1, which differs
    // from 5 and so is sent.
    EXPECT_EQ (device->sent, (Sent { "1", "1" }));
    // The device reports its minimum: false, reported, nothing new to send.
    device->deviceReports (0);
    EXPECT_EQ (h.Xpass(), Rows { lio ("0") });
    EXPECT_FALSE ((bool) h.Xoutput (0));
    EXPECT_EQ (device->sent, (Sent { "1", "1" }));
}

TEST_F (XCTLIOModulesTest, LogicModuleReportsADeviceValueWhileItsOutputIsNotPresent)
{
    XLogicModuleHarness h (C_logicIO);
    // With input buffer 0, the output follows the device rather than an input, as the offline
    // test's trace also states.
    h.XsetInputBuffer (0, 0);
    auto device = attach<XCTLLogicIOModuleComponent> (h, 10, 3);
    device->deviceReports (5);
    // The state was false and the output not present: reported, the maximum written back.
    EXPECT_EQ (h.Xpass(), Rows { lio ("1") });
    EXPECT_TRUE (h.XoutputPresent (0));
    // 5 is above the minimum 3, so it reads as true, and true is written back as the maximum 10.
    EXPECT_EQ (device->sent, Sent { "10" });
    // Present and unchanged: the value is put on the output again without a change.
    EXPECT_EQ (h.Xpass(), Rows {});
    EXPECT_FALSE (h.XoutputWritten (0));
}

TEST_F (XCTLIOModulesTest, NumericModuleScalesBetweenTheUIAndTheDSPRange)
{
    XLogicModuleHarness h (C_numericIO);
    // UI range 0..100 onto DSP range 0..1000, a factor of ten each way.
    auto device = attach<XCTLNumericIOModuleComponent> (h, 1000, 0, 100, 0);
    h.XsetInput (0, 25.5);
    EXPECT_EQ (h.Xpass(), Rows { nio ("25.5") });
    // 25.5 in the UI range becomes 25.5 * 1000 / 100 = 255.
    EXPECT_EQ (device->sent, Sent { "255" });

    device->deviceReports (500);
    // 500 becomes 500 * 100 / 1000 = 50 on the output.
    EXPECT_EQ (h.Xpass(), Rows { nio ("50") });
    EXPECT_EQ ((double) h.Xoutput (0), 50.0);
    // Written back as read: nothing new to send.
    EXPECT_EQ (device->calls, 2);
    EXPECT_EQ (device->sent, Sent { "255" });

    // A device value that scaling by truncation would walk down (7 -> 0.7 -> 6.999...): the
    // write-back rounds, so it stays.
    device->deviceReports (7);
    // Repeated passes give a truncating round trip room to drift; the raw value stays 7 and the
    // output stays 0.7.
    for (int n = 0; n < 5; ++n)
        h.Xpass();
    EXPECT_EQ (device->value, juce::var (7));
    EXPECT_EQ ((double) h.Xoutput (0), 0.7);
}

TEST_F (XCTLIOModulesTest, NumericModuleWithAnEmptyRangeConvertsNothing)
{
    {
        SCOPED_TRACE ("empty UI range: the input is reported, nothing is written, one log line");
        XLogicModuleHarness h (C_numericIO);
        // UI minimum equals maximum, so there is no scale: inputs pass to the output but never
        // reach the device, and the log line appears once over both inputs.
        auto device = attach<XCTLNumericIOModuleComponent> (h, 1000, 0, 5, 5);
        for (const double x : { 1.0, 2.0 })
        {
            h.XsetInput (0, x);
            EXPECT_EQ (h.Xpass(), Rows { nio (juce::String (x).toStdString()) });
        }
        EXPECT_TRUE (device->sent.empty());
        EXPECT_EQ (countLog ("Empty UI range"), 1);
    }
    {
        SCOPED_TRACE ("empty DSP range: a device value is not read");
        XLogicModuleHarness h (C_numericIO);
        // DSP minimum equals maximum, so the device value 7 cannot be converted and the output
        // never becomes present.
        auto device = attach<XCTLNumericIOModuleComponent> (h, 7, 7, 100, 0);
        device->deviceReports (7);
        EXPECT_EQ (h.Xpass(), Rows {});
        // A second pass adds no second log line.
        EXPECT_EQ (h.Xpass(), Rows {});
        EXPECT_FALSE (h.XoutputPresent (0));
        EXPECT_EQ (countLog ("Empty DSP range"), 1);
    }
    {
        SCOPED_TRACE ("the default ranges span more than 32 bits and convert exactly");
        XLogicModuleHarness h (C_numericIO);
        auto& io = h.as<XCTLNumericIOModuleComponent>();
        // raw starts at 1 so that the check sees it overwritten with 0.
        juce::int32 raw = 1;
        ASSERT_TRUE (io.XrawFromValue (0.0, false, raw));
        EXPECT_EQ (raw, 0);
        // The default ranges map UI to DSP one to one, so the largest 32-bit value survives the
        // conversion unchanged.
        ASSERT_TRUE (io.XrawFromValue (2147483647.0, false, raw));
        EXPECT_EQ (raw, 2147483647);
        double value = 0;
        // The default DSP minimum maps to the UI minimum with no rounding.
        ASSERT_TRUE (io.XvalueFromRaw (-2147483647, value));
        EXPECT_EQ (value, -2147483647.0);
        // Beyond the UI range: saturated to 32 bits; not a number: nothing.
        ASSERT_TRUE (io.XrawFromValue (1e300, false, raw));
        EXPECT_EQ (raw, 2147483647);
        EXPECT_FALSE (io.XrawFromValue (std::nan (""), false, raw));
    }
}

TEST_F (XCTLIOModulesTest, ByteStreamModuleWritesEveryChangedInputAndReportsOnlyNewDeviceBytes)
{
    XLogicModuleHarness h (C_binaryIO);
    auto device = attach<XCTLBinaryIOModuleComponent> (h, 0, 0);
    // The same bytes are set twice: each set is reported and handed to the device, though the fake
    // keeps only the first since the second is equal.
    for (int n = 0; n < 2; ++n)
    {
        h.XsetInput (0, bytes ({ 0x0a, 0xff }));
        EXPECT_EQ (h.Xpass(), Rows { bio ("0aff") }) << n;
    }
    // The mirror sends only what differs from its value; the module handed it both.
    EXPECT_EQ (device->calls, 2);

    device->deviceReports (bytes ({ 1, 2, 3 }));
    EXPECT_EQ (h.Xpass(), Rows { bio ("010203") });
    // Bytes already reported are not reported again.
    EXPECT_EQ (h.Xpass(), Rows {});
    // Device-side bytes are not written back, so calls stays 2.
    EXPECT_EQ (device->calls, 2);
    // A value that holds no bytes is ignored on both sides.
    h.XsetInput (0, 42);
    device->deviceReports (42);
    EXPECT_EQ (h.Xpass(), Rows {});
    EXPECT_EQ (device->calls, 2);
}

TEST_F (XCTLIOModulesTest, WithoutALiveParameterOrOfflineTheModuleTouchesNoDevice)
{
    {
        XLogicModuleHarness h (C_logicIO);
        h.Xinitialize();
        // Initialization requests processing even without a live parameter.
        EXPECT_TRUE (h.module().XisProcessRequested());
        h.XsetInput (0, true);
        // Without a live parameter nothing is reported, the request is cleared and no output is
        // set.
        EXPECT_EQ (h.Xpass(), Rows {});
        EXPECT_FALSE (h.module().XisProcessRequested());
        EXPECT_FALSE (h.XoutputPresent (0));
    }
    {
        XLogicModuleHarness h (C_logicIO);
        auto device = attach<XCTLLogicIOModuleComponent> (h, 1, 0);
        // Offline: the input is still reported, but XupdateNetwork is never called.
        device->online = false;
        h.XsetInput (0, true);
        EXPECT_EQ (h.Xpass(), Rows { lio ("1") });
        EXPECT_EQ (device->calls, 0);
    }
    {
        SCOPED_TRACE ("input buffer 0: the output follows the device, nothing new is sent");
        XLogicModuleHarness h (C_numericIO);
        h.XsetInputBuffer (0, 0);
        auto device = attach<XCTLNumericIOModuleComponent> (h, 1000, 0, 100, 0);
        device->deviceReports (250);
        h.XsetBuffer (0, 99.0, true);
        // The 99 is ignored; the device's 250 becomes 250 * 100 / 1000 = 25, and nothing is sent
        // back.
        EXPECT_EQ (h.Xpass(), Rows { nio ("25") });
        EXPECT_TRUE (device->sent.empty());
    }
}

TEST_F (XCTLIOModulesTest, RangesComeFromTheControlAndItsBoundParameter)
{
    struct Case
    {
        const char* title;
        std::function<void (FakeControl&)> setUp;
        VelmarObjectID kind;
        // Whether the logic module accepts the control's range; when it does not, it keeps its
        // defaults.
        bool logicTakes;
        // Ranges of the logic module (when it takes them) and of the numeric module.
        double logicUI[3];
        double numericUI[3];
        juce::int32 dsp[2];
    };
    // Worked case: in the step case the definition gives DSP 100..0 with step 2, and the control
    // gives 50..10 with step 5; the larger step 5 wins, so the numeric UI range is 5, 1 and 0.5
    // after FakeControl divides by ten, while DSP stays 100..0.
    const Case cases[] = {
        { "own definition 0..1: the narrower of the two ranges, the definition's step", [] (FakeControl& c)
          { c.withDefinition (1, 0, 1); c.max = 5; c.min = -5; c.step = 1; },
          C_logicIO, true, { 1, 0, 1 }, { 0.1, 0, 0.1 }, { 1, 0 } },
        { "a control step larger than the definition's wins", [] (FakeControl& c)
          { c.withDefinition (100, 0, 2); c.max = 50; c.min = 10; c.step = 5; },
          C_numericIO, false, {}, { 5, 1, 0.5 }, { 100, 0 } },
        { "a control step of 2147483647 does not", [] (FakeControl& c)
          { c.withDefinition (100, 0, 2); c.max = 50; c.min = 10; c.step = 2147483647; },
          C_numericIO, false, {}, { 5, 1, 0.2 }, { 100, 0 } },
        { "byte-stream parameter of an own module", [] (FakeControl& c) { c.withDefinition (1, 0, 1, 4); },
          C_binaryIO, true, { 1, 0, 1 }, { 0.1, 0, 0.1 }, { 1, 0 } },
        { "generic binding: the generic address's limits, the control's UI values", [] (FakeControl& c)
          { c.kind = 3; c.hasGeneric = true; c.genericMax = 8; c.genericMin = 7; c.max = 30; c.min = 20; c.step = 10; },
          C_logicIO, true, { 30, 20, 10 }, { 3, 2, 1 }, { 8, 7 } },
        { "3rd-party binding without its cache: the control's own limits", [] (FakeControl& c)
          { c.kind = 2; c.max = 300; c.min = -300; c.step = 3; },
          C_numericIO, false, {}, { 30, -30, 0.3 }, { 300, -300 } },
        { "3rd-party cache spanning all 32 bits", [] (FakeControl& c)
          { c.kind = 2; c.hasThirdParty = true; c.thirdPartyMax = 2147483647; c.thirdPartyMin = -2147483647 - 1; },
          C_numericIO, false, {}, { 0.1, 0, 0.1 }, { 2147483647, -2147483647 - 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        FakeControl control;
        c.setUp (control);
        // The module kind is chosen from the control alone.
        EXPECT_EQ (XCTLIOModuleComponent::XgetIOModuleKindForControl (&control), c.kind);

        XLogicModuleHarness logic (C_logicIO), numeric (C_numericIO), binary (C_binaryIO);
        auto& l = logic.as<XCTLLogicIOModuleComponent>();
        auto& n = numeric.as<XCTLNumericIOModuleComponent>();
        auto& b = binary.as<XCTLBinaryIOModuleComponent>();
        // Check and update agree; in this table the logic module takes a range exactly where the
        // kind is not C_numericIO.
        EXPECT_EQ (l.XcheckDSPRange (&control), c.logicTakes);
        EXPECT_EQ (l.XupdateDSPRange (&control), c.logicTakes);
        if (c.logicTakes)
            EXPECT_EQ ((std::vector<double> { l.uiMax, l.uiMin, l.uiStep, (double) l.dspMax, (double) l.dspMin }),
                       (std::vector<double> { c.logicUI[0], c.logicUI[1], c.logicUI[2], (double) c.dsp[0], (double) c.dsp[1] }));
        else
            EXPECT_EQ ((std::vector<double> { l.uiMax, (double) l.dspMin }), (std::vector<double> { 2147483647.0, -2147483647.0 }));

        // The numeric module takes every case's range.
        EXPECT_TRUE (n.XcheckDSPRange (&control));
        EXPECT_TRUE (n.XupdateDSPRange (&control));
        EXPECT_EQ ((std::vector<double> { n.uiMax, n.uiMin, n.uiStep, (double) n.dspMax, (double) n.dspMin }),
                   (std::vector<double> { c.numericUI[0], c.numericUI[1], c.numericUI[2], (double) c.dsp[0], (double) c.dsp[1] }));

        EXPECT_TRUE (b.XcheckDSPRange (&control));
        EXPECT_TRUE (b.XupdateDSPRange (&control));
        // The byte-stream module takes each range, but its DSP maximum stays 2147483647 even where
        // the control gives 1 or 100.
        EXPECT_EQ (b.dspMax, 2147483647);
    }

    XLogicModuleHarness logic (C_logicIO);
    // A null control is refused by both calls and has kind 0.
    EXPECT_FALSE (logic.as<XCTLIOModuleComponent>().XcheckDSPRange (nullptr));
    EXPECT_FALSE (logic.as<XCTLIOModuleComponent>().XupdateDSPRange (nullptr));
    EXPECT_EQ (XCTLIOModuleComponent::XgetIOModuleKindForControl (nullptr), 0u);
}

TEST_F (XCTLIOModulesTest, AnIOModuleIsProcessedInEveryPassAndAClonesRangesAreTheDefaults)
{
    XLogicModuleHarness h (C_numericIO);
    auto& io = h.as<XCTLNumericIOModuleComponent>();
    io.uiMax = 5;
    io.dspMin = 3;
    h.Xinitialize();
    h.Xpass();
    // Still needs processing after a pass, so an IO module is processed in every pass.
    EXPECT_TRUE (h.XneedsProcessing());

    std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (C_numericIO, nullptr, nullptr));
    // The clone gets default ranges rather than the 5 and 3 set here, and input buffer 1.
    io.XobjectClone (copy.get(), true);
    auto& clone = dynamic_cast<XCTLNumericIOModuleComponent&> (*copy);
    EXPECT_EQ ((std::vector<double> { clone.uiMax, clone.uiMin, clone.uiStep, (double) clone.dspMax, (double) clone.dspMin }),
               (std::vector<double> { 2147483647.0, -2147483647.0, 2147483647.0, 2147483647.0, -2147483647.0 }));
    EXPECT_EQ (clone.inputBuffers[0], 1);

    // A clone into a logic module of another kind copies the base and says so.
    std::unique_ptr<XBaseObject> gate (XBaseObject::XcreateObject (C_and, nullptr, nullptr));
    // Cloning into a module of another kind copies only the base and logs the invalid type once.
    io.XobjectClone (gate.get(), true);
    EXPECT_EQ (countLog ("XCTLIOModuleComponent::XobjectClone: Invalid object type!"), 1);
}

} // namespace xctliomodulestest
