#include "model/XObjectFactory.h"
#include "systemview/XSystemIO.h"
#include "systemview/XSystemLink.h"
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailLink.h"

// Classes of the system view that the factory builds: points, cables and their GUI objects.
namespace
{
    template <typename T>
    XBaseObject* xcreate (const void*) { return new T(); }

#define XROW(ClassName) { #ClassName, &xcreate<ClassName> }
    const XObjectCreatorRow C_rows[] =
    {
        XROW (XSystemIO),
        XROW (XSystemNetworkAudioIO), XROW (XSystemNetworkLogicIO), XROW (XSystemAudioIO), XROW (XSystemLogicIO),
        XROW (XSystemNetworkControlIO), XROW (XSystemControlIO), XROW (XSystemEthernetIO), XROW (XSystemRS232IO),
        XROW (XSystemRS485IO), XROW (XSystemPotIO), XROW (XSystemDanteConnectionDetailIO),
        XROW (XSystemLink),
        XROW (XSystemNetworkAudioLink), XROW (XSystemNetworkLogicLink), XROW (XSystemAudioLink),
        XROW (XSystemLogicLink), XROW (XSystemNetworkControlLink), XROW (XSystemControlLink),
        XROW (XSystemEthernetLink), XROW (XSystemRS232Link), XROW (XSystemRS485Link), XROW (XSystemPotLink),
        XROW (XSystemDanteConnectionDetailLink),
    };
#undef XROW
}

extern const XObjectCreatorTable C_systemViewObjectCreators;
const XObjectCreatorTable C_systemViewObjectCreators { C_rows, (int) (sizeof (C_rows) / sizeof (C_rows[0])) };
