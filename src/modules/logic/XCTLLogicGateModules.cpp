/*
 * Implements gates that combine several logic inputs into one output, a per-channel inverter, and
 * a set-reset-toggle flip-flop. Each initialization first clears, then under moduleLock builds a
 * report target and reads the stored value for each input and output, and raises the process
 * request. Each pass reads the slots that inputBuffers selects, reports inputs that differ from
 * their stored state, writes results through xwriteOutput, queues reports into targets and texts,
 * and clears the request.
 */
#include "modules/logic/XCTLLogicGateModules.h"

XCTLLogicGateComponent::~XCTLLogicGateComponent()
{
    XCTLLogicGateComponent::XcleanupProcessControl();
}

void XCTLLogicGateComponent::XinitializeProcessControl()
{
    // Clearing first stops a repeated initialization from appending a second set of targets and
    // states.
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        const int n = XgetBufferedInputCount();
        for (int c = 0; c < n; ++c)
        {
            // Input c reports as channel c, parameter 0 of module type 9; the output below is
            // channel 255, parameter 1.
            inputTargets.push_back (xbuildTarget (9, (juce::uint8) c, 0, 0));
            inputStates.push_back ((bool) xreadCurrentValue (9, (juce::uint8) c, 0, 0));
        }
        outputTarget = xbuildTarget (9, 255, 0, 1);
        outputState = (bool) xreadCurrentValue (9, 255, 0, 1);
    }
    xsetProcessRequest (true);
}

void XCTLLogicGateComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    inputTargets.clear();
    inputStates.clear();
}

void XCTLLogicGateComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                    juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    bool allPresent = true, anyChanged = false;
    bool result = xstartValue();
    for (size_t n = 0; n < inputStates.size(); ++n)
    {
        const int i = inputBuffers[n];
        // A missing input is skipped but the loop goes on, so the other inputs are still reported;
        // it only blocks the output write.
        if (! present[i])
        {
            allPresent = false;
            continue;
        }
        if (changed[i])
            anyChanged = true;
        const bool v = (bool) *values[i];
        // For AND with inputs true, false: true && true = true, then true && false = false. For
        // XOR with three true inputs: false != true, true != true, then false != true gives true.
        result = xcombine (result, v);
        if (v != inputStates[n])
        {
            inputStates[n] = v;
            xreport (targets, texts, inputTargets[n], XlogicText (v));
        }
    }
    // The output is written on any pass where some input was written, even when the result is
    // unchanged; a pass with no changed input writes nothing.
    if (allPresent && anyChanged)
    {
        xwriteOutput (values, present, changed, outputBuffers[0], juce::var (result));
        outputState = result;
        xreport (targets, texts, outputTarget, XlogicText (result));
    }
    xsetProcessRequest (false);
}

//==============================================================================
XCTLNOT____CComponent::~XCTLNOT____CComponent()
{
    XCTLNOT____CComponent::XcleanupProcessControl();
}

void XCTLNOT____CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        xloadLogicChannels (channels);
    }
    xsetProcessRequest (true);
}

void XCTLNOT____CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
}

void XCTLNOT____CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int i = inputBuffers[c];
        // Only a written input drives its channel, and it always rewrites that channel's output.
        if (! present[i] || ! changed[i])
            continue;
        auto& channel = channels[c];
        const bool v = (bool) *values[i];
        if (v != channel.inputState)
        {
            channel.inputState = v;
            xreport (targets, texts, channel.inputTarget, XlogicText (v));
        }
        xwriteOutput (values, present, changed, outputBuffers[c], juce::var (! v));
        channel.outputState = ! v;
        xreport (targets, texts, channel.outputTarget, XlogicText (! v));
    }
    xsetProcessRequest (false);
}

//==============================================================================
XCTLLFLIPF_CComponent::~XCTLLFLIPF_CComponent()
{
    XCTLLFLIPF_CComponent::XcleanupProcessControl();
}

void XCTLLFLIPF_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        for (int k = 0; k < C_numInputs; ++k)
        {
            // Inputs are parameters 0 to 2 on channel 255; the state is parameter 4 of module type
            // 5, the same parameter the network update accepts.
            inputTargets[k] = xbuildTarget (9, 255, 0, (juce::uint8) k);
            inputStates[k] = (bool) xreadCurrentValue (9, 255, 0, (juce::uint8) k);
        }
        stateTarget = xbuildTarget (5, 255, 0, 4);
        state = (bool) xreadCurrentValue (5, 255, 0, 4);
    }
    xsetProcessRequest (true);
}

void XCTLLFLIPF_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    for (auto& input : inputStates)
        input = false;
    state = false;
}

void XCTLLFLIPF_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    const int o = outputBuffers[0];
    // The bound keeps k inside the three-element arrays when more inputs are buffered, and inside
    // the buffers when fewer are.
    const int inputs = juce::jmin ((int) C_numInputs, XgetBufferedInputCount());
    for (int k = 0; k < inputs; ++k)
    {
        const int i = inputBuffers[k];
        if (! present[i] || ! changed[i])
            continue;
        const bool v = (bool) *values[i];
        if (v == inputStates[k])
            continue;
        if (v)
        {
            // Rising edge: Set forces true, Reset forces false, Trigger inverts; starting from
            // false, two Trigger edges give true and then false.
            state = (k == 0) ? true : (k == 1) ? false : ! state;
            xreport (targets, texts, stateTarget, XlogicText (state));
            xwriteOutput (values, present, changed, o, juce::var (state));
        }
        // A falling edge is only stored, so the next rise counts as an edge.
        inputStates[k] = v;
        xreport (targets, texts, inputTargets[k], XlogicText (v));
    }
    xsetProcessRequest (false);
}

void XCTLLFLIPF_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (parameter != 4 || ! xisModuleOrInputChannel (channel))
        return;
    // Only a leading integer of exactly 1 sets the state; any other text clears it.
    const bool newState = XUtility::XparseLeadingInt (text) == 1;
    const juce::ScopedLock sl (moduleLock);
    state = newState;
    // The new state is neither reported nor written here; the output shows it only at the next
    // rising edge.
    processRequest = true;
}

bool XCTLLFLIPF_CComponent::XgetState() const
{
    const juce::ScopedLock sl (moduleLock);
    return state;
}
