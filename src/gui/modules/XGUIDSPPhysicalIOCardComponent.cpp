/*
 * Builds and draws the schematic block of a physical IO card, using the card model reached by
 * dynamic_cast from the block's model. The constructor builds the caption text and the tooltip
 * once, from the card's name, slot and kind. The body colour is not stored: paint works it out
 * again from the model every time, through XgetCardColour. resized then places the caption with a
 * margin that depends on the card's direction. Kinds are told apart only by dynamic_cast chains,
 * so the order of the checks decides which kind a card counts as.
 */
#include "gui/modules/XGUIDSPPhysicalIOCardComponent.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "modules/dsp/XDSPPhysicalIOCardKinds.h"
#include "gui/look/XGUIConstant.h"
#include "localisation/XTextTables.h"

namespace
{
    // Rows of the tooltip table.
    enum
    {
        C_triggerTip = 179, C_audioTip = 180, C_danteTip = 181, C_logicTip = 182, C_controlTip = 183,
        C_networkLogicTip = 202, C_networkControlTip = 203
    };

    // The slot of the action-trigger outputs.
    constexpr juce::uint32 C_triggerSlot = 32;

    // True when the card is of the given kind or derives from it. A null card gives false, so the
    // chains below fall through safely.
    template <typename Kind>
    bool xis (const XDSPPhysicalIOCardComponent* card) { return dynamic_cast<const Kind*> (card) != nullptr; }

    // The tooltip row of a card kind; -1 for none.
    int xtooltipRow (const XDSPPhysicalIOCardComponent* card)
    {
        // The first matching kind wins, so the order settles which row a card gets when it is of
        // more than one of these types. A kind not listed here, such as a serial card, gets -1 and
        // no tooltip.
        if (xis<XDSPTriggerActionIOCardComponent> (card))         return C_triggerTip;
        if (xis<XDSPAudioPhysicalIOCardComponent> (card))         return C_audioTip;
        if (xis<XDSPNetworkPhysicalIOCardComponent> (card))       return C_danteTip;
        if (xis<XDSPNetworkLogicPhysicalIOCardComponent> (card))  return C_networkLogicTip;
        if (xis<XDSPNetworkControlPhysicalIOCardComponent> (card)) return C_networkControlTip;
        if (xis<XDSPLogicPhysicalIOCardComponent> (card))         return C_logicTip;
        if (xis<XDSPControlPhysicalIOCardComponent> (card))       return C_controlTip;
        // Relay output cards share the logic tooltip row.
        if (xis<XDSPRelayPhysicalOutputCardComponent> (card))     return C_logicTip;
        return -1;
    }
}

XGUIDSPPhysicalIOCardComponent::XGUIDSPPhysicalIOCardComponent (XComponent* modelObject)
    : XGUIDSPModuleComponent (modelObject)
{
    // Minimum 100 by 50, maximum 300 by 400. These are set before the card check, so a block
    // without a card gets the same limits.
    XsetSizeLimits (100, 50, 300, 400);
    auto* card = XgetCard();
    if (card == nullptr)
        return;

    // Clicks pass through the caption to the block, so dragging it and its popup still work over
    // the text.
    caption.setInterceptsMouseClicks (false, false);
    juce::String text;
    float fontHeight = 30.0f;
    // A non-empty name of the card's own replaces the slot caption, and then the font stays at 30.
    if (card->nameOverride.isNotEmpty())
        text = card->nameOverride;
    else
        switch (card->slotNumber)
        {
            case 31: text = "Dante"; break;
            case 32: text = "Action Trigger"; break;
            case 33: text = "Network Logic"; fontHeight = 20.0f; break;
            case 34: text = "Network Voltage"; fontHeight = 20.0f; break;
            // Any other slot shows "S" plus its number in the largest font, so slot 5 shows "S5"
            // at 50. The two network slots use 20 because their captions are longer.
            default: text = "S" + juce::String (card->slotNumber); fontHeight = 50.0f; break;
        }
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (juce::Font (fontHeight));
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (caption);

    // The tooltip is set only here, so a card whose kind changes later keeps the tooltip it was
    // built with.
    if (const int row = xtooltipRow (card); row >= 0)
        setTooltip (XTooltips::get (row));
}

XGUIDSPPhysicalIOCardComponent::~XGUIDSPPhysicalIOCardComponent()
{
    // The caption is a member. It is detached here, before it is destroyed, so the base
    // component's destructor never reaches a label that no longer exists.
    removeChildComponent (&caption);
}

XDSPPhysicalIOCardComponent* XGUIDSPPhysicalIOCardComponent::XgetCard() const
{
    return dynamic_cast<XDSPPhysicalIOCardComponent*> (model);
}

void XGUIDSPPhysicalIOCardComponent::XobjectInitialize()
{
    XGUIDSPModuleComponent::XobjectInitialize();
    // Set after the base initialisation has run.
    keepBodyColour = true;
}

void XGUIDSPPhysicalIOCardComponent::XobtainDataFromModel()
{
    XGUIDSPModuleComponent::XobtainDataFromModel();
}

juce::Colour XGUIDSPPhysicalIOCardComponent::XgetCardColour() const
{
    auto* card = XgetCard();
    // The trigger slot is checked before the card's kind, so a card in slot 32 always gets the
    // action-trigger colour.
    if (card != nullptr && card->slotNumber == C_triggerSlot)
        return XGUIConstant::C_dspModuleActionTriggerCardColour;
    if (auto* audio = dynamic_cast<const XDSPAudioPhysicalIOCardComponent*> (card))
    {
        // Audio cards are coloured by audioCardKind. For example, kind 0 with inputCard false
        // gives the analog output colour, while kind 1 or 2 gives the same colour in either
        // direction. An unknown kind falls back to the analog input colour.
        switch (audio->audioCardKind)
        {
            case 1: return XGUIConstant::C_dspModuleAesEbuICardColour;
            case 2: return XGUIConstant::C_dspModuleUSBCardColour;
            case 0: return card->inputCard ? XGUIConstant::C_dspModuleAnalogInputCardColour
                                           : XGUIConstant::C_dspModuleAnalogOutputCardColour;
            default: return XGUIConstant::C_dspModuleAnalogInputCardColour;
        }
    }
    if (xis<XDSPLogicPhysicalIOCardComponent> (card) || xis<XDSPControlPhysicalIOCardComponent> (card))
        return card->inputCard ? XGUIConstant::C_dspModuleLogicInputCardColour : XGUIConstant::C_dspModuleLogicOutputCardColour;
    if (xis<XDSPRelayPhysicalOutputCardComponent> (card))
        return XGUIConstant::C_dspModuleLogicOutputCardColour;
    if (xis<XDSPSerialPhysicalIOCardComponent> (card))
        return XGUIConstant::C_dspModuleSerialCardColour;
    // A model that is not an IO card but is a compilable component also gets the Dante colour.
    // Anything else falls back to the generic physical IO colour.
    if (xis<XDSPNetworkPhysicalIOCardComponent> (card) || xis<XDSPNetworkLogicPhysicalIOCardComponent> (card)
        || xis<XDSPNetworkControlPhysicalIOCardComponent> (card)
        || (card == nullptr && dynamic_cast<XDSPCompilableComponent*> (model) != nullptr))
        return XGUIConstant::C_dspModuleDanteCardColour;
    return XGUIConstant::C_dspModulePhysicalIOCardColour;
}

void XGUIDSPPhysicalIOCardComponent::paint (juce::Graphics& g)
{
    // The colour is worked out again at every paint, so a change to the card's kind or direction
    // shows at the next repaint without any other refresh.
    bodyColour = XgetCardColour();
    XGUIDSPModuleComponent::paint (g);
}

void XGUIDSPPhysicalIOCardComponent::resized()
{
    XGUIDSPModuleComponent::resized();
    if (auto* card = XgetCard())
        caption.setBounds (card->inputCard ? 5 : 25, 20, width - 30, height - 25);
}
