#include "devices/XOrvaneDSPDevice.h"
#include "devices/XOrvaneControlDevice.h"

// The control devices (touch panels) a processor serves: their project IDs, kept in the file,
// and the devices found again from them among the project's children. 0xFFFF stands for the
// processor's own control device.

void XOrvaneDSPDevice::xaddDefaultControlDeviceToAssociateList()
{
    const int index = associatedDeviceIDs.indexOf (C_ownControlDeviceID);
    if (ownControlDevice != nullptr && index < 0)
        associatedDeviceIDs.insert (0, C_ownControlDeviceID);
    else if (ownControlDevice == nullptr && index >= 0)
        associatedDeviceIDs.remove (index);
}

void XOrvaneDSPDevice::XreGenerateAssociatedControlDeviceObject()
{
    auto* parentContainer = dynamic_cast<XBaseContainer*> (const_cast<XBaseObject*> (parent));
    if (parentContainer == nullptr)
        return;
    associatedDevices.clear();
    for (auto id : associatedDeviceIDs)
    {
        if (id == C_ownControlDeviceID)
            associatedDevices.add (ownControlDevice.get());
        else
            associatedDevices.add (dynamic_cast<XBaseDevice*> (parentContainer->XgetChildComponent (id)));
    }
}

void XOrvaneDSPDevice::XremoveAssoicatedControlDevice (XBaseObject* controlDevice)
{
    auto* device = dynamic_cast<XOrvaneControlDevice*> (controlDevice);
    if (device == nullptr)
        return;
    const int objectIndex = associatedDevices.indexOf (device);
    const int idIndex = associatedDeviceIDs.indexOf (device->XgetDeviceProjectPermID());
    if (objectIndex < 0 || idIndex < 0)
        return;
    associatedDevices.remove (objectIndex);
    associatedDeviceIDs.remove (idIndex);
    associatedDevices.minimiseStorageOverheads();
    associatedDeviceIDs.minimiseStorageOverheads();
    xsendChangeMessage();
    XpropagateParentModifiedState (true);
}

bool XOrvaneDSPDevice::XtoggleAssociatedControlDevice (XBaseDevice* controlDevice)
{
    auto* device = dynamic_cast<XOrvaneControlDevice*> (controlDevice);
    if (device == nullptr)
        return false;
    if (associatedDevices.contains (device))
    {
        const auto before = associatedDeviceIDs.size();
        XremoveAssoicatedControlDevice (device);
        return associatedDeviceIDs.size() != before;
    }
    // Held by ID but not rebuilt yet: nothing changes (the block is only repainted).
    if (associatedDeviceIDs.contains (device->XgetDeviceProjectPermID()))
        return false;
    associatedDevices.add (device);
    associatedDeviceIDs.add (device->XgetDeviceProjectPermID());
    xsendChangeMessage();
    XpropagateParentModifiedState (true);
    return true;
}
