#pragma once
#include "gui/surface/XGUIConnectivityComponent.h"

class XCardConnectivityComponent;

// The block of a device with option-card slots: marks which pins belong to which slot with
// small slot labels, draws separators between the slots and checks card-slot changes
// before they reach the model.
class XGUICardConnectivityComponent : public XGUIConnectivityComponent
{
public:
    explicit XGUICardConnectivityComponent (XComponent* modelObject) : XGUIConnectivityComponent (modelObject) {}
    ~XGUICardConnectivityComponent() override;

    void XobjectInitialize() override;
    // The card choices of slots 0 to 23 (properties 113 to 136) are checked by the model
    // first; a refused choice shows the reason and changes nothing.
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool xreConstructIOPoints (VelmarIOBehavior side, int count, juce::Array<XGUIIO*>& pins,
                               juce::Array<XGUIIO*>& kept, bool& changed) override;

    // One label per run of consecutive points in the same card slot, on each side.
    void xreConstructSlotLabels();
    void xclearIOCardSlotLabels();

    // The card name of slot 1 to 24 (empty for any other number).
    juce::String XgetSlotCardName (int slotNumber) const;

    juce::OwnedArray<juce::Label> inputSlotLabels;
    juce::OwnedArray<juce::Label> outputSlotLabels;

    static constexpr int C_firstSlotProperty = VELMAR_PROP_CARD_SLOT_1;
    static constexpr int C_lastSlotProperty = VELMAR_PROP_CARD_SLOT_24;

private:
    void xbuildSlotLabels (const juce::Array<XIO*>& points, juce::OwnedArray<juce::Label>& labels, int labelX);

    JUCE_DECLARE_NON_COPYABLE (XGUICardConnectivityComponent)
};
