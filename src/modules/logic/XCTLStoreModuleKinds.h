#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLValueKinds.h"
#include <vector>

// A storage module of one value kind, 1 to 64 channels of one input and one output: a changed
// input that differs from the channel's last input goes to the output and becomes the
// channel's stored value, a parameter the device keeps persistently (module type 5), which the
// network may also set.
template <class Kind>
class XCTLStoreValueComponent : public XCTLCompilableComponent
{
public:
    using Value = typename Kind::Value;

    ~XCTLStoreValueComponent() override { XcleanupProcessControl(); }

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Parameter 2 of a channel below the number of outputs sets the stored value (not the
    // output); anything else, channel 255 included, is ignored.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    // The stored value of a channel (a default value past the channels).
    Value XgetStoredValue (int channel) const;

private:
    struct Channel
    {
        juce::String inputTarget;
        juce::String storedTarget;
        Value lastInput {};
        Value stored {};
    };
    std::vector<Channel> channels;
};

class XCTLLSTORE_CComponent : public XCTLStoreValueComponent<XCTLLogicValueKind> {};
class XCTLNSTORE_CComponent : public XCTLStoreValueComponent<XCTLNumericValueKind> {};
class XCTLBSTORE_CComponent : public XCTLStoreValueComponent<XCTLByteStreamValueKind> {};

extern template class XCTLStoreValueComponent<XCTLLogicValueKind>;
extern template class XCTLStoreValueComponent<XCTLNumericValueKind>;
extern template class XCTLStoreValueComponent<XCTLByteStreamValueKind>;
