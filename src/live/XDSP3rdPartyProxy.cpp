/*
 * Drives one parameter of a foreign device through raw command bytes. Initialisation keeps the
 * proxy's own copy of the 3rd-party parameter ID, with its key generated. A write copies the
 * prepared write bytes, places the pending value with XplaceValue, rewrites the checksum and sends
 * through the X3rdPartyService singleton. A read sends the prepared read bytes and applies the
 * number the service returns. sendLock keeps this proxy's writes and reads from reaching the
 * service at the same time.
 */
#include "live/XDSP3rdPartyProxy.h"
#include "foundation/XLogger.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "protocols/generic/X3rdPartyService.h"
#include <cmath>
#include <cstdio>
#include <vector>

XDSP3rdPartyProxy::XDSP3rdPartyProxy() = default;
XDSP3rdPartyProxy::~XDSP3rdPartyProxy() = default;

XDSP3rdPartyParameterID* XDSP3rdPartyProxy::X3rdPartyParameterID() const
{
    // Null when the stored ID is not a 3rd-party one; xDSPWrite and xDSPRead then log and fail.
    return dynamic_cast<XDSP3rdPartyParameterID*> (parameterID.get());
}

void XDSP3rdPartyProxy::XinitializeDSPProxyObject (XDSPParameterID* address)
{
    XDSPProxy::XinitializeDSPProxyObject (address);
    auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (address);
    if (thirdParty == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->XinitializeDSPProxyObject: Invalid DSP 3rd party Parameter.");
        return;
    }
    // Later changes to the caller's ID object do not reach this copy, and the key is generated on
    // the copy.
    auto copy = std::make_unique<XDSP3rdPartyParameterID>();
    copy->XcopyFromIDObject (thirdParty);
    copy->XgenerateProxyKey();
    // Read before the move, which leaves copy empty.
    const bool readEnabled = copy->readEnable;
    parameterID = std::move (copy);
    // A write-only command counts as synchronised.
    if (! readEnabled)
        XmarkValueReceived();
}

bool XDSP3rdPartyProxy::XplaceValue (const XDSP3rdPartyParameterID& address, juce::MemoryBlock& command, juce::int32 v,
                                     bool& keepPreparedChecksum)
{
    // Reset first, so every early return leaves the caller rewriting the checksum.
    keepPreparedChecksum = false;
    const int format = (int) address.valueFormat;
    if (format == VELMAR_3RD_PARTY_VALUE_NONE)
        return false;
    const juce::int64 start = address.writeValueStart, length = address.writeValueLength;
    // start is 1-based: start 1 places the value at the command's first byte.
    if (start < 1 || length < 1)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->xDSPWrite: Invalid value position (start " + juce::String (start) + ", length "
                                       + juce::String (length) + "). Value not placed");
        return false;
    }
    // The value must end before the trailing endLength bytes. With a 10-byte command and endLength
    // 2, start 3 and length 4 give 2 + 4 + 2 = 8 and fit, while start 6 gives 11 and is refused
    // without a log line.
    if (start - 1 + length + (juce::int64) address.endLength > (juce::int64) command.getSize())
        return false;

    auto* out = static_cast<juce::uint8*> (command.getData()) + (start - 1);
    const auto n = (size_t) length;
    switch (format)
    {
        case VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT:
        {
            // Printed at the field's width into a buffer of the text's own size; the first
            // length bytes are taken.
            const int decimals = address.numOfDecimal;
            const int width = (int) juce::jmin (length, (juce::int64) 4096);
            std::vector<char> text;
            auto print = [&] (auto... arguments)
            {
                // The first call only measures the text; the second prints it into a buffer one
                // byte longer, for the terminator.
                const int size = std::snprintf (nullptr, 0, arguments...);
                text.assign ((size_t) juce::jmax (size, 0) + 1, 0);
                std::snprintf (text.data(), text.size(), arguments...);
            };
            // With 2 decimals and length 6, v = 1234 prints 012.34. With other decimals it prints
            // a plain integer: at length 4, v = -5 gives -005, and 123456 keeps only its first
            // bytes, 1234.
            if (decimals >= 1 && decimals <= 4)
                print ("%0*.*f", width, decimals, (double) v / std::pow (10.0, decimals));
            else
                print ("%0*d", width, (int) v);
            const size_t available = text.size() - 1;
            std::memcpy (out, text.data(), juce::jmin (n, available));
            return true;
        }
        case VELMAR_3RD_PARTY_VALUE_INT32:
            if (n != 4)
                break;
            // Big-endian, most significant byte first: v = -1 gives four 0xFF bytes.
            out[0] = (juce::uint8) ((juce::uint32) v >> 24);
            out[1] = (juce::uint8) ((juce::uint32) v >> 16);
            out[2] = (juce::uint8) ((juce::uint32) v >> 8);
            out[3] = (juce::uint8) v;
            return true;
        case VELMAR_3RD_PARTY_VALUE_UINT16:
            if (n != 2)
                break;
            // Only the low 16 bits are kept, big-endian: v = 300 gives 0x01 0x2C.
            out[0] = (juce::uint8) ((juce::uint32) v >> 8);
            out[1] = (juce::uint8) v;
            return true;
        case VELMAR_3RD_PARTY_VALUE_INT8:
            if (n != 1)
                break;
            out[0] = (juce::uint8) v;
            return true;
        case VELMAR_3RD_PARTY_VALUE_BASE96:
        {
            juce::int32 rest = v;
            // Digits fill from the last byte back, each offset by 32. In 2 bytes, v = 200 gives
            // 200 % 96 = 8, so 40 goes in the last byte, and the remaining 2 becomes 34 in the
            // first. Digits that do not fit are dropped.
            for (size_t i = n; i-- > 0;)
            {
                out[i] = (juce::uint8) (rest % 96 + 32);
                rest /= 96;
            }
            return true;
        }
        default:
            break;
    }
    // A width the format cannot take, or an unknown format: the command goes out as prepared.
    keepPreparedChecksum = true;
    return false;
}

bool XDSP3rdPartyProxy::xDSPWrite()
{
    // The wait comes before the value is taken, so the value sent is the one pending once the wait
    // ends.
    xwaitForWriteSpacing();
    // Taken before the check: a write that cannot be sent ends as a failed one, which shows the
    // device's value again and, for a command that reads, owes a read-back.
    juce::var pending;
    juce::uint32 sendNumber = 0;
    // With no pending value there is nothing to send, and the write counts as a success.
    if (! xtakePendingValue (pending, sendNumber))
        return true;
    auto* address = X3rdPartyParameterID();
    if (address == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->xDSPWrite: Null parameter ID.");
        xwriteFailed (sendNumber, false);
        return false;
    }
    const auto v = (juce::int32) (int) pending;

    juce::MemoryBlock command (address->writeBinary);
    bool keepPreparedChecksum = false;
    // The result is not used: an unplaced value sends the prepared bytes, with the checksum
    // rewritten unless XplaceValue kept it.
    XplaceValue (*address, command, v, keepPreparedChecksum);
    if (! keepPreparedChecksum && address->checksumType != 0)
        address->xgenerateCheckSum (command);

    bool sent = false;
    {
        // Held only around the send and its log line; the failure handling runs after the lock is
        // released.
        const juce::ScopedLock sl (sendLock);
        sent = X3rdPartyService::C_Singleton.XsendDSPWriteCommand (address, command, v);
        if (! sent)
            XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->xDSPWrite: Error sending DSP write command");
    }
    if (! sent)
    {
        // Reads go over TCP only.
        xwriteFailed (sendNumber, address->readEnable && address->transportType == 0);
        return false;
    }
    // The value is recorded as sent only after a successful send, and the base then settles the
    // write.
    xrecordSentValue (pending);
    xsettleAfterWrite();
    return true;
}

bool XDSP3rdPartyProxy::xDSPRead()
{
    auto* address = X3rdPartyParameterID();
    if (address == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->xDSPRead: Null parameter ID.");
        return false;
    }
    if (! address->readEnable)
    {
        // A write-only command has nothing to read: it counts as received and succeeds without
        // sending.
        XmarkValueReceived();
        return true;
    }
    int number = 0;
    bool read = false;
    {
        const juce::ScopedLock sl (sendLock);
        juce::MemoryBlock command (address->readBinary);
        read = X3rdPartyService::C_Singleton.XsendDSPReadCommand (address, command, number);
        if (! read)
            XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->xDSPRead: Error sending DSP read command");
    }
    if (! read)
        return false;
    juce::var written (number);
    // The number the service found in the reply becomes the proxy's value.
    xapplyReadValue (written, false);
    return true;
}
