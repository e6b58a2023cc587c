#include "dialogs/XIP232DeviceSetupDialog.h"
#include "dialogs/XIP232DeviceSetupGeneralScreen.h"
#include "dialogs/XIP232DeviceSetupNetworkScreen.h"
#include "dialogs/XIP232DeviceSetupSerialScreen.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "gui/XGUIConstant.h"
#include "gui/XModalDialog.h"
#include "localisation/XTextTables.h"

XIP232DeviceSetupDialog* XIP232DeviceSetupDialog::C_Singleton = nullptr;
XIP232DeviceSetupGeneralScreen* XIP232DeviceSetupDialog::C_generalScreen = nullptr;
XIP232DeviceSetupNetworkScreen* XIP232DeviceSetupDialog::C_networkScreen = nullptr;
XIP232DeviceSetupSerialScreen* XIP232DeviceSetupDialog::C_serialScreen = nullptr;
XScrollWindow* XIP232DeviceSetupDialog::C_generalScroll = nullptr;
XScrollWindow* XIP232DeviceSetupDialog::C_networkScroll = nullptr;
XScrollWindow* XIP232DeviceSetupDialog::C_serialScroll = nullptr;

namespace bridgeDialog
{
    constexpr int C_tabLabelRows[XIP232DeviceSetupDialog::C_numScreens] = { 214, 215, 605 };
    constexpr int C_doneLabelRow = 219;
    constexpr int C_titleLabelRow = 216;
    constexpr int C_narrowestScreen = 480;

    // Makes the screen, stores it, and puts it in a new scroll window that owns it.
    template <typename Screen>
    void xmakeTab (Screen*& screen, XScrollWindow*& scroll)
    {
        screen = new Screen();
        scroll = new XScrollWindow();
        scroll->setViewedComponent (screen, true);
    }

    // Deletes the screen, then its scroll window, and clears both statics.
    template <typename Screen>
    void xdeleteTab (Screen*& screen, XScrollWindow*& scroll)
    {
        delete screen;
        screen = nullptr;
        delete scroll;
        scroll = nullptr;
    }
}

XIP232DeviceSetupDialog::XIP232DeviceSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    bridgeDialog::xmakeTab (C_generalScreen, C_generalScroll);
    bridgeDialog::xmakeTab (C_networkScreen, C_networkScroll);
    bridgeDialog::xmakeTab (C_serialScreen, C_serialScroll);

    doneButton.setButtonText (XLabelText::get (bridgeDialog::C_doneLabelRow));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    // The tabs do not own their scroll windows: the destructor deletes them in its own order.
    for (int i = 0; i < C_numScreens; ++i)
        addTab (XLabelText::get (bridgeDialog::C_tabLabelRows[i]), XGUIConstant::C_dialogScreenBackgroundColour, xgetScroll (i), false);

    setTabBarDepth (25);
    setBounds (0, 0, 600, 500);
}

XIP232DeviceSetupDialog::~XIP232DeviceSetupDialog()
{
    xbindDevice (nullptr);
    clearTabs();
    bridgeDialog::xdeleteTab (C_generalScreen, C_generalScroll);
    bridgeDialog::xdeleteTab (C_networkScreen, C_networkScroll);
    bridgeDialog::xdeleteTab (C_serialScreen, C_serialScroll);
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XIP232DeviceSetupDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XDeviceSetupScreen* XIP232DeviceSetupDialog::XgetScreen (int index)
{
    switch (index)
    {
        case 0: return C_generalScreen;
        case 1: return C_networkScreen;
        case 2: return C_serialScreen;
        default: return nullptr;
    }
}

XScrollWindow* XIP232DeviceSetupDialog::xgetScroll (int index)
{
    switch (index)
    {
        case 0: return C_generalScroll;
        case 1: return C_networkScroll;
        case 2: return C_serialScroll;
        default: return nullptr;
    }
}

void XIP232DeviceSetupDialog::xbindDevice (XPhysicalDevice* device)
{
    if (physicalDevice == device)
        return;
    if (physicalDevice != nullptr)
        physicalDevice->XremoveOnlineStatusChangedListener (&deviceWatch);
    physicalDevice = device;
    if (physicalDevice != nullptr)
        physicalDevice->XaddOnlineStatusChangedListener (&deviceWatch);
}

void XIP232DeviceSetupDialog::XsetPhysicalDevice (XPhysicalDevice* device)
{
    if (dynamic_cast<XIP232PhysicalDevice*> (device) == nullptr)
        device = nullptr;
    // The screen attached by an earlier opening (closed without "Done") lets go first.
    if (auto* previous = XgetScreen (screenIndex))
        previous->XdeActivateScreen();
    screenIndex = -1;
    xbindDevice (device);
    if (device == nullptr)
        return;
    screenIndex = getCurrentTabIndex();
    if (auto* screen = XgetScreen (screenIndex))
        screen->XactivateScreen (device);
}

void XIP232DeviceSetupDialog::XopenDialog (XPhysicalDevice* device)
{
    if (C_Singleton == nullptr)
        C_Singleton = new XIP232DeviceSetupDialog();
    C_Singleton->XsetPhysicalDevice (device);
    XModalDialog::XdisplayModalDialog (C_Singleton, XLabelText::get (bridgeDialog::C_titleLabelRow), true, false, 0);
}

void XIP232DeviceSetupDialog::DeviceWatch::XdeviceDestroyedHandler (XComponent* device)
{
    if (device == nullptr || device != static_cast<XComponent*> (dialog.physicalDevice))
        return;
    if (auto* screen = XgetScreen (dialog.screenIndex))
        screen->XdeActivateScreen();
    dialog.screenIndex = -1;
    dialog.physicalDevice = nullptr;   // the device is going: its list no longer matters
}

void XIP232DeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (physicalDevice == nullptr)
        return;
    if (auto* screen = XgetScreen (screenIndex))
        screen->XdeActivateScreen();
    screenIndex = newCurrentTabIndex;
    if (auto* screen = XgetScreen (screenIndex))
        screen->XactivateScreen (physicalDevice);
}

void XIP232DeviceSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XIP232DeviceSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);
    const int screenWidth = w - 4 >= 500 ? w - 24 : bridgeDialog::C_narrowestScreen;
    for (int i = 0; i < C_numScreens; ++i)
    {
        if (auto* scroll = xgetScroll (i))
            scroll->setSize (w - 4, h - 79);
        if (auto* screen = XgetScreen (i))
            screen->setSize (screenWidth, screen->getHeight());
    }
}

void XIP232DeviceSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();
    screenIndex = -1;
    xbindDevice (nullptr);
    XreportDialogButton (*this, 0);
}
