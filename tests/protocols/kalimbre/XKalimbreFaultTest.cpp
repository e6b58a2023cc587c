/*
 * Fault-injection tests for the Kalimbre service's TCP exchanges. The simulated device is told to
 * answer badly, through setFault, setRawReply or a reply mutator. Each test checks that the call
 * fails, leaves its output untouched and logs one specific line, and that the next exchange
 * succeeds. Where a fault drops the connection, the test waits for the service's client to lose it
 * before reading again. Block transfers must copy only the blocks received whole, and must not
 * send the end command after a failure.
 */
#include "protocols/kalimbre/KalimbreTestSupport.h"

namespace xkalimbrefaulttest
{

using Sim = XKalimbreDeviceSimulator;

class XKalimbreFaultTest : public KalimbreServiceFixture
{
protected:
    // Reads one fixed parameter of the simulated device; value is written only on success.
    bool read (juce::int32& value)
    {
        auto p = kalimbreAddress ("EQ", 7, 10, 2, 0, 5);
        return service->XsendDSPReadCommand (device.get(), p.get(), &value);
    }

    // A 1500-byte netlist read that failed at block 1 into a buffer filled with 0xEE: block 0
    // holds the device's bytes, nothing of block 1 was copied, and the end command never went.
    void expectOnlyBlockZeroCopied (const juce::MemoryBlock& back)
    {
        // Blocks are 1024 bytes here, so block 1 starts at byte 1024. ASSERT_EQ in the loop stops
        // at the first changed byte and reports one index.
        const auto* bytes = static_cast<const juce::uint8*> (back.getData());
        EXPECT_EQ (std::memcmp (bytes, simulator->getImage (Sim::NETLIST).getData(), 1024), 0);
        for (int i = 1024; i < 1500; ++i)
            ASSERT_EQ (bytes[i], 0xEE) << i;
        EXPECT_TRUE (simulator->received (Sim::TCP, 23).empty());
    }
};

TEST_F (XKalimbreFaultTest, ShortReplyFailsAtOnceWithoutATimeout)
{
    // A 55 s reply wait shows that the short reply fails on its length check at once; the 20 s
    // bound is far below that wait.
    settings.replyTimeoutMs = 55000;
    startService();
    simulator->setValue ({ "EQ", 7, 10, 2, 0, 5 }, 42);
    simulator->setFault (Sim::FAULT_SHORT_REPLY, 1);
    juce::int32 value = -1;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (read (value));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 20000.0);
    EXPECT_EQ (value, -1);
    EXPECT_EQ (dspListener.count(), 0u);
    EXPECT_EQ (countInLog ("Timeout on waiting for remote reply"), 0);
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandAndGetReply: Error in message length:18 Larger than available buffer:38 Or wrong CRC code"), 1);

    // The failed exchange dropped the connection; once it is gone, the next read reconnects and
    // returns the stored 42.
    ASSERT_TRUE (waitForNoConnection());
    ASSERT_TRUE (read (value));
    EXPECT_EQ (value, 42);
}

TEST_F (XKalimbreFaultTest, BrokenRepliesFailAndTheNextExchangeSucceeds)
{
    settings.replyTimeoutMs = 1000;
    startService();
    simulator->setValue ({ "EQ", 7, 10, 2, 0, 5 }, 7);

    // Builds a reply frame by hand: four more bytes before the last byte, the length byte set to
    // size minus 2, and a checksum one above the correct value.
    auto badChecksum = Sim::makeFrame (0, 0, Sim::addressBytes ({ "EQ", 7, 10, 2, 0, 5 }, true), simulator->getConfig().mac, system->mac, 1);
    badChecksum.insert (badChecksum.end() - 1, { 0, 0, 0, 1 });
    badChecksum[2] = (juce::uint8) (badChecksum.size() - 2);
    badChecksum[3] = (juce::uint8) (Sim::checksum (badChecksum, badChecksum.size() - 2) + 1);

    // dropsConnection marks the faults after which the client's connection goes away; only the
    // error-code reply keeps it.
    struct Row { const char* name; Sim::Fault fault; Sim::Bytes raw; const char* logged; bool dropsConnection; };
    const Row rows[] = {
        { "length above the bytes sent", Sim::FAULT_LENGTH_ABOVE, {}, "Reply is not a frame of at most 38 bytes", true },
        { "length below the bytes sent", Sim::FAULT_LENGTH_BELOW, {}, "Reply is not a frame of at most 38 bytes", true },
        { "error code", Sim::FAULT_ERROR_CODE, {}, "XKalimbreService->xtcpSendCommandAndGetReply: Error in reply result code :5", false },
        { "no start byte", Sim::FAULT_RAW, { 0x01, 0x02, 0x03, 0x04 }, "Reply is not a frame of at most 38 bytes", true },
        { "wrong checksum", Sim::FAULT_RAW, badChecksum, "Or wrong CRC code", true },
        { "silence", Sim::FAULT_SILENT, {}, "Timeout on waiting for remote reply", true },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Log lines accumulate across rows, so each row compares the count before and after its
        // own failure.
        const int before = countInLog (row.logged);
        // Rows other than FAULT_RAW pass empty raw bytes.
        simulator->setRawReply (row.raw);
        simulator->setFault (row.fault, 1);
        juce::int32 value = -1;
        EXPECT_FALSE (read (value));
        EXPECT_EQ (value, -1);
        EXPECT_EQ (dspListener.count(), 0u);
        EXPECT_EQ (countInLog (row.logged), before + 1);
        if (row.dropsConnection)
        {
            ASSERT_TRUE (waitForNoConnection());
        }
        ASSERT_TRUE (read (value));
        EXPECT_EQ (value, 7);
        // Cleared so the next row's zero-count check sees only that row's outcome.
        dspListener.values.clear();
    }
}

TEST_F (XKalimbreFaultTest, CutShortBlockEndsAtTheTimeoutAndTheNextTransferSucceeds)
{
    settings.replyTimeoutMs = 1000;
    startService();
    // 1500 bytes in 1024-byte blocks: block 0 is full and block 1 holds the remaining 476.
    const auto image = kalimbrePattern (1500, 11);
    simulator->setImage (Sim::NETLIST, image);
    // Begin and block 0 are answered well; block 1 (476 bytes, in a 1050-byte buffer) declares
    // more than it sends.
    simulator->setFault (Sim::FAULT_LENGTH_ABOVE, 1, 2);
    juce::MemoryBlock back (1500, true);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (service->XreadNetlistFromDevice (device.get(), static_cast<juce::uint8*> (back.getData()), 1500));
    // The failure comes from the 1000 ms reply timeout, so it takes at least 900 ms.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 900.0);
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: Failed to send read command at segment:1"), 1);
    EXPECT_EQ (countInLog ("Timeout on waiting for remote reply"), 1);
    // The end command never reaches the device after a failed block.
    EXPECT_TRUE (simulator->received (Sim::TCP, 23).empty());

    ASSERT_TRUE (waitForNoConnection());
    ASSERT_TRUE (service->XreadNetlistFromDevice (device.get(), static_cast<juce::uint8*> (back.getData()), 1500));
    EXPECT_EQ (back, image);
}

TEST_F (XKalimbreFaultTest, BadBlockNumberCopiesNothing)
{
    startService();
    simulator->setImage (Sim::NETLIST, kalimbrePattern (1500, 12));
    // The reply to block 1 carries block number 0 (with a correct checksum).
    simulator->setReplyMutator ([] (Sim::Bytes& frame)
    {
        // Picks out the reply to block 1 by the bytes at offsets 19, 20 and 24, then sets its
        // block number to 0.
        if (frame.size() > 26 && frame[19] == 0x80 && frame[20] == 21 && frame[24] == 1)
        {
            frame[24] = 0;
            // The checksum in byte 3 is recomputed over size minus 2 bytes, so only the block
            // number is wrong.
            frame[3] = Sim::checksum (frame, frame.size() - 2);
        }
    });
    juce::MemoryBlock back (1500, false);
    // Filled with 0xEE so bytes the read never wrote are detectable.
    back.fillWith (0xEE);
    EXPECT_FALSE (service->XreadNetlistFromDevice (device.get(), static_cast<juce::uint8*> (back.getData()), 1500));
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: return buffer wrong at segment:1"), 1);
    expectOnlyBlockZeroCopied (back);

    // A block that carries fewer bytes than its segment fails its exchange.
    simulator->setReplyMutator ([] (Sim::Bytes& frame)
    {
        if (frame.size() > 100 && frame[19] == 0x80 && frame[20] == 21 && frame[24] == 1)
        {
            // Removes ten bytes before the final byte, then rewrites both length bytes and the
            // checksum. The frame stays well formed but carries fewer bytes than the segment.
            frame.erase (frame.end() - 11, frame.end() - 1);
            frame[1] = (juce::uint8) ((frame.size() - 2) >> 8);
            frame[2] = (juce::uint8) (frame.size() - 2);
            frame[3] = Sim::checksum (frame, frame.size() - 2);
        }
    });
    EXPECT_FALSE (service->XreadNetlistFromDevice (device.get(), static_cast<juce::uint8*> (back.getData()), 1500));
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: Failed to send read command at segment:1"), 1);
}

TEST_F (XKalimbreFaultTest, PaddedBlockCarryingLessThanItsSegmentCopiesNothing)
{
    startService();
    simulator->setPaddedBlockReplies (true);
    const auto image = kalimbrePattern (1500, 13);
    simulator->setImage (Sim::NETLIST, image);
    // Block 1 holds the image's last 476 bytes; its reply carries 470 (a well-formed frame).
    simulator->setReplyMutator ([] (Sim::Bytes& frame)
    {
        if (frame.size() > 26 && frame[19] == 0x80 && frame[20] == 21 && frame[24] == 1)
        {
            // Keeps 470 data bytes after offset 25 plus the final byte, and erases the rest; the
            // lines after it fix the length and checksum to match.
            frame.erase (frame.begin() + 25 + 470, frame.end() - 1);
            frame[1] = (juce::uint8) ((frame.size() - 2) >> 8);
            frame[2] = (juce::uint8) (frame.size() - 2);
            frame[3] = Sim::checksum (frame, frame.size() - 2);
        }
    });
    juce::MemoryBlock back (1500, false);
    back.fillWith (0xEE);
    EXPECT_FALSE (service->XreadNetlistFromDevice (device.get(), static_cast<juce::uint8*> (back.getData()), 1500));
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: Failed to send read command at segment:1"), 1);
    expectOnlyBlockZeroCopied (back);

    // Whole padded blocks again: the same read succeeds.
    simulator->setReplyMutator (nullptr);
    // The failure dropped the connection; wait for it to go before the clean read.
    ASSERT_TRUE (waitForNoConnection());
    ASSERT_TRUE (service->XreadNetlistFromDevice (device.get(), static_cast<juce::uint8*> (back.getData()), 1500));
    EXPECT_EQ (back, image);
}

TEST_F (XKalimbreFaultTest, SequenceRefusesSizesItCannotCount)
{
    startService();
    // One load message reused for every refused call below; block sizes above its 1024 are
    // refused.
    XKalimbreCPUNetlistLoadMessage message (1024);
    message.XinitializeMessage();
    message.XloadCommand (22, 0, 0);
    juce::uint8 byte = 0;
    // Sequence type 2 is not accepted; the call logs it and fails.
    EXPECT_FALSE (service->xtcpSendCommandSequenceAndGetReply (device.get(), (XKalimbreCommandSequenceType) 2, XKALIMBRE_CMD_NETLIST_LOAD_BEGIN,
                                                               XKALIMBRE_CMD_NETLIST_LOAD_END, XKALIMBRE_DATA_LOAD_DEFAULT, 1024, &message,
                                                               &byte, 1, false, 257));
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: Invalid Sequence Type:2"), 1);
    // Block size 0, above the capacity, or more than 65535 blocks: nothing is sent.
    for (juce::uint16 blockSize : { (juce::uint16) 0, (juce::uint16) 1025 })
        EXPECT_FALSE (service->xtcpSendCommandSequenceAndGetReply (device.get(), XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_NETLIST_LOAD_BEGIN,
                                                                   XKALIMBRE_CMD_NETLIST_LOAD_END, XKALIMBRE_DATA_LOAD_DEFAULT, blockSize,
                                                                   &message, &byte, 1, false, 257));
    // (Refused before a byte of the buffer is read.)
    EXPECT_FALSE (service->xtcpSendCommandSequenceAndGetReply (device.get(), XKALIMBRE_SEQUENCE_LOAD, XKALIMBRE_CMD_NETLIST_LOAD_BEGIN,
                                                               XKALIMBRE_CMD_NETLIST_LOAD_END, XKALIMBRE_DATA_LOAD_DEFAULT, 2, &message,
                                                               &byte, 65536u * 2 + 1, false, 257));
    juce::String name ("big"), hash;
    // A size of 4096 × 65535 + 1 needs 65536 blocks of 4096 bytes, one more than can be counted.
    EXPECT_FALSE (service->XloadFileToDevice (device.get(), name, hash, &byte, 4096u * 65535u + 1));
    // None of the refused calls put any bytes on TCP.
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());

    // A failed third block ends the transfer without its end message.
    simulator->setFault (Sim::FAULT_ERROR_CODE, 1, 3);
    // Two full 4096-byte blocks plus 10 bytes make three segments; the third is segment 2 in the
    // log's zero-based count.
    std::vector<juce::uint8> data (4096 * 2 + 10);
    EXPECT_FALSE (service->XloadFileToDevice (device.get(), name, hash, data.data(), (unsigned) data.size()));
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendFileLoadCommandSequenceAndGetReply: Failed to send load command at segment:2"), 1);
    // The transfer ends without its end command.
    EXPECT_TRUE (simulator->received (Sim::TCP, 65).empty());
}

} // namespace xkalimbrefaulttest
