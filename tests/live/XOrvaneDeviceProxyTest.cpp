/*
 * Tests the newer-family device proxy against a simulated device, checking the simulator's
 * recorded control requests, stored files and values, the proxy's ready status, log lines and the
 * actions seen by an ActionRecorder. Most tests take a proxy from the fixture's discover(); the
 * card test builds one by hand from a definition and an identity record. Before a step, a test can
 * set simulator error replies or a file read-back fault to force the failure path, then clear the
 * records so later checks see only what follows. A second fixture overrides deviceModel so that
 * discovery yields a touch-panel proxy.
 */
#include "live/OrvaneProxyTestSupport.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XKalimbrePanelConfig.h"
#include "ids/XVelmarFirmware.h"
#include "ids/XOrvaneRecoveryFirmware.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XIOBoardDefinition.h"

namespace xorvanedeviceproxytest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;

    // Shared fixture: adds a request flattener and two byte-block builders to OrvaneProxyTest.
    class XOrvaneDeviceProxyTest : public OrvaneProxyTest
    {
    protected:
        // The values of the simulator's control requests of one command, "target=value".
        std::vector<std::string> sent (VelmarOrvaneCommandID command) const
        {
            std::vector<std::string> out;
            // Keeps the simulator's order and any duplicates, so callers test membership with
            // contains rather than comparing whole lists.
            for (auto& r : simulator->received (Sim::CONTROL, command))
                for (auto& s : r.segments)
                    out.push_back (s.first + "=" + s.second);
            return out;
        }

        // Copies the characters without the terminating null, so the block equals a stored file
        // holding exactly that text.
        static juce::MemoryBlock bytes (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); }

        // juce::Random with a fixed seed gives the same bytes on every run, so an uploaded image
        // can be compared byte for byte with what the simulator stored.
        static juce::MemoryBlock pattern (size_t size, int seed)
        {
            juce::MemoryBlock block (size);
            juce::Random random (seed);
            for (size_t i = 0; i < size; ++i)
                static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) random.nextInt (256);
            return block;
        }
    };

    // Overriding deviceModel is the only difference; discover() then finds a GLINTA_PANEL_7
    // device, which the touch-panel test checks with a dynamic_cast.
    class XGlintaDeviceProxyTest : public XOrvaneDeviceProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "GLINTA_PANEL_7"; }
    };

    // Exact string match over the whole list.
    bool contains (const std::vector<std::string>& list, const std::string& item)
    {
        return std::find (list.begin(), list.end(), item) != list.end();
    }
}

// The point cache of a device with configurable cards: the slot cards count into their types,
// the Dante option card into the Dante counters; the cards-changed check looks at the card
// definition IDs as well as the type codes.
TEST_F (XOrvaneDeviceProxyTest, CardsFillThePointCacheAndTheirChangesAreAnnounced)
{
    // Boards by (point type, behaviour, count); the key of a count is 180 + 3 * type + behaviour.
    auto board = [] (juce::uint32 id, std::initializer_list<std::tuple<int, int, int>> counts)
    {
        auto* d = new XIOBoardDefinition();
        d->definitionID = id;
        d->name = "BOARD_" + juce::String (id);
        // For example, { 2, 1, 16 } sets key 180 + 6 + 1 = 187 to 16, and { 4, 0, 4 } sets key 192
        // to 4.
        for (auto [type, behaviour, count] : counts)
            d->pointCounts.set (180 + 3 * type + behaviour, count);
        ASSERT_TRUE (XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->xaddDefinition (d));
    };
    board (609001, { { 4, 0, 4 } });                             // four system audio inputs
    board (609002, { { 2, 0, 32 }, { 2, 1, 16 }, { 5, 0, 3 } });  // a Dante card that also has three logic inputs
    board (609003, { { 4, 1, 8 } });
    // The model maps card type codes to board definitions: code 1 to 609001, code 2 to 609003,
    // code 20 to 609002.
    XDeviceModelDefinition model;
    model.ioBoardTypes[1] = 609001;
    model.ioBoardTypes[2] = 609003;
    model.ioBoardTypes[20] = 609002;
    XOrvaneDeviceDefinition definition;
    definition.deviceModel = &model;
    definition.ioCardConfigurable = true;

    auto* identity = new XOrvaneDeviceID();
    identity->deviceID = 0x020000000077ull;
    identity->modelName = "CARDS";
    // Slot 1 holds type code 1 and the Dante slot type code 20; type code 2 (board 609003) is
    // installed nowhere, so its eight points must not be counted.
    identity->slotCardTypes[0] = 1;
    identity->danteCardType = 20;
    // The card definition IDs are filled into the record before the proxy is built from it, so its
    // point cache is computed from 609001 and 609002.
    XOrvaneDeviceProxy::XfillCardDefinitionIDs (*identity, &definition);
    XOrvaneDeviceProxy::Ptr proxy (new XOrvaneDeviceProxy (identity));
    proxy->XobjectInitialize();
    proxy->XsetDeviceDefinitionCache (&definition);

    // Counters: audio in/out, Dante in/out, logic in/out, net logic, control, net control.
    const juce::uint32 counters[12] = { 4, 0, 32, 16, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (proxy->XgetPointCounter (i), counters[i]) << "counter " << i;
    EXPECT_EQ (proxy->XgetNumIOPoints (4, VELMAR_IO_INPUT), 4);
    EXPECT_EQ (proxy->XgetNumIOPoints (2, VELMAR_IO_INPUT), 32);
    EXPECT_EQ (proxy->XgetNumIOPoints (2, VELMAR_IO_OUTPUT), 16);
    // The Dante card's three type 5 inputs still count by point type, although the logic-input
    // counter (index 4) stays 0.
    EXPECT_EQ (proxy->XgetNumIOPoints (5, VELMAR_IO_INPUT), 3);

    ActionRecorder actions (proxy.get());
    // The static_cast holds because the record was created as an XOrvaneDeviceID.
    auto reading = [&] { return std::unique_ptr<XOrvaneDeviceID> (static_cast<XOrvaneDeviceID*> (proxy->XcopyDeviceID().release())); };
    // The same cards under another name: no "k".
    auto renamed = reading();
    renamed->name = "Renamed";
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (renamed.get()));
    // Posted actions are delivered before counting, so a count of 0 really means no "k" was
    // announced.
    XdeliverPostedMessages();
    EXPECT_EQ (actions.count ("k"), 0);
    // Another card in slot 2 with the type codes as they were: "k".
    auto recarded = reading();
    // Only the definition ID of slot 2 changes; slotCardTypes is untouched, so this checks that
    // the comparison looks at definition IDs.
    recarded->slotCards[1] = 609003;
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (recarded.get()));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("k") == 1; }, 5000));
    // Clears the cache set from the local definition before that local goes out of scope.
    proxy->XsetDeviceDefinitionCache (nullptr);
}

TEST_F (XOrvaneDeviceProxyTest, AWallControllerPushWritesItsFilesNameAndRunInOrder)
{
    auto proxy = discover();
    ASSERT_NE (dynamic_cast<XTolvaDeviceProxy*> (proxy.get()), nullptr);
    XKalimbrePanelConfig::Ptr config (new XKalimbrePanelConfig());
    config->XsetConfiguration ("<PANEL/>", 8);
    config->XsetProtocol ("<PROTOCOLS/>", 12);
    config->XsetDeviceID (simulator->deviceID());
    // Clearing first leaves only this push's requests for the order check below.
    simulator->clearRecords();

    // The second argument is the device name, written to /Dev/Name.
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_CONTROL_PROJECT, juce::var (config.get()), juce::var ("Hall")));
    EXPECT_EQ (simulator->getFile ("/./ControlPanelConfig.xml"), bytes ("<PANEL/>"));
    EXPECT_EQ (simulator->getFile ("/root/data/CustomGenericProtocolConf.xml"), bytes ("<PROTOCOLS/>"));
    EXPECT_EQ (simulator->getValue ("/Dev/Name"), "Hall");
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    // Order: both files, then the name, then the run.
    std::vector<std::string> order;
    // Keep-alives and requests without segments are skipped; each target is cut at its first '['
    // so only the path is compared.
    for (auto& r : simulator->received (Sim::CONTROL))
        if (r.command != VelmarOrvaneCommandKeepAlive && ! r.segments.empty())
            order.push_back (r.segments.front().first.substr (0, r.segments.front().first.find ('[')));
    EXPECT_EQ (order, (std::vector<std::string> { "/./ControlPanelConfig.xml", "/root/data/CustomGenericProtocolConf.xml", "/Dev/Name",
                                                  "/Dev/NetlistRun" }));
    EXPECT_TRUE (contains (sent (VelmarOrvaneCommandRun), "/Dev/NetlistRun=1"));

    // Without a protocol the device's protocol file is deleted.
    config->XsetProtocol (nullptr, 0);
    // The same config without a protocol: the push deletes the stored protocol file.
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_CONTROL_PROJECT, juce::var (config.get()), juce::var ("Hall")));
    EXPECT_FALSE (simulator->hasFile ("/root/data/CustomGenericProtocolConf.xml"));

    // A wrong first argument: false, nothing logged or changed.
    proxy->XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
    simulator->clearRecords();
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_CONTROL_PROJECT, juce::var ("text"), juce::var ("Hall")));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_NO_DESIGN);
    EXPECT_TRUE (sent (VelmarOrvaneCommandUploadFile).empty());

    // A device that refuses: the first step fails, logged, ready status 2.
    simulator->setErrorReplies (5);
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_CONTROL_PROJECT, juce::var (config.get()), juce::var ("Hall")));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READ_FAILED);
    EXPECT_EQ (countInLog ("XTolvaDeviceProxy::xloadDevicePanelConfig: error updating device Panel Config!"), 1);

    // Offline is accepted silently.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_OFFLINE));
}

// The touch-panel model stores its protocol under /./ConfigXML, not the wall controller's
// /root/data path.
TEST_F (XGlintaDeviceProxyTest, ATouchPanelPushPutsItsProtocolInItsOwnFolder)
{
    auto proxy = discover();
    ASSERT_NE (dynamic_cast<XGlintaDeviceProxy*> (proxy.get()), nullptr);
    XKalimbrePanelConfig::Ptr config (new XKalimbrePanelConfig());
    config->XsetConfiguration ("<PANEL/>", 8);
    config->XsetProtocol ("<P/>", 4);
    config->XsetDeviceID (simulator->deviceID());
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_CONTROL_PROJECT, juce::var (config.get()), juce::var ("Lobby")));
    EXPECT_EQ (simulator->getFile ("/./ControlPanelConfig.xml"), bytes ("<PANEL/>"));
    EXPECT_EQ (simulator->getFile ("/./ConfigXML/CustomGenericProtocolConf.xml"), bytes ("<P/>"));
    EXPECT_FALSE (simulator->hasFile ("/root/data/CustomGenericProtocolConf.xml"));
}

TEST_F (XOrvaneDeviceProxyTest, FirmwareIsUploadedReadBackComparedAndRun)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    ActionRecorder actions (proxy.get());
    // 3000 bytes from seed 5; the byte at offset 1000 is the one faulted below.
    const auto image = pattern (3000, 5);
    XVelmarFirmware::Ptr firmware (new XVelmarFirmware());
    firmware->XsetFirmwareData (VELMAR_FIRMWARE_ORVANE_XFW, image.getData(), (juce::uint32) image.getSize());

    // One byte read back differently: logged with both values, no run request.
    simulator->setFileReadBackFault ("/root/tmp/Firmware.zip", 1000);
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_FIRMWARE, juce::var (firmware.get())));
    // The simulator returns that byte with all bits flipped, so the expected device value is
    // original ^ 0xFF; for example, 60 would be read back as 195.
    const int original = static_cast<const juce::uint8*> (image.getData())[1000];
    EXPECT_EQ (countInLog ("XOrvaneDeviceProxy::xloadDeviceFirmware: Validation error at positoin :1000 value:" + juce::String (original)
                           + " device value:" + juce::String (original ^ 0xFF)), 1);
    EXPECT_TRUE (sent (VelmarOrvaneCommandRun).empty());
    // A failed validation must also end the transfer.
    EXPECT_FALSE (proxy->XisTransferInProgress());

    // A good read-back: the run request names the firmware file; "j".
    simulator->setFileReadBackFault ({}, 0);
    juce::String error;
    ASSERT_TRUE (proxy->XloadFirmwareFile (firmware.get(), error));
    // The run request follows the upload asynchronously, so the test waits for it.
    ASSERT_TRUE (simulator->waitForCount (Sim::CONTROL, VelmarOrvaneCommandRun, 1, 20000));
    EXPECT_TRUE (contains (sent (VelmarOrvaneCommandRun), "/Dev/FirmwareRun=/root/tmp/Firmware.zip"));
    EXPECT_EQ (simulator->getFile ("/root/tmp/Firmware.zip"), image);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("j") == 1; }, 10000));

    // Wrong kinds: logged, nothing sent.
    simulator->clearRecords();
    XVelmarFirmware::Ptr older (new XVelmarFirmware());
    // Same bytes, but a firmware kind the newer family rejects.
    older->XsetFirmwareData (VELMAR_FIRMWARE_KALIMBRE_IMG, image.getData(), (juce::uint32) image.getSize());
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_FIRMWARE, juce::var (older.get())));
    EXPECT_EQ (countInLog ("XOrvaneDeviceProxy::xloadDeviceFirmware: Invalid firmware type."), 1);
    // A var that holds no firmware object is also refused.
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_FIRMWARE, juce::var ("not firmware")));
    EXPECT_TRUE (sent (VelmarOrvaneCommandUploadFile).empty());

    // USB recovery: only announced; kind 6 is no recovery kind; another firmware kind does nothing.
    XOrvaneRecoveryFirmware::Ptr recovery (new XOrvaneRecoveryFirmware (6));
    // Only the first 16 bytes are given; the recovery object is just announced, not sent.
    recovery->XsetFirmwareData (VELMAR_FIRMWARE_ORVANE_XFW, image.getData(), 16);
    recovery->XsetSerialPortName ("/dev/ttyUSB0");
    // Clearing makes the "j" below come from the recovery step alone.
    actions.clear();
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (recovery.get())));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("j") == 1; }, 10000));
    EXPECT_FALSE (proxy->XisFirmwareUpgrading());
    // The USB command refuses a plain firmware object.
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (older.get())));
}

TEST_F (XOrvaneDeviceProxyTest, StatusFlagsAnnounceUpgradingAndAskForInformationWhenBit8Clears)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    ActionRecorder actions (proxy.get());
    ChangeCounter changes;
    proxy->addChangeListener (&changes);

    // The service is not started here, so it has no prepared request: each time the proxy asks
    // for the device information, the service logs that it got none.
    const juce::String asked ("XOrvaneService::XsendDeviceInfoRequest: Error getting device info from device");
    // 0x140 is 0x100 + 0x40; the return value tells whether the flags changed, so repeating 0x140
    // returns false.
    EXPECT_TRUE (proxy->XsetDeviceIDStatusFlag (0x140));
    EXPECT_TRUE (proxy->XisFirmwareUpgrading());
    EXPECT_FALSE (proxy->XsetDeviceIDStatusFlag (0x140));
    EXPECT_EQ (countInLog (asked), 0);
    // Going from 0x140 to 0x000 clears bit 8 (0x100), which triggers the one information request.
    EXPECT_TRUE (proxy->XsetDeviceIDStatusFlag (0x000));
    EXPECT_FALSE (proxy->XisFirmwareUpgrading());
    EXPECT_EQ (countInLog (asked), 1);
    // Setting bit 8 again does not ask, so the log count stays 1.
    EXPECT_TRUE (proxy->XsetDeviceIDStatusFlag (0x100));
    EXPECT_EQ (countInLog (asked), 1);
    // One "e" for each of the three calls that changed the flags.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("e") == 3 && changes.count.load() >= 1; }, 10000));
    proxy->removeChangeListener (&changes);
}

TEST_F (XOrvaneDeviceProxyTest, DeviceSettingsGoOutAsTextMessages)
{
    auto proxy = discover();
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_SET_NAME, juce::var ("Stage")));
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_FLASH, juce::var (true)));
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_MUTE, juce::var (false)));
    // 0xC0A80101 goes out as dotted text: C0, A8, 01, 01 give 192.168.1.1.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_SET_DNS, juce::var ((juce::int64) 0xC0A80101)));
    // The first argument enables NTP, sent as a separate /Sys/NTPEnable=1 request.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_SET_TIME_ZONE, juce::var (true), juce::var ("Europe/Oslo")));
    EXPECT_TRUE (contains (sent (VelmarOrvaneCommandSetStr), "/Dev/Name=Stage"));
    EXPECT_TRUE (contains (sent (VelmarOrvaneCommandSet), "/Dev/Flash=1"));
    EXPECT_TRUE (contains (sent (VelmarOrvaneCommandSet), "/Dev/Mute=0"));
    EXPECT_TRUE (contains (sent (VelmarOrvaneCommandSetStr), "/Sys/DNSIp=192.168.1.1"));
    EXPECT_TRUE (contains (sent (VelmarOrvaneCommandSetStr), "/Sys/TimeZone=Europe/Oslo"));
    EXPECT_TRUE (contains (sent (VelmarOrvaneCommandSet), "/Sys/NTPEnable=1"));

    // A refused time zone sends no NTP setting; a refused clear still means "no design", and
    // leaves the connections and the online flag.
    simulator->clearRecords();
    simulator->setErrorReplies (5);
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_SET_TIME_ZONE, juce::var (false), juce::var ("UTC")));
    EXPECT_TRUE (sent (VelmarOrvaneCommandSet).empty());
    // The refused clear still leaves the ready status at no design.
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_CLEAR_USER_DATA));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_NO_DESIGN);
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    simulator->setErrorReplies (0);
    // A clear the device accepts takes the proxy offline.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_CLEAR_USER_DATA));
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
    ASSERT_TRUE (tickClients());

    // TCP test: passed, then failed against a refusing device.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_TCP_TEST));
    // State 2 is passed and 3 is failed, as the checks below show.
    EXPECT_EQ (proxy->XgetNetworkTestRecord().tcpTestState, 2u);
    simulator->setErrorReplies (5);
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_TCP_TEST));
    EXPECT_EQ (proxy->XgetNetworkTestRecord().tcpTestState, 3u);
}

TEST_F (XOrvaneDeviceProxyTest, IdentityGettersVersionTextAndLogin)
{
    auto identity = reportedIdentity();
    identity->version = "1.2.3";
    identity->mainVersion = "4.5";
    // With a password set, the proxy reports one that is not yet validated.
    identity->devicePassword = "secret";
    identity->dante1Mac[5] = 0x42;
    identity->dante2IP[0] = 10;
    proxies()->XDeviceInfoReceived (simulator->deviceID(), identity.get(), true);
    auto proxy = proxies()->XgetOrvaneDeviceProxy ((juce::int64) simulator->deviceID());
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDeviceFullVersionString(), "CPU (1.2.3) Main Board (4.5)");
    EXPECT_TRUE (proxy->XisDeviceHasPassword());
    EXPECT_FALSE (proxy->XisDevicePasswordValid());
    EXPECT_FALSE (proxy->XloginToDevice ("wrong", false));
    // A true second argument makes the login succeed even with the wrong password, yet the
    // password is still not marked valid.
    EXPECT_TRUE (proxy->XloginToDevice ("wrong", true));
    EXPECT_FALSE (proxy->XisDevicePasswordValid());
    EXPECT_TRUE (proxy->XloginToDevice ("secret", false));
    EXPECT_TRUE (proxy->XisDevicePasswordValid());
    // Dante interfaces are numbered from 1; index 3 has no address, so an empty optional comes
    // back.
    EXPECT_EQ ((*proxy->XgetDeviceDanteMacAddress (1))[5], 0x42);
    EXPECT_EQ ((*proxy->XgetDeviceDanteIPAddress (2))[0], 10);
    EXPECT_FALSE (proxy->XgetDeviceDanteIPAddress (3).has_value());

    // A proxy holding another family's record answers empty values.
    XOrvaneDeviceProxy::Ptr foreign (new XOrvaneDeviceProxy (new XKalimbreDeviceID()));
    EXPECT_EQ (foreign->XgetDeviceFullVersionString(), "");
    EXPECT_FALSE (foreign->XgetDeviceDNSIP().has_value());
    EXPECT_FALSE (foreign->XloginToDevice ("x", true));
    // The plain newer-family proxy has no offline command.
    EXPECT_FALSE (foreign->XperformRemoteCommand (XPROXY_CMD_DEVICE_OFFLINE));
}

} // namespace xorvanedeviceproxytest
