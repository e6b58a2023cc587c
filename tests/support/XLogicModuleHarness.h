#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLFeedbackModuleComponent.h"
#include <atomic>
#include <string>
#include <vector>

// A logic-module clock that moves only when told to.
class XFakeCTLClock : public XCTLClock
{
public:
    juce::int64 XgetMilliseconds() override { return now.load(); }
    std::atomic<juce::int64> now { 0 };
};

// Loads the embedded definition libraries (once per process).
void XloadLogicModuleDefinitions();

// Runs one logic module by itself, as a processing driver would: made by the object factory
// from its definition ID (points built, input groups and output groups as given, component ID
// 12 unless given), with the current values and IO buffer numbers a test sets, on its own value
// and flag arrays and a fake clock. By default input point n has buffer n + 1 and output point
// n buffer 101 + n. A pass returns the module's reports as "target=text" rows.
class XLogicModuleHarness
{
public:
    using Rows = std::vector<std::string>;

    explicit XLogicModuleHarness (VelmarObjectID definitionID, int inputGroups = -1, int outputGroups = -1,
                                  juce::uint16 componentID = 12);
    ~XLogicModuleHarness();

    XCTLCompilableComponent& module() const { return *moduleObject; }
    template <class Kind>
    Kind& as() const { return dynamic_cast<Kind&> (*moduleObject); }

    // ---- Before Xinitialize ----
    XLogicModuleHarness& XsetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                           juce::uint8 parameter, const juce::var& value);
    XLogicModuleHarness& XsetInputBuffer (int point, juce::int32 buffer);
    XLogicModuleHarness& XsetOutputBuffer (int point, juce::int32 buffer);

    // XinitializeProcessControl on the harness's clock; sizes the arrays for the buffer numbers.
    void Xinitialize();
    void Xcleanup();

    // ---- Inputs of the next pass ----
    // A value on an input point's buffer: present, and changed unless told otherwise.
    void XsetInput (int point, const juce::var& value, bool changed = true);
    // The input is written again with the value it holds.
    void XmarkInputChanged (int point);
    // The input's buffer holds no value.
    void XremoveInput (int point);
    // Direct access to a buffer (for buffers no point of this module names).
    void XsetBuffer (juce::int32 buffer, const juce::var& value, bool changed);

    // ---- Passes ----
    // One pass: XneedToProcessModule, and XprocessControlModule when it answers true (a feedback
    // module: XprocessControlModule, then XpostProcessControlModule); then the changed flags are
    // cleared. The reports in order.
    Rows Xpass();
    // The same at a time of the clock.
    Rows XpassAt (juce::int64 time);
    bool XneedsProcessing();
    // Whether the last pass called the processing hook.
    bool XwasProcessed() const { return processed; }

    // ---- What the last pass left ----
    juce::var Xoutput (int point) const;
    bool XoutputPresent (int point) const;
    // Whether the last pass wrote the output.
    bool XoutputWritten (int point) const;

    XFakeCTLClock clock;
    void XsetTime (juce::int64 time) { clock.now = time; }

    static constexpr juce::int32 C_firstOutputBuffer = 101;

private:
    juce::int32 xinputBuffer (int point) const;
    juce::int32 xoutputBuffer (int point) const;
    void xensureSize (juce::int32 buffer);

    std::unique_ptr<XCTLCompilableComponent> moduleObject;
    std::vector<juce::var> store;
    std::vector<juce::var*> values;
    std::vector<char> present, changed, writtenInLastPass;
    bool processed = false;
};
