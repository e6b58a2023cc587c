/*
 * Registers the design device classes with the object factory. A table pairs each class name with
 * a creator function, and each creator receives the factory's extra pointer. Family devices ignore
 * that pointer, while the others are given it as their physical device.
 */
#include "model/XObjectFactory.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XGenericDevice.h"
#include "devices/XKalConsoleDevice.h"
#include "devices/XKalimbreDSPDevice.h"
#include "devices/XKalimbrePanelDevices.h"
#include "devices/XKalimbreSMDevice.h"
#include "devices/XOrvaneControlDevice.h"
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XTolvaDevice.h"

// The design device classes that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreateDevice (const void*) { return new T(); }

    // A device given the physical device it is made for (the factory's extra, may be null).
    template <typename T>
    XBaseObject* xcreateMappedDevice (const void* extra)
    {
        // The extra pointer is cast back to a physical device, and its const is dropped because
        // the constructors take a non-const pointer; a null extra gives a device with no physical
        // device.
        return new T (const_cast<XPhysicalDevice*> (static_cast<const XPhysicalDevice*> (extra)));
    }

    // Each row pairs the class name string with the function that builds that class.
    const XObjectCreatorRow C_deviceRows[] =
    {
        { "XOrvaneControlDevice", &xcreateDevice<XOrvaneControlDevice> },
        { "XOrvaneDSPDevice", &xcreateDevice<XOrvaneDSPDevice> },
        { "XDanteDevice", &xcreateMappedDevice<XDanteDevice> },
        { "XDanteConnectionDetailDevice", &xcreateMappedDevice<XDanteConnectionDetailDevice> },
        { "XGenericDevice", &xcreateMappedDevice<XGenericDevice> },
        { "X3rdPartyDevice", &xcreateMappedDevice<X3rdPartyDevice> },
        { "XTolvaDevice", &xcreateMappedDevice<XTolvaDevice> },
        { "XKalimbreDSPDevice", &xcreateMappedDevice<XKalimbreDSPDevice> },
        { "XKalimbreMiniDevice", &xcreateMappedDevice<XKalimbreMiniDevice> },
        { "XKalimbrePCDevice", &xcreateMappedDevice<XKalimbrePCDevice> },
        { "XKalimbreTouchDevice", &xcreateMappedDevice<XKalimbreTouchDevice> },
        { "XKalimbreSMDevice", &xcreateMappedDevice<XKalimbreSMDevice> },
        { "XKalConsoleDevice", &xcreateMappedDevice<XKalConsoleDevice> },
    };
}

// The extern declaration gives the table external linkage, which a namespace-scope const object
// would otherwise lack, so other files can reach it.
extern const XObjectCreatorTable C_deviceObjectCreators;
// The row count comes from the array size, so adding a row needs no other change.
const XObjectCreatorTable C_deviceObjectCreators { C_deviceRows, (int) (sizeof (C_deviceRows) / sizeof (C_deviceRows[0])) };
