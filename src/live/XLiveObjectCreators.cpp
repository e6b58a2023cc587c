/*
 * Builds the table by which the object factory makes live device objects from a class name. Each
 * row pairs the stringised class name with a creator that takes the factory's one untyped
 * argument. Plain rows ignore that argument, device proxies read it as their identity and physical
 * devices as their proxy, so a class listed under the wrong macro would get a pointer of the wrong
 * type.
 */
#include "model/XObjectFactory.h"
#include "live/XDSPVelmarProxy.h"
#include "live/XDSP3rdPartyProxy.h"
#include "live/XDSPGenericProxy.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XDanteDeviceProxy.h"
#include "live/XIP232DeviceProxy.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XDeviceID.h"

// Classes of the live devices that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreateLiveObject (const void*) { return new T(); }

    // Device proxies take the factory's identity (owned from here on).
    // Physical devices take the factory's device proxy.
    template <typename T>
    XBaseObject* xcreatePhysicalDevice (const void* proxy)
    {
        // The const is cast away because the constructors take non-const pointers; the pointer
        // itself is passed on unchanged.
        return new T (static_cast<XDeviceProxy*> (const_cast<void*> (proxy)));
    }

    template <typename T>
    XBaseObject* xcreateDeviceProxy (const void* identity)
    {
        return new T (static_cast<XDeviceID*> (const_cast<void*> (identity)));
    }

// The # operator stringises the class, so each row's name always matches the class it creates.
#define XROW(ClassName) { #ClassName, &xcreateLiveObject<ClassName> }
#define XDEVICE(ClassName) { #ClassName, &xcreateDeviceProxy<ClassName> }
#define XPHYSICAL(ClassName) { #ClassName, &xcreatePhysicalDevice<ClassName> }
    const XObjectCreatorRow C_liveRows[] =
    {
        XROW (XDSPVelmarProxy),
        XROW (XDSP3rdPartyProxy),
        XROW (XDSPGenericProxy),
        XDEVICE (XDeviceProxy),
        XDEVICE (XKalimbreDeviceProxy),
        XDEVICE (XKalimbreDSPDeviceProxy),
        XDEVICE (XKalimbreMiniDeviceProxy),
        XDEVICE (XKalimbreTouchDeviceProxy),
        XDEVICE (XKalimbrePCDeviceProxy),
        XDEVICE (XKalimbreSMDeviceProxy),
        XDEVICE (XDanteDeviceProxy),
        XDEVICE (XIP232DeviceProxy),
        XDEVICE (XOrvaneDSPDeviceProxy),
        XDEVICE (XOrvaneControlDeviceProxy),
        XDEVICE (XGlintaDeviceProxy),
        XDEVICE (XTolvaDeviceProxy),
        XPHYSICAL (XPhysicalDevice),
        XPHYSICAL (XKalimbrePhysicalDevice),
        XPHYSICAL (XKalimbreDSPPhysicalDevice),
        XPHYSICAL (XKalimbreMiniPhysicalDevice),
        XPHYSICAL (XKalimbreTouchPhysicalDevice),
        XPHYSICAL (XKalimbrePCPhysicalDevice),
        XPHYSICAL (XKalimbreSMPhysicalDevice),
        XPHYSICAL (XOrvaneControlPhysicalDevice),
        XPHYSICAL (XOrvaneDSPPhysicalDevice),
        XPHYSICAL (XGlintaPhysicalDevice),
        XPHYSICAL (XTolvaPhysicalDevice),
        XPHYSICAL (XDantePhysicalDevice),
        XPHYSICAL (XIP232PhysicalDevice),
    };
#undef XROW
#undef XDEVICE
#undef XPHYSICAL
}

extern const XObjectCreatorTable C_liveObjectCreators;
// The row count is computed from the array, so adding a row needs no other change.
const XObjectCreatorTable C_liveObjectCreators { C_liveRows, (int) (sizeof (C_liveRows) / sizeof (C_liveRows[0])) };
