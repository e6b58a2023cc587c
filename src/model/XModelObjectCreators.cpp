#include "model/XObjectFactory.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XDeviceIOCard.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"

// Classes of the object model core that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreate (const void*) { return new T(); }

    XBaseObject* xcreateDeviceIOCard (const void* extra)
    {
        return new XDeviceIOCard (static_cast<const XIOBoardDefinition*> (extra));
    }

#define XROW(ClassName) { #ClassName, &xcreate<ClassName> }
    const XObjectCreatorRow C_rows[] =
    {
        XROW (XComponentEditingAttributes),
        XROW (XContainerEditingAttributes),
        XROW (XIO), XROW (XCompilableIO), XROW (XSystemIO),
        XROW (XLocalAudioIO), XROW (XLocalLogicIO), XROW (XSystemNetworkAudioIO), XROW (XSystemNetworkLogicIO),
        XROW (XSystemAudioIO), XROW (XSystemLogicIO), XROW (XLocalControlIO), XROW (XSystemNetworkControlIO),
        XROW (XSystemControlIO), XROW (XSystemEthernetIO), XROW (XSystemRS232IO), XROW (XSystemRS485IO),
        XROW (XSystemPotIO), XROW (XSystemDanteConnectionDetailIO), XROW (XDSPPhysicalAudioIO),
        XROW (XDSPPhysicalLogicIO), XROW (XDSPPhysicalControlIO), XROW (XCtlLogicIO), XROW (XCtlNumericIO),
        XROW (XCtlByteStreamIO),
        XROW (XLink), XROW (XCompilableLink), XROW (XSystemLink),
        XROW (XLocalAudioLink), XROW (XLocalLogicLink), XROW (XSystemNetworkAudioLink),
        XROW (XSystemNetworkLogicLink), XROW (XSystemAudioLink), XROW (XSystemLogicLink), XROW (XLocalControlLink),
        XROW (XSystemNetworkControlLink), XROW (XSystemControlLink), XROW (XSystemEthernetLink),
        XROW (XSystemRS232Link), XROW (XSystemRS485Link), XROW (XSystemPotLink),
        XROW (XSystemDanteConnectionDetailLink), XROW (XCtlLogicLink), XROW (XCtlNumericLink),
        XROW (XCtlByteStreamLink),
        { "XDeviceIOCard", &xcreateDeviceIOCard },
    };
#undef XROW
}

extern const XObjectCreatorTable C_modelObjectCreators;
const XObjectCreatorTable C_modelObjectCreators { C_rows, (int) (sizeof (C_rows) / sizeof (C_rows[0])) };
