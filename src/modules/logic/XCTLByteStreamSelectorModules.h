#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLNumericSelectorModules.h"
#include <vector>

// Compares one input stream with 1 to 64 constant streams: the logic output of the first equal
// constant turns on, all others off, and "Condition #" gives its number (0 when none is equal).
class XCTLBIF____CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBIF____CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 0 the stored input and 1 the stored condition number (module-wide); 2 a channel's out
    // state and 3 its constant (hex).
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    struct Channel
    {
        juce::String target;
        juce::MemoryBlock constant;
        bool state = false;
    };
    std::vector<Channel> channels;
    juce::String inputTarget, conditionTarget;
    juce::MemoryBlock storedInput;
    double storedCondition = 0.0;
};

// Passes the selected one of 1 to 64 input streams to its output. The selection outlives
// re-initialisation.
class XCTLBINSEL_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBINSEL_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    struct Channel
    {
        juce::String target;
        juce::MemoryBlock stored;
    };
    std::vector<Channel> channels;
    XCTLSelection selection;
    juce::String outputTarget;
    juce::MemoryBlock outputBytes;
};

// Passes its input stream to the selected one of 1 to 64 outputs; the others keep theirs. The
// selection outlives re-initialisation.
class XCTLBOUTSELCComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBOUTSELCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    struct Channel
    {
        juce::String target;
        juce::MemoryBlock output;
    };
    std::vector<Channel> channels;
    XCTLSelection selection;
    juce::String inputTarget;
    juce::MemoryBlock storedInput;
};
