/*
 * Stores the one-byte control number of a CAN-bus panel control in panel XML and leaves everything
 * else to the base control. Loading, saving and cloning each run the base step first. Load and
 * save give up with false as soon as the base step fails. Cloning into an object of another type
 * is logged and leaves that object's number untouched. The property sheet drops the
 * show-value-unit record, and the button and dial kinds add no state of their own.
 */
#include "controls/XControlCANControlComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XControlCANControlComponent::C_canControlIDTag = XmakeAttributeTag ("CONTROL_ID");

XControlCANControlComponent::XControlCANControlComponent() = default;

void XControlCANControlComponent::XobjectInitialize()
{
    XControlBaseComponent::XobjectInitialize();
}

void XControlCANControlComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);
    // The base clone has already copied the shared fields, so only the control number is left to
    // copy.
    auto* other = dynamic_cast<XControlCANControlComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlCANControlComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->controlId = controlId;
}

bool XControlCANControlComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // The cast keeps only the low byte, so a file value of 300 becomes 44.
    controlId = (juce::uint8) XUtility::XparseLeadingInt (element->getStringAttribute ("CONTROL_ID"));
    return true;
}

bool XControlCANControlComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // A zero number writes nothing, so the file holds CONTROL_ID only for non-zero numbers.
    if (controlId != 0 && ! XXMLUtility::XappendText (stream, C_canControlIDTag + juce::String (controlId) + C_endQuote))
        return false;
    return true;
}

bool XControlCANControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState,
                                                           bool supportDragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    list.XresetPropertyData (VELMAR_PROP_SHOW_VALUE_UNIT);
    return true;
}

XControlCANButtonComponent::XControlCANButtonComponent() = default;
XControlCANButtonComponent::~XControlCANButtonComponent() = default;
XControlCANDialComponent::XControlCANDialComponent() = default;
XControlCANDialComponent::~XControlCANDialComponent() = default;
