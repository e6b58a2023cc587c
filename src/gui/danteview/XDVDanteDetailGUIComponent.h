#pragma once
#include "gui/danteview/XDanteDeviceGUIComponent.h"

// The Dante view's block at the crossing of one device's own transmit columns and receive
// rows: a grid of strip pins (one 12-unit strip per channel each way, 13 apart) covered by the
// label "Cannot connect to same device.". The block takes no clicks itself; its pins do.
// Message thread only.
class XDVDanteDetailGUIComponent : public XDanteConnectionDetailDeviceGUIComponent
{
public:
    explicit XDVDanteDetailGUIComponent (XComponent* modelObject);
    ~XDVDanteDetailGUIComponent() override;

    // The device block's initialisation; then the block keeps its own geometry and may grow
    // without limit.
    void XobjectInitialize() override;
    // The crossing label (made once), the pins, then the label brought over the pins.
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    // Draws nothing itself; places the crossing label over the pin grid.
    void paint (juce::Graphics& g) override;
    void resized() override;
    // The block is not dragged.
    void mouseDrag (const juce::MouseEvent&) override {}

    // The area the crossing label covers: 13 per transmit channel wide, 13 per receive channel
    // high, from the pin offsets; empty without a physical device.
    juce::Rectangle<int> XgetCrossingArea() const;

    std::unique_ptr<juce::Label> crossingLabel;

    static constexpr int C_unlimitedSize = 99999999;

private:
    void xplaceCrossingLabel();

    JUCE_DECLARE_NON_COPYABLE (XDVDanteDetailGUIComponent)
};
