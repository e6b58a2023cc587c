/*
 * Button, momentary button and slider modules each mirror their panel parameters in fields.
 * Initialization fills these from the current values, and network updates overwrite them and
 * request a pass. A pass, under the module lock, either follows a changed input or, with none,
 * brings the output in line with the state or position the panel set, and it reports each
 * parameter it changes.
 */
#include "modules/logic/XCTLUserInterfaceModules.h"
#include "modules/logic/XCTLNumberRules.h"

namespace
{
    // Network flags are true only for text equal to XUtility::C_string1; any other text clears
    // them.
    bool xisOne (const juce::String& text) { return text == XUtility::C_string1; }
}

void XCTLUIBTN__CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        inState = (bool) xreadCurrentValue (9, 255, 0, 0);
        outState = (bool) xreadCurrentValue (9, 255, 0, 1);
        buttonType = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 2));
        currentState = (bool) xreadCurrentValue (9, 255, 0, 3);
        // The stored setting counts as set only when it reads as the integer 1.
        inputUpdatesUIOnly = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 4)) == 1;
        inTarget = xbuildTarget (9, 255, 0, 0);
        outTarget = xbuildTarget (9, 255, 0, 1);
        currentTarget = xbuildTarget (9, 255, 0, 3);
    }
    xsetProcessRequest (true);
}

void XCTLUIBTN__CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    if (numOutputs < 1)
        return;
    const int i = inputBuffers[0];
    const int o = outputBuffers[0];
    // A changed input sets the in state and the current state. Unless the input only updates the
    // control, it is also written to the output, and the out state is reported only when it
    // changes.
    if (numInputs > 0 && present[i] && changed[i])
    {
        const bool a = (bool) *values[i];
        inState = a;
        xreport (targets, texts, inTarget, XlogicText (a));
        if (! inputUpdatesUIOnly)
        {
            xwriteOutput (values, present, changed, o, juce::var (a));
            if (a != outState)
            {
                outState = a;
                xreport (targets, texts, outTarget, XlogicText (a));
            }
        }
        currentState = a;
        xreport (targets, texts, currentTarget, XlogicText (a));
    }
    else if (currentState != outState)
    {
        // With no input change, the output catches up with the current state the panel wrote;
        // after an input that only updated the control, this writes that input's state on a later
        // pass.
        outState = currentState;
        xwriteOutput (values, present, changed, o, juce::var (outState));
        xreport (targets, texts, outTarget, XlogicText (outState));
    }
    xsetProcessRequest (false);
}

void XCTLUIBTN__CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Parameters above 4 are ignored, and parameter 4 falls to the default case.
    if (channel != 255 || parameter > 4)
        return;
    const juce::ScopedLock sl (moduleLock);
    switch (parameter)
    {
        case 0: inState = xisOne (text); break;
        case 1: outState = xisOne (text); break;
        case 2: buttonType = XUtility::XparseLeadingInt (text); break;
        case 3: currentState = xisOne (text); break;
        default: inputUpdatesUIOnly = xisOne (text); break;
    }
    processRequest = true;
}

//==============================================================================
void XCTLUIMBTN_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        outState = (bool) xreadCurrentValue (9, 255, 0, 0);
        currentState = (bool) xreadCurrentValue (9, 255, 0, 1);
        outTarget = xbuildTarget (9, 255, 0, 0);
    }
    xsetProcessRequest (true);
}

void XCTLUIMBTN_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    // The output is written only when the panel's current state differs from the out state, so
    // setting both to the same value over the network writes nothing.
    if (numOutputs > 0 && currentState != outState)
    {
        outState = currentState;
        xwriteOutput (values, present, changed, outputBuffers[0], juce::var (outState));
        xreport (targets, texts, outTarget, XlogicText (outState));
    }
    xsetProcessRequest (false);
}

void XCTLUIMBTN_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (channel != 255 || parameter > 1)
        return;
    const juce::ScopedLock sl (moduleLock);
    (parameter == 0 ? outState : currentState) = xisOne (text);
    processRequest = true;
}

//==============================================================================
juce::int32 XCTLUISliderComponent::XpositionOf (double value, double lowValue, double highValue)
{
    // Values at or past either end clamp to 0 or 1000; between them the fraction of the range
    // scales to 0 to 1000, so with low 0 and high 10 a value of 2.5 gives 250.
    if (value <= lowValue)
        return 0;
    if (value >= highValue)
        return 1000;
    return XUtility::XtruncateToInt32 ((value - lowValue) / (highValue - lowValue) * 1000.0);
}

double XCTLUISliderComponent::XvalueOf (juce::int32 atPosition, double lowValue, double highValue)
{
    // This is the linear inverse: position 250 with low 0 and high 10 gives 2.5.
    return (double) atPosition * (highValue - lowValue) / 1000.0 + lowValue;
}

void XCTLUISliderComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        inValue = (double) xreadCurrentValue (9, 255, 0, 0);
        outValue = (double) xreadCurrentValue (9, 255, 0, 1);
        low = (double) xreadCurrentValue (0, 255, 0, 2);
        high = (double) xreadCurrentValue (0, 255, 0, 3);
        position = XCTLNumberRules::XintOf (xreadCurrentValue (9, 255, 0, 4));
        inputUpdatesUIOnly = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 5)) == 1;
        inTarget = xbuildTarget (9, 255, 0, 0);
        outTarget = xbuildTarget (9, 255, 0, 1);
        positionTarget = xbuildTarget (9, 255, 0, 4);
    }
    xsetProcessRequest (true);
}

void XCTLUISliderComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    if (numOutputs < 1)
        return;
    const int i = inputBuffers[0];
    const int o = outputBuffers[0];
    if (numInputs > 0 && present[i] && changed[i])
    {
        const double v = (double) *values[i];
        inValue = v;
        xreport (targets, texts, inTarget, XnumericText (v));
        // The position is taken from the input even when the output is not driven, so the control
        // moves in either case.
        const juce::int32 p = XpositionOf (v, low, high);
        if (! inputUpdatesUIOnly)
        {
            outValue = v;
            xwriteOutput (values, present, changed, o, juce::var (v));
            xreport (targets, texts, outTarget, XnumericText (v));
        }
        position = p;
        xreport (targets, texts, positionTarget, juce::String (p));
    }
    else if ((xfollowsPositionAlways() || processRequest) && XpositionOf (outValue, low, high) != position)
    {
        // A slider checks this on every pass, while a radio button checks it only while a request
        // is pending (processRequest is read before xsetProcessRequest (false) below). When the
        // output's position differs, for example out 5 with position 700 over 0 to 10, the output
        // becomes 7.
        outValue = XvalueOf (position, low, high);
        xwriteOutput (values, present, changed, o, juce::var (outValue));
        xreport (targets, texts, outTarget, XnumericText (outValue));
    }
    xsetProcessRequest (false);
}

void XCTLUISliderComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (channel != 255 || parameter > 5)
        return;
    const juce::ScopedLock sl (moduleLock);
    switch (parameter)
    {
        case 0: inValue = XCTLNumberRules::XdoubleOf (text); break;
        case 1: outValue = XCTLNumberRules::XdoubleOf (text); break;
        case 2: low = XCTLNumberRules::XdoubleOf (text); break;
        case 3: high = XCTLNumberRules::XdoubleOf (text); break;
        case 4: position = XUtility::XparseLeadingInt (text); break;
        default: inputUpdatesUIOnly = xisOne (text); break;
    }
    // Changing a range end or the position requests a pass, in which the output is re-derived if
    // its position no longer matches.
    processRequest = true;
}
