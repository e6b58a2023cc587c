/*
 * Implements three templated value modules for the numeric and byte-stream kinds: a per-channel
 * delay line, an enable-gated hold, and one shared first-in first-out queue. Each builds its
 * per-channel state and report targets in XinitializeProcessControl after clearing the old state,
 * then raises the process request so the first pass treats its inputs as new.
 * XprocessControlModule does all its work under moduleLock: it reads inputs through the Kind's
 * XreadInput, reports changed inputs and writes outputs with xwriteOutput. The Kind decides how
 * values are compared, copied and shown.
 */
#include "modules/logic/XCTLValueTimedModules.h"
#include "modules/logic/XCTLNumberRules.h"

template <class Kind>
void XCTLDelayValueComponent<Kind>::XinitializeProcessControl()
{
    // This clears under its own lock before the lock below is taken, so a re-initialisation starts
    // with no channels and no pending values.
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        channels.resize ((size_t) XgetBufferedInputCount());
        const auto owner = XgetModuleDefinitionName();
        for (size_t c = 0; c < channels.size(); ++c)
        {
            // There is one channel per buffered input; its input is reported at point 0 and its
            // output at point 1.
            channels[c].inputTarget = xbuildTarget (9, (juce::uint8) c, 0, 0);
            channels[c].outputTarget = xbuildTarget (9, (juce::uint8) c, 0, 1);
            channels[c].pending.XsetOwner (owner);
        }
        // Setting 2 is the delay, added to the module clock's current time for each queued value.
        delay = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 2));
    }
    xsetProcessRequest (true);
}

template <class Kind>
void XCTLDelayValueComponent<Kind>::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    xclearState();
}

template <class Kind>
bool XCTLDelayValueComponent<Kind>::XneedToProcessModule (const bool* changed)
{
    {
        const juce::ScopedLock sl (moduleLock);
        // Any waiting value keeps the module scheduled even when no input changed, so due values
        // still leave without new writes.
        for (const auto& channel : channels)
            if (! channel.pending.XisEmpty())
                return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (changed);
}

template <class Kind>
void XCTLDelayValueComponent<Kind>::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                           juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    // The time is read once, so every channel in the pass compares against the same moment.
    const juce::int64 now = xnow();
    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const int i = inputBuffers[c];
        Pending entry;
        // An input that is absent or not of the kind neither updates the stored input nor queues
        // anything, but due values still leave below.
        if (present[i] && Kind::XreadInput (*values[i], entry.value))
        {
            if (Kind::Xdiffers (entry.value, channel.storedInput))
            {
                Kind::Xassign (channel.storedInput, entry.value);
                xreport (targets, texts, channel.inputTarget, Kind::XtoText (entry.value));
            }
            // A value is queued when its buffer was written this pass or a process request is
            // open. So the same value written twice is delayed twice, and after initialisation or
            // a delay change each present input is queued once more.
            if (changed[i] || processRequest)
            {
                // Example: a delay of 100 at time 1000 gives due 1100; a pass at 1099 keeps it
                // waiting, and one at 1100 or later writes it. The entry is appended before the
                // take, so a delay of 0 or less makes it due in this same pass.
                entry.due = now + delay;
                channel.pending.XappendEntry (std::move (entry));
            }
        }
        Pending due;
        // At most one value leaves per channel per pass, so a burst drains over several passes.
        if (channel.pending.XtakeFirst ([now] (const Pending& p) { return p.due <= now; }, due))
        {
            xwriteOutput (values, present, changed, outputBuffers[c], Kind::XtoVar (due.value));
            xreport (targets, texts, channel.outputTarget, Kind::XtoText (due.value));
        }
    }
    xsetProcessRequest (false);
}

template <class Kind>
void XCTLDelayValueComponent<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                                   const juce::String& text)
{
    if (parameter != 2 || ! xisModuleOrInputChannel (channel))
        return;
    const juce::int32 newDelay = XUtility::XparseLeadingInt (text);
    const juce::ScopedLock sl (moduleLock);
    // Only entries queued later use the new delay; values already waiting keep their due times.
    delay = newDelay;
    processRequest = true;
}

template <class Kind>
int XCTLDelayValueComponent<Kind>::XgetNumPending (int channel) const
{
    const juce::ScopedLock sl (moduleLock);
    // A channel number out of range gives 0 rather than failing.
    return channel >= 0 && (size_t) channel < channels.size() ? channels[(size_t) channel].pending.XgetSize() : 0;
}

//==============================================================================
template <class Kind>
void XCTLHolderValueComponent<Kind>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        enableTarget = xbuildTarget (9, 255, 0, 0);
        // Input 0 is the enable, so channel c uses input c + 1. jmax keeps the count at 0 when
        // there are no inputs at all.
        channels.resize ((size_t) juce::jmax (0, XgetBufferedInputCount() - 1));
        for (size_t c = 0; c < channels.size(); ++c)
        {
            channels[c].inputTarget = xbuildTarget (9, (juce::uint8) c, 0, 1);
            channels[c].outputTarget = xbuildTarget (9, (juce::uint8) c, 0, 2);
        }
        // This runs after the resize, so the virtual hooks see every channel.
        storedEnable = xinitialEnable();
        for (size_t c = 0; c < channels.size(); ++c)
            channels[c].storedInput = xinitialStoredInput ((juce::uint8) c);
        // Setting 3 selects level mode when its integer is 1.
        levelMode = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 3)) == 1;
    }
    xsetProcessRequest (true);
}

template <class Kind>
void XCTLHolderValueComponent<Kind>::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    xclearState();
}

template <class Kind>
void XCTLHolderValueComponent<Kind>::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                            juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    // This guards the read of inputBuffers[0]; with no inputs the pass only clears the process
    // request.
    if (numInputs > 0)
    {
        const int e0 = inputBuffers[0];
        const bool e = present[e0] && (bool) *values[e0];
        if (e != storedEnable)
        {
            storedEnable = e;
            xreport (targets, texts, enableTarget, XlogicText (e));
        }
        // An absent enable counts as false. In rising-edge mode the enable must also have been
        // written this pass. Example: the enable is written true in one pass, so outputs take the
        // inputs; in the next pass, with the enable unwritten, the outputs keep those values even
        // if the inputs change.
        const bool pass = present[e0] && e && (changed[e0] || levelMode);
        for (size_t c = 0; c < channels.size(); ++c)
        {
            const int i = inputBuffers[c + 1];
            auto& channel = channels[c];
            Value input {};
            // A channel whose input is absent or not of the kind is skipped, leaving its stored
            // input and output untouched even on a passing pass.
            if (! present[i] || ! Kind::XreadInput (*values[i], input))
                continue;
            if (Kind::Xdiffers (input, channel.storedInput))
            {
                Kind::Xassign (channel.storedInput, input);
                xreport (targets, texts, channel.inputTarget, Kind::XtoText (input));
            }
            if (pass)
            {
                Kind::Xassign (channel.held, input);
                xreport (targets, texts, channel.outputTarget, Kind::XtoText (channel.held));
                // The output is rewritten on every passing pass, not only when the held value
                // differs.
                xwriteOutput (values, present, changed, outputBuffers[c], Kind::XtoVar (channel.held));
            }
        }
    }
    xsetProcessRequest (false);
}

template <class Kind>
void XCTLHolderValueComponent<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                                    const juce::String& text)
{
    if (parameter != 3 || ! xisModuleOrInputChannel (channel))
        return;
    const juce::ScopedLock sl (moduleLock);
    // Level mode turns on only when the text equals XUtility::C_string1; any other text turns it
    // off.
    levelMode = text == XUtility::C_string1;
    processRequest = true;
}

bool XCTLBBUFFERCComponent::xinitialEnable()
{
    // The enable reads as on only when its integer is 1, whereas the numeric holder casts the
    // value to bool.
    return XCTLNumberRules::XintOf (xreadCurrentValue (9, 255, 0, 0)) == 1;
}

//==============================================================================
template <class Kind>
void XCTLQueueValueComponent<Kind>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        channels.resize ((size_t) XgetBufferedInputCount());
        for (size_t c = 0; c < channels.size(); ++c)
        {
            // Each channel reports its input at point 0; the single output reports at channel 255,
            // point 1.
            channels[c].storedInput = xinitialStoredInput ((juce::uint8) c);
            channels[c].target = xbuildTarget (9, (juce::uint8) c, 0, 0);
        }
        outputTarget = xbuildTarget (9, 255, 0, 1);
        queue.XsetOwner (XgetModuleDefinitionName());
    }
    xsetProcessRequest (true);
}

template <class Kind>
void XCTLQueueValueComponent<Kind>::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    xclearState();
}

template <class Kind>
bool XCTLQueueValueComponent<Kind>::XneedToProcessModule (const bool* changed)
{
    {
        const juce::ScopedLock sl (moduleLock);
        if (! queue.XisEmpty())
            return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (changed);
}

template <class Kind>
void XCTLQueueValueComponent<Kind>::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                           juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int i = inputBuffers[c];
        Value input {};
        if (! present[i] || ! Kind::XreadInput (*values[i], input))
            continue;
        // A value joins the queue when its buffer was written this pass or it differs from the
        // stored input, so rewriting the same value queues it again.
        if (! changed[i] && ! Kind::Xdiffers (input, channels[c].storedInput))
            continue;
        Kind::Xassign (channels[c].storedInput, input);
        xreport (targets, texts, channels[c].target, Kind::XtoText (input));
        // Channels are visited in order, so values arriving together queue in input order.
        // Example: inputs 0 and 2 change together on an empty queue; this pass emits input 0's
        // value, and the next pass, kept scheduled by XneedToProcessModule, emits input 2's.
        queue.XappendEntry (std::move (input));
    }
    // With no output the queue still fills but nothing is taken. The member output keeps the last
    // value taken between passes.
    if (numOutputs > 0 && queue.XtakeOldest (output))
    {
        xwriteOutput (values, present, changed, outputBuffers[0], Kind::XtoVar (output));
        xreport (targets, texts, outputTarget, Kind::XtoText (output));
    }
    xsetProcessRequest (false);
}

template <class Kind>
int XCTLQueueValueComponent<Kind>::XgetQueueSize() const
{
    const juce::ScopedLock sl (moduleLock);
    return queue.XgetSize();
}

// These six instantiations match the extern declarations in the header, so other files link
// against these definitions instead of instantiating the templates themselves.
template class XCTLDelayValueComponent<XCTLNumericValueKind>;
template class XCTLDelayValueComponent<XCTLByteStreamValueKind>;
template class XCTLHolderValueComponent<XCTLNumericValueKind>;
template class XCTLHolderValueComponent<XCTLByteStreamValueKind>;
template class XCTLQueueValueComponent<XCTLNumericValueKind>;
template class XCTLQueueValueComponent<XCTLByteStreamValueKind>;
