#include "dialogs/XDeviceSetupDialog.h"
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "dialogs/XDeviceSetupResourceScreen.h"
#include "live/XPhysicalDevice.h"
#include "gui/XGUIConstant.h"
#include "gui/XModalDialog.h"
#include "localisation/XTextTables.h"

XDeviceSetupDialog* XDeviceSetupDialog::C_Singleton = nullptr;
XDeviceSetupGeneralScreen* XDeviceSetupDialog::C_generalScreen = nullptr;
XScrollWindow* XDeviceSetupDialog::C_generalScroll = nullptr;
XDeviceSetupNetworkScreen* XDeviceSetupDialog::C_networkScreen = nullptr;
XScrollWindow* XDeviceSetupDialog::C_networkScroll = nullptr;
XDeviceSetupCardConfigScreen* XDeviceSetupDialog::C_cardConfigScreen = nullptr;
XScrollWindow* XDeviceSetupDialog::C_cardConfigScroll = nullptr;
XDeviceSetupResourceScreen* XDeviceSetupDialog::C_resourceScreen = nullptr;
XScrollWindow* XDeviceSetupDialog::C_resourceScroll = nullptr;

namespace
{
    constexpr int C_tabLabelRows[XDeviceSetupDialog::C_numScreens] = { 214, 215, 674, 102 };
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

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XDeviceSetupDialog();
    return C_Singleton;
}

void XDeviceSetupDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XDeviceSetupDialog::XDeviceSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    xmakeTab (C_generalScreen, C_generalScroll);
    xmakeTab (C_networkScreen, C_networkScroll);
    xmakeTab (C_cardConfigScreen, C_cardConfigScroll);
    xmakeTab (C_resourceScreen, C_resourceScroll);

    doneButton.setButtonText (XLabelText::get (C_doneLabelRow));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    for (int i = 0; i < C_numScreens; ++i)
        addTab (XLabelText::get (C_tabLabelRows[i]), XGUIConstant::C_dialogScreenBackgroundColour, xgetScroll (i), true);

    setTabBarDepth (25);
    setBounds (0, 0, 600, 460);
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    xbindDevice (nullptr);
    xdeleteTab (C_generalScreen, C_generalScroll);
    xdeleteTab (C_networkScreen, C_networkScroll);
    xdeleteTab (C_cardConfigScreen, C_cardConfigScroll);
    xdeleteTab (C_resourceScreen, C_resourceScroll);
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceSetupScreen* XDeviceSetupDialog::XgetScreen (int index)
{
    switch (index)
    {
        case 0: return C_generalScreen;
        case 1: return C_networkScreen;
        case 2: return C_cardConfigScreen;
        case 3: return C_resourceScreen;
        default: return nullptr;
    }
}

XScrollWindow* XDeviceSetupDialog::xgetScroll (int index)
{
    switch (index)
    {
        case 0: return C_generalScroll;
        case 1: return C_networkScroll;
        case 2: return C_cardConfigScroll;
        case 3: return C_resourceScroll;
        default: return nullptr;
    }
}

void XDeviceSetupDialog::xbindDevice (XPhysicalDevice* device)
{
    if (physicalDevice == device)
        return;
    if (physicalDevice != nullptr)
        physicalDevice->XremoveOnlineStatusChangedListener (&deviceWatch);
    physicalDevice = device;
    if (physicalDevice != nullptr)
        physicalDevice->XaddOnlineStatusChangedListener (&deviceWatch);
}

void XDeviceSetupDialog::XsetPhysicalDevice (XPhysicalDevice* device)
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

void XDeviceSetupDialog::XopenDialog (XPhysicalDevice* device)
{
    if (device == nullptr)
        return;
    auto* dialog = XgetInstance();
    dialog->XsetPhysicalDevice (device);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (C_titleLabelRow), true, false, 0);
}

void XDeviceSetupDialog::DeviceWatch::XdeviceDestroyedHandler (XComponent* device)
{
    if (device == nullptr || device != static_cast<XComponent*> (dialog.physicalDevice))
        return;
    if (auto* screen = XgetScreen (dialog.screenIndex))
        screen->XdeActivateScreen();
    dialog.screenIndex = -1;
    dialog.physicalDevice = nullptr;   // the device is going: its list no longer matters
}

void XDeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (physicalDevice == nullptr)
        return;
    if (auto* screen = XgetScreen (screenIndex))
        screen->XdeActivateScreen();
    screenIndex = newCurrentTabIndex;
    if (auto* screen = XgetScreen (screenIndex))
        screen->XactivateScreen (physicalDevice);
}

void XDeviceSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XDeviceSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);
    const int screenWidth = w - 4 >= 500 ? w - 24 : C_narrowestScreen;
    for (int i = 0; i < C_numScreens; ++i)
    {
        if (auto* scroll = xgetScroll (i))
            scroll->setSize (w - 4, h - 79);
        if (auto* screen = XgetScreen (i))
            screen->setSize (screenWidth, screen->getHeight());
    }
}

void XDeviceSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();
    screenIndex = -1;
    xbindDevice (nullptr);
    XreportDialogButton (*this, 0);
}
