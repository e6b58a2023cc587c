/*
 * Implements the option-card block. Slot labels are rebuilt when children are instantiated and
 * when a pin rebuild reports a change. They are hidden for the duration of a move or resize and
 * re-placed horizontally on resize. Blue separators are painted at their top and bottom edges.
 * Card-slot property edits are first checked by the card model, which can refuse them with a
 * reason.
 */
#include "gui/surface/XGUICardConnectivityComponent.h"
#include "gui/look/XLookAndFeel.h"
#include "foundation/XUserPrompt.h"
#include "model/XCardConnectivityComponent.h"
#include "definitions/XIOBoardDefinition.h"
#include "localisation/XTextTables.h"

XGUICardConnectivityComponent::~XGUICardConnectivityComponent()
{
    xclearIOCardSlotLabels();
}

void XGUICardConnectivityComponent::XobjectInitialize()
{
    XGUIConnectivityComponent::XobjectInitialize();
    // Set after the base initialisation, so it overrides the base's pin label colour.
    pinLabelColour = juce::Colours::black;
}

bool XGUICardConnectivityComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // Without a model, every property update is refused.
    if (model == nullptr)
        return false;
    auto* card = dynamic_cast<XCardConnectivityComponent*> (model);
    const int id = (int) property;
    // The slot index passed on is zero-based: the first slot property plus 5 checks slot index 5.
    if (card != nullptr && id >= C_firstSlotProperty && id <= C_lastSlotProperty)
    {
        juce::String message;
        if (! card->XvalidateCardSlotChange (id - C_firstSlotProperty, value.toString(), message))
        {
            // Warning prompt titled with label row 341 and offering the OK and Cancel rows; the
            // refused value never reaches the model.
            XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), message,
                                                             XLabelText::get (79), XLabelText::get (80));
            return false;
        }
    }
    // Other properties, and blocks whose model is not a card model, go straight to the model.
    return model->XupdatePropertyAttributes (property, value);
}

bool XGUICardConnectivityComponent::xreConstructIOPoints (VelmarIOBehavior side, int count, juce::Array<XGUIIO*>& pins,
                                                          juce::Array<XGUIIO*>& kept, bool& changed)
{
    if (! XGUIConnectivityComponent::xreConstructIOPoints (side, count, pins, kept, changed))
        return false;
    // Labels are rebuilt only when the base reports that the pins really changed.
    if (changed)
        xreConstructSlotLabels();
    return true;
}

void XGUICardConnectivityComponent::XinstantiateGUIChildObject()
{
    // Labels are built before the base instantiates its children.
    xreConstructSlotLabels();
    XGUIConnectivityComponent::XinstantiateGUIChildObject();
}

void XGUICardConnectivityComponent::XunInstantiateGUIChildObject()
{
    // This only detaches the labels; they stay owned in the arrays, whereas xclearIOCardSlotLabels
    // deletes them.
    for (auto* labels : { &inputSlotLabels, &outputSlotLabels })
        for (auto* label : *labels)
            if (label->getParentComponent() == this)
                removeChildComponent (label);
    XGUIConnectivityComponent::XunInstantiateGUIChildObject();
}

void XGUICardConnectivityComponent::XstartMoveResize()
{
    XGUIConnectivityComponent::XstartMoveResize();
    for (auto* labels : { &inputSlotLabels, &outputSlotLabels })
        for (auto* label : *labels)
            label->setVisible (false);
}

void XGUICardConnectivityComponent::XendMoveResize()
{
    XGUIConnectivityComponent::XendMoveResize();
    for (auto* labels : { &inputSlotLabels, &outputSlotLabels })
        for (auto* label : *labels)
            label->setVisible (true);
}

void XGUICardConnectivityComponent::xclearIOCardSlotLabels()
{
    for (auto* labels : { &inputSlotLabels, &outputSlotLabels })
    {
        for (auto* label : *labels)
            if (label->getParentComponent() == this)
                removeChildComponent (label);
        // clear (true) deletes the owned labels.
        labels->clear (true);
    }
}

juce::String XGUICardConnectivityComponent::XgetSlotCardName (int slotNumber) const
{
    auto* card = dynamic_cast<XCardConnectivityComponent*> (model);
    // Slot numbers here are one-based: 0, or any number above C_numSlots, yields an empty name.
    if (card == nullptr || slotNumber < 1 || slotNumber > XCardConnectivityComponent::C_numSlots)
        return {};
    const auto& slotCard = card->slotCards[slotNumber - 1];
    // With no card object the stored slot name is returned; a card without a definition gives the
    // empty-card label.
    if (slotCard == nullptr)
        return card->slotCardNames[slotNumber - 1];
    if (slotCard->cardDefinition != nullptr)
        return slotCard->cardDefinition->name;
    return XDeviceIOCard::C_emptyLabel;
}

void XGUICardConnectivityComponent::xbuildSlotLabels (const juce::Array<XIO*>& points,
                                                      juce::OwnedArray<juce::Label>& labels, int labelX)
{
    // A run is the index range of consecutive points that share one card slot; runStart of -1
    // means no run is open.
    int runStart = -1, runEnd = -1, runSlot = 0;
    auto flush = [&]
    {
        if (runStart < 0)
            return;
        auto* label = labels.add (new juce::Label());
        label->setText ("S" + juce::String (runSlot), juce::dontSendNotification);
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::blue.withAlpha ((juce::uint8) 0x4c));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
        label->setTooltip ("Option Card Slot " + juce::String (runSlot) + ": " + XgetSlotCardName (runSlot));
        // Each pin takes 10 px. Pins 2 to 4 give y = verticalPinOffset + 20 and a height of 29,
        // leaving a 1 px gap before the next label.
        label->setBounds (labelX, verticalPinOffset + runStart * 10, 28, (runEnd - runStart + 1) * 10 - 1);
        addAndMakeVisible (label);
        runStart = -1;
    };

    // Pins past C_maxPinsPerSide get no label. A null point is skipped without ending the current
    // run.
    for (int i = 0; i < juce::jmin (points.size(), C_maxPinsPerSide); ++i)
    {
        auto* point = points.getUnchecked (i);
        if (point == nullptr)
            continue;
        if (runStart >= 0 && point->cardSlot == runSlot)
        {
            runEnd = i;
            continue;
        }
        flush();
        runStart = runEnd = i;
        runSlot = point->cardSlot;
    }
    // Closes the last run, which the loop never flushes itself.
    flush();
}

void XGUICardConnectivityComponent::xreConstructSlotLabels()
{
    xclearIOCardSlotLabels();
    auto* card = dynamic_cast<XCardConnectivityComponent*> (model);
    // The old labels are already gone, so a card without option cards ends up with none.
    if (card == nullptr || ! card->XhasOptionCardDefined())
        return;
    // Input labels sit 29 px left of the centre; output labels start at the centre.
    xbuildSlotLabels (card->inputPoints, inputSlotLabels, width / 2 - 29);
    xbuildSlotLabels (card->outputPoints, outputSlotLabels, width / 2);
}

void XGUICardConnectivityComponent::resized()
{
    XGUIConnectivityComponent::resized();
    // Only x is reset; y and height keep their build-time values. Outputs move to 1 px right of
    // the centre.
    if (inputPlacement == 3)
        for (auto* label : inputSlotLabels)
            label->setBounds (width / 2 - 29, label->getY(), 28, label->getHeight());
    if (outputPlacement == 4)
        for (auto* label : outputSlotLabels)
            label->setBounds (width / 2 + 1, label->getY(), 28, label->getHeight());
}

void XGUICardConnectivityComponent::paint (juce::Graphics& g)
{
    XGUIConnectivityComponent::paint (g);
    // While moving, only the base is painted, matching the hidden labels.
    if (moving)
        return;
    g.setColour (juce::Colours::blue.withAlpha ((juce::uint8) 0x4c));
    auto separators = [&g] (const juce::OwnedArray<juce::Label>& labels, int fromX, int toX)
    {
        // This sentinel makes the first label always draw its top line. A label whose top equals
        // the previous bottom plus one shares that line: for y 20 and height 29, the line falls at
        // 50, so a next label at 50 draws no top line.
        int lastY = std::numeric_limits<int>::min();
        for (auto* label : labels)
        {
            const int top = label->getY();
            if (top != lastY)
                g.drawHorizontalLine (top, (float) fromX, (float) toX);
            lastY = label->getBottom() + 1;
            g.drawHorizontalLine (lastY, (float) fromX, (float) toX);
        }
    };
    separators (inputSlotLabels, 20, width / 2);
    separators (outputSlotLabels, width / 2, width - 20);
}
