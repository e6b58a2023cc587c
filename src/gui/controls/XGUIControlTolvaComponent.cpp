/*
 * Draws and binds one item of a wall controller's page. The popup's clear entry runs
 * xclearControl, which returns the item model to an unbound state. Drops are checked by
 * xcheckDropOkay and then handled by xperformDrop. A project preset becomes a preset-recall
 * action. For dragged panel widgets, on the first binding only, xprepareFromDragged sets the
 * action kind from the first dragged control, and then the base drop binds the parameters. paint
 * reads only the model's label and action kind, so each of these steps ends with a repaint.
 */
#include "gui/controls/XGUIControlTolvaComponent.h"
#include "gui/controls/XControlSlotDrop.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/look/XLookAndFeel.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlTolvaControlComponent.h"
#include "containers/XProjectPreset.h"
#include "definitions/XParameterDefinition.h"

namespace
{
    // Dial type compared against in xprepareFromDragged: a dial of this type becomes a selection
    // list, any other dial a slider.
    constexpr juce::int32 C_optionDialType = 7;
    // A definition minimum equal to the lowest 32-bit value is read as no minimum and stored as
    // the unset minimum instead.
    constexpr juce::int32 C_lowestInt32 = std::numeric_limits<juce::int32>::min();
}

XControlTolvaControlComponent* XGUIControlTolvaComponent::XgetTolvaModel() const
{
    // Null when the model is not a wall controller item; every caller in this file checks for
    // that.
    return dynamic_cast<XControlTolvaControlComponent*> (model);
}

// ---- popup ----

bool XGUIControlTolvaComponent::XpreparePopup (juce::PopupMenu* menu)
{
    // The clear entry is added ahead of the base menu's own entries.
    XControlSlotDrop::XaddClearControlItem (menu, XgetControlModel(), operatingMode);
    return XGUIControlComponent::XpreparePopup (menu);
}

void XGUIControlTolvaComponent::XperformPopupAction (int itemID)
{
    // Only the clear entry is handled here; every other ID goes on to the base handler unchanged.
    if (itemID != XControlSlotDrop::C_popupClearControl)
    {
        XGUIControlComponent::XperformPopupAction (itemID);
        return;
    }
    if (auto* item = XgetTolvaModel())
        xclearControl (*item);
}

void XGUIControlTolvaComponent::xclearControl (XControlTolvaControlComponent& item)
{
    item.XclearAllDSPControlParameters();
    // The label is numbered from 1, so controllerId 0 gives "Item 1".
    item.tolvaLabel = "Item " + juce::String ((int) item.controllerId + 1);
    item.actionType = XControlTolvaControlComponent::XACTION_NONE;
    // With a parameter definition the range comes from it; without one, max, min and step all go
    // back to their unset markers.
    if (auto* definition = item.XgetParameterDefinition())
    {
        item.maxValue = definition->dataMax;
        item.minValue = definition->dataMin == C_lowestInt32 ? XControlBaseComponent::C_unsetMin : definition->dataMin;
        item.stepValue = definition->dataStep;
    }
    else
    {
        item.maxValue = XControlBaseComponent::C_unsetMax;
        item.minValue = XControlBaseComponent::C_unsetMin;
        item.stepValue = XControlBaseComponent::C_unsetStep;
    }
    item.advance = false;
    repaint();
}

// ---- drops ----

bool XGUIControlTolvaComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* control = XgetControlModel();
    if (control == nullptr || data == nullptr)
        return false;
    if (data->type == XDragAndDropData::C_projectPresetType)
        return XControlSlotDrop::XgetDraggedPreset (data) != nullptr && control->parameterIds.isEmpty();
    // Items that cannot be operated take drops too.
    return XControlSlotDrop::XcheckDraggedControls (data, *control, [] (const XControlBaseComponent&) { return true; });
}

void XGUIControlTolvaComponent::xprepareFromDragged (XControlTolvaControlComponent& item, XControlBaseComponent& dragged)
{
    // Cleared first so that only a selection list built below ends up with option texts; buttons
    // and sliders keep none.
    item.optionStrings.clear();
    if (auto* button = dynamic_cast<XControlButtonComponent*> (&dragged))
    {
        const bool toggle = XControlSlotDrop::XisToggleTypeButton (*button);
        item.actionType = toggle ? XControlTolvaControlComponent::XACTION_TOGGLE : XControlTolvaControlComponent::XACTION_ACTION_BUTTON;
        // A toggle carries no value of its own (-1); an action button sends the dragged button's
        // configured value.
        item.configuredValue = toggle ? -1 : button->configuredValue;
    }
    else if (auto* dial = dynamic_cast<XControlDialComponent*> (&dragged); dial != nullptr && dial->dialType == C_optionDialType)
    {
        item.actionType = XControlTolvaControlComponent::XACTION_SELECTION_LIST;
        item.configuredValue = -1;
        // Option texts are copied from the dial's option label only when its binding uses its own
        // texts; otherwise the list stays empty.
        if (dial->XgetBinding().XtakesOwnOptionTexts())
            item.optionStrings.addTokens (dial->optionLabel, XControlBaseComponent::C_optionStringTokens,
                                          XControlBaseComponent::C_optionStringQuotes);
    }
    else
    {
        // Any other control, including a dial of another type, becomes a slider with no configured
        // value.
        item.actionType = XControlTolvaControlComponent::XACTION_SLIDER;
        item.configuredValue = -1;
    }
    dragged.XcloneDynamicDisplayNames (&item);
}

bool XGUIControlTolvaComponent::xperformDrop (XDragAndDropData* data)
{
    auto* item = XgetTolvaModel();
    if (item == nullptr || data == nullptr)
        return false;

    if (data->type == XDragAndDropData::C_projectPresetType)
    {
        auto* preset = XControlSlotDrop::XgetDraggedPreset (data);
        // A refused preset leaves the item as it was.
        if (preset == nullptr || ! item->parameterIds.isEmpty())
            return false;
        item->XclearDynamicDisplayNames();
        if (! XControlSlotDrop::XbindPresetRecall (*item))
            return false;
        // A preset recall goes to every device and sends the preset's ID as its value.
        item->toAllDevices = true;
        item->configuredValue = preset->presetID;
        item->actionType = XControlTolvaControlComponent::XACTION_ACTION_BUTTON;
        repaint();
        return true;
    }

    auto* dragged = xdraggedObjects (data);
    if (dragged == nullptr)
        return false;
    item->XclearDynamicDisplayNames();
    // The action kind is set only on the first binding, while the item has no parameters yet, and
    // the first dragged widget decides it; later drops only add parameters through the base drop.
    if (item->parameterIds.isEmpty() && ! dragged->isEmpty())
        if (auto* first = xcontrolWidget (dragged->getFirst()))
            xprepareFromDragged (*item, *first->XgetControlModel());
    // The base drop does the binding itself; its result is passed on after the repaint.
    const bool dropped = XGUIControlComponent::xperformDrop (data);
    repaint();
    return dropped;
}

// ---- painting ----

void XGUIControlTolvaComponent::xpaintActionSketch (juce::Graphics& g, juce::int32 actionType, int h)
{
    auto box = [&g] (juce::Colour colour, int x, int y, int w, int height, float radius)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (juce::Rectangle<int> (x, y, w, height).toFloat(), radius);
    };
    auto text = [&g] (const char* words, int x, int y, int w, int height)
    {
        g.setColour (juce::Colours::grey);
        g.drawText (words, juce::Rectangle<int> (x, y, w, height), juce::Justification::centred, true);
    };
    // Every sketch starts at y = h, half the widget height, and most boxes are h - 4 high. For a
    // 60-high widget (h = 30), a box spans y 30 to 56. Kinds outside the switch draw nothing.
    switch (actionType)
    {
        case XControlTolvaControlComponent::XACTION_TOGGLE:
            box (juce::Colours::lightgrey, 65, h, 60, h - 2, 10.0f);
            box (juce::Colours::white, 67, h + 2, 25, h - 6, 10.0f);
            text ("On", 67, h + 2, 25, h - 6);
            text ("Off", 95, h + 2, 30, h - 6);
            break;
        case XControlTolvaControlComponent::XACTION_ACTION_BUTTON:
            box (juce::Colours::lightgrey, 65, h, 60, h - 4, 10.0f);
            text ("Action", 67, h + 2, 56, h - 8);
            break;
        case XControlTolvaControlComponent::XACTION_SLIDER:
            box (juce::Colours::darkgrey, 10, h, 174, h - 4, 1.0f);
            box (juce::Colours::white, 12, h + 2, 120, h - 8, 1.0f);
            text ("Slider", 12, h + 2, 120, h - 8);
            break;
        case XControlTolvaControlComponent::XACTION_SELECTION_LIST:
            box (juce::Colours::lightgrey, 65, h, 60, h - 4, 10.0f);
            text ("List", 67, h + 2, 56, h - 8);
            break;
        case XControlTolvaControlComponent::XACTION_MOMENTARY:
            box (juce::Colours::lightgrey, 55, h, 80, h - 4, 10.0f);
            text ("Momentary", 57, h + 2, 76, h - 8);
            break;
        default:
            break;
    }
}

void XGUIControlTolvaComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
    auto* item = XgetTolvaModel();
    if (item == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    g.setFont (XLookAndFeel::C_fontSizeTitle);
    // The bound look covers the action values from toggle to momentary inclusive, so it depends on
    // those values forming one range.
    if (item->actionType >= XControlTolvaControlComponent::XACTION_TOGGLE
        && item->actionType <= XControlTolvaControlComponent::XACTION_MOMENTARY)
    {
        g.fillAll (juce::Colours::palegreen);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (juce::Rectangle<int> (1, 1, w - 2, h - 2).toFloat(), 2.0f, 2.0f);
        // Bound look: label in the top half, the sketch of the action in the bottom half.
        g.drawText (item->tolvaLabel, juce::Rectangle<int> (5, 0, w - 10, h / 2), juce::Justification::topLeft, true);
        xpaintActionSketch (g, item->actionType, h / 2);
        return;
    }
    // Any other action kind, such as that of a cleared item, is drawn grey with its label centred.
    g.fillAll (juce::Colours::lightgrey);
    g.setColour (juce::Colours::grey);
    g.drawRoundedRectangle (juce::Rectangle<int> (1, 1, w - 2, h - 2).toFloat(), 2.0f, 3.0f);
    g.drawText (item->tolvaLabel, getLocalBounds(), juce::Justification::centred, true);
}
