#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include <vector>

// The selection of a selector module: the select input's number at its last change, compared
// by whole part. Selection 1 names the first channel, 0 none.
struct XCTLSelection
{
    juce::String target;
    double stored = 0.0;

    // The selection number of this pass (0 when the select input is absent); reports the number
    // and sets changed when its whole part differs from the stored one's.
    juce::uint32 Xread (const juce::var& value, bool isPresent, bool& changed,
                        juce::Array<juce::String*>& targets, juce::StringArray& texts);
};

// Passes the selected one of 1 to 64 numeric inputs to its output.
class XCTLNINSEL_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNINSEL_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    struct Channel
    {
        juce::String inputTarget;
        double storedInput = 0.0;
    };
    std::vector<Channel> channels;
    XCTLSelection selection;
    juce::String outputTarget;
};

// Passes its numeric data input to the selected one of 1 to 64 outputs; the others keep theirs.
class XCTLNOUTSELCComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNOUTSELCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    std::vector<juce::String> outputTargets;
    XCTLSelection selection;
    juce::String inputTarget;
    double storedInput = 0.0;
};
