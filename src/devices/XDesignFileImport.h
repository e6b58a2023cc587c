#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;
class XBaseContainer;

// The import of a design file into a device that holds one schematic.
class XDesignFileImport
{
public:
    // Reads the file into a new schematic made under the device (the owner object, whose
    // container part holds the children) and checks its DSP type; the schematic then replaces
    // the device's children. False with the failure's message, the children untouched: no
    // schematic made (always when allowed is false), the file not read, another DSP type.
    // False also when the device refuses the new schematic (its old children are gone then).
    static bool XreplaceSchematic (XBaseObject& owner, XBaseContainer& children, bool allowed, const juce::File& file,
                                   int dspType, juce::String& message);

    XDesignFileImport() = delete;
};
