#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLDueTimeQueue.h"
#include <vector>

// While "Start Timer" is on, pulses its one logic output true for one call interval once
// every trigger time (milliseconds on the module's clock).
class XCTLLTIMER_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLTIMER_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Also while started, armed or pulsing.
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 0 output state, 1 started, 2 trigger time; channel 255 only (the timer has no inputs).
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    juce::String outputTarget;
    bool outputState = false;
    bool started = false;
    juce::int32 triggerTime = 0;
    bool armed = false;
    juce::int64 dueTime = 0;
    // The output was made true and goes false at the next call.
    bool pulsePending = false;
};

// Turns every rising edge on any of 1 to 64 logic inputs into one output pulse of the pulse
// width; edges faster than pulses can be shown are queued (at most the pending cap of pulses;
// later edges are refused), and pulses are at least one pulse width apart.
class XCTLLTRIG__CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLTRIG__CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Also while a pulse is queued.
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 2 the pulse width (channel 255 or a channel below the number of inputs).
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    // Pulses queued and not yet ended.
    int XgetNumQueuedPulses() const;

private:
    std::vector<juce::String> inputTargets;
    std::vector<bool> inputStates;
    juce::String outputTarget;
    bool outputState = false;
    juce::int32 pulseWidth = 0;
    XCTLDueTimeQueue onQueue;
    XCTLDueTimeQueue offQueue;
    bool hasPulseEnded = false;
    juce::int64 lastPulseEnd = 0;
};
