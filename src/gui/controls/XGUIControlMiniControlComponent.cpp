/*
 * Shows the small-panel control positions and binds them by drag and drop. The base widget paints
 * whether a parameter is bound, along with the mini label, and adds a clear item to the popup menu
 * whose action XControlSlotDrop handles before the base class does. The button subclass also
 * accepts a dragged project preset, and for dragged parameter widgets it prepares its action
 * settings before the base drop binds them. The dial uses only the panel slot check.
 */
#include "gui/controls/XGUIControlMiniControlComponent.h"
#include "gui/controls/XControlSlotDrop.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "controls/XControlMiniControlComponent.h"
#include "containers/XProjectPreset.h"
#include "definitions/XParameterDefinition.h"

XControlMiniControlComponent* XGUIControlMiniControlComponent::XgetMiniModel() const
{
    return dynamic_cast<XControlMiniControlComponent*> (model);
}

bool XGUIControlMiniControlComponent::XpreparePopup (juce::PopupMenu* menu)
{
    // The clear item is placed before the base menu items.
    XControlSlotDrop::XaddClearControlItem (menu, XgetControlModel(), operatingMode);
    return XGUIControlComponent::XpreparePopup (menu);
}

void XGUIControlMiniControlComponent::XperformPopupAction (int itemID)
{
    // Any item the slot helper does not treat as its clear action goes to the base menu handling.
    if (! XControlSlotDrop::XclearSlot (itemID, XgetControlModel(), *this))
        XGUIControlComponent::XperformPopupAction (itemID);
}

void XGUIControlMiniControlComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    // Filled over the base paint: one colour for an unbound position, another once any parameter
    // is bound.
    g.fillAll (control->parameterIds.isEmpty() ? XGUIConstant::C_controlMiniNoDataColour
                                               : XGUIConstant::C_controlMiniHasDataColour);
    if (auto* mini = XgetMiniModel())
    {
        g.setColour (juce::Colours::lightgrey);
        g.setFont (XLookAndFeel::C_fontSizeMedium);
        g.drawText (mini->miniLabel, getLocalBounds(), juce::Justification::centred, true);
    }
}

// ---- button ----

bool XGUIControlMiniButtonComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* control = XgetControlModel();
    // A preset drag is accepted only onto a button with no parameter bound.
    if (control != nullptr && data != nullptr && data->type == XDragAndDropData::C_projectPresetType)
        return XControlSlotDrop::XgetDraggedPreset (data) != nullptr && control->parameterIds.isEmpty();
    return XControlSlotDrop::XcheckPanelSlotDrop (data, control, false, true);
}

bool XGUIControlMiniButtonComponent::xperformDrop (XDragAndDropData* data)
{
    auto* button = dynamic_cast<XControlMiniButtonComponent*> (model);
    if (button == nullptr || data == nullptr)
        return false;

    if (auto* preset = XControlSlotDrop::XgetDraggedPreset (data))
    {
        // If the recall binding cannot be made, nothing is changed and the drop fails.
        if (! XControlSlotDrop::XbindPresetRecall (*button))
            return false;
        button->toAllDevices = true;
        button->configuredValue = preset->presetID;
        button->asAction = true;
        repaint();
        return true;
    }

    auto* dragged = xdraggedObjects (data);
    // Action settings are prepared only for a first binding; an already bound button keeps its
    // settings and the base drop decides.
    if (dragged != nullptr && ! dragged->isEmpty() && button->parameterIds.isEmpty())
    {
        if (auto* widget = xcontrolWidget (dragged->getFirst()))
        {
            auto& first = *widget->XgetControlModel();
            if (XControlSlotDrop::XisToggleTypeButton (first))
            {
                // Only the first dragged widget decides the mode: a toggle type turns the action
                // off, while any other type makes the button send one fixed value.
                button->asAction = false;
                button->configuredValue = -1;
            }
            else
            {
                button->asAction = true;
                // The fixed value is the control's minimum, raised to its definition's data
                // minimum. For example, minimum 0 with data minimum 1 gives 1.
                button->configuredValue = first.minValue;
                if (first.XgetParameterDefinition() != nullptr)
                    button->configuredValue = juce::jmax (first.minValue, (juce::int32) first.XgetParameterDefinition()->dataMin);
            }
        }
    }
    // The base drop does the binding itself; the widget repaints whether or not it succeeded.
    const bool dropped = XGUIControlComponent::xperformDrop (data);
    repaint();
    return dropped;
}

// ---- dial ----

bool XGUIControlMiniDialComponent::xcheckDropOkay (XDragAndDropData* data)
{
    return XControlSlotDrop::XcheckPanelSlotDrop (data, XgetControlModel(), false, false);
}
