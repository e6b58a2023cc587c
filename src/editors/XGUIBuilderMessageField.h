#pragma once
#include "foundation/XJuceHeaders.h"

// Names of the data types a field of a protocol message can have, for building messages field
// by field: plain texts, the same in every language.
class XGUIBuilderMessageField
{
public:
    static const juce::String C_valueDataTypeName[20];
    static const juce::String C_checksumDataTypeName[1];
    static const juce::String C_hardcodeDataTypeName[2];
};
