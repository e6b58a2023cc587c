/*
 * Loads, saves, clones and edits the fields of the small-panel controls: the family's controller
 * number and label, and the button's reverse flag and action mode. Each override first runs its
 * parent's version and stops with false when that fails, so the family's XML attributes follow the
 * base's in the file. The button adds its own attributes and property records after the family's.
 * It passes property edits to the family first and handles only what is left in its own switch.
 * Edits made through the property sheet mark the parent as modified.
 */
#include "controls/XControlMiniControlComponent.h"
#include "controls/XControlActionValue.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

// These tags go before each value when saving, while the loaders read the same attribute names as
// plain literals, so a renamed attribute must change in both places.
const juce::String XControlMiniControlComponent::C_miniControlIDTag = XmakeAttributeTag ("CONTROLLER_ID");
const juce::String XControlMiniControlComponent::C_miniLabelTag = XmakeAttributeTag ("MINI_LABEL");
const juce::String XControlMiniButtonComponent::C_miniInvertTag = XmakeAttributeTag ("REVERSE");
const juce::String XControlMiniButtonComponent::C_miniAsActionTag = XmakeAttributeTag ("AS_ACTION");

XControlMiniControlComponent::XControlMiniControlComponent() = default;
XControlMiniControlComponent::~XControlMiniControlComponent() = default;

void XControlMiniControlComponent::XobjectInitialize()
{
    // reverse is cleared before the base initialise runs; for a button the loader later sets it
    // from the REVERSE attribute.
    reverse = 0;
    XControlBaseComponent::XobjectInitialize();
}

void XControlMiniControlComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base copies its own fields first. The family's three fields are copied only when the
    // target really is a mini control; otherwise an error is logged and the target keeps its own
    // values.
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlMiniControlComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlMiniControlComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->reverse = reverse;
    other->controllerId = controllerId;
    other->miniLabel = miniLabel;
}

bool XControlMiniControlComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // Whatever integer XparseLeadingInt returns is cast to eight bits, so a result of 300 would
    // store 44 (300 - 256).
    controllerId = (juce::uint8) XUtility::XparseLeadingInt (element->getStringAttribute ("CONTROLLER_ID"));
    // A missing MINI_LABEL attribute gives an empty label, and the save path then writes no label
    // attribute.
    miniLabel = element->getStringAttribute ("MINI_LABEL");
    return true;
}

bool XControlMiniControlComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // A controller number of 0 writes nothing, and any failed append ends the save with false.
    if (controllerId != 0 && ! XXMLUtility::XappendText (stream, C_miniControlIDTag + juce::String (controllerId) + C_endQuote))
        return false;
    // The label is escaped for XML before it goes between the tag and its closing quote.
    if (miniLabel.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_miniLabelTag + XXMLUtility::XconvertTextForXML (miniLabel) + C_endQuote))
        return false;
    return true;
}

void XControlMiniControlComponent::xaddFamilyRecords (XPropertyDataList& list, bool readOnly)
{
    // The label row takes the caller's read-only flag, and the base's Show Value Unit row is
    // dropped from the sheet.
    list.XaddPropertyData (VELMAR_PROP_LABEL_TEXT, readOnly, miniLabel);
    list.XresetPropertyData (VELMAR_PROP_SHOW_VALUE_UNIT);
}

bool XControlMiniControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState,
                                                            bool supportDragAndDrop)
{
    // The base's result is ignored: the family's records are added whatever it reports, and this
    // always returns true. XisReadOnly decides read-only from the editing and drag-and-drop
    // states.
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    xaddFamilyRecords (list, XControlActionValue::XisReadOnly (*this, editingState, supportDragAndDrop));
    return true;
}

bool XControlMiniControlComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // A property the base takes is finished. Of the rest only the label text belongs to this
    // family; anything else returns false, so a derived class can try it.
    if (XControlBaseComponent::XupdatePropertyAttributes (property, value))
        return true;
    if ((int) property != VELMAR_PROP_LABEL_TEXT)
        return false;
    miniLabel = value.toString();
    // Flags the parent as modified after the label has changed.
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
XControlMiniButtonComponent::XControlMiniButtonComponent() = default;
XControlMiniButtonComponent::~XControlMiniButtonComponent() = default;

bool XControlMiniButtonComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    // The family's attributes load first. REVERSE keeps the low eight bits of its parsed number.
    // AS_ACTION counts only when its text is exactly TRUE, so "true" or "1" leave the button a
    // toggle.
    if (! XControlMiniControlComponent::XloadXMLAttribute (element))
        return false;
    reverse = (juce::uint8) XUtility::XparseLeadingInt (element->getStringAttribute ("REVERSE"));
    asAction = element->getStringAttribute ("AS_ACTION") == "TRUE";
    return true;
}

bool XControlMiniButtonComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlMiniControlComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // These two carry a blank of their own before the tag's.
    if (reverse != 0 && ! XXMLUtility::XappendText (stream, C_space + C_miniInvertTag + juce::String (reverse) + C_endQuote))
        return false;
    // asAction is written only when set, and as the exact text TRUE that the loader tests for.
    if (asAction && ! XXMLUtility::XappendText (stream, C_space + C_miniAsActionTag + "TRUE" + C_endQuote))
        return false;
    return true;
}

bool XControlMiniButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState,
                                                           bool supportDragAndDrop)
{
    // This calls the base directly rather than the family's XloadPropertyAttributes, then adds the
    // family records itself, so one read-only flag covers the label, invert and action rows.
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    const bool readOnly = XControlActionValue::XisReadOnly (*this, editingState, supportDragAndDrop);
    xaddFamilyRecords (list, readOnly);
    // Invert shows as checked only when reverse equals 1.
    list.XaddPropertyData (VELMAR_PROP_INVERT, readOnly, reverse == 1);
    // The row shows the localised text of one of the two label rows, and the update path compares
    // the edited value against that same text to read the choice back.
    list.XaddPropertyData (VELMAR_PROP_ACT_AS_ACTION_BUTTON, readOnly,
                           XLabelText::get (asAction ? C_actAsActionLabel : C_actAsToggleLabel));
    // Action-value records appear only in action mode.
    if (asAction)
        XControlActionValue::XaddActionValueRecords (*this, list, readOnly);
    // The base's maximum, minimum and step rows are removed from the button's sheet.
    list.XresetPropertyData (VELMAR_PROP_UI_MAX_VALUE);
    list.XresetPropertyData (VELMAR_PROP_UI_MIN_VALUE);
    list.XresetPropertyData (VELMAR_PROP_UI_STEP_SIZE);
    return true;
}

bool XControlMiniButtonComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // The family, and through it the base, gets the first chance, which covers the label.
    if (XControlMiniControlComponent::XupdatePropertyAttributes (property, value))
        return true;
    switch ((int) property)
    {
        case VELMAR_PROP_CONTROL_ACTION_VALUE:
        case VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE:
            // A rejected action-value edit returns false without marking the parent.
            if (! XControlActionValue::XapplyActionValueEdit (*this, (int) property, value))
                return false;
            XpropagateParentModifiedState (true);
            return true;
        case VELMAR_PROP_ACT_AS_ACTION_BUTTON:
        {
            // Taken, but reported as not taken: the sheet reloads the records itself.
            const bool action = value.toString() == XLabelText::get (C_actAsActionLabel);
            // Switching mode resets configuredValue: to the initial action value when entering
            // action mode, and to -1 when leaving it. Choosing the current mode again changes
            // nothing.
            if (action != asAction)
            {
                asAction = action;
                configuredValue = action ? XControlActionValue::XinitialActionValue (*this) : -1;
            }
            return false;
        }
        case VELMAR_PROP_INVERT:
            // The var is read as a bool and stored as 1 or 0, the values XgetReverse publishes.
            reverse = (bool) value ? 1 : 0;
            XpropagateParentModifiedState (true);
            return true;
        default:
            return false;
    }
}

//==============================================================================
XControlMiniDialComponent::XControlMiniDialComponent() = default;
XControlMiniDialComponent::~XControlMiniDialComponent() = default;
