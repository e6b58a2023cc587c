#include "dialogs/XDeviceForceDanteSetupDialog.h"
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "dialogs/XDeviceSetupResourceScreen.h"
#include "dialogs/XDeviceSetupForceDanteNetworkScreen.h"
#include "live/XPhysicalDevice.h"
#include "gui/XGUIConstant.h"
#include "gui/XModalDialog.h"
#include "localisation/XTextTables.h"

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::C_Singleton = nullptr;
XDeviceSetupGeneralScreen* XDeviceForceDanteSetupDialog::C_generalScreen = nullptr;
XScrollWindow* XDeviceForceDanteSetupDialog::C_generalScroll = nullptr;
XDeviceSetupNetworkScreen* XDeviceForceDanteSetupDialog::C_networkScreen = nullptr;
XScrollWindow* XDeviceForceDanteSetupDialog::C_networkScroll = nullptr;
XDeviceSetupCardConfigScreen* XDeviceForceDanteSetupDialog::C_cardConfigScreen = nullptr;
XScrollWindow* XDeviceForceDanteSetupDialog::C_cardConfigScroll = nullptr;
XDeviceSetupResourceScreen* XDeviceForceDanteSetupDialog::C_resourceScreen = nullptr;
XScrollWindow* XDeviceForceDanteSetupDialog::C_resourceScroll = nullptr;
XDeviceSetupForceDanteNetworkScreen* XDeviceForceDanteSetupDialog::C_danteNetworkScreen = nullptr;
XScrollWindow* XDeviceForceDanteSetupDialog::C_danteNetworkScroll = nullptr;

namespace forcedantedialog
{
    constexpr int C_tabLabelRows[XDeviceForceDanteSetupDialog::C_numScreens] = { 214, 215, 674, 102, 187 };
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

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XDeviceForceDanteSetupDialog();
    return C_Singleton;
}

void XDeviceForceDanteSetupDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    forcedantedialog::xmakeTab (C_generalScreen, C_generalScroll);
    forcedantedialog::xmakeTab (C_networkScreen, C_networkScroll);
    forcedantedialog::xmakeTab (C_cardConfigScreen, C_cardConfigScroll);
    forcedantedialog::xmakeTab (C_resourceScreen, C_resourceScroll);
    forcedantedialog::xmakeTab (C_danteNetworkScreen, C_danteNetworkScroll);

    doneButton.setButtonText (XLabelText::get (forcedantedialog::C_doneLabelRow));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    for (int i = 0; i < C_numScreens; ++i)
        addTab (XLabelText::get (forcedantedialog::C_tabLabelRows[i]), XGUIConstant::C_dialogScreenBackgroundColour, xgetScroll (i), true);

    setTabBarDepth (25);
    setBounds (0, 0, 600, 460);
}

XDeviceForceDanteSetupDialog::~XDeviceForceDanteSetupDialog()
{
    xbindDevice (nullptr);
    forcedantedialog::xdeleteTab (C_generalScreen, C_generalScroll);
    forcedantedialog::xdeleteTab (C_networkScreen, C_networkScroll);
    forcedantedialog::xdeleteTab (C_cardConfigScreen, C_cardConfigScroll);
    forcedantedialog::xdeleteTab (C_resourceScreen, C_resourceScroll);
    forcedantedialog::xdeleteTab (C_danteNetworkScreen, C_danteNetworkScroll);
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceSetupScreen* XDeviceForceDanteSetupDialog::XgetScreen (int index)
{
    switch (index)
    {
        case 0: return C_generalScreen;
        case 1: return C_networkScreen;
        case 2: return C_cardConfigScreen;
        case 3: return C_resourceScreen;
        case 4: return C_danteNetworkScreen;
        default: return nullptr;
    }
}

XScrollWindow* XDeviceForceDanteSetupDialog::xgetScroll (int index)
{
    switch (index)
    {
        case 0: return C_generalScroll;
        case 1: return C_networkScroll;
        case 2: return C_cardConfigScroll;
        case 3: return C_resourceScroll;
        case 4: return C_danteNetworkScroll;
        default: return nullptr;
    }
}

void XDeviceForceDanteSetupDialog::xbindDevice (XPhysicalDevice* device)
{
    if (physicalDevice == device)
        return;
    if (physicalDevice != nullptr)
        physicalDevice->XremoveOnlineStatusChangedListener (&deviceWatch);
    physicalDevice = device;
    if (physicalDevice != nullptr)
        physicalDevice->XaddOnlineStatusChangedListener (&deviceWatch);
}

void XDeviceForceDanteSetupDialog::XsetPhysicalDevice (XPhysicalDevice* device)
{
    if (device == nullptr)
    {
        if (auto* screen = XgetScreen (screenIndex))
            screen->XdeActivateScreen();
        screenIndex = -1;
        xbindDevice (nullptr);
        return;
    }
    // A screen still attached to another tab (the window closed without "Done") lets go first.
    if (auto* previous = XgetScreen (screenIndex); previous != nullptr && screenIndex != getCurrentTabIndex())
        previous->XdeActivateScreen();
    xbindDevice (device);
    screenIndex = getCurrentTabIndex();
    if (auto* screen = XgetScreen (screenIndex))
        screen->XactivateScreen (device);
}

void XDeviceForceDanteSetupDialog::XopenDialog (XPhysicalDevice* device)
{
    if (device == nullptr)
        return;
    auto* dialog = XgetInstance();
    dialog->XsetPhysicalDevice (device);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (forcedantedialog::C_titleLabelRow), true, false, 0);
}

void XDeviceForceDanteSetupDialog::DeviceWatch::XdeviceDestroyedHandler (XComponent* device)
{
    if (device == nullptr || device != static_cast<XComponent*> (dialog.physicalDevice))
        return;
    if (auto* screen = XgetScreen (dialog.screenIndex))
        screen->XdeActivateScreen();
    dialog.screenIndex = -1;
    dialog.physicalDevice = nullptr;   // the device is going: its list no longer matters
}

void XDeviceForceDanteSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (physicalDevice == nullptr)
        return;
    if (auto* screen = XgetScreen (screenIndex))
        screen->XdeActivateScreen();
    screenIndex = newCurrentTabIndex;
    if (auto* screen = XgetScreen (screenIndex))
        screen->XactivateScreen (physicalDevice);
}

void XDeviceForceDanteSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XDeviceForceDanteSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);
    const int screenWidth = w - 4 >= 500 ? w - 24 : forcedantedialog::C_narrowestScreen;
    for (int i = 0; i < C_numScreens; ++i)
    {
        if (auto* scroll = xgetScroll (i))
            scroll->setSize (w - 4, h - 79);
        if (auto* screen = XgetScreen (i))
            screen->setSize (screenWidth, screen->getHeight());
    }
}

void XDeviceForceDanteSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();
    screenIndex = -1;
    xbindDevice (nullptr);
    XreportDialogButton (*this, 0);
}
