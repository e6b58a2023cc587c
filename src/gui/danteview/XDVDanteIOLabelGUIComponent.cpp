/*
 * Builds a Dante channel strip from two children, a rotated name label and a rotated list of
 * channel names, both made in xinstantiateChildren and refreshed by xobtainData. The two strip
 * classes differ only in the XStripKind they pass in and in their pin settings. Each routes
 * instantiation, data and layout to the shared protected methods. The channel texts are copied
 * into the strip's own arrays and the list is given pointers into those arrays, so
 * xrefreshChannelTexts re-points the list after every copy.
 */
#include "gui/danteview/XDVDanteIOLabelGUIComponent.h"
#include "gui/look/XGUIConstant.h"
#include "devices/XDanteConnectionDetailDevice.h"

namespace
{
    constexpr int C_nameRowPitch = 30;
    constexpr float C_nameFontSize = 12.0f;

    // A colour counts as set unless it is all zero or transparent white.
    bool xisStripColourSet (juce::Colour colour)
    {
        return colour.getARGB() != 0 && colour != juce::Colours::transparentWhite;
    }

    // Fields in order: transmit side, name rotation, list rotation, list alignment.
    const XDVDanteIOLabelGUIComponent::XStripKind C_transmitKind { true, 0, 1, 1 };
    const XDVDanteIOLabelGUIComponent::XStripKind C_receiveKind { false, 1, 0, 2 };
}

XDVDanteIOLabelGUIComponent::XDVDanteIOLabelGUIComponent (XComponent* modelObject, const XStripKind& stripKind)
    : XDanteConnectionDetailDeviceGUIComponent (modelObject), kind (stripKind)
{
    JUCE_ASSERT_MESSAGE_THREAD
    baseMinimumWidth = minimumWidth = 50;
    baseMinimumHeight = minimumHeight = 50;
    maximumWidth = 600;
    maximumHeight = 600;
    setInterceptsMouseClicks (false, true);
}

XDVDanteIOLabelGUIComponent::~XDVDanteIOLabelGUIComponent()
{
    channelList = nullptr;
    nameLabel = nullptr;
}

XDanteConnectionDetailDevice* XDVDanteIOLabelGUIComponent::xdetailDevice() const
{
    return dynamic_cast<XDanteConnectionDetailDevice*> (model);
}

void XDVDanteIOLabelGUIComponent::XobjectInitialize()
{
    // Cleared before the base initialisation, so that pass already runs with the picture off.
    iconEnabled = false;
    XDanteConnectionDetailDeviceGUIComponent::XobjectInitialize();
    positionFromModel = false;
    sizeFromModel = false;
}

int XDVDanteIOLabelGUIComponent::XgetChannelCount() const
{
    auto* detail = xdetailDevice();
    auto* physical = detail != nullptr ? detail->XgetMappedPhysicalDevice() : nullptr;
    if (physical == nullptr)
        return 0;
    // Output count for the transmit strip, input count for the receive strip; a negative count
    // gives 0.
    return juce::jmax (0, kind.transmit ? physical->XgetDanteNumOfOutput() : physical->XgetDanteNumOfInput());
}

void XDVDanteIOLabelGUIComponent::xrefreshChannelTexts()
{
    auto* detail = xdetailDevice();
    auto* physical = detail != nullptr ? detail->XgetMappedPhysicalDevice() : nullptr;
    if (physical != nullptr)
    {
        // Copies, not references: the list keeps raw pointers into these arrays, which stay valid
        // only until the next copy.
        rowTexts = kind.transmit ? physical->XgetDanteTransmitChannelNames() : physical->XgetDanteReceiveChannelNames();
        // The receive side never has overriding texts.
        overridingTexts = kind.transmit ? physical->XgetDanteTransmitChannelLabels() : juce::StringArray();
    }
    else
    {
        rowTexts.clear();
        overridingTexts.clear();
    }
    if (channelList == nullptr)
        return;
    // Never more rows than texts held: the list reads one text per row.
    const int rows = juce::jmin (XgetChannelCount(), rowTexts.size());
    // A device reporting 16 outputs with only 8 names gives 8 rows; no texts gives 0 rows and a
    // null text pointer.
    channelList->numRows = rows;
    channelList->texts = rows > 0 ? rowTexts.begin() : nullptr;
    // Overriding texts are used only with exactly one per row; any other count, including none,
    // leaves the list on the row texts.
    channelList->replacementTexts = rows > 0 && overridingTexts.size() == rows ? overridingTexts.begin() : nullptr;
    channelList->repaint();
}

void XDVDanteIOLabelGUIComponent::xinstantiateChildren()
{
    if (xdetailDevice() != nullptr)
    {
        // Labels are made only once, and only for a connection-detail device; the connectivity
        // children are instantiated in every case.
        if (nameLabel == nullptr)
        {
            nameLabel = std::make_unique<XRotatableLabel> (XGUIConstant::C_danteNameBackgroundColour, XGUIConstant::C_danteNameTextColour);
            nameLabel->rotation = kind.nameRotation;
            nameLabel->alignment = 0;
            nameLabel->rowHeight = C_nameRowPitch;
            nameLabel->fontHeight = C_nameFontSize;
            nameLabel->text = XgetViewName();
            nameLabel->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (nameLabel.get());
        }
        if (channelList == nullptr)
        {
            channelList = std::make_unique<XRotatableLabelList> (XGUIConstant::C_danteIOLabelBackgroundColour,
                                                                 XGUIConstant::C_danteIOLabelTextColour);
            channelList->rotation = kind.listRotation;
            channelList->alignment = kind.listAlignment;
            channelList->rowHeight = C_pitch;
            channelList->setInterceptsMouseClicks (false, false);
            // Texts are set before the list is shown, so its first paint already has its rows.
            xrefreshChannelTexts();
            addAndMakeVisible (channelList.get());
        }
    }
    XGUICardConnectivityComponent::XinstantiateGUIChildObject();
}

void XDVDanteIOLabelGUIComponent::XunInstantiateGUIChildObject()
{
    if (nameLabel != nullptr)
    {
        removeChildComponent (nameLabel.get());
        nameLabel = nullptr;
    }
    if (channelList != nullptr)
    {
        removeChildComponent (channelList.get());
        channelList = nullptr;
    }
    XGUICardConnectivityComponent::XunInstantiateGUIChildObject();
}

void XDVDanteIOLabelGUIComponent::xobtainData()
{
    if (xdetailDevice() != nullptr)
    {
        if (nameLabel != nullptr)
        {
            // The view name is taken again at each model change, not only when the label is made.
            nameLabel->text = XgetViewName();
            nameLabel->repaint();
        }
        xrefreshChannelTexts();
    }
    XDanteConnectionDetailDeviceGUIComponent::XobtainDataFromModel();
}

void XDVDanteIOLabelGUIComponent::xlayout()
{
    XGUICardConnectivityComponent::resized();
    if (xdetailDevice() == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    // The list is 13 units deep per reported channel, so 8 channels give 104.
    const int listDepth = C_pitch * XgetChannelCount();
    if (nameLabel != nullptr)
    {
        // The transmit name bar runs along the top across the width; the receive one takes the
        // strip's height as its length.
        if (kind.transmit)
            nameLabel->setBounds (1, 1, w - 2, C_nameBarDepth);
        else
            nameLabel->setBounds (-1, 1, h - 2, C_nameBarDepth);
    }
    if (channelList != nullptr)
    {
        if (kind.transmit)
            channelList->setBounds (-30, 10, h - 53, listDepth);
        else
            channelList->setBounds (30, 10, w - 53, listDepth);
    }
}

void XDVDanteIOLabelGUIComponent::paint (juce::Graphics& g)
{
    // Only the border is drawn, and only when a border colour is set.
    if (xisStripColourSet (borderColour))
    {
        g.setColour (borderColour);
        g.drawRoundedRectangle (1.0f, 1.0f, (float) (getWidth() - 1), (float) (getHeight() - 1), 5.0f, 1.0f);
    }
}

XDVDanteHorTransmitterGUIComponent::XDVDanteHorTransmitterGUIComponent (XComponent* modelObject)
    : XDVDanteIOLabelGUIComponent (modelObject, C_transmitKind)
{
    inputPlacement = 0;
    outputPlacement = 2;
    horizontalPinOffset = 10;
    verticalPinOffset = 3;
    pinStyle = 1;
}

XDVDanteVerReceiverGUIComponent::XDVDanteVerReceiverGUIComponent (XComponent* modelObject)
    : XDVDanteIOLabelGUIComponent (modelObject, C_receiveKind)
{
    inputPlacement = 4;
    outputPlacement = 0;
    horizontalPinOffset = 3;
    verticalPinOffset = 10;
    pinStyle = 2;
}
