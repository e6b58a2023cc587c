#pragma once
#include "modules/logic/XCTLCompilableComponent.h"

// A logic module whose points the user counts per kind (logic, numeric, byte stream; inputs
// and outputs), saved as U_IN_<kind> and U_OUT_<kind>: the base of the script module.
class XCTLCompilableUserDefinedComponent : public XCTLCompilableComponent
{
public:
    void XobjectInitialize() override;
    // The module's properties without 10 and 11, with 189 to 194: the point counts per kind,
    // each published as its item ID (count + 1).
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    // Properties 189 to 194 in order: logic in, logic out, numeric in, numeric out, byte-stream
    // in, byte-stream out.
    static constexpr int C_firstCountProperty = VELMAR_PROP_NUM_OF_CTL_LOGIC_IN;
    static constexpr int C_numCountProperties = 6;

private:
    juce::int32& xcountOf (int property);
};
