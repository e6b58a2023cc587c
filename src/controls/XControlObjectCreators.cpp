/*
 * Builds the creator table of the panel control classes. Each row pairs a class name as text, made
 * by the XROW macro's stringizing, with an instance of xcreateControlObject for that class. The
 * count is worked out from the array size, so adding a row needs no other change here.
 */
#include "model/XObjectFactory.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlCANControlComponent.h"
#include "controls/XControlCTLTextBoxComponent.h"
#include "controls/XControlCTLTextEditorComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlGraphComponent.h"
#include "controls/XControlLedComponent.h"
#include "controls/XControlMeterComponent.h"
#include "controls/XControlMiniControlComponent.h"
#include "controls/XControlPresetButtonComponent.h"
#include "controls/XControlPresetUpdateComponent.h"
#include "controls/XControlTextBoxComponent.h"
#include "controls/XControlTolvaControlComponent.h"

// Classes of the panel controls that the factory builds.
namespace
{
    // The const void* argument is unused. Each creator returns a new default-constructed object
    // through a raw pointer.
    template <typename T>
    XBaseObject* xcreateControlObject (const void*) { return new T(); }

#define XROW(ClassName) { #ClassName, &xcreateControlObject<ClassName> }
    const XObjectCreatorRow C_controlRows[] =
    {
        XROW (XControlButtonComponent),
        XROW (XControlDialComponent),
        XROW (XControlLedComponent),
        XROW (XControlMeterComponent),
        XROW (XControlGraphComponent),
        XROW (XControlTolvaControlComponent),
        XROW (XControlMiniButtonComponent),
        XROW (XControlMiniDialComponent),
        XROW (XControlCANButtonComponent),
        XROW (XControlCANDialComponent),
        XROW (XControlPresetButtonComponent),
        XROW (XControlPresetUpdateComponent),
        XROW (XControlTextBoxComponent),
        XROW (XControlCTLTextBoxComponent),
        XROW (XControlCTLTextEditorComponent),
    };
#undef XROW
}

extern const XObjectCreatorTable C_controlObjectCreators;
// extern gives this const table external linkage, which a namespace-scope const would otherwise
// lack, so other files can refer to it. Its count here works out to 15 rows.
const XObjectCreatorTable C_controlObjectCreators { C_controlRows, (int) (sizeof (C_controlRows) / sizeof (C_controlRows[0])) };
