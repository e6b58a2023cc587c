#pragma once
#include "gui/deviceblocks/XDeviceGUIComponent.h"

// The blocks of the device kinds that add nothing to the device block: a device of another
// maker, a device driven through a user-described protocol and an RS232-over-IP bridge.
class X3rdPartyDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
    void paint (juce::Graphics& g) override { XDeviceGUIComponent::paint (g); }
};

class XGenericDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};

class XIP232DeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};
