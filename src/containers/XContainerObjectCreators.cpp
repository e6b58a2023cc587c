#include "model/XObjectFactory.h"
#include "containers/XControlPanelCANContainer.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"

// Classes of the container framework that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreateContainer (const void*) { return new T(); }

#define XCONTAINER_ROW(ClassName) { #ClassName, &xcreateContainer<ClassName> }
    const XObjectCreatorRow C_containerRows[] =
    {
        XCONTAINER_ROW (XOrvaneControlPanelContainer),
        XCONTAINER_ROW (XTolvaPanelContainer),
        XCONTAINER_ROW (XExpandableControlPanelContainer),
        XCONTAINER_ROW (XControlPanelMiniContainer),
        XCONTAINER_ROW (XControlPanelPCContainer),
        XCONTAINER_ROW (XControlPanelTouchContainer),
        XCONTAINER_ROW (XControlPanelCANContainer),
    };
#undef XCONTAINER_ROW
}

extern const XObjectCreatorTable C_containerObjectCreators;
const XObjectCreatorTable C_containerObjectCreators { C_containerRows, (int) (sizeof (C_containerRows) / sizeof (C_containerRows[0])) };
