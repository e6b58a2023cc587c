/*
 * Serves as the base of the Dante device setup tabs: it holds the shown device and gives the tabs
 * shared drawing helpers. xattach subscribes to the device's change and destroyed notifications,
 * and xdetach unsubscribes and forgets the device. When the shown device is destroyed, the tab
 * deactivates itself and detaches.
 */
#include "dialogs/XDanteDeviceSetupScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XPhysicalDevice.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"

XDanteDeviceSetupScreen::~XDanteDeviceSetupScreen()
{
    xdetach();
}

void XDanteDeviceSetupScreen::XcomponentDestroyedHandler (XBaseObject* component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (component == nullptr || component != static_cast<XBaseObject*> (shownDevice))
        return;
    // deviceDying is true only while XdeActivateScreen runs for a dying device. The second xdetach
    // returns at once if the tab has already detached.
    deviceDying = true;
    XdeActivateScreen();
    xdetach();
    deviceDying = false;
}

XPhysicalDevice* XDanteDeviceSetupScreen::XgetShownPhysicalDevice() const
{
    auto* device = xlistenableDevice();
    // No shown device gives no physical device.
    return device != nullptr ? device->XgetMappedPhysicalDevice() : nullptr;
}

bool XDanteDeviceSetupScreen::XpassesDanteTest (XPhysicalDevice* device)
{
    return XBaseDevice::XisDanteCapable (device);
}

void XDanteDeviceSetupScreen::xattach (XDanteConnectionDetailDevice* device)
{
    // Any previously shown device is not unhooked here, so callers deactivate it first.
    shownDevice = device;
    if (device == nullptr)
        return;
    device->XaddComponentDestroyedListener (this);
    device->addChangeListener (this);
}

void XDanteDeviceSetupScreen::xdetach()
{
    if (shownDevice == nullptr)
        return;
    shownDevice->removeChangeListener (this);
    shownDevice->XremoveComponentDestroyedListener (this);
    shownDevice = nullptr;
}

void XDanteDeviceSetupScreen::XdrawSection (juce::Graphics& g, int y, int width, int height, const juce::String& title)
{
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    // The box is inset 50 px from both sides.
    g.drawRoundedRectangle (50.0f, (float) y, (float) (width - 100), (float) height, 5.0f, 1.0f);
    g.setFont (XscreenFont (XLookAndFeel::C_fontSizeMedium));
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText (title, 55, y + 2, 400, 15, juce::Justification::centredLeft);
}

void XDanteDeviceSetupScreen::XdrawCaption (juce::Graphics& g, const juce::String& text, int y)
{
    g.setFont (XscreenFont (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (text, 75, y, 120, 20, juce::Justification::centredLeft);
}

void XDanteDeviceSetupScreen::XsetFieldEnabled (juce::TextEditor& editor, bool enabled)
{
    editor.setEnabled (enabled);
    editor.setColour (juce::TextEditor::backgroundColourId,
                      enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
}

juce::Font XDanteDeviceSetupScreen::XscreenFont (float size)
{
    // The look and feel sets the sizes; before that a usable height all the same.
    return juce::Font (size > 0.0f ? size : 14.0f);
}
