#pragma once
#include "modules/logic/XCTLFeedbackModuleComponent.h"
#include "modules/logic/XCTLValueKinds.h"
#include <vector>

// A feedback module of one value kind, 1 to 64 channels of one input and one output. At the
// end of a pass each written input is stored (and reported when it changed); the next pass
// puts it out. Before a channel has carried anything its output gives the channel's initial
// value ("Initial State" / "Initial Value", parameter 2, settable from the network).
template <class Kind>
class XCTLFeedbackValueComponent : public XCTLFeedbackModuleComponent
{
public:
    using Value = typename Kind::Value;

    ~XCTLFeedbackValueComponent() override { XcleanupProcessControl(); }

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    void XpostProcessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                    juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Parameter 2 of a channel below the number of outputs sets its initial value; anything
    // else, channel 255 included, is ignored.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    struct Channel
    {
        juce::String inputTarget;
        Value stored {};
        Value initial {};
        // A value was taken from the input and is not yet put out.
        bool pending = false;
    };
    std::vector<Channel> channels;
};

class XCTLLFB____CComponent : public XCTLFeedbackValueComponent<XCTLLogicValueKind> {};
class XCTLNFB____CComponent : public XCTLFeedbackValueComponent<XCTLNumericValueKind> {};
class XCTLBFB____CComponent : public XCTLFeedbackValueComponent<XCTLByteStreamValueKind> {};

extern template class XCTLFeedbackValueComponent<XCTLLogicValueKind>;
extern template class XCTLFeedbackValueComponent<XCTLNumericValueKind>;
extern template class XCTLFeedbackValueComponent<XCTLByteStreamValueKind>;
