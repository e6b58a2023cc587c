#pragma once
#include "foundation/XJuceHeaders.h"
#include <unordered_map>

// The compiled DSP program of one device in the device's own byte form: per-core blocks
// (24-byte header, 16-bit program words, used-length trailer) followed by the family's data
// region. Every multi-byte field is big-endian; a new buffer is filled with 0xFF. The base
// keeps the buffer, the core blocks, the perm-to-dynamic lookup, the hash and the cache file;
// each family lays out its data region.
class XDSPVelmarNetlist : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPVelmarNetlist>;

    static constexpr juce::uint32 C_coreHeaderSize = 24;
    static constexpr juce::uint32 C_maxNumOfCore = 2;

    XDSPVelmarNetlist();
    ~XDSPVelmarNetlist() override;

    // Base form: stores the device ID and core count and zeroes every core header. The
    // families check the count, size the buffer and set the sections first.
    virtual void XinitializeNetlistHeader (juce::uint64 deviceID, juce::uint32 numOfCores);
    virtual void XreAllocateMemory (juce::uint32 numOfCores) = 0;
    // Writes every core's trailer: the write position, then 0.
    virtual void XupdateNetlistSize();
    // Takes size as the netlist size of an image just placed in the buffer and rebuilds the
    // module counts and lookups. A size below the family's minimum or above the capacity, or
    // an image without sections, is refused with a log line and changes nothing.
    virtual bool XUpdateCacheFromBuffer (juce::uint32 size);
    virtual void XdumpParamSection() = 0;

    void XsetHeaderNumOfModule (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfAudioIOBuffer (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfIOPin (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfIIR (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfEQ (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfBand (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfInterCoreAudioBuffer (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfFIR (juce::uint32 core, juce::uint32 value);
    void XsetHeaderNumOfLogicIOBuffer (juce::uint32 core, juce::uint16 value);
    void XsetHeaderSamplingRate (juce::uint32 core, juce::uint8 value);

    juce::uint16 XgetNetlistPos (juce::uint32 core);
    // Appends one 16-bit word to the core's block; false (position set to the block size)
    // once the block is full.
    bool XwriteBinaryDataArray (juce::uint32 core, juce::uint16 value);
    // Appends one module's perm ID and dynamic ID; false once cores x module limit entries
    // are written.
    bool XwriteModuleIDs (juce::uint16 permID, juce::uint16 dynamicID);

    // MD5 of the core blocks (the data region is not covered), stored and returned.
    juce::String XgenerateHash();
    bool XwriteToCacheFile();
    bool XloadFromCacheFile();
    // "DSP_debug_<core>.txt": one "0x%02x%02x%02x%02x," line per 4 bytes of the core block.
    void XdumpDebug (juce::uint32 core);

    // The dynamic ID of a perm ID from the rebuilt lookup.
    bool XgetDynamicID (juce::int16 permID, juce::uint16& dynamicID) const;
    int XgetNumOfLookupEntries() const { return (int) permToDynamic.size(); }

    juce::uint64 XgetDeviceID() const { return deviceID; }
    void XsetDeviceID (juce::uint64 id) { deviceID = id; }
    const juce::String& XgetNetlistHash() const { return netlistHash; }
    juce::uint8* XgetBuffer() { return buffer.get(); }
    const juce::uint8* XgetBuffer() const { return buffer.get(); }
    juce::uint32 XgetCapacity() const { return capacity; }
    juce::uint32 XgetNetlistSize() const { return netlistSize; }
    juce::uint32 XgetCoreAreaSize() const { return coreAreaSize; }
    juce::uint32 XgetNumOfCores() const { return numOfCores; }
    juce::uint32 XgetModuleLimit() const { return moduleLimit; }
    juce::uint16 XgetModuleCount (juce::uint32 core) const { return core < C_maxNumOfCore ? moduleCounts[core] : 0; }
    juce::uint16 XgetPermEntryCount() const { return permEntryCount; }
    // Section starts inside the buffer; null before the family's initialisation.
    juce::uint8* XgetParameterSection() { return xsection (parameterSectionOffset); }
    juce::uint8* XgetPermIDSection() { return xsection (permIDSectionOffset); }
    juce::uint8* XgetDynamicIDSection() { return xsection (dynamicIDSectionOffset); }
    juce::uint8* XgetActionTriggerSection() { return xsection (actionTriggerSectionOffset); }

    bool webOption = false;
    bool scheduleOption = false;
    bool controllerOption = false;

protected:
    static constexpr juce::uint32 C_noSection = 0xFFFFFFFFu;

    // Smallest netlist size the family accepts from a device or a cache file.
    virtual juce::uint32 xgetMinimumNetlistSize() const { return coreAreaSize; }
    // Replaces the buffer by a new one of the sizes, filled with 0xFF, with the core header
    // and trailer positions of the block size.
    void xallocateBuffer (juce::uint32 newCoreAreaSize, juce::uint32 newCapacity, juce::uint32 newBlockSize);
    bool xhasSameBuffer (juce::uint32 newCoreAreaSize, juce::uint32 newCapacity) const
    {
        return buffer != nullptr && coreAreaSize == newCoreAreaSize && capacity == newCapacity;
    }
    // n of the rebuild: the smaller of the sum of the module counts and cores x module limit,
    // both kept to 16 bits.
    juce::uint16 xgetLookupModuleCount() const;
    bool xcoreIsValid (juce::uint32 core) const { return core < numOfCores && core < C_maxNumOfCore && buffer != nullptr; }
    juce::uint8* xsection (juce::uint32 offset) { return (buffer != nullptr && offset != C_noSection) ? buffer.get() + offset : nullptr; }
    // Writes the dump lines to a file in the data folder, replacing it.
    static void xwriteDumpFile (const juce::String& name, const juce::MemoryBlock& text, const juce::String& context);

    juce::uint64 deviceID = 0;
    juce::String netlistHash;
    juce::HeapBlock<juce::uint8> buffer;
    juce::uint32 capacity = 0;
    juce::uint32 netlistSize = 0;
    juce::uint32 coreAreaSize = 0;
    juce::uint32 numOfCores = 1;
    juce::uint32 moduleLimit = 0;
    juce::uint32 blockSize = 0;
    juce::uint32 coreHeaderOffset[C_maxNumOfCore] = { 0, 0 };
    juce::uint32 coreTrailerOffset[C_maxNumOfCore] = { 0, 0 };
    juce::uint16 writePosition[C_maxNumOfCore] = { (juce::uint16) C_coreHeaderSize, (juce::uint16) C_coreHeaderSize };
    juce::uint32 actionTriggerSectionOffset = C_noSection;
    juce::uint32 parameterSectionOffset = C_noSection;
    juce::uint32 permIDSectionOffset = C_noSection;
    juce::uint32 dynamicIDSectionOffset = C_noSection;
    juce::uint16 moduleCounts[C_maxNumOfCore] = { 0, 0 };
    std::unordered_map<juce::int16, juce::String> moduleNames;
    std::unordered_map<juce::int16, juce::uint16> permToDynamic;
    juce::uint16 permEntryCount = 0;
    juce::uint16 dynamicEntryCount = 0;

private:
    bool xsetHeaderField (juce::uint32 core, juce::uint32 offset, juce::uint32 width, juce::uint32 value, const char* name);

    JUCE_DECLARE_NON_COPYABLE (XDSPVelmarNetlist)
};
