/*
 * Adds a Dante network tab after the shared device tabs and routes tab lookups. Index 4 goes to
 * that tab's screen, and every other index goes to the shared device screens. With C_numScreens of
 * 5, the tabs run from 0 to 4.
 */
#include "dialogs/XDeviceForceDanteSetupDialog.h"
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "dialogs/XDeviceSetupResourceScreen.h"
#include "dialogs/XDeviceSetupForceDanteNetworkScreen.h"

XDeviceSetupForceDanteNetworkScreen* XDeviceForceDanteSetupDialog::C_danteNetworkScreen = nullptr;
XScrollWindow* XDeviceForceDanteSetupDialog::C_danteNetworkScroll = nullptr;

namespace forcedantedialog
{
    constexpr int C_danteNetworkTab = 4;
    constexpr int C_danteNetworkLabelRow = 187;
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog()
{
    xmakeTab (forcedantedialog::C_danteNetworkLabelRow, C_danteNetworkScreen, C_danteNetworkScroll);
    xshowTabs (460);
}

XDeviceForceDanteSetupDialog::~XDeviceForceDanteSetupDialog()
{
    xcloseDialog();
}

XDeviceSetupScreen* XDeviceForceDanteSetupDialog::XgetScreen (int index)
{
    // Index 4 is C_numScreens − 1, the last tab; every lower index is answered by the shared
    // device screen lookup.
    if (index == forcedantedialog::C_danteNetworkTab)
        return C_danteNetworkScreen;
    return xgetDeviceScreen (index);
}
