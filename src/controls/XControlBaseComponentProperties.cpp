// The property records of a panel control: its binding, its show-unit flag and its range.
#include "controls/XControlBaseComponent.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "definitions/XParameterDefinition.h"
#include "containers/XProjectContainer.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"

namespace
{
    // The object ID the factory builds a preset button from.
    constexpr VelmarObjectID C_presetButtonObjectID = 112012;

    void xadd (XPropertyDataList& list, int property, bool readOnly, const juce::var& value)
    {
        list.XaddPropertyData ((VelmarPropertyID) property, readOnly, value);
    }

    bool xsuperUser()
    {
        XSystemSetting::XguardInitialized();
        return XSystemSetting::C_Singleton.superUser;
    }
}

bool XControlBaseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    const bool ruleR2 = ! (editingState && supportDragAndDrop);
    const bool ruleR = ruleR2 || nonEditable;
    const bool ruleS = ! xsuperUser();
    auto* first = parameterIds.getFirst();

    if (XgetBindingKind() == C_ownModuleBinding)
    {
        auto* project = xfindProjectContainer();
        auto* velmar = dynamic_cast<XDSPVelmarParameterID*> (first);
        if (project != nullptr && velmar != nullptr)
        {
            const auto device = velmar->XgetDeviceProjectPermID();
            const auto module = velmar->XgetModulePermID();
            const auto param = velmar->XgetDSPParamID();
            xadd (list, VELMAR_PROP_MODULE_TYPE, true, (int) velmar->XgetDSPModType());
            xadd (list, VELMAR_PROP_PARAMETER, true, project->XgetProjectDeviceModuleParamName (device, module, param)
                                                  + " (" + juce::String ((int) param) + ")");
            if (objectID == C_presetButtonObjectID)
            {
                xadd (list, VELMAR_PROP_DEVICE_NAME, true, project->XgetChildComponentName (device));
                xadd (list, VELMAR_PROP_MODULE_NAME, true, project->XgetProjectDeviceModuleName (device, module)
                                                        + " (" + juce::String ((int) module) + ")");
                xadd (list, VELMAR_PROP_CHANNEL_ID, true, (int) velmar->XgetDSPChannelID() + 1);
                xadd (list, VELMAR_PROP_AUX_ID, true, (int) velmar->XgetDSPAuxID() + 1);
            }
            else
            {
                juce::Array<juce::var> texts;
                for (auto* parameterID : parameterIds)
                {
                    auto* own = dynamic_cast<XDSPVelmarParameterID*> (parameterID);
                    if (own == nullptr)
                        continue;
                    const auto ownDevice = own->XgetDeviceProjectPermID();
                    const auto ownModule = own->XgetModulePermID();
                    texts.add (project->XgetChildComponentName (ownDevice) + "\n  "
                               + project->XgetProjectDeviceModuleName (ownDevice, ownModule) + " ("
                               + juce::String ((int) ownModule) + "): Ch " + juce::String ((int) own->XgetDSPChannelID() + 1)
                               + " Aux " + juce::String ((int) own->XgetDSPAuxID() + 1));
                }
                xadd (list, VELMAR_PROP_CONTROL_LIST, false, texts);
            }
        }
    }
    else if (XgetBindingKind() == C_3rdPartyBinding)
    {
        if (auto* command = dynamic_cast<XDSP3rdPartyParameterID*> (first))
        {
            xadd (list, VELMAR_PROP_NUM_OF_DECIMAL, ruleR, (int) command->numOfDecimal + 1);
            xadd (list, VELMAR_PROP_DISPLAY_UNIT, ruleR, command->dspUnit);
            xadd (list, VELMAR_PROP_THIRD_PARTY_DESCRIPTION, ruleR, command->descriptionName);
            xadd (list, VELMAR_PROP_DEVICE_IP, ruleR, command->deviceIPAddress);
            xadd (list, VELMAR_PROP_PORT, ruleR, (int) command->port);
            xadd (list, VELMAR_PROP_PROTOCOL, ruleR, (int) command->transportType + 1);
            if (command->transportType == 0)
                xadd (list, VELMAR_PROP_KEEP_CONNECTED, ruleR, command->keepTCPConnection);
            xadd (list, VELMAR_PROP_PERIODIC_READ, ruleR, command->periodicRead);
        }
    }
    else if (XgetBindingKind() == C_genericBinding && ! parameterIds.isEmpty())
    {
        auto* project = xfindProjectContainer();
        auto* generic = dynamic_cast<XDSPGenericParameterID*> (first);
        if (project != nullptr && generic != nullptr)
        {
            xadd (list, VELMAR_PROP_NUM_OF_DECIMAL, ruleS, (int) generic->numOfDecimal + 1);
            xadd (list, VELMAR_PROP_DISPLAY_UNIT, ruleS, generic->dspUnit);
            auto deviceName = [project] (juce::uint16 projectID)
            {
                return projectID == 0 ? juce::String() : project->XgetChildComponentName (projectID);
            };
            if (parameterIds.size() == 1)
            {
                xadd (list, VELMAR_PROP_DEVICE_NAME, true, deviceName (generic->XgetDeviceProjectPermID()));
                xadd (list, VELMAR_PROP_CONTROL_DESCRIPTION, ruleS, controlDescription);
                if (xsuperUser())
                {
                    xadd (list, VELMAR_PROP_DEVICE_IP, ruleR, generic->ipAddress);
                    xadd (list, VELMAR_PROP_PERIODIC_READ, ruleR, generic->periodicRead != 0);
                    xadd (list, VELMAR_PROP_NETWORK_DELAY_MS, ruleR, (int) netDelay);
                    xadd (list, VELMAR_PROP_NON_CONTROLLABLE, ruleR, nonControllable);
                }
            }
            else
            {
                juce::Array<juce::var> texts;
                for (auto* parameterID : parameterIds)
                    if (auto* each = dynamic_cast<XDSPGenericParameterID*> (parameterID))
                        texts.add (deviceName (each->XgetDeviceProjectPermID()) + "\n  " + each->descriptionName);
                xadd (list, VELMAR_PROP_CONTROL_LIST, false, texts);
            }
        }
    }

    xadd (list, VELMAR_PROP_SHOW_VALUE_UNIT, ruleR2, showUnit);
    xadd (list, VELMAR_PROP_UI_MAX_VALUE, ruleR2, XgetDSPDisplayStirngFromDisplayRawValue (XgetEffectiveMax()));
    xadd (list, VELMAR_PROP_UI_MIN_VALUE, ruleR2, XgetDSPDisplayStirngFromDisplayRawValue (XgetEffectiveMin()));
    xadd (list, VELMAR_PROP_UI_STEP_SIZE, ruleR2, XgetDSPDisplayStirngFromDisplayRawValue (XgetEffectiveStep()));
    return true;
}

bool XControlBaseComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;

    auto* command = XgetBindingKind() == C_3rdPartyBinding ? dynamic_cast<XDSP3rdPartyParameterID*> (parameterIds.getFirst()) : nullptr;
    auto* generic = XgetBindingKind() == C_genericBinding ? dynamic_cast<XDSPGenericParameterID*> (parameterIds.getFirst()) : nullptr;
    const bool either = command != nullptr || generic != nullptr;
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
            if (XgetBindingKind() != C_ownModuleBinding && XgetBindingKind() != C_genericBinding)
            {
                xshowWarning (63);
                return false;
            }
            const int index = (int) value;
            if (parameterIds.size() < 2 || index < 0 || index >= parameterIds.size())
                return false;
            xdetachAllDSPProxy();
            auto* removed = parameterIds.getUnchecked (index);
            const auto key = removed->XregenerateParamKey();
            parameterKeySet.remove ((int) key);
            if (binding->XrefersTo (removed))
                binding = XControlBinding::XcreateForKind (binding->XgetKind());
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
            stepValue = raw;
            taken = true;
            break;
        }
        case VELMAR_PROP_SHOW_VALUE_UNIT:
        {
            if ((bool) value == showUnit)
                return false;
            showUnit = (bool) value;
            valueForms.xrecomputeFromDeviceValue();
            XnotifyValueChanged();
            taken = true;
            break;
        }
        case VELMAR_PROP_THIRD_PARTY_DESCRIPTION:
            if (command == nullptr)
                return false;
            command->descriptionName = text;
            taken = true;
            break;
        case VELMAR_PROP_DEVICE_IP:
        {
            if (! either)
                return false;
            juce::uint8 ip[4] = {};
            if (! XUtility::XconvertStringToIPAddress (text, ip) || (ip[0] | ip[1] | ip[2] | ip[3]) == 0)
            {
                xshowWarning (53);
                return false;
            }
            if (command != nullptr)
                command->deviceIPAddress = text;
            else
                generic->ipAddress = text;
            taken = true;
            break;
        }
        case VELMAR_PROP_PORT:
        {
            if (command == nullptr)
                return false;
            const auto port = (juce::int64) value;
            if (port < 1 || port > 65535)
            {
                xshowWarning (143);
                return false;
            }
            if (port == (juce::int64) command->port)
                return false;
            command->port = (juce::uint32) port;
            taken = true;
            break;
        }
        case VELMAR_PROP_PROTOCOL:
            if (command == nullptr || (int) value - 1 == command->transportType)
                return false;
            command->transportType = (int) value - 1;
            taken = true;
            break;
        case VELMAR_PROP_KEEP_CONNECTED:
            if (command == nullptr || (bool) value == command->keepTCPConnection)
                return false;
            command->keepTCPConnection = (bool) value;
            taken = true;
            break;
        case VELMAR_PROP_PERIODIC_READ:
        {
            if (! either)
                return false;
            const bool flag = (bool) value;
            if (command != nullptr ? flag == command->periodicRead : flag == (generic->periodicRead != 0))
                return false;
            if (command != nullptr)
                command->periodicRead = flag;
            else
                generic->periodicRead = flag ? 1 : 0;
            taken = true;
            break;
        }
        case VELMAR_PROP_NUM_OF_DECIMAL:
        {
            if (! either)
                return false;
            const auto decimals = (juce::int64) value - 1;
            if (decimals > 4)
                return false;
            auto& held = command != nullptr ? command->numOfDecimal : generic->numOfDecimal;
            held = (juce::int32) decimals;
            taken = true;
            break;
        }
        case VELMAR_PROP_DISPLAY_UNIT:
        {
            if (! either)
                return false;
            auto& unit = command != nullptr ? command->dspUnit : generic->dspUnit;
            unit = text;
            displayString = command != nullptr ? command->XconvertUIRawToUIString (displayRawValue)
                                               : generic->XconvertUIRawToUIString (displayRawValue);
            if (showUnit)
                displayString << unit;
            taken = true;
            break;
        }
        case VELMAR_PROP_NETWORK_DELAY_MS:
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
            if (XgetBindingKind() != C_genericBinding)
                return false;
            controlDescription = text;
            taken = true;
            break;
        default:
            return false;
    }

    if (taken)
        XpropagateParentModifiedState (true);
    return taken;
}
