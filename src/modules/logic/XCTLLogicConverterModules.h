#pragma once
#include "modules/logic/XCTLConverterComponent.h"

// Logic state to one of two numbers (settings 2 on, 3 off).
class XCTLLTON___CComponent : public XCTLConverterComponent<XCTLLogicValueKind>
{
protected:
    bool xinitialStoredInput (juce::uint8 n) override;
    void xloadSettings() override;
    bool xconvert (const bool& input, juce::var& output, juce::String& text) override;
    bool xinputFromText (const juce::String& text) override { return text == XUtility::C_string1; }
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;

private:
    double onValue = 0.0, offValue = 0.0;
};

// Logic state to one of two byte streams (settings 2 on, 3 off, from hex digits).
class XCTLLTOB___CComponent : public XCTLConverterComponent<XCTLLogicValueKind>
{
protected:
    void xloadSettings() override;
    bool xconvert (const bool& input, juce::var& output, juce::String& text) override;
    bool xinputFromText (const juce::String& text) override { return text == XUtility::C_string1; }
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    void xclearSettings() override;

private:
    juce::MemoryBlock onBytes, offBytes;
};

// A number compared with a constant (setting 3) by an operator (setting 2), in whole
// thousandths, to a logic state.
class XCTLNTOL___CComponent : public XCTLConverterComponent<XCTLNumericValueKind>
{
protected:
    void xloadSettings() override;
    void xbeforeChannels() override;
    bool xconvert (const double& input, juce::var& output, juce::String& text) override;
    juce::String xinputText (const double& input) override { return juce::String (input, 3); }
    double xinputFromText (const juce::String& text) override { return XCTLNumericValueKind::XfromNetworkText (text); }
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;

private:
    juce::int32 op = 0;
    double constant = 0.0;
    juce::int64 constantThousandths = 0;
};

// A byte stream compared with a constant stream (setting 2) to a logic state.
class XCTLBTOL___CComponent : public XCTLConverterComponent<XCTLByteStreamValueKind>
{
protected:
    juce::MemoryBlock xinitialStoredInput (juce::uint8 n) override;
    void xloadSettings() override;
    bool xconvert (const juce::MemoryBlock& input, juce::var& output, juce::String& text) override;
    juce::MemoryBlock xinputFromText (const juce::String& text) override { return XCTLByteStreamValueKind::XfromNetworkText (text); }
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    void xclearSettings() override;

private:
    juce::MemoryBlock constant;
};
