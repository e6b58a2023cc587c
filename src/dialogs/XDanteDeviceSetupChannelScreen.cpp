/*
 * Shows and edits the Dante channel setup of one device: receive channel names on the left, and
 * transmit channel names, labels and mute buttons on the right. XactivateScreen attaches the
 * device and shows as many rows as its physical device reports. It fills those rows when the
 * device's lists cover every shown row, then registers for connection changes; XdeActivateScreen
 * removes that registration and detaches. Edits and mute clicks go to the physical device as
 * config requests. The shown values change when the device reports back through the input and
 * output handlers.
 */
#include "dialogs/XDanteDeviceSetupChannelScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XPhysicalDevice.h"
#include "foundation/XLogger.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

XDanteDeviceSetupChannelScreen::XDanteDeviceSetupChannelScreen()
{
    for (int i = 0; i < C_maxChannels; ++i)
    {
        // Each property box carries a distinct ID (its base plus the row), which
        // XpropertyDataChangedHandler turns back into the channel number.
        receiveNameBoxes[i].propertyID = C_receiveNameBaseID + i;
        receiveNameBoxes[i].XaddPropertyBoxListener (this);
        transmitLabelBoxes[i].propertyID = C_transmitLabelBaseID + i;
        transmitLabelBoxes[i].XaddPropertyBoxListener (this);
        transmitNameLabels[i].setJustificationType (juce::Justification::centredRight);
        transmitNameLabels[i].setColour (juce::Label::backgroundColourId, XGUIConstant::C_dialogEditorDisabledBackgroundColour);
        // Every mute button starts with the unmuted text; its shown state comes from the device's
        // mute list or from later change reports.
        muteButtons[i].setButtonText (XLabelText::get (288));
        muteButtons[i].addListener (this);
    }
    muteAllButton.setButtonText (XLabelText::get (290));
    muteAllButton.addListener (this);
    unmuteAllButton.setButtonText (XLabelText::get (291));
    unmuteAllButton.addListener (this);
}

XDanteDeviceSetupChannelScreen::~XDanteDeviceSetupChannelScreen()
{
    XdeActivateScreen();
}

void XDanteDeviceSetupChannelScreen::xsetMuteText (int row, bool muted)
{
    muteButtons[row].setButtonText (XLabelText::get (muted ? 289 : 288));
}

void XDanteDeviceSetupChannelScreen::XactivateScreen (XDanteConnectionDetailDevice* device, bool)
{
    // A previously shown device is released first, so it stops calling this screen as a listener.
    if (XgetShownDevice() != nullptr)
        XdeActivateScreen();
    xattach (device);
    auto* physical = XgetShownPhysicalDevice();

    // Counts beyond the rows show the first 128; a negative count shows none.
    const int receive = juce::jlimit (0, (int) C_maxChannels, physical != nullptr ? physical->XgetDanteNumOfInput() : 0);
    const int transmit = juce::jlimit (0, (int) C_maxChannels, physical != nullptr ? physical->XgetDanteNumOfOutput() : 0);

    // Rows are added or removed only when the count changes; the same count keeps the existing
    // children.
    if (receive != shownReceiveCount)
    {
        for (int i = 0; i < C_maxChannels; ++i)
        {
            auto* box = receiveNameBoxes[i].XgetPropertyUI();
            if (i < receive)
                addAndMakeVisible (box);
            else
                removeChildComponent (box);
        }
        shownReceiveCount = receive;
    }
    if (transmit != shownTransmitCount)
    {
        for (int i = 0; i < C_maxChannels; ++i)
        {
            juce::Component* row[] = { transmitLabelBoxes[i].XgetPropertyUI(), &transmitNameLabels[i], &muteButtons[i] };
            for (auto* widget : row)
            {
                if (i < transmit)
                    addAndMakeVisible (widget);
                else
                    removeChildComponent (widget);
            }
        }
        shownTransmitCount = transmit;
    }
    // Mute All appears only when there is at least one transmit row.
    if (transmit > 0)
        addAndMakeVisible (muteAllButton);
    else
        removeChildComponent (&muteAllButton);
    addAndMakeVisible (unmuteAllButton);

    if (physical != nullptr)
    {
        // Names are taken only from lists that reach every shown row.
        const auto receiveNames = physical->XgetDanteReceiveChannelNames();
        if (receiveNames.size() >= shownReceiveCount)
            for (int i = 0; i < shownReceiveCount; ++i)
                receiveNameBoxes[i].XsetValue (receiveNames[i]);

        const auto names = physical->XgetDanteTransmitChannelNames();
        const auto labels = physical->XgetDanteTransmitChannelLabels();
        const auto mutes = physical->XgetDanteTransmitChannelMuteStates();
        // All three transmit lists must cover the shown rows. If any list is short, no transmit
        // row is filled and the rows keep their earlier values.
        if (names.size() >= shownTransmitCount && labels.size() >= shownTransmitCount && mutes.size() >= shownTransmitCount)
            for (int i = 0; i < shownTransmitCount; ++i)
            {
                transmitLabelBoxes[i].XsetValue (labels[i]);
                transmitNameLabels[i].setText (names[i], juce::dontSendNotification);
                xsetMuteText (i, mutes[i]);
            }
    }

    // The height fits the longer column. For example, 8 receive and 4 transmit rows give 23 * 8 +
    // 115 = 299 pixels, which keeps the last row (y 256 to 276) inside the group boxes drawn down
    // to 289.
    setBounds (0, 0, getWidth(), 23 * juce::jmax (shownReceiveCount, shownTransmitCount) + 115);
    resized();
    repaint();
    // Registration comes last, after the rows are filled and laid out.
    if (device != nullptr)
        device->XaddDanteConnectionListener (this);
}

void XDanteDeviceSetupChannelScreen::XdeActivateScreen()
{
    if (XgetShownDevice() == nullptr)
        return;
    // The listener is removed from the device the screen was listening to before that device is
    // detached.
    if (auto* device = xlistenableDevice())
        device->XremoveDanteConnectionListener (this);
    xdetach();
}

void XDanteDeviceSetupChannelScreen::xmuteAll (bool mute)
{
    auto* physical = XgetShownPhysicalDevice();
    if (! XpassesDanteTest (physical))
        return;
    // Only the shown rows are changed. The mute texts update when the device reports each channel
    // through the output handler.
    for (int i = 0; i < shownTransmitCount; ++i)
        physical->XconfigSetDeviceTransmitChannelMute ((unsigned int) i, mute);
}

void XDanteDeviceSetupChannelScreen::buttonClicked (juce::Button* button)
{
    if (XgetShownDevice() == nullptr)
        return;
    if (button == &muteAllButton)
        return xmuteAll (true);
    if (button == &unmuteAllButton)
        return xmuteAll (false);
    for (int i = 0; i < shownTransmitCount; ++i)
    {
        if (button != &muteButtons[i])
            continue;
        auto* physical = XgetShownPhysicalDevice();
        if (! XpassesDanteTest (physical))
            return;
        // The new state is the inverse of the device's current mute list, not of the button text;
        // a row past the end of that list sends nothing.
        const auto mutes = physical->XgetDanteTransmitChannelMuteStates();
        if (i < mutes.size())
            physical->XconfigSetDeviceTransmitChannelMute ((unsigned int) i, ! mutes[i]);
        return;
    }
}

void XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler (int propertyID, juce::var& value)
{
    const auto text = value.toString();
    const bool receive = propertyID >= C_receiveNameBaseID && propertyID < C_receiveNameBaseID + C_maxChannels;
    const bool transmit = propertyID >= C_transmitLabelBaseID && propertyID < C_transmitLabelBaseID + C_maxChannels;
    // An ID outside both ranges is logged and dropped before any device check.
    if (! receive && ! transmit)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:"
                                       + juce::String (propertyID));
        return;
    }
    auto* physical = XgetShownPhysicalDevice();
    if (XgetShownDevice() == nullptr || ! XpassesDanteTest (physical))
        return;
    // The channel is the ID minus its range base; for example, the receive box at row index 5
    // (captioned 6) sends channel 5.
    if (receive)
        physical->XconfigSetDeviceReceiveChannelName ((unsigned int) (propertyID - C_receiveNameBaseID), text);
    else
        physical->XconfigSetDeviceTransmitChannelLabel ((unsigned int) (propertyID - C_transmitLabelBaseID), text);
}

XPhysicalDevice* XDanteDeviceSetupChannelScreen::xphysicalOf (XBaseDevice* device)
{
    return device != nullptr ? device->XgetMappedPhysicalDevice() : nullptr;
}

bool XDanteDeviceSetupChannelScreen::xacceptChannel (int channel, const char* handler)
{
    // Channels are checked against all rows, not just the shown ones, so a report for a hidden row
    // still updates that row's widgets.
    if (channel >= 0 && channel < C_maxChannels)
        return true;
    XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceSetupChannelScreen::") + handler
                                   + (channel < 0 ? ": channel number negative:" : ": channel number too large:")
                                   + juce::String (channel));
    return false;
}

void XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler (VelmarDanteConnectionChangeType type, XBaseDevice* device, int channel)
{
    if (device == nullptr || ! xacceptChannel (channel, "XdanteConnectionInputModifiedHandler"))
        return;
    // Only receive name changes have a widget here; other input change types are ignored.
    if (type != VELMAR_DANTE_RX_NAME && type != VELMAR_DANTE_RX_NAME_2)
        return;
    auto* physical = xphysicalOf (device);
    // A device without a mapped physical device clears the box.
    receiveNameBoxes[channel].XsetValue (physical != nullptr ? physical->XgetDanteReceiveChannelName (channel) : juce::String());
}

void XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler (VelmarDanteConnectionChangeType type, XBaseDevice* device, int channel)
{
    if (device == nullptr || ! xacceptChannel (channel, "XdanteConnectionOutputModifiedHandler"))
        return;
    auto* physical = xphysicalOf (device);
    switch (type)
    {
        case VELMAR_DANTE_TX_NAME:
        case VELMAR_DANTE_TX_NAME_2:
            transmitNameLabels[channel].setText (physical != nullptr ? physical->XgetDanteTransmitChannelName (channel) : juce::String(),
                                                 juce::dontSendNotification);
            break;
        case VELMAR_DANTE_TX_LABEL:
        case VELMAR_DANTE_TX_LABEL_2:
            transmitLabelBoxes[channel].XsetValue (physical != nullptr ? physical->XgetDanteTransmitChannelLabel (channel) : juce::String());
            break;
        case VELMAR_DANTE_TX_MUTE:
        case VELMAR_DANTE_TX_MUTE_2:
            // Without a physical device the row shows the muted text.
            xsetMuteText (channel, physical == nullptr || physical->XgetDanteTransmitChannelMuteState (channel));
            break;
        default:
            break;
    }
}

void XDanteDeviceSetupChannelScreen::paint (juce::Graphics& g)
{
    if (XgetShownDevice() == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    // The left group takes 40% of the width and the right group 60%. At a width of 800 that gives
    // d = 320, e = 480 and half = 160.
    const int d = (int) (0.4 * w);
    const int e = (int) (0.6 * w);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (10.0f, 10.0f, (float) (d - 20), (float) (h - 20), 5.0f, 1.0f);
    g.drawRoundedRectangle ((float) (d + 10), 10.0f, (float) (e - 20), (float) (h - 20), 5.0f, 1.0f);

    g.setFont (XscreenFont (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    const int half = (e - 160) / 2;
    g.drawText (XLabelText::get (286), 20, 10, d - 40, 20, juce::Justification::centred);
    g.drawText (XLabelText::get (287), d + 20, 10, e - 40, 20, juce::Justification::centred);
    g.drawText (XLabelText::get (114), 80, 75, d - 120, 20, juce::Justification::centred);
    g.drawText (XLabelText::get (114), d + 80, 75, half, 20, juce::Justification::centred);
    g.drawText (XLabelText::get (112), d + half + 100, 75, half, 20, juce::Justification::centred);
    for (int i = 0; i < shownReceiveCount; ++i)
        g.drawText (XLabelText::get (284) + juce::String (i + 1), 20, 95 + 23 * i, 60, 20, juce::Justification::centredRight);
    for (int i = 0; i < shownTransmitCount; ++i)
        g.drawText (XLabelText::get (285) + juce::String (i + 1), d + 20, 95 + 23 * i, 60, 20, juce::Justification::centredRight);
}

void XDanteDeviceSetupChannelScreen::resized()
{
    const int w = getWidth();
    const int d = (int) (0.4 * w);
    const int e = (int) (0.6 * w);
    // This uses the same arithmetic as paint, so the widgets line up under the headers. At a width
    // of 800, a transmit row runs name 410 to 570, label 580 to 740 and mute button 740 to 780.
    const int half = (e - 160) / 2;
    for (int i = 0; i < shownReceiveCount; ++i)
        receiveNameBoxes[i].XsetSizeAndPosition (90, 95 + 23 * i, d - 120, 20);
    for (int i = 0; i < shownTransmitCount; ++i)
    {
        const int y = 95 + 23 * i;
        transmitNameLabels[i].setBounds (d + 90, y, half, 20);
        transmitLabelBoxes[i].XsetSizeAndPosition (d + half + 100, y, half, 20);
        muteButtons[i].setBounds (w - 60, y, 40, 20);
    }
    // The bulk buttons sit at the top right, above the column headers at y 75.
    muteAllButton.setBounds (w - 120, 30, 100, 20);
    unmuteAllButton.setBounds (w - 120, 50, 100, 20);
}
