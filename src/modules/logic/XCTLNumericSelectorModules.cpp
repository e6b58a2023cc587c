/*
 * Implements the numeric input and output selectors around a shared selection reader.
 * XCTLSelection::Xread turns the select input into a number with XselectionOf and reports it only
 * when its signed 32-bit whole part changes, and it tells the caller whether it did. Both modules
 * then report changed data inputs and copy one value. The input selector copies data input s to
 * its single output; the output selector copies its data input to output s. A selection of 0, or
 * one beyond the channel count, writes nothing and leaves the request pending.
 */
#include "modules/logic/XCTLNumericSelectorModules.h"
#include "modules/logic/XCTLNumberRules.h"
#include "modules/logic/XCTLValueKinds.h"

juce::uint32 XCTLSelection::Xread (const juce::var& value, bool isPresent, bool& changed,
                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    changed = false;
    // An absent select input reads as selection 0 and leaves the stored value untouched.
    if (! isPresent)
        return 0;
    const double v = (double) value;
    juce::int32 whole = 0, storedWhole = 0;
    const juce::uint32 s = XCTLNumberRules::XselectionOf (v, &whole);
    XCTLNumberRules::XselectionOf (stored, &storedWhole);
    // Example: 2.3 stored and 2.9 read share whole part 2, so nothing is reported and 2.3 stays
    // stored. -1 reads as 4294967295 and is reported unsigned.
    if (whole != storedWhole)
    {
        stored = v;
        changed = true;
        targets.add (&target);
        texts.add (juce::String ((juce::uint64) s));
    }
    return s;
}

//==============================================================================
XCTLNINSEL_CComponent::~XCTLNINSEL_CComponent()
{
    XCTLNINSEL_CComponent::XcleanupProcessControl();
}

void XCTLNINSEL_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        selection.target = xbuildTarget (9, 255, 0, 0);
        selection.stored = (double) xreadCurrentValue (9, 255, 0, 0);
        // Input point 0 is the select input, and the data channels follow it.
        channels.resize ((size_t) juce::jmax (0, XgetBufferedInputCount() - 1));
        for (size_t c = 0; c < channels.size(); ++c)
        {
            channels[c].inputTarget = xbuildTarget (9, (juce::uint8) c, 0, 1);
            channels[c].storedInput = (double) xreadCurrentValue (9, (juce::uint8) c, 0, 1);
        }
        // The output keeps no stored value, so every write to it is reported.
        outputTarget = xbuildTarget (9, 255, 0, 2);
    }
    xsetProcessRequest (true);
}

void XCTLNINSEL_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    selection.target = {};
    outputTarget = {};
}

void XCTLNINSEL_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    // With no inputs the pass returns without clearing its request.
    if (numInputs < 1)
        return;
    const int s0 = inputBuffers[0];
    bool selectionChanged = false;
    // The selection is read first, so its report comes before the channel reports.
    const juce::uint32 s = selection.Xread (*values[s0], present[s0], selectionChanged, targets, texts);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int i = inputBuffers[c + 1];
        if (! present[i])
            continue;
        const double inValue = (double) *values[i];
        if (XCTLNumericValueKind::Xdiffers (inValue, channels[c].storedInput))
        {
            channels[c].storedInput = inValue;
            xreport (targets, texts, channels[c].inputTarget, XnumericText (inValue));
        }
    }
    // Since the select input sits at point 0, selection s indexes inputBuffers directly: s = 1
    // reads the first channel.
    if (s == 0 || s > channels.size() || numOutputs < 1)
        return;
    const int d = inputBuffers[s];
    if (! present[d])
        return;
    // The value is copied only when the selection or the selected input changed; otherwise the
    // request is just cleared.
    if (selectionChanged || changed[d])
    {
        const double inValue = (double) *values[d];
        xwriteOutput (values, present, changed, outputBuffers[0], juce::var (inValue));
        xreport (targets, texts, outputTarget, XnumericText (inValue));
    }
    xsetProcessRequest (false);
}

//==============================================================================
XCTLNOUTSELCComponent::~XCTLNOUTSELCComponent()
{
    XCTLNOUTSELCComponent::XcleanupProcessControl();
}

void XCTLNOUTSELCComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        selection.target = xbuildTarget (9, 255, 0, 0);
        selection.stored = (double) xreadCurrentValue (9, 255, 0, 0);
        inputTarget = xbuildTarget (9, 255, 0, 1);
        storedInput = (double) xreadCurrentValue (9, 255, 0, 1);
        // One target is built per buffered output, on channel byte c with parameter 2.
        const int n = XgetBufferedOutputCount();
        for (int c = 0; c < n; ++c)
            outputTargets.push_back (xbuildTarget (9, (juce::uint8) c, 0, 2));
    }
    xsetProcessRequest (true);
}

void XCTLNOUTSELCComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    outputTargets.clear();
    selection.target = {};
    // Unlike the input selector, cleanup here also zeroes the stored values.
    selection.stored = 0.0;
    inputTarget = {};
    storedInput = 0.0;
}

void XCTLNOUTSELCComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    // Both the select input and the data input are needed.
    if (numInputs < 2)
        return;
    const int s0 = inputBuffers[0];
    const int i = inputBuffers[1];
    bool selectionChanged = false;
    const juce::uint32 s = selection.Xread (*values[s0], present[s0], selectionChanged, targets, texts);
    double inValue = 0.0;
    if (present[i])
    {
        inValue = (double) *values[i];
        if (XCTLNumericValueKind::Xdiffers (inValue, storedInput))
        {
            storedInput = inValue;
            xreport (targets, texts, inputTarget, XnumericText (inValue));
        }
    }
    // Example: selection 3 writes outputBuffers[2], and the other outputs keep their values.
    if (s == 0 || s > outputTargets.size())
        return;
    if (present[s0] && present[i] && (selectionChanged || changed[i]))
    {
        xwriteOutput (values, present, changed, outputBuffers[s - 1], juce::var (inValue));
        xreport (targets, texts, outputTargets[s - 1], XnumericText (inValue));
    }
    xsetProcessRequest (false);
}
