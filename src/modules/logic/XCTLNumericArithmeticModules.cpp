/*
 * Implements the numeric combining modules and the counter module. Initialisation builds each
 * input's report target and stored value under moduleLock from the current values, then requests a
 * pass. Each pass reports the inputs that differ from their stored values. It folds the channels
 * through the subclass's xstartValue and xcombine, then passes the fixed input and the accumulator
 * to xwriteResults, which the divider overrides to split the result into a quotient and a
 * remainder. The counter keeps three button states and moves its value on each release, clamped to
 * limits that network writes may replace between passes.
 */
#include "modules/logic/XCTLNumericArithmeticModules.h"
#include "modules/logic/XCTLNumberRules.h"
#include "modules/logic/XCTLValueKinds.h"

XCTLNumericCombiningComponent::~XCTLNumericCombiningComponent()
{
    // The call is qualified because virtual dispatch in a destructor stops at this class anyway;
    // it releases what initialisation built.
    XCTLNumericCombiningComponent::XcleanupProcessControl();
}

void XCTLNumericCombiningComponent::XinitializeProcessControl()
{
    // Cleaning up first matters because resultTargets is appended to below, so re-initialising
    // without it would pile up duplicate result targets.
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        // With a fixed input at point 0, channel c reads inputBuffers[1 + c]; otherwise it reads
        // inputBuffers[c].
        const int first = xhasFixedInput() ? 1 : 0;
        const auto channelParameter = (juce::uint8) xchannelParameter();
        if (xhasFixedInput())
        {
            fixedTarget = xbuildTarget (9, 255, 0, 0);
            storedFixed = (double) xreadCurrentValue (9, 255, 0, 0);
        }
        // Example: a divider with 4 buffered inputs gets 3 channels. jmax keeps the count at zero
        // when there are fewer inputs than the fixed one needs.
        channels.resize ((size_t) juce::jmax (0, XgetBufferedInputCount() - first));
        for (size_t c = 0; c < channels.size(); ++c)
        {
            channels[c].target = xbuildTarget (9, (juce::uint8) c, 0, channelParameter);
            channels[c].stored = (double) xreadCurrentValue (9, (juce::uint8) c, 0, channelParameter);
        }
        // There are at most two result targets, on the parameters after the channels' parameter.
        // For the divider (channel parameter 1) the quotient is parameter 2 and the remainder is
        // parameter 3.
        const int results = juce::jmin (2, XgetBufferedOutputCount());
        for (int r = 0; r < results; ++r)
            resultTargets.push_back (xbuildTarget (9, 255, 0, (juce::uint8) (channelParameter + 1 + r)));
    }
    // The first pass is requested so that inputs are compared against the values just read.
    xsetProcessRequest (true);
}

void XCTLNumericCombiningComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    resultTargets.clear();
    fixedTarget = {};
}

void XCTLNumericCombiningComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                          juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    bool allPresent = true, anyChanged = false;
    double fixedInput = 0.0;
    const int first = xhasFixedInput() ? 1 : 0;
    if (xhasFixedInput())
    {
        const int i = inputBuffers[0];
        if (present[i])
        {
            fixedInput = (double) *values[i];
            // The fixed input's changed flag seeds anyChanged, so a write to it alone can trigger
            // the result.
            anyChanged = changed[i];
            // Reporting depends on the value differing from the stored one, not on the changed
            // flag.
            if (XCTLNumericValueKind::Xdiffers (fixedInput, storedFixed))
            {
                storedFixed = fixedInput;
                xreport (targets, texts, fixedTarget, XnumericText (fixedInput));
            }
        }
        else
        {
            allPresent = false;
        }
    }
    // Example: a subtractor with Value 10 and channels 3 and 2 gives 10 - 3 - 2 = 5. A multiplier
    // starts at 1.
    double accumulator = xstartValue (fixedInput);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int i = inputBuffers[(size_t) first + c];
        // An absent channel is left out of the fold, but it also blocks the result write for this
        // pass.
        if (! present[i])
        {
            allPresent = false;
            continue;
        }
        const double inValue = (double) *values[i];
        accumulator = xcombine (accumulator, inValue);
        if (changed[i])
            anyChanged = true;
        if (XCTLNumericValueKind::Xdiffers (inValue, channels[c].stored))
        {
            channels[c].stored = inValue;
            xreport (targets, texts, channels[c].target, XnumericText (inValue));
        }
    }
    // Results are written only when all inputs are present and at least one changed. A false from
    // xwriteResults returns before the request is cleared, so the module stays requested. A pass
    // that writes nothing still clears the request.
    if (allPresent && anyChanged && ! xwriteResults (fixedInput, accumulator, values, present, changed, targets, texts))
        return;
    xsetProcessRequest (false);
}

bool XCTLNumericCombiningComponent::xwriteResults (double, double accumulator, juce::var** values, bool* present, bool* changed,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    // Without buffered outputs there is nothing to write, but returning true still lets the pass
    // clear the request.
    if (resultTargets.empty())
        return true;
    xwriteOutput (values, present, changed, outputBuffers[0], juce::var (accumulator));
    xreport (targets, texts, resultTargets[0], XnumericText (accumulator));
    return true;
}

bool XCTLNDIV___CComponent::xwriteResults (double dividend, double product, juce::var** values, bool* present, bool* changed,
                                           juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    juce::int32 quotient = 0;
    // Example: dividend 7 over product 2 gives 3.5, so quotient 3 and remainder 7 - 6 = 1.
    // Dividend -7 gives quotient -3 and remainder -1, so the remainder takes the dividend's sign.
    // This check comes before the target check, so a zero product keeps the request pending even
    // without outputs.
    if (product == 0.0 || ! XCTLNumberRules::XtruncateToInt32 (dividend / product, quotient))
        return false;
    const double remainder = dividend - (double) quotient * product;
    // With fewer than two outputs the results are computed but not written, and the request is
    // cleared.
    if (resultTargets.size() < 2)
        return true;
    xwriteOutput (values, present, changed, outputBuffers[0], juce::var ((int) quotient));
    xwriteOutput (values, present, changed, outputBuffers[1], juce::var (remainder));
    xreport (targets, texts, resultTargets[0], juce::String (quotient));
    xreport (targets, texts, resultTargets[1], XnumericText (remainder));
    return true;
}

//==============================================================================
XCTLNINC___CComponent::~XCTLNINC___CComponent()
{
    XCTLNINC___CComponent::XcleanupProcessControl();
}

void XCTLNINC___CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        // Buttons 0 to 2 use parameters 0 to 2 on channel 255; their states start from the current
        // values.
        for (int k = 0; k < C_numButtons; ++k)
        {
            buttonTargets[k] = xbuildTarget (9, 255, 0, (juce::uint8) k);
            buttonStates[k] = (bool) xreadCurrentValue (9, 255, 0, (juce::uint8) k);
        }
        resultTarget = xbuildTarget (9, 255, 0, 3);
        counter = (double) xreadCurrentValue (9, 255, 0, 3);
        // The settings are read with module type 0 instead of 9, parameters 4 to 7; keys missing
        // from the current values read as the parameter defaults.
        step = (double) xreadCurrentValue (0, 255, 0, 4);
        lowerLimit = (double) xreadCurrentValue (0, 255, 0, 5);
        upperLimit = (double) xreadCurrentValue (0, 255, 0, 6);
        initValue = (double) xreadCurrentValue (0, 255, 0, 7);
    }
    xsetProcessRequest (true);
}

void XCTLNINC___CComponent::xresetFields()
{
    for (int k = 0; k < C_numButtons; ++k)
    {
        buttonTargets[k] = {};
        buttonStates[k] = false;
    }
    resultTarget = {};
    counter = 0.0;
    // These match the member initialisers, so a cleaned-up module looks freshly constructed.
    step = 1.0;
    lowerLimit = 0.0;
    upperLimit = 1.0;
    initValue = 0.0;
}

void XCTLNINC___CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    xresetFields();
}

void XCTLNINC___CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    // Without one output and three button inputs, the pass only clears its request.
    if (numOutputs < 1 || numInputs < C_numButtons)
    {
        xsetProcessRequest (false);
        return;
    }
    const int o = outputBuffers[0];
    const auto putOut = [&]
    {
        xreport (targets, texts, resultTarget, XnumericText (counter));
        xwriteOutput (values, present, changed, o, juce::var (counter));
    };
    // An absent output, as on the first pass, resets the counter to the init value and publishes
    // it.
    if (! present[o])
    {
        counter = initValue;
        putOut();
    }
    for (int k = 0; k < C_numButtons; ++k)
    {
        // The button value is read without checking its present flag.
        const bool s = (bool) *values[inputBuffers[k]];
        if (s == buttonStates[k])
            continue;
        buttonStates[k] = s;
        xreport (targets, texts, buttonTargets[k], XlogicText (s));
        // Both edges are reported, but only a release (true to false) moves the counter.
        if (s)
            continue;
        if (k == 0)
            counter = initValue;
        else if (k == 1)
        {
            // Example: counter 0.8, step 0.5 and upper limit 1 give 1.3, which is clamped to 1.
            const double next = counter + step;
            counter = next > upperLimit ? upperLimit : next;
        }
        else
        {
            const double next = counter - step;
            // Example: counter 0.3, step 0.5 and lower limit 0 give -0.2, which is clamped to 0.
            counter = lowerLimit > next ? lowerLimit : next;
        }
        putOut();
    }
    xsetProcessRequest (false);
}

void XCTLNINC___CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Only parameters 4 to 7 on a channel accepted by xisModuleOrInputChannel are taken.
    if (parameter < 4 || parameter > 7 || ! xisModuleOrInputChannel (channel))
        return;
    // The text is parsed before the lock is taken, which keeps the locked section short.
    const double value = XCTLNumberRules::XdoubleOf (text);
    const juce::ScopedLock sl (moduleLock);
    switch (parameter)
    {
        case 4: step = value; break;
        case 5: lowerLimit = value; break;
        case 6: upperLimit = value; break;
        default: initValue = value; break;
    }
    // Sets the flag for a pass, but the counter is not recomputed until a button is released or
    // the output is absent.
    processRequest = true;
}
