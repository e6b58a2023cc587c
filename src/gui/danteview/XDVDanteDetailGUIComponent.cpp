/*
 * Places a label over the pin grid where a device's transmit columns meet its own receive rows.
 * The label is made once in XinstantiateGUIChildObject and brought over the pins that the
 * connectivity base adds after it. It is sized from the mapped physical device's channel counts on
 * each resize and each paint. XunInstantiateGUIChildObject removes it before the base removes the
 * rest.
 */
#include "gui/danteview/XDVDanteDetailGUIComponent.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_crossingTextRow = 183;
    constexpr int C_crossingPitch = 13;
}

XDVDanteDetailGUIComponent::XDVDanteDetailGUIComponent (XComponent* modelObject)
    : XDanteConnectionDetailDeviceGUIComponent (modelObject)
{
    JUCE_ASSERT_MESSAGE_THREAD
    baseMinimumWidth = minimumWidth = 50;
    baseMinimumHeight = minimumHeight = 50;
    maximumWidth = 300;
    maximumHeight = 400;
    inputPlacement = 5;
    outputPlacement = 5;
    horizontalPinOffset = 10;
    verticalPinOffset = 10;
    pinStyle = 3;
    // The block itself takes no clicks, while its children, the pins, still do.
    setInterceptsMouseClicks (false, true);
}

XDVDanteDetailGUIComponent::~XDVDanteDetailGUIComponent()
{
    crossingLabel = nullptr;
}

void XDVDanteDetailGUIComponent::XobjectInitialize()
{
    XDanteConnectionDetailDeviceGUIComponent::XobjectInitialize();
    // Set after the base pass, so these values replace whatever it set.
    positionFromModel = false;
    sizeFromModel = false;
    maximumWidth = C_unlimitedSize;
    maximumHeight = C_unlimitedSize;
}

void XDVDanteDetailGUIComponent::XinstantiateGUIChildObject()
{
    if (crossingLabel == nullptr)
    {
        // Made only once; later calls keep the same label.
        crossingLabel = std::make_unique<juce::Label> (juce::String(), juce::String());
        crossingLabel->setColour (juce::Label::backgroundColourId, juce::Colours::darkgrey);
        crossingLabel->setColour (juce::Label::textColourId, juce::Colours::grey);
        crossingLabel->setFont (juce::Font (10.0f, juce::Font::plain));
        crossingLabel->setJustificationType (juce::Justification::centred);
        crossingLabel->setText (XLabelText::get (C_crossingTextRow), juce::dontSendNotification);
        addAndMakeVisible (crossingLabel.get());
    }
    XGUICardConnectivityComponent::XinstantiateGUIChildObject();
    xplaceCrossingLabel();
    // The base adds the pins after the label, so they lie above it; this brings the label back
    // over them without taking focus.
    crossingLabel->toFront (false);
}

void XDVDanteDetailGUIComponent::XunInstantiateGUIChildObject()
{
    if (crossingLabel != nullptr)
    {
        removeChildComponent (getIndexOfChildComponent (crossingLabel.get()));
        crossingLabel = nullptr;
    }
    XGUICardConnectivityComponent::XunInstantiateGUIChildObject();
}

juce::Rectangle<int> XDVDanteDetailGUIComponent::XgetCrossingArea() const
{
    auto* detail = dynamic_cast<XDanteConnectionDetailDevice*> (model);
    auto* physical = detail != nullptr ? detail->XgetMappedPhysicalDevice() : nullptr;
    // Negative counts are taken as 0. For 8 transmit and 4 receive channels with offsets 10, 10,
    // the area is (10, 10, 104, 52).
    const int transmit = physical != nullptr ? juce::jmax (0, physical->XgetDanteNumOfOutput()) : 0;
    const int receive = physical != nullptr ? juce::jmax (0, physical->XgetDanteNumOfInput()) : 0;
    return { horizontalPinOffset, verticalPinOffset, C_crossingPitch * transmit, C_crossingPitch * receive };
}

void XDVDanteDetailGUIComponent::xplaceCrossingLabel()
{
    // A model that is not a connection-detail device leaves the label where it was.
    if (crossingLabel != nullptr && dynamic_cast<XDanteConnectionDetailDevice*> (model) != nullptr)
        crossingLabel->setBounds (XgetCrossingArea());
}

void XDVDanteDetailGUIComponent::paint (juce::Graphics&)
{
    // Placing it on every paint keeps the label in step with channel counts that change without a
    // resize.
    xplaceCrossingLabel();
}

void XDVDanteDetailGUIComponent::resized()
{
    XDanteConnectionDetailDeviceGUIComponent::resized();
    xplaceCrossingLabel();
}
