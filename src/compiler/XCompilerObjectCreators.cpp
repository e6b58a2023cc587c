/*
 * Registers the compiler's classes with the object factory as a table of class names and creator
 * functions, exported as C_compilerObjectCreators.
 */
#include "model/XObjectFactory.h"
#include "compiler/XSchematicContainer.h"

// Classes of the schematic compiler that the factory builds.
namespace
{
    // The creator ignores its argument and default-constructs T.
    template <typename T>
    XBaseObject* xcreateCompilerObject (const void*) { return new T(); }

    const XObjectCreatorRow C_compilerRows[] =
    {
        { "XSchematicContainer", &xcreateCompilerObject<XSchematicContainer> },
    };
}

extern const XObjectCreatorTable C_compilerObjectCreators;
const XObjectCreatorTable C_compilerObjectCreators { C_compilerRows, (int) (sizeof (C_compilerRows) / sizeof (C_compilerRows[0])) };
