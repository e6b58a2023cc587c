/*
 * A panel control whose behaviour depends on its action type: slider, toggle, momentary, action
 * button or selection list. It also carries a label, on and off texts, an invert flag, an advance
 * flag and its own option texts. Each field goes through initialise, clone, XML load and save, and
 * the property editor, always after the base control has handled its own share. Property option
 * IDs are the action type plus one. When the binding calls for own option texts, display strings
 * are looked up in the option list by step index.
 */
#include "controls/XControlTolvaControlComponent.h"
#include "controls/XControlActionValue.h"
#include "controls/XControlScaling.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "ids/XDSPGenericParameterID.h"
#include "localisation/XTextTables.h"

// Save tags for the attributes that the load reads back by the same names.
const juce::String XControlTolvaControlComponent::C_tolvaControlIDTag = XmakeAttributeTag ("CONTROLLER_ID");
const juce::String XControlTolvaControlComponent::C_tolvaLabelTag = XmakeAttributeTag ("TOLVA_LABEL");
const juce::String XControlTolvaControlComponent::C_tolvaInvertTag = XmakeAttributeTag ("REVERSE");
const juce::String XControlTolvaControlComponent::C_tolvaActionTag = XmakeAttributeTag ("ACTION_TYPE");
const juce::String XControlTolvaControlComponent::C_tolvaOnTextTag = XmakeAttributeTag ("TOGGLE_ON_TEXT");
const juce::String XControlTolvaControlComponent::C_tolvaOffTextTag = XmakeAttributeTag ("TOGGLE_OFF_TEXT");
const juce::String XControlTolvaControlComponent::C_tolvaAdvanceTag = XmakeAttributeTag ("ADVANCE");
const juce::String XControlTolvaControlComponent::C_tolvaOptionStringTag = XmakeAttributeTag ("OPT_STR");

XControlTolvaControlComponent::XControlTolvaControlComponent() = default;
XControlTolvaControlComponent::~XControlTolvaControlComponent() = default;

// Each of the fields is reset before the base initialise runs.
void XControlTolvaControlComponent::XobjectInitialize()
{
    controllerId = 0;
    tolvaLabel.clear();
    actionType = XACTION_NONE;
    reverse = 0;
    toggleOnText.clear();
    toggleOffText.clear();
    advance = false;
    optionStrings.clear();
    XControlBaseComponent::XobjectInitialize();
}

void XControlTolvaControlComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlTolvaControlComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlTolvaControlComponent::XobjectClone: Invalid object type!");
        return;
    }
    // The target has already passed the type check, so every own field is copied across.
    other->controllerId = controllerId;
    other->tolvaLabel = tolvaLabel;
    other->reverse = reverse;
    other->actionType = actionType;
    other->toggleOnText = toggleOnText;
    other->toggleOffText = toggleOffText;
    other->advance = advance;
    other->optionStrings = optionStrings;
}

bool XControlTolvaControlComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // The parsed number is narrowed to 8 bits, so only its low byte is kept: 300 becomes 44.
    controllerId = (juce::uint8) XUtility::XparseLeadingInt (element->getStringAttribute ("CONTROLLER_ID"));
    tolvaLabel = element->getStringAttribute ("TOLVA_LABEL");
    reverse = (juce::uint8) XUtility::XparseLeadingInt (element->getStringAttribute ("REVERSE"));
    actionType = XUtility::XparseLeadingInt (element->getStringAttribute ("ACTION_TYPE"));
    toggleOnText = element->getStringAttribute ("TOGGLE_ON_TEXT");
    toggleOffText = element->getStringAttribute ("TOGGLE_OFF_TEXT");
    // Only the exact text "TRUE", which the save writes, sets advance.
    advance = element->getStringAttribute ("ADVANCE") == "TRUE";
    optionStrings.clear();
    const auto options = element->getStringAttribute ("OPT_STR");
    if (options.isNotEmpty())
        optionStrings.addTokens (options, C_optionStringTokens, C_optionStringQuotes);
    // forceWrite is set here from the loaded action type, and only action buttons turn it on.
    forceWrite = actionType == XACTION_ACTION_BUTTON;
    return true;
}

bool XControlTolvaControlComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // Writes tag, value and closing quote. A false return stops the save.
    auto write = [stream] (const juce::String& tag, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, tag + value + C_endQuote);
    };
    // Only values that differ from the initialise defaults are written, so a default control adds
    // no attributes.
    if (controllerId != 0 && ! write (C_tolvaControlIDTag, juce::String (controllerId)))
        return false;
    if (tolvaLabel.isNotEmpty() && ! write (C_tolvaLabelTag, XXMLUtility::XconvertTextForXML (tolvaLabel)))
        return false;
    if (reverse == 1 && ! write (C_tolvaInvertTag, "1"))
        return false;
    if (actionType != XACTION_NONE && ! write (C_tolvaActionTag, juce::String (actionType)))
        return false;
    if (toggleOnText.isNotEmpty() && ! write (C_tolvaOnTextTag, XXMLUtility::XconvertTextForXML (toggleOnText)))
        return false;
    if (toggleOffText.isNotEmpty() && ! write (C_tolvaOffTextTag, XXMLUtility::XconvertTextForXML (toggleOffText)))
        return false;
    if (advance && ! write (C_tolvaAdvanceTag, "TRUE"))
        return false;
    if (optionStrings.isEmpty())
        return true;
    if (! XXMLUtility::XappendText (stream, C_tolvaOptionStringTag))
        return false;
    // The options are joined with the token characters the load splits on, and each option is
    // XML-escaped.
    for (int i = 0; i < optionStrings.size(); ++i)
    {
        if (i > 0 && ! XXMLUtility::XappendText (stream, C_optionStringTokens))
            return false;
        if (! XXMLUtility::XappendText (stream, XXMLUtility::XconvertTextForXML (optionStrings[i])))
            return false;
    }
    return XXMLUtility::XappendText (stream, C_endQuote);
}

bool XControlTolvaControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState,
                                                             bool supportDragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    // One read-only flag covers every property this control adds.
    const bool readOnly = XControlActionValue::XisReadOnly (*this, editingState, supportDragAndDrop);
    list.XaddPropertyData (VELMAR_PROP_LABEL_TEXT, readOnly, tolvaLabel);
    list.XresetPropertyData (VELMAR_PROP_SHOW_VALUE_UNIT);
    // The control type and advance mode are offered only once parameters are bound. The type is
    // offered as actionType + 1.
    if (! parameterIds.isEmpty())
    {
        list.XaddPropertyData (VELMAR_PROP_WALL_CONTROL_TYPE, readOnly, actionType + 1);
        list.XaddPropertyData (VELMAR_PROP_ADVANCE_MODE_ONLY, readOnly, advance);
    }
    // Every type except slider hides the range properties. Toggle and momentary add invert and the
    // on and off labels. Action button adds its action-value records.
    if (actionType != XACTION_SLIDER)
    {
        list.XresetPropertyData (VELMAR_PROP_UI_MAX_VALUE);
        list.XresetPropertyData (VELMAR_PROP_UI_MIN_VALUE);
        list.XresetPropertyData (VELMAR_PROP_UI_STEP_SIZE);
        if (actionType == XACTION_TOGGLE || actionType == XACTION_MOMENTARY)
        {
            list.XaddPropertyData (VELMAR_PROP_INVERT, readOnly, reverse == 1);
            list.XaddPropertyData (VELMAR_PROP_ON_LABEL, readOnly, toggleOnText);
            list.XaddPropertyData (VELMAR_PROP_OFF_LABEL, readOnly, toggleOffText);
        }
        else if (actionType == XACTION_ACTION_BUTTON)
        {
            XControlActionValue::XaddActionValueRecords (*this, list, readOnly);
        }
    }
    return true;
}

// optionID is a control-type choice, one above the action type it selects.
bool XControlTolvaControlComponent::xchangeActionType (int optionID)
{
    if (optionID == XACTION_SELECTION_LIST + 1)
    {
        // The number of steps of the range, in 64 bits; no step means no list.
        const juce::int64 range = (juce::int64) XgetEffectiveMax() - (juce::int64) XgetEffectiveMin();
        const juce::int64 step = XgetEffectiveStep();
        // With integer division, range 0..1000 and step 10 give 100 items to compare with the
        // limit. The notice only warns, because the change is refused whatever answer is given.
        if (step <= 0 || range / step > C_maxSelectionItems)
        {
            XUserPrompt::XgetInstance().XshowOkCancelNotice (
                XUserPrompt::XICON_WARNING, XLabelText::get (341),
                XLiteral::get (C_tooManyItemsLiteral) + juce::String (C_maxSelectionItems), XLabelText::get (79),
                XLabelText::get (80));
            return false;
        }
    }
    // Choosing no type, or the current one, changes nothing and is reported as not taken.
    if (optionID == XACTION_NONE + 1 || optionID == actionType + 1)
        return false;
    actionType = optionID - 1;
    // Only action buttons get a starting action value. Every other type resets it to -1.
    configuredValue = actionType == XACTION_ACTION_BUTTON ? XControlActionValue::XinitialActionValue (*this) : -1;
    return true;
}

bool XControlTolvaControlComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // The base gets the first chance at each property, so a property it takes never reaches the
    // cases below.
    if (XControlBaseComponent::XupdatePropertyAttributes (property, value))
        return true;
    bool taken = false;
    switch ((int) property)
    {
        case VELMAR_PROP_CONTROL_ACTION_VALUE:
        case VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE:
            taken = XControlActionValue::XapplyActionValueEdit (*this, (int) property, value);
            break;
        // Stored as 0 or 1, which are the two values that the save and the property list test for.
        case VELMAR_PROP_INVERT:     reverse = (bool) value ? 1 : 0; taken = true; break;
        case VELMAR_PROP_LABEL_TEXT:      tolvaLabel = value.toString(); taken = true; break;
        case VELMAR_PROP_ON_LABEL:   toggleOnText = value.toString(); taken = true; break;
        case VELMAR_PROP_OFF_LABEL:  toggleOffText = value.toString(); taken = true; break;
        // The only edit that can be refused, either by the selection-list limit or by an unchanged
        // type.
        case VELMAR_PROP_WALL_CONTROL_TYPE: taken = xchangeActionType ((int) value); break;
        case VELMAR_PROP_ADVANCE_MODE_ONLY:    advance = (bool) value; taken = true; break;
        default: break;
    }
    // The parent is marked modified only when an edit was taken.
    if (taken)
        XpropagateParentModifiedState (true);
    return taken;
}

const juce::StringArray& XControlTolvaControlComponent::XgetParameterStringList()
{
    if (XgetBinding().XtakesOwnOptionTexts())
        return optionStrings;
    return XControlBaseComponent::XgetParameterStringList();
}

juce::String XControlTolvaControlComponent::XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 displayRaw)
{
    // The option of the step the value lies on; no step, no option.
    if (XgetBinding().XtakesOwnOptionTexts() && stepValue > 0 && minValue <= displayRaw && displayRaw <= maxValue)
    {
        // Example: minValue 0, stepValue 10 and displayRaw 25 give index 2. An index past the
        // option list falls back to the base text.
        const auto index = ((juce::int64) displayRaw - (juce::int64) minValue) / stepValue;
        if (index >= 0 && index < optionStrings.size())
            return optionStrings[(int) index];
    }
    return XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (displayRaw);
}

juce::String XControlTolvaControlComponent::XgetDSPDisplayStringFromDSPValue (juce::int32 dspRaw)
{
    if (! XgetBinding().XtakesOwnOptionTexts())
        return XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (dspRaw);

    const auto& bound = XgetBinding();
    // A resolved binding turns the device value into a display number through the binding limits.
    // Otherwise the cached display number is used. Both paths then meet the same step lookup, so
    // device and display values land on the same option.
    const double number = bound.XisResolved()
                              ? bound.XnumberFromDisplayRaw (bound.XdisplayRawFromDevice (dspRaw, xgetBindingLimits()))
                              : displayDouble;
    return XgetDSPDisplayStirngFromDisplayRawValue (XconvertDisplayDoubleToDisplayRawValue (number));
}
