#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XWindows.h"
#include "live/XPhysicalDeviceStatusListener.h"
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class XPhysicalDevice;
class XDeviceSetupScreen;
class XDanteDeviceSetupScreen;
class XDanteConnectionDetailDevice;

// The frame of the process-wide tabbed setup dialogs. Each tab shows one screen in its own
// scroll window; only the shown tab's screen is attached: a device screen to the dialog's
// physical device, a Dante screen to the dialog's Dante device. "Done" detaches it, lets the
// devices go and ends the dialog with 0. A physical device destroyed while bound is forgotten
// with its screen index. Each dialog keeps its screens and scroll windows in statics of its own,
// which the frame makes, lays out and deletes (screen before scroll window, in tab order).
class XTabbedSetupDialog : public XBaseDialog, public juce::TabbedComponent, public juce::Button::Listener
{
public:
    ~XTabbedSetupDialog() override;

    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }
    int XgetScreenIndex() const { return screenIndex; }

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton doneButton;

protected:
    // standaloneDanteScreens is the flag the Dante screens are activated with.
    explicit XTabbedSetupDialog (bool standaloneDanteScreens = false);

    // Makes a tab's screen, stores it, and puts it in a new scroll window that owns it; the
    // frame clears both statics when it deletes the tab.
    template <typename Screen>
    void xmakeTab (int labelRow, Screen*& screen, XScrollWindow*& scroll)
    {
        auto* made = new Screen();
        auto* window = new XScrollWindow();
        window->setViewedComponent (made, true);
        screen = made;
        scroll = window;
        xkeepTab (labelRow, made, window, [made, window, screenStatic = &screen, scrollStatic = &scroll]
        {
            if (*screenStatic == made)
                *screenStatic = nullptr;
            if (*scrollStatic == window)
                *scrollStatic = nullptr;
        });
    }

    // The four Dante setup tabs: Dante, Dante Network Setup, Dante Config, Dante Channel Setup.
    template <typename General, typename Network, typename Config, typename Channel>
    void xmakeDanteTabs (General*& general, XScrollWindow*& generalScroll, Network*& network, XScrollWindow*& networkScroll,
                         Config*& config, XScrollWindow*& configScroll, Channel*& channel, XScrollWindow*& channelScroll)
    {
        xmakeTab (186, general, generalScroll);
        xmakeTab (187, network, networkScroll);
        xmakeTab (354, config, configScroll);
        xmakeTab (190, channel, channelScroll);
    }

    // Puts the tabs made so far into the tab bar (tab depth 25) and sizes the dialog 600 wide.
    void xshowTabs (int height);

    // The screen at index of a dialog's statics; null outside them.
    template <typename Screen>
    static Screen* xpickScreen (int index, std::initializer_list<Screen*> screens)
    {
        return index >= 0 && index < (int) screens.size() ? screens.begin()[index] : nullptr;
    }

    // Whether a screen may be attached now; by default while a physical device is bound.
    virtual bool xcanAttach() const;
    // The device the Dante screens are attached to; none by default.
    virtual XDanteConnectionDetailDevice* xgetDanteDevice() const { return nullptr; }
    // Lets go of every device (after "Done" and on deletion); by default unbinds the physical device.
    virtual void xreleaseDevices();
    // Told after a bound physical device that is being destroyed has been forgotten.
    virtual void xphysicalDeviceDestroyed() {}

    // Binds the physical device: the dialog listens for its destruction.
    void xbindPhysicalDevice (XPhysicalDevice* device);
    void xactivateTab (int index);
    void xdeActivateTab (int index);
    // The shown tab becomes the attached one and its screen is activated (when allowed).
    void xattachShownTab();
    // Detaches the attached tab's screen; no tab is attached after.
    void xdetachAttachedTab();
    // Detaches the shown tab's screen and, when it differs, the attached one's.
    void xdetachShownAndAttachedTabs();
    // Detaches the attached screen, binds the device and attaches the shown tab's screen to it;
    // null only unbinds.
    void xshowPhysicalDevice (XPhysicalDevice* device);
    // Shows the dialog in a modal window titled by the label row that Escape closes.
    void xshowModal (int titleLabelRow, int cancelResult = 1);
    // The first step of a dialog's destructor: detaches, lets the devices go, deletes the tabs.
    void xcloseFrame();

    // What the device box's opener does: the device is set and the dialog shown in the modal
    // "Device Setup" window.
    template <typename Dialog>
    static void xopenDeviceSetup (Dialog& dialog, XPhysicalDevice* device)
    {
        dialog.XsetPhysicalDevice (device);
        dialog.xshowModal (C_deviceSetupTitleRow);
    }

    // A connection-detail device made for the physical device's Dante interface; null when
    // the factory gives none.
    static std::unique_ptr<XDanteConnectionDetailDevice> xmakeDanteDetailDevice (XPhysicalDevice* device);

    // Moves a watch from the held object to the next one (either may be null): unwatch the one
    // held, hold the next, watch it.
    template <typename Object, typename Unwatch, typename Watch>
    static void xmoveWatch (Object*& held, Object* next, Unwatch&& unwatch, Watch&& watch)
    {
        if (held == next)
            return;
        if (held != nullptr)
            unwatch (*held);
        held = next;
        if (held != nullptr)
            watch (*held);
    }

    template <typename Dialog>
    static void xdeleteSingleton (Dialog*& singleton)
    {
        delete singleton;
        singleton = nullptr;
    }

    static constexpr int C_deviceSetupTitleRow = 216;

    XPhysicalDevice* physicalDevice = nullptr;
    int screenIndex = -1;

private:
    struct DeviceWatch : XPhysicalDeviceStatusListener
    {
        explicit DeviceWatch (XTabbedSetupDialog& d) : dialog (d) {}
        void XdeviceDestroyedHandler (XComponent* device) override;
        XTabbedSetupDialog& dialog;
    };

    struct Tab
    {
        int labelRow = 0;
        juce::Component* screen = nullptr;
        XDeviceSetupScreen* deviceScreen = nullptr;
        XDanteDeviceSetupScreen* danteScreen = nullptr;
        XScrollWindow* scroll = nullptr;
        std::function<void()> forgetStatics;
    };

    void xkeepTab (int labelRow, XDeviceSetupScreen* screen, XScrollWindow* scroll, std::function<void()> forgetStatics);
    void xkeepTab (int labelRow, XDanteDeviceSetupScreen* screen, XScrollWindow* scroll, std::function<void()> forgetStatics);
    const Tab* xgetTab (int index) const;
    void xdeleteTabs();

    const bool standaloneDanteScreens;
    std::vector<Tab> keptTabs;
    DeviceWatch deviceWatch { *this };

    JUCE_DECLARE_NON_COPYABLE (XTabbedSetupDialog)
};
