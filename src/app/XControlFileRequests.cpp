/*
 * Serves a peer's file requests against files in the request folder: information gives size and
 * hash, uploads arrive in ranged blocks, downloads return one ranged block, and delete removes a
 * regular file. Each handler holds the lock from XgetLock for its whole run, resolves the peer's
 * name through the service's rule, and writes a result code and segments into the reply the caller
 * supplies. Where a handler logs and gives up, it returns without setting any result code. An
 * upload gathers in a hidden sibling file, which only the block reaching the total moves over the
 * target.
 */
#include "app/XControlFileRequests.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "protocols/orvane/XOrvaneService.h"

namespace
{
    constexpr int codeDone = 0, codeNotDone = 1, codeNoFile = 8, codeSizeMismatch = 9;
    constexpr int writeBufferSize = 8192;

    // The peer's name, confined to the file request folder by the service's rule.
    bool resolve (const juce::uint8* name, unsigned length, juce::File& file)
    {
        if (name == nullptr || length == 0 || ! XOrvaneService::XresolveRequestFile (name, length, file))
        {
            XLogger::Xlog (XLOG_ERROR, "Control::XresolveRequestFile: File name refused");
            return false;
        }
        return true;
    }

    // A missing range entry reads as 0, so an empty range gives start, end and total all 0.
    unsigned rangeValue (const juce::Array<unsigned>& range, int index)
    {
        return index < range.size() ? range.getUnchecked (index) : 0u;
    }
}

juce::CriticalSection& XControlFileRequests::XgetLock()
{
    // A function-local static is built once on first use, so every caller, the panel configuration
    // writer included, shares the same lock.
    static juce::CriticalSection lock;
    return lock;
}

juce::File XControlFileRequests::XgetUploadFile (const juce::File& target)
{
    // E.g. target panel.xml gathers in .panel.xml.upload beside it, in the same folder as the file
    // it will replace.
    return target.getSiblingFile ("." + target.getFileName() + ".upload");
}

void XControlFileRequests::XprocessInfo (const juce::uint8* name, unsigned nameLength, XOrvaneMessage* reply)
{
    const juce::ScopedLock sl (XgetLock());
    if (reply == nullptr || reply->XgetMessageType() != VelmarOrvaneMessageString)
        return;
    juce::File file;
    if (! resolve (name, nameLength, file))
        return;
    juce::int64 size = 0;
    // Anything that is not a regular file, such as a folder, answers 8.
    if (! XUtility::XisRegularFile (file, &size))
    {
        reply->XsetResultCode (codeNoFile);
        return;
    }
    if (size > (juce::int64) XOrvaneService::C_maxRequestFileSize)
    {
        XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileInfoRequest: File too large");
        return;
    }
    // An empty file is hashed as empty input instead of being read.
    const juce::String hash = size == 0 ? juce::MD5 ("", 0).toHexString() : XUtility::XgenerateFileHashCode (file);
    if (hash.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileInfoRequest: Error reading file");
        return;
    }
    reply->XsetResultCode (codeDone);
    const auto c = VelmarOrvaneCommandGetFileInfo;
    reply->XaddSegment (c, "/CPU/File/Info/size", juce::String ((juce::uint32) size));
    reply->XaddSegment (c, "/CPU/File/Info/hash", hash);
}

void XControlFileRequests::XprocessUpload (const juce::uint8* name, unsigned nameLength, const juce::uint8* data,
                                           unsigned dataLength, const juce::Array<unsigned>& range, XOrvaneMessage* reply)
{
    const juce::ScopedLock sl (XgetLock());
    const unsigned start = rangeValue (range, 0), end = rangeValue (range, 1), total = rangeValue (range, 2);
    // The block must be binary, its range ordered and its byte count exactly end minus start; e.g.
    // range 8192 to 16384 needs 8192 bytes of data.
    if (reply == nullptr || reply->XgetMessageType() != VelmarOrvaneMessageBinary || end < start || end - start != dataLength
        || (dataLength > 0 && data == nullptr))
    {
        XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileUploadRequest: Invalid reply message type!.");
        return;
    }
    if (end > XOrvaneService::C_maxRequestFileSize || total > XOrvaneService::C_maxRequestFileSize)
    {
        XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileUploadRequest: File too large");
        return;
    }
    juce::File target;
    if (! resolve (name, nameLength, target))
        return;
    const juce::File part = XgetUploadFile (target);

    // Worked upload of 20000 bytes in 8192-byte blocks: (0, 8192, 20000) creates the part file,
    // (8192, 16384, 20000) finds it at 8192 bytes, and (16384, 20000, 20000) finds it at 16384 and
    // then moves it over the target.
    if (start != 0)
    {
        // A following block continues the upload in progress at its current size.
        juce::int64 size = 0;
        if (! XUtility::XisRegularFile (part, &size))
        {
            // With no part file, 9 tells the peer the target exists but no upload is under way,
            // and 8 that neither exists.
            reply->XsetResultCode (XUtility::XisRegularFile (target) ? codeSizeMismatch : codeNoFile);
            return;
        }
        if (size != (juce::int64) start)
        {
            reply->XsetResultCode (codeSizeMismatch);
            return;
        }
    }
    else
    {
        // A first block starts afresh; the target itself stays until the upload is complete.
        if (part.exists() && ! part.deleteFile())
        {
            XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileUploadRequest: Error removing old upload");
            return;
        }
        if (! part.create().wasOk())
        {
            XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileUploadRequest: Error creating file");
            return;
        }
    }

    if (dataLength > 0)
    {
        // The stream opens at the end of the existing part file, whose size the checks above have
        // made equal to start.
        juce::FileOutputStream stream (part, writeBufferSize);
        if (! stream.openedOk())
        {
            XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileUploadRequest: Error opening file");
            return;
        }
        const bool written = stream.write (data, dataLength);
        stream.flush();
        if (! written || ! stream.getStatus().wasOk())
        {
            XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileUploadRequest: Error writing file");
            // A failed write is cut back to the block's start, so the part file's size still
            // equals the start the peer must send again.
            stream.setPosition ((juce::int64) start);
            stream.truncate();
            return;
        }
    }

    // end at or past total marks the last block; with an empty range the first block is also the
    // last, so an empty file replaces the target.
    if (end >= total)
    {
        // The last block: the complete file replaces the old one in one step.
        if (! part.replaceFileIn (target))
        {
            XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileUploadRequest: Error moving file into place");
            // The part file is removed after a failed move, so the next upload must begin again at
            // 0.
            part.deleteFile();
            return;
        }
    }
    reply->XsetResultCode (codeDone);
}

void XControlFileRequests::XprocessDownload (const juce::uint8* name, unsigned nameLength, const juce::Array<unsigned>& range,
                                             XOrvaneMessage* reply)
{
    const juce::ScopedLock sl (XgetLock());
    const unsigned start = rangeValue (range, 0), end = rangeValue (range, 1), total = rangeValue (range, 2);
    if (reply == nullptr || reply->XgetMessageType() != VelmarOrvaneMessageBinary)
    {
        XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileDownloadRequest: Invalid reply message type!");
        return;
    }
    juce::File file;
    if (! resolve (name, nameLength, file))
        return;
    juce::int64 size = 0;
    // The peer's total must equal the file's current size, so a file changed since the peer
    // learned its size answers 9, as does a range past the end or longer than C_maxFilePieceSize.
    if (! XUtility::XisRegularFile (file, &size) || size != (juce::int64) total || end < start || (juce::int64) end > size
        || end - start > XOrvaneMessage::C_maxFilePieceSize)
    {
        reply->XsetResultCode (codeSizeMismatch);
        return;
    }

    // Only the block's range is read.
    juce::MemoryBlock block ((size_t) (end - start));
    juce::FileInputStream in (file);
    if (! in.openedOk() || ! in.setPosition ((juce::int64) start)
        || in.read (block.getData(), (int) block.getSize()) != (int) block.getSize())
    {
        XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileDownloadRequest: Error reading file");
        return;
    }
    // The segment carries the name that was asked for, not a local path.
    if (reply->XaddSegment (VelmarOrvaneCommandDownloadFile, name, nameLength,
                            static_cast<const juce::uint8*> (block.getData()), (unsigned) block.getSize()) == 0)
        return;
    // 0 is set only once the segment has been added; a failed add returns before this.
    reply->XsetResultCode (codeDone);
}

void XControlFileRequests::XprocessDelete (const juce::uint8* name, unsigned nameLength, XOrvaneMessage* reply)
{
    const juce::ScopedLock sl (XgetLock());
    if (reply == nullptr || reply->XgetMessageType() != VelmarOrvaneMessageString)
    {
        XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileDeleteRequest: Invalid reply message type!");
        return;
    }
    juce::File file;
    if (! resolve (name, nameLength, file))
        return;
    if (! XUtility::XisRegularFile (file))
    {
        reply->XsetResultCode (codeNoFile);
        return;
    }
    // The check above answers 8 for anything but a regular file, so only a regular file reaches
    // this call.
    if (! file.deleteFile())
    {
        XLogger::Xlog (XLOG_ERROR, "Control::XProcessFileDeleteRequest: Error deleting file");
        return;
    }
    reply->XsetResultCode (codeDone);
}
