/*
 * Implements three byte-stream modules: a comparator against constant streams, a selector of one
 * input stream, and a selector of one output. Each module keeps per-channel state guarded by
 * moduleLock. XinitializeProcessControl first clears that state, then rebuilds it and sets a
 * process request, so the next processing call evaluates the module even when no input is marked
 * changed. XprocessControlModule finds its inputs through inputBuffers and its outputs through
 * outputBuffers, indexing the shared values/present/changed arrays, and reports display text
 * through xreport. Cleanup resets only the selection's target, so the selection value itself
 * survives re-initialisation.
 */
#include "modules/logic/XCTLByteStreamSelectorModules.h"
#include "modules/logic/XCTLNumberRules.h"
#include "modules/logic/XCTLValueKinds.h"

using Bytes = XCTLByteStreamValueKind;

XCTLBIF____CComponent::~XCTLBIF____CComponent()
{
    // The qualified call binds to this class's cleanup, which releases the channels and the stored
    // bytes under the lock.
    XCTLBIF____CComponent::XcleanupProcessControl();
}

void XCTLBIF____CComponent::XinitializeProcessControl()
{
    // Cleanup runs first, so the resize below starts from an empty vector and rebuilds every
    // channel's target and constant.
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        // Channel 255 marks module-wide targets; parameters 0 and 1 match the module-wide cases of
        // XupdateModuleParamFromNetwork.
        inputTarget = xbuildTarget (9, 255, 0, 0);
        conditionTarget = xbuildTarget (9, 255, 0, 1);
        // One channel per logic output (output point 0 is "Condition #").
        channels.resize ((size_t) juce::jmax (0, XgetBufferedOutputCount() - 1));
        for (size_t k = 0; k < channels.size(); ++k)
        {
            channels[k].target = xbuildTarget (9, (juce::uint8) k, 0, 2);
            // Each constant is seeded from parameter 3 of channel k in the current values.
            Bytes::Xassign (channels[k].constant, Bytes::XfromValue (xreadCurrentValue (0, (juce::uint8) k, 0, 3)));
        }
    }
    // Forces the first processing call to compute and write every output.
    xsetProcessRequest (true);
}

void XCTLBIF____CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    inputTarget = {};
    conditionTarget = {};
    storedInput.reset();
    storedCondition = 0.0;
}

void XCTLBIF____CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    const int i = inputBuffers[0];
    const juce::MemoryBlock* input = numInputs > 0 && present[i] ? XbytesOf (*values[i]) : nullptr;
    if (input != nullptr)
    {
        // The stored input and its report are refreshed on every call where the input is present,
        // not only when it changed.
        Bytes::Xassign (storedInput, *input);
        xreport (targets, texts, inputTarget, XbytesText (storedInput));
        if (changed[i] || processRequest)
        {
            int condition = 0;
            for (size_t k = 0; k < channels.size(); ++k)
            {
                // Only the first equal constant turns on. With constants A, B, A and input A,
                // channel 0 is on and condition is 1, while channel 2 stays off. With constants B,
                // A, condition is 2.
                const bool state = condition == 0 && ! Bytes::Xdiffers (channels[k].constant, storedInput);
                if (state)
                    condition = (int) k + 1;
                channels[k].state = state;
                xreport (targets, texts, channels[k].target, XlogicText (state));
                // Logic outputs start at buffer 1 because output 0 carries the condition number.
                xwriteOutput (values, present, changed, outputBuffers[k + 1], juce::var (state));
            }
            storedCondition = (double) condition;
            xwriteOutput (values, present, changed, outputBuffers[0], juce::var (storedCondition));
            xreport (targets, texts, conditionTarget, XnumericText (storedCondition));
        }
    }
    // The request is cleared on every call, including calls where the input is absent and nothing
    // was written.
    xsetProcessRequest (false);
}

void XCTLBIF____CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Parameters above 3 are ignored. Channel 255 accepts only parameters 0 and 1. Any other
    // channel must be below numOutputs. Because there is one channel fewer than outputs, cases 2
    // and 3 still check channels.size().
    if (parameter > 3 || (channel == 255 ? parameter >= 2 : (int) channel >= numOutputs))
        return;
    const juce::ScopedLock sl (moduleLock);
    switch (parameter)
    {
        // Parameters 0 and 1 set the module-wide values whichever channel passes the filter.
        case 0: Bytes::Xassign (storedInput, Bytes::XfromNetworkText (text)); break;
        case 1: storedCondition = XCTLNumberRules::XdoubleOf (text); break;
        // The state becomes true only when the text equals XUtility::C_string1; any other text
        // turns it off.
        case 2: if (channel < channels.size()) channels[channel].state = text == XUtility::C_string1; break;
        default: if (channel < channels.size()) Bytes::Xassign (channels[channel].constant, Bytes::XfromNetworkText (text)); break;
    }
    // The next processing call recomputes the outputs from the updated values.
    processRequest = true;
}

//==============================================================================
XCTLBINSEL_CComponent::~XCTLBINSEL_CComponent()
{
    XCTLBINSEL_CComponent::XcleanupProcessControl();
}

void XCTLBINSEL_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        selection.target = xbuildTarget (9, 255, 0, 0);
        // Input 0 is the selection, so the data channels number one fewer than the buffered
        // inputs.
        channels.resize ((size_t) juce::jmax (0, XgetBufferedInputCount() - 1));
        for (size_t k = 0; k < channels.size(); ++k)
            channels[k].target = xbuildTarget (9, (juce::uint8) k, 0, 1);
        outputTarget = xbuildTarget (9, 255, 0, 2);
    }
    xsetProcessRequest (true);
}

void XCTLBINSEL_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    selection.target = {};
    outputTarget = {};
    outputBytes.reset();
}

void XCTLBINSEL_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    if (numInputs < 1)
        return;
    const int s0 = inputBuffers[0];
    bool selectionChanged = false;
    // Returns the 1-based selection number, sets selectionChanged and reports the selection
    // itself.
    const juce::uint32 s = selection.Xread (*values[s0], present[s0], selectionChanged, targets, texts);
    // Every data input is stored and reported when its bytes differ, whatever is selected, so a
    // later switch outputs that input's latest bytes.
    for (size_t k = 0; k < channels.size(); ++k)
    {
        const int i = inputBuffers[k + 1];
        const auto* input = present[i] ? XbytesOf (*values[i]) : nullptr;
        if (input != nullptr && Bytes::Xdiffers (*input, channels[k].stored))
        {
            Bytes::Xassign (channels[k].stored, *input);
            xreport (targets, texts, channels[k].target, XbytesText (*input));
        }
    }
    // A selection of 0 or beyond the channels writes nothing and returns before the request is
    // cleared.
    if (s == 0 || s > channels.size() || numOutputs < 1)
        return;
    // Data inputs sit one buffer past the selection: s = 2 reads inputBuffers[2] and copies
    // channels[1].
    const int d = inputBuffers[s];
    if (! present[d])
        return;
    if (present[s0] && (selectionChanged || changed[d]))
    {
        // Copies the stored bytes, which the loop above has already brought up to date with the
        // live input.
        Bytes::Xassign (outputBytes, channels[s - 1].stored);
        xwriteOutput (values, present, changed, outputBuffers[0], Bytes::XtoVar (outputBytes));
        xreport (targets, texts, outputTarget, XbytesText (outputBytes));
    }
    xsetProcessRequest (false);
}

//==============================================================================
XCTLBOUTSELCComponent::~XCTLBOUTSELCComponent()
{
    XCTLBOUTSELCComponent::XcleanupProcessControl();
}

void XCTLBOUTSELCComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        selection.target = xbuildTarget (9, 255, 0, 0);
        inputTarget = xbuildTarget (9, 255, 0, 1);
        // One channel per output, because this module has no condition output.
        channels.resize ((size_t) XgetBufferedOutputCount());
        for (size_t k = 0; k < channels.size(); ++k)
            channels[k].target = xbuildTarget (9, (juce::uint8) k, 0, 2);
    }
    xsetProcessRequest (true);
}

void XCTLBOUTSELCComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    selection.target = {};
    inputTarget = {};
    storedInput.reset();
}

void XCTLBOUTSELCComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    // The selection and the data input are both needed.
    if (numInputs < 2)
        return;
    const int s0 = inputBuffers[0];
    const int i = inputBuffers[1];
    bool selectionChanged = false;
    const juce::uint32 s = selection.Xread (*values[s0], present[s0], selectionChanged, targets, texts);
    const auto* input = present[i] ? XbytesOf (*values[i]) : nullptr;
    if (input != nullptr && Bytes::Xdiffers (*input, storedInput))
    {
        Bytes::Xassign (storedInput, *input);
        xreport (targets, texts, inputTarget, XbytesText (*input));
    }
    // An out-of-range selection leaves every output untouched and keeps any pending request.
    if (s == 0 || s > channels.size())
        return;
    // Only the selected output is written; every other output keeps its last bytes.
    if (present[s0] && input != nullptr && (selectionChanged || changed[i]))
    {
        auto& channel = channels[s - 1];
        Bytes::Xassign (channel.output, *input);
        xwriteOutput (values, present, changed, outputBuffers[s - 1], Bytes::XtoVar (channel.output));
        xreport (targets, texts, channel.target, XbytesText (channel.output));
    }
    xsetProcessRequest (false);
}
