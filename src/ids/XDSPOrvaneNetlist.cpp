/*
 * Builds a multi-core netlist whose data region holds perm and dynamic ID sections, one fixed-size
 * action trigger record per channel and a growing parameter text of target:value entries.
 * XinitializeNetlistHeader allocates the buffer, fixes the section offsets and sets sectionsSet,
 * which the text, trigger and dump paths require. netlistSize then tracks the end of the written
 * text, and XUpdateCacheFromBuffer derives the text length back from it. Network logic and voltage
 * settings and the card slot list go to their own tables rather than through xdata, and
 * XdumpParamSection renders the buffer sections and decodes the text entries into a debug file.
 */
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

XDSPOrvaneNetlist::XDSPOrvaneNetlist() = default;

XDSPOrvaneNetlist::~XDSPOrvaneNetlist() = default;

void XDSPOrvaneNetlist::XinitializeNetlistHeader (juce::uint64 newDeviceID, juce::uint32 newNumOfCores)
{
    // Core counts above C_maxNumOfCore are logged and ignored, leaving the previous state in
    // place.
    if (newNumOfCores > C_maxNumOfCore)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvaneNetlist::XinitializeNetlistHeader: exceed max number of core");
        return;
    }
    moduleLimit = 1024;
    XreAllocateMemory (newNumOfCores);
    XDSPVelmarNetlist::XinitializeNetlistHeader (newDeviceID, newNumOfCores);
    permEntryCount = dynamicEntryCount = 0;
    textLength = 0;
    // Offsets are computed after allocation because they are measured from coreAreaSize, which
    // grows with the core count.
    permIDSectionOffset = coreAreaSize + C_permIDSection;
    dynamicIDSectionOffset = coreAreaSize + C_dynamicIDSection;
    actionTriggerSectionOffset = coreAreaSize + C_actionTriggerSection;
    parameterSectionOffset = coreAreaSize + C_parameterTextSection;
    // netlistSize ends where the text begins, so a freshly initialized netlist carries an empty
    // parameter text.
    netlistSize = coreAreaSize + C_parameterTextSection;
    cardSlotCount = 0;
    // The card slot list is cleared too; the network config tables are not.
    std::memset (cardSlotValues, 0, sizeof (cardSlotValues));
    sectionsSet = true;
}

void XDSPOrvaneNetlist::XreAllocateMemory (juce::uint32 cores)
{
    const juce::uint32 newCoreArea = cores * C_blockSize;
    const juce::uint32 newCapacity = newCoreArea + C_dataRegionSize;
    if (xhasSameBuffer (newCoreArea, newCapacity))
        return;
    // netlistSize is reset only when a new buffer is allocated; XinitializeNetlistHeader sets it
    // again right after.
    netlistSize = 0;
    xallocateBuffer (newCoreArea, newCapacity, C_blockSize);
}

bool XDSPOrvaneNetlist::XUpdateCacheFromBuffer (juce::uint32 size)
{
    if (! XDSPVelmarNetlist::XUpdateCacheFromBuffer (size))
        return false;
    // The base refused sizes below the text start, so this cannot wrap.
    textLength = netlistSize - (coreAreaSize + C_parameterTextSection);
    return true;
}

bool XDSPOrvaneNetlist::xappendTextEntry (const juce::String& target, const juce::String& value, bool isString)
{
    auto* text = XgetParameterSection();
    if (! sectionsSet || text == nullptr)
        return false;
    // Room for text runs from the text start to the end of the buffer.
    const juce::uint32 available = capacity - (coreAreaSize + C_parameterTextSection);
    const auto t = target.toUTF8();
    const auto v = value.toUTF8();
    const auto tl = (juce::uint32) target.getNumBytesAsUTF8();
    const auto vl = (juce::uint32) value.getNumBytesAsUTF8();

    // Numeric entries go through XUtility with the same buffer, room and current length.
    if (! isString)
    {
        if (! XUtility::XaddNextNumericSegmentToBuffer (text, available, textLength, (const juce::uint8*) t.getAddress(), tl,
                                                        (const juce::uint8*) v.getAddress(), vl))
            return false;
    }
    else
    {
        // The 3 extra bytes are ':', the 0x00 terminator and '\r'; the sum is widened to 64 bits
        // so it cannot wrap.
        if ((juce::uint64) textLength + tl + vl + 3 > available)
            return false;
        // Targets not starting with /CTL or /D_B only trigger a logged warning; the entry is still
        // written.
        const bool binaryTarget = tl >= 4 && (std::memcmp (t.getAddress(), "/CTL", 4) == 0 || std::memcmp (t.getAddress(), "/D_B", 4) == 0);
        if (! binaryTarget)
            XLogger::Xlog (XLOG_ERROR, "XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as string. Warning this can cause error !!!!");
        auto p = textLength;
        // The previous entry's last byte becomes the ';' separator, so joining costs no extra
        // byte. For example "/CTL1" with "ab" writes "/CTL1:ab", 0x00, '\r' for a textLength of
        // 10, and a second entry turns byte 9 into ';' and starts at byte 10.
        if (p > 0)
            text[p - 1] = ';';
        std::memcpy (text + p, t.getAddress(), tl);
        p += tl;
        text[p++] = ':';
        std::memcpy (text + p, v.getAddress(), vl);
        p += vl;
        text[p++] = 0x00;
        text[p++] = '\r';
        textLength = p;
    }
    // Both paths leave netlistSize at the end of the text.
    netlistSize = coreAreaSize + C_parameterTextSection + textLength;
    return true;
}

bool XDSPOrvaneNetlist::XwriteParameterTarget (const juce::String& target, int value)
{
    // The int is written as its decimal text.
    return xappendTextEntry (target, juce::String (value), false);
}

bool XDSPOrvaneNetlist::XwriteParameterTarget (const juce::String& target, const juce::String& value)
{
    return xappendTextEntry (target, value, true);
}

bool XDSPOrvaneNetlist::XwriteActionTrigger (int channel, juce::uint16 value)
{
    auto* section = XgetActionTriggerSection();
    if (! sectionsSet || section == nullptr || channel < 0 || channel >= C_numOfActionTrigger)
        return false;
    auto* record = section + (juce::uint32) channel * C_actionTriggerRecordSize;
    // Record layout: flag byte 1, the value big-endian in bytes 1 and 2, and 0xFF in every
    // remaining byte.
    record[0] = 1;
    XDeviceImageFile::XputBE16 (record + 1, value);
    std::memset (record + 3, 0xFF, C_actionTriggerRecordSize - 3);
    return true;
}

bool XDSPOrvaneNetlist::xsetNetworkConfig (juce::uint8* table, int index, juce::uint64 id, int value, const char* name)
{
    if (index < 0 || index >= C_numOfNetworkConfig)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XDSPOrvaneNetlist->") + name + ": Invalid Index : " + juce::String (index));
        return false;
    }
    // Each entry is 12 bytes: the ID as big-endian 64-bit at index*12 and the value as big-endian
    // 32-bit after it, so index 2 uses bytes 24 to 35.
    XDeviceImageFile::XputBE64 (table + index * 12, id);
    XDeviceImageFile::XputBE32 (table + index * 12 + 8, (juce::uint32) value);
    return true;
}

void XDSPOrvaneNetlist::XsetNetworkLogicConfig (int index, juce::uint64 id, int value)
{
    // The result is discarded, so an out-of-range index is only logged.
    xsetNetworkConfig (networkLogicConfig, index, id, value, "XsetNetworkLogicConfig");
}

void XDSPOrvaneNetlist::XsetNetworkVoltageConfig (int index, juce::uint64 id, int value)
{
    xsetNetworkConfig (networkVoltageConfig, index, id, value, "XsetNetworkVoltageConfig");
}

bool XDSPOrvaneNetlist::XsetCardSlotList (const juce::Array<juce::uint32>& values)
{
    // An oversized list is refused and the current list kept.
    if (values.size() > (int) C_maxNumOfCardSlot)
        return false;
    cardSlotCount = (juce::uint32) values.size();
    // Entries past the new count are zeroed.
    std::memset (cardSlotValues, 0, sizeof (cardSlotValues));
    for (int i = 0; i < values.size(); ++i)
        cardSlotValues[i] = values[i];
    return true;
}

juce::MemoryBlock XDSPOrvaneNetlist::XgetCardSlotData() const
{
    juce::MemoryBlock data;
    for (juce::uint32 i = 0; i < cardSlotCount && i < C_maxNumOfCardSlot; ++i)
    {
        // Each value becomes 4 bytes in little-endian order, so three values give 12 bytes.
        const auto v = juce::ByteOrder::swapIfBigEndian (cardSlotValues[i]);
        data.append (&v, 4);
    }
    return data;
}

void XDSPOrvaneNetlist::XsetGenericProtocolText (const void* data, juce::uint32 size)
{
    // Resetting first means a null pointer or zero size leaves the text empty.
    genericProtocolText.reset();
    if (data != nullptr && size > 0)
        genericProtocolText.append (data, size);
}

void XDSPOrvaneNetlist::XdumpParamSection()
{
    if (! sectionsSet || buffer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvaneNetlist::XdumpParamSection: netlist not initialized");
        return;
    }
    juce::MemoryOutputStream out;
    char line[256];
    auto rows = [&] (const juce::uint8* bytes, juce::uint32 size, bool withOffset)
    {
        // Only whole 16-byte rows are printed, so bytes after the last full row of a section are
        // left out.
        for (juce::uint32 row = 0; row + 16 <= size; row += 16)
        {
            const auto* b = bytes + row;
            if (withOffset)
                std::snprintf (line, sizeof (line),
                               "%06d: %02x %02x %02x %02x  %02x %02x %02x %02x    %02x %02x %02x %02x  %02x %02x %02x %02x \n",
                               (int) row, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
            else
                std::snprintf (line, sizeof (line),
                               "        %02x %02x %02x %02x  %02x %02x %02x %02x    %02x %02x %02x %02x  %02x %02x %02x %02x\n",
                               b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
            XDeviceImageFile::XappendCrLfText (out, line);
        }
    };

    XDeviceImageFile::XappendCrLfText (out, "\n\n******** Perm ID Section *********** \n");
    // Both ID dumps cover 4096 bytes from the section start.
    rows (xdata (C_permIDSection), 4096, true);
    XDeviceImageFile::XappendCrLfText (out, "\n\n******** Dynamic ID Section *********** \n");
    rows (xdata (C_dynamicIDSection), 4096, true);
    XDeviceImageFile::XappendCrLfText (out, "******** Action Trigger section *********** \n");
    for (int c = 0; c < C_numOfActionTrigger; ++c)
    {
        XDeviceImageFile::XappendCrLfText (out, ("     * Channel : " + juce::String (c) + "\n").toRawUTF8());
        // Each channel's record is dumped on its own, without row offsets.
        rows (xdata (C_actionTriggerSection) + (juce::uint32) c * C_actionTriggerRecordSize, C_actionTriggerRecordSize, false);
    }
    XDeviceImageFile::XappendCrLfText (out, "******** Parameter section *********** \n");

    const auto* text = xdata (C_parameterTextSection);
    // The walk never reads past the text capacity even if textLength is larger.
    const juce::uint32 length = juce::jmin (textLength, C_parameterTextCapacity);
    juce::uint32 position = 0;
    const juce::uint8* target = nullptr;
    const juce::uint8* value = nullptr;
    juce::uint32 targetLength = 0, valueLength = 0;
    // The walk also stops once the position passes 0xFFFFF, and ends when no further target/value
    // pair is found.
    while (position <= 0xFFFFF
           && XUtility::XobtainNextTargetDataPairFromBuffer (text, length, position, target, targetLength, value, valueLength))
    {
        // Empty targets and values are shown as placeholder labels.
        const auto t = targetLength > 0 ? juce::String::fromUTF8 ((const char*) target, (int) targetLength) : juce::String ("Null Target");
        const auto v = valueLength > 0 ? juce::String::fromUTF8 ((const char*) value, (int) valueLength) : juce::String ("Null Data");
        XDeviceImageFile::XappendCrLfText (out, (t + " : " + v + "\n").toRawUTF8());
    }
    xwriteDumpFile ("DSP_paramDebug.txt", out.getMemoryBlock(), "XDSPOrvaneNetlist::XdumpParamSection");
}
