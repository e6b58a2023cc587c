/*
 * Lists every subsystem's row table for the object factory; each table is defined in its
 * subsystem's own file and reached here through an extern declaration.
 */
#include "model/XObjectFactory.h"

// One line per subsystem that builds classes through the object factory.
extern const XObjectCreatorTable C_modelObjectCreators;
extern const XObjectCreatorTable C_containerObjectCreators;
extern const XObjectCreatorTable C_moduleObjectCreators;
extern const XObjectCreatorTable C_logicModuleObjectCreators;
extern const XObjectCreatorTable C_liveObjectCreators;
extern const XObjectCreatorTable C_compilerObjectCreators;
extern const XObjectCreatorTable C_canvasObjectCreators;
extern const XObjectCreatorTable C_controlObjectCreators;
extern const XObjectCreatorTable C_deviceObjectCreators;
extern const XObjectCreatorTable C_drawingObjectCreators;
extern const XObjectCreatorTable C_dspModuleGUIObjectCreators;
extern const XObjectCreatorTable C_logicModuleGUIObjectCreators;
extern const XObjectCreatorTable C_controlGUIObjectCreators;
extern const XObjectCreatorTable C_systemViewObjectCreators;
extern const XObjectCreatorTable C_editorObjectCreators;

// Only the tables' addresses are stored, so this array does not depend on the order in which the
// other files' tables are initialized.
const XObjectCreatorTable* const XObjectFactory::C_subsystemTables[] =
{
    &C_modelObjectCreators,
    &C_containerObjectCreators,
    &C_moduleObjectCreators,
    &C_logicModuleObjectCreators,
    &C_liveObjectCreators,
    &C_compilerObjectCreators,
    &C_canvasObjectCreators,
    &C_controlObjectCreators,
    &C_deviceObjectCreators,
    &C_drawingObjectCreators,
    &C_dspModuleGUIObjectCreators,
    &C_logicModuleGUIObjectCreators,
    &C_controlGUIObjectCreators,
    &C_systemViewObjectCreators,
    &C_editorObjectCreators,
};

// The count follows the array's size, so adding or removing a line above needs no other change.
const int XObjectFactory::C_numSubsystemTables =
    (int) (sizeof (XObjectFactory::C_subsystemTables) / sizeof (XObjectFactory::C_subsystemTables[0]));
