#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XPropertyDataList.h"

// The fixed record behind the property sheet: per property number its group, editor kind and
// flags, the captions of properties and groups in the current language, and the fixed option
// lists. The property sheet derives from it, so every table is also reachable through the sheet.
class XObjectPropertyCatalogue
{
public:
    // Fills the caption tables from the label table in the current language; only the first
    // call does anything.
    static void XinitialiseCatalogue();

protected:
    XObjectPropertyCatalogue() = default;
};
