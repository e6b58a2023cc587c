#pragma once

// The English column of each text table as it must read.
struct XTextTableFixture
{
    static const char* const C_labelEnglish[889];
    static const char* const C_literalEnglish[433];
    static const char* const C_tooltipEnglish[209];
};
