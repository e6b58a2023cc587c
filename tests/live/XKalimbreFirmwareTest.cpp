#include "live/KalimbreProxyTestSupport.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XVelmarFirmware.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"

namespace xkalimbrefirmwaretest
{

using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    class XKalimbreFirmwareTest : public KalimbreProxyTest
    {
    protected:
        static XVelmarFirmware::Ptr firmware (VelmarFirmwareType kind, const juce::MemoryBlock& bytes)
        {
            XVelmarFirmware::Ptr f (new XVelmarFirmware());
            f->XsetFirmwareData (kind, bytes.getData(), (juce::uint32) bytes.getSize());
            return f;
        }
    };

    juce::uint16 be16 (const Sim::Bytes& b, size_t at) { return (juce::uint16) ((b[at] << 8) | b[at + 1]); }

    // A USB image text: rows of 2 x bytesPerRow data characters and 2 checksum characters, then
    // a 14-character trailer whose first 8 characters give rows and row width in hexadecimal.
    juce::MemoryBlock usbText (int rows, int bytesPerRow, const char* trailer = nullptr)
    {
        juce::String text;
        juce::Random random (7);
        for (int r = 0; r < rows; ++r)
        {
            for (int j = 0; j < 2 * bytesPerRow; ++j)
                text << juce::String::toHexString (random.nextInt (16)).toUpperCase();
            text << "00";
        }
        if (trailer != nullptr)
            text << trailer;
        else
            text << juce::String::toHexString (rows).paddedLeft ('0', 4).toUpperCase()
                 << juce::String::toHexString (2 * bytesPerRow + 2).paddedLeft ('0', 4).toUpperCase() << "ABCDEF";
        return juce::MemoryBlock (text.toRawUTF8(), (size_t) text.getNumBytesAsUTF8());
    }
}

TEST_F (XKalimbreFirmwareTest, AGoodImageLoadsReadsBackAndRuns)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    ActionRecorder actions (proxy.get());
    auto image = kalimbrePattern (3000, 11);
    auto f = firmware (VELMAR_FIRMWARE_KALIMBRE_IMG, image);

    // Queued on a worker; progress reaches the proxy's local status.
    juce::String error;
    ASSERT_TRUE (proxy->XloadFirmwareFile (f.get(), error));
    ASSERT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN, 1, 20000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XisFirmwareUpgrading() && actions.count ("j") >= 1; }, 10000));
    EXPECT_EQ (simulator->getImage (Sim::FIRMWARE), image);
    EXPECT_GE (actions.count ("f"), 1);
    EXPECT_TRUE (error.isEmpty());
}

TEST_F (XKalimbreFirmwareTest, ARefusedOrMismatchedLoadSendsNoRunCommand)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);

    // Empty image and wrong kinds: nothing sent.
    simulator->clearRecords();
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_FIRMWARE,
                                                juce::var (firmware (VELMAR_FIRMWARE_KALIMBRE_IMG, {}).get())));
    EXPECT_EQ (countInLog ("XKalimbreDeviceProxy::xloadDeviceFirmware: Invalid buffer size!"), 1);
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_FIRMWARE,
                                                juce::var (firmware (VELMAR_FIRMWARE_ORVANE_XFW, kalimbrePattern (100, 1)).get())));
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());

    // One byte read back different at position 1000: logged with both values, no run command.
    auto image = kalimbrePattern (2048, 3);
    const int original = static_cast<const juce::uint8*> (image.getData())[1000];
    simulator->setReplyMutator ([] (Sim::Bytes& frame)
    {
        if (frame.size() > 25 + 512 && (be16 (frame, 19) & 0x7FFF) == 35 && be16 (frame, 23) == 1)
        {
            frame[25 + 488] ^= 0x01;
            frame[3] = Sim::checksum (frame, be16 (frame, 1));
        }
    });
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_FIRMWARE,
                                                juce::var (firmware (VELMAR_FIRMWARE_KALIMBRE_IMG, image).get())));
    EXPECT_EQ (countInLog ("XKalimbreDeviceProxy::xloadDeviceFirmware: Validation error at positoin :1000 value:"
                           + juce::String (original) + " device value:" + juce::String (original ^ 1)), 1);
    EXPECT_TRUE (simulator->received (Sim::TCP, XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN).empty());
    EXPECT_FALSE (proxy->XisFirmwareUpgrading());
    EXPECT_FALSE (proxy->XisTransferInProgress());
}

TEST_F (XKalimbreFirmwareTest, AZippedImageIsVerifiedWhetherTheDevicePadsItsLastBlockOrNot)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    // 5000 bytes: a whole block of 4096 and a last one of 904, which a padding device sends as 4096.
    simulator->setFirmwareBlockSize (4096);
    for (bool padded : { false, true })
    {
        SCOPED_TRACE (padded ? "padded" : "exact");
        simulator->setPaddedBlockReplies (padded);
        simulator->clearRecords();
        const auto image = kalimbrePattern (5000, padded ? 21 : 22);
        EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_FIRMWARE,
                                                   juce::var (firmware (VELMAR_FIRMWARE_KALIMBRE_ZIP, image).get())));
        EXPECT_EQ (simulator->getImage (Sim::FIRMWARE), image);
        const auto reads = simulator->received (Sim::TCP, XKALIMBRE_CMD_FIRMWARE_READ_DATA);
        ASSERT_EQ (reads.size(), 2u);
        EXPECT_EQ (reads[1].sequence, 1);
        // The run request has no reply: wait for the device to have it.
        EXPECT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN, 1, 20000));
    }
    EXPECT_EQ (countInLog ("Reply is not a frame"), 0);
    EXPECT_EQ (countInLog ("return buffer wrong at segment"), 0);
    EXPECT_EQ (countInLog ("Timeout on waiting for remote reply"), 0);
}

TEST_F (XKalimbreFirmwareTest, UsbImageGetsTheModelNameAndBadTrailersAreRefused)
{
    XOrvaneDeviceDefinition definition;
    definition.baseName = "KAL";
    XKalimbreDeviceProxy::Ptr proxy (new XKalimbreDeviceProxy (new XKalimbreDeviceID()));
    proxy->XobjectInitialize();
    proxy->XsetDeviceDefinitionCache (&definition);
    ActionRecorder actions (proxy.get());

    // 0x0010 rows of width 0x0012: 16 rows of 8 bytes, 18 characters each.
    auto text = usbText (16, 8);
    auto f = firmware (VELMAR_FIRMWARE_KALIMBRE_IMG, text);
    f->XsetSerialPortName ("/dev/ttyUSB0");
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (f.get())));
    // Every row's checksum is the 8-bit sum of its data characters, as upper-case hex.
    const auto* t = f->XgetData();
    for (int r = 0; r < 16; ++r)
    {
        unsigned sum = 0;
        for (int j = 0; j < 16; ++j)
            sum += t[r * 18 + j];
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) t + r * 18 + 16, 2), juce::String::toHexString ((int) (sum & 0xFF)).paddedLeft ('0', 2).toUpperCase());
    }
    EXPECT_FALSE (proxy->XisFirmwareUpgrading());
    XdeliverPostedMessages();
    EXPECT_EQ (actions.count ("j"), 1);

    // An image of 0x0406 rows of 16 bytes (width 0x0022), every byte 0, reaches past 0x4030:
    // "KAL" (4B 41 4C) lands in row 1024 (byte 0x4000) and row 1027 (byte 0x4030), bytes 0-2.
    // Byte k of a row takes its low digit from character 2k and its high digit from character
    // 2(15-k)+1; the row's checksum is the 8-bit sum of its 32 data characters.
    {
        const juce::String zeroRow = juce::String::repeatedString ("0", 32);
        juce::String input;
        for (int r = 0; r < 0x406; ++r)
            input << zeroRow << "FF";
        input << "04060022ABCDEF";
        auto image = firmware (VELMAR_FIRMWARE_KALIMBRE_IMG, juce::MemoryBlock (input.toRawUTF8(), (size_t) input.length()));
        image->XsetSerialPortName ("/dev/ttyUSB0");
        ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (image.get())));

        // 26 x '0' (48) + 'B' 66 + '1' 49 + 'C' 67 + 3 x '4' 52 = 1586 = 0x632; 32 x '0' = 0x600.
        const juce::String nameRow = "B010C" + juce::String::repeatedString ("0", 22) + "40404" + "32";
        juce::String expected;
        for (int r = 0; r < 0x406; ++r)
            expected << (r == 1024 || r == 1027 ? nameRow : zeroRow + "00");
        expected << "04060022ABCDEF";
        ASSERT_EQ (image->XgetSize(), (juce::uint32) expected.length());
        const auto written = juce::String::fromUTF8 ((const char*) image->XgetData(), (int) image->XgetSize());
        for (int r = 0; r < 0x406; ++r)
            EXPECT_EQ (written.substring (r * 34, r * 34 + 34), expected.substring (r * 34, r * 34 + 34)) << "row " << r;
        EXPECT_EQ (written.getLastCharacters (14), "04060022ABCDEF");
    }

    // Trailers whose rows do not fit the text, and sizes out of range.
    struct Case { juce::MemoryBlock text; const char* log; };
    const Case cases[] = {
        { usbText (4, 8, "FFFF0012ABCDEF"), "Invalid image trailer" },
        { usbText (4, 8, "0004FFFFABCDEF"), "Invalid image trailer" },
        { usbText (4, 8, "00040000ABCDEF"), "Invalid image trailer" },
        { juce::MemoryBlock ("0001", 4), "Invalid buffer size or invalid buffer data!" },
    };
    for (const auto& c : cases)
    {
        auto bad = firmware (VELMAR_FIRMWARE_KALIMBRE_IMG, c.text);
        bad->XsetSerialPortName ("/dev/ttyUSB0");
        const auto before = countInLog (c.log);
        EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (bad.get())));
        EXPECT_EQ (countInLog (c.log), before + 1) << c.log;
    }
    auto noPort = firmware (VELMAR_FIRMWARE_KALIMBRE_IMG, text);
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (noPort.get())));
    EXPECT_EQ (countInLog ("XKalimbreDeviceProxy::xloadDeviceUSBFirmware: Null firmware data or null serial port passed in!"), 1);
}

// Random trailers and rows: nothing is read or written outside the text (run under ASan).
TEST_F (XKalimbreFirmwareTest, FuzzedUsbTrailersStayInsideTheText)
{
    XKalimbreDeviceProxy::Ptr proxy (new XKalimbreDeviceProxy (new XKalimbreDeviceID()));
    proxy->XobjectInitialize();
    juce::Random random (2024);
    for (int i = 0; i < 300; ++i)
    {
        const int size = 14 + random.nextInt (3000);
        juce::MemoryBlock bytes ((size_t) size);
        auto* b = static_cast<juce::uint8*> (bytes.getData());
        for (int n = 0; n < size; ++n)
            b[n] = (juce::uint8) (random.nextBool() ? "0123456789ABCDEF"[random.nextInt (16)] : random.nextInt (256));
        auto f = firmware (VELMAR_FIRMWARE_KALIMBRE_IMG, bytes);
        f->XsetSerialPortName ("/dev/ttyUSB0");
        proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (f.get()));
        EXPECT_EQ (f->XgetSize(), (juce::uint32) size);
    }
}

} // namespace xkalimbrefirmwaretest
