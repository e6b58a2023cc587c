#pragma once
#include "foundation/XJuceHeaders.h"

// What the export of a device's running design needs of the schematic it rebuilds. The
// schematic container (object 130005) implements it; the physical devices make one through
// the object factory and reach it through this interface only.
class XSchematicExportTarget
{
public:
    // Object ID of the schematic the export makes.
    static constexpr int C_schematicObjectID = 130005;

    virtual ~XSchematicExportTarget() = default;
    // Builds the schematic from schematic XML text.
    virtual bool XloadContainerXMLFromDataBuffer (const juce::uint8* data, juce::uint32 size) = 0;
    virtual bool XclearAllCardModuleFromSchematic() = 0;
    // Every module takes its current values from the device's parameter proxies.
    virtual bool XsetCurrentValueFromPhysicalDevice (juce::uint64 deviceID) = 0;
    virtual void XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 componentID, juce::uint8 moduleType,
                                        juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter, juce::var& value) = 0;
    // Writes the schematic file through a temporary file.
    virtual bool XsaveSchematicXML (const juce::File& target, bool flag) = 0;
};
