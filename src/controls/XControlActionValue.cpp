/*
 * Static helpers for the action value of a control, in three steps. They decide whether its
 * property records are read-only. They build either a typed-number record or an option-choice
 * record, depending on whether the control's definition offers option texts. They turn an edit of
 * either record back into the control's display-raw configured value, and they pick the value an
 * action button starts from.
 */
#include "controls/XControlActionValue.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUtility.h"

bool XControlActionValue::XisReadOnly (const XControlBaseComponent& control, bool editingState, bool supportDragAndDrop)
{
    // Editable only when editing and drag and drop are both on and the control is not marked
    // non-editable; editing on with drag and drop off gives read-only.
    return ! (editingState && supportDragAndDrop) || control.nonEditable;
}

void XControlActionValue::XaddActionValueRecords (XControlBaseComponent& control, XPropertyDataList& list, bool readOnly)
{
    const auto text = control.XgetDSPDisplayStirngFromDisplayRawValue (control.configuredValue);
    const auto& options = control.XgetParameterStringList();
    if (options.isEmpty())
    {
        list.XaddPropertyData (VELMAR_PROP_CONTROL_ACTION_VALUE, readOnly, text);
        return;
    }
    const auto* definition = control.XgetParameterDefinition();
    // Option IDs pair with the option texts by index; without a definition an empty ID array goes
    // with the texts.
    list.XsetPropertyOptions (VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE, options,
                              definition != nullptr ? definition->optionIDs : XControlBaseComponent::C_emptyValueArray);
    list.XaddPropertyData (VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE, readOnly, text);
}

bool XControlActionValue::XapplyActionValueEdit (XControlBaseComponent& control, int property, const juce::var& value)
{
    juce::int32 newValue = 0;
    if (property == VELMAR_PROP_CONTROL_ACTION_VALUE)
    {
        const auto text = value.toString();
        if (! XUtility::XisDoubleNumberString (text))
            return false;
        // A text that is not a number is refused; an out-of-range number keeps the current display
        // raw, which then reports no change below.
        newValue = control.XconvertDisplayDoubleToDisplayRawValue (text.getDoubleValue());
    }
    else if (property == VELMAR_PROP_CONTROL_ACTION_VALUE_CHOICE)
    {
        // The chosen text's position selects its option ID. IDs are one-based here, so ID 3
        // becomes configured value 2, and an ID of 0 or less is refused.
        const int index = control.XgetParameterStringList().indexOf (value.toString());
        const auto* definition = control.XgetParameterDefinition();
        if (index < 0 || definition == nullptr || index >= definition->optionIDs.size())
            return false;
        const int optionID = definition->optionIDs.getUnchecked (index);
        if (optionID <= 0)
            return false;
        newValue = optionID - 1;
    }
    else
    {
        return false;
    }
    if (newValue == control.configuredValue)
        return false;
    control.configuredValue = newValue;
    return true;
}

juce::int32 XControlActionValue::XinitialActionValue (const XControlBaseComponent& control)
{
    if (control.XgetParameterDefinition() != nullptr)
        return juce::jmax (control.minValue, (juce::int32) control.XgetParameterDefinition()->dataMin);
    return control.minValue;
}
