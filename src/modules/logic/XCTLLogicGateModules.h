#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include <vector>

// A gate combining 2 to 64 logic inputs into one output. Each input seen to change is
// reported; when every input is present and one was written in the pass, the combination is
// written and reported, also when it did not change.
class XCTLLogicGateComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLogicGateComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

protected:
    virtual bool xstartValue() const = 0;
    virtual bool xcombine (bool result, bool input) const = 0;

private:
    std::vector<juce::String> inputTargets;
    std::vector<bool> inputStates;
    juce::String outputTarget;
    bool outputState = false;
};

// True when every input is true.
class XCTLAND____CComponent : public XCTLLogicGateComponent
{
protected:
    bool xstartValue() const override { return true; }
    bool xcombine (bool result, bool input) const override { return result && input; }
};

// True when any input is true.
class XCTLOR_____CComponent : public XCTLLogicGateComponent
{
protected:
    bool xstartValue() const override { return false; }
    bool xcombine (bool result, bool input) const override { return result || input; }
};

// True when an odd number of inputs is true.
class XCTLXOR____CComponent : public XCTLLogicGateComponent
{
protected:
    bool xstartValue() const override { return false; }
    bool xcombine (bool result, bool input) const override { return result != input; }
};

// 1 to 64 independent channels, each output the inverse of its input; every written input
// writes and reports its output again.
class XCTLNOT____CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNOT____CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    std::vector<XCTLLogicChannel> channels;
};

// Set-reset flip-flop with a toggle input (inputs Set, Reset, Trigger). Rising edges set,
// reset and invert the state, a persistent parameter of the device (module type 5), which the
// network may also set; the output follows at the next edge.
class XCTLLFLIPF_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLLFLIPF_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Parameter 4 (the state) on channel 255 or a channel below the number of inputs.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    bool XgetState() const;

    static constexpr int C_numInputs = 3;   // Set, Reset, Trigger

private:
    juce::String inputTargets[C_numInputs];
    juce::String stateTarget;
    bool inputStates[C_numInputs] = {};
    bool state = false;
};
