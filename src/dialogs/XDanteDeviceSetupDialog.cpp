#include "dialogs/XDanteDeviceSetupDialog.h"
#include "dialogs/XDanteDeviceSetupGeneralScreen.h"
#include "dialogs/XDanteDeviceSetupNetworkScreen.h"
#include "dialogs/XDanteDeviceSetupConfigScreen.h"
#include "dialogs/XDanteDeviceSetupChannelScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XPhysicalDevice.h"
#include "gui/XGUIConstant.h"
#include "gui/XModalDialog.h"
#include "localisation/XTextTables.h"

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::C_Singleton = nullptr;
XDanteDeviceSetupGeneralScreen* XDanteDeviceSetupDialog::C_generalScreen = nullptr;
XScrollWindow* XDanteDeviceSetupDialog::C_generalScroll = nullptr;
XDanteDeviceSetupNetworkScreen* XDanteDeviceSetupDialog::C_networkScreen = nullptr;
XScrollWindow* XDanteDeviceSetupDialog::C_networkScroll = nullptr;
XDanteDeviceSetupConfigScreen* XDanteDeviceSetupDialog::C_configScreen = nullptr;
XScrollWindow* XDanteDeviceSetupDialog::C_configScroll = nullptr;
XDanteDeviceSetupChannelScreen* XDanteDeviceSetupDialog::C_channelScreen = nullptr;
XScrollWindow* XDanteDeviceSetupDialog::C_channelScroll = nullptr;

namespace
{
    constexpr int C_danteTabLabelRows[XDanteDeviceSetupDialog::C_numScreens] = { 186, 187, 354, 190 };
    constexpr int C_danteDoneLabelRow = 219;
    constexpr int C_danteTitleLabelRow = 185;
    constexpr int C_danteNarrowestScreen = 480;
    constexpr VelmarObjectID C_detailDeviceID = 702000;

    template <typename Screen>
    void xmakeDanteTab (Screen*& screen, XScrollWindow*& scroll)
    {
        screen = new Screen();
        scroll = new XScrollWindow();
        scroll->setViewedComponent (screen, true);
    }

    // The screen goes before its scroll window, so the viewport never deletes it.
    template <typename Screen>
    void xdeleteDanteTab (Screen*& screen, XScrollWindow*& scroll)
    {
        delete screen;
        screen = nullptr;
        delete scroll;
        scroll = nullptr;
    }
}

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XDanteDeviceSetupDialog();
    return C_Singleton;
}

void XDanteDeviceSetupDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XDanteDeviceSetupDialog::XDanteDeviceSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    xmakeDanteTab (C_generalScreen, C_generalScroll);
    xmakeDanteTab (C_networkScreen, C_networkScroll);
    xmakeDanteTab (C_configScreen, C_configScroll);
    xmakeDanteTab (C_channelScreen, C_channelScroll);

    doneButton.setButtonText (XLabelText::get (C_danteDoneLabelRow));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    for (int i = 0; i < C_numScreens; ++i)
        addTab (XLabelText::get (C_danteTabLabelRows[i]), XGUIConstant::C_dialogScreenBackgroundColour, xgetScroll (i), true);

    setTabBarDepth (25);
    setBounds (0, 0, 600, 460);
}

XDanteDeviceSetupDialog::~XDanteDeviceSetupDialog()
{
    xdeactivateCurrent();
    xsetDesignDevice (nullptr);
    xsetPhysicalDevice (nullptr);
    xdeleteDanteTab (C_generalScreen, C_generalScroll);
    xdeleteDanteTab (C_networkScreen, C_networkScroll);
    xdeleteDanteTab (C_configScreen, C_configScroll);
    xdeleteDanteTab (C_channelScreen, C_channelScroll);
    ownedDevice = nullptr;
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDanteDeviceSetupScreen* XDanteDeviceSetupDialog::XgetScreen (int index)
{
    switch (index)
    {
        case 0: return C_generalScreen;
        case 1: return C_networkScreen;
        case 2: return C_configScreen;
        case 3: return C_channelScreen;
        default: return nullptr;
    }
}

XScrollWindow* XDanteDeviceSetupDialog::xgetScroll (int index)
{
    switch (index)
    {
        case 0: return C_generalScroll;
        case 1: return C_networkScroll;
        case 2: return C_configScroll;
        case 3: return C_channelScroll;
        default: return nullptr;
    }
}

XDanteConnectionDetailDevice* XDanteDeviceSetupDialog::XgetShownDevice() const
{
    return designDevice != nullptr ? designDevice : ownedDevice.get();
}

void XDanteDeviceSetupDialog::xdeactivateCurrent()
{
    if (auto* screen = XgetScreen (screenIndex))
        screen->XdeActivateScreen();
}

void XDanteDeviceSetupDialog::xactivateShownTab()
{
    screenIndex = getCurrentTabIndex();
    if (auto* screen = XgetScreen (screenIndex))
        screen->XactivateScreen (XgetShownDevice(), true);
}

void XDanteDeviceSetupDialog::xsetDesignDevice (XDanteConnectionDetailDevice* device)
{
    if (designDevice == device)
        return;
    if (designDevice != nullptr)
        designDevice->XremoveComponentDestroyedListener (&designWatch);
    designDevice = device;
    if (designDevice != nullptr)
        designDevice->XaddComponentDestroyedListener (&designWatch);
}

void XDanteDeviceSetupDialog::xsetPhysicalDevice (XPhysicalDevice* device)
{
    if (physicalDevice == device)
        return;
    if (physicalDevice != nullptr)
        physicalDevice->XremoveOnlineStatusChangedListener (&physicalWatch);
    physicalDevice = device;
    if (physicalDevice != nullptr)
        physicalDevice->XaddOnlineStatusChangedListener (&physicalWatch);
}

// A screen still showing the owned device lets go of it before it is deleted.
void XDanteDeviceSetupDialog::xdeleteOwnedDevice()
{
    if (ownedDevice == nullptr)
        return;
    for (int i = 0; i < C_numScreens; ++i)
        if (auto* screen = XgetScreen (i); screen != nullptr && screen->XgetShownDevice() == ownedDevice.get())
            screen->XdeActivateScreen();
    ownedDevice = nullptr;
}

void XDanteDeviceSetupDialog::XsetupPhysicalDevice (XPhysicalDevice* device)
{
    xsetDesignDevice (nullptr);
    xsetPhysicalDevice (device);
    std::unique_ptr<XDanteConnectionDetailDevice> made (
        dynamic_cast<XDanteConnectionDetailDevice*> (XBaseObject::XcreateObject (C_detailDeviceID, nullptr, device)));
    // Whatever was attached before (the window closed without "Done") lets go first.
    xdeactivateCurrent();
    screenIndex = -1;
    xdeleteOwnedDevice();
    ownedDevice = std::move (made);
    if (ownedDevice == nullptr)
        return;
    xactivateShownTab();
}

void XDanteDeviceSetupDialog::XsetupDesignDevice (XDanteConnectionDetailDevice* device)
{
    xdeactivateCurrent();
    screenIndex = -1;
    xsetDesignDevice (device);
    xsetPhysicalDevice (nullptr);
    xdeleteOwnedDevice();
    if (device != nullptr)
        xactivateShownTab();
}

void XDanteDeviceSetupDialog::XopenForPhysicalDevice (XPhysicalDevice* device)
{
    auto* dialog = XgetInstance();
    dialog->XsetupPhysicalDevice (device);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (C_danteTitleLabelRow), true, false, 0, 0);
}

void XDanteDeviceSetupDialog::XopenForDesignDevice (XDanteConnectionDetailDevice* device)
{
    auto* dialog = XgetInstance();
    dialog->XsetupDesignDevice (device);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (C_danteTitleLabelRow), true, false, 0, 0);
}

void XDanteDeviceSetupDialog::DesignWatch::XcomponentDestroyedHandler (XBaseObject* component)
{
    if (component == nullptr || component != static_cast<XBaseObject*> (dialog.designDevice))
        return;
    // The screens showing it detach through their own destroyed listener.
    dialog.designDevice = nullptr;
    dialog.screenIndex = -1;
}

void XDanteDeviceSetupDialog::PhysicalWatch::XdeviceDestroyedHandler (XComponent* device)
{
    if (device == nullptr || device != static_cast<XComponent*> (dialog.physicalDevice))
        return;
    dialog.xdeactivateCurrent();
    dialog.screenIndex = -1;
    dialog.physicalDevice = nullptr;   // the device is going: its list no longer matters
}

void XDanteDeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    auto* shown = XgetShownDevice();
    if (shown == nullptr)
        return;
    xdeactivateCurrent();
    screenIndex = newCurrentTabIndex;
    if (auto* screen = XgetScreen (screenIndex))
        screen->XactivateScreen (shown, true);
}

void XDanteDeviceSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XDanteDeviceSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);
    const int screenWidth = w - 4 >= 500 ? w - 24 : C_danteNarrowestScreen;
    for (int i = 0; i < C_numScreens; ++i)
    {
        if (auto* scroll = xgetScroll (i))
            scroll->setSize (w - 4, h - 79);
        if (auto* screen = XgetScreen (i))
            screen->setSize (screenWidth, screen->getHeight());
    }
}

void XDanteDeviceSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();
    xdeactivateCurrent();
    screenIndex = -1;
    xsetDesignDevice (nullptr);
    xsetPhysicalDevice (nullptr);
    xdeleteOwnedDevice();
    XreportDialogButton (*this, 0);
}
