#include "model/XObjectFactory.h"
#include "model/XComponentEditingAttributes.h"

// Classes of the object model core that the factory builds.
namespace
{
    XBaseObject* xcreateComponentEditingAttributes (const void*) { return new XComponentEditingAttributes(); }
    XBaseObject* xcreateContainerEditingAttributes (const void*) { return new XContainerEditingAttributes(); }

    const XObjectCreatorRow C_rows[] =
    {
        { "XComponentEditingAttributes", &xcreateComponentEditingAttributes },
        { "XContainerEditingAttributes", &xcreateContainerEditingAttributes },
    };
}

extern const XObjectCreatorTable C_modelObjectCreators;
const XObjectCreatorTable C_modelObjectCreators { C_rows, (int) (sizeof (C_rows) / sizeof (C_rows[0])) };
