#pragma once
#include "controls/XControlBaseComponent.h"

// A one-line text field for a value of a logic module. The value type decides through which
// write the widget sends typed text; text and binary values may be shown in hexadecimal.
class XControlCTLTextBoxComponent : public XControlBaseComponent
{
public:
    // Value types (textValueType).
    enum
    {
        XTEXT_VALUE_TEXT = 0,
        XTEXT_VALUE_INTEGER = 1,
        XTEXT_VALUE_DECIMAL = 2,
        XTEXT_VALUE_PERCENT = 3,
        XTEXT_VALUE_BINARY = 4,
        XTEXT_VALUE_IP_ADDRESS = 5
    };

    XControlCTLTextBoxComponent();
    ~XControlCTLTextBoxComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily) override;

    juce::int32 textValueType = XTEXT_VALUE_TEXT;
    // Non-zero: text and binary values may also be shown and typed as hexadecimal digits.
    juce::int32 hexConversion = 0;

    static const juce::String C_textDataTypeTag;
    static const juce::String C_textHexStringTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlCTLTextBoxComponent)
};
