#pragma once
#include "dialogs/XDeviceSetupScreen.h"

// The device setup tab of the device's sampling rate and fitted cards.
// So far it has only the attachment behaviour of its base; its widgets are still to come.
class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupCardConfigScreen() = default;
    ~XDeviceSetupCardConfigScreen() override = default;
};
