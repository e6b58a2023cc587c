#pragma once
#include "foundation/XJuceHeaders.h"

// The bytes of a design's schematic XML file as a device keeps them, with their MD5 text
// and the cache file "<device ID>_Schematic.xml".
class XDSPVelmarSchematic : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPVelmarSchematic>;

    // Largest schematic file taken from the cache.
    static constexpr juce::int64 C_maxSchematicSize = 64 * 1024 * 1024;

    XDSPVelmarSchematic();
    ~XDSPVelmarSchematic() override;

    juce::String XgenerateHash();
    bool XloadFromCacheFile();
    bool XwriteToCacheFile();

    // Replaces the data by a copy of the bytes.
    void XsetData (const void* data, juce::uint32 size);
    const juce::uint8* XgetData() const { return data.get(); }
    juce::uint32 XgetSize() const { return size; }
    const juce::String& XgetHash() const { return hash; }
    juce::uint64 XgetDeviceID() const { return deviceID; }
    void XsetDeviceID (juce::uint64 id) { deviceID = id; }

    // What a push sends with the schematic: the design's project ID, the preset recalled at
    // power-on (1000: none) and the IDs of the device groups the design belongs to.
    juce::String projectID;
    juce::uint16 powerOnPreset = 1000;
    juce::Array<juce::uint64> groupIDs;

private:
    juce::uint64 deviceID = 0;
    juce::String hash;
    juce::uint32 size = 0;
    juce::HeapBlock<juce::uint8> data;

    JUCE_DECLARE_NON_COPYABLE (XDSPVelmarSchematic)
};
