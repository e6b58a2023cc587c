/*
 * Fixed display names of the data types a message field can have: twenty value types, one checksum
 * type and two hard-coded types. Each count must match the array size declared in the header.
 */
#include "editors/XGUIBuilderMessageField.h"

const juce::String XGUIBuilderMessageField::C_valueDataTypeName[20] = {
    "Binary Data", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64", "double", "float",
    "boolean (True/False)", "boolean (Yes/No)", "boolean (On/off)", "ASCII", "Quoted ASCII", "Double Quoted ASCII",
    "ASCII (Hex Byte)", "ASCII (Double)", "ASCII (int32)"
};

const juce::String XGUIBuilderMessageField::C_checksumDataTypeName[1] = { "CheckSum" };

const juce::String XGUIBuilderMessageField::C_hardcodeDataTypeName[2] = { "Binary Data", "ASCII" };
