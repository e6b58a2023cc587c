/*
 * The module keeps per-kind point counts, input value vectors and point names. Initialization
 * rebuilds them all from the user's counts, cleanup empties them, and every access holds the
 * module lock. A pass copies changed inputs into the vectors in point order; when any arrived, it
 * clears an error flag or debug text that was set and reports the change. The script text comes
 * from the stored setting or from the network and is only kept and handed out.
 */
#include "modules/logic/XCTLULUA___CComponent.h"
#include "modules/logic/XCTLValueKinds.h"
#include "foundation/XLogger.h"

namespace
{
    // Indexed by kind in point order; the suffix ends each point name.
    const char* const C_kindSuffix[XCTLULUA___CComponent::C_numKinds] = { "_Logic", "_Numeric", "_Binary" };
}

XCTLULUA___CComponent::~XCTLULUA___CComponent()
{
    XCTLULUA___CComponent::XcleanupProcessControl();
}

juce::String XCTLULUA___CComponent::XunescapeScript (const juce::String& text)
{
    return text.replace (XUtility::C_escapedCr, XUtility::C_cr);
}

juce::StringArray XCTLULUA___CComponent::xbuildNames (const juce::int32 (&counts)[C_numKinds])
{
    juce::StringArray names;
    // Numbering runs on across kinds, so counts {2, 1, 1} give 1_Logic, 2_Logic, 3_Numeric and
    // 4_Binary.
    for (int kind = 0; kind < C_numKinds; ++kind)
        for (int k = 0; k < counts[kind]; ++k)
            names.add (juce::String (names.size() + 1) + C_kindSuffix[kind]);
    return names;
}

void XCTLULUA___CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        for (int kind = 0; kind < C_numKinds; ++kind)
        {
            // The three kinds read the user counts of consecutive IO types, starting from 17 for
            // logic, and each count is clamped to 0 to C_maxBufferPoints.
            const VelmarIOType type = (VelmarIOType) (17 + kind);
            inputCounts[kind] = juce::jlimit (0, C_maxBufferPoints, (int) userInputCounts[type]);
            outputCounts[kind] = juce::jlimit (0, C_maxBufferPoints, (int) userOutputCounts[type]);
        }
        logicInputs.assign ((size_t) inputCounts[0], false);
        numericInputs.assign ((size_t) inputCounts[1], 0.0);
        // Byte-stream inputs start as default blocks, while logic and numeric inputs start as
        // false and zero.
        byteInputs.resize ((size_t) inputCounts[2]);
        inputNames = xbuildNames (inputCounts);
        outputNames = xbuildNames (outputCounts);
        errorTarget = xbuildTarget (9, 255, 0, 1);
        logTarget = xbuildTarget (9, 255, 0, 2);
        scriptText = XunescapeScript (xreadCurrentValue (0, 255, 0, 0).toString());
        errorFlag = false;
        debugText = {};
    }
    xsetProcessRequest (true);
}

void XCTLULUA___CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    logicInputs.clear();
    numericInputs.clear();
    byteInputs.clear();
    inputNames.clear();
    outputNames.clear();
    for (int kind = 0; kind < C_numKinds; ++kind)
        inputCounts[kind] = outputCounts[kind] = 0;
    scriptText = {};
    debugText = {};
    errorFlag = false;
}

void XCTLULUA___CComponent::XprocessControlModule (juce::var** values, bool*, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    XLogger::Xlog (XLOG_ERROR, "Start Lua module processing.");
    bool newInput = false;
    // Input points stand in kind order; only those with buffer numbers are read.
    int point = 0;
    const int buffered = XgetBufferedInputCount();
    // point walks inputBuffers across all three kinds, so byte-stream inputs sit after every logic
    // and numeric input; once the buffered inputs run out, the remaining points of every later
    // kind are not read and keep their values.
    for (size_t k = 0; k < logicInputs.size() && point < buffered; ++k, ++point)
    {
        const int b = inputBuffers[point];
        if (changed[b])
        {
            logicInputs[k] = (bool) *values[b];
            newInput = true;
        }
    }
    for (size_t k = 0; k < numericInputs.size() && point < buffered; ++k, ++point)
    {
        const int b = inputBuffers[point];
        if (changed[b])
        {
            numericInputs[k] = (double) *values[b];
            newInput = true;
        }
    }
    for (size_t k = 0; k < byteInputs.size() && point < buffered; ++k, ++point)
    {
        const int b = inputBuffers[point];
        // A byte-stream input counts as new only when it reads as a byte stream.
        if (changed[b] && XCTLByteStreamValueKind::XreadInput (*values[b], byteInputs[k]))
            newInput = true;
    }
    if (newInput)
    {
        // The error and log parameters are reported only when they were set, so a run of new
        // inputs yields at most one report of each.
        if (errorFlag)
        {
            errorFlag = false;
            xreport (targets, texts, errorTarget, XlogicText (false));
        }
        if (debugText.isNotEmpty())
        {
            debugText = {};
            xreport (targets, texts, logTarget, {});
        }
    }
    XLogger::Xlog (XLOG_ERROR, "Finish Lua module processing.");
    xsetProcessRequest (false);
}

void XCTLULUA___CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (channel != 255 || parameter != 0)
        return;
    // The text is unescaped before the lock is taken, the same way the stored setting is unescaped
    // at initialization.
    const auto script = XunescapeScript (text);
    const juce::ScopedLock sl (moduleLock);
    scriptText = script;
    processRequest = true;
}

juce::String XCTLULUA___CComponent::XgetScriptText() const
{
    const juce::ScopedLock sl (moduleLock);
    return scriptText;
}

juce::StringArray XCTLULUA___CComponent::XgetInputNames() const
{
    const juce::ScopedLock sl (moduleLock);
    return inputNames;
}

juce::StringArray XCTLULUA___CComponent::XgetOutputNames() const
{
    const juce::ScopedLock sl (moduleLock);
    return outputNames;
}

juce::var XCTLULUA___CComponent::XgetInputValue (int point) const
{
    const juce::ScopedLock sl (moduleLock);
    if (point < 0)
        return {};
    // point counts across kinds as in the pass: with counts {2, 1, 0}, point 2 is numeric input 0
    // and point 3 is void.
    auto k = (size_t) point;
    if (k < logicInputs.size())
        return juce::var ((bool) logicInputs[k]);
    k -= logicInputs.size();
    if (k < numericInputs.size())
        return juce::var (numericInputs[k]);
    k -= numericInputs.size();
    if (k < byteInputs.size())
        return juce::var (byteInputs[k]);
    return {};
}
