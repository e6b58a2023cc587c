/*
 * Receives bulk loads one block at a time and writes each into a temporary file, with one slot per
 * load kind shared by all connections under a single lock. A load must go begin, then data blocks
 * numbered from 0 upward, then end; each step answers with a result code. Any file failure closes
 * the slot and drops its stream, while a wrong block number leaves the slot open so the expected
 * block can still arrive.
 */
#include "protocols/kalimbre/XKalimbreBulkLoads.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "protocols/kalimbre/XKalimbreServiceSupport.h"
#include "foundation/XLogger.h"

XKalimbreBulkLoads::XKalimbreBulkLoads (const juce::String* names) : fileNames (names) {}

XKalimbreBulkLoads::~XKalimbreBulkLoads()
{
    // Dropping each stream closes its file; holding the lock keeps this from overlapping a handler
    // running for another connection.
    const juce::ScopedLock sl (lock);
    for (auto& slot : slots)
        slot.file.reset();
}

bool XKalimbreBulkLoads::XisActive (XKalimbreBulkLoadType kind) const
{
    const juce::ScopedLock sl (lock);
    // An out-of-range kind reads as not active instead of indexing past the slots.
    return (int) kind >= 0 && (int) kind < XKALIMBRE_BULK_LOAD_KINDS && slots[(size_t) kind].active;
}

juce::uint8 XKalimbreBulkLoads::XhandleBulkDataLoadMessage (XKalimbreBulkLoadType kind, XKalimbreBulkLoadAction action,
                                                            XKalimbreCPUDataLoadMessage* block)
{
    // The kind is checked before locking, since it indexes both the slots and fileNames below.
    if ((int) kind < 0 || (int) kind >= XKALIMBRE_BULK_LOAD_KINDS)
        return XKALIMBRE_RESULT_UNEXPECTED_ACTION;
    // Connections share the slots.
    const juce::ScopedLock sl (lock);
    auto& slot = slots[(size_t) kind];
    // Returns the slot to idle, with no stream and next block 0, ready for a new begin.
    auto closeSlot = [&slot]
    {
        slot.active = false;
        slot.file.reset();
        slot.expectedBlock = 0;
    };

    switch (action)
    {
        case XKALIMBRE_BULK_BEGIN:
        {
            // A second begin for the same kind is refused until the running load ends or fails.
            if (slot.active)
                return XKALIMBRE_RESULT_LOAD_IN_PROGRESS;
            slot.active = true;
            slot.expectedBlock = 0;
            const auto folder = XKalimbreServiceSupport::XapplicationDataFolder();
            const auto file = folder.getChildFile (fileNames[kind]);
            // With no data folder there is no full path, so the bare name is what gets logged.
            const auto path = folder == juce::File() ? fileNames[kind] : file.getFullPathName();
            // Any old file is removed first because FileOutputStream appends to an existing file;
            // having no folder, or failing to delete, aborts the begin.
            if (folder == juce::File() || (file.exists() && ! file.isDirectory() && ! file.deleteFile()))
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleBulkDataLoadMessage: Error deleting old temp file :" + path);
                closeSlot();
                return XKALIMBRE_RESULT_FILE_ERROR;
            }
            file.create();
            // The stream buffers 32768 bytes, so data reaches the disk on flush or when the stream
            // is dropped.
            slot.file = std::make_unique<juce::FileOutputStream> (file, 32768);
            if (! slot.file->openedOk())
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleBulkDataLoadMessage: Error opening temp file :" + path);
                closeSlot();
                return XKALIMBRE_RESULT_FILE_ERROR;
            }
            return XKALIMBRE_RESULT_OK;
        }
        case XKALIMBRE_BULK_DATA:
        {
            if (! slot.active)
                return XKALIMBRE_RESULT_NO_LOAD;
            auto* data = block != nullptr ? block->XgetDataPayload() : nullptr;
            const juce::uint16 number = data != nullptr ? data->XgetPayloadNumber() : (juce::uint16) 0;
            const juce::uint32 size = data != nullptr ? data->XgetCarriedDataSize() : 0;
            // Blocks must arrive as 0, 1, 2 and so on; a missing payload counts as block 0 with
            // size 0 and so is always refused. The slot stays open, so resending the expected
            // block continues the load.
            if (number != slot.expectedBlock || size == 0)
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleBulkDataLoadMessage: Invalid sequence with size:" + juce::String (size)
                                               + " Expecting sequence:" + juce::String ((int) slot.expectedBlock)
                                               + " Got sequence:" + juce::String ((int) number));
                return XKALIMBRE_RESULT_BAD_SEQUENCE;
            }
            if (! slot.file->write (data->XgetData(), size) || ! slot.file->getStatus().wasOk())
            {
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleBulkDataLoadMessage: Error writing temp file :"
                                               + slot.file->getFile().getFullPathName());
                closeSlot();
                return XKALIMBRE_RESULT_FILE_ERROR;
            }
            // This is a uint16, so after block 65535 the next expected number is 0 again.
            ++slot.expectedBlock;
            return XKALIMBRE_RESULT_OK;
        }
        case XKALIMBRE_BULK_END:
        {
            if (! slot.active)
                return XKALIMBRE_RESULT_NO_LOAD;
            // The flush writes any buffered bytes before the status is judged, and the slot closes
            // whether or not it succeeded.
            slot.file->flush();
            const bool written = slot.file->getStatus().wasOk();
            if (! written)
                XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleBulkDataLoadMessage: Error writing temp file :"
                                               + slot.file->getFile().getFullPathName());
            closeSlot();
            return written ? XKALIMBRE_RESULT_OK : XKALIMBRE_RESULT_FILE_ERROR;
        }
        default:
            // An unknown action leaves the slot as it was.
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleBulkDataLoadMessage: Unexpected Action :" + juce::String ((int) action));
            return XKALIMBRE_RESULT_UNEXPECTED_ACTION;
    }
}
