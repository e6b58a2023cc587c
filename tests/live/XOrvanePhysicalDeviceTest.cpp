/*
 * Drives newer-family physical devices through firmware upgrade, network recovery and USB recovery
 * against a simulated device, checking what reaches the device, the error texts and what stays in
 * the firmware slot. Helpers build the files these paths read: a zipped firmware entry and one- or
 * two-block recovery images, each sealed with a leading CRC-32 and written to the data folder. One
 * fixture discovers an online device and creates its physical device from the proxy, and a
 * subclass does the same for a touch panel. Another fixture keeps a lone offline proxy whose
 * definition the tests edit.
 */
#include "live/OrvaneProxyTestSupport.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XOrvaneFirmware.h"
#include "ids/XOrvaneRecoveryFirmware.h"
#include "ids/XDeviceImageFile.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XUtility.h"

namespace xorvanephysicaldevicetest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;
    // Path on the device where each transfer in these tests lands; tests compare its simulated
    // content with the bytes they sent.
    const juce::String C_deviceFirmwareFile ("/root/tmp/Firmware.zip");

    juce::File dataFile (const juce::String& name)
    {
        // Every test file lives in the configured data folder, so rows that reuse a name overwrite
        // the earlier file.
        return juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile (name);
    }

    juce::File writeDataFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = dataFile (name);
        // A failed write fails the test but still returns the file, so the caller goes on with
        // whatever is on disk.
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Puts the CRC-32 of bytes 4 to the end into bytes 0 to 3 (spoiled on request).
    void sealWithCRC (juce::MemoryBlock& bytes, bool spoil = false)
    {
        auto* b = static_cast<juce::uint8*> (bytes.getData());
        // The CRC is stored big-endian; spoiling flips only its lowest bit, so the stored value
        // differs from the computed one in that bit alone. The block must hold at least four
        // bytes.
        XDeviceImageFile::XputBE32 (b, XUtility::XcalculateCRC32 (b + 4, bytes.getSize() - 4) ^ (spoil ? 1u : 0u));
    }

    // A newer-family firmware file: an archive whose entry is CRC, length, version bytes, body.
    juce::MemoryBlock firmwareArchive (const juce::MemoryBlock& body)
    {
        // Zero-filled so the CRC field in bytes 0 to 3 has a defined value before sealing; 10
        // header bytes precede the body.
        juce::MemoryBlock entry (10 + body.getSize(), true);
        auto* e = static_cast<juce::uint8*> (entry.getData());
        // The length counts what follows the length field, that is the version bytes plus the
        // body: a 20000-byte body gives a 20010-byte entry and a length of 20002.
        XDeviceImageFile::XputBE32 (e + 4, (juce::uint32) (entry.getSize() - 8));
        // These version bytes come back as 0x20 from XgetVersionByte1 in the upgrade test.
        e[8] = 0x20;
        e[9] = 0x40;
        std::memcpy (e + 10, body.getData(), body.getSize());
        // Sealed only after every other field is set, since the CRC covers them all.
        sealWithCRC (entry);
        juce::ZipFile::Builder builder;
        // Archive dates start in 1980.
        builder.addEntry (new juce::MemoryInputStream (entry, true), 9, "Firmware.bin", juce::Time (2020, 0, 1, 0, 0));
        juce::MemoryOutputStream out;
        EXPECT_TRUE (builder.writeToStream (out, nullptr));
        // The upgrade test expects exactly these archive bytes on the device, not the unpacked
        // entry.
        return out.getMemoryBlock();
    }

    // A one-block recovery file: CRC, the two version bytes, the image.
    juce::MemoryBlock recoveryImage (juce::uint8 high, juce::uint8 low, size_t size = 64, bool spoilCRC = false)
    {
        // With size 0 the file is still the 6-byte header, which the boot-ID reader accepts.
        auto bytes = kalimbrePattern (6 + size, 9);
        auto* b = static_cast<juce::uint8*> (bytes.getData());
        // Bytes 4 and 5 hold the boot ID high byte first: (0x12, 0x34) reads back as 0x1234.
        b[4] = high;
        b[5] = low;
        sealWithCRC (bytes, spoilCRC);
        return bytes;
    }

    // A two-block recovery file: CRC, version bytes, L1 and block A, the 32 MiB block B, then
    // L2 and block C, L3 and block D.
    juce::MemoryBlock twoBlockRecoveryImage (juce::uint16 bootID, const juce::MemoryBlock& c, const juce::MemoryBlock& d)
    {
        const juce::uint32 l1 = 100;
        juce::MemoryOutputStream out;
        // Placeholder for the CRC, filled in by sealWithCRC at the end.
        out.writeIntBigEndian (0);
        // Boot ID big-endian in bytes 4 and 5, the same place recoveryImage puts the version
        // bytes.
        out.writeShortBigEndian ((short) bootID);
        out.writeIntBigEndian ((int) l1);
        out.write (kalimbrePattern (l1, 3).getData(), l1);
        // Block B has the recovery class's fixed size and no length field of its own, so the file
        // is always over C_blockBSize bytes whatever C and D are.
        juce::MemoryBlock blockB (XOrvaneRecoveryFirmware::C_blockBSize, true);
        out.write (blockB.getData(), blockB.getSize());
        // C and D each carry a 4-byte big-endian length; the network recovery test expects both to
        // reappear with their lengths in recovery.xfw.
        out.writeIntBigEndian ((int) c.getSize());
        out.write (c.getData(), c.getSize());
        out.writeIntBigEndian ((int) d.getSize());
        out.write (d.getData(), d.getSize());
        auto bytes = out.getMemoryBlock();
        sealWithCRC (bytes);
        return bytes;
    }

    // Counts local status flag changes; the counter is atomic so the polling lambda can read it
    // while the handler increments it.
    struct LocalStatusRecorder : XPhysicalDeviceStatusListener
    {
        std::atomic<int> localChanges { 0 };
        void XdeviceLocalStatusFlagChangedHandler (XComponent*) override { ++localChanges; }
    };

    // A simulated wall controller online with its physical device; the device service's
    // progress reaches the proxy manager.
    class XOrvanePhysicalDeviceTest : public OrvaneProxyTest
    {
    protected:
        void SetUp() override
        {
            OrvaneProxyTest::SetUp();
            // Registered before discovery so the proxy manager hears the device service's transfer
            // progress; TearDown removes it before the base fixture shuts down.
            XOrvaneService::C_Singleton.XaddDeviceServiceListener (proxies());
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            ASSERT_TRUE (proxy->XgetProxyOnlineStatus());
            ASSERT_NE (proxy->XgetDeviceDefinitionCache(), nullptr);
            // Network recovery images are built with this boot ID so they pass the device's
            // boot-ID check.
            bootID = proxy->XgetDeviceDefinitionCache()->bootID;
            ASSERT_NE (bootID, 0);
            // The object ID chooses the physical device class; the discovered proxy is passed in
            // for the device to work through.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject ((VelmarObjectID) physicalObjectID(), nullptr, proxy.get()));
            // object keeps ownership until the cast has succeeded: if the ASSERT below returns,
            // object deletes what was created, and only afterwards is ownership released to
            // device.
            device.reset (dynamic_cast<XOrvanePhysicalDevice*> (object.get()));
            ASSERT_NE (device, nullptr);
            object.release();
            device->XobjectInitialize();
        }

        void TearDown() override
        {
            // The device was built around the proxy, so it is destroyed before the proxy reference
            // is dropped.
            device.reset();
            proxy = nullptr;
            XOrvaneService::C_Singleton.XremoveDeviceServiceListener (proxies());
            OrvaneProxyTest::TearDown();
        }

        virtual int physicalObjectID() const { return 320012; }

        // Counts of upload and run commands seen on the simulator's control channel since its last
        // clearRecords.
        size_t uploads() const { return simulator->received (Sim::CONTROL, VelmarOrvaneCommandUploadFile).size(); }
        size_t runs() const { return simulator->received (Sim::CONTROL, VelmarOrvaneCommandRun).size(); }

        XOrvaneDeviceProxy::Ptr proxy;
        std::unique_ptr<XOrvanePhysicalDevice> device;
        juce::uint16 bootID = 0;
    };

    class XGlintaPhysicalDeviceTest : public XOrvanePhysicalDeviceTest
    {
    protected:
        // Paired with the panel's physical object ID below, so this fixture works on a touch panel
        // instead.
        juce::String deviceModel() const override { return "GLINTA_PANEL_7"; }
        int physicalObjectID() const override { return 320011; }
    };

    // Newer-family proxies standing alone (offline, no service needed).
    class XOrvaneRecoveryTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            XSystemSetting::XguardInitialized();
            // 0x2040 matches the version bytes 0x20 0x40 that the USB cases treat as the right
            // ones.
            definition.bootID = 0x2040;
            proxy = new XOrvaneDeviceProxy (new XOrvaneDeviceID());
            proxy->XobjectInitialize();
            // The proxy keeps a pointer to definition, a member declared before proxy and so
            // destroyed after it; tests change bootID and manufacturer through that pointer.
            proxy->XsetDeviceDefinitionCache (&definition);
        }

        void TearDown() override
        {
            proxy = nullptr;
            LiveTest::TearDown();
        }

        XOrvaneDeviceDefinition definition;
        XOrvaneDeviceProxy::Ptr proxy;
    };
}

// ---- Upgrade ----

TEST_F (XOrvanePhysicalDeviceTest, AGoodImageLoadsReadsBackAndRunsWithProgress)
{
    LocalStatusRecorder status;
    ChangeCounter changes;
    // Both listeners are stack objects and are removed at the end, because the device lives on
    // until TearDown.
    device->XaddOnlineStatusChangedListener (&status);
    device->addChangeListener (&changes);
    ActionRecorder actions (proxy.get());
    const auto archive = firmwareArchive (kalimbrePattern (20000, 4));
    auto file = writeDataFile ("fw.xfw", archive);

    juce::String error;
    ASSERT_TRUE (device->XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_ORVANE_XFW, file, error)) << error;
    EXPECT_TRUE (error.isEmpty());
    auto* firmware = dynamic_cast<XOrvaneFirmware*> (device->XgetFirmwareObject());
    ASSERT_NE (firmware, nullptr);
    EXPECT_EQ (firmware->XgetVersionByte1(), 0x20);

    // The archive itself goes to the device, is read back and run; the transfer's progress
    // reaches the device's listeners, and the proxy announces the upgrade.
    ASSERT_TRUE (simulator->waitForCount (Sim::CONTROL, VelmarOrvaneCommandRun, 1, 20000));
    EXPECT_EQ (simulator->getFile (C_deviceFirmwareFile), archive);
    // Progress arrives asynchronously, so messages are pumped until one "j" action, a local status
    // change and a change broadcast have all been seen, or 10 s pass.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("j") == 1 && status.localChanges.load() > 0 && changes.count.load() > 0; },
                                        10000));
    EXPECT_GE (actions.count ("f"), 1);
    device->removeChangeListener (&changes);
    device->XremoveOnlineStatusChangedListener (&status);
}

TEST_F (XOrvanePhysicalDeviceTest, RefusedUpgradesSendNothing)
{
    auto broken = firmwareArchive (kalimbrePattern (500, 2));
    // An archive entry whose CRC is wrong: unpack it, spoil it, pack it again.
    juce::MemoryBlock entry;
    // Byte 0 of the entry is the top byte of its big-endian CRC; flipping it breaks the CRC while
    // the archive stays a readable zip.
    ASSERT_TRUE (XUtility::XunzipMemoryToMemory (static_cast<const juce::uint8*> (broken.getData()), (juce::uint32) broken.getSize(), entry));
    static_cast<juce::uint8*> (entry.getData())[0] ^= 0xFF;
    juce::ZipFile::Builder builder;
    // Archive dates start in 1980.
        builder.addEntry (new juce::MemoryInputStream (entry, true), 9, "Firmware.bin", juce::Time (2020, 0, 1, 0, 0));
    juce::MemoryOutputStream spoilt;
    ASSERT_TRUE (builder.writeToStream (spoilt, nullptr));

    // error is the exact text each refusal must leave; only the CRC case has one.
    struct Case { const char* name; juce::MemoryBlock bytes; bool create; const char* error; };
    const Case cases[] = {
        { "empty.xfw", {}, true, "" },
        { "notzip.xfw", kalimbrePattern (300, 1), true, "" },
        { "badcrc.xfw", spoilt.getMemoryBlock(), true, "Invalid CRC32 checksum" },
        { "missing.xfw", {}, false, "" },
    };
    // Cleared once, so the upload and run counts below cover every refusal in this test.
    simulator->clearRecords();
    for (const auto& c : cases)
    {
        auto file = dataFile (c.name);
        // Deleted first so a file left by an earlier run cannot mask the missing case.
        file.deleteFile();
        if (c.create)
        {
            // JUCE's replaceWithData deletes the file when given no bytes, so the empty case uses
            // create() to leave a zero-length file.
            ASSERT_TRUE (c.bytes.isEmpty() ? file.create().wasOk() : file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        }
        juce::String error;
        EXPECT_FALSE (device->XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_ORVANE_XFW, file, error)) << c.name;
        EXPECT_EQ (error, c.error) << c.name;
        EXPECT_EQ (device->XgetFirmwareObject(), nullptr) << c.name;
    }

    // Offline: the "not online" text and no firmware object.
    auto good = writeDataFile ("good.xfw", firmwareArchive (kalimbrePattern (100, 5)));
    // Even a good archive gets the offline text.
    proxy->XsetProxyOnlineStatus (false);
    juce::String error;
    EXPECT_FALSE (device->XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_ORVANE_XFW, good, error));
    EXPECT_EQ (error, "Device is NOT online. Aborting firmware upgrade");
    EXPECT_EQ (device->XgetFirmwareObject(), nullptr);

    // A proxy of the older family: false without a text.
    XKalimbreDeviceProxy::Ptr older (new XKalimbreDeviceProxy (new XKalimbreDeviceID()));
    // A physical device of this class on an older-family proxy returns false from all three
    // operations and leaves error empty.
    XTolvaPhysicalDevice foreign (older.get());
    error.clear();
    EXPECT_FALSE (foreign.XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_ORVANE_XFW, good, error));
    EXPECT_FALSE (foreign.XperformDeviceNetworkRecovery (VELMAR_FIRMWARE_ORVANE_XFW, good, error));
    EXPECT_FALSE (foreign.XperformDeviceUSBFirmwareRecovery (4, "/dev/ttyUSB0", good, error));
    EXPECT_TRUE (error.isEmpty());
    // None of the refusals above sent an upload or a run.
    EXPECT_EQ (uploads(), 0u);
    EXPECT_EQ (runs(), 0u);

    // Accepted once online: its transfer ends in the only run, so no refusal started one.
    proxy->XsetProxyOnlineStatus (true);
    error.clear();
    ASSERT_TRUE (device->XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_ORVANE_XFW, good, error)) << error;
    ASSERT_TRUE (simulator->waitForCount (Sim::CONTROL, VelmarOrvaneCommandRun, 1, 20000));
    EXPECT_EQ (runs(), 1u);
}

TEST_F (XGlintaPhysicalDeviceTest, ATouchPanelTakesOnlyItsSystemPackage)
{
    const auto package = kalimbrePattern (4096, 8);
    auto file = writeDataFile ("panel.zip", package);
    simulator->clearRecords();

    // Another type: refused, no text, the slot empty.
    juce::String error ("unchanged");
    for (auto type : { VELMAR_FIRMWARE_KALIMBRE_IMG, VELMAR_FIRMWARE_ORVANE_XFW })
    {
        EXPECT_FALSE (device->XperformDeviceFirmwareUpgrade (type, file, error));
        EXPECT_EQ (error, "unchanged");
        EXPECT_EQ (device->XgetFirmwareObject(), nullptr);
    }
    EXPECT_EQ (uploads(), 0u);

    error.clear();
    // Only the Android package type is accepted for the panel, and the file is sent exactly as
    // written.
    ASSERT_TRUE (device->XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_ANDROID_ZIP, file, error)) << error;
    ASSERT_NE (device->XgetFirmwareObject(), nullptr);
    EXPECT_EQ (device->XgetFirmwareObject()->XgetType(), VELMAR_FIRMWARE_ANDROID_ZIP);
    ASSERT_TRUE (simulator->waitForCount (Sim::CONTROL, VelmarOrvaneCommandRun, 1, 20000));
    EXPECT_EQ (runs(), 1u);   // the refused kinds started no transfer of their own
    EXPECT_EQ (simulator->getFile (C_deviceFirmwareFile), package);
}

// ---- Network recovery ----

TEST_F (XOrvanePhysicalDeviceTest, NetworkRecoverySendsTheRebuiltBlocksZipped)
{
    const auto c = kalimbrePattern (2, 6), d = kalimbrePattern (3, 7);
    auto file = writeDataFile ("full.rcv", twoBlockRecoveryImage (bootID, c, d));
    simulator->clearRecords();

    juce::String error;
    ASSERT_TRUE (device->XperformDeviceNetworkRecovery (VELMAR_FIRMWARE_ORVANE_XFW, file, error)) << error;
    auto* recovery = dynamic_cast<XOrvaneRecoveryFirmware*> (device->XgetFirmwareObject());
    ASSERT_NE (recovery, nullptr);
    // Network recovery records kind 3, the two-block kind of the USB test.
    EXPECT_EQ (recovery->XgetRecoveryKind(), 3);

    // "recovery.xfw": CRC, total, C with its length, D with its length; zipped into
    // "recovery.zip", which is what the device gets.
    const auto xfw = dataFile ("recovery.xfw"), zip = dataFile ("recovery.zip");
    juce::MemoryBlock written;
    ASSERT_TRUE (xfw.loadFileAsData (written));
    // 21 = 4 CRC + 4 total + (4 + 2) for C + (4 + 3) for D; the total, 13, counts everything after
    // its own field.
    ASSERT_EQ (written.getSize(), 21u);
    const auto* w = static_cast<const juce::uint8*> (written.getData());
    // The CRC covers the 17 bytes after the CRC field.
    EXPECT_EQ (XDeviceImageFile::XgetBE32 (w), XUtility::XcalculateCRC32 (w + 4, 17));
    EXPECT_EQ (XDeviceImageFile::XgetBE32 (w + 4), 13u);
    EXPECT_EQ (XDeviceImageFile::XgetBE32 (w + 8), 2u);
    EXPECT_EQ (juce::MemoryBlock (w + 12, 2), c);
    EXPECT_EQ (XDeviceImageFile::XgetBE32 (w + 14), 3u);
    EXPECT_EQ (juce::MemoryBlock (w + 18, 3), d);
    juce::MemoryBlock zipped;
    ASSERT_TRUE (zip.loadFileAsData (zipped));
    juce::MemoryBlock unpacked;
    ASSERT_TRUE (XUtility::XunzipMemoryToMemory (static_cast<const juce::uint8*> (zipped.getData()), (juce::uint32) zipped.getSize(), unpacked));
    EXPECT_EQ (unpacked, written);

    ASSERT_TRUE (simulator->waitForCount (Sim::CONTROL, VelmarOrvaneCommandRun, 1, 30000));
    // The device gets the zipped form, not recovery.xfw.
    EXPECT_EQ (simulator->getFile (C_deviceFirmwareFile), zipped);
}

TEST_F (XOrvanePhysicalDeviceTest, NetworkRecoveryRefusalsLeaveTheSlotAndSendNothing)
{
    // A firmware object from an earlier operation stays in the slot through boot ID refusals.
    auto earlier = writeDataFile ("usb.rcv", recoveryImage (0x01, 0x02));
    juce::String error;
    // Kind 4 accepts these version bytes here, filling the slot with an object the boot-ID
    // refusals below must keep.
    ASSERT_TRUE (device->XperformDeviceUSBFirmwareRecovery (4, "/dev/ttyUSB3", earlier, error)) << error;
    auto* kept = device->XgetFirmwareObject();
    ASSERT_NE (kept, nullptr);
    // Cleared so only this test's network recoveries are counted.
    simulator->clearRecords();

    // The device's own boot ID split into the two version bytes, high byte first.
    const auto high = (juce::uint8) (bootID >> 8), low = (juce::uint8) (bootID & 0xFF);
    struct Case { const char* name; juce::MemoryBlock bytes; VelmarFirmwareType type; };
    const Case cases[] = {
        { "wrongcrc.rcv", recoveryImage (high, low, 64, true), VELMAR_FIRMWARE_ORVANE_XFW },   // boot ID right, CRC wrong
        { "otherboot.rcv", recoveryImage (high, (juce::uint8) (low + 1)), VELMAR_FIRMWARE_ORVANE_XFW },
        { "short.rcv", juce::MemoryBlock ("\x01\x02\x03\x04\x05", 5), VELMAR_FIRMWARE_ORVANE_XFW },
        { "othertype.rcv", recoveryImage (high, low), VELMAR_FIRMWARE_KALIMBRE_ZIP },
        { "missing.rcv", {}, VELMAR_FIRMWARE_ORVANE_XFW },
    };
    for (const auto& c : cases)
    {
        auto file = dataFile (c.name);
        file.deleteFile();
        if (! c.bytes.isEmpty())
            file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        error.clear();
        EXPECT_FALSE (device->XperformDeviceNetworkRecovery (c.type, file, error)) << c.name;
        // Every case gets the same boot-ID text: a wrong CRC, a boot ID one off, a file too short
        // to hold one, another firmware type and a missing file.
        EXPECT_EQ (error, "Boot ID not supported by this device. Abort!") << c.name;
        EXPECT_EQ (device->XgetFirmwareObject(), kept) << c.name;
    }

    // The CRC and boot ID hold, but the file is no two-block image: the loading text, the slot
    // released.
    auto oneBlock = writeDataFile ("oneblock.rcv", recoveryImage (high, low));
    error.clear();
    EXPECT_FALSE (device->XperformDeviceNetworkRecovery (VELMAR_FIRMWARE_ORVANE_XFW, oneBlock, error));
    EXPECT_EQ (error, "Error loading in Firmware File. Abort!!");
    EXPECT_EQ (device->XgetFirmwareObject(), nullptr);

    // Offline comes first.
    proxy->XsetProxyOnlineStatus (false);
    error.clear();
    EXPECT_FALSE (device->XperformDeviceNetworkRecovery (VELMAR_FIRMWARE_ORVANE_XFW, oneBlock, error));
    EXPECT_EQ (error, "Device is NOT online. Aborting firmware upgrade");
    // Neither the refusals nor the offline attempt sent an upload or a run.
    EXPECT_EQ (uploads(), 0u);
    EXPECT_EQ (runs(), 0u);

    // Accepted once online: its transfer ends in the only run, so no refusal started one.
    proxy->XsetProxyOnlineStatus (true);
    auto full = writeDataFile ("full.rcv", twoBlockRecoveryImage (bootID, kalimbrePattern (2, 6), kalimbrePattern (3, 7)));
    error.clear();
    ASSERT_TRUE (device->XperformDeviceNetworkRecovery (VELMAR_FIRMWARE_ORVANE_XFW, full, error)) << error;
    ASSERT_TRUE (simulator->waitForCount (Sim::CONTROL, VelmarOrvaneCommandRun, 1, 30000));
    EXPECT_EQ (runs(), 1u);
}

TEST_F (XOrvaneRecoveryTest, RecoveryFileBootIDOnlyWhenTheCRCHolds)
{
    struct Case { const char* name; juce::MemoryBlock bytes; juce::uint16 expected; };
    const Case cases[] = {
        { "good", recoveryImage (0x12, 0x34), 0x1234 },
        { "six", recoveryImage (0xAB, 0xCD, 0), 0xABCD },
        { "spoilt", recoveryImage (0x12, 0x34, 64, true), 0 },
        { "five", juce::MemoryBlock ("\x00\x00\x00\x00\x12", 5), 0 },
    };
    // The boot ID is returned only when the file holds at least six bytes and its CRC matches;
    // otherwise the result is 0.
    for (const auto& c : cases)
        EXPECT_EQ (XOrvanePhysicalDevice::XreadRecoveryFileBootID (writeDataFile (c.name, c.bytes)), c.expected) << c.name;
    EXPECT_EQ (XOrvanePhysicalDevice::XreadRecoveryFileBootID (dataFile ("absent")), 0);
    // A folder in place of a file also reads as 0.
    EXPECT_EQ (XOrvanePhysicalDevice::XreadRecoveryFileBootID (juce::File (XSystemSetting::C_Singleton.dataFolder)), 0);
}

// ---- USB recovery ----

TEST_F (XOrvaneRecoveryTest, UsbRecoveryKindsCheckTheVersionBytes)
{
    // The proxy is offline: a device in recovery is not on the network. Its worker announces
    // each hand-over with "j".
    ActionRecorder actions (proxy.get());
    // Built on the offline proxy; the accepted USB rows below succeed with it offline.
    XTolvaPhysicalDevice device (proxy.get());
    const auto c = kalimbrePattern (4, 1), d = kalimbrePattern (5, 2);
    // Its boot ID 0x2040 equals the definition's, so the kind 3 row passes the version check.
    const auto twoBlock = twoBlockRecoveryImage (0x2040, c, d);

    struct Case { VelmarOrvaneRecoveryType kind; juce::MemoryBlock image; bool handedOver; const char* error; };
    // Kinds 0 and 1 need version bytes equal to 0x2040, kind 2 refuses the swapped 0x4020, and
    // kind 3 needs the two-block layout. Kinds 4 and 5 accept 0x9999 and a bare 6-byte header. In
    // the texts each actual byte prints as two hex characters padded with a space, so 0x05 0x0A
    // shows as " 5 a".
    const Case cases[] = {
        { 0, recoveryImage (0x20, 0x40), true, "" },
        { 0, recoveryImage (0x20, 0x41), false, "Invalid Firmware File Type. (Expected->Actual) : 2040->2041" },
        { 1, recoveryImage (0x20, 0x40), true, "" },
        { 1, recoveryImage (0x05, 0x0A), false, "Invalid Firmware File Type. (Expected->Actual) : 2040-> 5 a" },
        { 2, recoveryImage (0x40, 0x20), false, "Invalid Firmware File Type. (Expected->Actual) : 2040->4020" },
        { 3, twoBlock, true, "" },
        { 3, recoveryImage (0x20, 0x40), false, "Error loading in Firmware File. Abort!!" },   // no second block
        { 4, recoveryImage (0x99, 0x99), true, "" },
        { 5, recoveryImage (0x00, 0x00, 0), true, "" },
    };
    int handedOver = 0;
    for (const auto& row : cases)
    {
        auto file = writeDataFile ("usb.rcv", row.image);
        juce::String error;
        EXPECT_EQ (device.XperformDeviceUSBFirmwareRecovery (row.kind, "/dev/ttyUSB1", file, error), row.handedOver) << row.kind;
        EXPECT_EQ (error, row.error) << row.kind;
        auto* recovery = dynamic_cast<XOrvaneRecoveryFirmware*> (device.XgetFirmwareObject());
        if (! row.handedOver)
        {
            // A refused kind leaves the slot empty.
            EXPECT_EQ (recovery, nullptr) << row.kind;
            continue;
        }
        ASSERT_NE (recovery, nullptr) << row.kind;
        EXPECT_EQ (recovery->XgetRecoveryKind(), row.kind);
        // The accepted object records the kind, the port name and the newer-family firmware type.
        EXPECT_EQ (recovery->XgetSerialPortName(), "/dev/ttyUSB1");
        EXPECT_EQ (recovery->XgetType(), VELMAR_FIRMWARE_ORVANE_XFW);
        ++handedOver;
        // Each hand-over is announced once with "j", so the count must reach the number accepted
        // so far before the next row runs.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("j") == handedOver; }, 10000)) << row.kind;
    }
    EXPECT_EQ (countInLog ("Invalid Device ID object"), 0);

    // Without a boot ID nothing is loaded.
    definition.bootID = 0;
    auto file = writeDataFile ("usb.rcv", recoveryImage (0x00, 0x00));
    juce::String error;
    // Kind 4, which took 0x9999 above, now fails with the loading text.
    EXPECT_FALSE (device.XperformDeviceUSBFirmwareRecovery (4, "/dev/ttyUSB1", file, error));
    EXPECT_EQ (error, "Error loading in Firmware File. Abort!!");
    EXPECT_EQ (device.XgetFirmwareObject(), nullptr);
}

TEST_F (XOrvaneRecoveryTest, NewerFamilyKindsShowTheirBoxesAndTheFamilyVendor)
{
    definition.manufacturer = "Maker";
    XOrvaneDSPDeviceProxy::Ptr dsp (new XOrvaneDSPDeviceProxy (new XOrvaneDeviceID()));
    XGlintaDeviceProxy::Ptr panel (new XGlintaDeviceProxy (new XOrvaneDeviceID()));
    panel->XsetDeviceDefinitionCache (&definition);

    // box is the network view object each device reports and vendor its reported maker. The DSP
    // proxy has no definition and reports Velmar; the panel and the fixture's proxy both carry the
    // definition and report Maker.
    struct Case { int objectID; XDeviceProxy* proxy; int box; juce::String vendor; };
    const Case cases[] = {
        { 320008, dsp.get(), 410008, "Velmar" },
        { 320011, panel.get(), 410009, "Maker" },
        { 320012, proxy.get(), 410011, "Maker" },
    };
    for (const auto& c : cases)
    {
        // Each created device is deleted at the end of its row, while the proxies outlive the
        // loop.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject ((VelmarObjectID) c.objectID, nullptr, c.proxy));
        auto* device = dynamic_cast<XOrvanePhysicalDevice*> (object.get());
        ASSERT_NE (device, nullptr) << c.objectID;
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), c.box) << c.objectID;
        EXPECT_EQ (device->XgetDeviceVendor(), c.vendor) << c.objectID;
    }
}

} // namespace xorvanephysicaldevicetest
