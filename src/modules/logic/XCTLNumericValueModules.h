#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include <vector>

// Drives each of 1 to 64 numeric outputs with a constant: an output that is not present, or
// every output after a request (initialisation, a network update), is written and reported.
class XCTLNCONST_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNCONST_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Parameter 0 of a channel below the number of outputs: the channel's constant.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    std::vector<double> constants;
    std::vector<juce::String> outputTargets;
};

// Maps each of 1 to 64 numeric inputs linearly from the range [A, B] onto [P, Q], held at P at
// or below A and at Q at or above B.
class XCTLNRCONV_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNRCONV_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 0 a channel's stored input, 1 a request only, 2 to 5 A, B, P and Q.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    static double XmapValue (double input, double a, double b, double p, double q);

private:
    struct Channel
    {
        juce::String inputTarget, outputTarget;
        double storedInput = 0.0;
    };
    std::vector<Channel> channels;
    double boundA = 0.0, boundB = 0.0, outputP = 0.0, outputQ = 0.0;
};

// Tests one numeric input against 1 to 64 conditions (an operator and a constant each, compared
// in whole thousandths): the logic output of the first condition that holds turns on, all others
// off, and "Condition #" gives its number (0 when none holds).
class XCTLNIF____CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNIF____CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 0 the stored input, 1 and 2 a request only, 3 and 4 a condition's operator and constant.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    struct Condition
    {
        juce::String stateTarget;
        juce::int32 op = 0;
        double constant = 0.0;
    };
    std::vector<Condition> conditions;
    juce::String inputTarget, matchTarget;
    double storedInput = 0.0;
};
