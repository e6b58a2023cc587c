#pragma once
#include "foundation/XJuceHeaders.h"
#include "BinaryData.h"

// Embedded files are found with BinaryData::getNamedResource (name, size). The lookup is
// defined in XResources.cpp: the generated hash lookup, then a check that the name really is
// the one of the file found, so an unknown name never returns another file.
namespace BinaryData
{
    // The generated lookup by name hash alone (renamed at build time).
    const char* XgetNamedResourceByHash (const char* resourceNameUTF8, int& dataSizeInBytes);
}
