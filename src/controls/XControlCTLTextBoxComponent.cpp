/*
 * A single-line text field control keeps a value type and a hexadecimal flag beside the base
 * control's state. It saves each of them as an XML attribute only when non-zero and reads both
 * back with a leading-integer parse.
 */
#include "controls/XControlCTLTextBoxComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XControlCTLTextBoxComponent::C_textDataTypeTag = XmakeAttributeTag ("TEXT_VT");
const juce::String XControlCTLTextBoxComponent::C_textHexStringTag = XmakeAttributeTag ("HEX_CONV");

XControlCTLTextBoxComponent::XControlCTLTextBoxComponent() = default;
XControlCTLTextBoxComponent::~XControlCTLTextBoxComponent() = default;

void XControlCTLTextBoxComponent::XobjectInitialize()
{
    textValueType = XTEXT_VALUE_TEXT;
    hexConversion = 0;
    // The base initializer runs between two groups: the own fields are set first, and the online
    // state and the 100 by 30 size are set after it so they replace what the base leaves.
    XControlBaseComponent::XobjectInitialize();
    onlineState = false;
    width = 100;
    height = 30;
}

void XControlCTLTextBoxComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlCTLTextBoxComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlCTLTextBoxComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->textValueType = textValueType;
    other->hexConversion = hexConversion;
}

bool XControlCTLTextBoxComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    textValueType = XUtility::XparseLeadingInt (element->getStringAttribute ("TEXT_VT"));
    hexConversion = XUtility::XparseLeadingInt (element->getStringAttribute ("HEX_CONV"));
    return true;
}

bool XControlCTLTextBoxComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // Both fields are left out when zero, which is the text type with no hex conversion, so a
    // default box adds no attributes.
    if (textValueType != 0 && ! XXMLUtility::XappendText (stream, C_textDataTypeTag + juce::String (textValueType) + C_endQuote))
        return false;
    if (hexConversion != 0 && ! XXMLUtility::XappendText (stream, C_textHexStringTag + juce::String (hexConversion) + C_endQuote))
        return false;
    return true;
}
