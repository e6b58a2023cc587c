#pragma once
#include "dialogs/XDeviceSetupScreen.h"

// The device setup tab of the device's network settings.
// So far it has only the attachment behaviour of its base; its widgets are still to come.
class XDeviceSetupNetworkScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupNetworkScreen() = default;
    ~XDeviceSetupNetworkScreen() override = default;
};
