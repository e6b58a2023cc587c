/*
 * Shows a newer-family DSP processor's resource figures in eight labels and draws their group
 * boxes and captions around them. Activation attaches through the base screen and, when the device
 * is of that DSP kind and on-line, asks its proxy for a pooled resource read. The labels are
 * filled from the identity the proxy holds, both at activation and on each status-flag event,
 * which is how a finished read reaches the screen. Any other device kind gets hidden labels and
 * one red notice.
 */
#include "dialogs/XDeviceSetupResourceScreen.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "localisation/XTextTables.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"

XDeviceSetupResourceScreen::XDeviceSetupResourceScreen()
{
    // Each label starts at "0" on the disabled field colour; they stay that way until a read fills
    // them.
    for (auto& label : figureLabels)
    {
        label.setText ("0", juce::dontSendNotification);
        label.setColour (juce::Label::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
        addAndMakeVisible (label);
    }
}

// The figures exist only for this one DSP device kind; every other check in the screen goes
// through this test.
bool XDeviceSetupResourceScreen::xshowsFigures() const
{
    return dynamic_cast<XOrvaneDSPPhysicalDevice*> (physicalDevice) != nullptr;
}

void XDeviceSetupResourceScreen::XactivateScreen (XPhysicalDevice* device)
{
    // The base call must come first: it sets physicalDevice, which the test below and the update
    // read.
    XDeviceSetupScreen::XactivateScreen (device);
    const bool figures = xshowsFigures();
    if (figures)
    {
        auto* proxy = physicalDevice->XgetDeviceProxy();
        // The proxy's own on-line status is used when there is a proxy; the device's status is
        // used only when there is none.
        const bool online = proxy != nullptr ? proxy->XgetProxyOnlineStatus() : physicalDevice->XgetOnlineStatus();
        if (auto* dspProxy = dynamic_cast<XOrvaneDSPDeviceProxy*> (proxy); dspProxy != nullptr && online)
            dspProxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_READ_RESOURCE_INFO);
    }
    for (auto& label : figureLabels)
        label.setVisible (figures);
    xupdateResourceUsage();
    // The height is fixed at 310 and the current width is kept; the lowest group box ends at 270.
    setBounds (0, 0, getWidth(), 310);
}

void XDeviceSetupResourceScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupResourceScreen::XdeviceStatusFlagChangedHandler (XComponent*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    xupdateResourceUsage();
    repaint();
}

void XDeviceSetupResourceScreen::xupdateResourceUsage()
{
    if (! xshowsFigures())
        return;
    // Zero-filled, so the labels show 0 (and "0C" for temperature) when there is no DSP proxy or
    // its identity is of another kind.
    juce::int32 usage[XOrvaneDeviceID::RESOURCE_COUNT] {};
    if (auto* proxy = dynamic_cast<XOrvaneDSPDeviceProxy*> (physicalDevice->XgetDeviceProxy()))
        proxy->XwithDeviceID ([&usage] (XDeviceID* identity)
        {
            if (auto* orvane = dynamic_cast<XOrvaneDeviceID*> (identity))
                std::copy (std::begin (orvane->resourceUsage), std::end (orvane->resourceUsage), usage);
            return 0;
        });

    // Each pair maps a label to its slot in the identity's usage array; the two enums are in
    // different orders, so the mapping cannot be a plain index copy.
    const std::pair<Figure, int> figures[] {
        { C_dataCore1, XOrvaneDeviceID::RESOURCE_DMDA_CORE1 },     { C_dataCore2, XOrvaneDeviceID::RESOURCE_DMDA_CORE2 },
        { C_programCore1, XOrvaneDeviceID::RESOURCE_PMDA_CORE1 },  { C_programCore2, XOrvaneDeviceID::RESOURCE_PMDA_CORE2 },
        { C_externalCore1, XOrvaneDeviceID::RESOURCE_EXTMEM_CORE1 }, { C_externalCore2, XOrvaneDeviceID::RESOURCE_EXTMEM_CORE2 },
        { C_temperature, XOrvaneDeviceID::RESOURCE_CPU_TEMPERATURE }, { C_dspErrors, XOrvaneDeviceID::RESOURCE_DSP_WRITE_ERRORS },
    };
    // Only the temperature gets a unit suffix: a reading of 45 shows as "45C".
    for (auto& [label, index] : figures)
        figureLabels[label].setText (juce::String (usage[index]) + (label == C_temperature ? "C" : ""), juce::dontSendNotification);
}

void XDeviceSetupResourceScreen::resized()
{
    // The second core's column starts halfway between x 245 and the right edge; at width 645 that
    // is 245 + 400 / 2 = 445.
    const int xb = xsecondColumn();
    const std::tuple<Figure, int, int> places[] {
        { C_temperature, 245, 30 },   { C_dspErrors, 245, 95 },
        { C_dataCore1, 245, 185 },    { C_dataCore2, xb, 185 },
        { C_programCore1, 245, 210 }, { C_programCore2, xb, 210 },
        { C_externalCore1, 245, 235 }, { C_externalCore2, xb, 235 },
    };
    // Every label is 100 by 18 and sits on the same row as its caption in paint.
    for (auto& [label, x, y] : places)
        figureLabels[label].setBounds (x, y, 100, 18);
}

void XDeviceSetupResourceScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // Heights are clamped to between 0.1 and 10000 before a font is built from them.
    const auto font = [] (float height) { return juce::Font (juce::jlimit (0.1f, 10000.0f, height)); };
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    // A device of another kind gets only the red notice, and the labels were hidden at activation.
    if (! xshowsFigures())
    {
        g.setColour (juce::Colours::red);
        g.setFont (font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (XLabelText::get (807), 55, 22, 400, 15, juce::Justification::centredLeft, true);
        return;
    }

    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    // The three group boxes are inset 50 from each side, so at width 645 each box is 545 wide.
    g.drawRoundedRectangle (juce::Rectangle<float> (50.0f, 10.0f, (float) (w - 100), 55.0f), 5.0f, 1.0f);
    g.drawRoundedRectangle (juce::Rectangle<float> (50.0f, 75.0f, (float) (w - 100), 55.0f), 5.0f, 1.0f);
    g.drawRoundedRectangle (juce::Rectangle<float> (50.0f, 140.0f, (float) (w - 100), 130.0f), 5.0f, 1.0f);

    g.setFont (font (XLookAndFeel::C_fontSizeMedium));
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText (XLabelText::get (802), 55, 10, 400, 15, juce::Justification::centredLeft, true);
    g.drawText (XLabelText::get (803), 55, 75, 400, 15, juce::Justification::centredLeft, true);
    g.drawText (XLabelText::get (102), 55, 140, 400, 15, juce::Justification::centredLeft, true);

    g.setFont (font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    const int xb = xsecondColumn();
    g.drawText (XLabelText::get (797), 75, 30, 120, 20, juce::Justification::centredLeft, true);
    g.drawText (XLabelText::get (801), 75, 95, 120, 20, juce::Justification::centredLeft, true);
    // The core captions sit above the label columns at x 245 and at the second-column edge.
    g.drawText ("Core 1", 245, 160, 120, 20, juce::Justification::centredLeft, true);
    g.drawText ("Core 2", xb, 160, 120, 20, juce::Justification::centredLeft, true);
    g.drawText (XLabelText::get (798), 75, 185, 120, 20, juce::Justification::centredLeft, true);
    g.drawText (XLabelText::get (799), 75, 210, 120, 20, juce::Justification::centredLeft, true);
    g.drawText (XLabelText::get (800), 75, 235, 120, 20, juce::Justification::centredLeft, true);
}
