/*
 * Shows the four shared device tabs and answers each tab index from the shared device screen
 * lookup.
 */
#include "dialogs/XDeviceSetupDialog.h"
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "dialogs/XDeviceSetupResourceScreen.h"

XDeviceSetupDialog::XDeviceSetupDialog()
{
    xshowTabs (460);
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    xcloseDialog();
}

XDeviceSetupScreen* XDeviceSetupDialog::XgetScreen (int index)
{
    return xgetDeviceScreen (index);
}
