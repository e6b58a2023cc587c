#pragma once
#include "dialogs/XTabbedSetupDialog.h"

class XDeviceSetupGeneralScreen;
class XDeviceSetupNetworkScreen;
class XDeviceSetupCardConfigScreen;
class XDeviceSetupResourceScreen;

// A process-wide tabbed dialog that sets up one physical device at a time and starts with the
// four device tabs (General, Network, Device Option Configuration, Resource Usage). Each Dialog
// has its own instance and its own screens and scroll windows. The members that build screens
// are used where the screen classes are complete; Dialog makes this class its friend.
template <typename Dialog>
class XDeviceTabsSetupDialog : public XTabbedSetupDialog
{
public:
    static Dialog* XgetInstance()
    {
        if (C_Singleton == nullptr)
            C_Singleton = new Dialog();
        return C_Singleton;
    }

    static void XdeleteInstance() { xdeleteSingleton (C_Singleton); }

    // What an opener does: attaches the dialog and the shown tab's screen to the device and
    // shows the dialog in a modal window titled "Device Setup" that Escape closes.
    static void XopenDialog (XPhysicalDevice* device)
    {
        if (device != nullptr)
            xopenDeviceSetup (*XgetInstance(), device);
    }

    // Binds the dialog to the device and attaches the shown tab's screen; null unbinds.
    void XsetPhysicalDevice (XPhysicalDevice* device) { xshowPhysicalDevice (device); }

    static inline Dialog* C_Singleton = nullptr;
    static inline XDeviceSetupGeneralScreen* C_generalScreen = nullptr;
    static inline XScrollWindow* C_generalScroll = nullptr;
    static inline XDeviceSetupNetworkScreen* C_networkScreen = nullptr;
    static inline XScrollWindow* C_networkScroll = nullptr;
    static inline XDeviceSetupCardConfigScreen* C_cardConfigScreen = nullptr;
    static inline XScrollWindow* C_cardConfigScroll = nullptr;
    static inline XDeviceSetupResourceScreen* C_resourceScreen = nullptr;
    static inline XScrollWindow* C_resourceScroll = nullptr;

protected:
    XDeviceTabsSetupDialog()
    {
        xmakeTab (214, C_generalScreen, C_generalScroll);
        xmakeTab (215, C_networkScreen, C_networkScroll);
        xmakeTab (674, C_cardConfigScreen, C_cardConfigScroll);
        xmakeTab (102, C_resourceScreen, C_resourceScroll);
    }

    // The dialog's destructor: closes the frame and forgets the instance when it is this one.
    void xcloseDialog()
    {
        xcloseFrame();
        if (C_Singleton == static_cast<Dialog*> (this))
            C_Singleton = nullptr;
    }

    // The screen of a device tab (0 to 3); null for the others.
    static XDeviceSetupScreen* xgetDeviceScreen (int index)
    {
        return xpickScreen<XDeviceSetupScreen> (index, { Dialog::C_generalScreen, Dialog::C_networkScreen,
                                                         Dialog::C_cardConfigScreen, Dialog::C_resourceScreen });
    }
};
