/*
 * Keeps a setup screen attached to at most one physical device: it registers as the device's
 * change and on-line-status listener while attached, and removes both registrations on detach.
 * Detach runs on deactivation, on destruction, on a null activation and when the attached device
 * reports that it was destroyed. Each status event only repaints.
 */
#include "dialogs/XDeviceSetupScreen.h"
#include "live/XPhysicalDevice.h"
#include "foundation/XLogger.h"

XDeviceSetupScreen::~XDeviceSetupScreen()
{
    // Detaching here removes the screen from the device's listener lists before the screen is
    // freed.
    xdetach();
}

void XDeviceSetupScreen::xdetach()
{
    // Safe to call twice; the second call finds no device and does nothing.
    if (physicalDevice == nullptr)
        return;
    physicalDevice->removeChangeListener (this);
    physicalDevice->XremoveOnlineStatusChangedListener (this);
    physicalDevice = nullptr;
}

void XDeviceSetupScreen::XactivateScreen (XPhysicalDevice* device)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceSetupScreen::XactivateScreen: Null physical device. Screen left detached.");
        xdetach();
        return;
    }
    // Goes through the virtual deactivate so a derived screen's own teardown runs before the new
    // device is attached.
    if (physicalDevice != nullptr)
        XdeActivateScreen();
    physicalDevice = device;
    physicalDevice->addChangeListener (this);
    physicalDevice->XaddOnlineStatusChangedListener (this);
}

void XDeviceSetupScreen::XdeActivateScreen()
{
    xdetach();
}

void XDeviceSetupScreen::XdeviceOnlineStatusChangedHandler (XComponent*, bool)
{
    JUCE_ASSERT_MESSAGE_THREAD
    repaint();
}

void XDeviceSetupScreen::XdeviceStatusFlagChangedHandler (XComponent*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    repaint();
}

void XDeviceSetupScreen::XdeviceLocalStatusFlagChangedHandler (XComponent*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    repaint();
}

void XDeviceSetupScreen::XdeviceNetworkTestResultChangedHandler (XComponent*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    repaint();
}

void XDeviceSetupScreen::XdeviceDestroyedHandler (XComponent* device)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (device != nullptr && device == static_cast<XComponent*> (physicalDevice))
        XdeActivateScreen();
}
