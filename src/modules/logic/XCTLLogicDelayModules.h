#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLDueTimeQueue.h"
#include <vector>

// Replays every written input of 1 to 64 logic channels on the output later: true after the
// on time, false after the off time, each event on its own; within one call the latest due
// event decides the output. Times are milliseconds on the module's clock. Each channel queues
// at most the pending cap of events of each kind; over it the newest takes the last one's place.
class XCTLLDELAY_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLDELAY_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Also while any event is queued.
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 0 input state and 1 output state of a channel; 2 on time and 3 off time (channel 255
    // or a channel below the number of inputs).
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    // Events a channel has queued (on and off); 0 outside the channels.
    int XgetNumPending (int channel) const;

private:
    struct Channel : XCTLLogicChannel
    {
        XCTLDueTimeQueue onQueue;
        XCTLDueTimeQueue offQueue;
    };
    std::vector<Channel> channels;
    juce::int32 onTime = 0;
    juce::int32 offTime = 0;
};

// Lets each of 1 to 64 logic outputs follow its input only once the input has held a new
// value for the filter delay, so short flickers never reach the output.
class XCTLLFLICK_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLFLICK_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Also while any channel waits for its deadline.
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 2 the filter delay (channel 255 or a channel below the number of inputs).
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    struct Channel : XCTLLogicChannel
    {
        bool pendingState = false;
        bool waiting = false;
        juce::int64 deadline = 0;
    };
    std::vector<Channel> channels;
    juce::int32 filterDelay = 0;
};
