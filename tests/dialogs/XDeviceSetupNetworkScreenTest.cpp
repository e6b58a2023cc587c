/*
 * Tests for the device setup dialog's network screen against a simulated older Kalimbre device,
 * plus drawing tests of its statistic histogram. The fixture fills the device identity with fixed
 * addresses, a zone from the time zone table and DHCP and NTP off. It then activates the screen
 * and clears the simulator's records, so every count of sent commands starts from zero. Tests
 * start network and time edits with the change buttons, type into the editors, and end edits with
 * Apply, Cancel or Return. They then check the prompts, the editors' texts and enabled states, and
 * the records received under each command. The histogram tests draw into a bare image through the
 * screen's static paint function and measure bars by pixel colour.
 */
#include "dialogs/DeviceSetupScreenTestSupport.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "localisation/XTimeZone.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "support/XTestPictures.h"
#include "support/XThreadStartFailure.h"

namespace xdevicesetupnetworkscreentest
{

using namespace setupscreentest;

namespace
{
    using Screen = XDeviceSetupNetworkScreen;
    using Sim = XKalimbreDeviceSimulator;

    // Formats four bytes starting at index at as a dotted address, for reading addresses out of a
    // sent record; at + 3 must lie inside the vector.
    juce::String dotted (const std::vector<juce::uint8>& bytes, size_t at)
    {
        return juce::String (bytes[at]) + "." + juce::String (bytes[at + 1]) + "." + juce::String (bytes[at + 2]) + "."
               + juce::String (bytes[at + 3]);
    }

    // Texts an address field takes and refuses.
    const std::pair<const char*, bool> addressTexts[] = {
        { "10.20.30.40", true }, { "0.0.0.0", true }, { "255.255.255.255", true },
        { "256.1.1.1", false }, { "1.2.3", false }, { "1.2.3.4.5", false }, { "", false }, { "1..3.4", false },
        { "-1.2.3.4", false }, { "+1.2.3.4", false }, { "a.b.c.d", false }, { "1.2.3.4 ", false }, { "10.0.0.1000", false },
    };

    struct NetworkScreenTest : OlderDeviceScreenTest
    {
        void SetUp() override
        {
            OlderDeviceScreenTest::SetUp();
            // These identity values are the ones deviceValueOf returns, so a refused text can be
            // checked against what the device reports.
            proxy->XwithDeviceID ([] (XDeviceID* d)
            {
                auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
                const juce::uint8 ip[4] { 10, 1, 2, 3 }, mask[4] { 255, 255, 255, 0 }, gateway[4] { 10, 1, 2, 254 }, dns[4] { 10, 1, 2, 53 };
                std::memcpy (k->ip, ip, 4);
                std::memcpy (k->subnetMask, mask, 4);
                std::memcpy (k->gateway, gateway, 4);
                std::memcpy (k->dnsServer, dns, 4);
                k->dhcp = 0;
                k->ntp = false;
                // Row 3 of the zone table, which the box shows as item ID 4.
                k->timeZone = XTimeZone::C_timeZoneList[3][2];
                return 0;
            });
            screen.setSize (576, 10);
            // Records are cleared after activation, so the counts in each test include only what
            // the test itself causes.
            screen.XactivateScreen (device.get());
            simulator->clearRecords();
        }
        void TearDown() override
        {
            screen.XdeActivateScreen();
            // The interface selection dialog singleton is deleted here in case a test created it.
            XNetworkInterfaceSelectionDialog::XdeleteInstance();
            OlderDeviceScreenTest::TearDown();
        }
        // Any editor not matched above is taken to be the time section's DNS editor.
        juce::String deviceValueOf (juce::TextEditor& editor)
        {
            if (&editor == &screen.ipEditor) return "10.1.2.3";
            if (&editor == &screen.maskEditor) return "255.255.255.0";
            if (&editor == &screen.gatewayEditor) return "10.1.2.254";
            return "10.1.2.53";
        }
        Screen screen;
    };
}

TEST_F (NetworkScreenTest, OlderDeviceShowsEverySectionFilledFromTheDevice)
{
    EXPECT_TRUE (screen.XisSectionShown (Screen::C_sectionNetwork));
    EXPECT_TRUE (screen.XisSectionShown (Screen::C_sectionTime));
    EXPECT_TRUE (screen.XisSectionShown (Screen::C_sectionTest));
    // The height is a 10-pixel top plus sections of 190, 190 and 250. The time section therefore
    // starts at 10 + 190 = 200 and the test section at 200 + 190 = 390.
    EXPECT_EQ (screen.getHeight(), 10 + 190 + 190 + 250);
    EXPECT_EQ (screen.XgetSectionTop (Screen::C_sectionTime), 200);
    EXPECT_EQ (screen.XgetSectionTop (Screen::C_sectionTest), 390);
    EXPECT_EQ (screen.ipEditor.getText(), "10.1.2.3");
    // On this device the DNS server is edited in the time section, and the network section's DNS
    // editor is not attached.
    EXPECT_EQ (screen.timeDnsEditor.getText(), "10.1.2.53");
    EXPECT_EQ (screen.timeDnsEditor.getParentComponent(), &screen);
    EXPECT_EQ (screen.networkDnsEditor.getParentComponent(), nullptr);
    EXPECT_FALSE (screen.ipEditor.isEnabled());
    // The zone from row 3 selects item ID 4.
    EXPECT_EQ (screen.timeZoneBox.getSelectedId(), 4);
    EXPECT_FALSE (screen.daylightToggle.isEnabled());
    EXPECT_EQ (screen.statisticButton.getButtonText(), "Start Network Statistic");

    // Every non-empty row of the zone table is an item with its row number plus 1.
    int items = 0;
    // Rows up to 99 are scanned, and a row with an empty first column must not be listed.
    for (int row = 0; row < 100; ++row)
        if (XTimeZone::C_timeZoneList[row][0].isNotEmpty())
        {
            ++items;
            EXPECT_EQ (screen.timeZoneBox.getItemText (screen.timeZoneBox.indexOfItemId (row + 1)), XTimeZone::C_timeZoneList[row][0]);
        }
    EXPECT_EQ (screen.timeZoneBox.getNumItems(), items);
}

TEST_F (NetworkScreenTest, ReturnChecksEachAddressFieldAndRestoresTheDeviceValue)
{
    // Both sections are put into editing so that every address editor is enabled.
    screen.buttonClicked (&screen.changeNetworkButton);
    screen.buttonClicked (&screen.changeTimeButton);
    // Each of the four address editors is tried with every text. An accepted text stays as typed;
    // a refused one is replaced by the device's value and raises warning literal 53. In both cases
    // the edit goes on.
    for (auto* editor : { &screen.ipEditor, &screen.maskEditor, &screen.gatewayEditor, &screen.timeDnsEditor })
        for (const auto& [text, accepted] : addressTexts)
        {
            SCOPED_TRACE (juce::String (text) + " in " + deviceValueOf (*editor));
            prompt.shown.clear();
            editor->setText (text, false);
            screen.textEditorReturnKeyPressed (*editor);
            EXPECT_EQ (editor->getText(), accepted ? juce::String (text) : deviceValueOf (*editor));
            EXPECT_EQ (messages (prompt), accepted ? juce::StringArray() : juce::StringArray (XLiteral::get (53)));
            if (! accepted)
            {
                EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
            }
            EXPECT_TRUE (screen.XisEditingNetwork());
        }
    // A good apply afterwards: once its record has arrived, anything the keys sent would have too.
    screen.buttonClicked (&screen.networkCancelButton);
    screen.buttonClicked (&screen.changeNetworkButton);
    screen.ipEditor.setText ("10.1.2.9", false);
    screen.maskEditor.setText ("255.255.255.0", false);
    screen.gatewayEditor.setText ("10.1.2.1", false);
    screen.buttonClicked (&screen.networkApplyButton);
    ASSERT_TRUE (waitSent (12));
    // The fixture cleared the records after activation, so exactly one TCP record in total means
    // the Return presses sent nothing.
    EXPECT_EQ (simulator->received (Sim::TCP).size(), 1u);
}

TEST_F (NetworkScreenTest, ApplyRefusesBadTextsAndCombinationsAndSendsTheRecordOtherwise)
{
    struct Case { const char* ip; const char* mask; const char* gateway; bool dhcp; int message; const char* restored; };
    const Case cases[] = {
        { "10.1.2.x", "255.255.255.0", "10.1.2.1", false, 53, "ip" },
        { "10.1.2.9", "255.255.256.0", "10.1.2.1", false, 53, "mask" },
        { "10.1.2.9", "255.255.255.0", "", false, 53, "gateway" },
        { "0.0.0.0", "255.255.255.0", "10.1.2.1", false, 351, nullptr },
        { "10.1.2.9", "0.0.0.0", "10.1.2.1", false, 351, nullptr },
        { "10.1.2.9", "255.255.255.0", "0.0.0.0", false, 351, nullptr },
        { "10.1.2.9", "255.255.255.0", "10.1.3.1", false, 352, nullptr },
        { "10.1.2.9", "255.255.0.0", "10.2.3.1", false, 352, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ip) + " " + c.mask + " " + c.gateway);
        prompt.shown.clear();
        screen.buttonClicked (&screen.changeNetworkButton);
        // Testing is off while the network section is being edited.
        EXPECT_FALSE (screen.tcpTestButton.isEnabled());
        screen.ipEditor.setText (c.ip, false);
        screen.maskEditor.setText (c.mask, false);
        screen.gatewayEditor.setText (c.gateway, false);
        screen.buttonClicked (&screen.networkApplyButton);
        EXPECT_EQ (messages (prompt), juce::StringArray (XLiteral::get (c.message)));
        if (c.restored != nullptr)
        {
            // A text that does not parse ends the edit with that field back at the device's value.
            EXPECT_FALSE (screen.XisEditingNetwork());
            EXPECT_TRUE (screen.tcpTestButton.isEnabled());
            auto& field = juce::String (c.restored) == "ip" ? screen.ipEditor
                        : juce::String (c.restored) == "mask" ? screen.maskEditor : screen.gatewayEditor;
            EXPECT_EQ (field.getText(), deviceValueOf (field));
        }
        else
        {
            // A refused combination keeps the edit going.
            EXPECT_TRUE (screen.XisEditingNetwork());
            EXPECT_EQ (screen.networkApplyButton.getParentComponent(), &screen);
            // Cancel ends the edit and brings back the device's address for the next case.
            screen.buttonClicked (&screen.networkCancelButton);
            EXPECT_EQ (screen.ipEditor.getText(), "10.1.2.3");
        }
    }

    // With DHCP the combination is not checked; the typed addresses are still sent.
    prompt.shown.clear();
    screen.buttonClicked (&screen.changeNetworkButton);
    screen.ipEditor.setText ("0.0.0.0", false);
    screen.gatewayEditor.setText ("192.168.9.1", false);
    // The toggle state is set without notification, and the click handler is then called directly
    // so the screen reacts as it would to a click.
    screen.dhcpToggle.setToggleState (true, juce::dontSendNotification);
    screen.buttonClicked (&screen.dhcpToggle);
    // With DHCP on, the address editor is disabled.
    EXPECT_FALSE (screen.ipEditor.isEnabled());
    screen.buttonClicked (&screen.networkApplyButton);
    // A successful apply shows literal 54.
    EXPECT_EQ (messages (prompt), juce::StringArray (XLiteral::get (54)));
    ASSERT_TRUE (waitSent (12));
    EXPECT_EQ (sent (12), 1u);   // the refused applies before it sent nothing
    auto data = lastData (12);
    ASSERT_GE (data.size(), 13u);
    EXPECT_EQ (dotted (data, 0), "0.0.0.0");
    EXPECT_EQ (dotted (data, 4), "192.168.9.1");
    EXPECT_EQ (dotted (data, 8), "255.255.255.0");
    EXPECT_EQ (data[12], 1);

    screen.buttonClicked (&screen.changeNetworkButton);
    screen.dhcpToggle.setToggleState (false, juce::dontSendNotification);
    screen.buttonClicked (&screen.dhcpToggle);
    screen.ipEditor.setText ("172.16.5.6", false);
    screen.maskEditor.setText ("255.255.0.0", false);
    screen.gatewayEditor.setText ("172.16.0.1", false);
    screen.buttonClicked (&screen.networkApplyButton);
    // Waits for a second command-12 record, this one with DHCP off.
    ASSERT_TRUE (waitSent (12, 2));
    data = lastData (12);
    EXPECT_EQ (dotted (data, 0), "172.16.5.6");
    EXPECT_EQ (dotted (data, 4), "172.16.0.1");
    EXPECT_EQ (dotted (data, 8), "255.255.0.0");
    EXPECT_EQ (data[12], 0);
    // After the apply, the device's network config holds the new address.
    ASSERT_NE (device->XgetNetworkConfig(), nullptr);
    EXPECT_EQ (device->XgetNetworkConfig()->ip[0], 172);
}

// The test buttons are off while either section is being edited: ending one edit, in any of
// its ways, leaves them off while the other goes on; ending that one too brings them back.
TEST_F (NetworkScreenTest, TestButtonsStayOffUntilNeitherSectionIsEdited)
{
    struct Case
    {
        const char* what;
        bool networkEnded;              // else the time edit is the one ended first
        juce::Button& end;
        juce::TextEditor* editor;       // typed into before, when not null
        const char* typed;
    };
    // Each case ends one of the two edits in one of three ways. One of those ways is an Apply
    // whose address does not parse, which still ends that edit.
    const Case cases[] = {
        { "network Cancel", true, screen.networkCancelButton, nullptr, nullptr },
        { "network Apply", true, screen.networkApplyButton, &screen.ipEditor, "10.1.2.9" },
        { "network Apply of an unparsable address", true, screen.networkApplyButton, &screen.ipEditor, "10.1.2.x" },
        { "time Cancel", false, screen.timeCancelButton, nullptr, nullptr },
        { "time Apply", false, screen.timeApplyButton, &screen.timeDnsEditor, "9.8.7.6" },
        { "time Apply of an unparsable address", false, screen.timeApplyButton, &screen.timeDnsEditor, "9.8.7" },
    };
    juce::Button* const testButtons[] = { &screen.tcpTestButton, &screen.udpTestButton, &screen.statisticButton };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        screen.buttonClicked (&screen.changeNetworkButton);
        screen.buttonClicked (&screen.changeTimeButton);
        ASSERT_TRUE (screen.XisEditingNetwork() && screen.XisEditingTime());
        if (c.editor != nullptr)
            c.editor->setText (c.typed, false);
        screen.buttonClicked (&c.end);
        EXPECT_EQ (screen.XisEditingNetwork(), ! c.networkEnded);
        EXPECT_EQ (screen.XisEditingTime(), c.networkEnded);
        for (auto* b : testButtons)
            EXPECT_FALSE (b->isEnabled()) << b->getButtonText() << " with the other section still edited";

        // Cancelling the other edit then brings all three test buttons back.
        screen.buttonClicked (c.networkEnded ? &screen.timeCancelButton : &screen.networkCancelButton);
        EXPECT_FALSE (screen.XisEditingNetwork() || screen.XisEditingTime());
        for (auto* b : testButtons)
            EXPECT_TRUE (b->isEnabled()) << b->getButtonText() << " once both edits have ended";
    }
    // The accepted applies reached the device.
    EXPECT_TRUE (waitSent (12));
    EXPECT_TRUE (waitSent (77));
}

// A Dante card attached to the device adds its interfaces to the command-12 record after the
// device's own 13 bytes, using 13 bytes per interface in the same layout.
TEST_F (NetworkScreenTest, TheDanteCardsInterfacesAreSentBackAsTheCardReportsThem)
{
    auto* identity = new XDanteDeviceID();
    identity->numInterfaces = 2;
    const juce::uint8 ip[4] { 192, 168, 7, 10 }, mask[4] { 255, 255, 254, 0 }, gateway[4] { 192, 168, 7, 1 };
    std::memcpy (identity->interfaces[0].ip, ip, 4);
    std::memcpy (identity->interfaces[0].subnetMask, mask, 4);
    std::memcpy (identity->interfaces[0].gateway, gateway, 4);
    identity->interfaces[1].dhcp = true;
    XDanteDeviceProxy::Ptr dante (new XDanteDeviceProxy (identity));
    dante->objectID = 300006;
    dante->XobjectInitialize();
    device->XsetDanteAuxDeviceProxy (dante.get());

    screen.buttonClicked (&screen.changeNetworkButton);
    screen.buttonClicked (&screen.networkApplyButton);
    ASSERT_TRUE (waitSent (12));
    const auto data = lastData (12);
    // Two interfaces after the 13-byte device part need 13 + 2 × 13 = 39 bytes.
    ASSERT_GE (data.size(), 39u);
    EXPECT_EQ (dotted (data, 0), "10.1.2.3");
    EXPECT_EQ (dotted (data, 13), "192.168.7.10");
    EXPECT_EQ (dotted (data, 17), "192.168.7.1");
    EXPECT_EQ (dotted (data, 21), "255.255.254.0");
    // The first interface has DHCP off at byte 25. The second was given only DHCP, so its address
    // at byte 26 is zero and its flag at 26 + 12 = 38 is 1.
    EXPECT_EQ (data[25], 0);
    EXPECT_EQ (dotted (data, 26), "0.0.0.0");
    EXPECT_EQ (data[38], 1);
    device->XsetDanteAuxDeviceProxy (nullptr);
}

TEST_F (NetworkScreenTest, TcpAndUdpTestStatesFollowTheDevice)
{
    EXPECT_EQ (screen.XgetTestStateText (true), "Network test ready.");
    EXPECT_EQ (screen.XgetTestStateText (false), "Network test ready.");
    screen.buttonClicked (&screen.tcpTestButton);
    // The test runs through the simulator, so the state text is polled by pumping the message
    // loop.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return screen.XgetTestStateText (true) == "Network test OK."; }, 10000));
    screen.buttonClicked (&screen.udpTestButton);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return screen.XgetTestStateText (false) == "Network test OK."; }, 10000));

    // A device that stops answering fails the TCP test.
    simulator->setFault (Sim::FAULT_SILENT, -1);
    screen.buttonClicked (&screen.tcpTestButton);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return screen.XgetTestStateText (true) == "Network test FAILED."; }, 20000));
    // Restores normal answers before teardown.
    simulator->setFault (Sim::FAULT_NONE, 0);
}

TEST_F (NetworkScreenTest, TimeApplySendsTheDnsServerBeforeTheTimeZone)
{
    // A bad DNS text ends the edit with nothing sent.
    screen.buttonClicked (&screen.changeTimeButton);
    screen.timeDnsEditor.setText ("10.1.2", false);
    screen.buttonClicked (&screen.timeApplyButton);
    EXPECT_EQ (messages (prompt), juce::StringArray (XLiteral::get (53)));
    // The DNS editor is back at the device's value.
    EXPECT_EQ (screen.timeDnsEditor.getText(), "10.1.2.53");
    EXPECT_FALSE (screen.XisEditingTime());

    prompt.shown.clear();
    screen.buttonClicked (&screen.changeTimeButton);
    EXPECT_TRUE (screen.timeZoneBox.isEnabled());
    screen.timeDnsEditor.setText ("9.8.7.6", false);
    screen.ntpToggle.setToggleState (true, juce::dontSendNotification);
    // Selecting ID 6 picks row 5: the custom editor is filled with that row's rule but stays
    // disabled, and daylight is turned on.
    screen.timeZoneBox.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (screen.customZoneEditor.getText(), XTimeZone::C_timeZoneList[5][2]);
    EXPECT_FALSE (screen.customZoneEditor.isEnabled());
    EXPECT_TRUE (screen.daylightToggle.getToggleState());
    screen.buttonClicked (&screen.timeApplyButton);
    EXPECT_EQ (messages (prompt), juce::StringArray (XLiteral::get (54)));
    ASSERT_TRUE (waitSent (77));
    // Only commands 76 and 77 are kept, in arrival order, to show that the DNS server went first.
    const auto all = simulator->received (Sim::TCP);
    std::vector<juce::uint16> order;
    for (auto& r : all)
        if (r.command == 76 || r.command == 77)
            order.push_back (r.command);
    EXPECT_EQ (order, (std::vector<juce::uint16> { 76, 77 }));
    EXPECT_EQ (dotted (lastData (76), 0), "9.8.7.6");
    // The zone record is at least 81 bytes. Its first byte is 1 here, with NTP turned on, and the
    // rule follows as a null-terminated text.
    const auto zone = lastData (77);
    ASSERT_GE (zone.size(), 81u);
    EXPECT_EQ (zone[0], 1);
    EXPECT_EQ (juce::String ((const char*) zone.data() + 1), XTimeZone::C_timeZoneList[5][2]);

    // The custom row takes the typed rule and is editable only while editing.
    prompt.shown.clear();
    screen.buttonClicked (&screen.changeTimeButton);
    // ID 1 is the custom row 0: its editor becomes editable and daylight is turned off.
    screen.timeZoneBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (screen.customZoneEditor.isEnabled());
    EXPECT_FALSE (screen.daylightToggle.getToggleState());
    screen.customZoneEditor.setText ("ABC-3", false);
    screen.buttonClicked (&screen.timeApplyButton);
    ASSERT_TRUE (waitSent (77, 2));
    // The typed rule is sent as is, and the editor is disabled again after the apply.
    EXPECT_EQ (juce::String ((const char*) lastData (77).data() + 1), "ABC-3");
    EXPECT_FALSE (screen.customZoneEditor.isEnabled());
}

// Against a device that does not answer, the time Apply leaves the window free: both requests
// go out on a worker, the DNS server's first, the time zone's once that exchange has ended.
TEST_F (NetworkScreenTest, TimeApplyAgainstASilentDeviceLeavesTheWindowFree)
{
    // The simulator stops answering from here on.
    simulator->setFault (Sim::FAULT_SILENT, -1);
    screen.buttonClicked (&screen.changeTimeButton);
    screen.timeDnsEditor.setText ("9.8.7.6", false);
    screen.buttonClicked (&screen.timeApplyButton);
    EXPECT_EQ (messages (prompt), juce::StringArray (XLiteral::get (54)));
    EXPECT_FALSE (screen.XisEditingTime());

    // A message posted now is handled while the device still holds the DNS request unanswered.
    std::atomic<bool> handled { false };
    juce::MessageManager::callAsync ([&] { handled = true; });
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return handled.load(); }, 20000));
    // No DNS failure is logged yet, so the request is still pending while the message thread runs.
    EXPECT_EQ (countInLog ("XKalimbreService->XloadDNSIPToDevice: Error sending DNS ip to device!"), 0);
    ASSERT_TRUE (waitSent (76));
    // The time zone request is not sent while the DNS request is outstanding.
    EXPECT_EQ (sent (77), 0u);

    // The DNS exchange times out; only then is the time zone tried (the client has given up on
    // the silent connection, so it fails at once).
    const juce::String dnsFailed ("XKalimbreService->XloadDNSIPToDevice: Error sending DNS ip to device!");
    const juce::String zoneFailed ("XKalimbreService->XloadTimeZoneToDevice: Error sending timeZone to device!");
    // Waits for the zone failure, printing the log if it never appears.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return countInLog (zoneFailed) == 1; }, 20000)) << readLog();
    const auto log = readLog();
    EXPECT_EQ (countInLog (dnsFailed), 1);
    // The DNS failure must be logged before the zone failure.
    EXPECT_LT (log.indexOf (dnsFailed), log.indexOf (zoneFailed));
    simulator->setFault (Sim::FAULT_NONE, 0);
}

TEST_F (NetworkScreenTest, DeviceZoneTextsFindTheirRowOrTheCustomEntry)
{
    struct Case { juce::String zone; int row; };
    const Case cases[] = {
        { XTimeZone::C_timeZoneList[6][2], 5 },   // rows 5 and 6 share a rule: the first wins
        { XTimeZone::C_timeZoneList[3][2], 3 },
        { "NOT-A-ZONE", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zone);
        proxy->XwithDeviceID ([&] (XDeviceID* d) { dynamic_cast<XKalimbreDeviceID*> (d)->timeZone = c.zone; return 0; });
        screen.XactivateScreen (device.get());
        XdeliverPostedMessages();
        // The box selects row + 1, and the custom editor shows that row's rule. An unknown or
        // empty zone falls back to row 0 and shows row 0's rule, not the device's text.
        EXPECT_EQ (screen.timeZoneBox.getSelectedId(), c.row + 1);
        EXPECT_EQ (screen.customZoneEditor.getText(), XTimeZone::C_timeZoneList[c.row][2]);
    }

    // A report arriving while the section is edited leaves the typed values alone.
    screen.buttonClicked (&screen.changeTimeButton);
    screen.timeDnsEditor.setText ("1.1.1.1", false);
    screen.buttonClicked (&screen.changeNetworkButton);
    screen.ipEditor.setText ("2.2.2.2", false);
    // A synchronous change message stands for a new report from the device.
    device->sendSynchronousChangeMessage();
    EXPECT_EQ (screen.timeDnsEditor.getText(), "1.1.1.1");
    EXPECT_EQ (screen.ipEditor.getText(), "2.2.2.2");
}

TEST_F (NetworkScreenTest, StatisticStartsOnTheOnlyInterfaceOrTheChosenOne)
{
    // Polls the proxy's test record until a repeated UDP test runs on the given interface, or 10
    // seconds pass.
    const auto statisticOn = [this] (const juce::String& address)
    {
        return XpumpMessageLoopUntil ([&] { auto r = proxy->XgetNetworkTestRecord();
                                            return r.repeatedUdpTest && r.udpTestInterface == address; }, 10000);
    };

    // No host interface: nothing happens.
    XSystemSetting::C_Singleton.hostIPAddressList.clear();
    screen.buttonClicked (&screen.statisticButton);
    EXPECT_FALSE (screen.XisStatisticRunning());

    // A single host interface starts the statistic directly, with no chooser.
    XSystemSetting::C_Singleton.hostIPAddressList = juce::StringArray ("127.0.0.1");
    screen.buttonClicked (&screen.statisticButton);
    EXPECT_TRUE (screen.XisStatisticRunning());
    EXPECT_EQ (screen.statisticButton.getButtonText(), "Stop Network Statistic");
    EXPECT_TRUE (statisticOn ("127.0.0.1"));
    EXPECT_TRUE (testpictures::writeArtefact (screen.createComponentSnapshot (screen.getLocalBounds()), "dialogs",
                                              "device-setup-network-statistic.png"));
    screen.buttonClicked (&screen.statisticButton);
    EXPECT_FALSE (screen.XisStatisticRunning());
    // Stopping clears the repeated test on the proxy.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ! proxy->XgetNetworkTestRecord().repeatedUdpTest; }, 10000));

    // A test that cannot be handed to a worker is not shown as running.
    {
        // The guard is held only for the click, and the state is checked after the scope ends.
        XThreadStartFailure noThreads;
        ASSERT_TRUE (noThreads.active);
        screen.buttonClicked (&screen.statisticButton);
    }
    EXPECT_FALSE (screen.XisStatisticRunning());
    EXPECT_EQ (screen.statisticButton.getButtonText(), "Start Network Statistic");

    // Two interfaces, an empty entry between them: the chooser lists both under their places.
    XSystemSetting::C_Singleton.hostIPAddressList = juce::StringArray ("127.0.0.1", "", "127.0.0.2");
    // Each pass opens the chooser: once it is closed with the window's close button, and once the
    // third entry is chosen and OK is clicked.
    for (const bool close : { true, false })
    {
        SCOPED_TRACE (close ? "window closed" : "second chosen");
        prompt.shown.clear();
        screen.buttonClicked (&screen.statisticButton);
        auto* dialog = XNetworkInterfaceSelectionDialog::C_Singleton;
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dialog->findParentComponentOfClass<juce::DialogWindow>() != nullptr; }, 5000));
        auto& box = XNetworkInterfaceSelectionDialog::C_networkScreen->addressBox;
        EXPECT_EQ (box.getNumItems(), 2);
        EXPECT_EQ (box.getItemId (1), 3);
        EXPECT_EQ (XNetworkInterfaceSelectionDialog::C_networkScreen->promptLabel.getText(), XLiteral::get (366));
        // Nothing runs while the chooser is open.
        EXPECT_FALSE (screen.XisStatisticRunning());
        auto* window = dialog->findParentComponentOfClass<juce::DialogWindow>();
        EXPECT_EQ (window->getName(), "Network Interface Selection");
        if (close)
        {
            window->closeButtonPressed();
        }
        else
        {
            box.setSelectedId (3, juce::sendNotificationSync);
            dialog->okButton.triggerClick();
        }
        // Waits for the chooser to leave its window, then delivers the messages it posted.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dialog->getParentComponent() == nullptr; }, 5000));
        XdeliverPostedMessages();
        if (close)
        {
            // Closing the window shows literal 365 and starts nothing.
            EXPECT_EQ (messages (prompt), juce::StringArray (XLiteral::get (365)));
            EXPECT_FALSE (screen.XisStatisticRunning());
        }
        else
        {
            EXPECT_TRUE (prompt.shown.empty());
            EXPECT_TRUE (screen.XisStatisticRunning());
            EXPECT_TRUE (statisticOn ("127.0.0.2"));
        }
        // In both outcomes the screen is no longer registered for a modal callback.
        EXPECT_FALSE (XModalDialog::C_callbackListener.contains (&screen));
    }

    // Activation shows the start text again, whatever the proxy still counts.
    screen.XactivateScreen (device.get());
    EXPECT_FALSE (screen.XisStatisticRunning());
    EXPECT_EQ (screen.statisticButton.getButtonText(), "Start Network Statistic");
}

namespace
{
    struct HistogramTest : ::testing::Test
    {
        void SetUp() override { XGUIConstant::XinitializeConstant(); }
        void TearDown() override { XGUIConstant::XreleaseConstant(); }

        // The histogram of a 1265-wide section at top 0: columns (1265 - 265) / 13 = 76 wide.
        static juce::Image draw (juce::uint32 sent, const juce::uint32 (&counters)[13])
        {
            juce::Image image (juce::Image::ARGB, 1265, 240, true);
            juce::Graphics g (image);
            // Draws at top 0 with the sent count and the thirteen counters.
            Screen::XpaintStatistic (g, 1265, 0, sent, counters);
            return image;
        }
        // Height of bar k from its base line (y 208) up, read at the bar's left edge.
        static int barHeight (const juce::Image& image, int k)
        {
            // Bar k's left edge is at 196 + 76 k, and reading one pixel inside avoids the edge
            // itself; for example, bar 12 is read at x = 1109.
            const int x = 196 + k * 76 + 1;
            int h = 0;
            // Counts upward from the base line until a white or black pixel is reached, so the
            // result is at most 120.
            while (h < 120 && image.getPixelAt (x, 208 - h) != juce::Colour (juce::Colours::white)
                   && image.getPixelAt (x, 208 - h) != juce::Colour (juce::Colours::black))
                ++h;
            return h;
        }
    };
}

TEST_F (HistogramTest, NothingSentDrawsTheFrameOnlyAndBarsNeverPassTheFrame)
{
    const juce::uint32 none[13] {};
    const juce::uint32 large[13] { 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0xFFFFFFFFu };
    struct Case { juce::uint32 sent; const juce::uint32 (&counters)[13]; std::vector<int> heights; };
    // The expected heights fit a full scale of 98 pixels. With 10 sent, 5 gives 49, 7 gives 68
    // (68.6 rounded down), and any counter above the sent count is capped at 98. With nothing
    // sent, no bars are drawn whatever the counters hold.
    const Case cases[] = {
        { 0, none, std::vector<int> (13, 0) },
        { 0, large, std::vector<int> (13, 0) },
        { 10, large, { 49, 0, 0, 0, 0, 0, 0, 0, 0, 0, 68, 0, 98 } },
        { 0xFFFFFFFFu, large, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 98 } },
        { 5, large, { 98, 0, 0, 0, 0, 0, 0, 0, 0, 0, 98, 0, 98 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((juce::int64) c.sent);
        const auto image = draw (c.sent, c.counters);
        // Two points on the frame are black in every case, even with nothing sent.
        EXPECT_EQ (image.getPixelAt (195, 150), juce::Colour (juce::Colours::black));
        EXPECT_EQ (image.getPixelAt (600, 95), juce::Colour (juce::Colours::black));
        for (int k = 0; k < 13; ++k)
            EXPECT_EQ (barHeight (image, k), c.heights[(size_t) k]) << k;
        // Bar 0 is light blue and bar 12 red wherever they are drawn.
        const auto colour = image.getPixelAt (196 + 1, 208);
        if (c.heights[0] > 0)
        {
            EXPECT_EQ (colour, juce::Colour (juce::Colours::lightblue));
        }
        if (c.heights[12] > 0)
        {
            EXPECT_EQ (image.getPixelAt (196 + 12 * 76 + 1, 208), juce::Colour (juce::Colours::red));
        }
    }
    // A picture of the capped case for the developer to look at.
    EXPECT_TRUE (testpictures::writeArtefact (draw (10, large), "dialogs", "network-statistic-histogram.png"));
}

} // namespace xdevicesetupnetworkscreentest
