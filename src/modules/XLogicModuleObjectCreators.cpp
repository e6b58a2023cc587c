/*
 * Builds the table of creator rows that the object factory uses for logic modules; each row pairs
 * a class name as text with a function that default-constructs that class.
 */
#include "model/XObjectFactory.h"
#include "modules/XCTLBTCPIN_CComponent.h"
#include "modules/XCTLBTCPOUTCComponent.h"
#include "modules/XCTLBUDPIN_CComponent.h"
#include "modules/XCTLBUDPOUTCComponent.h"
#include "modules/XCTLFeedbackModuleKinds.h"
#include "modules/XCTLIOModuleKinds.h"
#include "modules/XCTLLogicDelayModules.h"
#include "modules/XCTLLogicGateModules.h"
#include "modules/XCTLLogicPulseModules.h"
#include "modules/XCTLStoreModuleKinds.h"

// Classes of the logic modules that the factory builds.
namespace
{
    // The argument is ignored; every logic module is built with its default constructor and handed
    // back as a new XBaseObject.
    template <typename T>
    XBaseObject* xcreateLogicModule (const void*) { return new T(); }

// Stringizes the class name, so a row's lookup text is exactly the class name, e.g.
// "XCTLAND____CComponent".
#define XROW(ClassName) { #ClassName, &xcreateLogicModule<ClassName> }
    const XObjectCreatorRow C_logicModuleRows[] =
    {
        XROW (XCTLLogicIOModuleComponent), XROW (XCTLNumericIOModuleComponent), XROW (XCTLBinaryIOModuleComponent),
        XROW (XCTLBTCPIN_CComponent), XROW (XCTLBUDPIN_CComponent),
        XROW (XCTLBTCPOUTCComponent), XROW (XCTLBUDPOUTCComponent),
        XROW (XCTLLFB____CComponent), XROW (XCTLNFB____CComponent), XROW (XCTLBFB____CComponent),
        XROW (XCTLAND____CComponent), XROW (XCTLOR_____CComponent), XROW (XCTLXOR____CComponent),
        XROW (XCTLNOT____CComponent), XROW (XCTLLFLIPF_CComponent),
        XROW (XCTLLDELAY_CComponent), XROW (XCTLLFLICK_CComponent),
        XROW (XCTLLSTORE_CComponent), XROW (XCTLNSTORE_CComponent), XROW (XCTLBSTORE_CComponent),
        XROW (XCTLLTIMER_CComponent), XROW (XCTLLTRIG__CComponent),
    };
#undef XROW
}

extern const XObjectCreatorTable C_logicModuleObjectCreators;
// The row count comes from the array size (22 rows here), so adding or removing an XROW needs no
// other change.
const XObjectCreatorTable C_logicModuleObjectCreators { C_logicModuleRows, (int) (sizeof (C_logicModuleRows) / sizeof (C_logicModuleRows[0])) };
