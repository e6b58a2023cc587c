/*
 * Draws a block that carries input and output pins for a connectivity model object, with one pin
 * object per model point laid out along the block's sides. Pins come from the object factory and
 * are stored in inputPins and outputPins, and each one gets the block as its select listener. The
 * block passes the pins' selection and connection requests on to its display listeners, with the
 * pin as argument. When the model changes, XobtainDataFromModel rebuilds the arrays, reusing pins
 * in order; it then attaches the pins, lays them out in resized and re-anchors the links of the
 * kept pins. Placement codes per side are 0 none, 1 top row, 2 bottom row, 3 left column, 4 right
 * column and 5 strips.
 */
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/surface/XGUILink.h"
#include "gui/look/XLookAndFeel.h"
#include "model/XConnectivityComponent.h"
#include "foundation/XLogger.h"

namespace
{
    void xlogBlock (const juce::String& text)
    {
        // Every failure in this file is logged through here at error level.
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // The need of one side along one direction: rows and columns need room for count + 1 pins.
    int xsideNeed (int placement, int count, int pitch, int offset, bool alongColumns)
    {
        const bool column = placement == 3 || placement == 4;
        const bool row = placement == 1 || placement == 2;
        // A side counts only when its placement runs along the asked direction: columns 3 and 4
        // for height, rows 1 and 2 for width. Otherwise the need is 9, which the rounding turns
        // into 0. Adding 9 and cutting to tens rounds up: 4 pins at pitch 20 with offset 5 give
        // 105, then 114, then 110.
        const int need = (alongColumns ? column : row) ? (count + 1) * pitch + offset + 9 : 9;
        return need / 10 * 10;
    }
}

XGUIConnectivityComponent::XGUIConnectivityComponent (XComponent* modelObject)
    : XGUINamedComponent (modelObject)
{
}

XGUIConnectivityComponent::~XGUIConnectivityComponent()
{
    // Links still attached to the pins go first, so no other block keeps one of them.
    XdisconnectGUIComponent();
    // Each array is copied and cleared before its pins are deleted, so the arrays never hold a
    // deleted pin while the pins are destroyed.
    for (auto* list : { &inputPins, &outputPins })
    {
        const auto pins = *list;
        list->clear();
        for (int i = 0; i < juce::jmin (pins.size(), C_maxPinsPerSide); ++i)
            delete pins.getUnchecked (i);
    }
}

XConnectivityComponent* XGUIConnectivityComponent::XgetConnectivityModel() const
{
    // Null when there is no model or the model is not a connectivity object; each caller here
    // checks for that.
    return dynamic_cast<XConnectivityComponent*> (model);
}

void XGUIConnectivityComponent::XcalculateMinimumSize()
{
    const int pitch = XgetPinPitch();
    // Width is the largest of the two row needs and baseMinimumWidth. Height is the largest of the
    // two column needs and baseMinimumHeight, plus extraMinimumHeight. Sides in placement 5 or 0
    // add nothing.
    minimumWidth = juce::jmax (xsideNeed (inputPlacement, numberOfInputs, pitch, horizontalPinOffset, false),
                               xsideNeed (outputPlacement, numberOfOutputs, pitch, horizontalPinOffset, false),
                               baseMinimumWidth);
    minimumHeight = juce::jmax (xsideNeed (inputPlacement, numberOfInputs, pitch, verticalPinOffset, true),
                                xsideNeed (outputPlacement, numberOfOutputs, pitch, verticalPinOffset, true),
                                baseMinimumHeight)
                    + extraMinimumHeight;
}

// ---- pins ----

XGUIIO* XGUIConnectivityComponent::xmakePin (XIO* point)
{
    // A point without a GUI counterpart ID gets no pin. A factory result that is not a pin is
    // deleted, so callers only ever see null or a pin.
    if (point == nullptr || point->guiObjectID == VELMAR_NO_OBJECT_ID)
        return nullptr;
    auto* object = XBaseObject::XcreateObject (point->guiObjectID, this, static_cast<XBaseObject*> (point));
    auto* pin = dynamic_cast<XGUIIO*> (object);
    if (pin == nullptr)
    {
        delete object;
        return nullptr;
    }
    pin->pinStyle = pinStyle;
    // Styles 1 and 2 fix the size at 12 by 20 or 20 by 12. Other styles keep the size the factory
    // gave.
    if (pinStyle == 1)
    {
        pin->width = 12;
        pin->height = 20;
    }
    else if (pinStyle == 2)
    {
        pin->width = 20;
        pin->height = 12;
    }
    return pin;
}

void XGUIConnectivityComponent::xstorePin (juce::Array<XGUIIO*>& pins, int index, XGUIIO* pin)
{
    // A negative index is ignored. An index at or past the end appends, so the pin lands at size()
    // and not at the index.
    if (index < 0)
        return;
    if (index < pins.size())
    {
        // A pin replaced at its place is discarded, never left listening outside the arrays.
        auto* old = pins.getUnchecked (index);
        pins.set (index, pin);
        if (old != pin)
            xdiscardPin (old);
    }
    else
        pins.add (pin);
    // A null entry is stored to hold its position but gets no listener.
    if (pin != nullptr)
        pin->XaddGUIIOSelectListener (this);
}

void XGUIConnectivityComponent::xaddInputPoints (int index, XGUIIO* pin)
{
    xstorePin (inputPins, index, pin);
}

void XGUIConnectivityComponent::xaddOutputPoints (int index, XGUIIO* pin)
{
    xstorePin (outputPins, index, pin);
}

void XGUIConnectivityComponent::XobjectInitialize()
{
    inputLabelHighlightCount = outputLabelHighlightCount = 0;
    auto* connectivity = XgetConnectivityModel();
    // A side with placement 0 shows no pins and counts as empty, even when the model has points.
    numberOfInputs = connectivity != nullptr && inputPlacement != 0 ? connectivity->numInputs : 0;
    numberOfOutputs = connectivity != nullptr && outputPlacement != 0 ? connectivity->numOutputs : 0;

    if (connectivity != nullptr)
    {
        for (int side = 0; side < 2; ++side)
        {
            if ((side == 0 ? inputPlacement : outputPlacement) == 0)
                continue;
            const auto& points = side == 0 ? connectivity->inputPoints : connectivity->outputPoints;
            // The number of pins made is bounded by the count, the model's point array and
            // C_maxPinsPerSide.
            const int count = juce::jmin (side == 0 ? numberOfInputs : numberOfOutputs, points.size(), C_maxPinsPerSide);
            const auto& made = side == 0 ? inputPins : outputPins;
            for (int i = 0; i < count; ++i)
            {
                // A second initialisation keeps the pins that already show their points.
                auto* point = points.getUnchecked (i);
                if (i < made.size() && made.getUnchecked (i) != nullptr && made.getUnchecked (i)->model == point)
                    continue;
                // Nothing is stored when the pin cannot be made.
                if (auto* pin = xmakePin (point))
                {
                    if (side == 0)
                        xaddInputPoints (i, pin);
                    else
                        xaddOutputPoints (i, pin);
                }
            }
        }
    }

    // The minimum size is computed from the new counts before the base initialisation runs.
    XcalculateMinimumSize();
    XGUISizableComponent::XobjectInitialize();
    pinLabelColour = juce::Colours::white;
}

void XGUIConnectivityComponent::xdiscardPin (XGUIIO* pin)
{
    if (pin == nullptr)
        return;
    // The order is: child objects off the display, links disconnected, the block no longer
    // listening, then the display told to drop the pin from its IO selection before the pin leaves
    // the block and is deleted. This way no selection keeps a deleted pin.
    pin->XunInstantiateGUIChildObject();
    pin->XdisconnectGUIComponent();
    pin->XremoveGUIIOSelectListener (this);
    if (pin->getParentComponent() == this)
    {
        xcallListeners ([pin] (XGUIComponentListener& l) { l.XguiComponentClearIOSelectionHandler (pin); });
        removeChildComponent (pin);
    }
    delete pin;
}

bool XGUIConnectivityComponent::xreConstructIOPoints (VelmarIOBehavior side, int count, juce::Array<XGUIIO*>& pins,
                                                      juce::Array<XGUIIO*>& kept, bool& changed)
{
    auto* connectivity = XgetConnectivityModel();
    // Returns false without touching the arrays when the model is not a connectivity object.
    if (connectivity == nullptr)
        return false;
    // The count is clamped to 0..C_maxPinsPerSide.
    count = juce::jlimit (0, C_maxPinsPerSide, count);

    // Fast path: when the size already matches and no pin has lost its model, the array stays as
    // it is, changed keeps its value and nothing is added to kept.
    if (count == pins.size())
    {
        bool inLine = true;
        for (auto* pin : pins)
            if (pin != nullptr && pin->model == nullptr)
                inLine = false;
        if (inLine)
            return true;
    }

    // From here the old array is a scratch list, walked in order with the cursor at.
    const auto scratch = pins;
    pins.clear();
    changed = true;
    const auto& points = side == VELMAR_IO_INPUT ? connectivity->inputPoints : connectivity->outputPoints;
    int at = 0;
    bool complete = true;

    for (int j = 0; j < count; ++j)
    {
        XIO* point = j < points.size() ? points.getUnchecked (j) : nullptr;
        if (point == nullptr)
        {
            // A missing point stops the rebuild. pins then keeps only the entries placed so far,
            // and the result is false.
            xlogBlock ("XGUIConnectivityComponent::xreConstructIOPoints: Datamodel array has nullpot");
            complete = false;
            break;
        }

        XGUIIO* placed = nullptr;
        // Matching goes only in order. Null entries are skipped, pins without a model are
        // discarded, a pin showing this point is reused and kept, and any other pin ends the scan
        // and waits for a later point. Example: old pins for A, B, C and new points A, C. A is
        // reused; for C the cursor stops at B, so a new C pin is made, and the old B and C pins
        // are discarded at the end.
        while (at < scratch.size())
        {
            auto* candidate = scratch.getUnchecked (at);
            if (candidate == nullptr)
            {
                ++at;
                continue;
            }
            if (candidate->model == nullptr)
            {
                xdiscardPin (candidate);
                ++at;
                continue;
            }
            if (candidate->model == point)
            {
                placed = candidate;
                kept.add (candidate);
                ++at;
            }
            break;
        }

        if (placed == nullptr)
        {
            // A new pin takes the block's current mode at once. A pin that could not be made is
            // stored as null, so later pins keep their indexes.
            placed = xmakePin (point);
            if (placed == nullptr)
                xlogBlock ("XGUIConnectivityComponent::xreConstructIOPoints: Error creating GUI IO object");
            else
                placed->XsetGUIOperatingMode (operatingMode, supportDragAndDrop);
        }
        xstorePin (pins, j, placed);
    }

    // Old pins not placed again (also after a failure) would be left listening to their
    // points outside the arrays.
    for (; at < scratch.size(); ++at)
        xdiscardPin (scratch.getUnchecked (at));
    return complete;
}

void XGUIConnectivityComponent::xreAnchorLinks (const juce::Array<XGUIIO*>& kept)
{
    // Recomputes the link ends on pins that survived the rebuild. Links leaving a pin
    // (outputLinks, inOutSourceLinks) move their start point, and links arriving at it (inputLink,
    // inOutDestLinks) move their end point.
    for (auto* pin : kept)
    {
        for (auto* link : pin->outputLinks)
            link->XupdateStartPointPosition();
        for (auto* link : pin->inOutSourceLinks)
            link->XupdateStartPointPosition();
        if (pin->inputLink != nullptr)
            pin->inputLink->XupdateEndPointPosition();
        for (auto* link : pin->inOutDestLinks)
            link->XupdateEndPointPosition();
    }
}

void XGUIConnectivityComponent::XobtainDataFromModel()
{
    auto* connectivity = XgetConnectivityModel();
    bool changed = false;
    // kept collects the surviving pins of both sides; changed becomes true if either side was
    // rebuilt.
    juce::Array<XGUIIO*> kept;
    if (connectivity != nullptr)
    {
        // A failed rebuild returns at once, skipping the counts, the minimum size and the base
        // model update.
        if (inputPlacement != 0 && ! xreConstructIOPoints (VELMAR_IO_INPUT, connectivity->numInputs, inputPins, kept, changed))
        {
            xlogBlock ("XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing input array");
            return;
        }
        if (outputPlacement != 0 && ! xreConstructIOPoints (VELMAR_IO_OUTPUT, connectivity->numOutputs, outputPins, kept, changed))
        {
            xlogBlock ("XGUIConnectivityComponent::XobtainDataFromModel: Error reconstructing output array");
            return;
        }
        numberOfInputs = inputPlacement != 0 ? connectivity->numInputs : 0;
        numberOfOutputs = outputPlacement != 0 ? connectivity->numOutputs : 0;
        XcalculateMinimumSize();
    }
    XGUISizableComponent::XobtainDataFromModel();
    // Pins are attached first, then laid out, and only then are links re-anchored, so link ends
    // use the new pin positions.
    if (changed)
    {
        XinstantiateGUIChildObject();
        resized();
        xreAnchorLinks (kept);
    }
}

// ---- child objects ----

void XGUIConnectivityComponent::XinstantiateGUIChildObject()
{
    // A pin is shown, added as a child only when it is not already the block's child, and then
    // makes its own child objects.
    xforEachPin ([this] (XGUIIO& pin)
    {
        pin.setVisible (true);
        if (pin.getParentComponent() != this)
            addAndMakeVisible (pin);
        pin.XinstantiateGUIChildObject();
    });
    // After the pins are attached, the model data is pulled and the stored geometry is applied.
    XobtainDataFromModel();
    setBounds (x, y, width, height);
}

void XGUIConnectivityComponent::XunInstantiateGUIChildObject()
{
    // Before each pin is taken off the block, the display drops it from its IO selection. The pins
    // themselves stay in the arrays.
    xforEachPin ([this] (XGUIIO& pin)
    {
        pin.XunInstantiateGUIChildObject();
        if (pin.getParentComponent() == this)
        {
            auto* object = &pin;
            xcallListeners ([object] (XGUIComponentListener& l) { l.XguiComponentClearIOSelectionHandler (object); });
            removeChildComponent (&pin);
        }
    });
    xsetThumbVisible (false);
}

void XGUIConnectivityComponent::XrefreshGUIObject()
{
    XinstantiateGUIChildObject();
    setBounds (x, y, width, height);
    // The handles are moved after setBounds, so they follow the new bounds.
    xupdateThumbPosition();
    repaint();
}

void XGUIConnectivityComponent::XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop)
{
    // The base records the mode and the drag-and-drop flag, and every pin gets the same pair; pins
    // made later in xreConstructIOPoints get it when they are created.
    XGUIComponent::XsetGUIOperatingMode (mode, dragAndDrop);
    xforEachPin ([mode, dragAndDrop] (XGUIIO& pin) { pin.XsetGUIOperatingMode (mode, dragAndDrop); });
}

void XGUIConnectivityComponent::XsetSelectState (bool isSelected)
{
    // An unchanged state returns early, so the display gets no repeated pin requests. Selecting
    // adds every pin to the display's multiple selection; deselecting removes each one.
    if (selected == isSelected)
        return;
    XGUISizableComponent::XsetSelectState (isSelected);
    xforEachPin ([this, isSelected] (XGUIIO& pin)
    {
        auto* object = &pin;
        if (isSelected)
            xcallListeners ([object] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (object); });
        else
            xcallListeners ([object] (XGUIComponentListener& l) { l.XguiIODeSelectRequestHandler (object); });
    });
}

bool XGUIConnectivityComponent::XcheckMultipleSelect (int left, int top, int right, int bottom, bool wholly)
{
    // A caught block catches all its pins. Otherwise each pin is tested in display coordinates,
    // block position plus pin position. wholly needs the pin inside the band; otherwise any
    // overlap is enough. Example: block at 100,50 and pin at 5,20 sized 12 by 10 gives 105..117 by
    // 70..80. Band 110,60,200,200 overlaps it but does not contain it.
    const bool blockCaught = XGUISizableComponent::XcheckMultipleSelect (left, top, right, bottom, wholly);
    bool anything = blockCaught;
    xforEachPin ([&] (XGUIIO& pin)
    {
        bool pinCaught = blockCaught;
        if (! pinCaught)
        {
            const int px = x + pin.x, py = y + pin.y;
            pinCaught = px >= left && px + pin.width <= right && py >= top && py + pin.height <= bottom;
            if (! pinCaught && ! wholly)
                pinCaught = px <= right && px + pin.width >= left && py <= bottom && py + pin.height >= top;
        }
        if (pinCaught)
        {
            auto* object = &pin;
            xcallListeners ([object] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (object); });
            anything = true;
        }
        // Output pins and in-out points also run their own band test. A hit there counts toward
        // the result even when the pin itself was not caught.
        auto* point = pin.XgetIOModel();
        const bool linkSource = pin.behaviour == VELMAR_IO_OUTPUT || (point != nullptr && point->ioBehavior == VELMAR_IO_INOUT);
        if (linkSource && pin.XcheckMultipleSelect (left, top, right, bottom, wholly))
            anything = true;
    });
    return anything;
}

void XGUIConnectivityComponent::xhidePins (bool hide)
{
    // Pins are hidden for the whole move or resize and shown again when it ends.
    xforEachPin ([hide] (XGUIIO& pin) { pin.setVisible (! hide); });
}

void XGUIConnectivityComponent::XstartMoveResize()
{
    XGUISizableComponent::XstartMoveResize();
    xhidePins (true);
}

void XGUIConnectivityComponent::XendMoveResize()
{
    XGUISizableComponent::XendMoveResize();
    xhidePins (false);
}

void XGUIConnectivityComponent::XupdateToDataModel()
{
    XGUISizableComponent::XupdateToDataModel();
}

void XGUIConnectivityComponent::XdisconnectGUIComponent()
{
    xforEachPin ([] (XGUIIO& pin) { pin.XdisconnectGUIComponent(); });
}

// ---- link ends ----

bool XGUIConnectivityComponent::XgetInputPointContainerPosition (int index, int& px, int& py)
{
    // The [] access gives null for an index out of range, so a bad index is logged and false
    // returned, with px and py left as they were. The input end sits at the pin's left edge, 10
    // below its top, in display coordinates.
    auto* pin = inputPins[index];
    if (pin == nullptr)
    {
        xlogBlock ("XGUIConnectivityComponent::XgetInputPointContainerPosition: Error getting input Point index:" + juce::String (index));
        return false;
    }
    px = x + pin->x;
    py = y + pin->y + 10;
    return true;
}

bool XGUIConnectivityComponent::XgetOutputPointContainerPosition (int index, int& px, int& py)
{
    auto* pin = outputPins[index];
    if (pin == nullptr)
    {
        xlogBlock ("XGUIConnectivityComponent::XgetOutputPointContainerPosition: Error getting Output Point index:" + juce::String (index));
        return false;
    }
    // The output end lies 8 past the pin's right edge, at the same 10 below its top. Example:
    // block x 100, pin x 83 and width 12 give 203.
    px = x + pin->x + pin->width + 8;
    py = y + pin->y + 10;
    return true;
}

// ---- requests of the pins, passed on to the display ----

void XGUIConnectivityComponent::XguiIOStartSelectRequestHandler()
{
    // Pins report to the block as their select listener. These handlers pass each request on
    // unchanged to every display listener, with the pin as argument.
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUIConnectivityComponent::XguiIOEndSelectRequestHandler()
{
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUIConnectivityComponent::XguiIODeSelectRequestHandler (XBaseObject* pin)
{
    xcallListeners ([pin] (XGUIComponentListener& l) { l.XguiIODeSelectRequestHandler (pin); });
}

void XGUIConnectivityComponent::XguiIOSingleSelectRequestHandler (XBaseObject* pin)
{
    xcallListeners ([pin] (XGUIComponentListener& l) { l.XguiIOSingleSelectRequestHandler (pin); });
}

void XGUIConnectivityComponent::XguiIOMultipleSelectRequestHandler (XBaseObject* pin)
{
    xcallListeners ([pin] (XGUIComponentListener& l) { l.XguiIOMultipleSelectRequestHandler (pin); });
}

void XGUIConnectivityComponent::XguiIOToggleSelectRequestHandler (XBaseObject* pin)
{
    xcallListeners ([pin] (XGUIComponentListener& l) { l.XguiIOToggleSelectRequestHandler (pin); });
}

void XGUIConnectivityComponent::XguiIOClearLinkSelectionHandler (XBaseObject* link)
{
    // Link-selection clears go to the display's link handler, not its IO handler.
    xcallListeners ([link] (XGUIComponentListener& l) { l.XguiComponentClearLinkSelectionHandler (link); });
}

void XGUIConnectivityComponent::XguiIODanteConnectionSelectRequestHandler (XBaseObject* pin, int first, int second)
{
    xcallListeners ([=] (XGUIComponentListener& l) { l.XguiComponentDanteConnectionRequestHandler (pin, first, second); });
}

void XGUIConnectivityComponent::XguiIODanteLocateIOObjectRequestHandler (XBaseObject* pin, int first, int second,
                                                                        XBaseObject*& result)
{
    // result is captured by reference, so whatever the listeners write reaches the caller. With
    // several listeners, the one called last writes last.
    xcallListeners ([&] (XGUIComponentListener& l) { l.XguiComponentDanteLocateIOObjectRequestHandler (pin, first, second, result); });
}

// ---- layout and painting ----

void XGUIConnectivityComponent::xgetReferencePinSize (int& pinWidth, int& pinHeight) const
{
    // The size comes from the first input pin, else the first output pin, else 15 by 10. Both
    // sides use it for their offsets.
    const XGUIIO* reference = inputPins.isEmpty() ? nullptr : inputPins.getFirst();
    if (reference == nullptr && ! outputPins.isEmpty())
        reference = outputPins.getFirst();
    pinWidth = reference != nullptr ? reference->width : 15;
    pinHeight = reference != nullptr ? reference->height : 10;
}

void XGUIConnectivityComponent::xlayoutSide (const juce::Array<XGUIIO*>& pins, int placement, bool inputs,
                                             int blockWidth, int blockHeight, int stripWidth, int stripHeight)
{
    const int p = XgetPinPitch(), ho = horizontalPinOffset, vo = verticalPinOffset;
    int pw = 15, ph = 10;
    xgetReferencePinSize (pw, ph);
    int px = 0, py = 0, stepX = 0, stepY = 0;
    // Each placement sets a start point and a step: rows step by the pitch in x, columns step in
    // y, and 2 and 4 sit against the bottom and right. Example: placement 4, block width 100, pin
    // width 12 and offset 5 give x 83. Placement 5 puts inputs at x 0 going down and outputs at y
    // 0 going right. Any other placement places nothing.
    switch (placement)
    {
        case 1: px = ho; py = vo; stepX = p; break;
        case 2: px = ho; py = blockHeight - ph - vo; stepX = p; break;
        case 3: px = ho; py = vo; stepY = p; break;
        case 4: px = blockWidth - pw - ho; py = vo; stepY = p; break;
        case 5:
            if (inputs) { px = 0; py = vo; stepY = p; }
            else        { px = ho; py = 0; stepX = p; }
            break;
        default:
            return;
    }
    // A null entry is skipped but still uses its slot, so later pins keep their positions.
    for (int i = 0; i < juce::jmin (pins.size(), C_maxPinsPerSide); ++i, px += stepX, py += stepY)
    {
        auto* pin = pins.getUnchecked (i);
        if (pin == nullptr)
            continue;
        if (placement == 5)
        {
            // In placement 5, inputs become strips stripWidth wide and 12 high, and outputs become
            // strips 12 wide and stripHeight high.
            pin->width = inputs ? stripWidth : 12;
            pin->height = inputs ? 12 : stripHeight;
        }
        // x and y are stored as well as the bounds, because link ends and band tests read pin->x
        // and pin->y.
        pin->x = px;
        pin->y = py;
        pin->setBounds (px, py, pin->width, pin->height);
    }
}

void XGUIConnectivityComponent::resized()
{
    // With no pins nothing moves. A block smaller than its minimum is laid out as the minimum, so
    // bottom and right pins keep their place. Strips are 10 smaller than the block.
    if (inputPins.isEmpty() && outputPins.isEmpty())
        return;
    const int stripWidth = width - 10, stripHeight = height - 10;
    const int blockWidth = juce::jmax (width, minimumWidth), blockHeight = juce::jmax (height, minimumHeight);
    xlayoutSide (inputPins, inputPlacement, true, blockWidth, blockHeight, stripWidth, stripHeight);
    xlayoutSide (outputPins, outputPlacement, false, blockWidth, blockHeight, stripWidth, stripHeight);
}

void XGUIConnectivityComponent::paint (juce::Graphics& g)
{
    XGUINamedComponent::paint (g);
    // Labels are skipped while the block is moving.
    if (moving)
        return;
    const int p = XgetPinPitch(), ho = horizontalPinOffset, vo = verticalPinOffset;
    const int W = width, H = height;
    int pw = 15, ph = 10;
    xgetReferencePinSize (pw, ph);

    // When a column side has highlighted labels, a translucent grey rounded box covers that many
    // rows between the pins. Its height is 10 per row plus 2, limited to H - vo - 3, and it uses
    // the larger of the two counts.
    const bool band = (inputLabelHighlightCount > 0 && inputPlacement == 3)
                      || (outputLabelHighlightCount > 0 && outputPlacement == 4);
    if (band)
    {
        const int larger = juce::jmax (inputLabelHighlightCount, outputLabelHighlightCount);
        g.setColour (juce::Colours::grey.withAlpha ((juce::uint8) 0x7f));
        g.fillRoundedRectangle ((float) (ho + pw), (float) (vo - 1), (float) (W - 2 * (ho + pw)),
                                (float) juce::jmin (10 * larger + 2, H - vo - 3), 4.0f);
    }

    g.setFont (XLookAndFeel::C_fontSizeSmall);
    auto labelOf = [] (XGUIIO* pin) -> juce::String
    {
        auto* point = pin != nullptr ? pin->XgetIOModel() : nullptr;
        return point != nullptr ? point->XgetDisplayLabel() : juce::String();
    };

    if (inputPlacement == 3)
    {
        // With a band, the first inputLabelHighlightCount labels draw lime, and the colour returns
        // to pinLabelColour at that index. A side whose count is 0 resets at row 0.
        g.setColour (band ? juce::Colours::lime : pinLabelColour);
        for (int i = 0; i < juce::jmin (inputPins.size(), C_maxPinsPerSide); ++i)
        {
            if (i == inputLabelHighlightCount)
                g.setColour (pinLabelColour);
            const auto text = labelOf (inputPins.getUnchecked (i));
            // Input labels fill the left half beside the pins. For example, W 100, ho 5 and pw 12
            // leave 50 - 3 - 17 = 30 pixels. With no room, no text is drawn.
            if (text.isNotEmpty() && W / 2 - 3 - (ho + pw) > 0)
                g.drawText (text, ho + pw, vo - 1 + i * p, W / 2 - 3 - (ho + pw), 10, juce::Justification::centredLeft, true);
        }
    }
    if (outputPlacement == 4)
    {
        g.setColour (band ? juce::Colours::lime : pinLabelColour);
        for (int i = 0; i < juce::jmin (outputPins.size(), C_maxPinsPerSide); ++i)
        {
            if (i == outputLabelHighlightCount)
                g.setColour (pinLabelColour);
            const auto text = labelOf (outputPins.getUnchecked (i));
            // Output labels fill the right half, right-justified, ending pw + 4 from the right
            // edge.
            if (text.isNotEmpty() && W - W / 2 - pw - 4 > 0)
                g.drawText (text, W / 2, vo - 1 + i * p, W - W / 2 - pw - 4, 10, juce::Justification::centredRight, true);
        }
    }

    // Hidden sides and sides drawn as strips add nothing. Otherwise layoutCursor advances by the
    // larger of inputs times 10 and outputs times the pitch, plus the vertical offset.
    const int inputs = (inputPlacement == 0 || inputPlacement == 5) ? 0 : numberOfInputs;
    const int outputs = (outputPlacement == 0 || outputPlacement == 5) ? 0 : numberOfOutputs;
    if (inputs > 0 || outputs > 0)
        layoutCursor += juce::jmax (inputs * 10, outputs * p) + vo;
}
