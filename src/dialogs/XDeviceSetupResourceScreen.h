#pragma once
#include "dialogs/XDeviceSetupScreen.h"

// The device setup tab of the device's resource usage.
// So far it has only the attachment behaviour of its base; its widgets are still to come.
class XDeviceSetupResourceScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupResourceScreen() = default;
    ~XDeviceSetupResourceScreen() override = default;
};
