/*
 * Implements the logic, numeric and byte-stream IO module kinds. Each initialization builds the
 * parameter-0 target and loads a start value under the module lock: the stored state or value, or
 * no bytes for the byte-stream kind. It then requests a pass. In a pass the base hands a changed
 * input to xwriteStep and the device's value to xreadStep, both under the module lock. Each read
 * step refreshes the output buffer, marks it present, and flags it changed only when it first
 * becomes present or its value differs. The logic and numeric kinds then write their value back to
 * the device; the byte-stream kind does not.
 */
#include "modules/logic/XCTLIOModuleKinds.h"
#include "foundation/XLogger.h"
#include <cmath>
#include <limits>

//==============================================================================
XCTLLogicIOModuleComponent::~XCTLLogicIOModuleComponent()
{
    // The qualified call binds to this class's own cleanup, which is empty for the logic kind.
    XCTLLogicIOModuleComponent::XcleanupProcessControl();
}

void XCTLLogicIOModuleComponent::XinitializeProcessControl()
{
    {
        const juce::ScopedLock sl (moduleLock);
        target = xbuildTarget (9, 255, 0, 0);
        // The stored current value of parameter 0 is the state a pass starts from, before any
        // input or device value arrives.
        state = (bool) xreadCurrentValue (9, 255, 0, 0);
    }
    xsetProcessRequest (true);
}

void XCTLLogicIOModuleComponent::XcleanupProcessControl() {}

bool XCTLLogicIOModuleComponent::XcheckDSPRange (XCTLControlLimits* control)
{
    if (control == nullptr)
        return false;
    juce::int32 maximum = 0, minimum = 0;
    XreadControlDSPLimits (*control, maximum, minimum);
    // Both limits are widened to 64 bits so the subtraction cannot overflow. Limits 1 and 0 give 1
    // and suit. The defaults 2147483647 and -2147483647 give 4294967294 and do not.
    return (juce::int64) maximum - minimum == 1;
}

bool XCTLLogicIOModuleComponent::XupdateDSPRange (XCTLControlLimits* control)
{
    if (! XcheckDSPRange (control))
        return false;
    // False: the logic kind takes its UI range without converting it to display units.
    xtakeRangesFromControl (*control, false);
    return true;
}

bool XCTLLogicIOModuleComponent::XgetState() const
{
    const juce::ScopedLock sl (moduleLock);
    return state;
}

void XCTLLogicIOModuleComponent::xwriteStep (XCTLLiveParameter& parameter, const juce::var& input, juce::var** values,
                                             bool* present, bool* changed, juce::Array<juce::String*>& targets,
                                             juce::StringArray& texts)
{
    // Output and report happen only on a flip, but the device gets the state's limit on every
    // write step. With limits 1 and 0, a true input always writes 1.
    const bool s = (bool) input;
    if (s != state)
    {
        state = s;
        xwriteOutput (values, present, changed, outputBuffers[0], juce::var (s));
        xreport (targets, texts, target, XlogicText (s));
    }
    xwriteToDevice (parameter, xdeviceValueOf (state));
}

void XCTLLogicIOModuleComponent::xreadStep (XCTLLiveParameter& parameter, const juce::var& deviceValue, juce::var** values,
                                            bool* present, bool* changed, juce::Array<juce::String*>& targets,
                                            juce::StringArray& texts)
{
    const int o = outputBuffers[0];
    const bool previous = state;
    state = (int) deviceValue != dspMin;
    *values[o] = juce::var (state);
    // The output value is refreshed on every pass, but it is flagged changed only when it first
    // becomes present or when the state flips.
    if (! present[o] || state != previous)
    {
        changed[o] = true;
        xreport (targets, texts, target, XlogicText (state));
    }
    present[o] = true;
    xwriteToDevice (parameter, xdeviceValueOf (state));
}

//==============================================================================
XCTLNumericIOModuleComponent::~XCTLNumericIOModuleComponent()
{
    XCTLNumericIOModuleComponent::XcleanupProcessControl();
}

void XCTLNumericIOModuleComponent::XinitializeProcessControl()
{
    {
        const juce::ScopedLock sl (moduleLock);
        target = xbuildTarget (9, 255, 0, 0);
        value = (double) xreadCurrentValue (9, 255, 0, 0);
        // Clearing these flags lets each run log an empty range again, at most once per kind of
        // range.
        uiSpanLogged = dspSpanLogged = false;
    }
    xsetProcessRequest (true);
}

void XCTLNumericIOModuleComponent::XcleanupProcessControl() {}

bool XCTLNumericIOModuleComponent::XcheckDSPRange (XCTLControlLimits* control)
{
    return control != nullptr;
}

bool XCTLNumericIOModuleComponent::XupdateDSPRange (XCTLControlLimits* control)
{
    if (control == nullptr)
        return false;
    // True: UI limits are taken in display units, unlike the logic kind.
    xtakeRangesFromControl (*control, true);
    return true;
}

double XCTLNumericIOModuleComponent::XgetValue() const
{
    const juce::ScopedLock sl (moduleLock);
    return value;
}

// The UI value maps to a count of DSP steps above dspMin. Take UI 0 to 10, DSP 0 to 100 and a
// value of 2.55: scaled is 25.5, which truncates to 25 and rounds to 26. A UI span that is zero,
// infinite or NaN logs once and writes nothing.
bool XCTLNumericIOModuleComponent::XrawFromValue (double uiValue, bool roundToNearest, juce::int32& raw)
{
    const double uiSpan = uiMax - uiMin;
    if (uiSpan == 0.0 || ! std::isfinite (uiSpan))
    {
        if (! uiSpanLogged)
            XLogger::Xlog (XLOG_ERROR, "XCTLNumericIOModuleComponent: Empty UI range " + juce::String (uiMin) + " to "
                                           + juce::String (uiMax) + ". No value written to " + target);
        uiSpanLogged = true;
        return false;
    }
    // The span is taken in 64 bits so the default limits give 4294967294 instead of overflowing.
    const double dspSpan = (double) ((juce::int64) dspMax - (juce::int64) dspMin);
    const double scaled = (uiValue - uiMin) / uiSpan * dspSpan;
    // A NaN or infinite UI value fails here without logging.
    if (! std::isfinite (scaled))
        return false;
    const double steps = roundToNearest ? std::round (scaled) : std::trunc (scaled);
    // The result is clamped only to the int32 range, not to the DSP limits. A UI value of 20 in
    // the example above gives 200.
    raw = (juce::int32) juce::jlimit ((double) std::numeric_limits<juce::int32>::min(),
                                      (double) std::numeric_limits<juce::int32>::max(), (double) dspMin + steps);
    return true;
}

bool XCTLNumericIOModuleComponent::XvalueFromRaw (juce::int64 raw, double& uiValue)
{
    const auto dspSpan = (juce::int64) dspMax - (juce::int64) dspMin;
    if (dspSpan == 0)
    {
        if (! dspSpanLogged)
            XLogger::Xlog (XLOG_ERROR, "XCTLNumericIOModuleComponent: Empty DSP range " + juce::String (dspMin) + " to "
                                           + juce::String (dspMax) + ". No device value read for " + target);
        dspSpanLogged = true;
        return false;
    }
    // This is the inverse mapping: raw 25 with UI 0 to 10 and DSP 0 to 100 gives 2.5. Raw is
    // 64-bit, so subtracting dspMin cannot overflow.
    uiValue = uiMin + (uiMax - uiMin) * (double) (raw - (juce::int64) dspMin) / (double) dspSpan;
    return true;
}

void XCTLNumericIOModuleComponent::xwriteRawToDevice (XCTLLiveParameter& parameter, bool roundToNearest)
{
    juce::int32 raw = 0;
    // A failed conversion leaves the device untouched; the failure is only logged for an empty UI
    // range.
    if (XrawFromValue (value, roundToNearest, raw))
        xwriteToDevice (parameter, juce::var (raw));
}

void XCTLNumericIOModuleComponent::xwriteStep (XCTLLiveParameter& parameter, const juce::var& input, juce::var** values,
                                               bool* present, bool* changed, juce::Array<juce::String*>& targets,
                                               juce::StringArray& texts)
{
    const double inValue = (double) input;
    // A NaN on either side always counts as a change, so a NaN input is reported again on every
    // write step.
    if (inValue != value || std::isnan (inValue) || std::isnan (value))
    {
        value = inValue;
        xwriteOutput (values, present, changed, outputBuffers[0], juce::var (inValue));
        xreport (targets, texts, target, XnumericText (inValue));
    }
    xwriteRawToDevice (parameter, false);
}

void XCTLNumericIOModuleComponent::xreadStep (XCTLLiveParameter& parameter, const juce::var& deviceValue, juce::var** values,
                                              bool* present, bool* changed, juce::Array<juce::String*>& targets,
                                              juce::StringArray& texts)
{
    double fromDevice = 0.0;
    // With an empty DSP range the output is neither refreshed nor written back; the held value
    // stays as it was.
    if (! XvalueFromRaw ((juce::int64) deviceValue, fromDevice))
        return;
    const int o = outputBuffers[0];
    const double previous = value;
    value = fromDevice;
    *values[o] = juce::var (value);
    if (! present[o] || value != previous)
    {
        changed[o] = true;
        xreport (targets, texts, target, XnumericText (value));
    }
    present[o] = true;
    // Rounding to nearest returns a device value unchanged, even when floating error turns 25 into
    // 24.9999, which truncation would make 24.
    xwriteRawToDevice (parameter, true);
}

//==============================================================================
XCTLBinaryIOModuleComponent::~XCTLBinaryIOModuleComponent()
{
    XCTLBinaryIOModuleComponent::XcleanupProcessControl();
}

void XCTLBinaryIOModuleComponent::XinitializeProcessControl()
{
    {
        const juce::ScopedLock sl (moduleLock);
        target = xbuildTarget (9, 255, 0, 0);
        // Unlike the other kinds, no stored value is read: the held bytes start empty.
        value.reset();
    }
    xsetProcessRequest (true);
}

void XCTLBinaryIOModuleComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    value.reset();
}

bool XCTLBinaryIOModuleComponent::XcheckDSPRange (XCTLControlLimits* control)
{
    return control != nullptr;
}

bool XCTLBinaryIOModuleComponent::XupdateDSPRange (XCTLControlLimits* control)
{
    // No ranges are taken; only a null control fails.
    return control != nullptr;
}

// The block is copied under the module lock, so a caller never sees it while a step is replacing
// it.
juce::MemoryBlock XCTLBinaryIOModuleComponent::XgetValue() const
{
    const juce::ScopedLock sl (moduleLock);
    return value;
}

void XCTLBinaryIOModuleComponent::xwriteStep (XCTLLiveParameter& parameter, const juce::var& input, juce::var** values,
                                              bool* present, bool* changed, juce::Array<juce::String*>& targets,
                                              juce::StringArray& texts)
{
    // An input that is not a byte stream is dropped entirely: nothing is reported, output or
    // written.
    const auto* bytes = XbytesOf (input);
    if (bytes == nullptr)
        return;
    // Every non-null input is reported, output and written, even when it equals the held bytes.
    value.replaceAll (bytes->getData(), bytes->getSize());
    xreport (targets, texts, target, XbytesText (value));
    xwriteOutput (values, present, changed, outputBuffers[0], juce::var (value));
    xwriteToDevice (parameter, juce::var (value));
}

void XCTLBinaryIOModuleComponent::xreadStep (XCTLLiveParameter&, const juce::var& deviceValue, juce::var** values,
                                             bool* present, bool* changed, juce::Array<juce::String*>& targets,
                                             juce::StringArray& texts)
{
    const auto* bytes = XbytesOf (deviceValue);
    if (bytes == nullptr)
        return;
    const int o = outputBuffers[0];
    // The comparison must come before replaceAll, which overwrites the held block.
    const bool differs = *bytes != value;
    value.replaceAll (bytes->getData(), bytes->getSize());
    *values[o] = juce::var (value);
    if (! present[o] || differs)
    {
        changed[o] = true;
        xreport (targets, texts, target, XbytesText (value));
    }
    present[o] = true;
}
