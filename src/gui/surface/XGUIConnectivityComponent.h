#pragma once
#include "gui/surface/XGUINamedComponent.h"
#include "gui/surface/XGUIIOListener.h"
#include "gui/surface/XGUIIO.h"

class XConnectivityComponent;

// The GUI object of a block with pins: a named object showing a model XConnectivityComponent
// with one pin (XGUIIO) per model point. It makes and re-makes the pins from the model, lays
// them out along its edges, sizes itself to fit them, draws the point labels, hands its mode
// and selection to its pins, tells links where their ends are and passes its pins' requests
// on to the display.
class XGUIConnectivityComponent : public XGUINamedComponent,
                                  public XGUIIOListener
{
public:
    explicit XGUIConnectivityComponent (XComponent* modelObject);
    ~XGUIConnectivityComponent() override;

    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void XrefreshGUIObject() override;
    void XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop) override;
    void XsetSelectState (bool isSelected) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool wholly) override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XupdateToDataModel() override;
    void XobtainDataFromModel() override;
    void XdisconnectGUIComponent() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void XguiIOStartSelectRequestHandler() override;
    void XguiIOEndSelectRequestHandler() override;
    void XguiIODeSelectRequestHandler (XBaseObject* pin) override;
    void XguiIOSingleSelectRequestHandler (XBaseObject* pin) override;
    void XguiIOMultipleSelectRequestHandler (XBaseObject* pin) override;
    void XguiIOToggleSelectRequestHandler (XBaseObject* pin) override;
    void XguiIOClearLinkSelectionHandler (XBaseObject* link) override;
    void XguiIODanteConnectionSelectRequestHandler (XBaseObject* pin, int first, int second) override;
    void XguiIODanteLocateIOObjectRequestHandler (XBaseObject* pin, int first, int second, XBaseObject*& result) override;

    // Brings the pins of one side (0 inputs, 1 outputs) in line with the model: keeps the pins
    // whose points are still in place (listed in kept), discards the others and makes new
    // ones. False when the model's list is shorter than count; every old pin not placed again
    // is discarded in any case.
    virtual bool xreConstructIOPoints (VelmarIOBehavior side, int count, juce::Array<XGUIIO*>& pins,
                                       juce::Array<XGUIIO*>& kept, bool& changed);

    // Store the pin at an index (appended at or past the end; nothing for a negative index)
    // and listen to it.
    void xaddInputPoints (int index, XGUIIO* pin);
    void xaddOutputPoints (int index, XGUIIO* pin);
    // Where a link ends at input pin index (start at output pin index), in display
    // coordinates; false (logged) without such a pin.
    bool XgetInputPointContainerPosition (int index, int& px, int& py);
    bool XgetOutputPointContainerPosition (int index, int& px, int& py);

    // The model as connectivity component, or null.
    XConnectivityComponent* XgetConnectivityModel() const;
    // Distance between neighbouring pins: 10 for pin style 0, else 13.
    int XgetPinPitch() const { return pinStyle == 0 ? 10 : 13; }
    // Recomputes the minimum size from the pin counts and placements.
    void XcalculateMinimumSize();

    // Placement codes: 0 none, 1 top row, 2 bottom row, 3 left column, 4 right column, 5 strips.
    juce::int32 inputPlacement = 3;
    juce::int32 outputPlacement = 4;
    juce::int32 horizontalPinOffset = 3;
    juce::int32 verticalPinOffset = 35;
    juce::int32 inputLabelHighlightCount = 0;
    juce::int32 outputLabelHighlightCount = 0;
    // 0 pins keep their size, 1 pins 12 x 20, 2 pins 20 x 12.
    juce::int32 pinStyle = 0;
    juce::int32 numberOfInputs = 0;
    juce::int32 numberOfOutputs = 0;
    juce::Colour pinLabelColour;
    // Owned; entry i shows the model's point i (null when making it failed).
    juce::Array<XGUIIO*> inputPins;
    juce::Array<XGUIIO*> outputPins;
    // Stamp of the loop search that visited the block last.
    juce::uint32 visitStamp = 0xffffffffu;

    static constexpr int C_maxPinsPerSide = 256;

protected:
    void xstorePin (juce::Array<XGUIIO*>& pins, int index, XGUIIO* pin);
    // Makes the pin of a model point through the factory, sized by the pin style; null when
    // the point has no GUI counterpart or the factory makes no pin.
    XGUIIO* xmakePin (XIO* point);
    // Unlistens, takes off the block and display selection, and deletes the pin.
    void xdiscardPin (XGUIIO* pin);
    void xhidePins (bool hide);
    // The reference pin size of the layout.
    void xgetReferencePinSize (int& pinWidth, int& pinHeight) const;
    // The pins whose points are kept by a rebuild get their links re-anchored.
    void xreAnchorLinks (const juce::Array<XGUIIO*>& kept);
    void xlayoutSide (const juce::Array<XGUIIO*>& pins, int placement, bool inputs, int blockWidth, int blockHeight,
                      int stripWidth, int stripHeight);

    template <typename Function>
    void xforEachPin (Function&& call)
    {
        for (auto* list : { &inputPins, &outputPins })
            for (int i = 0; i < juce::jmin (list->size(), C_maxPinsPerSide); ++i)
                if (auto* pin = list->getUnchecked (i))
                    call (*pin);
    }

    JUCE_DECLARE_NON_COPYABLE (XGUIConnectivityComponent)
};
