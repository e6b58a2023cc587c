/*
 * Static helpers shared by slot widgets. They add and handle the "Clear Control" popup item, get a
 * dragged project preset, bind an empty slot to the preset-recall parameter, and test a drag of
 * control widgets against a slot. The popup helpers work as a pair: XaddClearControlItem adds an
 * item with id C_popupClearControl, and XclearSlot acts when that id comes back.
 * XcheckPanelSlotDrop wraps XfitsPanelSlot in a lambda and hands it to XcheckDraggedControls. That
 * function applies the lambda to every dragged control, together with the XisSimilarToReference
 * test.
 */
#include "gui/controls/XControlSlotDrop.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/controls/XGUIControlComponent.h"
#include "controls/XControlBaseComponent.h"
#include "controls/XControlBindingFactory.h"
#include "controls/XControlButtonComponent.h"
#include "containers/XProjectPreset.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XDSPVelmarParameterID.h"
#include "localisation/XTextTables.h"

namespace
{
    // Text-table key for the item's caption, passed to XLabelText::get.
    constexpr int C_clearControlLabel = 283;

    // The address of the preset-recall parameter of the devices' processor.
    constexpr juce::uint16 C_presetRecallModuleID = 1;
    constexpr juce::uint8 C_presetRecallModuleType = 7;
    constexpr juce::uint8 C_presetRecallChannel = 255;

    // MINI_CONTROL_TYPE of a parameter definition.
    constexpr int C_miniDial = 1;
    constexpr int C_miniButton = 2;
    // A definition with this value allows both kinds, so XfitsPanelSlot accepts it for dial and
    // button slots alike.
    constexpr int C_miniBoth = 3;
}

void XControlSlotDrop::XaddClearControlItem (juce::PopupMenu* menu, const XControlBaseComponent* slot, int operatingMode)
{
    // In control mode no item is added, and neither are the separators.
    if (menu == nullptr || slot == nullptr || operatingMode == VELMAR_GUI_CONTROL_MODE)
        return;
    menu->addSeparator();
    // While parameterIds is empty there is nothing to clear, so the item is shown greyed out
    // rather than left out; the last argument leaves it unticked.
    menu->addItem (C_popupClearControl, XLabelText::get (C_clearControlLabel), ! slot->parameterIds.isEmpty(), false);
    menu->addSeparator();
}

bool XControlSlotDrop::XclearSlot (int itemID, XControlBaseComponent* slot, juce::Component& widget)
{
    // Returning false lets the caller try its own handlers for other ids; a null slot still counts
    // as handled.
    if (itemID != C_popupClearControl)
        return false;
    if (slot != nullptr)
    {
        slot->XclearAllDSPControlParameters();
        widget.repaint();
    }
    return true;
}

XProjectPreset* XControlSlotDrop::XgetDraggedPreset (XDragAndDropData* data)
{
    if (data == nullptr || data->type != XDragAndDropData::C_projectPresetType)
        return nullptr;
    // The cast is only reached after the type tag above matched the project-preset type.
    return static_cast<XProjectPreset*> (data->data);
}

bool XControlSlotDrop::XbindPresetRecall (XControlBaseComponent& slot)
{
    // A bound slot keeps its binding, and the caller learns that nothing was applied.
    if (! slot.parameterIds.isEmpty())
        return false;
    // An unbound slot may still carry the kind of an earlier, cleared binding.
    slot.XsetBinding (XControlBindingFactory::XcreateUnbound());
    // The unique_ptr frees the parameter when the function returns, unless XaddDSPParameter
    // accepts it.
    auto recall = std::make_unique<XDSPVelmarParameterID>();
    recall->XsetDeviceProjectPermID (0);
    recall->XsetModulePermID (C_presetRecallModuleID);
    recall->XsetModuleDefinitionName (XControlBaseComponent::C_kalimbrePresetModuleDefName);
    recall->XsetDSPModType (C_presetRecallModuleType);
    recall->XsetDSPChannelID (C_presetRecallChannel);
    recall->XsetDSPAuxID (0);
    recall->XsetDSPParamID (0);
    if (! slot.XaddDSPParameter (recall.get()))
        return false;
    // release() keeps the object alive only after the slot has accepted the pointer.
    recall.release();
    return true;
}

bool XControlSlotDrop::XisToggleTypeButton (const XControlBaseComponent& control)
{
    // A control that is not a button is never a toggle type.
    auto* button = dynamic_cast<const XControlButtonComponent*> (&control);
    if (button == nullptr)
        return false;
    switch (button->buttonType)
    {
        // The set covers the toggle types 4, 5, 6, 8 and 10, and also 11 to 13, which
        // XGUIControlButtonComponent handles as momentary.
        case 4: case 5: case 6: case 8: case 10: case 11: case 12: case 13:
            return true;
        default:
            return false;
    }
}

bool XControlSlotDrop::XisSimilarToReference (const XControlBaseComponent& reference, const XControlBaseComponent& dragged)
{
    // An unbound side has nothing to compare against, so it never blocks a drop.
    if (reference.parameterIds.isEmpty() || dragged.parameterIds.isEmpty())
        return true;
    // Only the first parameter of each control is compared.
    return reference.parameterIds.getFirst()->XisSimilarModuleParamType (dragged.parameterIds.getFirst());
}

bool XControlSlotDrop::XcheckDraggedControls (XDragAndDropData* data, const XControlBaseComponent& slot,
                                              const std::function<bool (const XControlBaseComponent&)>& accepts)
{
    // Null means the drag carries no widget list, so the drop is refused.
    auto* dragged = XGUIControlComponent::xdraggedObjects (data);
    if (dragged == nullptr)
        return false;
    // A bound slot is the reference for every dragged control. For an unbound slot the first
    // dragged control becomes the reference, and all the others must resemble it.
    const XControlBaseComponent* reference = slot.parameterIds.isEmpty() ? nullptr : &slot;
    // An empty list runs no checks and falls through to true.
    for (auto* object : *dragged)
    {
        auto* widget = XGUIControlComponent::xcontrolWidget (object);
        // A single entry that is not a control widget rejects the whole drag.
        if (widget == nullptr)
            return false;
        const auto& other = *widget->XgetControlModel();
        if (! accepts (other))
            return false;
        // The reference is set before the similarity test, so the first control is compared with
        // itself.
        if (reference == nullptr)
            reference = &other;
        if (! XisSimilarToReference (*reference, other))
            return false;
    }
    return true;
}

bool XControlSlotDrop::XfitsPanelSlot (XControlBaseComponent& slot, const XControlBaseComponent& dragged, bool canSlot,
                                       bool buttonSlot)
{
    // Only the first parameter decides the fit. It must resolve through the dragged control's
    // binding as one of its own module's parameters; null rejects.
    const auto* first = dragged.XgetBinding().XgetOwnModuleParameterOf (dragged.parameterIds.getFirst());
    if (first == nullptr)
        return false;
    // A CAN slot needs an Orvane-type parameter on the slot's own device. A small-panel slot needs
    // a Kalimbre-type parameter on any device.
    if (canSlot)
    {
        if (first->dspType != VELMAR_DSP_TYPE_ORVANE || first->XgetDeviceProjectPermID() != slot.XgetAssociatedDeviceProjectID())
            return false;
    }
    else if (first->dspType != VELMAR_DSP_TYPE_KALIMBRE)
    {
        return false;
    }
    // Only a DSP parameter definition carries miniControlType; any other definition rejects.
    auto* definition = dynamic_cast<const XDSPParameterDefinition*> (dragged.XgetParameterDefinition());
    if (definition == nullptr)
        return false;
    const int allowed = definition->miniControlType;
    // Example: a button slot accepts 2 or 3, and a dial slot accepts 1 or 3. Every other value, 0
    // included, rejects.
    return allowed == C_miniBoth || allowed == (buttonSlot ? C_miniButton : C_miniDial);
}

bool XControlSlotDrop::XcheckPanelSlotDrop (XDragAndDropData* data, XControlBaseComponent* slot, bool canSlot, bool buttonSlot)
{
    // The nulls are checked here, before the lambda captures slot and dereferences it.
    if (slot == nullptr || data == nullptr)
        return false;
    return XcheckDraggedControls (data, *slot, [slot, canSlot, buttonSlot] (const XControlBaseComponent& dragged)
                                  { return XfitsPanelSlot (*slot, dragged, canSlot, buttonSlot); });
}
