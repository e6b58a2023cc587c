/*
 * Builds and reads a single-core netlist whose data region, placed after the core block, holds
 * parallel per-slot parameter tables plus module names and ID sections. XinitializeNetlistHeader
 * allocates the buffer and fixes the section offsets, and it must run first because every writer,
 * lookup and the dump return early until sectionsSet is true. XwriteParameterSlot appends slots in
 * order, while XwriteModuleEntry appends an ID pair and an 8-byte name. XUpdateCacheFromBuffer
 * rebuilds the perm-ID-to-name map that XobtainParamIDFromIndex and XgetModuleName read, and
 * XdumpParamSection renders every section into a debug text file.
 */
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

XDSPKalimbreNetlist::XDSPKalimbreNetlist() = default;

XDSPKalimbreNetlist::~XDSPKalimbreNetlist() = default;

void XDSPKalimbreNetlist::XinitializeNetlistHeader (juce::uint64 newDeviceID, juce::uint32 newNumOfCores)
{
    // Any core count other than one is logged and ignored, leaving buffer, counters and offsets as
    // they were.
    if (newNumOfCores != 1)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbreNetlist::XinitializeNetlistHeader: number of core must be 1");
        return;
    }
    moduleLimit = 512;
    // Allocation comes before the offsets below because they are all measured from coreAreaSize;
    // with one core the buffer is 4096 + 61440 = 65536 bytes.
    XreAllocateMemory (1);
    XDSPVelmarNetlist::XinitializeNetlistHeader (newDeviceID, 1);
    // Every slot, ID and name counter restarts at zero, so writers start again from the first
    // entry even when an existing buffer was kept.
    permEntryCount = dynamicEntryCount = 0;
    moduleNumberCount = channelCount = auxCount = paramCount = typeCount = defaultCount = 0;
    nameOffset = 0;
    // Offsets are absolute within the buffer; with one 4096-byte core the perm IDs start at 4096 +
    // 0xE400 = 62464 and the dynamic IDs at 4096 + 0xE800 = 63488.
    parameterSectionOffset = coreAreaSize + C_moduleNumberSection;
    permIDSectionOffset = coreAreaSize + C_permIDSection;
    dynamicIDSectionOffset = coreAreaSize + C_dynamicIDSection;
    // This family has no action trigger section.
    actionTriggerSectionOffset = C_noSection;
    sectionsSet = true;
}

void XDSPKalimbreNetlist::XreAllocateMemory (juce::uint32 cores)
{
    const juce::uint32 newCoreArea = cores * C_blockSize;
    const juce::uint32 newCapacity = newCoreArea + C_dataRegionSize;
    // An unchanged layout keeps the existing buffer, and netlistSize is only set when a fresh
    // buffer is allocated.
    if (xhasSameBuffer (newCoreArea, newCapacity))
        return;
    xallocateBuffer (newCoreArea, newCapacity, C_blockSize);
    netlistSize = newCapacity;
}

bool XDSPKalimbreNetlist::XUpdateCacheFromBuffer (juce::uint32 size)
{
    if (! XDSPVelmarNetlist::XUpdateCacheFromBuffer (size))
        return false;
    // Reads the lookup's module count plus 3 perm IDs; entry i pairs the big-endian 16-bit ID at
    // byte 2*i of the perm section with the 8-byte name at byte 8*i of the name section, so i = 2
    // uses perm bytes 4-5 and name bytes 16-23.
    const juce::uint32 entries = (juce::uint32) xgetLookupModuleCount() + 3;
    const auto* perm = buffer.get() + permIDSectionOffset;
    const auto* names = xdata (C_moduleNameSection);
    for (juce::uint32 i = 0; i < entries; ++i)
    {
        // The signed cast turns 0xFFFF into -1, matching the int16 keys used by the lookups.
        const auto key = (juce::int16) XDeviceImageFile::XgetBE16 (perm + 2 * i);
        // When an ID repeats, the first name read for it is kept.
        if (moduleNames.find (key) == moduleNames.end())
            moduleNames.emplace (key, XUtility::XcreateStringFromCharArray (names + C_moduleNameSize * i, (int) C_moduleNameSize));
    }
    return true;
}

bool XDSPKalimbreNetlist::XgetModuleName (juce::int16 permID, juce::String& name) const
{
    const auto it = moduleNames.find (permID);
    // On a miss, name is left untouched.
    if (it == moduleNames.end())
        return false;
    name = it->second;
    return true;
}

bool XDSPKalimbreNetlist::XobtainParamIDFromIndex (juce::uint32& slot, XDSPVelmarParameterID& address)
{
    // The bound is C_numOfWritableSlots, 4094; slot is read but never changed.
    if (slot >= C_numOfWritableSlots)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbreNetlist->XobtainParamIDFromIndex: Index out of range. Max number of module:"
                                       + juce::String (xgetLookupModuleCount()) + " index:" + juce::String (slot));
        return false;
    }
    if (! sectionsSet || buffer == nullptr)
        return false;
    const auto moduleNumber = XDeviceImageFile::XgetBE16 (xdata (C_moduleNumberSection) + 2 * slot);
    // 0xFFFF in the module number table marks a slot with no parameter.
    if (moduleNumber == 0xFFFF)
        return false;

    address.XsetDevicePhysicalID (deviceID);
    address.XsetModulePermID (moduleNumber);
    address.XsetDSPModType (xdata (C_typeSection)[slot]);
    // Channel, aux and param entries are 16-bit big-endian, so byte 2*slot+1 is the low byte
    // written by XwriteParameterSlot; slot 3 reads byte 7. The type table uses one byte per slot.
    address.XsetDSPChannelID (xdata (C_channelSection)[2 * slot + 1]);
    address.XsetDSPAuxID (xdata (C_auxSection)[2 * slot + 1]);
    address.XsetDSPParamID (xdata (C_paramSection)[2 * slot + 1]);
    const auto it = moduleNames.find ((juce::int16) moduleNumber);
    if (it != moduleNames.end())
        address.XsetModuleDefinitionName (it->second);
    // Regenerated last so the key covers every field set above, including the optional definition
    // name.
    address.XregenerateProxyKey();
    return true;
}

bool XDSPKalimbreNetlist::XwriteParameterSlot (juce::uint16 modulePermID, juce::uint8 moduleType, juce::uint8 channel,
                                               juce::uint8 aux, juce::uint8 param, juce::int32 defaultValue)
{
    // Slots are filled in order; the 4094th write uses slot 4093 and any later call returns false.
    if (! sectionsSet || buffer == nullptr || moduleNumberCount >= C_numOfWritableSlots)
        return false;
    const juce::uint32 slot = moduleNumberCount;
    XDeviceImageFile::XputBE16 (xdata (C_moduleNumberSection) + 2 * slot, modulePermID);
    // The 8-bit values are stored as big-endian 16-bit words with a zero high byte, which
    // XobtainParamIDFromIndex reads back from the odd byte.
    XDeviceImageFile::XputBE16 (xdata (C_channelSection) + 2 * slot, channel);
    XDeviceImageFile::XputBE16 (xdata (C_auxSection) + 2 * slot, aux);
    XDeviceImageFile::XputBE16 (xdata (C_paramSection) + 2 * slot, param);
    xdata (C_typeSection)[slot] = moduleType;
    // The signed default is stored bit for bit as a big-endian 32-bit word at 4*slot; -1 becomes
    // FF FF FF FF.
    XDeviceImageFile::XputBE32 (xdata (C_defaultValueSection) + 4 * slot, (juce::uint32) defaultValue);
    // All six counters advance together, so each equals the number of slots written.
    ++moduleNumberCount; ++channelCount; ++auxCount; ++paramCount; ++typeCount; ++defaultCount;
    return true;
}

bool XDSPKalimbreNetlist::XwriteModuleEntry (juce::uint16 permID, juce::uint16 dynamicID, const juce::String& definitionName)
{
    // The name area runs from 0xD000 to 0xE000, 4096 bytes or 512 eight-byte names; nameOffset
    // 4088 still fits, 4096 is refused. Checking room first avoids writing IDs that would have no
    // name.
    if (! sectionsSet || (juce::uint32) nameOffset + C_moduleNameSize > C_networkConfigSection - C_moduleNameSection)
        return false;
    if (! XwriteModuleIDs (permID, dynamicID))
        return false;
    XDeviceImageFile::XputFixedText (xdata (C_moduleNameSection) + nameOffset, C_moduleNameSize, definitionName);
    nameOffset = (juce::uint16) (nameOffset + C_moduleNameSize);
    return true;
}

namespace
{
    enum class RowKind { hex, value, character };

    // Emits only whole 16-byte rows, each starting with its decimal byte offset, so a trailing
    // part row shorter than 16 bytes is not printed.
    void appendSection (juce::MemoryOutputStream& out, const char* header, const juce::uint8* bytes, juce::uint32 size, RowKind kind)
    {
        XDeviceImageFile::XappendCrLfText (out, header);
        char line[256];
        for (juce::uint32 row = 0; row + 16 <= size; row += 16)
        {
            const auto* b = bytes + row;
            // n is the length of the hex part; each row kind appends its tail right after it.
            int n = std::snprintf (line, sizeof (line),
                                   "%06d: %02x %02x %02x %02x  %02x %02x %02x %02x    %02x %02x %02x %02x  %02x %02x %02x %02x ",
                                   (int) row, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7],
                                   b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
            if (kind == RowKind::hex)
            {
                std::snprintf (line + n, sizeof (line) - (size_t) n, "\n");
            }
            else if (kind == RowKind::value)
            {
                // Value rows also show the row's four 4-byte groups as signed big-endian 32-bit
                // integers.
                std::snprintf (line + n, sizeof (line) - (size_t) n, "    (%10d, %10d, %10d, %10d)\n",
                               (int) (juce::int32) XDeviceImageFile::XgetBE32 (b), (int) (juce::int32) XDeviceImageFile::XgetBE32 (b + 4),
                               (int) (juce::int32) XDeviceImageFile::XgetBE32 (b + 8), (int) (juce::int32) XDeviceImageFile::XgetBE32 (b + 12));
            }
            else
            {
                // The name bytes as characters; bytes that are not printable ASCII show as ".".
                char chars[17];
                for (int i = 0; i < 16; ++i)
                    chars[i] = (b[i] >= 0x20 && b[i] < 0x7F) ? (char) b[i] : '.';
                chars[16] = 0;
                // The 16 characters are printed as two groups of 8, one per module name.
                std::snprintf (line + n, sizeof (line) - (size_t) n, "    (%.8s %.8s)\n", chars, chars + 8);
            }
            XDeviceImageFile::XappendCrLfText (out, line);
        }
    }
}

void XDSPKalimbreNetlist::XdumpParamSection()
{
    if (! sectionsSet || buffer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbreNetlist::XdumpParamSection: netlist not initialized");
        return;
    }
    juce::MemoryOutputStream out;
    // Each size is the distance to the next section offset, e.g. 8192 = 0x2000 for the module
    // number table and 1024 for the network config, perm ID and dynamic ID sections, so the dump
    // covers the data region up to 0xEC00.
    appendSection (out, "******** Module Number Section *********** \n", xdata (C_moduleNumberSection), 8192, RowKind::hex);
    appendSection (out, "\n\n******** Channel Number Section *********** \n", xdata (C_channelSection), 8192, RowKind::hex);
    appendSection (out, "\n\n******** Aux Number Section *********** \n", xdata (C_auxSection), 8192, RowKind::hex);
    appendSection (out, "\n\n******** Parameter Number Section *********** \n", xdata (C_paramSection), 8192, RowKind::hex);
    appendSection (out, "\n\n******** Mod Type Section *********** \n", xdata (C_typeSection), 4096, RowKind::hex);
    appendSection (out, "\n\n******** Default Value Section *********** \n", xdata (C_defaultValueSection), 16384, RowKind::value);
    appendSection (out, "\n\n******** Module Name Section *********** \n", xdata (C_moduleNameSection), 4096, RowKind::character);
    appendSection (out, "\n\n******** Network Config Section *********** \n", xdata (C_networkConfigSection), 1024, RowKind::hex);
    appendSection (out, "\n\n******** Perm ID Section *********** \n", xdata (C_permIDSection), 1024, RowKind::hex);
    appendSection (out, "\n\n******** Dynamic ID Section *********** \n", xdata (C_dynamicIDSection), 1024, RowKind::hex);
    xwriteDumpFile ("DSP_paramDebug.txt", out.getMemoryBlock(), "XDSPKalimbreNetlist::XdumpParamSection");
}
