/*
 * Checks the byte layout of each older-family message kind against frames written by hand.
 * Messages are built in their own buffers or laid over a caller's buffer, addressed, and given
 * length and checksum. They are then copied out and either compared byte for byte or parsed back
 * by a second message laid over the copy. Every frame starts with 0x04 at byte 0, holds the
 * big-endian length L in bytes 1-2 and the checksum in byte 3, and ends with 0x05 at byte L + 1.
 * SystemMac supplies the class-wide system device whose MAC the frames carry as source. Further
 * tests cover buffer sizes, raw field readers, entry limits, buffer regeneration and the extended
 * form used for PC data.
 */
#include <gtest/gtest.h>
#include "protocols/kalimbre/KalimbreTestSupport.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "foundation/XSystemSetting.h"
#include "support/TestEnvironment.h"
#include <functional>
#include <vector>

namespace xkalimbremessagetest
{

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // Copies XgetFrameLength bytes from the message's buffer, which is L plus the start and end
    // bytes; e.g. L = 24 gives 26 bytes.
    Bytes bytesOf (const XKalimbreMessage& m)
    {
        return Bytes (m.XgetBuffer(), m.XgetBuffer() + m.XgetFrameLength());
    }

    // The checksum as the frame layout defines it, written here independently.
    juce::uint8 textbookChecksum (const Bytes& frame)
    {
        // Sums bytes 1 to L, skipping byte 3 where the checksum lives, and keeps the low eight
        // bits; byte 0 and the end byte L + 1 are left out. For the 26-byte request below, L = 24
        // covers bytes 1, 2 and 4-24. The frame must hold at least L + 1 bytes.
        const size_t length = ((size_t) frame[1] << 8) | frame[2];
        unsigned sum = 0;
        for (size_t i = 1; i <= length; ++i)
            if (i != 3)
                sum += frame[i];
        return (juce::uint8) sum;
    }

    // There is no bounds check: from + count must not exceed b.size().
    Bytes slice (const Bytes& b, size_t from, size_t count) { return Bytes (b.begin() + (long) from, b.begin() + (long) (from + count)); }

    // A fixed-width field as expected on the wire: text is copied up to its first NUL or width
    // bytes and the rest is zero, so text exactly as long as the field has no terminator.
    Bytes textField (const char* text, size_t width)
    {
        Bytes b (width, 0);
        for (size_t i = 0; i < width && text[i] != 0; ++i)
            b[i] = (juce::uint8) text[i];
        return b;
    }

    // Lays a message of the kind over a copy of the frame, as a receiver does.
    template <class Message, typename... Args>
    std::unique_ptr<Message> parsed (Bytes& copy, Args... args)
    {
        // The arguments go to the message's constructor, e.g. the 512 segment size of a schematic
        // load. The message works on copy's own bytes, as the PC data test shows by reading the
        // buffer after building, so copy must outlive the returned message.
        auto m = std::make_unique<Message> (args...);
        m->XinitializeMessage (nullptr, copy.data(), (juce::uint32) copy.size());
        return m;
    }

    // Points the class-wide C_systemDevice at its own device for the life of the object and resets
    // it to null on destruction; frames addressed meanwhile carry this MAC at bytes 5-10, as
    // finish checks. Because the pointer is shared, only one can be active at a time.
    struct SystemMac
    {
        explicit SystemMac (std::initializer_list<juce::uint8> mac)
        {
            std::copy (mac.begin(), mac.end(), device.mac);
            XKalimbreMessage::C_systemDevice = &device;
        }
        ~SystemMac() { XKalimbreMessage::C_systemDevice = nullptr; }
        XOrvaneDeviceID device;
    };
}

// A null target writes 0xFF into bytes 11-16. Byte 17 carries 1, bytes 19-20 carry the command 14
// as 0x00 0x0E, and bytes 21-24 carry the two zero arguments, with L = 0x0018 = 24. Byte 3 is
// filled from the independent checksum, so equality also proves the message's own checksum.
TEST (XKalimbreMessage, DeviceInformationRequestBroadcastWorkedExample)
{
    SystemMac own { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
    XKalimbreCPUCommandMessage m;
    m.XinitializeMessage();
    m.XloadCommand (14, 0, 0);
    m.XaddressFrame (nullptr, 2);
    ASSERT_TRUE (m.XupdateMessageLengthAndCRC());
    const auto frame = bytesOf (m);
    Bytes expected { 0x04, 0x00, 0x18, 0x00, 0x02, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                     0x01, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x05 };
    expected[3] = textbookChecksum (expected);
    EXPECT_EQ (frame, expected);
    EXPECT_EQ (frame.size(), 26u);
    EXPECT_TRUE (m.XvalidateMessageCRC());
}

TEST (XKalimbreMessage, DSPWriteFrameWorkedExamples)
{
    // MIX, type 4, module 0x0102, channel 1, aux 0, parameter 3, value -1.
    {
        XKalimbreDSPWriteMessage m;
        m.XinitializeMessage();
        auto p = kalimbreAddress ("MIX", 4, 0x0102, 1, 0, 3);
        m.XgetPayloadAs<XKalimbreDSPWritePayload>()->XloadDSPParameter (p.get());
        m.XgetPayloadAs<XKalimbreDSPWritePayload>()->XsetValue (-1);
        ASSERT_TRUE (m.XupdateMessageLengthAndCRC());
        const auto f = bytesOf (m);
        EXPECT_EQ (m.XgetLengthField(), 36);
        EXPECT_EQ (f[17], 0);
        // Bytes 19-26 hold the name, 27 the type, and 28-29 the module with bit 15 set, so 0x0102
        // goes out as 0x81 0x02. Bytes 30-32 hold channel, aux and parameter, and 33-36 the value
        // -1 big-endian, which makes L = 36.
        EXPECT_EQ (slice (f, 19, 18), (Bytes { 'M', 'I', 'X', 0, 0, 0, 0, 0, 0x04, 0x81, 0x02, 0x01, 0x00, 0x03, 0xFF, 0xFF, 0xFF, 0xFF }));
        EXPECT_EQ (f.size(), 38u);
    }
    // EQ, type 7, module 10, channel 2, aux 0, parameter 5, value -1; and its read frame.
    {
        XKalimbreDSPWriteMessage m;
        m.XinitializeMessage();
        auto p = kalimbreAddress ("EQ", 7, 10, 2, 0, 5);
        m.XgetPayloadAs<XKalimbreDSPWritePayload>()->XloadDSPParameter (p.get());
        m.XgetPayloadAs<XKalimbreDSPWritePayload>()->XsetValue (-1);
        ASSERT_TRUE (m.XupdateMessageLengthAndCRC());
        EXPECT_EQ (slice (bytesOf (m), 19, 18),
                   (Bytes { 0x45, 0x51, 0, 0, 0, 0, 0, 0, 0x07, 0x80, 0x0A, 0x02, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0xFF }));

        XKalimbreDSPReadMessage r;
        r.XinitializeMessage();
        r.XgetPayloadAs<XKalimbreDSPReadPayload>()->XloadDSPParameter (p.get());
        ASSERT_TRUE (r.XupdateMessageLengthAndCRC());
        EXPECT_EQ (r.XgetLengthField(), 32);
        // The read frame has no four-byte value, so L = 32, and its module field keeps bit 15
        // clear: 10 goes out as 0x00 0x0A where the write frame above sent 0x80 0x0A.
        EXPECT_EQ (slice (bytesOf (r), 27, 3), (Bytes { 0x07, 0x00, 0x0A }));
        EXPECT_EQ (bytesOf (r).size(), 34u);
    }
}

// An eight-byte name fills the field with no terminator and an eleven-byte one is cut to the same
// eight; reading back stops at the field width either way.
TEST (XKalimbreMessage, ModuleNamesAreCutAtEightBytes)
{
    for (const char* name : { "ABCDEFGH", "ABCDEFGHIJK" })
    {
        XKalimbreDSPWriteMessage m;
        m.XinitializeMessage();
        auto p = kalimbreAddress (name, 1, 1, 0, 0, 0);
        m.XgetPayloadAs<XKalimbreDSPWritePayload>()->XloadDSPParameter (p.get());
        m.XupdateMessageLengthAndCRC();
        auto copy = bytesOf (m);
        EXPECT_EQ (slice (copy, 19, 8), textField ("ABCDEFGH", 8));
        XDSPVelmarParameterID back;
        juce::int32 value = 0;
        ASSERT_TRUE (parsed<XKalimbreDSPWriteMessage> (copy)->XreadDSPParameter (&back, &value));
        EXPECT_EQ (back.XgetModuleDefinitionName(), "ABCDEFGH");
    }
}

// Fixed kinds have a buffer two bytes longer than L, for the start and end bytes. Data kinds size
// the buffer for their largest body (1024 + 26 and 4096 + 26) but measure only 24 while empty. The
// multi kinds hold 70 entries of 14 (read) or 18 (write) bytes after 20, e.g. 20 + 70 * 14 + 2 =
// 1002, and measure 20 at count 0.
TEST (XKalimbreMessage, BufferSizesAndLengthsOfEachKind)
{
    struct Row { const char* kind; std::function<XKalimbreMessage*()> make; juce::uint32 buffer; int length; };
    std::vector<std::unique_ptr<XKalimbreMessage>> keep;
    const Row rows[] = {
        { "command", [] { return new XKalimbreCPUCommandMessage(); }, 26, 24 },
        { "action", [] { return new XKalimbreCPUActionMessage(); }, 27, 25 },
        { "load begin", [] { return new XKalimbreCPULoadBeginMessage(); }, 27, 25 },
        { "device info", [] { return new XKalimbreCPUDeviceInfoMessage(); }, 1050, 1048 },
        { "bastel", [] { return new XKalimbreCPUDeviceBastelInfoMessage(); }, 1050, 1048 },
        { "dns", [] { return new XKalimbreCPUDeviceDNSSetupMessage(); }, 30, 28 },
        { "name", [] { return new XKalimbreCPUDeviceNameMessage(); }, 58, 56 },
        { "time zone", [] { return new XKalimbreCPUDeviceTimeZoneSetupMessage(); }, 107, 105 },
        { "ethernet", [] { return new XKalimbreCPUEthernetInfoMessage(); }, 65, 63 },
        { "file info read", [] { return new XKalimbreCPUFileInfoReadMessage(); }, 146, 144 },
        { "file info", [] { return new XKalimbreCPUFileInfoMessage(); }, 62, 60 },
        { "file load begin", [] { return new XKalimbreCPUFileLoadBeginMessage(); }, 182, 180 },
        { "netlist info", [] { return new XKalimbreCPUNetlistInfoMessage(); }, 62, 60 },
        { "schematic info", [] { return new XKalimbreCPUSchematicInfoMessage(); }, 62, 60 },
        { "password", [] { return new XKalimbreCPUPasswordMessage(); }, 34, 32 },
        { "preset mask", [] { return new XKalimbreCPUPresetEnableMaskMessage(); }, 96, 94 },
        { "rtc", [] { return new XKalimbreCPURTCMessage(); }, 45, 43 },
        { "preset info request", [] { return new XKalimbreCPUPresetInfoMultiRequestMessage(); }, 80, 78 },
        { "preset info response", [] { return new XKalimbreCPUPresetInfoMultiResponseMessage(); }, 730, 728 },
        { "netlist load 1024", [] { return new XKalimbreCPUNetlistLoadMessage (1024); }, 1050, 24 },
        { "file load 4096", [] { return new XKalimbreCPUFileLoadMessage (4096); }, 4122, 24 },
        { "dsp", [] { return new XKalimbreDSPMessage(); }, 20, 18 },
        { "dsp read", [] { return new XKalimbreDSPReadMessage(); }, 34, 32 },
        { "dsp write", [] { return new XKalimbreDSPWriteMessage(); }, 38, 36 },
        { "multi read", [] { return new XKalimbreDSPMultiReadMessage(); }, 1002, 20 },
        { "multi write", [] { return new XKalimbreDSPMultiWriteMessage(); }, 1282, 20 },
    };
    for (auto& row : rows)
    {
        std::unique_ptr<XKalimbreMessage> m (row.make());
        m->XinitializeMessage();
        EXPECT_EQ (m->XgetBufferLength(), row.buffer) << row.kind;
        EXPECT_EQ (m->XcalculateMessageLength(), row.length) << row.kind;
    }
}

TEST (XKalimbreMessage, EveryKindBuiltParsedAndCompared)
{
    SystemMac own { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
    const juce::uint8 device[6] = { 0x02, 0x00, 0x0B, 0x4D, 0x00, 0x02 };
    // Addresses each frame to device and checks what every kind shares: 0x04 first, 0x05 last, the
    // checksum at byte 3, the target MAC at 11-16 and the SystemMac source at 5-10. It returns the
    // copy for each kind's own checks.
    auto finish = [&] (XKalimbreMessage& m)
    {
        m.XaddressFrame (device, 1);
        EXPECT_TRUE (m.XupdateMessageLengthAndCRC());
        auto f = bytesOf (m);
        EXPECT_EQ (f[0], 0x04);
        EXPECT_EQ (f.back(), 0x05);
        EXPECT_EQ (f[3], textbookChecksum (f));
        EXPECT_EQ (slice (f, 11, 6), Bytes (device, device + 6));
        EXPECT_EQ (slice (f, 5, 6), (Bytes { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 }));
        return f;
    };

    {
        XKalimbreCPUActionMessage m;
        m.XinitializeMessage();
        m.XloadCommand (13, 0, 0);
        m.XgetPayloadAs<XKalimbreCPUActionPayload>()->XsetAction (1);
        auto f = finish (m);
        // Byte 17 carries 1, bytes 19-20 the command 13, bytes 21-24 the zero arguments, and byte
        // 25 the action, just before the end byte at 26.
        EXPECT_EQ (slice (f, 17, 9), (Bytes { 1, 0, 0, 13, 0, 0, 0, 0, 1 }));
        EXPECT_EQ (parsed<XKalimbreCPUActionMessage> (f)->XgetPayloadAs<XKalimbreCPUActionPayload>()->XgetAction(), 1);
    }
    {
        XKalimbreCPULoadBeginMessage m;
        m.XinitializeMessage();
        m.XloadCommand (20, 3, 0);
        m.XloadLoadType (0);
        auto f = finish (m);
        // Bytes 19-20 hold the command 20, 21-22 the second argument 3, 23-24 the third, and byte
        // 25 the load type.
        EXPECT_EQ (slice (f, 19, 7), (Bytes { 0, 20, 0, 3, 0, 0, 0 }));
        juce::uint16 c, p, s;
        EXPECT_TRUE (parsed<XKalimbreCPULoadBeginMessage> (f)->XreadCommand (c, p, s));
        EXPECT_EQ (c, 20);
        EXPECT_EQ (p, 3);
    }
    {
        XKalimbreCPUDeviceBastelInfoMessage m;
        m.XinitializeMessage();
        auto* b = m.XgetPayloadAs<XKalimbreCPUDeviceBastelInfoPayload>();
        const juce::uint8 dns[4] = { 8, 8, 4, 4 };
        b->XsetNTP (true);
        b->XsetTimeZone ("Europe/Zurich");
        b->XsetDNS (dns);
        for (int i = 0; i < 6; ++i)
            b->XsetText (i, "t" + juce::String (i));
        auto f = finish (m);
        // NTP sits at byte 25, an 80-byte time zone field runs from 26, and DNS sits at 106-109.
        // The six texts follow at 110, 143, 176, 209, 215 and 248: 33 bytes each, except the
        // fourth, which has 6.
        EXPECT_EQ (f[25], 1);
        EXPECT_EQ (slice (f, 26, 13), textField ("Europe/Zurich", 13));
        EXPECT_EQ (slice (f, 106, 4), (Bytes { 8, 8, 4, 4 }));
        for (size_t at : { 110u, 143u, 176u, 209u, 215u, 248u })
            EXPECT_EQ (f[at], 't') << at;
        auto back = parsed<XKalimbreCPUDeviceBastelInfoMessage> (f);
        auto* r = back->XgetPayloadAs<XKalimbreCPUDeviceBastelInfoPayload>();
        EXPECT_TRUE (r->XgetNTP());
        EXPECT_EQ (r->XgetTimeZone(), "Europe/Zurich");
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (r->XgetText (i), "t" + juce::String (i));
    }
    {
        // The fourth field is six bytes but is read as a text of up to 33: without a 0x00 or
        // 0xFF it runs on into the fifth.
        XKalimbreCPUDeviceBastelInfoMessage m;
        m.XinitializeMessage();
        m.XgetPayloadAs<XKalimbreCPUDeviceBastelInfoPayload>()->XsetText (3, "ABCDEF");
        m.XgetPayloadAs<XKalimbreCPUDeviceBastelInfoPayload>()->XsetText (4, "GH");
        EXPECT_EQ (m.XgetPayloadAs<XKalimbreCPUDeviceBastelInfoPayload>()->XgetText (3), "ABCDEFGH");
    }
    {
        XKalimbreCPUDeviceDNSSetupMessage m;
        m.XinitializeMessage();
        const juce::uint8 dns[4] = { 1, 2, 3, 4 };
        m.XgetPayloadAs<XKalimbreCPUDeviceDNSSetupPayload>()->XsetDNS (dns);
        auto f = finish (m);
        // The DNS bytes start at 25, right after the command and argument bytes 19-24.
        EXPECT_EQ (slice (f, 25, 4), (Bytes { 1, 2, 3, 4 }));
    }
    {
        // 33 UTF-8 bytes are cut at 32; exactly 32 have no terminator.
        XKalimbreCPUDeviceNameMessage m;
        m.XinitializeMessage();
        m.XgetPayloadAs<XKalimbreCPUDeviceNamePayload>()->XsetName (juce::String::repeatedString ("n", 33));
        auto f = finish (m);
        // L = 56 puts the end byte at 57, directly after the 32-byte field at 25-56.
        EXPECT_EQ (slice (f, 25, 32), Bytes (32, 'n'));
        EXPECT_EQ (f[57], 0x05);
        EXPECT_EQ (parsed<XKalimbreCPUDeviceNameMessage> (f)->XgetPayloadAs<XKalimbreCPUDeviceNamePayload>()->XgetName(),
                   juce::String::repeatedString ("n", 32));
    }
    {
        XKalimbreCPUDeviceTimeZoneSetupMessage m;
        m.XinitializeMessage();
        m.XgetPayloadAs<XKalimbreCPUDeviceTimeZoneSetupPayload>()->XsetNTP (true);
        m.XgetPayloadAs<XKalimbreCPUDeviceTimeZoneSetupPayload>()->XsetTimeZone ("CET-1CEST");
        auto f = finish (m);
        EXPECT_EQ (f[25], 1);
        EXPECT_EQ (slice (f, 26, 9), textField ("CET-1CEST", 9));
    }
    {
        XKalimbreCPUEthernetInfoMessage m;
        m.XinitializeMessage();
        const juce::uint8 ip[4] = { 10, 0, 0, 5 }, mask[4] = { 255, 255, 0, 0 };
        auto* e = m.XgetPayloadAs<XKalimbreCPUEthernetInfoPayload>();
        e->XsetInterface (0, ip, nullptr, mask, 1);
        e->XsetInterface (2, ip, ip, ip, 0);
        auto f = finish (m);
        // Each interface takes 13 bytes from 25: address, gateway, mask, then one flag byte, so
        // interface 2 starts at 25 + 2 * 13 = 51. The null gateway is written as zeros.
        EXPECT_EQ (slice (f, 25, 13), (Bytes { 10, 0, 0, 5, 0, 0, 0, 0, 255, 255, 0, 0, 1 }));
        EXPECT_EQ (slice (f, 51, 13), (Bytes { 10, 0, 0, 5, 10, 0, 0, 5, 10, 0, 0, 5, 0 }));
    }
    {
        XKalimbreCPUFileLoadBeginMessage m;
        m.XinitializeMessage();
        auto* b = m.XgetPayloadAs<XKalimbreCPUFileLoadBeginPayload>();
        b->XsetFileName (juce::String::repeatedString ("f", 130));
        b->XsetInfo (juce::String::repeatedString ("h", 40));
        b->XsetSize (0x01020304);
        auto f = finish (m);
        // The name is cut to 120 bytes at 25-144 and the info to 32 at 145-176; the size goes
        // big-endian into 177-180, with the end byte at 181.
        EXPECT_EQ (slice (f, 25, 120), Bytes (120, 'f'));
        EXPECT_EQ (slice (f, 145, 32), Bytes (32, 'h'));
        EXPECT_EQ (slice (f, 177, 4), (Bytes { 1, 2, 3, 4 }));
        auto back = parsed<XKalimbreCPUFileLoadBeginMessage> (f);
        EXPECT_EQ (back->XgetPayloadAs<XKalimbreCPUFileLoadBeginPayload>()->XgetSize(), 0x01020304u);
    }
    {
        XKalimbreCPUFileInfoMessage m;
        m.XinitializeMessage();
        m.XgetPayloadAs<XKalimbreCPUFileInfoPayload>()->XsetInfo ("abc");
        m.XgetPayloadAs<XKalimbreCPUFileInfoPayload>()->XsetSize (4097);
        auto f = finish (m);
        // 4097 is 0x1001, written big-endian at 57-60.
        EXPECT_EQ (slice (f, 57, 4), (Bytes { 0, 0, 0x10, 0x01 }));
    }
    {
        XKalimbreCPUNetlistInfoMessage m;
        m.XinitializeMessage();
        m.XgetPayloadAs<XKalimbreCPUImageInfoPayload>()->XsetSize (0xFFFFFFFF);
        m.XgetPayloadAs<XKalimbreCPUImageInfoPayload>()->XsetHash ("d41d8cd98f00b204e9800998ecf8427e");
        auto f = finish (m);
        EXPECT_EQ (slice (f, 25, 4), (Bytes { 0xFF, 0xFF, 0xFF, 0xFF }));
        // The netlist frame is parsed as a schematic information message; both kinds use the image
        // information payload, so the hash reads back the same.
        auto back = parsed<XKalimbreCPUSchematicInfoMessage> (f);
        EXPECT_EQ (back->XgetPayloadAs<XKalimbreCPUImageInfoPayload>()->XgetHash(), "d41d8cd98f00b204e9800998ecf8427e");
    }
    {
        XKalimbreCPUPasswordMessage m;
        m.XinitializeMessage();
        m.XgetPayloadAs<XKalimbreCPUPasswordPayload>()->XsetPassword ("123456789");
        auto f = finish (m);
        // Nine characters are cut to the eight-byte password field.
        EXPECT_EQ (slice (f, 25, 8), textField ("12345678", 8));
    }
    {
        XKalimbreCPUPresetEnableMaskMessage m;
        m.XinitializeMessage();
        m.XgetPayloadAs<XKalimbreCPUPresetEnableMaskPayload>()->XsetMask (nullptr);
        auto f = finish (m);
        // A null mask leaves all 70 mask bytes zero.
        EXPECT_EQ (slice (f, 25, 70), Bytes (70, 0));
    }
    {
        XKalimbreCPURTCMessage m;
        m.XinitializeMessage();
        m.XgetPayloadAs<XKalimbreCPURTCPayload>()->XsetClock ("2024-05-06 07:08:09");
        auto f = finish (m);
        EXPECT_EQ (slice (f, 25, 19), textField ("2024-05-06 07:08:09", 19));
    }
    {
        XKalimbreCPUPresetInfoMultiRequestMessage m;
        m.XinitializeMessage();
        for (int k = 0; k < 10; ++k)
            m.XgetEntry (k).XloadCommand (15, (juce::uint16) (30 + k), 0);
        auto f = finish (m);
        EXPECT_EQ (f.size(), 80u);
        // Entry k occupies six bytes from 19 + 6k, the first four holding the command 15 and 30 +
        // k. Ten entries fill bytes 19-78, and the end byte at 79 makes 80 bytes.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ (slice (f, 19 + 6 * (size_t) k, 4), (Bytes { 0, 15, 0, (juce::uint8) (30 + k) }));
    }
    {
        XKalimbreCPUPresetInfoMultiResponseMessage m;
        m.XinitializeMessage();
        for (int k = 0; k < 10; ++k)
            m.XgetEntry (k).XsetPresetInfo ((juce::uint8) k, "p" + juce::String (k), "h" + juce::String (k));
        auto f = finish (m);
        EXPECT_EQ (f.size(), 730u);
        // Entry k spans 71 bytes from 19 + 71k: the flag at +6, then the 32-byte name at +7 and
        // the 32-byte hash at +39; entry 3's flag is at 238.
        EXPECT_EQ (f[19 + 71 * 3 + 6], 3);
        EXPECT_EQ (f[19 + 71 * 3 + 7], 'p');
        juce::uint8 flags[70] = {};
        juce::String names[70], hashes[70];
        auto back = parsed<XKalimbreCPUPresetInfoMultiResponseMessage> (f);
        // Entry k lands in slot start + k. A start of 61 is refused, while 60 fills slots 60-69,
        // as flags[69] = 9 and hashes[60] = h0 show.
        EXPECT_FALSE (back->XreadPresetInfo (61, flags, names, hashes));
        ASSERT_TRUE (back->XreadPresetInfo (60, flags, names, hashes));
        EXPECT_EQ (flags[69], 9);
        EXPECT_EQ (names[65], "p5");
        EXPECT_EQ (hashes[60], "h0");
    }
    {
        XKalimbreCPUSchematicLoadMessage m (512);
        m.XinitializeMessage();
        m.XloadCommand (30, 0, 2);
        const Bytes data (300, 0xAB);
        // 513 bytes exceed the 512-byte segment size given to the constructor and are refused. The
        // 300 loaded before stay, giving a 326-byte frame (300 + 26).
        ASSERT_TRUE (m.XloadDataSegment (data.data(), 300));
        EXPECT_FALSE (m.XloadDataSegment (data.data(), 513));
        auto f = finish (m);
        EXPECT_EQ (f.size(), 326u);
        auto back = parsed<XKalimbreCPUSchematicLoadMessage> (f, (juce::uint16) 512);
        // XlimitToFrame gives the parsed message the received frame size, from which the carried
        // size 300 is read back; the payload number 2 is the third argument of XloadCommand.
        back->XlimitToFrame ((juce::uint32) f.size());
        EXPECT_EQ (back->XgetDataPayload()->XgetCarriedDataSize(), 300u);
        EXPECT_EQ (back->XgetDataPayload()->XgetPayloadNumber(), 2);
    }
    {
        XKalimbreDSPMultiReadMessage m;
        m.XinitializeMessage();
        for (int i = 0; i < 3; ++i)
        {
            auto p = kalimbreAddress ("GAIN", 2, (juce::uint16) (0x8000 | i), (juce::uint8) i, 0, 1);
            ASSERT_TRUE (m.XloadDSPParameter ((juce::uint16) i, p.get()));
        }
        m.XgetMultiPayload()->XsetEntryCount (3);
        auto f = finish (m);
        EXPECT_EQ (f[17], 2);
        EXPECT_EQ (m.XgetLengthField(), 18 + 2 + 42);
        // Entries start at 21 and take 14 bytes each, so 21 + 14 + 9 is entry 1's module field,
        // after its eight-byte name and type byte; it was loaded as 0x8001.
        EXPECT_EQ (slice (f, 21 + 14 + 9, 2), (Bytes { 0x00, 0x01 }));   // bit 15 clear in entries
    }
    {
        XKalimbreDSPMultiWriteMessage m;
        m.XinitializeMessage();
        // The count is set before the entries are loaded; after XlimitToFrame, the parsed copy
        // reports the two carried entries.
        m.XgetMultiPayload()->XsetEntryCount (2);
        for (int i = 0; i < 2; ++i)
        {
            auto p = kalimbreAddress ("LVL", 3, 7, (juce::uint8) i, 1, 2);
            m.XgetMultiPayload()->XloadEntry (i, p.get(), -100 * (i + 1));
        }
        auto f = finish (m);
        auto back = parsed<XKalimbreDSPMultiWriteMessage> (f);
        back->XlimitToFrame ((juce::uint32) f.size());
        ASSERT_EQ (back->XgetMultiPayload()->XgetCarriedEntryCount(), 2);
        XDSPVelmarParameterID p;
        juce::int32 value = 0;
        ASSERT_TRUE (back->XreadDSPParameter (1, &p, &value));
        EXPECT_EQ (value, -200);
        EXPECT_EQ (p.XgetDSPChannelID(), 1);
        EXPECT_EQ (p.XgetModuleDefinitionName(), "LVL");
    }
}

TEST (XKalimbreMessage, DeviceInformationRoundTrip)
{
    XKalimbreDeviceID source;
    const juce::uint8 mac[6] = { 0x02, 0x00, 0x0B, 0x4D, 0x00, 0x07 };
    std::memcpy (source.mac, mac, 6);
    const juce::uint8 ip[4] = { 10, 77, 0, 7 }, gateway[4] = { 10, 77, 0, 254 }, mask[4] = { 255, 255, 255, 0 };
    std::memcpy (source.ip, ip, 4);
    std::memcpy (source.gateway, gateway, 4);
    std::memcpy (source.subnetMask, mask, 4);
    source.modelName = "K-Model";
    source.version = "3.2.1";
    source.name = "Stage Left";
    source.devicePassword = "secret1";
    source.dhcp = 1;
    source.analogID = 9;
    source.analogVersion = 8;
    source.bootID = 0x1234;
    source.panelID = 6;
    source.panelVersion = 5;
    source.lastRecalledPreset = 12;
    source.uninitialised = 1;
    source.dante1IP[0] = 169;
    source.dante2SubnetMask[3] = 128;
    source.dante2Dhcp = 0;
    source.consoleApplication = 0x1FF;
    source.firmwareUpgradeMode = true;

    XKalimbreCPUDeviceInfoMessage m;
    m.XinitializeMessage();
    m.XloadCommand (0x800E, 0, 0);
    m.XgetPayloadAs<XKalimbreCPUDeviceInfoPayload>()->XloadDeviceInfo (source);
    ASSERT_TRUE (m.XupdateMessageLengthAndCRC());
    auto f = bytesOf (m);
    ASSERT_EQ (f.size(), 1050u);
    // Analog ID and version sit at 25-26 and the model name starts at 27. The MAC is at 139-144,
    // the IP at 145-148 and DHCP at 189. The boot ID is big-endian at 192-193, the first Dante IP
    // byte at 198 and the firmware flag at 225.
    EXPECT_EQ (slice (f, 25, 2), (Bytes { 9, 8 }));
    EXPECT_EQ (slice (f, 27, 7), textField ("K-Model", 7));
    EXPECT_EQ (slice (f, 139, 6), Bytes (mac, mac + 6));
    EXPECT_EQ (slice (f, 145, 4), Bytes (ip, ip + 4));
    EXPECT_EQ (f[189], 1);
    EXPECT_EQ (slice (f, 192, 2), (Bytes { 0x12, 0x34 }));
    EXPECT_EQ (slice (f, 196, 2), (Bytes { 0xFF, 0x01 }));
    EXPECT_EQ (f[198], 169);
    EXPECT_EQ (f[224], 0xFF);   // low byte of the console value
    EXPECT_EQ (f[225], 1);

    XKalimbreDeviceID back;
    ASSERT_TRUE (parsed<XKalimbreCPUDeviceInfoMessage> (f)->XgetPayloadAs<XKalimbreCPUDeviceInfoPayload>()->XreadDeviceInfo (back));
    EXPECT_EQ (back.deviceID, 0x02000B4D0007ull);
    EXPECT_EQ (back.name, "Stage Left");
    EXPECT_EQ (back.modelName, "K-Model");
    EXPECT_EQ (back.version, "3.2.1");
    EXPECT_EQ (back.devicePassword, "secret1");
    EXPECT_EQ (back.ipText, "10.77.0.7");
    EXPECT_EQ (back.broadcastText, "10.77.0.255");
    EXPECT_EQ (back.bootID, 0x1234);
    // Only the low byte 0xFF of 0x1FF goes into byte 224, so the value reads back as 0xFF.
    EXPECT_EQ (back.consoleApplication, 0xFF);
    EXPECT_TRUE (back.firmwareUpgradeMode);
    EXPECT_EQ (back.dante2SubnetMask[3], 128);

    // DHCP byte 7 reads as on, firmware byte 2 as off.
    f[189] = 7;
    f[225] = 2;
    XKalimbreDeviceID flags;
    parsed<XKalimbreCPUDeviceInfoMessage> (f)->XgetPayloadAs<XKalimbreCPUDeviceInfoPayload>()->XreadDeviceInfo (flags);
    // A DHCP byte of 7 reads back as 1, while a firmware byte of 2 does not count as set.
    EXPECT_EQ (flags.dhcp, 1);
    EXPECT_FALSE (flags.firmwareUpgradeMode);

    // A frame that does not carry the whole block fills nothing.
    Bytes cut (f.begin(), f.begin() + 500);
    auto shortMessage = parsed<XKalimbreCPUDeviceInfoMessage> (cut);
    XKalimbreDeviceID untouched;
    // 500 bytes fall short of the 1050-byte block, so reading fails and the target keeps its empty
    // name.
    EXPECT_FALSE (shortMessage->XgetPayloadAs<XKalimbreCPUDeviceInfoPayload>()->XreadDeviceInfo (untouched));
    EXPECT_TRUE (untouched.name.isEmpty());
}

// Raises each byte of a DSP write frame by one in turn. Validation must fail exactly for bytes 1
// to L and pass for byte 0 and the end byte L + 1. The message is laid over the copy before the
// byte changes, so validation reads the changed buffer.
TEST (XKalimbreMessage, ChecksumBreaksForEveryByteOfTheFrameBody)
{
    XKalimbreDSPWriteMessage m;
    m.XinitializeMessage();
    auto p = kalimbreAddress ("MIX", 4, 0x0102, 1, 0, 3);
    m.XgetPayloadAs<XKalimbreDSPWritePayload>()->XloadDSPParameter (p.get());
    m.XgetPayloadAs<XKalimbreDSPWritePayload>()->XsetValue (-1);
    m.XupdateMessageLengthAndCRC();
    const auto frame = bytesOf (m);
    const size_t length = m.XgetLengthField();
    for (size_t i = 0; i < frame.size(); ++i)
    {
        auto copy = frame;
        XKalimbreDSPWriteMessage v;
        v.XinitializeMessage (nullptr, copy.data(), (juce::uint32) copy.size());
        copy[i] = (juce::uint8) (copy[i] + 1);
        // Byte 3 is the checksum itself: a changed one no longer matches either.
        const bool breaks = i >= 1 && i <= length;
        EXPECT_EQ (v.XvalidateMessageCRC(), ! breaks) << "byte " << i;
    }
}

// Each reader is given a limit too short for its field and returns a fallback instead of reading
// past it: 0xFFFF for a command needing bytes 19-20, and 99 for a payload type with only 3 bytes.
// With 18 bytes, the type at byte 17 is read as 1.
TEST (XKalimbreMessage, RawReadersBoundTheirFields)
{
    Bytes frame (20, 0);
    frame[17] = 1;
    EXPECT_EQ (XKalimbreCPUMessage::XgetCPUCommand (frame.data(), 18), 0xFFFF);
    EXPECT_EQ (XKalimbreMessage::XgetPayloadType (frame.data(), 3), 99);
    EXPECT_EQ (XKalimbreMessage::XgetPayloadType (frame.data(), 18), 1);
    EXPECT_EQ (XKalimbreMessage::XgetResultCode (frame.data(), 17), 0);
    EXPECT_EQ (XKalimbreMessage::XgetDeviceID (frame.data(), 10), 0u);
    EXPECT_EQ (XKalimbreCPUMessage::XgetCPUPresetNumber (frame.data(), 20), 0);
    EXPECT_EQ (XKalimbreCPUMessage::XgetCPUPayloadSequence (frame.data(), 22), 0);
}

TEST (XKalimbreMessage, MultiEntryPayloadsKeepToSeventyEntries)
{
    // Each multi read entry is 14 bytes, so 70 entries measure 2 + 70 * 14 = 982; index 69 is the
    // last one that can be loaded.
    XKalimbreDSPMultiReadMessage m;
    m.XinitializeMessage();
    m.XgetMultiPayload()->XsetEntryCount (70);
    EXPECT_EQ (m.XgetMultiPayload()->XcalculateMessageLength(), 982);
    auto p = kalimbreAddress ("X", 1, 1, 1, 1, 1);
    EXPECT_TRUE (m.XloadDSPParameter (69, p.get()));
    EXPECT_FALSE (m.XloadDSPParameter (70, p.get()));

    XKalimbreDSPMultiWriteMessage w;
    w.XinitializeMessage();
    EXPECT_FALSE (w.XreadDSPParameter (70, p.get(), nullptr));
    // A count above 70 is measured as 70.
    w.XgetMultiPayload()->XsetEntryCount (500);
    EXPECT_EQ (w.XgetMultiPayload()->XcalculateMessageLength(), 2 + 18 * 70);

    // Regenerated for 5 entries: 112 bytes, L = 110.
    w.XgetMultiPayload()->XsetEntryCount (5);
    // L here is 18 + 2 + 5 * 18 = 110, and the two frame ends make 112.
    w.XregenerateMessageBufferFromMessageLength();
    EXPECT_EQ (w.XgetBufferLength(), 112u);
    EXPECT_EQ (w.XcalculateMessageLength(), 18 + 2);   // the fresh buffer holds count 0
}

// A preset-information reply laid over a received frame, then given a buffer of its own: all ten
// entries move into the new buffer (entry k at byte 19 + 71k); none is left on the old frame.
TEST (XKalimbreMessage, ARegeneratedPresetInformationReplyRebindsAllTenEntries)
{
    auto frame = std::make_unique<Bytes> (1000, (juce::uint8) 0xEE);
    XKalimbreCPUPresetInfoMultiResponseMessage m;
    m.XinitializeMessage (nullptr, frame->data(), (juce::uint32) frame->size());
    m.XregenerateMessageBufferFromMessageLength();
    ASSERT_EQ (m.XgetBufferLength(), 730u);
    // The original frame is freed before the entries are written, so a write through an entry
    // still bound to it would touch freed memory, which AddressSanitizer reports.
    frame.reset();
    for (int k = 0; k < 10; ++k)
        m.XgetEntry (k).XsetPresetInfo ((juce::uint8) k, "P" + juce::String (k), "H" + juce::String (k));
    const Bytes reply (m.XgetBuffer(), m.XgetBuffer() + m.XgetBufferLength());
    for (int k = 0; k < 10; ++k)
    {
        SCOPED_TRACE (k);
        const size_t at = 19 + 71 * (size_t) k;
        EXPECT_EQ (reply[at + 6], (juce::uint8) k);                           // the flag
        EXPECT_EQ (slice (reply, at + 7, 32), textField (("P" + juce::String (k)).toRawUTF8(), 32));
        EXPECT_EQ (slice (reply, at + 39, 32), textField (("H" + juce::String (k)).toRawUTF8(), 32));
    }
    // Read back through the message, as a receiver of this reply would.
    juce::uint8 flags[70] = {};
    juce::String names[70], hashes[70];
    // A start of 60 places entries 0-9 in slots 60-69.
    ASSERT_TRUE (m.XreadPresetInfo (60, flags, names, hashes));
    EXPECT_EQ (flags[69], 9);
    EXPECT_EQ (names[69], "P9");
    EXPECT_EQ (hashes[60], "H0");
}

TEST (XKalimbreMessage, PCDataMessageUsesTheExtendedForm)
{
    XKalimbreCPUPCDataLoadMessage unbound;
    unbound.XinitializeMessage();
    // Initialised without a caller's buffer, the PC data message has no buffer at all.
    EXPECT_EQ (unbound.XgetBuffer(), nullptr);

    const Bytes data (5000, 0x5A);
    Bytes buffer (data.size() + 100, 0);
    XKalimbreCPUPCDataLoadMessage m;
    m.XinitializeMessage (nullptr, buffer.data(), (juce::uint32) buffer.size());
    m.XloadCommand (0x8200, 0, 0);
    ASSERT_TRUE (m.XloadData ("panel.xml", data.data(), (juce::uint32) data.size()));
    // The short form refuses this frame and the extended form takes it. Bytes 1-2 become 0xFFFF
    // and the real L, 5000 + 60 = 5060, goes big-endian into bytes 21-24, so the frame is 5062
    // bytes with its end byte at 5061.
    EXPECT_FALSE (m.XupdateMessageLengthAndCRC());
    ASSERT_TRUE (m.XupdateExtendedMessageLengthAndCRC());
    EXPECT_EQ (m.XgetFrameLength(), data.size() + 62);
    EXPECT_EQ (slice (buffer, 1, 2), (Bytes { 0xFF, 0xFF }));
    const juce::uint32 extended = (juce::uint32) data.size() + 60;
    EXPECT_EQ (slice (buffer, 21, 4), (Bytes { 0, 0, (juce::uint8) (extended >> 8), (juce::uint8) extended }));
    // Byte 17 carries 3 and the name starts at 25; the checksum below still skips byte 3 but sums
    // up to the extended L.
    EXPECT_EQ (buffer[17], 3);
    EXPECT_EQ (slice (buffer, 25, 9), textField ("panel.xml", 9));
    EXPECT_EQ (buffer[extended + 1], 0x05);
    unsigned sum = 0;
    for (size_t i = 1; i <= extended; ++i)
        if (i != 3)
            sum += buffer[i];
    EXPECT_EQ (buffer[3], (juce::uint8) sum);

    // A data size larger than the frame gives no data.
    Bytes frame (buffer.begin(), buffer.begin() + (long) extended + 2);
    // The copy keeps exactly the 5062 frame bytes, with no slack after the end byte, before byte
    // 60 is raised by one.
    frame[60] = (juce::uint8) (frame[60] + 1);
    XKalimbreCPUPCDataLoadMessage back;
    back.XinitializeMessage (nullptr, frame.data(), (juce::uint32) frame.size());
    juce::uint32 size = 0;
    const juce::uint8* bytes = nullptr;
    EXPECT_FALSE (back.XgetDataSizeAndBufferFromMessage (size, bytes));
}

} // namespace xkalimbremessagetest
