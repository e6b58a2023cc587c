#pragma once
#include "foundation/XJuceHeaders.h"

// The fixed target texts of the newer-family protocol (676 rows).
struct XOrvaneTargetTable
{
    static constexpr int C_rowCount = 676;
    static const char* const C_systemTarget[C_rowCount];
};
