#pragma once
#include "model/XObjectIDTable.h"

// Builds one object of a class with its constructor; the extra pointer is the factory's,
// read as the class's kind expects it (XObjectIDTable::XExtra). Returns the XBaseObject part.
using XObjectCreator = XBaseObject* (*) (const void* extra);

// One row of a subsystem's creator table.
struct XObjectCreatorRow
{
    const char* className;
    XObjectCreator create;
};

// The rows of one subsystem.
struct XObjectCreatorTable
{
    const XObjectCreatorRow* rows;
    int numRows;
};

// The creators of the object factory, by class name. Each subsystem keeps one table of the
// classes it builds (XObjectCreatorRow) and lists it once in C_subsystemTables
// (XObjectCreatorTables.cpp); the ID table says which class an object ID gives.
class XObjectFactory
{
public:
    // The creator of a class; null while no subsystem builds it.
    static XObjectCreator XgetCreator (const juce::String& className);

    // Adds or replaces a creator at run time (stand-ins in tests). Null removes it.
    static void XregisterCreator (const juce::String& className, XObjectCreator create);

    // The subsystems' tables, read once on first use.
    static const XObjectCreatorTable* const C_subsystemTables[];
    static const int C_numSubsystemTables;
};
