#pragma once
#include "modules/logic/XCTLCompilableUserDefinedComponent.h"
#include <vector>

// The script module: the user counts its logic, numeric and byte-stream inputs and outputs and
// gives it a script text. The module stores the text (it is never run or evaluated), names its
// points as the script addresses them ("1_Logic", "2_Numeric", "3_Binary", numbered across the
// kinds), keeps the latest value of every input written, and clears its error flag and debug
// log when new input arrives. Its outputs are never written.
class XCTLULUA___CComponent : public XCTLCompilableUserDefinedComponent
{
public:
    ~XCTLULUA___CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Channel 255, parameter 0: the script text.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    // The text with every backslash-r pair replaced by a carriage return.
    static juce::String XunescapeScript (const juce::String& text);

    juce::String XgetScriptText() const;
    juce::StringArray XgetInputNames() const;
    juce::StringArray XgetOutputNames() const;
    // The latest value of input point k (of its kind), void past the inputs.
    juce::var XgetInputValue (int point) const;

    // The three point kinds in point order: logic, numeric, byte stream.
    static constexpr int C_numKinds = 3;

private:
    static juce::StringArray xbuildNames (const juce::int32 (&counts)[C_numKinds]);

    juce::String errorTarget, logTarget;
    juce::String scriptText, debugText;
    bool errorFlag = false;
    juce::int32 inputCounts[C_numKinds] = {}, outputCounts[C_numKinds] = {};
    std::vector<bool> logicInputs;
    std::vector<double> numericInputs;
    std::vector<juce::MemoryBlock> byteInputs;
    juce::StringArray inputNames, outputNames;
};
