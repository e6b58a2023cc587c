/*
 * Registers the container classes with the object factory, each under its own class name. Each row
 * pairs the class name, as text, with a function that makes a new default-constructed object of
 * that class. The rows are exported as one table, together with their count.
 */
#include "model/XObjectFactory.h"
#include "containers/XControlPanelCANContainer.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "containers/XControlPanelWebContainer.h"
#include "containers/XPageGroupContainers.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectThirdPartyControlContainer.h"

// Classes of the container framework and the project that the factory builds.
namespace
{
    // Every row needs the same creator signature, so the argument is accepted but ignored. Each
    // call returns a new object that the caller owns.
    template <typename T>
    XBaseObject* xcreateContainer (const void*) { return new T(); }

// The class name is stringized, so a row's key is exactly the C++ class name. Renaming a class
// changes the name it is registered under.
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
        XCONTAINER_ROW (XControlPanelWebContainer),
        XCONTAINER_ROW (XProjectWebServerContainer),
        XCONTAINER_ROW (XCANControllerContainer),
        XCONTAINER_ROW (XProjectContainer),
        XCONTAINER_ROW (XProjectPresetContainer),
        XCONTAINER_ROW (XProjectPreset),
        XCONTAINER_ROW (XProjectScheduleContainer),
        XCONTAINER_ROW (XProjectScheduleComponent),
        XCONTAINER_ROW (XProjectThirdPartyControlContainer),
        XCONTAINER_ROW (XProjectThirdPartyControlComponent),
        XCONTAINER_ROW (XControlSchematicContainer),
    };
#undef XCONTAINER_ROW
}

// A const object at namespace scope has internal linkage by default, so this extern declaration is
// what lets another file reach the table.
extern const XObjectCreatorTable C_containerObjectCreators;
// The count is derived from the array size: the 18 rows give 18. A row added or removed updates it
// without further edits.
const XObjectCreatorTable C_containerObjectCreators { C_containerRows, (int) (sizeof (C_containerRows) / sizeof (C_containerRows[0])) };
