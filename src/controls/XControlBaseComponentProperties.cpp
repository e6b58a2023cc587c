// The property records of a panel control: its binding, its show-unit flag and its range.
#include "controls/XControlBaseComponent.h"
#include "definitions/XParameterDefinition.h"
#include "containers/XProjectContainer.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"

namespace
{
    // The object ID the factory builds a preset button from.
    constexpr VelmarObjectID C_presetButtonObjectID = 112012;

    // Adds one record; the int is cast to the property ID type so the VELMAR_PROP constants can be
    // passed as they stand, and readOnly locks the record.
    void xadd (XPropertyDataList& list, int property, bool readOnly, const juce::var& value)
    {
        list.XaddPropertyData ((VelmarPropertyID) property, readOnly, value);
    }

    bool xsuperUser()
    {
        // The system settings are made ready before the super-user flag is read from the
        // singleton.
        XSystemSetting::XguardInitialized();
        return XSystemSetting::C_Singleton.superUser;
    }
}

bool XControlBaseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    // The show-unit and range records can be edited only while the panel is edited with drag and
    // drop supported; the binding's records are also locked for a non-editable control.
    const bool ruleR2 = ! (editingState && supportDragAndDrop);
    const bool ruleR = ruleR2 || nonEditable;
    const bool ruleS = ! xsuperUser();
    // The binding builds its own records; the object ID check tells it whether the control is a
    // preset button.
    binding->XloadPropertyRecords ({ list, parameterIds, xfindProjectContainer(), objectID == C_presetButtonObjectID, ruleR, ruleS,
                                     xsuperUser(), controlDescription, netDelay, nonControllable });

    xadd (list, VELMAR_PROP_SHOW_VALUE_UNIT, ruleR2, showUnit);
    // The range records show the effective limits, so a definition that narrows the range shows
    // here, each converted to text as a display raw value.
    xadd (list, VELMAR_PROP_UI_MAX_VALUE, ruleR2, XgetDSPDisplayStirngFromDisplayRawValue (XgetEffectiveMax()));
    xadd (list, VELMAR_PROP_UI_MIN_VALUE, ruleR2, XgetDSPDisplayStirngFromDisplayRawValue (XgetEffectiveMin()));
    xadd (list, VELMAR_PROP_UI_STEP_SIZE, ruleR2, XgetDSPDisplayStirngFromDisplayRawValue (XgetEffectiveStep()));
    return true;
}

bool XControlBaseComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // A property the base class takes is finished there and never reaches the cases below.
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;

    const auto text = value.toString();

    // The raw value of an edited range text, or false when it is no number or unchanged.
    auto rangeEdit = [this, &text] (juce::int32 current, juce::int32& raw)
    {
        if (! XUtility::XisDoubleNumberString (text))
            return false;
        raw = XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (text.getDoubleValue());
        return raw != current;
    };

    bool taken = false;
    switch ((int) property)
    {
        case VELMAR_PROP_CONTROL_LIST:
        {
            // Only a binding that holds several parameters can drop one, and at least one
            // parameter always remains because a list of fewer than two is refused.
            if (! binding->XholdsSeveralParameters())
            {
                xshowWarning (63);
                return false;
            }
            const int index = (int) value;
            if (parameterIds.size() < 2 || index < 0 || index >= parameterIds.size())
                return false;
            // The proxies are released before the ID is deleted. A binding that points into the
            // removed ID is made unresolved first, so nothing keeps a pointer to it.
            xdetachAllDSPProxy();
            auto* removed = parameterIds.getUnchecked (index);
            const auto key = removed->XregenerateParamKey();
            parameterKeySet.remove ((int) key);
            if (binding->XrefersTo (removed))
                binding = binding->XcreateUnresolved();
            parameterIds.removeObject (removed, true);
            if (parameterIds.isEmpty())
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XupdateDSPParameterCache: Parameter ID not found");
            else
                xobtainDSPParameterCache (parameterIds.getFirst());
            taken = true;
            break;
        }
        case VELMAR_PROP_UI_MAX_VALUE:
        {
            juce::int32 raw = 0;
            if (! rangeEdit (maxValue, raw))
                return false;
            // The maximum must stay strictly above the minimum. For example, with a minimum of 10,
            // entering 10 shows warning 145 and keeps the old maximum.
            if (raw <= minValue)
            {
                xshowWarning (145);
                return false;
            }
            maxValue = raw;
            taken = true;
            break;
        }
        case VELMAR_PROP_UI_MIN_VALUE:
        {
            juce::int32 raw = 0;
            if (! rangeEdit (minValue, raw))
                return false;
            // It is the same rule mirrored: a minimum at or above the maximum is refused with
            // warning 146.
            if (raw >= maxValue)
            {
                xshowWarning (146);
                return false;
            }
            minValue = raw;
            taken = true;
            break;
        }
        case VELMAR_PROP_UI_STEP_SIZE:
        {
            juce::int32 raw = 0;
            if (! rangeEdit (stepValue, raw))
                return false;
            // The step is taken with no range or sign check.
            stepValue = raw;
            taken = true;
            break;
        }
        case VELMAR_PROP_SHOW_VALUE_UNIT:
        {
            // Toggling the unit rebuilds every display form from the held device value, so the
            // text gains or loses its unit, and then the widgets read it again.
            if ((bool) value == showUnit)
                return false;
            showUnit = (bool) value;
            // The forms again from the device value, as the read path stores them.
            xstoreDeviceValue (juce::var (dspValue));
            XnotifyValueChanged();
            taken = true;
            break;
        }
        case VELMAR_PROP_NETWORK_DELAY_MS:
            // Unchanged values return false, so the parent is not marked modified.
            if ((int) value == netDelay)
                return false;
            netDelay = (int) value;
            taken = true;
            break;
        case VELMAR_PROP_NON_CONTROLLABLE:
            if ((bool) value == nonControllable)
                return false;
            nonControllable = (bool) value;
            taken = true;
            break;
        case VELMAR_PROP_CONTROL_DESCRIPTION:
            // Only bindings that support a description accept one.
            if (! binding->XhasControlDescription())
                return false;
            controlDescription = text;
            taken = true;
            break;
        default:
        {
            // The records of the bound command or parameter.
            int warningLiteral = 0;
            // Other records go to the binding with the first parameter ID. When the binding
            // refuses one, it may name a warning row to show.
            auto* first = parameterIds.getFirst();
            if (! binding->XupdatePropertyRecord (first, (int) property, value, warningLiteral))
            {
                if (warningLiteral != 0)
                    xshowWarning (warningLiteral);
                return false;
            }
            if (property == VELMAR_PROP_DISPLAY_UNIT)
            {
                // The text as the edited command or parameter gives it.
                displayString = binding->XresolvedFor (*first)->XgetTextFromDisplayRaw (displayRawValue, xgetBindingLimits());
                if (showUnit)
                    displayString << text;
            }
            taken = true;
            break;
        }
    }

    // Only accepted edits mark the parent as modified.
    if (taken)
        XpropagateParentModifiedState (true);
    return taken;
}
