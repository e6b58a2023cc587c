/*
 * Implements four converters between logic, numeric and byte-stream values on top of
 * XCTLConverterComponent. Each loads its settings from stored parameters 2 and 3. Each converts
 * one input into an output value and its display text. Each accepts a network update to a setting,
 * returning false for any other parameter. Byte-stream settings are held as memory blocks and
 * released by xclearSettings. The number-to-logic converter compares against constantThousandths,
 * which only xbeforeChannels recomputes, so a new constant from the network counts only after
 * xbeforeChannels runs again.
 */
#include "modules/logic/XCTLLogicConverterModules.h"
#include "modules/logic/XCTLNumberRules.h"

bool XCTLLTON___CComponent::xinitialStoredInput (juce::uint8 n)
{
    // The stored input of channel n is read from (9, n, 0, 0) as a logic state.
    return (bool) xreadCurrentValue (9, n, 0, 0);
}

void XCTLLTON___CComponent::xloadSettings()
{
    onValue = (double) xreadCurrentValue (0, 255, 0, 2);
    offValue = (double) xreadCurrentValue (0, 255, 0, 3);
}

bool XCTLLTON___CComponent::xconvert (const bool& input, juce::var& output, juce::String& text)
{
    // With onValue 10 and offValue 0, a true input outputs 10 and its numeric text.
    const double value = input ? onValue : offValue;
    output = value;
    text = XnumericText (value);
    return true;
}

bool XCTLLTON___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    // Setting 2 is the on number and 3 the off number. Any other parameter returns false to signal
    // that nothing was taken.
    if (parameter == 2)
        onValue = XCTLNumberRules::XdoubleOf (text);
    else if (parameter == 3)
        offValue = XCTLNumberRules::XdoubleOf (text);
    else
        return false;
    return true;
}

//==============================================================================
void XCTLLTOB___CComponent::xloadSettings()
{
    XCTLByteStreamValueKind::Xassign (onBytes, XCTLByteStreamValueKind::XfromValue (xreadCurrentValue (0, 255, 0, 2)));
    XCTLByteStreamValueKind::Xassign (offBytes, XCTLByteStreamValueKind::XfromValue (xreadCurrentValue (0, 255, 0, 3)));
}

bool XCTLLTOB___CComponent::xconvert (const bool& input, juce::var& output, juce::String& text)
{
    const auto& bytes = input ? onBytes : offBytes;
    // The chosen block is converted to a var for the output buffer, and its bytes are shown as
    // text.
    output = XCTLByteStreamValueKind::XtoVar (bytes);
    text = XbytesText (bytes);
    return true;
}

bool XCTLLTOB___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter != 2 && parameter != 3)
        return false;
    // The network sends the stream as text, which XfromNetworkText turns into bytes before it
    // replaces the on (2) or off (3) block.
    XCTLByteStreamValueKind::Xassign (parameter == 2 ? onBytes : offBytes, XCTLByteStreamValueKind::XfromNetworkText (text));
    return true;
}

void XCTLLTOB___CComponent::xclearSettings()
{
    onBytes.reset();
    offBytes.reset();
}

//==============================================================================
void XCTLNTOL___CComponent::xloadSettings()
{
    // The operator code comes from setting 2 as an integer and the constant from setting 3.
    op = XCTLNumberRules::XintOf (xreadCurrentValue (0, 255, 0, 2));
    constant = (double) xreadCurrentValue (0, 255, 0, 3);
}

void XCTLNTOL___CComponent::xbeforeChannels()
{
    constantThousandths = XCTLNumberRules::XthousandthsOf (constant);
}

bool XCTLNTOL___CComponent::xconvert (const double& input, juce::var& output, juce::String& text)
{
    // Both the input and the constant are compared as integer thousandths, not as doubles.
    const bool state = XCTLNumberRules::XoperatorHolds (op, XCTLNumberRules::XthousandthsOf (input), constantThousandths);
    output = state;
    text = XlogicText (state);
    return true;
}

bool XCTLNTOL___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    // Only constant changes here; constantThousandths keeps its old value until xbeforeChannels
    // runs.
    if (parameter == 2)
        op = XUtility::XparseLeadingInt (text);
    else if (parameter == 3)
        constant = XCTLNumberRules::XdoubleOf (text);
    else
        return false;
    return true;
}

//==============================================================================
juce::MemoryBlock XCTLBTOL___CComponent::xinitialStoredInput (juce::uint8 n)
{
    return XCTLByteStreamValueKind::XfromValue (xreadCurrentValue (9, n, 0, 0));
}

void XCTLBTOL___CComponent::xloadSettings()
{
    XCTLByteStreamValueKind::Xassign (constant, XCTLByteStreamValueKind::XfromValue (xreadCurrentValue (0, 255, 0, 2)));
}

bool XCTLBTOL___CComponent::xconvert (const juce::MemoryBlock& input, juce::var& output, juce::String& text)
{
    // The state is true exactly when the input stream matches the constant stream.
    const bool state = ! XCTLByteStreamValueKind::Xdiffers (input, constant);
    output = state;
    text = XlogicText (state);
    return true;
}

bool XCTLBTOL___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter != 2)
        return false;
    XCTLByteStreamValueKind::Xassign (constant, XCTLByteStreamValueKind::XfromNetworkText (text));
    return true;
}

void XCTLBTOL___CComponent::xclearSettings()
{
    constant.reset();
}
