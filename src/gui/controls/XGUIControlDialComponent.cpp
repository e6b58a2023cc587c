/*
 * Draws a dial control in one of several styles and turns the user's gestures, typed numbers and
 * list choices into new values sent to the dial model. XobtainDataFromModel copies the style,
 * labels, option list and colours from the model, and rebuilds the child pieces through
 * xregenerateControlThumb when the style or options change. resized then works out the rail,
 * handle and label rectangles that paint, xpositionFor and the drag maths all read. paint and
 * XcontrolComponentValueChangedHandler move the handles and rewrite the label from the clamped
 * value. They use lastPosition and lastShownValue as caches, which are reset whenever the layout
 * or model data changes. A drag needs a VELMAR_THUMB_START first, because it adds its deltas to
 * originX and originY, which only START records.
 */
#include "gui/controls/XGUIControlDialComponent.h"
#include "gui/look/XGUIConstant.h"
#include "controls/XControlDialComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"

namespace guicontroldial
{
    // The handle kind of each style with a main handle.
    struct XMainHandle
    {
        XDialStyle style;
        XSliderThumbKind kind;
    };
    // xregenerateControlThumb scans this table to create mainHandle. Styles not listed here, such
    // as upDown, upDownScale, optionList, bar and fixedValueButton, get no main handle.
    constexpr XMainHandle C_mainHandles[] = {
        { XDialStyle::knob,                     XSliderThumbKind::knob },
        { XDialStyle::verticalSlider,           XSliderThumbKind::verticalCap },
        { XDialStyle::horizontalSlider,         XSliderThumbKind::horizontalCap },
        { XDialStyle::textDial,                 XSliderThumbKind::levelLine },
        { XDialStyle::colouredVerticalSlider,   XSliderThumbKind::colouredVerticalCap },
        { XDialStyle::colouredHorizontalSlider, XSliderThumbKind::colouredHorizontalCap },
        { XDialStyle::colouredKnob,             XSliderThumbKind::colouredKnob },
    };

    // A linear scan over the table; for example, upDown finds no entry and returns false.
    static bool xhasMainHandle (XDialStyle style)
    {
        for (const auto& main : C_mainHandles)
            if (main.style == style)
                return true;
        return false;
    }

    // The knob and slider styles hand their handle the knob and rail colours.
    static bool xhasColouredHandle (XDialStyle style)
    {
        // textDial is in the main-handle table but is left out here, so xmakeHandle leaves its
        // levelLine handle's colours as they are.
        return xhasMainHandle (style) && style != XDialStyle::textDial;
    }

    // Every style with handles or buttons shows the value label; the option list and the
    // fixed-value button do not.
    static bool xhasLabel (XDialStyle style)
    {
        // bar is listed on its own because it has no entry in the main-handle table.
        return xhasMainHandle (style) || style == XDialStyle::upDown || style == XDialStyle::upDownScale
               || style == XDialStyle::bar;
    }

    // The kinds of the step-scale buttons, in the order of the buttons, and their steps.
    constexpr XSliderThumbKind C_scaleKinds[3] = { XSliderThumbKind::scaleOnce, XSliderThumbKind::scaleFive,
                                                    XSliderThumbKind::scaleTen };
    // The indexes line up with C_scaleKinds: XperformThumbAction finds the pressed kind's index
    // and takes the step from the same index, so scaleFive gives a stepMultiplier of 5.
    constexpr juce::int32 C_scaleSteps[3] = { 1, 5, 10 };

    // A value worked out in double, truncated toward zero and held in 32 bits.
    static juce::int32 xtruncate (double value)
    {
        // Truncation comes before the clamp so the cast cannot overflow: -3.9 gives -3, and 3e9
        // gives 2147483647.
        return (juce::int32) juce::jlimit (-2147483648.0, 2147483647.0, std::trunc (value));
    }
}

// Only the base is set up here; the pieces are created later by xregenerateControlThumb.
XGUIControlDialComponent::XGUIControlDialComponent (XComponent* modelObject)
    : XGUIControlComponent (modelObject)
{
}

XGUIControlDialComponent::~XGUIControlDialComponent()
{
    // Removes the listeners and child components before the members are destroyed.
    xdeletePieces();
}

XControlDialComponent* XGUIControlDialComponent::XgetDialModel() const
{
    // Returns null when the model is not a dial, and every caller checks for that.
    return dynamic_cast<XControlDialComponent*> (model);
}

juce::int32 XGUIControlDialComponent::XgetClampedValue() const
{
    // With no control model the value is 0.
    auto* control = XgetControlModel();
    const auto v = control != nullptr ? control->displayRawValue : 0;
    // A reversed range is treated as having no limits and passes the raw value through; otherwise,
    // for example, a range of 0..100 turns a raw 130 into 100.
    if (displayMax < displayMin)
        return v;
    return juce::jlimit (displayMin, displayMax, v);
}

// ---- pieces ----

void XGUIControlDialComponent::xdeletePieces()
{
    // Removes the listener before the reset, so the label or combo box cannot call back into a
    // half-torn-down dial.
    if (valueLabel != nullptr)
    {
        valueLabel->removeListener (this);
        removeChildComponent (valueLabel.get());
        valueLabel.reset();
    }
    if (comboBox != nullptr)
    {
        comboBox->removeListener (this);
        removeChildComponent (comboBox.get());
        comboBox.reset();
    }
    // Takes pointers to the unique_ptr members so that reset clears the members themselves. Only
    // pieces that exist are removed as children.
    for (auto* handle : { &mainHandle, &upButton, &downButton, &scaleButtons[0], &scaleButtons[1], &scaleButtons[2], &barHandle })
    {
        if (*handle != nullptr)
            removeChildComponent (handle->get());
        handle->reset();
    }
}

std::unique_ptr<XControlSliderThumb> XGUIControlDialComponent::xmakeHandle (XSliderThumbKind kind, bool coloured)
{
    // The handle receives this component as its owner and the nonControllable state at creation;
    // XobtainDataFromModel later refreshes that state through XsetNonControllable.
    auto handle = std::make_unique<XControlSliderThumb> ((VelmarThumbType) kind, this, nonControllable);
    if (coloured)
    {
        // The colours are copied only when the handle is created. Later changes reach the handle
        // only for the coloured styles, through XobtainDataFromModel.
        handle->knobColour = knobColour;
        handle->railColour = railColour;
    }
    return handle;
}

void XGUIControlDialComponent::xtakeColours()
{
    if (auto* dial = XgetDialModel())
    {
        // Names that are not recognised fall back to dark grey for the knob and white for the
        // rail, the same defaults XobjectInitialize uses. Without a dial model, the previous
        // colours stay.
        knobColour = juce::Colours::findColourForName (dial->knobColor, juce::Colours::darkgrey);
        railColour = juce::Colours::findColourForName (dial->railColor, juce::Colours::white);
    }
}

void XGUIControlDialComponent::xapplyComboLook()
{
    // Only the optionList style builds a combo box, so every other style returns here.
    if (comboBox == nullptr)
        return;
    comboBox->setEnabled (! nonControllable);
    // A control that cannot be used shows the custom stop cursor when one is set, and the pointing
    // hand otherwise.
    if (nonControllable && XGUIConstant::C_customStopCursorPtr != nullptr)
        comboBox->setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
    else
        comboBox->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    comboBox->setColour (juce::ComboBox::backgroundColourId, bodyColour);
    comboBox->setColour (juce::ComboBox::textColourId, textColour);
}

// Lists one item per step, from displayMin to displayMin + n * step. Each item's ID is its offset
// + 1, so that comboBoxChanged can recover the value as displayMin + ID - 1. For example, min -10,
// max 10 and step 5 give -10 (ID 1), -5 (ID 6), 0 (ID 11), 5 (ID 16) and 10 (ID 21).
void XGUIControlDialComponent::xbuildOptionList()
{
    auto* dial = XgetDialModel();
    comboBox = std::make_unique<XControlComboBox> ("OptionDial", this);
    const auto span = xspan();
    const auto step = (juce::int64) displayStep;
    // A step of 0 or less, or a reversed range, lists nothing.
    if (dial != nullptr && step > 0 && span >= 0)
    {
        // n counts steps, and the loop includes both ends, so a span of 20 with a step of 5 gives
        // n = 4 and five items.
        auto n = span / step;
        // An oversized list gets a marker item first and is cut to C_maxOptionItems + 1 value
        // items. comboBoxChanged ignores the marker's ID.
        if (n > C_maxOptionItems)
        {
            comboBox->addItem ("Too many items", C_tooManyItemsID);
            n = C_maxOptionItems;
        }
        for (juce::int64 i = 0; i <= n; ++i)
        {
            const auto offset = i * step;
            // An ID beyond 32 bits could not be chosen back.
            if (offset + 1 > (juce::int64) std::numeric_limits<int>::max())
                break;
            const auto value = (juce::int32) (displayMin + offset);
            juce::String text;
            // The text comes from optionList by position first, then from the model's display
            // string for the value, and finally from the bare number.
            if (i < optionList.size())
                text = optionList[(int) i];
            else
                text = dial->XgetDSPDisplayStirngFromDisplayRawValue (value);
            if (text.isEmpty())
                text = juce::String (value);
            comboBox->addItem (text, (int) (offset + 1));
        }
        // Selects the current value through the same ID mapping; an ID outside 1..INT_MAX selects
        // nothing.
        const auto current = (juce::int64) dial->displayRawValue - displayMin + 1;
        if (current > 0 && current <= (juce::int64) std::numeric_limits<int>::max())
            comboBox->setSelectedId ((int) current, juce::dontSendNotification);
    }
    xapplyComboLook();
    // The listener is attached only after the items and the selection are in place.
    comboBox->addListener (this);
}

// Tears down and rebuilds every piece for the style currently held by the model: the main handle
// from the table, the buttons, combo box or bar for their styles, and the label for labelled
// styles. The new pieces have no bounds until resized runs, which is why XobtainDataFromModel
// calls resized right after this.
void XGUIControlDialComponent::xregenerateControlThumb()
{
    xdeletePieces();
    auto* dial = XgetDialModel();
    if (dial != nullptr)
        style = (XDialStyle) dial->dialType;

    const bool coloured = guicontroldial::xhasColouredHandle (style);
    for (const auto& main : guicontroldial::C_mainHandles)
        if (main.style == style)
            mainHandle = xmakeHandle (main.kind, coloured);
    switch (style)
    {
        case XDialStyle::upDown:
        case XDialStyle::upDownScale:
            upButton = xmakeHandle (XSliderThumbKind::upButton, false);
            downButton = xmakeHandle (XSliderThumbKind::downButton, false);
            if (style == XDialStyle::upDownScale)
            {
                for (int i = 0; i < 3; ++i)
                    scaleButtons[i] = xmakeHandle (guicontroldial::C_scaleKinds[i], false);
                // The scaleOnce button starts out highlighted.
                scaleButtons[0]->chosen = true;
            }
            break;
        case XDialStyle::optionList:
            xbuildOptionList();
            break;
        case XDialStyle::bar:
            barHandle = xmakeHandle (XSliderThumbKind::bar, false);
            break;
        default:
            break;
    }
    // No label is made without a dial model, because its font and text come from that model.
    if (guicontroldial::xhasLabel (style) && dial != nullptr)
    {
        valueLabel = std::make_unique<XClickableLabel>();
        // A colour of 0 makes the label background fully transparent.
        valueLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0u));
        valueLabel->setColour (juce::Label::textColourId, textColour);
        valueLabel->setJustificationType (juce::Justification::centred);
        valueLabel->setFont ((float) dial->fontSize);
        // Editing opens on a double-click only, unless noTextInput is set.
        valueLabel->setEditable (false, ! noTextInput, false);
        valueLabel->setText (dial->XgetDisplayString(), juce::dontSendNotification);
        valueLabel->addListener (this);
        valueLabel->XaddClickListener (this);
    }
    // The casts give the initializer list a single element type; pieces the style lacks are null
    // and are skipped.
    for (juce::Component* piece : { (juce::Component*) valueLabel.get(), (juce::Component*) mainHandle.get(),
                                    (juce::Component*) comboBox.get(), (juce::Component*) upButton.get(),
                                    (juce::Component*) downButton.get(), (juce::Component*) scaleButtons[0].get(),
                                    (juce::Component*) scaleButtons[1].get(), (juce::Component*) scaleButtons[2].get(),
                                    (juce::Component*) barHandle.get() })
        if (piece != nullptr)
            addAndMakeVisible (piece);
    // The base regeneration runs last, after every piece exists.
    XGUIControlComponent::xregenerateControlThumb();
}

// ---- model ----

void XGUIControlDialComponent::XobjectInitialize()
{
    // Returns every field to its default and drops all pieces. lastPosition is reset and the
    // model's colours are taken after the base initialisation.
    xdeletePieces();
    style = XDialStyle::none;
    maximumLabel = minimumLabel = optionLabel = {};
    noTextInput = false;
    optionList.clear();
    pressed = false;
    stepMultiplier = 1;
    labelX = labelY = labelWidth = 0;
    railX = railY = railWidth = railHeight = 0;
    handleX = handleY = handleWidth = handleHeight = 0;
    originX = originY = 0;
    knobColour = juce::Colours::darkgrey;
    railColour = juce::Colours::white;
    XGUIControlComponent::XobjectInitialize();
    lastPosition = C_noPosition;
    xtakeColours();
}

void XGUIControlDialComponent::XinstantiateGUIChildObject()
{
    XGUIControlComponent::XinstantiateGUIChildObject();
}

// Rebuilds the pieces when the style or the option text changes, or on every sync of an option
// list while any of the dynamic flags is set. Changes to the end labels and to noTextInput are
// applied without a rebuild.
void XGUIControlDialComponent::XobtainDataFromModel()
{
    bool rebuild = false;
    if (auto* dial = XgetDialModel())
    {
        if ((XDialStyle) dial->dialType != style)
        {
            style = (XDialStyle) dial->dialType;
            rebuild = true;
        }
        if (maximumLabel != dial->maxLabel)
            maximumLabel = dial->maxLabel;
        if (minimumLabel != dial->minLabel)
            minimumLabel = dial->minLabel;
        if (optionLabel != dial->optionLabel)
        {
            optionLabel = dial->optionLabel;
            rebuild = true;
            optionList.clear();
            // An empty option text leaves the list empty, so the combo box falls back to the
            // model's display strings.
            if (optionLabel.isNotEmpty())
                optionList.addTokens (optionLabel, XControlBaseComponent::C_optionStringTokens,
                                      XControlBaseComponent::C_optionStringQuotes);
        }
        if (noTextInput != dial->noTextInput)
        {
            noTextInput = dial->noTextInput;
            if (valueLabel != nullptr)
                valueLabel->setEditable (false, ! noTextInput, false);
        }
        if (style == XDialStyle::optionList
            && (dial->dynamicInputMax || dial->dynamicOutputMax || dial->dynamicFrequencyMax
                || dial->dynamicInputLabel || dial->dynamicOutputLabel))
            rebuild = true;
        xtakeColours();
    }
    // The text colour is set again after the base call, so the label picks up the current
    // textColour.
    XGUIControlComponent::XobtainDataFromModel();
    if (valueLabel != nullptr)
        valueLabel->setColour (juce::Label::textColourId, textColour);
    // A rebuild is followed by resized so the new pieces get bounds; without one, only the label's
    // font is refreshed.
    if (rebuild)
    {
        xregenerateControlThumb();
        resized();
    }
    else if (valueLabel != nullptr)
    {
        if (auto* sizable = XgetSizableModel())
            valueLabel->setFont ((float) sizable->fontSize);
    }
    // Clearing both caches makes the next paint or value change reposition the handles and rewrite
    // the label.
    lastPosition = C_noPosition;
    lastShownValue = C_nothingShown;

    // An option list has no handles, so only the combo box look is refreshed.
    if (style == XDialStyle::optionList)
    {
        xapplyComboLook();
        repaint();
        return;
    }
    // Only the coloured styles take the colours again; the plain knob and sliders, and textDial,
    // keep what they were created with.
    const bool colouredLook = style == XDialStyle::colouredVerticalSlider || style == XDialStyle::colouredHorizontalSlider
                              || style == XDialStyle::colouredKnob;
    if (colouredLook && mainHandle != nullptr)
    {
        mainHandle->knobColour = knobColour;
        mainHandle->railColour = railColour;
        mainHandle->repaint();
    }
    // Every existing handle takes the current nonControllable state.
    for (auto* handle : { mainHandle.get(), upButton.get(), downButton.get(), scaleButtons[0].get(),
                          scaleButtons[1].get(), scaleButtons[2].get(), barHandle.get() })
        if (handle != nullptr)
            handle->XsetNonControllable (nonControllable);
    repaint();
}

bool XGUIControlDialComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDrag)
{
    return xloadDetailConfigProperty (list, editingState, supportDrag);
}

bool XGUIControlDialComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    return xupdateDetailConfigProperty (property, value, true, true);
}

// ---- layout ----

void XGUIControlDialComponent::xplaceHandle (XControlSliderThumb* handle, int left, int top, int w, int h)
{
    // Accepts null, so resized can pass pieces the current style does not have. XsetSize also
    // gives the handle its own copy of the size.
    if (handle == nullptr)
        return;
    handle->setBounds (left, top, w, h);
    handle->XsetSize (w, h);
}

// Fills in the rail, handle and label rectangles for the style, with a 3-pixel margin. L starts as
// the current label height; styles with the label along the bottom keep that height, while styles
// with the label inside the rail set it to the rail height. For example, a knob with W = 60, H =
// 80 and L = 16 gets a rail of 3,3,54,61, a 54 by 54 handle, and a label at y 64 that is 60 wide.
void XGUIControlDialComponent::resized()
{
    XGUIControlComponent::resized();
    const int W = getWidth(), H = getHeight();
    int L = valueLabelHeight;
    auto setRail = [this] (int left, int top, int w, int h) { railX = left; railY = top; railWidth = w; railHeight = h; };
    auto setHandle = [this] (int left, int top, int w, int h) { handleX = left; handleY = top; handleWidth = w; handleHeight = h; };
    // setLabel leaves L alone; the label height is written back from L after the switch.
    auto setLabel = [this, &L] (int left, int top, int w) { labelX = left; labelY = top; labelWidth = w; juce::ignoreUnused (L); };

    switch (style)
    {
        case XDialStyle::knob:
        case XDialStyle::colouredKnob:
        {
            setRail (3, 3, W - 6, H - 3 - L);
            const int s = juce::jmin (W - 6, H - 3 - L);
            setHandle (3, 3, s, s);
            setLabel (0, H - L, W);
            break;
        }
        case XDialStyle::verticalSlider:
        case XDialStyle::colouredVerticalSlider:
        {
            const int R = H - 3 - L;
            setRail (3, 3, W - 6, R);
            // The handle is 60% of the inner width, but the side margin is kept between 6 and 30
            // pixels. W = 106 gives 60 with a margin of 40, so the width becomes 70; W = 16 gives
            // 6 with a margin of 4, so the width becomes 4.
            int w = (int) ((W - 6) * 0.6);
            if ((W - 6) - w < 6)
                w = W - 12;
            else if ((W - 6) - w > 30)
                w = W - 36;
            // The height is 0.7 of the width for the plain style and 0.4 for the coloured one, at
            // least 15, and kept below the rail height.
            int h = juce::jmax (15, (int) (w * (style == XDialStyle::verticalSlider ? 0.7 : 0.4)));
            if (h > R)
                h = R - 2;
            // Centred across the rail and placed at its bottom.
            setHandle (((W - 6) - w) / 2 + 3, R - h, w, h);
            setLabel (0, H - L, W);
            break;
        }
        case XDialStyle::horizontalSlider:
        case XDialStyle::colouredHorizontalSlider:
        {
            const int R = H - 3 - L;
            setRail (3, 3, W - 6, R);
            // The handle width comes from the rail height, at least 15, and is capped to fit
            // inside the rail.
            int w = juce::jmax (15, (int) (R * (style == XDialStyle::horizontalSlider ? 0.7 : 0.4)));
            if (w > W - 6)
                w = W - 8;
            setHandle (3, 6, w, R - 6);
            setLabel (0, H - L, W);
            break;
        }
        case XDialStyle::textDial:
            // A 10-pixel strip at the right edge holds the level line; the label takes the rest of
            // the width at full height.
            setRail (W - 13, 3, 10, H - 6);
            setHandle (W - 13, 3, 10, H - 6);
            L = H - 6;
            setLabel (3, 3, W - 16);
            break;
        case XDialStyle::upDown:
        {
            setRail (3, 3, W - 6, H - 6);
            // Each button is 20% of the inner width, one at each end, with the label between them.
            // W = 106 gives buttons 20 wide at x 3 and x 83, and a label at x 23 that is 60 wide.
            const int b = (int) ((W - 6) * 0.2);
            xplaceHandle (upButton.get(), 3, 3, b, H - 6);
            xplaceHandle (downButton.get(), W - 3 - b, 3, b, H - 6);
            L = H - 6;
            setLabel (b + 3, 3, W - 6 - 2 * b);
            break;
        }
        case XDialStyle::upDownScale:
        {
            // The top 70% holds the buttons and the label, and the row below is split into three
            // scale buttons. H = 56 gives r = 35, so the scale buttons sit at y 38 and are 15
            // high.
            const int r = (int) ((H - 6) * 0.7);
            setRail (3, 3, W - 6, r);
            const int b = (int) ((W - 6) * 0.2);
            xplaceHandle (upButton.get(), 3, 3, b, r);
            xplaceHandle (downButton.get(), W - 3 - b, 3, b, r);
            L = r;
            setLabel (b + 3, 3, W - 6 - 2 * b);
            const int c = (W - 6) / 3;
            for (int i = 0; i < 3; ++i)
                xplaceHandle (scaleButtons[i].get(), i * c + 3, r + 3, c, H - r - 6);
            break;
        }
        case XDialStyle::optionList:
            setRail (3, 3, W - 6, H - 6);
            if (comboBox != nullptr)
                comboBox->setBounds (3, 3, W - 6, H - 6);
            break;
        // Rail, handle, label and bar handle all share one rectangle; toFront below keeps the bar
        // handle above the label.
        case XDialStyle::bar:
            setRail (3, 3, W - 6, H - 6);
            setHandle (3, 3, W - 6, H - 6);
            L = H - 6;
            setLabel (3, 3, W - 6);
            xplaceHandle (barHandle.get(), 3, 3, W - 6, H - 6);
            break;
        default:
            break;
    }
    // For styles with no case, L is unchanged, so the label height stays as it was.
    valueLabelHeight = L;
    if (mainHandle != nullptr)
        xplaceHandle (mainHandle.get(), handleX, handleY, handleWidth, handleHeight);
    if (valueLabel != nullptr)
        valueLabel->setBounds (labelX, labelY, labelWidth, valueLabelHeight);
    if (barHandle != nullptr)
        barHandle->toFront (false);
    XGUIControlComponent::xregenerateControlThumb();
    // The cache is cleared because the pixel positions changed with the layout.
    lastPosition = C_noPosition;
}

// ---- value display ----

juce::String XGUIControlDialComponent::xlabelText (juce::int32 v)
{
    // A non-empty end label replaces the text at or beyond that end. For example, with min 0 and
    // the min label "Off", v = 0 shows "Off". Otherwise the text is the model's display string,
    // not one made from v.
    if (v >= displayMax && maximumLabel.isNotEmpty())
        return maximumLabel;
    if (v <= displayMin && minimumLabel.isNotEmpty())
        return minimumLabel;
    auto* control = XgetControlModel();
    return control != nullptr ? control->XgetDisplayString() : juce::String();
}

bool XGUIControlDialComponent::xupdateLabel (juce::int32 v)
{
    auto* control = XgetControlModel();
    if (valueLabel == nullptr || control == nullptr)
        return false;
    // Skips setText while displayDouble is the same as the value last shown; C_nothingShown forces
    // a rewrite.
    if (lastShownValue != C_nothingShown && lastShownValue == control->displayDouble)
        return false;
    lastShownValue = control->displayDouble;
    valueLabel->setText (xlabelText (v), juce::dontSendNotification);
    return true;
}

void XGUIControlDialComponent::xsyncComboBox (juce::int32 v)
{
    if (comboBox == nullptr)
        return;
    // Does nothing when v matches the last synced value, or when the current selection already
    // maps to v (ID - 1 + displayMin).
    if (lastPosition != C_noPosition && lastPosition == v)
        return;
    lastPosition = v;
    if ((juce::int64) comboBox->getSelectedId() - 1 + displayMin == (juce::int64) v)
        return;
    const auto id = (juce::int64) v - displayMin + 1;
    if (id > 0 && id <= (juce::int64) std::numeric_limits<int>::max())
        comboBox->setSelectedId ((int) id, juce::dontSendNotification);
}

// Follows the same pixel maths as paint, so the value-change handler can compare the result with
// the lastPosition that paint recorded. For a vertical slider with railHeight 100, handleHeight
// 20, range 0..100 and v = 25, the result is 75 * 80 / 100 + 3 = 63, which paint also gives. For
// textDial and bar, the result is measured down from the top of the handle area.
juce::int32 XGUIControlDialComponent::xpositionFor (juce::int32 v) const
{
    const auto span = xspan();
    if (span <= 0)
        return C_noPosition;
    const auto above = (juce::int64) displayMax - v;
    const auto below = (juce::int64) v - displayMin;
    switch (style)
    {
        case XDialStyle::verticalSlider:
        case XDialStyle::colouredVerticalSlider:
            return (juce::int32) (above * (railHeight - handleHeight) / span + 3);
        case XDialStyle::horizontalSlider:
        case XDialStyle::colouredHorizontalSlider:
            return (juce::int32) (below * (railWidth - handleWidth) / span + 3);
        case XDialStyle::textDial:
            return (juce::int32) ((1.0 - (double) below / (double) span) * (handleHeight - 2));
        case XDialStyle::bar:
            return (juce::int32) ((1.0 - (double) below / (double) span) * handleHeight);
        default: return C_noPosition;
    }
}

// A handle drawn from its position is repainted only when the position moves: the repaint of a
// child asked for from this paint would otherwise have the dial drawn again at every refresh.
void XGUIControlDialComponent::xplaceHandle (XControlSliderThumb& handle, float position)
{
    if (handle.position == position)
        return;
    handle.position = position;
    handle.repaint();
}

void XGUIControlDialComponent::paint (juce::Graphics& g)
{
    // fillColour is set before the base paint, so the base draws the body.
    fillColour = bodyColour;
    // With a visible border, the button covers are inset by 1 pixel so they do not paint over it.
    const bool bordered = borderColour.getARGB() != 0 && borderColour != juce::Colours::transparentWhite;
    const auto buttonArea = bordered ? juce::Rectangle<float> (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f)
                                     : getLocalBounds().toFloat();
    XGUIControlComponent::paint (g);
    auto* dial = XgetDialModel();
    if (dial == nullptr)
        return;

    const auto v = XgetClampedValue();
    const auto span = xspan();
    // An empty (or reversed) range leaves every handle at rest.
    const bool canMove = span > 0;
    // With range 0..200 and v = 50, fraction is 0.25; the knob below is given 1 - 0.25 = 0.75,
    // measured from the maximum.
    const double fraction = canMove ? (double) ((juce::int64) v - displayMin) / (double) span : 0.0;

    switch (style)
    {
        case XDialStyle::knob:
        case XDialStyle::colouredKnob:
            if (mainHandle != nullptr && canMove)
                xplaceHandle (*mainHandle, (float) ((double) ((juce::int64) displayMax - v) / (double) span));
            break;
        case XDialStyle::verticalSlider:
        case XDialStyle::colouredVerticalSlider:
            g.setColour (railColour);
            // A 3-pixel line centred in the rail, running between the handle's centre positions at
            // either end of its travel.
            g.fillRoundedRectangle ((float) (railX + (railWidth - 3) / 2), (float) (railY + handleHeight / 2), 3.0f,
                                    (float) (railHeight - handleHeight), 2.0f);
            if (mainHandle != nullptr && canMove)
            {
                const auto top = (juce::int32) ((double) ((juce::int64) displayMax - v) * (railHeight - handleHeight) / (double) span + 3.0);
                // The slider handles are moved as child components and their top or left pixel is
                // recorded for XcontrolComponentValueChangedHandler.
                mainHandle->setTopLeftPosition (handleX, top);
                lastPosition = top;
            }
            break;
        case XDialStyle::horizontalSlider:
        case XDialStyle::colouredHorizontalSlider:
            g.setColour (railColour);
            g.fillRoundedRectangle ((float) (railX + handleWidth / 2), (float) (railY + (railHeight - 3) / 2),
                                    (float) (railWidth - handleWidth), 3.0f, 2.0f);
            if (mainHandle != nullptr && canMove)
            {
                const auto left = (juce::int32) ((double) ((juce::int64) v - displayMin) * (railWidth - handleWidth) / (double) span + 3.0);
                mainHandle->setTopLeftPosition (left, handleY);
                lastPosition = left;
            }
            break;
        case XDialStyle::textDial:
            if (mainHandle != nullptr && canMove)
            {
                xplaceHandle (*mainHandle, (float) fraction);
                lastPosition = (juce::int32) ((1.0 - fraction) * (handleHeight - 2));
            }
            break;
        case XDialStyle::bar:
            if (barHandle != nullptr && canMove)
            {
                xplaceHandle (*barHandle, (float) fraction);
                lastPosition = (juce::int32) ((1.0 - fraction) * handleHeight);
            }
            break;
        case XDialStyle::fixedValueButton:
        {
            // A grey cover shows that the current value differs from the configured one; a second
            // cover shows while the button is pressed.
            if (v != dial->configuredValue)
            {
                g.setColour (XGUIConstant::C_controlButtonOffCoverColour);
                g.fillRoundedRectangle (buttonArea, 5.0f);
            }
            if (pressed)
            {
                g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
                g.fillRoundedRectangle (buttonArea, 5.0f);
            }
            g.setColour (textColour);
            g.setFont ((float) dial->fontSize);
            // Shows the configured value, not the current one, fitted over up to 10 lines; this
            // style returns before the label update.
            g.drawFittedText (dial->XgetDSPDisplayStringFromDSPValue (dial->configuredValue), buttonArea.toNearestInt(),
                              juce::Justification::centred, 10);
            return;
        }
        case XDialStyle::optionList:
            xsyncComboBox (v);
            return;
        default:
            break;
    }
    // Reached by the knob, slider, textDial, bar and button styles, which all keep the label in
    // step with v.
    xupdateLabel (v);
}

// Repaints only what a value change moved. The fixed button repaints whole, the option list only
// syncs its combo box, and the other styles rewrite the label and then repaint their rail or the
// handle's path.
void XGUIControlDialComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (XgetDialModel() == nullptr)
        return;
    const auto v = XgetClampedValue();
    if (style == XDialStyle::fixedValueButton)
    {
        repaint();
        return;
    }
    if (style == XDialStyle::optionList)
    {
        xsyncComboBox (v);
        return;
    }
    xupdateLabel (v);
    const juce::Rectangle<int> rail (railX, railY, railWidth, railHeight);
    switch (style)
    {
        case XDialStyle::knob:
        case XDialStyle::colouredKnob:
            repaint (rail);
            break;
        case XDialStyle::verticalSlider:
        case XDialStyle::colouredVerticalSlider:
        case XDialStyle::horizontalSlider:
        case XDialStyle::colouredHorizontalSlider:
        {
            const auto now = xpositionFor (v);
            if (now == C_noPosition || now == lastPosition)
                break;
            // With no position recorded yet, the old handle spot is unknown, so the whole rail is
            // repainted.
            if (lastPosition == C_noPosition)
            {
                repaint (rail);
                break;
            }
            // Repaints one strip that covers both the old and the new handle. With lastPosition
            // 63, now 40 and handleHeight 20, the strip starts at y 40 and is 43 high.
            const int from = juce::jmin (now, lastPosition);
            const int distance = std::abs (now - lastPosition);
            if (style == XDialStyle::verticalSlider || style == XDialStyle::colouredVerticalSlider)
                repaint (handleX, from, handleWidth, handleHeight + distance);
            else
                repaint (from, handleY, handleWidth + distance, handleHeight);
            break;
        }
        case XDialStyle::textDial:
        case XDialStyle::bar:
        {
            const auto now = xpositionFor (v);
            // textDial and bar draw inside the rail, so any move repaints the whole rail.
            if (now != C_noPosition && now != lastPosition)
                repaint (rail);
            break;
        }
        default:
            break;
    }
}

// ---- gestures ----

void XGUIControlDialComponent::xsend (double value)
{
    // The value is truncated toward zero and clamped to 32 bits before it goes to the network
    // value.
    if (auto* control = XgetControlModel())
        control->XupdateNetworkDSPValue (guicontroldial::xtruncate (value));
}

// Handles actions on the dial's own handles. A drag of any other kind goes to the base, and a
// START of another kind tells the listeners that a move or resize is starting. START records the
// drag origin, or steps the value for the buttons. A drag maps the origin plus the delta back to a
// value. END tells the listeners that the move or resize is over. After the dial check, each path
// that does not return early ends in a display refresh.
void XGUIControlDialComponent::XperformThumbAction (VelmarThumbType kind, VelmarThumbAction action, double dx, double dy, int index)
{
    auto* dial = XgetDialModel();
    const bool handleKind = XControlSliderThumb::XisValidKind (kind);
    if (! handleKind && action == VELMAR_THUMB_DRAG)
    {
        XGUIControlComponent::XperformThumbAction (kind, action, dx, dy, index);
        return;
    }
    if (dial == nullptr)
        return;

    const auto v = XgetClampedValue();
    const auto span = xspan();
    const double maximum = displayMax, minimum = displayMin;
    switch (action)
    {
        case VELMAR_THUMB_START:
            if (! handleKind)
            {
                xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
                return;
            }
            switch ((XSliderThumbKind) kind)
            {
                case XSliderThumbKind::verticalCap:
                case XSliderThumbKind::horizontalCap:
                case XSliderThumbKind::colouredVerticalCap:
                case XSliderThumbKind::colouredHorizontalCap:
                    if (mainHandle != nullptr)
                    {
                        // The cap handles record their current top-left, which the drag then
                        // offsets.
                        originX = mainHandle->getX();
                        originY = mainHandle->getY();
                    }
                    break;
                case XSliderThumbKind::knob:
                case XSliderThumbKind::colouredKnob:
                    if (span > 0)
                        originY = (juce::int32) (((juce::int64) displayMax - v) * railHeight / span + 3);
                    break;
                case XSliderThumbKind::levelLine:
                    if (span > 0)
                        originY = (juce::int32) ((juce::int64) (railHeight - 2) * ((juce::int64) displayMax - v) / span);
                    break;
                case XSliderThumbKind::bar:
                    if (span > 0)
                        originX = (juce::int32) (((juce::int64) v - displayMin) * railWidth / span);
                    break;
                case XSliderThumbKind::upButton:
                    // A button press steps the value by stepMultiplier * displayStep, capped at
                    // the range end. With v = 95, a step of 2, a multiplier of 5 and max 100, it
                    // sends 100.
                    if (displayStep > 0 && span >= 0)
                        xsend ((double) juce::jmin ((juce::int64) displayMax, (juce::int64) v + (juce::int64) stepMultiplier * displayStep));
                    break;
                case XSliderThumbKind::downButton:
                    if (displayStep > 0 && span >= 0)
                        xsend ((double) juce::jmax ((juce::int64) displayMin, (juce::int64) v - (juce::int64) stepMultiplier * displayStep));
                    break;
                case XSliderThumbKind::scaleOnce:
                case XSliderThumbKind::scaleFive:
                case XSliderThumbKind::scaleTen:
                    // Takes the multiplier of the pressed scale button, and highlights only that
                    // button when all three exist.
                    for (int i = 0; i < 3; ++i)
                        if ((VelmarThumbType) guicontroldial::C_scaleKinds[i] == kind)
                            stepMultiplier = guicontroldial::C_scaleSteps[i];
                    if (scaleButtons[0] != nullptr && scaleButtons[1] != nullptr && scaleButtons[2] != nullptr)
                        for (int i = 0; i < 3; ++i)
                        {
                            scaleButtons[i]->chosen = ((VelmarThumbType) guicontroldial::C_scaleKinds[i] == kind);
                            scaleButtons[i]->repaint();
                        }
                    break;
                default:
                    break;
            }
            break;

        case VELMAR_THUMB_DRAG:
        {
            // An empty range has nothing to move over.
            if (span <= 0)
                break;
            // Keeps start + delta within 0..limit; a negative limit counts as 0.
            auto travel = [] (double start, double delta, double limit) { return juce::jlimit (0.0, juce::jmax (0.0, limit), start + delta); };
            switch ((XSliderThumbKind) kind)
            {
                case XSliderThumbKind::verticalCap:
                case XSliderThumbKind::colouredVerticalCap:
                {
                    // The distance is measured from the top, so p = 0 gives the maximum and p =
                    // room gives the minimum. With room 80, originY 63 and dy 16, p is 76, and the
                    // value is 100 * 4 / 80 = 5 for range 0..100.
                    const double room = railHeight - handleHeight;
                    if (room <= 0)
                        break;
                    const double p = travel (originY - 3.0, dy, room);
                    xsend (minimum + (maximum - minimum) * (room - p) / room);
                    break;
                }
                case XSliderThumbKind::horizontalCap:
                case XSliderThumbKind::colouredHorizontalCap:
                {
                    const double room = railWidth - handleWidth;
                    if (room <= 0)
                        break;
                    const double p = travel (originX - 3.0, dx, room);
                    // Horizontal travel runs from the minimum at the left edge to the maximum at
                    // the right.
                    xsend (minimum + (maximum - minimum) * p / room);
                    break;
                }
                case XSliderThumbKind::knob:
                case XSliderThumbKind::colouredKnob:
                {
                    const double room = railHeight;
                    if (room <= 0)
                        break;
                    // For the knob example, originY 78 and dy -10 give p = 65, which sends 35:
                    // dragging upward raises the value.
                    const double p = travel (originY - 3.0, dy, room);
                    xsend (minimum + (maximum - minimum) * (room - p) / room);
                    break;
                }
                case XSliderThumbKind::levelLine:
                {
                    const double room = railHeight - 2;
                    if (room <= 0)
                        break;
                    const double p = travel (originY, dy, room);
                    xsend (minimum + (maximum - minimum) * (room - p) / room);
                    break;
                }
                case XSliderThumbKind::bar:
                {
                    const double room = railWidth;
                    if (room <= 0)
                        break;
                    const double p = travel (originX, dx, room);
                    xsend (minimum + (maximum - minimum) * p / room);
                    break;
                }
                default:
                    break;
            }
            break;
        }

        case VELMAR_THUMB_END:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
            break;

        default:
            // Actions not listed above are logged and then fall through to the refresh.
            XLogger::Xlog (XLOG_ERROR, "XGUIControlDialComponent->XperformThumbAction : Invalid Thumb action:" + juce::String (action));
            break;
    }
    XcontrolComponentValueChangedHandler (dial);
}

void XGUIControlDialComponent::xcontrolMouseDown (const juce::MouseEvent&)
{
    // pressed drives the button cover drawn in paint; the press is ignored while the control
    // cannot be used.
    if (nonControllable)
        return;
    pressed = true;
    repaint();
}

void XGUIControlDialComponent::xcontrolMouseUp (const juce::MouseEvent&)
{
    if (nonControllable)
        return;
    pressed = false;
    // Only the fixed-value button sends on release, and what it sends is its configured value;
    // pressed is cleared for every style.
    if (style == XDialStyle::fixedValueButton)
        if (auto* dial = XgetDialModel())
            dial->XupdateNetworkDSPValue (dial->configuredValue);
    repaint();
}

// ---- typed text and choices ----

void XGUIControlDialComponent::labelTextChanged (juce::Label* label)
{
    // Text that is not a number is replaced by the model's display string. A number is converted
    // without the model's range check, then moved to the nearest end when the range is in order,
    // and sent only when it differs from the current raw value.
    auto* dial = XgetDialModel();
    if (label == nullptr || dial == nullptr)
        return;
    const auto text = label->getText();
    if (! XUtility::XisDoubleNumberString (text))
    {
        label->setText (dial->XgetDisplayString(), juce::dontSendNotification);
        return;
    }
    // The control's own conversion refuses a number outside its range; typed numbers are
    // taken to the nearest end instead.
    auto raw = dial->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (text.getDoubleValue());
    if (displayMin <= displayMax)
        raw = juce::jlimit (displayMin, displayMax, raw);
    if (raw != dial->displayRawValue)
        dial->XupdateNetworkDSPValue (raw);
    XcontrolComponentValueChangedHandler (dial);
}

void XGUIControlDialComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // The editor takes the model's font size and the label's colours, with a transparent
    // background.
    if (auto* sizable = XgetSizableModel())
        editor.setFont ((float) sizable->fontSize);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0u));
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
}

void XGUIControlDialComponent::editorHidden (juce::Label*, juce::TextEditor&)
{
    // After editing ends, the next xupdateLabel rewrites the label even when the value is
    // unchanged, which replaces the typed text.
    lastShownValue = C_nothingShown;
}

void XGUIControlDialComponent::comboBoxChanged (juce::ComboBox* box)
{
    // Ignores the marker item. An empty selection (ID 0 or less) sends displayMin; any other ID
    // maps back to displayMin + ID - 1, capped at displayMax. For example, min -10 with ID 6 sends
    // -5.
    if (box == nullptr)
        return;
    const auto id = box->getSelectedId();
    if (id == C_tooManyItemsID)
        return;
    if (id <= 0)
        xsend (displayMin);
    else
        xsend ((double) juce::jmin ((juce::int64) displayMax, (juce::int64) displayMin + id - 1));
    repaint();
}

void XGUIControlDialComponent::XclickableLabelMouseDown (const juce::MouseEvent& e)
{
    // A Ctrl or Command click on the label is passed to the base as a thumb action, with 1 on the
    // press and 0 on the release, and with the event made relative to this component.
    if (! nonControllable && (e.mods.isCtrlDown() || e.mods.isCommandDown()))
        XperformControlThumbAction (1, e.getEventRelativeTo (this));
}

void XGUIControlDialComponent::XclickableLabelMouseUp (const juce::MouseEvent& e)
{
    if (! nonControllable && (e.mods.isCtrlDown() || e.mods.isCommandDown()))
        XperformControlThumbAction (0, e.getEventRelativeTo (this));
}
