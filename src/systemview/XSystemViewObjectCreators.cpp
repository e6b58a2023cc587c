#include "model/XObjectFactory.h"
#include "systemview/XSystemIO.h"
#include "systemview/XSystemLink.h"
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailLink.h"
#include "systemview/XGUISystemDanteConnectionDetailIO.h"
#include "systemview/XGUISystemDanteConnectionDetailLink.h"
#include "systemview/XSystemComponent.h"

// Classes of the system view that the factory builds: points, cables and their GUI objects.
namespace
{
    template <typename T>
    XBaseObject* xcreate (const void*) { return new T(); }

    // A GUI object of the model handed as the extra pointer.
    template <typename T>
    XBaseObject* xcreateGUI (const void* extra)
    {
        auto* object = const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra));
        return new T (dynamic_cast<XComponent*> (object));
    }

#define XROW(ClassName) { #ClassName, &xcreate<ClassName> }
    const XObjectCreatorRow C_rows[] =
    {
        XROW (XSystemComponent),
        XROW (XSystemIO),
        XROW (XSystemNetworkAudioIO), XROW (XSystemNetworkLogicIO), XROW (XSystemAudioIO), XROW (XSystemLogicIO),
        XROW (XSystemNetworkControlIO), XROW (XSystemControlIO), XROW (XSystemEthernetIO), XROW (XSystemRS232IO),
        XROW (XSystemRS485IO), XROW (XSystemPotIO), XROW (XSystemDanteConnectionDetailIO),
        XROW (XSystemLink),
        XROW (XSystemNetworkAudioLink), XROW (XSystemNetworkLogicLink), XROW (XSystemAudioLink),
        XROW (XSystemLogicLink), XROW (XSystemNetworkControlLink), XROW (XSystemControlLink),
        XROW (XSystemEthernetLink), XROW (XSystemRS232Link), XROW (XSystemRS485Link), XROW (XSystemPotLink),
        XROW (XSystemDanteConnectionDetailLink),
        { "XGUISystemDanteConnectionDetailIO", &xcreateGUI<XGUISystemDanteConnectionDetailIO> },
        { "XGUISystemDanteConnectionDetailLink", &xcreateGUI<XGUISystemDanteConnectionDetailLink> },
    };
#undef XROW
}

extern const XObjectCreatorTable C_systemViewObjectCreators;
const XObjectCreatorTable C_systemViewObjectCreators { C_rows, (int) (sizeof (C_rows) / sizeof (C_rows[0])) };
