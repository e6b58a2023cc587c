#pragma once

class XNVDeviceGUIComponent;
class XPhysicalDevice;

// Told by a network-view device box of the requests its menu makes; implemented by whatever
// holds the boxes.
class XNVDeviceGUIComponentListener
{
public:
    virtual ~XNVDeviceGUIComponentListener() = default;

    // The user asked to take the box's device off the view.
    virtual void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent* box) = 0;
    // The user asked to open the device for control; x and y are the box's position.
    virtual void XdeviceOpenRequestHandler (XPhysicalDevice* device, int x, int y) = 0;
};
