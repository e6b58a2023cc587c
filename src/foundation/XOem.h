#pragma once
#include "foundation/XJuceHeaders.h"

// Edition number, a row of the edition table.
enum VelmarOemID : int
{
    VELMAR_OEM_0 = 0, VELMAR_OEM_1, VELMAR_OEM_2, VELMAR_OEM_3,
    VELMAR_OEM_4, VELMAR_OEM_5, VELMAR_OEM_6, VELMAR_OEM_7
};

// The edition table: names, application names, about texts and logos of the eight editions.
class XOem
{
public:
    static constexpr int C_numEditions = 8;
    static constexpr int C_numLiteralKinds = 2;   // 0 application name, 1 about text

    // The running edition; 0 at load, set to 1 by the application's start-up.
    static juce::uint8 C_CurrentOEM;

    static const juce::String C_oemName[C_numEditions];
    static const juce::String C_oemLiteral[C_numLiteralKinds][C_numEditions];
    static const juce::String C_oemImageName[C_numEditions];
};
