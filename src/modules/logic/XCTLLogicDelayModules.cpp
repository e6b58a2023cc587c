/*
 * Implements two timed logic modules, each with per-channel state under the module lock. LDELAY
 * sends a rising input to the output after onTime and a falling one after offTime, through two
 * due-time queues per channel. LFLICK passes a new input state only once it has held for
 * filterDelay. Each initialization first clears the channels, then reloads channels and times and
 * requests a pass. XneedToProcessModule keeps passes coming while events are queued or a filter is
 * waiting, so outputs fire without new input. Network updates change the times and set
 * processRequest.
 */
#include "modules/logic/XCTLLogicDelayModules.h"

XCTLLDELAY_CComponent::~XCTLLDELAY_CComponent()
{
    XCTLLDELAY_CComponent::XcleanupProcessControl();
}

void XCTLLDELAY_CComponent::XinitializeProcessControl()
{
    // Cleanup runs first so that events queued in the previous run are dropped before the channels
    // reload.
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        xloadLogicChannels (channels);
        const auto owner = XgetModuleDefinitionName();
        for (auto& channel : channels)
        {
            channel.onQueue.XsetOwner (owner);
            channel.offQueue.XsetOwner (owner);
        }
        onTime = (int) xreadCurrentValue (0, 255, 0, 2);
        offTime = (int) xreadCurrentValue (0, 255, 0, 3);
    }
    xsetProcessRequest (true);
}

void XCTLLDELAY_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    onTime = offTime = 0;
}

bool XCTLLDELAY_CComponent::XneedToProcessModule (const bool* changed)
{
    {
        const juce::ScopedLock sl (moduleLock);
        // Without this, queued edges would never fire once the inputs stop changing.
        for (const auto& channel : channels)
            if (! channel.onQueue.XisEmpty() || ! channel.offQueue.XisEmpty())
                return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (changed);
}

void XCTLLDELAY_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const auto now = xnow();
    const juce::ScopedLock sl (moduleLock);
    // The request flag is read once so every channel sees the same value, and it is cleared at the
    // end of the pass.
    const bool requested = processRequest.load();
    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const int i = inputBuffers[c];
        const int o = outputBuffers[c];
        if (present[i])
        {
            const bool v = (bool) *values[i];
            if (v != channel.inputState)
            {
                channel.inputState = v;
                xreport (targets, texts, channel.inputTarget, XlogicText (v));
            }
            // Within one call the latest due event decides: a full queue keeps its latest edge.
            if (changed[i] || requested)
            {
                if (v)
                    channel.onQueue.XmergeDueTime (now + onTime);
                else
                    channel.offQueue.XmergeDueTime (now + offTime);
            }
        }

        // last holds the due time of the latest event fired in this call. The on queue runs before
        // the off queue. With on due at 90 and off at 100, both fire and the output ends false.
        // With on at 100 and off at 90, the off event is skipped and the output ends true.
        auto last = XCTLDueTimeQueue::C_beforeAll;
        bool fired = false;
        // fire(state) returns a callback that takes its state by value and everything else by
        // reference. Each due event it accepts writes the output buffer.
        auto fire = [&] (bool state)
        {
            return [&, state] (juce::int64 t)
            {
                if (t <= last)
                    return;
                xwriteOutput (values, present, changed, o, juce::var (state));
                channel.outputState = state;
                last = t;
                fired = true;
            };
        };
        channel.onQueue.XtakeDue (now, fire (true));
        channel.offQueue.XtakeDue (now, fire (false));
        // One report per channel per call, carrying the final output state.
        if (fired)
            xreport (targets, texts, channel.outputTarget, XlogicText (channel.outputState));
    }
    xsetProcessRequest (false);
}

void XCTLLDELAY_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (! xisModuleOrInputChannel (channel))
        return;
    const juce::ScopedLock sl (moduleLock);
    const bool perChannel = parameter == 0 || parameter == 1;
    // Parameters 0 and 1 need a real channel: the module channel 255 or an out-of-range channel is
    // ignored.
    if (perChannel && (channel == 255 || channel >= channels.size()))
        return;
    switch (parameter)
    {
        // Stored states change without queuing or output. The request set below makes the next
        // pass queue the current inputs.
        case 0: channels[channel].inputState = text == XUtility::C_string1; break;
        case 1: channels[channel].outputState = text == XUtility::C_string1; break;
        case 2: onTime = XUtility::XparseLeadingInt (text); break;
        case 3: offTime = XUtility::XparseLeadingInt (text); break;
        // An unknown parameter returns before processRequest is set.
        default: return;
    }
    processRequest = true;
}

int XCTLLDELAY_CComponent::XgetNumPending (int channel) const
{
    const juce::ScopedLock sl (moduleLock);
    // An out-of-range channel reports no pending events.
    if (channel < 0 || channel >= (int) channels.size())
        return 0;
    const auto& c = channels[(size_t) channel];
    return c.onQueue.XgetSize() + c.offQueue.XgetSize();
}

//==============================================================================
XCTLLFLICK_CComponent::~XCTLLFLICK_CComponent()
{
    XCTLLFLICK_CComponent::XcleanupProcessControl();
}

void XCTLLFLICK_CComponent::XinitializeProcessControl()
{
    // Clearing first drops any waiting state from the previous run.
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        xloadLogicChannels (channels);
        filterDelay = (int) xreadCurrentValue (0, 255, 0, 2);
    }
    xsetProcessRequest (true);
}

void XCTLLFLICK_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    filterDelay = 0;
}

bool XCTLLFLICK_CComponent::XneedToProcessModule (const bool* changed)
{
    {
        // A waiting channel must be processed again so its deadline can pass.
        const juce::ScopedLock sl (moduleLock);
        for (const auto& channel : channels)
            if (channel.waiting)
                return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (changed);
}

void XCTLLFLICK_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const auto now = xnow();
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const int i = inputBuffers[c];
        if (present[i])
        {
            const bool v = (bool) *values[i];
            if (v != channel.inputState)
            {
                channel.inputState = v;
                xreport (targets, texts, channel.inputTarget, XlogicText (v));
            }
            // A waiting channel restarts its timer when the input differs from the pending state,
            // and an idle one when it differs from the output. With filterDelay 50 and a false
            // output, true at 0 sets deadline 50. False at 20 sets deadline 70, and at 70 the
            // output is written false again.
            if (channel.waiting ? v != channel.pendingState : v != channel.outputState)
            {
                channel.pendingState = v;
                channel.deadline = now + filterDelay;
                channel.waiting = true;
            }
        }
        // The deadline is inclusive, so with filterDelay 0 a change reaches the output in the same
        // call.
        if (channel.waiting && now >= channel.deadline)
        {
            channel.outputState = channel.pendingState;
            xwriteOutput (values, present, changed, outputBuffers[c], juce::var (channel.outputState));
            xreport (targets, texts, channel.outputTarget, XlogicText (channel.outputState));
            channel.waiting = false;
        }
    }
    xsetProcessRequest (false);
}

void XCTLLFLICK_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Only parameter 2 is taken. A deadline already set keeps its old delay; the new one applies
    // from the next restart.
    if (parameter != 2 || ! xisModuleOrInputChannel (channel))
        return;
    const juce::ScopedLock sl (moduleLock);
    filterDelay = XUtility::XparseLeadingInt (text);
    processRequest = true;
}
