/*
 * Checks the physical-device wrappers for Dante nodes and for the older device family, both over
 * proxies built by hand and over a simulated device online. The helpers build Dante and family
 * proxies with fixed object IDs, write firmware files into the settings data folder, and make
 * images whose last six bytes are a trailer text that the upgrade checks compare with the
 * definition's boot ID. XPhysicalDeviceKindsTest needs no device: it covers getters, vendor and
 * picture choice, where Dante addresses come from, USB status texts and refused firmware paths.
 * XKalimbrePhysicalDeviceTest discovers the simulator in SetUp and checks which TCP commands
 * upgrades and Ethernet settings send to it.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XIP232DeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "ids/XIP232DeviceID.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include <algorithm>

namespace xkalimbrephysicaldevicetest
{

using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    // Turns each USB status callback into one text line, such as "usb 1 0" for (true, false), so a
    // test can compare the whole sequence as one joined string.
    struct UsbRecorder : XPhysicalDeviceStatusListener
    {
        juce::StringArray calls;
        void XdeviceUSBStatusChangedHandler (XComponent*, bool first, bool second) override
        {
            calls.add ("usb " + juce::String ((int) first) + " " + juce::String ((int) second));
        }
    };

    // Callers pass a newly allocated identity and keep no pointer to it. The object ID is set
    // before XobjectInitialize runs.
    XDanteDeviceProxy::Ptr danteProxy (XDeviceID* identity)
    {
        XDanteDeviceProxy::Ptr proxy (new XDanteDeviceProxy (identity));
        proxy->objectID = 300006;
        proxy->XobjectInitialize();
        return proxy;
    }

    // Only the vendor ID varies between calls, so picture choice can be tested on its own. The six
    // transmit and three receive channels are the counts the Dante tests later expect back.
    std::unique_ptr<XDanteDeviceID> danteIdentity (juce::uint64 vendorID)
    {
        auto identity = std::make_unique<XDanteDeviceID>();
        identity->deviceID = 0x00AA00BB00CCull;
        identity->name = "Node";
        identity->danteVendor = "Acme";
        identity->productVersion = "4.2.1";
        identity->vendorID = vendorID;
        identity->numTransmitChannels = 6;
        identity->numReceiveChannels = 3;
        identity->numInterfaces = 1;
        return identity;
    }

    // The definition may be null; EveryKindShowsItsBoxAndVendor uses that to reach the family's
    // own vendor.
    XKalimbreDeviceProxy::Ptr kalimbreProxy (XDeviceID* identity, const XOrvaneDeviceDefinition* definition)
    {
        XKalimbreDeviceProxy::Ptr proxy (new XKalimbreDeviceProxy (identity));
        proxy->objectID = 300001;
        proxy->XobjectInitialize();
        proxy->XsetDeviceDefinitionCache (definition);
        return proxy;
    }

    // A firmware file in the test's data folder.
    juce::File firmwareFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        // Writing a file of the same name again replaces it, so loop cases can reuse one name such
        // as "usb.img".
        auto file = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // An image of the given size whose last six bytes are the trailer text.
    juce::MemoryBlock imageWithTrailer (size_t size, const char* trailer)
    {
        // The size must be at least six and the trailer at least six characters; its terminator is
        // not copied. For imageWithTrailer (600, "100000"), bytes 594 to 599 hold the text.
        auto image = kalimbrePattern (size, 5);
        std::memcpy (static_cast<char*> (image.getData()) + size - 6, trailer, 6);
        return image;
    }

    juce::String tail (const XVelmarFirmware& firmware)
    {
        // Reads the same last six bytes that imageWithTrailer wrote, so a test can see whether the
        // upgrade code rewrote the trailer.
        return juce::String::fromUTF8 ((const char*) firmware.XgetData() + firmware.XgetSize() - 6, 6);
    }

    class XPhysicalDeviceKindsTest : public LiveTest {};

    // A simulated older-family device online, with its physical device.
    class XKalimbrePhysicalDeviceTest : public KalimbreProxyTest
    {
    protected:
        // The boot ID must be 0x1000, because these tests treat the trailer "100000" as matching
        // it and "200000" as a wrong boot.
        void SetUp() override
        {
            KalimbreProxyTest::SetUp();
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            ASSERT_NE (proxy->XgetDeviceDefinitionCache(), nullptr);
            ASSERT_EQ (proxy->XgetDeviceDefinitionCache()->bootID, 0x1000);
            // The device holds a raw pointer to the proxy, so the proxy must outlive it.
            device = std::make_unique<XKalimbrePhysicalDevice> (proxy.get());
            device->XobjectInitialize();
        }

        void TearDown() override
        {
            // The device goes before the proxy reference is dropped, so it never points at a
            // released proxy.
            device.reset();
            proxy = nullptr;
            KalimbreProxyTest::TearDown();
        }

        // Counts TCP commands with this code that the simulator has received since its records
        // were last cleared.
        size_t sent (juce::uint16 command) const { return simulator->received (Sim::TCP, command).size(); }

        XKalimbreDeviceProxy::Ptr proxy;
        std::unique_ptr<XKalimbrePhysicalDevice> device;
    };
}

// ---- Dante node shown as a device of its own ----

TEST_F (XPhysicalDeviceKindsTest, DanteDeviceAnswersFromItsOwnDanteProxy)
{
    auto proxy = danteProxy (danteIdentity (0).release());
    XDantePhysicalDevice device (proxy.get());
    device.XobjectInitialize();

    // Vendor and both version strings come from the Dante identity; with only a product version,
    // the full version equals the plain one.
    EXPECT_EQ (device.XgetNetworkViewGUIObjectID(), 410007);
    EXPECT_EQ (device.XgetDeviceVendor(), "Acme");
    EXPECT_EQ (device.XgetDeviceVersionString(), "4.2.1");
    EXPECT_EQ (device.XgetDeviceFullVersionString(), "4.2.1");
    EXPECT_EQ (device.XgetDanteDeviceName(), "Node");
    EXPECT_EQ (device.XgetDanteNumOfOutput(), 6);

    // A Dante card attached by mistake is not read.
    auto card = danteProxy (new XDanteDeviceID());
    // The attached card has an empty identity. Its counts are never used: outputs and inputs stay
    // at the node's own 6 and 3.
    device.XsetDanteAuxDeviceProxy (card.get());
    EXPECT_EQ (device.XgetDanteNumOfOutput(), 6);
    EXPECT_EQ (device.XgetDanteNumOfInput(), 3);

    // Bad interface numbers: twelve getters log as the Dante device, the clock ones as any device.
    EXPECT_EQ (device.XgetDanteDeviceMac (2), std::nullopt);
    EXPECT_EQ (countInLog ("XDanteDevice->XgetDanteDeviceMac: Invalid interface Number 2"), 1);
    EXPECT_EQ (device.XgetDanteInterfaceSpeed (-1), 0);
    EXPECT_EQ (countInLog ("XDanteDevice->XgetDanteInterfaceSpeed: Invalid interface Number -1"), 1);
    EXPECT_EQ (device.XgetDanteDeviceClockState (3), 0);
    EXPECT_EQ (countInLog ("XPhysicalDevice->XgetDanteDeviceClockState: Invalid interface Number 3"), 1);
    EXPECT_EQ (device.XgetDanteDeviceClockStateName (3), "");
    EXPECT_EQ (countInLog ("XPhysicalDevice->XgetDanteDeviceClockStateName: Invalid interface Number 3"), 1);

    // The periodic interface query is switched on only at the node's own proxy, never at the card.
    device.XenableDanteIfstatPeriodicQuery (true);
    EXPECT_TRUE (proxy->interfaceStatisticsQuery);
    EXPECT_FALSE (card->interfaceStatisticsQuery);

    // The Dante operations change nothing.
    device.XconfigSetDeviceName ("Other");
    device.XconfigSetDeviceTransmitChannelMute (0, false);
    EXPECT_EQ (proxy->XgetDeviceName(), "Node");
    EXPECT_TRUE (proxy->XgetDanteTransmitChannelMuteState (0));
    // The card is detached before the test ends, when the card proxy is released.
    device.XsetDanteAuxDeviceProxy (nullptr);
}

TEST_F (XPhysicalDeviceKindsTest, DanteDeviceImageByVendorID)
{
    // The proxy's own picture name, read from a vendor-0 proxy, is what unknown vendor IDs fall
    // back to.
    auto plain = danteProxy (danteIdentity (0).release());
    const auto proxyImage = plain->XgetDeviceImageName();

    struct Case { juce::uint64 vendorID; juce::String image; };
    const Case cases[] = {
        { 0x72616D6C6556ull, "device_velmar_png" },      // "Velmar", low byte first
        { 0x4173686C79000000ull, "device_ashley_png" },  // "Ashly", high byte first
        { 0x6168616D6159ull, "device_yamaha_png" },
        { 0x426F736500000000ull, "device_bose_png" },
        { 0x4C4452ull, "device_rdl_png" },
        { 0x796C687341ull, "device_ashley_png" },        // "Ashly", low byte first
        { 0x7466737265776F50ull, "device_powersoft_png" },
        { 0x546F7265747441ull, "device_atterotech_png" },
        { 0x4B41727261790000ull, "device_karray_png" },
        { 0, proxyImage },
        { 0x1234, proxyImage },
    };
    // Each case gets a fresh proxy. A failure prints the vendor ID in hex.
    for (const auto& c : cases)
    {
        auto proxy = danteProxy (danteIdentity (c.vendorID).release());
        XDantePhysicalDevice device (proxy.get());
        EXPECT_EQ (device.XgetDeviceImageName(), c.image) << juce::String::toHexString ((juce::int64) c.vendorID);
    }

    // A Dante proxy without a Dante identity: empty vendor and versions, the proxy's picture.
    auto bare = danteProxy (new XDeviceID());
    XDantePhysicalDevice device (bare.get());
    EXPECT_EQ (device.XgetDeviceVendor(), "");
    EXPECT_EQ (device.XgetDeviceVersionString(), "");
    EXPECT_EQ (device.XgetDeviceImageName(), bare->XgetDeviceImageName());
    XDantePhysicalDevice none (nullptr);
    EXPECT_EQ (none.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (none.XgetDeviceVendor(), "Unknown");
}

TEST_F (XPhysicalDeviceKindsTest, DanteDeviceOverAnotherProxyAnswersDefaults)
{
    XOrvaneDeviceDefinition definition;
    auto proxy = kalimbreProxy (new XKalimbreDeviceID(), &definition);
    // The proxy here is a family proxy, not a Dante one, so every Dante getter returns its
    // default.
    XDantePhysicalDevice device (proxy.get());
    EXPECT_EQ (device.XgetNetworkViewGUIObjectID(), 410007);
    EXPECT_EQ (device.XgetDeviceVendor(), "Unknown");
    EXPECT_EQ (device.XgetDeviceImageName(), proxy->XgetDeviceImageName());
    EXPECT_EQ (device.XgetDanteDeviceName(), "");
    EXPECT_EQ (device.XgetDanteNumOfOutput(), 0);
    EXPECT_TRUE (device.XgetDanteTransmitChannelMuteState (0));
    EXPECT_EQ (device.XgetDanteDeviceMac (2), std::nullopt);
    EXPECT_EQ (device.XgetDeviceVersionString(), "");
    // Even interface 2 writes no invalid-interface line, so the number check is not reached
    // without a Dante proxy.
    EXPECT_EQ (countInLog ("Invalid interface Number"), 0);
}

// ---- The family kinds ----

TEST_F (XPhysicalDeviceKindsTest, EveryKindShowsItsBoxAndVendor)
{
    XOrvaneDeviceDefinition definition;
    definition.manufacturer = "Maker & Co";
    auto proxy = kalimbreProxy (new XKalimbreDeviceID(), &definition);
    auto bridge = XIP232DeviceProxy::Ptr (new XIP232DeviceProxy (new XIP232DeviceID()));

    struct Case { int objectID; XDeviceProxy* proxy; int box; juce::String vendor; };
    // Each object ID, created through XcreateObject, must give a physical device with its own box
    // ID. The vendor comes from the definition's manufacturer, or is "Velmar" when there is no
    // proxy. The IP232 bridge reports its ID class's default manufacturer.
    const Case cases[] = {
        { 320001, proxy.get(), 410001, "Maker & Co" },
        { 320002, proxy.get(), 410002, "Maker & Co" },
        { 320003, proxy.get(), 410003, "Maker & Co" },
        { 320004, proxy.get(), 410004, "Maker & Co" },
        { 320005, proxy.get(), 410005, "Maker & Co" },
        { 320006, proxy.get(), 410006, "Maker & Co" },
        { 320009, proxy.get(), 410009, "Maker & Co" },
        { 320001, nullptr, 410001, "Velmar" },
        { 320010, bridge.get(), 410010, XIP232DeviceID::C_defaultManufacture },
    };
    for (const auto& c : cases)
    {
        // The unique_ptr owns the created object; the cast fails the case if it is not a physical
        // device.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject ((VelmarObjectID) c.objectID, nullptr, c.proxy));
        auto* device = dynamic_cast<XPhysicalDevice*> (object.get());
        ASSERT_NE (device, nullptr) << c.objectID;
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), c.box) << c.objectID;
        EXPECT_EQ (device->XgetDeviceVendor(), c.vendor) << c.objectID;
    }

    // Without a definition the family's own vendor; without a proxy the default picture.
    auto bare = kalimbreProxy (new XKalimbreDeviceID(), nullptr);
    XKalimbrePhysicalDevice noDefinition (bare.get());
    EXPECT_EQ (noDefinition.XgetDeviceVendor(), "Velmar");
    EXPECT_EQ (noDefinition.XgetDeviceImageName(), bare->XgetDeviceImageName());
    XKalimbrePhysicalDevice noProxy (nullptr);
    EXPECT_EQ (noProxy.XgetDeviceImageName(), "device_default_png");
}

TEST_F (XPhysicalDeviceKindsTest, FamilyDanteAddressesComeFromTheCardOrTheDevice)
{
    XOrvaneDeviceDefinition definition;
    auto* identity = new XKalimbreDeviceID();
    // Dante-1 has DHCP off and Dante-2 has it on, so the DHCP result shows which interface's flag
    // is read.
    const juce::uint8 ip1[4] = { 10, 1, 1, 1 }, mask1[4] = { 255, 255, 0, 0 }, gw1[4] = { 10, 1, 0, 1 };
    const juce::uint8 ip2[4] = { 10, 2, 2, 2 };
    std::memcpy (identity->dante1IP, ip1, 4);
    std::memcpy (identity->dante1SubnetMask, mask1, 4);
    std::memcpy (identity->dante1Gateway, gw1, 4);
    std::memcpy (identity->dante2IP, ip2, 4);
    identity->dante1Dhcp = 0;
    identity->dante2Dhcp = 1;
    auto proxy = kalimbreProxy (identity, &definition);
    XKalimbreDSPPhysicalDevice device (proxy.get());

    // Without a card: Dante-1 addresses whatever the interface, the Dante-2 DHCP flag.
    for (int n : { 0, 1, 5 })
    {
        EXPECT_EQ (device.XgetDanteDeviceIp (n), XDeviceProxy::XtoAddress (ip1)) << n;
        EXPECT_EQ (device.XgetDanteDeviceSubnetMask (n), XDeviceProxy::XtoAddress (mask1)) << n;
        EXPECT_EQ (device.XgetDanteDeviceGateway (n), XDeviceProxy::XtoAddress (gw1)) << n;
        EXPECT_TRUE (device.XgetDanteDeviceDHCP (n)) << n;
    }
    // Interface 5 was accepted above without any log line, so there is no range check without a
    // card.
    EXPECT_EQ (countInLog ("Invalid interface Number"), 0);

    // With a card: the card's own getters, which check the number themselves.
    auto cardIdentity = danteIdentity (0);
    const juce::uint8 cardIP[4] = { 169, 254, 3, 4 };
    // Only interface 0 of the card has an address. The card identity has one interface, so number
    // 2 is refused by the card proxy.
    std::memcpy (cardIdentity->interfaces[0].ip, cardIP, 4);
    auto card = danteProxy (cardIdentity.release());
    device.XsetDanteAuxDeviceProxy (card.get());
    EXPECT_EQ (device.XgetDanteDeviceIp (0), XDeviceProxy::XtoAddress (cardIP));
    EXPECT_EQ (device.XgetDanteDeviceIp (2), std::nullopt);
    EXPECT_EQ (countInLog ("XDanteDeviceProxy->XgetDanteDeviceIp: Invalid interface Number 2"), 1);
    // The refusal is logged under the card proxy's name only, not the physical device's.
    EXPECT_EQ (countInLog ("XPhysicalDevice->XgetDanteDeviceIp"), 0);
    device.XsetDanteAuxDeviceProxy (nullptr);
}

TEST_F (XPhysicalDeviceKindsTest, UsbStatusTextsReachTheListeners)
{
    XOrvaneDeviceDefinition definition;
    auto proxy = kalimbreProxy (new XKalimbreDeviceID(), &definition);
    XKalimbreMiniPhysicalDevice device (proxy.get());
    UsbRecorder recorder;
    ChangeCounter changes;
    device.XaddOnlineStatusChangedListener (&recorder);
    device.addChangeListener (&changes);
    // The texts "l", "m" and "n" map, in order, to (0, 0), (1, 0) and (0, 1).
    for (auto text : { "l", "m", "n" })
        device.actionListenerCallback (text);
    // The change broadcast arrives on the message loop, so the loop is pumped for up to 5 s before
    // anything is checked.
    XpumpMessageLoopUntil ([&] { return changes.count.load() > 0; }, 5000);
    EXPECT_EQ (recorder.calls.joinIntoString ("|"), "usb 0 0|usb 1 0|usb 0 1");
    EXPECT_GT (changes.count.load(), 0);

    // Other kinds pass the texts on to the general device, which does not know them.
    recorder.calls.clear();
    auto dante = danteProxy (danteIdentity (0).release());
    XDantePhysicalDevice node (dante.get());
    node.XaddOnlineStatusChangedListener (&recorder);
    // The Dante node does not handle "l", so no USB callback is recorded.
    node.actionListenerCallback ("l");
    EXPECT_TRUE (recorder.calls.isEmpty());
    node.XremoveOnlineStatusChangedListener (&recorder);
    // Listeners are removed before the recorder and counter on the stack go away.
    device.removeChangeListener (&changes);
    device.XremoveOnlineStatusChangedListener (&recorder);
}

TEST_F (XPhysicalDeviceKindsTest, OfflineOrForeignDevicesGetNoFirmware)
{
    XOrvaneDeviceDefinition definition;
    definition.bootID = 0x1000;
    auto offline = kalimbreProxy (new XKalimbreDeviceID(), &definition);
    XKalimbrePhysicalDevice device (offline.get());
    auto file = firmwareFile ("fw.img", imageWithTrailer (600, "100000"));

    juce::String error;
    // The offline check runs before anything else, so no firmware object is created.
    EXPECT_FALSE (device.XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_KALIMBRE_IMG, file, error));
    EXPECT_EQ (error, "Device is NOT online. Aborting firmware upgrade");
    EXPECT_EQ (device.XgetFirmwareObject(), nullptr);

    // Without a family proxy: false and no text; the network recovery is never supported.
    auto dante = danteProxy (danteIdentity (0).release());
    XKalimbrePhysicalDevice foreign (dante.get());
    error.clear();
    // A Dante proxy under a family device fails all three operations and leaves the error text
    // empty.
    EXPECT_FALSE (foreign.XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_KALIMBRE_IMG, file, error));
    EXPECT_FALSE (foreign.XperformDeviceUSBFirmwareRecovery (VELMAR_RECOVERY_DEVICE_IMAGE, "/dev/ttyUSB0", file, error));
    EXPECT_FALSE (foreign.XsetDeviceDanteEthernet (nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr, false));
    EXPECT_TRUE (error.isEmpty());
    // Network recovery is refused with a message even by the family device itself.
    EXPECT_FALSE (device.XperformDeviceNetworkRecovery (VELMAR_FIRMWARE_KALIMBRE_IMG, file, error));
    EXPECT_EQ (error, "Operation not supported by this device type!");
}

TEST_F (XPhysicalDeviceKindsTest, UsbRecoveryChecksAndRewritesTheBootText)
{
    // Each case has its own proxy, which holds no family identity, so its worker refuses the
    // image without touching it.
    XOrvaneDeviceDefinition definition;
    // With boot ID 0x123, the generic trailer "404000" is rewritten to " 12300". The matching
    // device image "012300" is kept as it is.
    definition.bootID = 0x123;
    const juce::String workerDone ("XKalimbreDeviceProxy::xloadDeviceUSBFirmware: Invalid Device ID object");

    struct Case { VelmarOrvaneRecoveryType kind; const char* trailer; bool handedOver; const char* tailAfter; bool errorSet; };
    const Case cases[] = {
        { VELMAR_RECOVERY_GENERIC_IMAGE, "404000", true, " 12300", false },   // generic image takes the device's boot text
        { VELMAR_RECOVERY_DEVICE_IMAGE, "012300", true, "012300", false },    // device image kept as it is
        { VELMAR_RECOVERY_DEVICE_IMAGE, "404000", false, nullptr, true },     // generic image as a device image
        { VELMAR_RECOVERY_GENERIC_IMAGE, "012300", false, nullptr, true },    // device image as a generic one
        { (VelmarOrvaneRecoveryType) 2, "012300", false, nullptr, false },     // kinds above 1 refused
    };
    // Each handed-over case starts a worker that logs workerDone once. The log is never cleared,
    // so the wait compares the total against the running count.
    int workers = 0;
    for (const auto& c : cases)
    {
        auto proxy = kalimbreProxy (new XDeviceID(), &definition);
        XKalimbrePhysicalDevice device (proxy.get());
        auto file = firmwareFile ("usb.img", imageWithTrailer (200, c.trailer));
        juce::String error;
        EXPECT_EQ (device.XperformDeviceUSBFirmwareRecovery (c.kind, "/dev/ttyUSB7", file, error), c.handedOver) << c.trailer;
        EXPECT_EQ (error.isNotEmpty(), c.errorSet) << c.trailer << " " << error;
        if (! c.handedOver)
        {
            EXPECT_EQ (device.XgetFirmwareObject(), nullptr) << c.trailer;
            continue;
        }
        ++workers;
        // Pumps the message loop for up to 10 s and prints the log if the worker line never
        // reaches the expected count.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return countInLog (workerDone) == workers; }, 10000)) << readLog();
        auto* firmware = device.XgetFirmwareObject();
        ASSERT_NE (firmware, nullptr);
        // Both the rewritten trailer and the serial port name reach the firmware object.
        EXPECT_EQ (tail (*firmware), c.tailAfter);
        EXPECT_EQ (firmware->XgetSerialPortName(), "/dev/ttyUSB7");
    }

    // Without a boot ID nothing is loaded.
    XOrvaneDeviceDefinition noBoot;
    auto proxy = kalimbreProxy (new XDeviceID(), &noBoot);
    XKalimbrePhysicalDevice device (proxy.get());
    auto file = firmwareFile ("usb.img", imageWithTrailer (200, "404000"));
    juce::String error;
    EXPECT_FALSE (device.XperformDeviceUSBFirmwareRecovery (VELMAR_RECOVERY_GENERIC_IMAGE, "/dev/ttyUSB7", file, error));
    // A default definition has no boot ID, so nothing is handed over and no firmware object is
    // kept.
    EXPECT_EQ (device.XgetFirmwareObject(), nullptr);
}

// ---- Against the simulated device ----

TEST_F (XKalimbrePhysicalDeviceTest, AGoodImageIsHandedOverAndRuns)
{
    // A 3000-byte image whose trailer "100000" matches boot ID 0x1000.
    auto image = imageWithTrailer (3000, "100000");
    auto file = firmwareFile ("good.img", image);
    juce::String error;
    ASSERT_TRUE (device->XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_KALIMBRE_IMG, file, error)) << error;
    EXPECT_TRUE (error.isEmpty());
    ASSERT_NE (device->XgetFirmwareObject(), nullptr);
    // Waits up to 20 s for the run command, then compares the simulator's whole stored image byte
    // for byte.
    ASSERT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN, 1, 20000));
    EXPECT_EQ (simulator->getImage (Sim::FIRMWARE), image);
}

TEST_F (XKalimbrePhysicalDeviceTest, AZippedImageSkipsTheBootCheck)
{
    // The trailer "777700" matches no boot ID; the ZIP type is accepted anyway.
    auto zipped = firmwareFile ("other.zip", imageWithTrailer (5000, "777700"));
    juce::String error;
    ASSERT_TRUE (device->XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_KALIMBRE_ZIP, zipped, error)) << error;
    EXPECT_TRUE (error.isEmpty());
    ASSERT_NE (device->XgetFirmwareObject(), nullptr);
    EXPECT_EQ (device->XgetFirmwareObject()->XgetType(), VELMAR_FIRMWARE_KALIMBRE_ZIP);
    // Handed over: the proxy starts the transfer.
    EXPECT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_FIRMWARE_LOAD_BEGIN, 1, 20000));
}

TEST_F (XKalimbrePhysicalDeviceTest, RefusedFilesSendNothing)
{
    // Each case pairs file contents with the exact error text. missing.img is not created and
    // fails with an empty error.
    struct Case { const char* name; juce::MemoryBlock bytes; bool create; const char* error; };
    const Case cases[] = {
        { "empty.img", {}, true, "Invalid Firmware File Size. Operation Abort!!" },
        { "wrongboot.img", imageWithTrailer (600, "200000"), true, "Invalid Firmware File Type. (Expected->Actual) : 0x2000->1000" },
        { "wrongcode.img", imageWithTrailer (600, "100001"), true, "Invalid Firmware File Type. (Expected->Actual) : 0x01->0" },
        { "missing.img", {}, false, "" },
    };
    // Records are cleared once, before the loop, so the final counts cover every case.
    simulator->clearRecords();
    for (const auto& c : cases)
    {
        auto file = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile (c.name);
        // Deleting first stops a file left from an earlier run from making missing.img exist.
        file.deleteFile();
        if (c.create)
        {
            // An empty file is made with create(), so it exists with zero bytes.
            ASSERT_TRUE (c.bytes.isEmpty() ? file.create().wasOk() : file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        }
        juce::String error;
        EXPECT_FALSE (device->XperformDeviceFirmwareUpgrade (VELMAR_FIRMWARE_KALIMBRE_IMG, file, error)) << c.name;
        EXPECT_EQ (error, c.error) << c.name;
        EXPECT_EQ (device->XgetFirmwareObject(), nullptr) << c.name;
    }
    // None of the three transfer commands may have been sent for any refused file.
    for (auto command : { XKALIMBRE_CMD_FIRMWARE_LOAD_BEGIN, XKALIMBRE_CMD_FIRMWARE_LOAD_DATA, XKALIMBRE_CMD_FIRMWARE_UPGRADE_RUN })
        EXPECT_EQ (sent ((juce::uint16) command), 0u);
}

TEST_F (XKalimbrePhysicalDeviceTest, DanteInterfaceSettingsReachTheDevice)
{
    const juce::uint8 ip1[4] = { 10, 9, 8, 7 }, mask1[4] = { 255, 255, 255, 0 }, gw1[4] = { 10, 9, 8, 1 };
    const juce::uint8 ip2[4] = { 10, 6, 5, 4 }, mask2[4] = { 255, 255, 0, 0 }, gw2[4] = { 10, 6, 0, 1 };
    // Dante-1 is given DHCP off and Dante-2 DHCP on, so the stored flags show both interfaces kept
    // their own settings.
    ASSERT_TRUE (device->XsetDeviceDanteEthernet (ip1, mask1, gw1, false, ip2, mask2, gw2, true));
    auto* config = device->XgetNetworkConfig();
    ASSERT_NE (config, nullptr);
    const auto own = proxy->XgetDeviceIPAddress();
    ASSERT_TRUE (own.has_value());
    // The config keeps the device's own IP address next to the Dante settings passed in.
    EXPECT_EQ (XDeviceProxy::XtoAddress (config->ip), *own);
    EXPECT_EQ (XDeviceProxy::XtoAddress (config->danteIP[0]), XDeviceProxy::XtoAddress (ip1));
    EXPECT_EQ (XDeviceProxy::XtoAddress (config->danteGateway[1]), XDeviceProxy::XtoAddress (gw2));
    EXPECT_FALSE (config->danteDhcp[0]);
    EXPECT_TRUE (config->danteDhcp[1]);
    // Waits up to 20 s for the Ethernet setup command before reading what the simulator received.
    ASSERT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_ETHERNET_SETUP, 1, 20000));
    const auto data = simulator->getEthernetData();
    const Bytes expected1 (ip1, ip1 + 4), expected2 (ip2, ip2 + 4);
    // Both Dante IP byte sequences are searched for anywhere in the sent data, so the test does
    // not rely on their offsets.
    EXPECT_NE (std::search (data.begin(), data.end(), expected1.begin(), expected1.end()), data.end());
    EXPECT_NE (std::search (data.begin(), data.end(), expected2.begin(), expected2.end()), data.end());
}

} // namespace xkalimbrephysicaldevicetest
