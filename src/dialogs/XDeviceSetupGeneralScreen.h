#pragma once
#include "dialogs/XDeviceSetupScreen.h"

// The device setup tab of the device's general settings (names, password, files).
// So far it has only the attachment behaviour of its base; its widgets are still to come.
class XDeviceSetupGeneralScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupGeneralScreen() = default;
    ~XDeviceSetupGeneralScreen() override = default;
};
