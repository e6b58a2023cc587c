#pragma once
#include "foundation/XJuceHeaders.h"

// UTF-8 cell texts of the text tables and the time-zone table, generated at build time from
// src/localisation/data by tools/gen_text_tables.py. Constant data: available before any
// static constructor runs. An empty literal is an empty cell.
struct XTextTableData
{
    static const char* const C_labelCells[889][7];
    static const char* const C_literalCells[433][7];
    static const char* const C_tooltipCells[209][7];
    static const char* const C_timeZoneCells[100][3];

    // Builds every cell of a table from its literal, row by row and within a row column by column.
    template <size_t Rows, size_t Columns>
    static bool XbuildTable (juce::String (&table)[Rows][Columns], const char* const (&cells)[Rows][Columns])
    {
        for (size_t row = 0; row < Rows; ++row)
            for (size_t column = 0; column < Columns; ++column)
                if (cells[row][column][0] != 0)
                    table[row][column] = juce::String (juce::CharPointer_UTF8 (cells[row][column]));
        return true;
    }
};
