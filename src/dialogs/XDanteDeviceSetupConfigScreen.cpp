/*
 * Builds the configuration tab for one Dante device and sends the user's choices to its physical
 * device. XactivateScreen attaches the device, stacks the rate, clock and latency sections from
 * the top, fills the boxes and toggles from the device, and registers for detail updates.
 * XdeActivateScreen undoes the listener registrations. Box choices go out through comboBoxChanged
 * and toggle choices through buttonClicked. XdanteDeviceDetailUpdatedHandler refreshes the clock
 * and latency controls with listeners off, so a refresh is never sent back to the device as a
 * choice. The rate and encoding lists are kept as members because a box item id indexes into them.
 */
#include "dialogs/XDanteDeviceSetupConfigScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XPhysicalDevice.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

// The values must stay ascending: XlatencyChoice picks the first one at or above the device's
// latency.
const int XDanteDeviceSetupConfigScreen::C_latencies[C_numLatencies] = { 150, 250, 500, 1000, 2000, 5000 };

namespace
{
    constexpr juce::uint64 C_raw32Encoding = 0x1300;
    constexpr int C_syncClockState = 6;
    constexpr int C_goodServoState = 3;
    // Used as the minimum when the device reports 0. It disables the 150 toggle and leaves 250 and
    // above enabled.
    constexpr juce::uint64 C_defaultMinimumLatency = 200;
    // One label text row per latency toggle, in the same order as C_latencies.
    const int C_latencyLabelRows[XDanteDeviceSetupConfigScreen::C_numLatencies] = { 366, 367, 368, 369, 370, 371 };
}

XDanteDeviceSetupConfigScreen::XDanteDeviceSetupConfigScreen()
{
    // The boxes keep their listeners for the screen's whole life. comboBoxChanged ignores any call
    // made while no device is shown.
    samplingRateBox.addListener (this);
    encodingBox.addListener (this);
    preferredMasterToggle.setButtonText (XLabelText::get (361));
    for (int i = 0; i < C_numLatencies; ++i)
    {
        latencyToggles[i].setButtonText (XLabelText::get (C_latencyLabelRows[i]));
        // The toggles share one radio group, so setting one on turns the others off.
        // xsetLatencyToggles relies on this to show a single choice.
        latencyToggles[i].setRadioGroupId (C_latencyRadioGroup);
    }
}

XDanteDeviceSetupConfigScreen::~XDanteDeviceSetupConfigScreen()
{
    // Removes this screen as a detail listener before its members are destroyed.
    XdeActivateScreen();
}

juce::String XDanteDeviceSetupConfigScreen::XencodingText (juce::uint64 encoding)
{
    // For example, 0x1300 gives "RAW 32" and 24 gives "PCM24".
    return encoding == C_raw32Encoding ? juce::String ("RAW 32") : "PCM" + juce::String (encoding);
}

// The loop stops before the last index, so any latency above 2000 maps to the last choice. Trace:
// 400 fails 150 and 250 and passes 500, giving 2; 0 gives 0; 6000 gives 5.
int XDanteDeviceSetupConfigScreen::XlatencyChoice (juce::uint64 latency)
{
    for (int i = 0; i < C_numLatencies - 1; ++i)
        if (latency <= (juce::uint64) C_latencies[i])
            return i;
    return C_numLatencies - 1;
}

// Item ids are index + 1 because JUCE treats id 0 as "nothing selected". comboBoxChanged maps an
// id back with id - 1. A current value that is not listed leaves nothing selected.
void XDanteDeviceSetupConfigScreen::xfillBox (juce::ComboBox& box, const juce::Array<juce::uint64>& values, juce::uint64 current,
                                              const std::function<juce::String (juce::uint64)>& text,
                                              const juce::String& unsupported)
{
    // Clearing and selecting without notification keeps a refill from reaching comboBoxChanged and
    // being resent to the device.
    box.clear (juce::dontSendNotification);
    if (values.isEmpty())
    {
        // With no listed values, one placeholder item shows the current value, or the unsupported
        // text when the current value is 0. Its id is larger than any list size, so
        // comboBoxChanged ignores it.
        box.addItem (current != 0 ? text (current) : unsupported, C_unlistedItemID);
        box.setSelectedId (C_unlistedItemID, juce::dontSendNotification);
        return;
    }
    for (int i = 0; i < values.size(); ++i)
        box.addItem (text (values[i]), i + 1);
    const int match = values.indexOf (current);
    if (match >= 0)
        box.setSelectedId (match + 1, juce::dontSendNotification);
}

void XDanteDeviceSetupConfigScreen::xsetLatencyToggles()
{
    auto* physical = XgetShownPhysicalDevice();
    const juce::uint64 current = physical != nullptr ? physical->XgetDanteDeviceUnicastLatency() : 0;
    juce::uint64 minimum = physical != nullptr ? physical->XgetDanteDeviceLatencyMin() : 0;
    if (minimum == 0)
        minimum = C_defaultMinimumLatency;
    // Example: current 400 and minimum 250 check the 500 toggle, disable 150 and enable 250 and
    // above. With no physical device, the current value is 0 and the first toggle is checked.
    latencyToggles[XlatencyChoice (current)].setToggleState (true, juce::dontSendNotification);
    for (int i = 0; i < C_numLatencies; ++i)
        latencyToggles[i].setEnabled ((juce::uint64) C_latencies[i] >= minimum);
}

// The standalone flag is not used here. All three sections depend only on whether a device is
// given. Trace with a device: rate at 10, clock at 100, latency at 215, height 380. Without a
// device, only the height of 10 is set.
void XDanteDeviceSetupConfigScreen::XactivateScreen (XDanteConnectionDetailDevice* device, bool)
{
    if (XgetShownDevice() != nullptr)
        XdeActivateScreen();
    xattach (device);
    auto* physical = XgetShownPhysicalDevice();

    rateSection = clockSection = latencySection = device != nullptr;
    interfaceCount = physical != nullptr ? physical->XgetDanteNumOfInterface() : 0;

    int y = 10;
    if (rateSection)
    {
        // Kept so that comboBoxChanged can turn a selected item id back into a value.
        samplingRates = physical != nullptr ? physical->XgetDanteDeviceAvailableSRate() : XDanteDeviceProxy::C_emptyAvailableList;
        xfillBox (samplingRateBox, samplingRates, physical != nullptr ? physical->XgetDanteDeviceSRate() : 0,
                  [] (juce::uint64 v) { return juce::String (v); }, XLiteral::get (106));
        encodings = physical != nullptr ? physical->XgetDanteDeviceAvailabeEnc() : XDanteDeviceProxy::C_emptyAvailableList;
        xfillBox (encodingBox, encodings, physical != nullptr ? physical->XgetDanteDeviceEnc() : 0,
                  [] (juce::uint64 v) { return XencodingText (v); }, XLiteral::get (107));
        addAndMakeVisible (samplingRateBox);
        addAndMakeVisible (encodingBox);
        rateY = 10;
        y = 100;
    }
    if (clockSection)
    {
        clockY = y;
        addAndMakeVisible (preferredMasterToggle);
        preferredMasterToggle.setToggleState (physical != nullptr && physical->XgetDanteDeviceClockPreferredMaster(),
                                              juce::dontSendNotification);
        preferredMasterToggle.addListener (this);
        y += 115;
    }
    if (latencySection)
    {
        latencyY = y;
        for (auto& toggle : latencyToggles)
            addAndMakeVisible (toggle);
        xsetLatencyToggles();
        for (auto& toggle : latencyToggles)
            toggle.addListener (this);
        y += 165;
    }
    // The height follows the shown sections; the width stays as it is.
    setBounds (0, 0, getWidth(), y);
    resized();
    repaint();
    // Registration comes after the sections and controls are set, so the update handler finds them
    // ready.
    if (device != nullptr)
        device->XaddDanteDetailListener (this);
}

void XDanteDeviceSetupConfigScreen::XdeActivateScreen()
{
    // Returning early makes a second call harmless, for example when the destructor runs after an
    // explicit deactivation.
    if (XgetShownDevice() == nullptr)
        return;
    // xlistenableDevice may give null; only a returned device has this listener removed.
    if (auto* device = xlistenableDevice())
        device->XremoveDanteDetailListener (this);
    if (clockSection)
        preferredMasterToggle.removeListener (this);
    xdetach();
}

// Only the preferred-master toggle and the latency toggles are refreshed; the rate and encoding
// boxes keep their items.
void XDanteDeviceSetupConfigScreen::XdanteDeviceDetailUpdatedHandler()
{
    if (XgetShownDevice() == nullptr)
        return;
    auto* physical = XgetShownPhysicalDevice();
    // The listener is taken off around the set, on top of dontSendNotification, so the device's
    // own value is not sent back as a user choice.
    preferredMasterToggle.removeListener (this);
    preferredMasterToggle.setToggleState (physical != nullptr && physical->XgetDanteDeviceClockPreferredMaster(),
                                          juce::dontSendNotification);
    preferredMasterToggle.addListener (this);
    for (auto& toggle : latencyToggles)
        toggle.removeListener (this);
    xsetLatencyToggles();
    for (auto& toggle : latencyToggles)
        toggle.addListener (this);
    repaint();
}

void XDanteDeviceSetupConfigScreen::buttonClicked (juce::Button* button)
{
    if (XgetShownDevice() == nullptr)
        return;
    auto* physical = XgetShownPhysicalDevice();
    // Nothing is sent unless XpassesDanteTest accepts the physical device.
    if (! XpassesDanteTest (physical))
        return;
    if (button == &preferredMasterToggle)
    {
        physical->XconfigDeviceClockingPerferredMaster (preferredMasterToggle.getToggleState());
        return;
    }
    // A radio click also reports the toggle that turned off. Only the toggle that turned on sends,
    // with the device's current FPP value unchanged.
    for (int i = 0; i < C_numLatencies; ++i)
        if (button == &latencyToggles[i] && latencyToggles[i].getToggleState())
            physical->XconfigDeviceUnicastPerformance ((juce::uint64) C_latencies[i], physical->XgetDanteDeviceLatencyFPP());
}

void XDanteDeviceSetupConfigScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (XgetShownDevice() == nullptr)
        return;
    const bool rate = box == &samplingRateBox;
    if (! rate && box != &encodingBox)
        return;
    const auto& values = rate ? samplingRates : encodings;
    const int id = box->getSelectedId();
    // This rejects 0 (nothing selected) and the placeholder id, both of which lie outside 1..size.
    if (id < 1 || id > values.size())
        return;
    auto* physical = XgetShownPhysicalDevice();
    if (physical == nullptr)
        return;
    const auto value = values[id - 1];
    // A value equal to the device's current one is not resent.
    if (value == (rate ? physical->XgetDanteDeviceSRate() : physical->XgetDanteDeviceEnc()) || ! XpassesDanteTest (physical))
        return;
    if (rate)
        physical->XconfigDeviceSamplingRate (value);
    else
        physical->XconfigDeviceEncodingFormat (value);
}

bool XDanteDeviceSetupConfigScreen::XisSynchronised() const
{
    auto* physical = XgetShownPhysicalDevice();
    if (physical == nullptr)
        return false;
    // Only the first two interfaces are checked, and never more than interfaceCount. With one
    // interface, only interface 0 counts.
    for (int i = 0; i < interfaceCount && i < 2; ++i)
        if (physical->XgetDanteDeviceClockState (i) == C_syncClockState)
            return true;
    return false;
}

juce::String XDanteDeviceSetupConfigScreen::XclockStateText() const
{
    if (XisSynchronised())
        return "SYNC";
    auto* physical = XgetShownPhysicalDevice();
    // Not in sync: shows the servo state name, or an empty text when there is no physical device.
    return physical != nullptr ? physical->XgetDanteDeviceClockServoStateName() : juce::String();
}

juce::String XDanteDeviceSetupConfigScreen::XclockInterfaceText() const
{
    auto* physical = XgetShownPhysicalDevice();
    // With no interfaces this falls back to the single state line. One interface gives "Primary:
    // …", and two or more add "Secondary: …".
    if (physical == nullptr || interfaceCount <= 0)
        return XclockStateText();
    auto text = "Primary: " + physical->XgetDanteDeviceClockStateName (0);
    if (interfaceCount >= 2)
        text << "    Secondary: " << physical->XgetDanteDeviceClockStateName (1);
    return text;
}

void XDanteDeviceSetupConfigScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    if (rateSection)
    {
        XdrawSection (g, rateY, w, 80, XLabelText::get (197));
        XdrawCaption (g, XLabelText::get (200), rateY + 20);
        XdrawCaption (g, XLabelText::get (201), rateY + 45);
    }
    if (clockSection)
    {
        XdrawSection (g, clockY, w, 105, XLabelText::get (365));
        XdrawCaption (g, XLabelText::get (359), clockY + 20);
        XdrawCaption (g, XLabelText::get (360), clockY + 70);
    }
    if (latencySection)
    {
        XdrawSection (g, latencyY, w, 155, XLabelText::get (364));
        XdrawCaption (g, XLabelText::get (202), latencyY + 20);
    }
    // Section frames are drawn from the flags, but the live clock values only while a device is
    // shown.
    if (XgetShownDevice() != nullptr && clockSection)
    {
        auto* physical = XgetShownPhysicalDevice();
        // The indicator is lime when in sync or when the servo state is 3, and yellow otherwise.
        const bool good = XisSynchronised() || (physical != nullptr && physical->XgetDanteDeviceClockServoState() == C_goodServoState);
        g.setFont (XscreenFont (XLookAndFeel::C_fontSizeLarge));
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        g.drawText (XclockStateText(), 215, clockY + 20, w - 265, 20, juce::Justification::centredLeft);
        g.drawText (XclockInterfaceText(), 195, clockY + 45, w - 265, 20, juce::Justification::centredLeft);
        g.setColour (good ? juce::Colours::lime : juce::Colours::yellow);
        g.fillRoundedRectangle (195.0f, (float) (clockY + 23), 15.0f, 15.0f, 5.0f);
    }
}

void XDanteDeviceSetupConfigScreen::resized()
{
    // Controls start at x 195 and leave 70 px on the right. Example: width 600 gives a width of
    // 335.
    const int a = getWidth() - 265;
    if (rateSection)
    {
        samplingRateBox.setBounds (195, rateY + 20, a, 20);
        encodingBox.setBounds (195, rateY + 45, a, 20);
    }
    if (clockSection)
        preferredMasterToggle.setBounds (195, clockY + 70, a, 20);
    if (latencySection)
    {
        // Six rows, 20 px apart from latencyY + 20 to latencyY + 120, fitting the 155 px section
        // drawn in paint.
        for (int k = 0; k < 5; ++k)
            latencyToggles[k].setBounds (195, latencyY + 20 + 20 * k, a, 20);
        latencyToggles[5].setBounds (195, latencyY + 120, a, 20);
    }
}
