#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include <vector>

// Combines 1 to 64 numeric channel inputs (after an optional fixed input) into a result,
// channel by channel in order. Each input seen to change is reported; the result is written
// only when every input is present and one of them was written in the pass.
class XCTLNumericCombiningComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNumericCombiningComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

protected:
    // Whether input point 0 is a fixed input (parameter 0) before the channel inputs.
    virtual bool xhasFixedInput() const { return false; }
    // The accumulator before the first channel, given the fixed input (0 when absent).
    virtual double xstartValue (double fixedInput) const = 0;
    virtual double xcombine (double accumulator, double x) const = 0;
    // Writes and reports the results; false leaves the pass early (the request stays as it was).
    virtual bool xwriteResults (double fixedInput, double accumulator, juce::var** values, bool* present, bool* changed,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts);

    // Parameter numbers of the result targets, the first after the channels' parameter.
    int xchannelParameter() const { return xhasFixedInput() ? 1 : 0; }
    std::vector<juce::String> resultTargets;

private:
    struct Channel
    {
        juce::String target;
        double stored = 0.0;
    };
    std::vector<Channel> channels;
    juce::String fixedTarget;
    double storedFixed = 0.0;
};

// "Result" is the sum of the inputs.
class XCTLNADD___CComponent : public XCTLNumericCombiningComponent
{
protected:
    double xstartValue (double) const override { return 0.0; }
    double xcombine (double a, double b) const override { return a + b; }
};

// "Result" is the product of the inputs.
class XCTLNMULT__CComponent : public XCTLNumericCombiningComponent
{
protected:
    double xstartValue (double) const override { return 1.0; }
    double xcombine (double a, double b) const override { return a * b; }
};

// "Result" is "Value" less every channel input.
class XCTLNSUB___CComponent : public XCTLNumericCombiningComponent
{
protected:
    bool xhasFixedInput() const override { return true; }
    double xstartValue (double fixedInput) const override { return fixedInput; }
    double xcombine (double a, double b) const override { return a - b; }
};

// "Dividend" divided by the product of the channel inputs: a whole quotient (an integer value)
// and the remainder. A zero product, or a quotient that does not fit into 32 bits (NaN
// included), writes nothing and leaves the request pending.
class XCTLNDIV___CComponent : public XCTLNumericCombiningComponent
{
protected:
    bool xhasFixedInput() const override { return true; }
    double xstartValue (double) const override { return 1.0; }
    double xcombine (double a, double b) const override { return a * b; }
    bool xwriteResults (double fixedInput, double accumulator, juce::var** values, bool* present, bool* changed,
                        juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
};

// A counter worked by three logic inputs (Reset, Inc, Dec), acting when a button is released:
// back to the init value, one step up to the upper limit, one step down to the lower limit.
class XCTLNINC___CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNINC___CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 4 to 7: the step, the lower and the upper limit and the init value.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    static constexpr int C_numButtons = 3;   // Reset, Inc, Dec

private:
    void xresetFields();

    juce::String buttonTargets[C_numButtons];
    juce::String resultTarget;
    bool buttonStates[C_numButtons] = {};
    double counter = 0.0;
    double step = 1.0, lowerLimit = 0.0, upperLimit = 1.0, initValue = 0.0;
};
