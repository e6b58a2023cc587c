/*
 * Builds, checks and stores a device's DSP netlist image. A family sizes the buffer through
 * xallocateBuffer and places its sections. Callers then fill the core headers with the XsetHeader
 * setters, append program words per core with XwriteBinaryDataArray and module ID pairs with
 * XwriteModuleIDs, and close every core with XupdateNetlistSize. An image from a device or the
 * cache file takes the reverse path: it is copied into the buffer, and XUpdateCacheFromBuffer
 * derives the module counts and the perm-to-dynamic lookup from it. Header offsets, write
 * positions and section offsets are the shared state every access here indexes through.
 */
#include "ids/XDSPVelmarNetlist.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include <cstring>

XDSPVelmarNetlist::XDSPVelmarNetlist() = default;

XDSPVelmarNetlist::~XDSPVelmarNetlist() = default;

// Only cores below both numOfCores and C_maxNumOfCore are touched, and a header is zeroed only
// when its 24 bytes fit inside the current capacity. Called before any buffer exists, it just
// records the two values.
void XDSPVelmarNetlist::XinitializeNetlistHeader (juce::uint64 newDeviceID, juce::uint32 newNumOfCores)
{
    deviceID = newDeviceID;
    numOfCores = newNumOfCores;
    for (juce::uint32 core = 0; core < numOfCores && core < C_maxNumOfCore; ++core)
        if (buffer != nullptr && coreHeaderOffset[core] + C_coreHeaderSize <= capacity)
            std::memset (buffer.get() + coreHeaderOffset[core], 0, C_coreHeaderSize);
}

// The old block is freed even when the sizes match. A capacity of 0 still gets a 1-byte block so
// buffer is non-null, while the 0xFF fill then covers nothing. Both core slots get offsets even
// when only one core is used: with a block size of 4096, core 1's header starts at 4096 and its
// trailer at 8188.
void XDSPVelmarNetlist::xallocateBuffer (juce::uint32 newCoreAreaSize, juce::uint32 newCapacity, juce::uint32 newBlockSize)
{
    buffer.free();
    buffer.malloc (newCapacity == 0 ? 1 : newCapacity);
    std::memset (buffer.get(), 0xFF, newCapacity);
    coreAreaSize = newCoreAreaSize;
    capacity = newCapacity;
    blockSize = newBlockSize;
    for (juce::uint32 core = 0; core < C_maxNumOfCore; ++core)
    {
        coreHeaderOffset[core] = core * newBlockSize;
        coreTrailerOffset[core] = core * newBlockSize + newBlockSize - 4;
    }
}

void XDSPVelmarNetlist::XupdateNetlistSize()
{
    // Cores beyond numOfCores, or all cores when there is no buffer, are skipped without a log
    // line.
    for (juce::uint32 core = 0; core < numOfCores && core < C_maxNumOfCore; ++core)
    {
        if (! xcoreIsValid (core))
            continue;
        auto* trailer = buffer.get() + coreTrailerOffset[core];
        XDeviceImageFile::XputBE16 (trailer, writePosition[core]);
        XDeviceImageFile::XputBE16 (trailer + 2, 0);
    }
}

juce::uint16 XDSPVelmarNetlist::xgetLookupModuleCount() const
{
    juce::uint32 sum = 0;
    // Both slots are summed, and XUpdateCacheFromBuffer sets an invalid core's slot to 0. Example:
    // counts 30 and 20 with 2 cores and a limit of 40 give min(50, 80) = 50.
    for (juce::uint32 core = 0; core < C_maxNumOfCore; ++core)
        sum += moduleCounts[core];
    // Both sides are cut to 16 bits before the comparison, so a product above 65535 wraps instead
    // of capping.
    const auto limit = (juce::uint16) (numOfCores * moduleLimit);
    return juce::jmin ((juce::uint16) sum, limit);
}

bool XDSPVelmarNetlist::XUpdateCacheFromBuffer (juce::uint32 size)
{
    // Both ID sections must have been placed by the family, since the lookup is read from them.
    if (buffer == nullptr || permIDSectionOffset == C_noSection || dynamicIDSectionOffset == C_noSection)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist::XUpdateCacheFromBuffer: netlist not initialized");
        return false;
    }
    if (size < xgetMinimumNetlistSize() || size > capacity)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist::XUpdateCacheFromBuffer: Invalid netlist size :" + juce::String (size));
        return false;
    }

    // From here the call always succeeds. Each core's module count is the big-endian word at the
    // start of its header, the field XsetHeaderNumOfModule writes.
    netlistSize = size;
    for (juce::uint32 core = 0; core < C_maxNumOfCore; ++core)
        moduleCounts[core] = xcoreIsValid (core) ? XDeviceImageFile::XgetBE16 (buffer.get() + coreHeaderOffset[core]) : 0;

    moduleNames.clear();
    permToDynamic.clear();

    // Three more pairs than the module count are read from the two parallel sections, pair i at
    // byte 2 x i of each.
    const juce::uint32 entries = (juce::uint32) xgetLookupModuleCount() + 3;
    for (juce::uint32 i = 0; i < entries; ++i)
    {
        // The layouts keep these reads inside the data region; stop at the buffer end regardless.
        if (permIDSectionOffset + 2 * i + 2 > capacity || dynamicIDSectionOffset + 2 * i + 2 > capacity)
            break;
        // The perm ID is read as a signed 16-bit key, so 0xFFFF becomes -1. When a perm ID
        // repeats, emplace keeps the first dynamic ID.
        const auto key = (juce::int16) XDeviceImageFile::XgetBE16 (buffer.get() + permIDSectionOffset + 2 * i);
        const auto dynamic = XDeviceImageFile::XgetBE16 (buffer.get() + dynamicIDSectionOffset + 2 * i);
        permToDynamic.emplace (key, dynamic);
    }
    return true;
}

bool XDSPVelmarNetlist::xsetHeaderField (juce::uint32 core, juce::uint32 offset, juce::uint32 width, juce::uint32 value,
                                         const char* name)
{
    if (! xcoreIsValid (core))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XDSPVelmarNetlist::") + name + ": Invalid core number :" + juce::String (core));
        return false;
    }
    // Widths 4 and 2 are written big-endian and any other width as one byte. The setters below
    // pass offsets that keep each field inside the 24-byte header.
    auto* field = buffer.get() + coreHeaderOffset[core] + offset;
    if (width == 4)
        XDeviceImageFile::XputBE32 (field, value);
    else if (width == 2)
        XDeviceImageFile::XputBE16 (field, (juce::uint16) value);
    else
        field[0] = (juce::uint8) value;
    return true;
}

// Header bytes written here: 16-bit words at 0, 2, 4, 6, 8, 10, 14 and 20, a 32-bit value at 16
// and one byte at 23. Bytes 12-13 and 22 are set by none of these setters.
void XDSPVelmarNetlist::XsetHeaderNumOfModule (juce::uint32 core, juce::uint16 value)               { xsetHeaderField (core, 0, 2, value, "XsetHeaderNumOfModule"); }
void XDSPVelmarNetlist::XsetHeaderNumOfAudioIOBuffer (juce::uint32 core, juce::uint16 value)        { xsetHeaderField (core, 2, 2, value, "XsetHeaderNumOfAudioIOBuffer"); }
void XDSPVelmarNetlist::XsetHeaderNumOfIOPin (juce::uint32 core, juce::uint16 value)                { xsetHeaderField (core, 4, 2, value, "XsetHeaderNumOfIOPin"); }
void XDSPVelmarNetlist::XsetHeaderNumOfIIR (juce::uint32 core, juce::uint16 value)                  { xsetHeaderField (core, 6, 2, value, "XsetHeaderNumOfIIR"); }
void XDSPVelmarNetlist::XsetHeaderNumOfEQ (juce::uint32 core, juce::uint16 value)                   { xsetHeaderField (core, 8, 2, value, "XsetHeaderNumOfEQ"); }
void XDSPVelmarNetlist::XsetHeaderNumOfBand (juce::uint32 core, juce::uint16 value)                 { xsetHeaderField (core, 10, 2, value, "XsetHeaderNumOfBand"); }
void XDSPVelmarNetlist::XsetHeaderNumOfInterCoreAudioBuffer (juce::uint32 core, juce::uint16 value) { xsetHeaderField (core, 14, 2, value, "XsetHeaderNumOfInterCoreAudioBuffer"); }
void XDSPVelmarNetlist::XsetHeaderNumOfFIR (juce::uint32 core, juce::uint32 value)                  { xsetHeaderField (core, 16, 4, value, "XsetHeaderNumOfFIR"); }
void XDSPVelmarNetlist::XsetHeaderNumOfLogicIOBuffer (juce::uint32 core, juce::uint16 value)        { xsetHeaderField (core, 20, 2, value, "XsetHeaderNumOfLogicIOBuffer"); }
void XDSPVelmarNetlist::XsetHeaderSamplingRate (juce::uint32 core, juce::uint8 value)               { xsetHeaderField (core, 23, 1, value, "XsetHeaderSamplingRate"); }

juce::uint16 XDSPVelmarNetlist::XgetNetlistPos (juce::uint32 core)
{
    if (! xcoreIsValid (core))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist::XgetNetlistPos: Invalid core number :" + juce::String (core));
        return 0;
    }
    return writePosition[core];
}

bool XDSPVelmarNetlist::XwriteBinaryDataArray (juce::uint32 core, juce::uint16 value)
{
    if (! xcoreIsValid (core))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist::XwriteBinaryDataArray: Invalid core number :" + juce::String (core));
        return false;
    }
    // Positions are byte offsets from the core block's start and begin after the 24-byte header,
    // so the first word lands at byte 24.
    const juce::uint32 p = writePosition[core];
    // Once full, the position is pinned to the block size, so every later call fails the same
    // test. With a block size of 4096, a word at 4092 is accepted and moves the position to 4094.
    // The next word is refused and sets the position to 4096.
    if (p + 2 >= blockSize)
    {
        writePosition[core] = (juce::uint16) blockSize;
        return false;
    }
    XDeviceImageFile::XputBE16 (buffer.get() + coreHeaderOffset[core] + p, value);
    writePosition[core] = (juce::uint16) (p + 2);
    return true;
}

bool XDSPVelmarNetlist::XwriteModuleIDs (juce::uint16 permID, juce::uint16 dynamicID)
{
    auto* perm = XgetPermIDSection();
    auto* dynamic = XgetDynamicIDSection();
    // Both counters advance together, so pair k always sits at byte 2 x k of each section. The
    // limit is numOfCores x moduleLimit.
    if (perm == nullptr || dynamic == nullptr || (juce::uint32) permEntryCount >= numOfCores * moduleLimit
        || (juce::uint32) dynamicEntryCount >= numOfCores * moduleLimit)
        return false;
    XDeviceImageFile::XputBE16 (perm + 2 * permEntryCount, permID);
    XDeviceImageFile::XputBE16 (dynamic + 2 * dynamicEntryCount, dynamicID);
    ++permEntryCount;
    ++dynamicEntryCount;
    return true;
}

juce::String XDSPVelmarNetlist::XgenerateHash()
{
    // Without a buffer the length passed is 0. The result is also kept for XgetNetlistHash.
    netlistHash = XDeviceImageFile::Xmd5Text (buffer.get(), buffer != nullptr ? juce::jmin (coreAreaSize, capacity) : 0);
    return netlistHash;
}

bool XDSPVelmarNetlist::XgetDynamicID (juce::int16 permID, juce::uint16& dynamicID) const
{
    // On a miss, dynamicID is left untouched.
    const auto it = permToDynamic.find (permID);
    if (it == permToDynamic.end())
        return false;
    dynamicID = it->second;
    return true;
}

bool XDSPVelmarNetlist::XwriteToCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist->XwriteToCacheFile: Cannot read, device ID 0");
        return false;
    }
    if (buffer == nullptr || netlistSize > capacity)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist->XwriteToCacheFile: netlist not initialized");
        return false;
    }
    // Only netlistSize bytes go to the file, the size XUpdateCacheFromBuffer last accepted. Before
    // any acceptance that size is 0.
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Netlist.dat");
    return XDeviceImageFile::XreplaceFile (file,
                                           [this] (juce::OutputStream& out) { return out.write (buffer.get(), netlistSize); },
                                           "XDSPVelmarNetlist->XwriteToCacheFile",
                                           "XDSPVelmarNetlist->XwriteToCacheFile: error removing old netlist File:");
}

bool XDSPVelmarNetlist::XloadFromCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist->XloadFromCacheFile: Cannot load, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Netlist.dat");
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist->XloadFromCacheFile: File Not Found" + file.getFileName());
        return false;
    }
    if (permIDSectionOffset == C_noSection)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist->XloadFromCacheFile: netlist not initialized");
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist->XloadFromCacheFile: cannot open File:" + file.getFileName());
        return false;
    }

    // The family reallocates before the size check, so the file length is measured against the
    // capacity XreAllocateMemory leaves and the family's own minimum.
    XreAllocateMemory (numOfCores);
    const juce::int64 length = in.getTotalLength();
    if (length < (juce::int64) xgetMinimumNetlistSize() || length > (juce::int64) capacity)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist->XloadFromCacheFile: File data less than netlist size or larger than buffer. Invalid netlist file"
                                       + file.getFileName());
        return false;
    }
    // Read aside first, so that a short file leaves the image as it was.
    juce::HeapBlock<juce::uint8> data ((size_t) length + 1);
    if (! XDeviceImageFile::XreadExactly (in, data.get(), (size_t) length))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist->XloadFromCacheFile: short read of netlist File:" + file.getFileName());
        return false;
    }
    std::memcpy (buffer.get(), data.get(), (size_t) length);
    return XUpdateCacheFromBuffer ((juce::uint32) length);
}

void XDSPVelmarNetlist::xwriteDumpFile (const juce::String& name, const juce::MemoryBlock& text, const juce::String& context)
{
    const auto file = XDeviceImageFile::XgetDataFolderFile (name);
    XDeviceImageFile::XreplaceFile (file, [&text] (juce::OutputStream& out) { return out.write (text.getData(), text.getSize()); },
                                    context, context + ": cannot replace File:");
}

void XDSPVelmarNetlist::XdumpDebug (juce::uint32 core)
{
    if (! xcoreIsValid (core) || numOfCores == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarNetlist::XdumpDebug: Invalid core number :" + juce::String (core));
        return;
    }
    // Each core's share is coreAreaSize split evenly by the core count, and trailing bytes short
    // of 4 are dropped: 8192 bytes over 2 cores gives 4096 bytes, or 1024 lines. A line is at most
    // 12 characters plus the terminator, within the 32-byte array.
    const juce::uint32 size = coreAreaSize / numOfCores;
    const auto* block = buffer.get() + coreHeaderOffset[core];
    juce::MemoryOutputStream out;
    char line[32];
    for (juce::uint32 i = 0; i + 4 <= size; i += 4)
    {
        std::snprintf (line, sizeof (line), "0x%02x%02x%02x%02x,\n", block[i], block[i + 1], block[i + 2], block[i + 3]);
        XDeviceImageFile::XappendCrLfText (out, line);
    }
    xwriteDumpFile ("DSP_debug_" + juce::String (core) + ".txt", out.getMemoryBlock(), "XDSPVelmarNetlist::XdumpDebug");
}
