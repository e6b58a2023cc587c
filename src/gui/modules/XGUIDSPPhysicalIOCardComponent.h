#pragma once
#include "gui/modules/XGUIDSPModuleComponent.h"

class XDSPPhysicalIOCardComponent;

// The block of an IO card of a newer-family schematic (and of the network input and output
// modules): a DSP module block whose body colour tells the kind of card, with a large
// caption (the slot or the card's own name) and a tooltip set when it is made. It can be
// neither copied nor deleted from its popup.
class XGUIDSPPhysicalIOCardComponent : public XGUIDSPModuleComponent
{
public:
    explicit XGUIDSPPhysicalIOCardComponent (XComponent* modelObject);
    ~XGUIDSPPhysicalIOCardComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool XallowDelete() override { return false; }
    bool XallowCopy() override { return false; }

    // The model as IO card, or null.
    XDSPPhysicalIOCardComponent* XgetCard() const;
    // The body colour of the model's kind of card.
    juce::Colour XgetCardColour() const;

    // The slot or the card's own name.
    juce::Label caption;

    JUCE_DECLARE_NON_COPYABLE (XGUIDSPPhysicalIOCardComponent)
};
