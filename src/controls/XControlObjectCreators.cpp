#include "model/XObjectFactory.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlLedComponent.h"
#include "controls/XControlMeterComponent.h"

// Classes of the panel controls that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreateControlObject (const void*) { return new T(); }

#define XROW(ClassName) { #ClassName, &xcreateControlObject<ClassName> }
    const XObjectCreatorRow C_controlRows[] =
    {
        XROW (XControlButtonComponent),
        XROW (XControlDialComponent),
        XROW (XControlLedComponent),
        XROW (XControlMeterComponent),
    };
#undef XROW
}

extern const XObjectCreatorTable C_controlObjectCreators;
const XObjectCreatorTable C_controlObjectCreators { C_controlRows, (int) (sizeof (C_controlRows) / sizeof (C_controlRows[0])) };
