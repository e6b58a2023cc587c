/*
 * Registers every logic module class with the object factory under its class name. Each row pairs
 * the class name, turned into a string by the macro, with a function that creates a
 * default-constructed object of that class. The table and its row count are published as
 * C_logicModuleObjectCreators.
 */
#include "model/XObjectFactory.h"
#include "modules/logic/XCTLBTCPIN_CComponent.h"
#include "modules/logic/XCTLBTCPOUTCComponent.h"
#include "modules/logic/XCTLBUDPIN_CComponent.h"
#include "modules/logic/XCTLBUDPOUTCComponent.h"
#include "modules/logic/XCTLFeedbackModuleKinds.h"
#include "modules/logic/XCTLIOModuleKinds.h"
#include "modules/logic/XCTLLogicDelayModules.h"
#include "modules/logic/XCTLLogicGateModules.h"
#include "modules/logic/XCTLLogicPulseModules.h"
#include "modules/logic/XCTLStoreModuleKinds.h"
#include "modules/logic/XCTLByteStreamModules.h"
#include "modules/logic/XCTLByteStreamSelectorModules.h"
#include "modules/logic/XCTLValueTimedModules.h"
#include "modules/logic/XCTLLogicConverterModules.h"
#include "modules/logic/XCTLNumericArithmeticModules.h"
#include "modules/logic/XCTLNumericSelectorModules.h"
#include "modules/logic/XCTLNumericValueModules.h"
#include "modules/logic/XCTLULUA___CComponent.h"
#include "modules/logic/XCTLUserInterfaceModules.h"
#include "modules/logic/XCTLValueConverterModules.h"

// Classes of the logic modules that the factory builds.
namespace
{
    // The creation argument is ignored, and each module comes back as an XBaseObject pointer. So
    // each listed class must convert to XBaseObject for the row to compile.
    template <typename T>
    XBaseObject* xcreateLogicModule (const void*) { return new T(); }

// #ClassName turns the class name into a string, so each registered name matches the class's
// spelling exactly.
#define XROW(ClassName) { #ClassName, &xcreateLogicModule<ClassName> }
    // A module can be created by name through this table only if it has a row here, which also
    // needs its header included above.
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
        XROW (XCTLNCONST_CComponent), XROW (XCTLNRCONV_CComponent), XROW (XCTLNIF____CComponent),
        XROW (XCTLNADD___CComponent), XROW (XCTLNSUB___CComponent), XROW (XCTLNMULT__CComponent),
        XROW (XCTLNDIV___CComponent), XROW (XCTLNINC___CComponent),
        XROW (XCTLNDELAY_CComponent), XROW (XCTLNBUFFERCComponent), XROW (XCTLNQUEUE_CComponent),
        XROW (XCTLNINSEL_CComponent), XROW (XCTLNOUTSELCComponent),
        XROW (XCTLBCONST_CComponent), XROW (XCTLBEXTRA_CComponent), XROW (XCTLBEXVAR_CComponent),
        XROW (XCTLBCOMB__CComponent), XROW (XCTLBIF____CComponent), XROW (XCTLBINSEL_CComponent),
        XROW (XCTLBOUTSELCComponent), XROW (XCTLBDELAY_CComponent), XROW (XCTLBBUFFERCComponent),
        XROW (XCTLBQUEUE_CComponent),
        XROW (XCTLLTON___CComponent), XROW (XCTLLTOB___CComponent), XROW (XCTLNTOL___CComponent),
        XROW (XCTLBTOL___CComponent), XROW (XCTLNTOB___CComponent), XROW (XCTLNTOBS__CComponent),
        XROW (XCTLBTON___CComponent), XROW (XCTLBSTON__CComponent),
        XROW (XCTLUIBTN__CComponent), XROW (XCTLUIMBTN_CComponent), XROW (XCTLUISLID_CComponent),
        XROW (XCTLUIRBTN_CComponent),
        XROW (XCTLULUA___CComponent),
    };
#undef XROW
}

// A const object at namespace scope has internal linkage by default. Declaring it extern before
// the definition gives it external linkage, so other files can refer to it.
extern const XObjectCreatorTable C_logicModuleObjectCreators;
// The row count is taken from the array's size, so adding or removing a row needs no other change.
const XObjectCreatorTable C_logicModuleObjectCreators { C_logicModuleRows, (int) (sizeof (C_logicModuleRows) / sizeof (C_logicModuleRows[0])) };
