/*
 * Implements three numeric logic modules that share one pattern. Initialisation takes the module
 * lock, reads each channel's current value and builds its report targets, then requests a pass.
 * Each processing pass writes outputs into the driver's buffers and reports (target, text) pairs.
 * Network updates change the stored settings under the same lock and set processRequest, so the
 * next pass rewrites the outputs. The constant module writes one constant per output, the range
 * converter maps each input through a clamped linear function, and the comparison module tests one
 * input against an ordered list of conditions.
 */
#include "modules/logic/XCTLNumericValueModules.h"
#include "modules/logic/XCTLNumberRules.h"
#include "modules/logic/XCTLValueKinds.h"

using XCTLNumberRules::XdoubleOf;

XCTLNCONST_CComponent::~XCTLNCONST_CComponent()
{
    XCTLNCONST_CComponent::XcleanupProcessControl();
}

void XCTLNCONST_CComponent::XinitializeProcessControl()
{
    // Cleanup comes first, so a repeated initialisation rebuilds the vectors instead of appending
    // to the previous ones.
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        const int n = XgetBufferedOutputCount();
        for (int c = 0; c < n; ++c)
        {
            // Each output's starting constant is the current value of parameter 0 of channel c.
            // constants and outputTargets stay index-aligned with the output channels.
            constants.push_back ((double) xreadCurrentValue (9, (juce::uint8) c, 0, 0));
            outputTargets.push_back (xbuildTarget (9, (juce::uint8) c, 0, 0));
        }
    }
    xsetProcessRequest (true);
}

void XCTLNCONST_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    constants.clear();
    outputTargets.clear();
}

void XCTLNCONST_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < constants.size(); ++c)
    {
        const int o = outputBuffers[c];
        // An output that is already present keeps its value between passes and is only rewritten
        // on a request (initialisation or a network update). An output that was never present is
        // written in any pass.
        if (present[o] && ! processRequest)
            continue;
        xwriteOutput (values, present, changed, o, juce::var (constants[c]));
        xreport (targets, texts, outputTargets[c], XnumericText (constants[c]));
    }
    // This pass consumes the request, so later passes skip outputs that are already present.
    xsetProcessRequest (false);
}

void XCTLNCONST_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Only parameter 0 carries a constant, and only for channels below numOutputs. Any other write
    // changes nothing and sets no request.
    if (parameter != 0 || (int) channel >= numOutputs)
        return;
    // The text is parsed before the lock is taken, so the lock covers only the store.
    const double value = XdoubleOf (text);
    const juce::ScopedLock sl (moduleLock);
    // constants is empty before initialisation and after cleanup, so this check also drops writes
    // that arrive then.
    if (channel < constants.size())
        constants[channel] = value;
    processRequest = true;
}

//==============================================================================
XCTLNRCONV_CComponent::~XCTLNRCONV_CComponent()
{
    XCTLNRCONV_CComponent::XcleanupProcessControl();
}

double XCTLNRCONV_CComponent::XmapValue (double input, double a, double b, double p, double q)
{
    // The input is clamped before the linear step. With A=0, B=10, P=0 and Q=100, an input of 2.5
    // gives 25, -1 gives 0 and 12 gives 100. The linear branch is reached only when A < input < B,
    // so B - A is positive there. When A is at or above B, the result simply switches from P to Q.
    if (a >= input)
        return p;
    if (input >= b)
        return q;
    return (q - p) * ((input - a) / (b - a)) + p;
}

void XCTLNRCONV_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        // There is one channel per buffered input. Input c and outputBuffers[c] share the channel
        // index.
        channels.resize ((size_t) XgetBufferedInputCount());
        for (size_t c = 0; c < channels.size(); ++c)
        {
            const auto n = (juce::uint8) c;
            channels[c].storedInput = (double) xreadCurrentValue (9, n, 0, 0);
            channels[c].inputTarget = xbuildTarget (9, n, 0, 0);
            channels[c].outputTarget = xbuildTarget (9, n, 0, 1);
        }
        // The bounds and the output ends are module-wide settings, read from channel 255,
        // parameters 2 to 5.
        boundA = (double) xreadCurrentValue (0, 255, 0, 2);
        boundB = (double) xreadCurrentValue (0, 255, 0, 3);
        outputP = (double) xreadCurrentValue (0, 255, 0, 4);
        outputQ = (double) xreadCurrentValue (0, 255, 0, 5);
    }
    xsetProcessRequest (true);
}

void XCTLNRCONV_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
}

void XCTLNRCONV_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int i = inputBuffers[c];
        // An input that is not yet present keeps its channel silent, even on a request.
        if (! present[i])
            continue;
        auto& channel = channels[c];
        const double inValue = (double) *values[i];
        // The input is reported only when it differs from the stored one, so reporting the input
        // is separate from recomputing the output.
        if (XCTLNumericValueKind::Xdiffers (inValue, channel.storedInput))
        {
            channel.storedInput = inValue;
            xreport (targets, texts, channel.inputTarget, XnumericText (inValue));
        }
        // The output is recomputed when its input changed in this pass or a request is open, for
        // example after a bound was written over the network.
        if (changed[i] || processRequest)
        {
            const double outValue = XmapValue (inValue, boundA, boundB, outputP, outputQ);
            xwriteOutput (values, present, changed, outputBuffers[c], juce::var (outValue));
            xreport (targets, texts, channel.outputTarget, XnumericText (outValue));
        }
    }
    xsetProcessRequest (false);
}

void XCTLNRCONV_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Parameters 0 to 5 are accepted on the module or on an input channel, but 0 and 1 need a real
    // channel, not 255. Parameter 1 only requests a pass.
    if (parameter > 5 || ! xisModuleOrInputChannel (channel) || (parameter <= 1 && channel == 255))
        return;
    const double value = XdoubleOf (text);
    const juce::ScopedLock sl (moduleLock);
    switch (parameter)
    {
        // The input is stored without being reported. If the live input then differs from the
        // written value, it is reported again in the next pass in which it is present.
        case 0: if (channel < channels.size()) channels[channel].storedInput = value; break;
        case 2: boundA = value; break;
        case 3: boundB = value; break;
        case 4: outputP = value; break;
        case 5: outputQ = value; break;
        default: break;
    }
    processRequest = true;
}

//==============================================================================
XCTLNIF____CComponent::~XCTLNIF____CComponent()
{
    XCTLNIF____CComponent::XcleanupProcessControl();
}

void XCTLNIF____CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        // The input and the match number are module-wide, so their targets use channel 255.
        inputTarget = xbuildTarget (9, 255, 0, 0);
        matchTarget = xbuildTarget (9, 255, 0, 1);
        // One condition per logic output (output point 0 is "Condition #").
        conditions.resize ((size_t) juce::jmax (0, XgetBufferedOutputCount() - 1));
        for (size_t c = 0; c < conditions.size(); ++c)
        {
            const auto n = (juce::uint8) c;
            conditions[c].stateTarget = xbuildTarget (9, n, 0, 2);
            // Condition c takes its operator and constant from parameters 3 and 4 of channel n,
            // and drives output c + 1.
            conditions[c].op = XCTLNumberRules::XintOf (xreadCurrentValue (0, n, 0, 3));
            conditions[c].constant = (double) xreadCurrentValue (0, n, 0, 4);
        }
    }
    xsetProcessRequest (true);
}

void XCTLNIF____CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    conditions.clear();
    inputTarget = {};
    matchTarget = {};
    storedInput = 0.0;
}

void XCTLNIF____CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    const int i = inputBuffers[0];
    // present[i] is consulted only when the module has an input.
    if (numInputs > 0 && present[i])
    {
        const double inValue = (double) *values[i];
        if (XCTLNumericValueKind::Xdiffers (inValue, storedInput))
        {
            storedInput = inValue;
            xreport (targets, texts, inputTarget, XnumericText (inValue));
        }
        if (changed[i] || processRequest)
        {
            // Both sides go through XthousandthsOf, so the operator compares integers, not
            // doubles.
            const juce::int64 xt = XCTLNumberRules::XthousandthsOf (inValue);
            int matched = 0;
            for (size_t c = 0; c < conditions.size(); ++c)
            {
                const auto& condition = conditions[c];
                // Once a condition has held, the later ones are not tested and read false. If
                // conditions 1 and 2 both hold, output 1 is on, output 2 is off and the match is
                // 1. If only condition 2 holds, the match is 2. If none holds, the match is 0.
                const bool holds = matched == 0
                                   && XCTLNumberRules::XoperatorHolds (condition.op, xt, XCTLNumberRules::XthousandthsOf (condition.constant));
                if (holds)
                    matched = (int) c + 1;
                // Every condition output is written in each evaluation, so a condition that held
                // before is turned off when it no longer holds.
                xwriteOutput (values, present, changed, outputBuffers[c + 1], juce::var (holds));
                xreport (targets, texts, conditions[c].stateTarget, XlogicText (holds));
            }
            // Output point 0 carries the 1-based number of the first matching condition.
            xwriteOutput (values, present, changed, outputBuffers[0], juce::var ((double) matched));
            xreport (targets, texts, matchTarget, XnumericText ((double) matched));
        }
    }
    xsetProcessRequest (false);
}

void XCTLNIF____CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Channel 255 stands for the module itself; any other channel must be below numOutputs.
    if (parameter > 4 || (channel != 255 && (int) channel >= numOutputs))
        return;
    // Parameters 2 to 4 belong to a condition, so channel 255 is refused for them. Parameters 0
    // and 1 are taken on any accepted channel.
    if (parameter >= 2 && channel == 255)
        return;
    const juce::ScopedLock sl (moduleLock);
    // Parameters 1 and 2, and a condition channel past the end of conditions, change nothing here
    // but still set the request below.
    if (parameter == 0)
        storedInput = XdoubleOf (text);
    else if (parameter == 3 && channel < conditions.size())
        conditions[channel].op = XUtility::XparseLeadingInt (text);
    else if (parameter == 4 && channel < conditions.size())
        conditions[channel].constant = XdoubleOf (text);
    processRequest = true;
}
