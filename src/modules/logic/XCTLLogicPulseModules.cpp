/*
 * Implements a periodic pulse timer and an edge-to-pulse trigger, both timed by the module clock
 * read through xnow. Each keeps its schedule under moduleLock and overrides XneedToProcessModule,
 * so passes continue while a pulse is armed or queued even when no input was written. The timer
 * alternates between arming a due time and emitting a one-call pulse. The trigger turns rising
 * edges into paired start and end times in two XCTLDueTimeQueue instances and sets the output from
 * the latest due time it takes.
 */
#include "modules/logic/XCTLLogicPulseModules.h"

XCTLLTIMER_CComponent::~XCTLLTIMER_CComponent()
{
    XCTLLTIMER_CComponent::XcleanupProcessControl();
}

void XCTLLTIMER_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        outputTarget = xbuildTarget (9, 255, 0, 0);
        // The output state and started flag count as on only when their stored value equals 1; the
        // trigger time is read as a plain integer.
        outputState = (int) xreadCurrentValue (9, 255, 0, 0) == 1;
        started = (int) xreadCurrentValue (0, 255, 0, 1) == 1;
        triggerTime = (int) xreadCurrentValue (0, 255, 0, 2);
    }
    xsetProcessRequest (true);
}

void XCTLLTIMER_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    outputTarget.clear();
    outputState = started = armed = pulsePending = false;
    triggerTime = 0;
    dueTime = 0;
}

bool XCTLLTIMER_CComponent::XneedToProcessModule (const bool* changed)
{
    {
        const juce::ScopedLock sl (moduleLock);
        if (started || pulsePending || armed)
            return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (changed);
}

void XCTLLTIMER_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    // The clock is read before the lock is taken, so a call that waits on the lock uses the time
    // at which it started.
    const auto now = xnow();
    const juce::ScopedLock sl (moduleLock);
    const int o = outputBuffers[0];
    // A pulse raised in the previous call ends first, so each pulse lasts exactly one call.
    if (pulsePending)
    {
        pulsePending = false;
        armed = false;
        outputState = false;
        xwriteOutput (values, present, changed, o, juce::var (false));
        xreport (targets, texts, outputTarget, XlogicText (false));
    }
    if (started)
    {
        // The due time must be strictly earlier than now, so a call that lands exactly on it waits
        // one more call.
        if (armed && dueTime < now)
        {
            pulsePending = true;
            armed = false;
            outputState = true;
            xwriteOutput (values, present, changed, o, juce::var (true));
            xreport (targets, texts, outputTarget, XlogicText (true));
        }
        else if (! armed && triggerTime > 0)
        {
            // Worked cycle with trigger time 100: a call at 1000 arms for 1100, a call at 1101
            // raises the output, and a call at 1105 lowers it and re-arms for 1205. The period is
            // therefore the trigger time plus the gaps between calls. A trigger time of 0 or less
            // never arms.
            dueTime = now + triggerTime;
            armed = true;
        }
    }
    else
    {
        // Stopping disarms the timer, but a pulse already raised still ends in the next call.
        armed = false;
    }
    xsetProcessRequest (false);
}

void XCTLLTIMER_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (! xisModuleOrInputChannel (channel))
        return;
    const juce::ScopedLock sl (moduleLock);
    switch (parameter)
    {
        case 0: outputState = text == XUtility::C_string1; break;
        case 1: started = text == XUtility::C_string1; break;
        // A new trigger time does not move a due time that is already armed; it applies from the
        // next arming.
        case 2: triggerTime = XUtility::XparseLeadingInt (text); break;
        default: return;
    }
    processRequest = true;
}

//==============================================================================
XCTLLTRIG__CComponent::~XCTLLTRIG__CComponent()
{
    XCTLLTRIG__CComponent::XcleanupProcessControl();
}

void XCTLLTRIG__CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        const int n = XgetBufferedInputCount();
        for (int c = 0; c < n; ++c)
        {
            inputTargets.push_back (xbuildTarget (9, (juce::uint8) c, 0, 0));
            inputStates.push_back ((bool) xreadCurrentValue (9, (juce::uint8) c, 0, 0));
        }
        outputTarget = xbuildTarget (9, 255, 0, 1);
        outputState = (bool) xreadCurrentValue (9, 255, 0, 1);
        pulseWidth = (int) xreadCurrentValue (0, 255, 0, 2);
        onQueue.XsetOwner (XgetModuleDefinitionName());
        offQueue.XsetOwner (XgetModuleDefinitionName());
    }
    xsetProcessRequest (true);
}

void XCTLLTRIG__CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    inputTargets.clear();
    inputStates.clear();
    onQueue.XclearQueue();
    offQueue.XclearQueue();
    hasPulseEnded = false;
    lastPulseEnd = 0;
}

bool XCTLLTRIG__CComponent::XneedToProcessModule (const bool* changed)
{
    {
        const juce::ScopedLock sl (moduleLock);
        if (! onQueue.XisEmpty() || ! offQueue.XisEmpty())
            return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (changed);
}

void XCTLLTRIG__CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const auto now = xnow();
    const juce::ScopedLock sl (moduleLock);
    const juce::int64 w = pulseWidth;
    for (size_t n = 0; n < inputStates.size(); ++n)
    {
        const int i = inputBuffers[n];
        if (! present[i])
            continue;
        const bool v = (bool) *values[i];
        if (v == inputStates[n])
            continue;
        inputStates[n] = v;
        xreport (targets, texts, inputTargets[n], XlogicText (v));
        if (! v)
            continue;
        // A rising edge: one pulse, at least one width after the previous one.
        juce::int64 start = now;
        // Worked case with width 50: an edge at 1000 on empty queues gives a pulse from 1000 to
        // 1050. A second edge at 1010 starts after the queued end, at 1050 + 50 = 1100, and ends
        // at 1150.
        if (! offQueue.XisEmpty())
            start = offQueue.XgetLast() + w;
        else if (hasPulseEnded && now < lastPulseEnd + w)
            start = lastPulseEnd + w;
        // Every queued pulse has its end queued; a pulse whose end finds no room is refused.
        if (offQueue.XappendDueTime (start + w))
            onQueue.XappendDueTime (start);
    }

    auto last = XCTLDueTimeQueue::C_beforeAll;
    bool newOutput = true, fired = false;
    // Starts are taken first. A taken end replaces them only when its time is later than the
    // latest start taken, so the output follows the latest due event, and in a tie the start wins.
    onQueue.XtakeDue (now, [&] (juce::int64 t) { last = t; fired = true; });
    offQueue.XtakeDue (now, [&] (juce::int64 t)
    {
        if (t <= last)
            return;
        last = t;
        newOutput = false;
        fired = true;
    });
    if (fired)
    {
        if (! newOutput)
        {
            // Recording the end lets edges that arrive while both queues are empty still keep one
            // width of gap after it.
            lastPulseEnd = last;
            hasPulseEnded = true;
        }
        if (newOutput != outputState)
        {
            outputState = newOutput;
            xwriteOutput (values, present, changed, outputBuffers[0], juce::var (newOutput));
            xreport (targets, texts, outputTarget, XlogicText (newOutput));
        }
    }
    xsetProcessRequest (false);
}

void XCTLLTRIG__CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (parameter != 2 || ! xisModuleOrInputChannel (channel))
        return;
    const juce::ScopedLock sl (moduleLock);
    // The new width applies to later edges; times already queued keep their values.
    pulseWidth = XUtility::XparseLeadingInt (text);
    processRequest = true;
}

int XCTLLTRIG__CComponent::XgetNumQueuedPulses() const
{
    const juce::ScopedLock sl (moduleLock);
    // The end queue is counted because a pulse leaves the start queue when it begins but keeps its
    // end queued until it ends.
    return offQueue.XgetSize();
}
