/*
 * Moves images, files and status values between the runtime and one device through the exchanger,
 * and reports progress to the device listeners. An upload goes as one binary command through
 * xloadImage, and a file goes in chunks of C_maxFilePieceSize, each with the byte range written
 * into its target. A read requests a target and checks the parsed answer before copying anything
 * into the caller's buffer. A status read sends one string or numeric message with several targets
 * and picks the values out of the answer by target ID. Progress labels are rows of the label text
 * table.
 */
#include "protocols/orvane/XOrvaneTransfers.h"
#include "foundation/XLogger.h"
#include "protocols/orvane/XOrvaneText.h"
#include "ids/XDeviceID.h"
#include "localisation/XTextTables.h"
#include <climits>
#include <cstring>

using namespace XOrvaneText;

XOrvaneTransfers::XOrvaneTransfers (XOrvaneExchanger& e, XSharedListenerList<XOrvaneDeviceServiceListener>& device)
    : exchanger (e), deviceListeners (device)
{
}

// Each report carries start and end flags, the label text looked up by row, and a fraction from
// 0.0 to 1.0.
void XOrvaneTransfers::xreportProgress (juce::uint64 deviceID, bool start, bool end, int labelRow, double fraction)
{
    deviceListeners.XcallReverse ([&] (XOrvaneDeviceServiceListener& l)
                                  { l.XDeviceLocalProgressUpdate (deviceID, start, end, XLabelText::get (labelRow), fraction); });
}

// Shared by the single-command uploads. It sends the whole image in one binary command and reports
// start and end around it.
bool XOrvaneTransfers::xloadImage (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                 const juce::uint8* data, unsigned size, int labelRow)
{
    if (device == nullptr)
        return false;
    xreportProgress (device->deviceID, true, false, labelRow, 0.0);
    // The size is passed on as an int, so a size above INT_MAX is refused before anything is sent.
    if (size > (unsigned) INT_MAX || ! exchanger.XsendBinaryCommand (device, command, target, data, (int) size))
        return false;
    xreportProgress (device->deviceID, false, true, labelRow, 1.0);
    return true;
}

bool XOrvaneTransfers::XloadDeviceNetlist (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/Netlist", data, size, 257);
}

bool XOrvaneTransfers::XloadDeviceSchematic (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/Schematic", data, size, 259);
}

bool XOrvaneTransfers::XloadDeviceGroupID (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandProjectGroup, "/Dev/GroupID", data, size, 697);
}

bool XOrvaneTransfers::XloadDevice3rdPartyConfig (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/3rdPartyConfig", data, size, 489);
}

bool XOrvaneTransfers::XloadDeviceCardConfigInfo (XDeviceID* d, const juce::uint8* data, unsigned size)
{
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/SlotInfo", data, size, 832);
}

bool XOrvaneTransfers::XloadDevicePresetData (XDeviceID* d, juce::uint16 preset, const juce::uint8* data, unsigned size)
{
    // Preset numbers are zero-based here but one-based in the target, so preset 0 goes to
    // /Dev/Preset/1.
    return xloadImage (d, VelmarOrvaneCommandUpload, "/Dev/Preset/" + juce::String ((int) preset + 1), data, size, 261);
}

namespace xorvanetransfers
{
    // The target names the half-open byte range and the total. For example, "a.bin" with 0, 1024
    // and 3000 gives "a.bin[0 1024 3000]".
    static juce::String chunkTarget (const juce::String& fileName, unsigned offset, unsigned end, unsigned total)
    {
        return fileName + "[" + juce::String (offset) + " " + juce::String (end) + " " + juce::String (total) + "]";
    }
}

using namespace xorvanetransfers;

// Returns false at the first chunk that cannot be built or sent, and the chunks already sent stay
// on the device.
bool XOrvaneTransfers::XloadDeviceFile (XDeviceID* device, juce::String& fileName, const juce::uint8* data, unsigned size)
{
    // Null data is allowed only for an empty file. Size 0 gives zero chunks, so only the start and
    // end reports go out and the call returns true.
    if (device == nullptr || (data == nullptr && size > 0))
        return false;
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandUploadFile);
    xreportProgress (device->deviceID, true, false, 281, 0.0);
    const unsigned piece = XOrvaneMessage::C_maxFilePieceSize;
    // The count rounds up. With a piece of 1024 bytes and a size of 3000, there are 3 chunks:
    // 0–1024, 1024–2048 and 2048–3000.
    const unsigned chunks = size / piece + (size % piece != 0 ? 1u : 0u);
    for (unsigned j = 0; j < chunks; ++j)
    {
        const unsigned offset = j * piece;
        const unsigned end = juce::jmin (offset + piece, size);
        // The one request is reused for every chunk; resetting it leaves only this chunk's
        // segment.
        request.XresetMessage (VelmarOrvaneCommandUploadFile);
        const auto target = chunkTarget (fileName, offset, end, size);
        const char* t = target.toRawUTF8();
        juce::MemoryBlock reply (1024);
        unsigned length = 0;
        // XaddSegment returning 0 counts as failure, so a chunk that cannot be added aborts the
        // upload just like a send error.
        if (request.XaddSegment (VelmarOrvaneCommandUploadFile, reinterpret_cast<const juce::uint8*> (t), (unsigned) std::strlen (t),
                                 data + offset, end - offset) == 0
            || ! exchanger.XsendAndGetReply (device, &request, reply, length))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XloadDeviceFile: Error sending message");
            return false;
        }
        // Progress is reported after each acknowledged chunk; chunk 2 of 3 reports about 0.67.
        xreportProgress (device->deviceID, false, false, 281, (double) (j + 1) / (double) chunks);
    }
    xreportProgress (device->deviceID, false, true, 281, 1.0);
    return true;
}

// Here size is the number of bytes to read, and buffer must hold all of them; the chunking matches
// the upload.
bool XOrvaneTransfers::XreadDeviceFile (XDeviceID* device, juce::String& fileName, juce::uint8* buffer, unsigned size)
{
    const char* operation = "XreadDeviceFile";
    XOrvaneDeviceAddress address;
    // XaddressOf fails for a null device. This check comes before the buffer check so that the
    // null device is logged.
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    if (buffer == nullptr && size > 0)
        return false;
    // One reply block, sized for one piece, serves every chunk.
    juce::MemoryBlock reply (XOrvaneMessage::C_maxFilePieceSize);
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDownloadFile);
    xreportProgress (address.deviceID, true, false, 282, 0.0);
    const unsigned piece = XOrvaneMessage::C_maxFilePieceSize;
    const unsigned chunks = size / piece + (size % piece != 0 ? 1u : 0u);
    for (unsigned j = 0; j < chunks; ++j)
    {
        const unsigned offset = j * piece;
        const unsigned end = juce::jmin (offset + piece, size);
        request.XresetMessage (VelmarOrvaneCommandDownloadFile);
        const auto target = chunkTarget (fileName, offset, end, size);
        const char* t = target.toRawUTF8();
        // A download request carries only the target, with an empty value.
        request.XaddSegment (VelmarOrvaneCommandDownloadFile, reinterpret_cast<const juce::uint8*> (t), (unsigned) std::strlen (t), nullptr, 0);
        unsigned length = 0;
        if (! exchanger.XrequestWithOkReply (device, request, reply, length, operation))
            return false;
        // Only exactly the bytes of the chunk are accepted; an answer that does not parse fails the read.
        XOrvaneBinaryMessage answer;
        const juce::uint8* at; const juce::uint8* v; unsigned tl = 0, vl = 0;
        // A chunk is refused if its value was cut short or its length differs from the requested
        // range.
        if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length)
            || ! answer.XinterpretNextSegment (at, tl, v, vl) || answer.XwasLastValueChopped()
            || v == nullptr || vl != end - offset)
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XreadDeviceFile: Error reading back firmware data");
            return false;
        }
        // The value length was checked to equal end - offset, so the copy stays within the first
        // size bytes of the buffer.
        std::memcpy (buffer + offset, v, vl);
        xreportProgress (address.deviceID, false, false, 282, (double) (j + 1) / (double) chunks);
    }
    xreportProgress (address.deviceID, false, true, 282, 1.0);
    return true;
}

bool XOrvaneTransfers::XdeleteDeviceFile (XDeviceID* device, juce::String& fileName)
{
    if (device == nullptr)
        return false;
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDeleteFile);
    request.XaddSegment (VelmarOrvaneCommandDeleteFile, fileName, "0");
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    // Any reply counts as success; what the reply contains is not checked.
    if (! exchanger.XsendAndGetReply (device, &request, reply, length))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XdeleteDeviceFile: Error sending file delete message");
        return false;
    }
    return true;
}

bool XOrvaneTransfers::XreadDeviceFileInfo (XDeviceID* device, juce::String& fileName, unsigned& size, juce::String& hash)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGetFileInfo);
    request.XaddSegment (VelmarOrvaneCommandGetFileInfo, fileName, "0");
    // The outputs are cleared before the exchange, so a failure leaves them zero and empty.
    size = 0;
    hash.clear();
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! exchanger.XrequestWithOkReply (device, request, reply, length, "XreadDeviceFileInfo"))
        return false;
    XOrvaneStringMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return false;
    bool haveSize = false, haveHash = false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        // Empty segments are skipped, so an empty size or hash counts as missing.
        if (tl == 0 || v == nullptr || vl == 0)
            continue;
        if (equalsText (t, tl, "/CPU/File/Info/size"))
        {
            // bytesToNumber reads the leading decimal digits, so "4096 B" gives 4096. The cast to
            // unsigned wraps negative values and cuts values wider than 32 bits.
            size = (unsigned) bytesToNumber (v, vl);
            haveSize = true;
        }
        else if (equalsText (t, tl, "/CPU/File/Info/hash"))
        {
            hash = bytesToText (v, vl);
            haveHash = true;
        }
    }
    // Both fields must appear in the answer. If a target repeats, the later value overwrites the
    // earlier one.
    return haveSize && haveHash;
}

// Shared by the four image reads. Here size is the buffer's capacity and the most the device may
// return.
bool XOrvaneTransfers::xreadImage (XDeviceID* device, const juce::String& target, juce::uint8* buffer, unsigned size, int labelRow,
                                 const char* operation, const char* readBackError)
{
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDownload);
    request.XaddSegment (VelmarOrvaneCommandDownload, target, juce::String());
    XOrvaneDeviceAddress address;
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    if (buffer == nullptr && size > 0)
        return false;
    xreportProgress (address.deviceID, true, false, labelRow, 0.0);
    // The reply block is 1024 bytes, or the image size if that is larger, so a full image fits.
    juce::MemoryBlock reply (juce::jmax ((size_t) 1024, (size_t) size));
    unsigned length = 0;
    if (! exchanger.XrequestWithOkReply (device, request, reply, length, operation))
        return false;
    // An answer that parses must carry the requested image, at most size bytes of it; an "Ok"
    // that does not parse leaves the buffer as it is and the read succeeds. A value whose
    // decoding broke off is refused rather than copied in part.
    XOrvaneBinaryMessage answer;
    if (answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
        const char* requested = target.toRawUTF8();
        if (! answer.XinterpretNextSegment (t, tl, v, vl) || answer.XwasLastValueChopped()
            || XOrvaneMessage::XdetermineTargetID (t, tl)
                   != XOrvaneMessage::XdetermineTargetID (reinterpret_cast<const juce::uint8*> (requested), (unsigned) std::strlen (requested))
            || v == nullptr || vl > size)
        {
            XLogger::Xlog (XLOG_ERROR, readBackError);
            return false;
        }
        // Only vl bytes are written. The rest of the buffer keeps its old contents, and the caller
        // is not told vl.
        std::memcpy (buffer, v, vl);
    }
    xreportProgress (address.deviceID, false, true, labelRow, 1.0);
    return true;
}

bool XOrvaneTransfers::XreadDeviceNetlist (XDeviceID* d, juce::uint8* buffer, unsigned size)
{
    return xreadImage (d, "/Dev/Netlist", buffer, size, 258, "XreadDeviceNetlist",
                       "XOrvaneService->XreadDeviceNetlist: Error reading back Netlist data");
}

bool XOrvaneTransfers::XreadDeviceSchematic (XDeviceID* d, juce::uint8* buffer, unsigned size)
{
    return xreadImage (d, "/Dev/Schematic", buffer, size, 260, "XreadDeviceSchematic",
                       "XOrvaneService->XreadDeviceSchematic: Error reading back Schematic data");
}

bool XOrvaneTransfers::XreadDevice3rdPartyConfig (XDeviceID* d, juce::uint8* buffer, unsigned size)
{
    return xreadImage (d, "/Dev/3rdPartyConfig", buffer, size, 488, "XreadDevice3rdPartyConfig",
                       "XOrvaneService->XreadDevice3rdPartyConfig: Error reading back 3rd party config data");
}

bool XOrvaneTransfers::XreadDevicePresetData (XDeviceID* d, juce::uint16 preset, juce::uint8* buffer, unsigned size)
{
    return xreadImage (d, "/Dev/Preset/" + juce::String ((int) preset + 1), buffer, size, 262, "XreadDevicePresetData",
                       "XOrvaneService->XreadDevicePresetData: Error reading back preset data");
}

// size is in and out: it comes in as the buffer's capacity and goes out as the number of bytes
// read, or 0 on any failure.
bool XOrvaneTransfers::XreadDeviceCurrentDSPValue (XDeviceID* device, juce::uint8* buffer, unsigned& size)
{
    const char* operation = "XreadDeviceCurrentDSPValue";
    const unsigned capacity = size;
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDownload);
    request.XaddSegment (VelmarOrvaneCommandDownload, "/Dev/CurrentValue", juce::String());
    XOrvaneDeviceAddress address;
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        size = 0;
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    xreportProgress (address.deviceID, true, false, 256, 0.0);
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    // A null buffer fails after the start report, with size set to 0.
    if (buffer == nullptr || ! exchanger.XrequestWithOkReply (device, request, reply, length, operation))
    {
        size = 0;
        return false;
    }
    XOrvaneBinaryMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || answer.XwasLastValueChopped()
        || XOrvaneMessage::XdetermineTargetID (t, tl) != XTARGET_DEV_CURRENT_VALUE || v == nullptr || vl == 0 || vl > capacity)
    {
        size = 0;
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XreadDeviceCurrentDSPValue: Error reading back current value data");
        return false;
    }
    std::memcpy (buffer, v, vl);
    size = vl;
    xreportProgress (address.deviceID, false, true, 256, 1.0);
    return true;
}

// count is the length of all four arrays, and at most 200 entries are touched whatever count says.
bool XOrvaneTransfers::XreadDevicePresetInfo (XDeviceID* device, juce::uint8* flags, int* lengths, juce::String* names,
                                            juce::String* hashes, juce::uint16 count)
{
    if (flags == nullptr || lengths == nullptr || names == nullptr || hashes == nullptr)
        return false;
    for (int n = 0; n < (int) count && n < 200; ++n)
    {
        // 0xFF marks a preset as absent; a record found below sets it to 0.
        flags[n] = 0xFF;
        lengths[n] = 0;
        names[n].clear();
        hashes[n].clear();
    }
    XOrvaneBinaryMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandDownload);
    request.XaddSegment (VelmarOrvaneCommandDownload, "/Dev/PresetInfo", juce::String());
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! exchanger.XrequestWithOkReply (device, request, reply, length, "XreadDevicePresetInfo"))
        return false;
    XOrvaneBinaryMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    // A missing or malformed answer still returns true, with every preset left marked absent.
    if (answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length)
        && answer.XinterpretNextSegment (t, tl, v, vl) && XOrvaneMessage::XdetermineTargetID (t, tl) == XTARGET_DEV_PRESET_INFO
        && v != nullptr && vl >= 80)
    {
        // The value is a run of 80-byte records, and trailing bytes short of a full record are
        // ignored; 170 bytes hold 2 records.
        for (unsigned offset = 0; offset + 80 <= vl; offset += 80)
        {
            const juce::uint8* r = v + offset;
            // Each record holds a big-endian preset number in bytes 0–1 and a big-endian length in
            // bytes 2–5. A 32-byte name starts at byte 7 and a 32-byte hash at byte 39.
            const unsigned number = ((unsigned) r[0] << 8) | r[1];
            const juce::uint32 presetLength = ((juce::uint32) r[2] << 24) | ((juce::uint32) r[3] << 16) | ((juce::uint32) r[4] << 8) | r[5];
            // Out-of-range numbers and zero-length presets are skipped, so those presets stay
            // marked absent.
            if (number >= count || number >= 200 || presetLength == 0)
                continue;
            flags[number] = 0;
            lengths[number] = (int) presetLength;
            names[number] = bytesToText (r + 7, 32);
            hashes[number] = bytesToText (r + 39, 32);
        }
    }
    return true;
}

bool XOrvaneTransfers::XreadDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned& netlistSize,
                                            juce::String& schematicHash, unsigned& schematicSize)
{
    const auto c = VelmarOrvaneCommandGetStr;
    XOrvaneStringMessage request;
    request.XinitializeMessage (c);
    // All five values are asked for in one message, and the answer is matched by target ID, in any
    // order.
    for (auto* target : { "/Dev/ProjectID", "/Dev/Netlist/Hash", "/Dev/Netlist/Size", "/Dev/Schematic/Hash", "/Dev/Schematic/Size" })
        request.XaddSegment (c, target, "0");
    projectID.clear();
    netlistHash.clear();
    schematicHash.clear();
    netlistSize = schematicSize = 0;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! exchanger.XrequestWithOkReply (device, request, reply, length, "XreadDeviceConfigInfo"))
        return false;
    XOrvaneStringMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return true;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
        switch (XOrvaneMessage::XdetermineTargetID (t, tl))
        {
            case XTARGET_DEV_PROJECT_ID:     projectID = bytesToText (v, vl); break;
            case XTARGET_DEV_NETLIST_HASH:   netlistHash = bytesToText (v, vl); break;
            case XTARGET_DEV_SCHEMATIC_HASH: schematicHash = bytesToText (v, vl); break;
            case XTARGET_DEV_NETLIST_SIZE:   netlistSize = (unsigned) bytesToNumber (v, vl); break;
            case XTARGET_DEV_SCHEMATIC_SIZE: schematicSize = (unsigned) bytesToNumber (v, vl); break;
            default: break;
        }
    return true;
}

bool XOrvaneTransfers::XreadDeviceResourceInfo (XDeviceID* device, int& temperature, int& pmdaUsed1, int& dmdaUsed1, int& extMemUsed1,
                                              int& pmdaUsed2, int& dmdaUsed2, int& extMemUsed2, int& dspErrWrite)
{
    const auto c = VelmarOrvaneCommandGet;
    XOrvaneNumericMessage request;
    request.XinitializeMessage (c);
    for (auto* target : { "/CPU/PMDA/Used/1", "/CPU/PMDA/Used/2", "/CPU/DMDA/Used/1", "/CPU/DMDA/Used/2", "/CPU/ExtMem/Used/1",
                          "/CPU/ExtMem/Used/2", "/CPU/Temperature", "/CPU/DspErr/Write" })
        request.XaddSegment (c, target, "0");
    // All outputs are zeroed first, so any value missing from the answer reads 0.
    temperature = pmdaUsed1 = dmdaUsed1 = extMemUsed1 = pmdaUsed2 = dmdaUsed2 = extMemUsed2 = dspErrWrite = 0;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! exchanger.XrequestWithOkReply (device, request, reply, length, "XreadDeviceResourceInfo"))
        return false;
    XOrvaneNumericMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return true;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        // Every value is parsed as a number before its target is checked, and the 64-bit result is
        // cut to int.
        const int number = (int) bytesToNumber (v, vl);
        switch (XOrvaneMessage::XdetermineTargetID (t, tl))
        {
            case XTARGET_CPU_TEMPERATURE:   temperature = number; break;
            case XTARGET_CPU_PMDA_USED_1:   pmdaUsed1 = number; break;
            case XTARGET_CPU_DMDA_USED_1:   dmdaUsed1 = number; break;
            case XTARGET_CPU_EXTMEM_USED_1: extMemUsed1 = number; break;
            case XTARGET_CPU_PMDA_USED_2:   pmdaUsed2 = number; break;
            case XTARGET_CPU_DMDA_USED_2:   dmdaUsed2 = number; break;
            case XTARGET_CPU_EXTMEM_USED_2: extMemUsed2 = number; break;
            case XTARGET_CPU_DSP_ERR_WRITE: dspErrWrite = number; break;
            default: break;
        }
    }
    return true;
}

bool XOrvaneTransfers::XreadDeviceRTClock (XDeviceID* device, juce::String& clock)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGetStr);
    request.XaddSegment (VelmarOrvaneCommandGetStr, "/Sys/Clock", "0");
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! exchanger.XrequestWithOkReply (device, request, reply, length, "XreadDeviceRTClock"))
        return false;
    XOrvaneStringMessage answer;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
        return false;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (answer.XinterpretNextSegment (t, tl, v, vl))
    {
        if (tl == 0 || v == nullptr || vl == 0)
            continue;
        // Only the first non-empty /Sys/Clock segment is taken. Without one the call returns false
        // and clock is left unchanged.
        if (equalsText (t, tl, "/Sys/Clock"))
        {
            clock = bytesToText (v, vl);
            return true;
        }
    }
    return false;
}

// Shared by the scheduler and controller reads. It asks whether the target is enabled and, if so,
// fetches the named file's hash.
bool XOrvaneTransfers::xreadEnableInfo (XDeviceID* device, const juce::String& target, juce::String& fileName, bool& enabled,
                                      juce::String& hash, const char* operation)
{
    // The outputs start as false and empty. fileName is only read, as the name of the file whose
    // info is fetched.
    enabled = false;
    hash.clear();
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGet);
    request.XaddSegment (VelmarOrvaneCommandGet, target, "0");
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    if (! exchanger.XrequestWithOkReply (device, request, reply, length, operation))
        return false;
    const char* raw = target.toRawUTF8();
    // The wanted ID is derived from the request's own target, the same way xreadImage matches its
    // answer.
    const auto wanted = XOrvaneMessage::XdetermineTargetID (reinterpret_cast<const juce::uint8*> (raw), (unsigned) std::strlen (raw));
    XOrvaneNumericMessage answer;
    if (answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), length))
    {
        const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
        while (answer.XinterpretNextSegment (t, tl, v, vl))
            if (v != nullptr && XOrvaneMessage::XdetermineTargetID (t, tl) == wanted)
                enabled = isFlagOn (v, vl);
    }
    // The file info is read only when the target is enabled. Its size is discarded, and a failure
    // there fails the whole call.
    if (enabled)
    {
        unsigned dropped = 0;
        if (! XreadDeviceFileInfo (device, fileName, dropped, hash))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService->") + operation + ": Error reading file hash");
            return false;
        }
    }
    // A disabled target, or an answer that does not parse, returns true with enabled false.
    return true;
}

bool XOrvaneTransfers::XreadDeviceSchedulerInfo (XDeviceID* device, juce::String& fileName, bool& enabled, juce::String& hash)
{
    return xreadEnableInfo (device, "/Dev/Scheduler/Enable", fileName, enabled, hash, "XreadDeviceSchedulerInfo");
}

bool XOrvaneTransfers::XreadDeviceControllerInfo (XDeviceID* device, juce::String& fileName, bool& enabled, juce::String& hash)
{
    return xreadEnableInfo (device, "/Dev/Controller/Enable", fileName, enabled, hash, "XreadDeviceControllerInfo");
}
