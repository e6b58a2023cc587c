/*
 * Builds the table the object factory uses to create the DSP module classes by name. Each row
 * pairs a class name's text with a function that default-constructs that class and returns it as
 * an XBaseObject.
 */
#include "model/XObjectFactory.h"
#include "modules/dsp/XDSPActionTriggerCompilableComponent.h"
#include "modules/dsp/XDSPComponentEditingAttributes.h"
#include "modules/dsp/XDSPIOModuleComponent.h"
#include "modules/dsp/XDSPPhysicalIOCardKinds.h"

// Classes of the DSP modules that the factory builds.
namespace
{
    // The const void* argument is ignored. Each creator makes a new object with new, so the caller
    // owns what it returns.
    template <typename T>
    XBaseObject* xcreateModuleObject (const void*) { return new T(); }

// Stringizing the class name keeps each row's key spelled exactly as the class it builds.
#define XROW(ClassName) { #ClassName, &xcreateModuleObject<ClassName> }
    const XObjectCreatorRow C_rows[] =
    {
        XROW (XModulePreset),
        XROW (XDSP3rdPartyControlList),
        XROW (XDSPComponentEditingAttributes),
        XROW (XDSPCompilableComponent),
        XROW (XDSPActionTriggerCompilableComponent),
        XROW (XDSPAudioIOModuleComponent), XROW (XDSPNetworkIOModuleComponent),
        XROW (XDSPLogicIOModuleComponent), XROW (XDSPControlIOModuleComponent),
        XROW (XDSPAudioPhysicalIOCardComponent), XROW (XDSPNetworkPhysicalIOCardComponent),
        XROW (XDSPLogicPhysicalIOCardComponent), XROW (XDSPRelayPhysicalOutputCardComponent),
        XROW (XDSPControlPhysicalIOCardComponent), XROW (XDSPSerialPhysicalIOCardComponent),
        XROW (XDSPNetworkLogicPhysicalIOCardComponent), XROW (XDSPNetworkControlPhysicalIOCardComponent),
        XROW (XDSPTriggerActionIOCardComponent),
    };
#undef XROW
}

extern const XObjectCreatorTable C_moduleObjectCreators;
// The count comes from the array's size, so adding or removing a row needs no other change; with
// the 18 rows above it is 18.
const XObjectCreatorTable C_moduleObjectCreators { C_rows, (int) (sizeof (C_rows) / sizeof (C_rows[0])) };
