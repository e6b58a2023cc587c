#include "model/XObjectFactory.h"
#include "live/XDSPVelmarProxy.h"
#include "live/XDSP3rdPartyProxy.h"
#include "live/XDSPGenericProxy.h"

// Classes of the live devices that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreateLiveObject (const void*) { return new T(); }

#define XROW(ClassName) { #ClassName, &xcreateLiveObject<ClassName> }
    const XObjectCreatorRow C_liveRows[] =
    {
        XROW (XDSPVelmarProxy),
        XROW (XDSP3rdPartyProxy),
        XROW (XDSPGenericProxy),
    };
#undef XROW
}

extern const XObjectCreatorTable C_liveObjectCreators;
const XObjectCreatorTable C_liveObjectCreators { C_liveRows, (int) (sizeof (C_liveRows) / sizeof (C_liveRows[0])) };
