#include "model/XObjectFactory.h"
#include "devices/XOrvaneControlDevice.h"
#include "devices/XOrvaneDSPDevice.h"

// The design device classes that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreateDevice (const void*) { return new T(); }

    const XObjectCreatorRow C_deviceRows[] =
    {
        { "XOrvaneControlDevice", &xcreateDevice<XOrvaneControlDevice> },
        { "XOrvaneDSPDevice", &xcreateDevice<XOrvaneDSPDevice> },
    };
}

extern const XObjectCreatorTable C_deviceObjectCreators;
const XObjectCreatorTable C_deviceObjectCreators { C_deviceRows, (int) (sizeof (C_deviceRows) / sizeof (C_deviceRows[0])) };
