#include "dialogs/XDeviceWithDanteSetupDialog.h"
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "dialogs/XDeviceSetupResourceScreen.h"
#include "dialogs/XDanteDeviceSetupGeneralScreen.h"
#include "dialogs/XDanteDeviceSetupNetworkScreen.h"
#include "dialogs/XDanteDeviceSetupConfigScreen.h"
#include "dialogs/XDanteDeviceSetupChannelScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XPhysicalDevice.h"
#include "gui/XGUIConstant.h"
#include "gui/XModalDialog.h"
#include "localisation/XTextTables.h"

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::C_Singleton = nullptr;
XDeviceSetupGeneralScreen* XDeviceWithDanteSetupDialog::C_generalScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_generalScroll = nullptr;
XDeviceSetupNetworkScreen* XDeviceWithDanteSetupDialog::C_networkScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_networkScroll = nullptr;
XDeviceSetupCardConfigScreen* XDeviceWithDanteSetupDialog::C_cardConfigScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_cardConfigScroll = nullptr;
XDeviceSetupResourceScreen* XDeviceWithDanteSetupDialog::C_resourceScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_resourceScroll = nullptr;
XDanteDeviceSetupGeneralScreen* XDeviceWithDanteSetupDialog::C_danteGeneralScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteGeneralScroll = nullptr;
XDanteDeviceSetupNetworkScreen* XDeviceWithDanteSetupDialog::C_danteNetworkScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteNetworkScroll = nullptr;
XDanteDeviceSetupConfigScreen* XDeviceWithDanteSetupDialog::C_danteConfigScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteConfigScroll = nullptr;
XDanteDeviceSetupChannelScreen* XDeviceWithDanteSetupDialog::C_danteChannelScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteChannelScroll = nullptr;

namespace withdantedialog
{
    constexpr int C_tabLabelRows[XDeviceWithDanteSetupDialog::C_numScreens] = { 214, 215, 674, 102, 186, 187, 354, 190 };
    constexpr int C_doneLabelRow = 219;
    constexpr int C_titleLabelRow = 216;
    constexpr int C_narrowestScreen = 480;
    constexpr VelmarObjectID C_detailDeviceID = 702000;

    template <typename Screen>
    void xmakeTab (Screen*& screen, XScrollWindow*& scroll)
    {
        screen = new Screen();
        scroll = new XScrollWindow();
        scroll->setViewedComponent (screen, true);
    }

    template <typename Screen>
    void xdeleteTab (Screen*& screen, XScrollWindow*& scroll)
    {
        delete screen;
        screen = nullptr;
        delete scroll;
        scroll = nullptr;
    }
}

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XDeviceWithDanteSetupDialog();
    return C_Singleton;
}

void XDeviceWithDanteSetupDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XDeviceWithDanteSetupDialog::XDeviceWithDanteSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    withdantedialog::xmakeTab (C_generalScreen, C_generalScroll);
    withdantedialog::xmakeTab (C_networkScreen, C_networkScroll);
    withdantedialog::xmakeTab (C_cardConfigScreen, C_cardConfigScroll);
    withdantedialog::xmakeTab (C_resourceScreen, C_resourceScroll);
    withdantedialog::xmakeTab (C_danteGeneralScreen, C_danteGeneralScroll);
    withdantedialog::xmakeTab (C_danteNetworkScreen, C_danteNetworkScroll);
    withdantedialog::xmakeTab (C_danteConfigScreen, C_danteConfigScroll);
    withdantedialog::xmakeTab (C_danteChannelScreen, C_danteChannelScroll);

    doneButton.setButtonText (XLabelText::get (withdantedialog::C_doneLabelRow));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    for (int i = 0; i < C_numScreens; ++i)
        addTab (XLabelText::get (withdantedialog::C_tabLabelRows[i]), XGUIConstant::C_dialogScreenBackgroundColour, xgetScroll (i), true);

    setTabBarDepth (25);
    setBounds (0, 0, 600, 460);
}

XDeviceWithDanteSetupDialog::~XDeviceWithDanteSetupDialog()
{
    xdeActivate (screenIndex);
    screenIndex = -1;
    xbindDevice (nullptr);
    withdantedialog::xdeleteTab (C_generalScreen, C_generalScroll);
    withdantedialog::xdeleteTab (C_networkScreen, C_networkScroll);
    withdantedialog::xdeleteTab (C_cardConfigScreen, C_cardConfigScroll);
    withdantedialog::xdeleteTab (C_resourceScreen, C_resourceScroll);
    withdantedialog::xdeleteTab (C_danteGeneralScreen, C_danteGeneralScroll);
    withdantedialog::xdeleteTab (C_danteNetworkScreen, C_danteNetworkScroll);
    withdantedialog::xdeleteTab (C_danteConfigScreen, C_danteConfigScroll);
    withdantedialog::xdeleteTab (C_danteChannelScreen, C_danteChannelScroll);
    doneButton.removeListener (this);
    detailDevice.reset();
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceSetupScreen* XDeviceWithDanteSetupDialog::XgetScreen (int index)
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

XDanteDeviceSetupScreen* XDeviceWithDanteSetupDialog::XgetDanteScreen (int index)
{
    switch (index)
    {
        case 4: return C_danteGeneralScreen;
        case 5: return C_danteNetworkScreen;
        case 6: return C_danteConfigScreen;
        case 7: return C_danteChannelScreen;
        default: return nullptr;
    }
}

XScrollWindow* XDeviceWithDanteSetupDialog::xgetScroll (int index)
{
    switch (index)
    {
        case 0: return C_generalScroll;
        case 1: return C_networkScroll;
        case 2: return C_cardConfigScroll;
        case 3: return C_resourceScroll;
        case 4: return C_danteGeneralScroll;
        case 5: return C_danteNetworkScroll;
        case 6: return C_danteConfigScroll;
        case 7: return C_danteChannelScroll;
        default: return nullptr;
    }
}

void XDeviceWithDanteSetupDialog::xactivate (int index)
{
    if (physicalDevice == nullptr || detailDevice == nullptr)
        return;
    if (auto* screen = XgetScreen (index))
        screen->XactivateScreen (physicalDevice);
    else if (auto* danteScreen = XgetDanteScreen (index))
        danteScreen->XactivateScreen (detailDevice.get(), false);
}

void XDeviceWithDanteSetupDialog::xdeActivate (int index)
{
    if (auto* screen = XgetScreen (index))
        screen->XdeActivateScreen();
    else if (auto* danteScreen = XgetDanteScreen (index))
        danteScreen->XdeActivateScreen();
}

void XDeviceWithDanteSetupDialog::xbindDevice (XPhysicalDevice* device)
{
    if (physicalDevice == device)
        return;
    if (physicalDevice != nullptr)
        physicalDevice->XremoveOnlineStatusChangedListener (&deviceWatch);
    physicalDevice = device;
    if (physicalDevice != nullptr)
        physicalDevice->XaddOnlineStatusChangedListener (&deviceWatch);
}

void XDeviceWithDanteSetupDialog::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // Whatever is attached lets go before its devices change.
    xdeActivate (screenIndex);
    if (screenIndex != getCurrentTabIndex())
        xdeActivate (getCurrentTabIndex());
    screenIndex = -1;
    detailDevice.reset();
    xbindDevice (device);
    if (device == nullptr)
        return;

    detailDevice.reset (dynamic_cast<XDanteConnectionDetailDevice*> (
        XBaseObject::XcreateObject (withdantedialog::C_detailDeviceID, nullptr, device)));
    screenIndex = getCurrentTabIndex();
    xactivate (screenIndex);
}

void XDeviceWithDanteSetupDialog::XopenDialog (XPhysicalDevice* device)
{
    if (device == nullptr)
        return;
    auto* dialog = XgetInstance();
    dialog->XsetPhysicalDevice (device);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::get (withdantedialog::C_titleLabelRow), true, false, 0);
}

void XDeviceWithDanteSetupDialog::DeviceWatch::XdeviceDestroyedHandler (XComponent* device)
{
    if (device == nullptr || device != static_cast<XComponent*> (dialog.physicalDevice))
        return;
    // The detail device was made for this device: it goes with it.
    dialog.xdeActivate (dialog.screenIndex);
    dialog.screenIndex = -1;
    dialog.physicalDevice = nullptr;   // the device is going: its list no longer matters
    dialog.detailDevice.reset();
}

void XDeviceWithDanteSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (physicalDevice == nullptr || detailDevice == nullptr)
        return;
    xdeActivate (screenIndex);
    screenIndex = newCurrentTabIndex;
    xactivate (screenIndex);
}

void XDeviceWithDanteSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XDeviceWithDanteSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);
    const int screenWidth = w - 4 >= 500 ? w - 24 : withdantedialog::C_narrowestScreen;
    for (int i = 0; i < C_numScreens; ++i)
    {
        if (auto* scroll = xgetScroll (i))
            scroll->setSize (w - 4, h - 79);
        if (auto* screen = XgetScreen (i))
            screen->setSize (screenWidth, screen->getHeight());
        else if (auto* danteScreen = XgetDanteScreen (i))
            danteScreen->setSize (screenWidth, danteScreen->getHeight());
    }
}

void XDeviceWithDanteSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    xdeActivate (getCurrentTabIndex());
    if (screenIndex != getCurrentTabIndex())
        xdeActivate (screenIndex);
    screenIndex = -1;
    xbindDevice (nullptr);
    detailDevice.reset();
    XreportDialogButton (*this, 0);
}
