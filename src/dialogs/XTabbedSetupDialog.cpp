/*
 * Implements the frame shared by the tabbed setup dialogs. Tabs are recorded with xkeepTab and
 * shown with xshowTabs, and screenIndex names the one tab whose screen is attached. A tab change
 * deactivates the old screen and activates the new one while xcanAttach allows. Binding moves the
 * destruction listener between devices through xmoveWatch. Teardown detaches, releases the
 * devices, then deletes the tabs, clearing each tab's statics before its screen and scroll window
 * go.
 */
#include "dialogs/XTabbedSetupDialog.h"
#include "dialogs/XDeviceSetupScreen.h"
#include "dialogs/XDanteDeviceSetupScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XPhysicalDevice.h"
#include "gui/look/XGUIConstant.h"
#include "gui/widgets/XModalDialog.h"
#include "localisation/XTextTables.h"

namespace tabbedsetupdialog
{
    constexpr int C_doneLabelRow = 219;
    constexpr int C_narrowestScreen = 480;
    // The object ID the factory is asked for in xmakeDanteDetailDevice.
    constexpr VelmarObjectID C_detailDeviceID = 702000;
}

XTabbedSetupDialog::XTabbedSetupDialog (bool standaloneDanteScreens_)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop),
      standaloneDanteScreens (standaloneDanteScreens_)
{
    doneButton.setButtonText (XLabelText::get (tabbedsetupdialog::C_doneLabelRow));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
}

// A dialog's destructor closes the frame first; this only catches what is left.
XTabbedSetupDialog::~XTabbedSetupDialog()
{
    // After xcloseFrame both calls do nothing: the device is already null, which xmoveWatch skips,
    // and the tab list is empty.
    xbindPhysicalDevice (nullptr);
    xdeleteTabs();
}

void XTabbedSetupDialog::xkeepTab (int labelRow, XDeviceSetupScreen* screen, XScrollWindow* scroll,
                                   std::function<void()> forgetStatics)
{
    // A device screen fills both screen and deviceScreen, and danteScreen stays null, which
    // selects the branch in xactivateTab.
    keptTabs.push_back ({ labelRow, screen, screen, nullptr, scroll, std::move (forgetStatics) });
}

void XTabbedSetupDialog::xkeepTab (int labelRow, XDanteDeviceSetupScreen* screen, XScrollWindow* scroll,
                                   std::function<void()> forgetStatics)
{
    keptTabs.push_back ({ labelRow, screen, nullptr, screen, scroll, std::move (forgetStatics) });
}

void XTabbedSetupDialog::xshowTabs (int height)
{
    for (const auto& tab : keptTabs)
        addTab (XLabelText::get (tab.labelRow), XGUIConstant::C_dialogScreenBackgroundColour, tab.scroll, true);

    setTabBarDepth (25);
    setBounds (0, 0, 600, height);
}

const XTabbedSetupDialog::Tab* XTabbedSetupDialog::xgetTab (int index) const
{
    // screenIndex -1 and out-of-range tab indices give null, which makes activation and
    // deactivation do nothing.
    return index >= 0 && index < (int) keptTabs.size() ? &keptTabs[(size_t) index] : nullptr;
}

// The statics are cleared before their screen and scroll window go, so nothing finds them dead.
void XTabbedSetupDialog::xdeleteTabs()
{
    // The clear makes keptTabs certainly empty while the screens are deleted, so resized or
    // xgetTab reached meanwhile sees no tabs.
    auto doomed = std::move (keptTabs);
    keptTabs.clear();
    for (auto& tab : doomed)
    {
        tab.forgetStatics();
        delete tab.screen;
        delete tab.scroll;
    }
}

bool XTabbedSetupDialog::xcanAttach() const
{
    return physicalDevice != nullptr;
}

void XTabbedSetupDialog::xreleaseDevices()
{
    xbindPhysicalDevice (nullptr);
}

void XTabbedSetupDialog::xbindPhysicalDevice (XPhysicalDevice* device)
{
    // The unwatch lambda removes deviceWatch from the old device's listeners, and the watch lambda
    // adds it to the new one.
    xmoveWatch (physicalDevice, device,
                [this] (XPhysicalDevice& held) { held.XremoveOnlineStatusChangedListener (&deviceWatch); },
                [this] (XPhysicalDevice& next) { next.XaddOnlineStatusChangedListener (&deviceWatch); });
}

void XTabbedSetupDialog::xactivateTab (int index)
{
    const auto* tab = xgetTab (index);
    // Activation needs a bound device (by default); deactivation below does not.
    if (tab == nullptr || ! xcanAttach())
        return;
    // A device screen gets the physical device. A Dante screen gets xgetDanteDevice, null by
    // default, and the standalone flag.
    if (tab->deviceScreen != nullptr)
        tab->deviceScreen->XactivateScreen (physicalDevice);
    else if (tab->danteScreen != nullptr)
        tab->danteScreen->XactivateScreen (xgetDanteDevice(), standaloneDanteScreens);
}

void XTabbedSetupDialog::xdeActivateTab (int index)
{
    const auto* tab = xgetTab (index);
    if (tab == nullptr)
        return;
    if (tab->deviceScreen != nullptr)
        tab->deviceScreen->XdeActivateScreen();
    else if (tab->danteScreen != nullptr)
        tab->danteScreen->XdeActivateScreen();
}

void XTabbedSetupDialog::xattachShownTab()
{
    // screenIndex is set even when xcanAttach refuses the activation.
    screenIndex = getCurrentTabIndex();
    xactivateTab (screenIndex);
}

void XTabbedSetupDialog::xdetachAttachedTab()
{
    xdeActivateTab (screenIndex);
    screenIndex = -1;
}

void XTabbedSetupDialog::xdetachShownAndAttachedTabs()
{
    const int shown = getCurrentTabIndex();
    xdeActivateTab (shown);
    // Skips a second deactivation when the shown tab is also the attached one.
    if (screenIndex != shown)
        xdeActivateTab (screenIndex);
    screenIndex = -1;
}

void XTabbedSetupDialog::xshowPhysicalDevice (XPhysicalDevice* device)
{
    // A screen still attached (the window closed without "Done") lets go first.
    xdetachAttachedTab();
    xbindPhysicalDevice (device);
    if (device != nullptr)
        xattachShownTab();
}

std::unique_ptr<XDanteConnectionDetailDevice> XTabbedSetupDialog::xmakeDanteDetailDevice (XPhysicalDevice* device)
{
    // Null when the factory's object is not a connection-detail device.
    return std::unique_ptr<XDanteConnectionDetailDevice> (
        dynamic_cast<XDanteConnectionDetailDevice*> (XBaseObject::XcreateObject (tabbedsetupdialog::C_detailDeviceID, nullptr, device)));
}

void XTabbedSetupDialog::xshowModal (int titleLabelRow, int cancelResult)
{
    XModalDialog::XdisplayModalDialog (this, XLabelText::get (titleLabelRow), true, false, 0, cancelResult);
}

void XTabbedSetupDialog::xcloseFrame()
{
    // The screen is detached while the device is still bound, then the devices are released and
    // the tabs deleted.
    xdetachAttachedTab();
    xreleaseDevices();
    xdeleteTabs();
}

void XTabbedSetupDialog::DeviceWatch::XdeviceDestroyedHandler (XComponent* device)
{
    // Notices about any other component are ignored.
    if (device == nullptr || device != static_cast<XComponent*> (dialog.physicalDevice))
        return;
    // The screen deactivates while physicalDevice still points at the dying device.
    dialog.xdetachAttachedTab();
    dialog.physicalDevice = nullptr;   // the device is going: its list no longer matters
    // Subclasses learn of the loss only after the pointer is cleared.
    dialog.xphysicalDeviceDestroyed();
}

void XTabbedSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    // Without a device a tab change is not recorded, so screenIndex keeps its old value.
    if (! xcanAttach())
        return;
    xdeActivateTab (screenIndex);
    screenIndex = newCurrentTabIndex;
    xactivateTab (screenIndex);
}

void XTabbedSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    // A 1 px grey border drawn over the tabs' own painting.
    g.drawRect (getLocalBounds(), 1);
}

void XTabbedSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    // The 70×30 Done button sits 44 px above the bottom, offset 2 px left of the centre.
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);
    // Example: w 600 gives scroll windows 596 wide and screens 576 wide. w 480 gives scroll
    // windows 476 wide but screens 480 wide, so the screen overflows.
    const int screenWidth = w - 4 >= 500 ? w - 24 : tabbedsetupdialog::C_narrowestScreen;
    for (const auto& tab : keptTabs)
    {
        tab.scroll->setSize (w - 4, h - 79);
        // Only the width changes; each screen keeps its own height.
        tab.screen->setSize (screenWidth, tab.screen->getHeight());
    }
}

void XTabbedSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;
    // Both tabs are detached, since a tab change made without a device can leave the shown tab
    // different from the attached one.
    xdetachShownAndAttachedTabs();
    xreleaseDevices();
    // The dialog always ends with result 0 after Done.
    XreportDialogButton (*this, 0);
}
