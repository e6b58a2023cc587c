#pragma once
#include "systemview/XGUISystemLink.h"

class XSystemDanteConnectionDetailIO;

// One Dante subscription on the canvas: not a wire but a 12 x 12 rounded square where the
// transmit channel's column crosses the receive channel's row, so the subscriptions between
// two devices' channel pins read as a matrix. Hovering highlights both channel points; a
// left click asks the receiving device to drop the subscription and turns the square to the
// in-progress colour until its link goes. Reconnecting the square to its receive pin clears
// that pin's pending-subscription marker. Message thread only.
class XGUISystemDanteConnectionDetailLink : public XGUISystemLink
{
public:
    explicit XGUISystemDanteConnectionDetailLink (XComponent* modelObject);
    ~XGUISystemDanteConnectionDetailLink() override;

    void XobjectInitialize() override;
    // The colour from the model, then the base link's refresh.
    void XrefreshGUIObject() override;
    // Selected as a whole: thick and orange; otherwise thin in the network colour.
    void XsetSelectState (bool isSelected) override;
    // The base reconnection; then the square is drawn and the receive point's pending marker
    // cleared.
    bool XreConnectGUILinks() override;
    // The square.
    void XupdatePathPosition() override;

    // Nothing is selected or dragged.
    void mouseDown (const juce::MouseEvent&) override {}
    // A left click removes the subscription.
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    bool hitTest (int, int) override { return true; }
    // The component is the square's own path, not the band a link's route reaches.
    juce::Rectangle<float> getDrawableBounds() const override { return juce::DrawablePath::getDrawableBounds(); }
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    static constexpr int C_squareSize = 12;
    static constexpr float C_squareCornerRadius = 4.0f;
    static constexpr juce::int32 C_squareRouteKind = 5;

private:
    // In-progress colour while a removal is pending, else the subscription colour.
    void xapplyModelFill();
    // Sets or clears the hover highlight of both points of the subscription.
    void xhighlightPoints (bool on);

    JUCE_DECLARE_NON_COPYABLE (XGUISystemDanteConnectionDetailLink)
};
