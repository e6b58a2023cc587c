/*
 * Runs the three bridge setup screens against a simulated bridge on the loopback address.
 * startBridge starts the simulator on a free port and sends it a discovery request. A separate
 * XIP232Service decodes the answer, and the proxy and physical device are built from the identity
 * it yields. The singleton service is then pointed at the simulator, so each configuration sent by
 * Apply arrives there and can be read back field by field. Tests type into editors, call the
 * screens' button and key handlers directly, and compare datagrams and scripted prompts with
 * expected values; teardown runs roughly in the reverse order.
 */
#include <gtest/gtest.h>
#include "network/NetworkTestSupport.h"
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XIP232BridgeSimulator.h"
#include "dialogs/XIP232DeviceSetupGeneralScreen.h"
#include "dialogs/XIP232DeviceSetupNetworkScreen.h"
#include "dialogs/XIP232DeviceSetupSerialScreen.h"
#include "dialogs/XIP232DeviceSetupSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XIP232DeviceProxy.h"
#include "live/XProxyProcessorPool.h"
#include "live/XPhysicalDeviceManager.h"
#include "protocols/generic/XIP232Service.h"
#include "protocols/generic/XIP232ServiceListener.h"
#include "gui/look/XGUIConstant.h"

namespace xip232devicesetupscreenstest
{

// The bridge screens against a simulated bridge in the test's network namespace: what they
// show, what they refuse, and the configuration datagrams they send, decoded field by field.
namespace
{
    using Sim = XIP232BridgeSimulator;
    // These are the exact texts the screens pass to the user prompt; count() matches them
    // literally.
    const juce::String C_invalidAddress ("Invalid IP address format. Please retry!");
    const juce::String C_sent ("Device IP setup successful.");
    const juce::String C_failed ("Fail to set device IP to physical device! Please retry!");

    // The settings the simulated bridge reports; tests copy this baseline and change single
    // fields.
    Sim::Settings lobbyBridge()
    {
        Sim::Settings s;
        s.mac = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x28 };
        s.version = 0x21;
        s.ip = { 192, 168, 1, 20 };
        s.mask = { 255, 255, 255, 0 };
        s.gateway = { 192, 168, 1, 1 };
        s.devicePort = 4001;
        s.targetIP = { 192, 168, 1, 99 };
        s.targetPort = 6000;
        s.mode = 3;
        s.baudRate = 9600;
        s.lineParameter = 0x03;
        s.bridgeID = 0x0203;
        s.bridgeIDType = 7;
        return s;
    }

    // Keeps a copy of each identity the service reads from an announcement.
    struct AnnouncementReader : XIP232ServiceListener
    {
        void XDeviceInfoReceived (juce::uint64, XDeviceID* identity, bool) override
        {
            // Each identity is copied into a new reference-counted object rather than keeping the
            // pointer, so the test does not rely on how long the service keeps the object it
            // passed.
            XIP232DeviceID::Ptr copy (new XIP232DeviceID());
            copy->XcopyFromIDObject (identity, false);
            heard.push_back (copy);
        }
        std::vector<XIP232DeviceID::Ptr> heard;
    };

    class IP232ScreensTest : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            XresetFoundationState();
            NetworkTest::SetUp();
            XGUIConstant::XinitializeConstant();
            // Every configuration datagram must carry this code; tests compare sent.code with it.
            XSystemSetting::C_Singleton.ip232ConfigCode = "654321";
        }

        void TearDown() override
        {
            // The physical device goes first, then the service client, the proxy pool and the
            // device manager, and the network test's own teardown last.
            bridge.reset();
            XIP232Service::C_Singleton.XremoveClient();
            XProxyProcessorPool::XshutdownInstance();
            XPhysicalDeviceManager::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
            NetworkTest::TearDown();
        }

        // Starts the simulated bridge and builds its physical device from the bridge's own answer
        // to a discovery request; the proxy's configurations go to the simulator.
        void startBridge (const Sim::Settings& settings, bool online = true)
        {
            // A port of its own, so that tests can run side by side in one namespace.
            simulator = std::make_unique<Sim> (settings, "127.0.0.1", 0);
            ASSERT_TRUE (simulator->start());
            const int port = simulator->port();

            juce::DatagramSocket asker;
            ASSERT_TRUE (asker.bindToPort (0, "127.0.0.1"));
            const auto request = Sim::discoveryRequest();
            // The discovery request must go out as 40 bytes, and the bridge's answer must be 35
            // bytes.
            ASSERT_EQ (asker.write ("127.0.0.1", port, request.data(), (int) request.size()), 40);
            // Waits up to 10 s for the answer to become readable; a return of 1 means ready.
            ASSERT_EQ (asker.waitUntilReady (true, 10000), 1);
            juce::MemoryBlock answer (64);
            const int got = asker.read (answer.getData(), 64, false);
            ASSERT_EQ (got, 35);
            XIP232Service reader;
            AnnouncementReader heard;
            reader.XaddServiceListener (&heard);
            reader.XudpMessageHandler (answer, (unsigned) got, nullptr);
            ASSERT_EQ (heard.heard.size(), 1u);

            // The device's identity is a copy of the decoded one, with name and model set by the
            // test.
            auto* identity = new XIP232DeviceID();
            identity->XcopyFromIDObject (heard.heard[0].get(), false);
            identity->name = "Lobby Bridge";
            identity->modelName = "SB-232";
            proxy = new XIP232DeviceProxy (identity);
            proxy->objectID = 300010;
            proxy->XobjectInitialize();
            // An offline proxy lets a test check that the screens refuse Modify.
            if (online)
                proxy->XDeviceProxy::XsetProxyOnlineStatus (true);
            bridge = std::make_unique<XIP232PhysicalDevice> (proxy.get());

            auto& service = XIP232Service::C_Singleton;
            // The singleton service is pointed at the simulator's own port, so configurations and
            // later discovery requests from the screens reach it.
            service.XstartClient();
            service.XsetDiscoveryDestination ("127.0.0.1", port);
        }

        // The n-th configuration the bridge received (waits for it).
        Sim::Configuration configuration (size_t n)
        {
            // Waits for n + 1 datagrams because n counts from zero. On a timeout the failure is
            // recorded and an empty Configuration comes back, so the caller's checks fail instead
            // of reading past the end.
            EXPECT_TRUE (simulator->waitForConfigurations (n + 1, 10000));
            const auto all = simulator->configurations();
            return all.size() > n ? all[n] : Sim::Configuration {};
        }

        int count (const juce::String& message) const
        {
            // Counts each recorded prompt whose message equals the text; tests clear prompt.shown
            // where earlier prompts must not count.
            int n = 0;
            for (auto& shown : prompt.shown)
                n += shown.message == message ? 1 : 0;
            return n;
        }

        XScriptedUserPrompt prompt;
        std::unique_ptr<Sim> simulator;
        XIP232DeviceProxy::Ptr proxy;
        std::unique_ptr<XIP232PhysicalDevice> bridge;
    };

    // setText with false sends no change notification, so the screen reacts only to the Return or
    // button calls the test makes.
    void type (juce::TextEditor& editor, const juce::String& text) { editor.setText (text, false); }
}

TEST_F (IP232ScreensTest, TheBridgesAnswerIsReadBackAsItsIdentity)
{
    // A bridge listens on the discovery port unless told otherwise.
    Sim standard (lobbyBridge());
    ASSERT_TRUE (standard.start());
    EXPECT_EQ (standard.port(), 1500);

    startBridge (lobbyBridge());
    const auto identity = proxy->XcopyDeviceID();
    auto& b = dynamic_cast<XIP232DeviceID&> (*identity);
    EXPECT_EQ (b.ipText, "192.168.1.20");
    EXPECT_EQ (b.broadcastText, "192.168.1.255");
    EXPECT_EQ (b.targetIPText, "192.168.1.99");
    EXPECT_EQ ((int) b.devicePort, 4001);
    EXPECT_EQ ((int) b.targetPort, 6000);
    EXPECT_EQ (b.versionText, "2.1");
    EXPECT_EQ (b.baudRate, 9600u);
    EXPECT_EQ ((int) b.mode, 3);
    EXPECT_EQ ((int) b.bridgeID, 0x0203);
    EXPECT_EQ ((int) b.bridgeIDType, 7);
}

TEST_F (IP232ScreensTest, NetworkApplySendsTheNewAddressWithTheSerialSettingsAsTheBridgeHadThem)
{
    auto settings = lobbyBridge();
    startBridge (settings);
    XIP232DeviceSetupNetworkScreen screen;
    // Only the width is set; the screen sets its own height, which the check below expects to be
    // 175.
    screen.setSize (576, 10);
    screen.XactivateScreen (bridge.get());
    // Activation fills the editors from the bridge and leaves them disabled until Modify.
    EXPECT_EQ (screen.ipEditor.getText(), "192.168.1.20");
    EXPECT_EQ (screen.portEditor.getText(), "4001");
    EXPECT_EQ (screen.maskEditor.getText(), "255.255.255.0");
    EXPECT_EQ (screen.gatewayEditor.getText(), "192.168.1.1");
    EXPECT_FALSE (screen.ipEditor.isEnabled());
    EXPECT_EQ (screen.getHeight(), 175);
    EXPECT_EQ (screen.modifyButton.getBounds(), juce::Rectangle<int> (213, 130, 150, 25));

    // Modify replaces the modify button with Apply and Cancel and enables the editors.
    screen.buttonClicked (&screen.modifyButton);
    ASSERT_TRUE (screen.XisEditing());
    EXPECT_TRUE (screen.ipEditor.isEnabled());
    EXPECT_EQ (screen.applyButton.getParentComponent(), &screen);
    EXPECT_EQ (screen.modifyButton.getParentComponent(), nullptr);
    // A report from the bridge while editing leaves the typed texts alone.
    type (screen.ipEditor, "10.77.0.50");
    screen.changeListenerCallback (bridge.get());
    EXPECT_EQ (screen.ipEditor.getText(), "10.77.0.50");

    // The leading blank is accepted: " 8080" goes out as 8080.
    type (screen.portEditor, " 8080");
    type (screen.maskEditor, "255.255.0.0");
    type (screen.gatewayEditor, "10.77.0.1");
    screen.buttonClicked (&screen.applyButton);
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_FALSE (screen.ipEditor.isEnabled());
    EXPECT_EQ (count (C_sent), 1);
    EXPECT_EQ (screen.XgetIdentityCopy()->broadcastText, "10.77.255.255");

    // The expected datagram is the bridge's settings with the four network fields replaced and
    // version 0; every serial and bridge field comes from the identity read at activation.
    const auto sent = configuration (0);
    EXPECT_EQ (sent.code, "654321");
    auto expected = settings;
    expected.ip = { 10, 77, 0, 50 };
    expected.devicePort = 8080;
    expected.mask = { 255, 255, 0, 0 };
    expected.gateway = { 10, 77, 0, 1 };
    expected.version = 0;
    EXPECT_EQ (sent.settings.mac, expected.mac);
    EXPECT_EQ (sent.settings.ip, expected.ip);
    EXPECT_EQ (sent.settings.devicePort, 8080);
    EXPECT_EQ (sent.settings.mask, expected.mask);
    EXPECT_EQ (sent.settings.gateway, expected.gateway);
    EXPECT_EQ (sent.settings.targetIP, settings.targetIP);
    EXPECT_EQ (sent.settings.targetPort, settings.targetPort);
    EXPECT_EQ (sent.settings.mode, settings.mode);
    EXPECT_EQ (sent.settings.baudRate, settings.baudRate);
    EXPECT_EQ (sent.settings.lineParameter, settings.lineParameter);
    EXPECT_EQ (sent.settings.bridgeID, settings.bridgeID);
    EXPECT_EQ (sent.settings.bridgeIDType, settings.bridgeIDType);
    // The whole-struct comparison follows the field-by-field checks, which name the field that
    // differs.
    EXPECT_TRUE (sent.settings == expected);
    // The bridge took the settings and was asked to announce them.
    EXPECT_TRUE (simulator->waitForDiscoveryRequests (2, 10000));
    // The simulator now holds the sent settings with its own version back in place.
    expected.version = settings.version;
    EXPECT_TRUE (simulator->settings() == expected);

    // A second Apply sends the screen's values again, each time from its own copy.
    screen.buttonClicked (&screen.modifyButton);
    type (screen.portEditor, "9000");
    screen.buttonClicked (&screen.applyButton);
    EXPECT_EQ (configuration (1).settings.devicePort, 9000);
    // The first datagram still reads 8080, so the second Apply left the earlier configuration
    // untouched.
    EXPECT_EQ (configuration (0).settings.devicePort, 8080);
    // Deactivation drops the identity copy.
    screen.XdeActivateScreen();
    EXPECT_EQ (screen.XgetIdentityCopy(), nullptr);
}

TEST_F (IP232ScreensTest, NetworkFieldsAreCheckedByReturnAndByApplyAndARefusalSendsNothing)
{
    startBridge (lobbyBridge());
    XIP232DeviceSetupNetworkScreen screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (bridge.get());

    // The cases set the rules. A port must be 1 to 65535 and is read up to the first non-digit,
    // after an optional sign or leading blank: "80x" is 80 and "+1" is 1. Zero, 65536, negatives,
    // empty text and overflowing digits are refused. An address needs exactly four dotted parts of
    // 0 to 255. A refused field returns to the bridge's value.
    struct Case { int field; const char* text; bool accepted; const char* shownAfterRefusal; };
    // Fields: 0 IP, 1 port, 2 mask, 3 gateway.
    const Case cases[] = {
        { 1, "0", false, "4001" }, { 1, "65536", false, "4001" }, { 1, "abc", false, "4001" }, { 1, "-80", false, "4001" },
        { 1, "", false, "4001" }, { 1, "99999999999999999999", false, "4001" },
        { 1, "65535", true, "" }, { 1, " 80", true, "" }, { 1, "80x", true, "" }, { 1, "+1", true, "" },
        { 0, "192.168.1", false, "192.168.1.20" }, { 0, "256.1.1.1", false, "192.168.1.20" }, { 0, "", false, "192.168.1.20" },
        { 0, "1.2.3.4.5", false, "192.168.1.20" }, { 0, "a.b.c.d", false, "192.168.1.20" }, { 0, "10.0.0.7", true, "" },
        { 2, "255.255.255", false, "255.255.255.0" }, { 2, "255.255.0.0", true, "" },
        { 3, "1.2.3.300", false, "192.168.1.1" }, { 3, "192.168.1.254", true, "" },
    };
    juce::TextEditor* fields[] = { &screen.ipEditor, &screen.portEditor, &screen.maskEditor, &screen.gatewayEditor };

    // Each case runs once by Return, which keeps editing open, and once by Apply, which ends
    // editing even after a refusal.
    for (bool byApply : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (byApply ? "Apply " : "Return ") + juce::String (c.field) + " '" + c.text + "'");
            // Cancel followed by Modify starts a fresh edit, so typed or refused text from the
            // previous case is gone.
            screen.buttonClicked (&screen.cancelButton);
            screen.buttonClicked (&screen.modifyButton);
            prompt.shown.clear();
            type (*fields[c.field], c.text);
            if (byApply && c.accepted)
                continue;   // accepted texts are sent below, once
            if (byApply)
                screen.buttonClicked (&screen.applyButton);
            else
                screen.textEditorReturnKeyPressed (*fields[c.field]);
            if (c.accepted)
            {
                EXPECT_TRUE (prompt.shown.empty());
                EXPECT_EQ (fields[c.field]->getText(), c.text);
            }
            else
            {
                ASSERT_EQ (prompt.shown.size(), 1u);
                EXPECT_EQ (prompt.shown[0].message, C_invalidAddress);
                EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
                EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
                EXPECT_EQ (fields[c.field]->getText(), c.shownAfterRefusal);
            }
            EXPECT_EQ (screen.XisEditing(), ! byApply);
        }

    // An invalid mask after a valid address and port: one warning, the mask restored, the
    // fields checked before it keep their texts; nothing sent.
    screen.buttonClicked (&screen.cancelButton);
    screen.buttonClicked (&screen.modifyButton);
    prompt.shown.clear();
    type (screen.ipEditor, "192.168.1.30");
    type (screen.portEditor, "81");
    type (screen.maskEditor, "255.0.0");
    // Apply stops at the first refused field, so one warning appears for the mask alone.
    screen.buttonClicked (&screen.applyButton);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (screen.maskEditor.getText(), "255.255.255.0");
    EXPECT_EQ (screen.ipEditor.getText(), "192.168.1.30");
    EXPECT_EQ (screen.portEditor.getText(), "81");
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_EQ (count (C_sent), 0);

    // Addresses that parse are sent as they are: a bridge on a LAN without a router has no
    // gateway, or one outside its segment.
    screen.buttonClicked (&screen.modifyButton);
    prompt.shown.clear();
    type (screen.ipEditor, "192.168.1.20");
    type (screen.maskEditor, "255.255.255.0");
    type (screen.gatewayEditor, "0.0.0.0");
    screen.buttonClicked (&screen.applyButton);
    EXPECT_EQ (count (C_sent), 1);
    EXPECT_EQ (configuration (0).settings.gateway, (Sim::Address { 0, 0, 0, 0 }));
    EXPECT_FALSE (screen.XisEditing());

    // The next datagram carries these values.
    screen.buttonClicked (&screen.modifyButton);
    type (screen.ipEditor, "10.0.0.7");
    type (screen.portEditor, "80x");
    type (screen.maskEditor, "255.255.0.0");
    type (screen.gatewayEditor, "10.1.200.1");
    screen.buttonClicked (&screen.applyButton);
    EXPECT_EQ (count (C_sent), 2);
    const auto sent = configuration (1);
    EXPECT_EQ (sent.settings.ip, (Sim::Address { 10, 0, 0, 7 }));
    // The port text "80x" is sent as 80.
    EXPECT_EQ (sent.settings.devicePort, 80);
    EXPECT_EQ (sent.settings.gateway, (Sim::Address { 10, 1, 200, 1 }));
    // Exactly two datagrams arrived, so no refused Apply sent anything.
    EXPECT_EQ (simulator->configurations().size(), 2u);
}

TEST_F (IP232ScreensTest, SerialApplySendsModeLineAndTargetWithTheAddressSettingsAsTheBridgeHadThem)
{
    auto settings = lobbyBridge();
    startBridge (settings);
    XIP232DeviceSetupSerialScreen screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (bridge.get());
    // The serial screen sets its own height: 420 at width 576.
    EXPECT_EQ (screen.getHeight(), 420);
    // Mode 3 hides the target group; the buttons sit below the serial group.
    EXPECT_FALSE (screen.XisTargetGroupShown());
    EXPECT_EQ (screen.targetIPEditor.getParentComponent(), nullptr);
    EXPECT_EQ (screen.modifyButton.getY(), 285);
    // Combo ID 4 stands for mode 3 and ID 2 for mode 1, as the datagrams below show.
    EXPECT_EQ (screen.modeCombo.getSelectedId(), 4);
    EXPECT_EQ (screen.baudCombo.getText(), "9600");
    EXPECT_EQ (screen.dataSizeCombo.getText(), "8 bits");
    EXPECT_FALSE (screen.modeCombo.isEnabled());

    screen.buttonClicked (&screen.modifyButton);
    EXPECT_TRUE (screen.modeCombo.isEnabled());
    // sendNotificationSync runs the combo's change handling at once, so the target group is shown
    // before the next check.
    screen.modeCombo.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (screen.XisTargetGroupShown());
    EXPECT_EQ (screen.targetIPEditor.getParentComponent(), &screen);
    EXPECT_EQ (screen.targetIPEditor.getText(), "192.168.1.99");
    // With the target group shown, the buttons move down from y 285 to 375.
    EXPECT_EQ (screen.applyButton.getY(), 375);
    // The combo IDs decide the values sent: baud ID 19201 sends 19200, and data size 4, stop bits
    // 5 and parity 25 combine into line byte 0x1F.
    screen.baudCombo.setSelectedId (19201, juce::sendNotificationSync);
    screen.dataSizeCombo.setSelectedId (4, juce::sendNotificationSync);
    screen.stopBitsCombo.setSelectedId (5, juce::sendNotificationSync);
    screen.parityCombo.setSelectedId (25, juce::sendNotificationSync);
    type (screen.targetIPEditor, "10.77.0.9");
    type (screen.targetPortEditor, "4002");
    screen.buttonClicked (&screen.applyButton);
    EXPECT_EQ (count (C_sent), 1);
    EXPECT_FALSE (screen.XisEditing());

    // The mode, line and target come from the screen; the address settings and bridge ID come from
    // the identity read at activation.
    auto sent = configuration (0);
    EXPECT_EQ (sent.code, "654321");
    EXPECT_EQ (sent.settings.mode, 1);
    EXPECT_EQ (sent.settings.baudRate, 19200u);
    EXPECT_EQ (sent.settings.lineParameter, 0x1F);
    EXPECT_EQ (sent.settings.targetIP, (Sim::Address { 10, 77, 0, 9 }));
    EXPECT_EQ (sent.settings.targetPort, 4002);
    EXPECT_EQ (sent.settings.mac, settings.mac);
    EXPECT_EQ (sent.settings.ip, settings.ip);
    EXPECT_EQ (sent.settings.devicePort, settings.devicePort);
    EXPECT_EQ (sent.settings.mask, settings.mask);
    EXPECT_EQ (sent.settings.gateway, settings.gateway);
    EXPECT_EQ (sent.settings.bridgeID, settings.bridgeID);
    EXPECT_EQ (sent.settings.bridgeIDType, settings.bridgeIDType);

    // Back to mode 3: the target goes out as 0.0.0.0 port 0, whatever the editors hold.
    screen.buttonClicked (&screen.modifyButton);
    screen.modeCombo.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_FALSE (screen.XisTargetGroupShown());
    // In mode 3 the target editors are not checked, so neither text brings a warning.
    type (screen.targetPortEditor, "0");
    type (screen.targetIPEditor, "not an address");
    screen.buttonClicked (&screen.applyButton);
    sent = configuration (1);
    EXPECT_EQ (sent.settings.mode, 3);
    EXPECT_EQ (sent.settings.targetIP, (Sim::Address {}));
    EXPECT_EQ (sent.settings.targetPort, 0);
    EXPECT_EQ (sent.settings.lineParameter, 0x1F);
    EXPECT_EQ (count (C_invalidAddress), 0);
}

TEST_F (IP232ScreensTest, SerialTargetFieldsAreCheckedByReturnAndByApplyAndARefusalSendsNothing)
{
    auto settings = lobbyBridge();
    // Mode 1 shows the target group from activation on, so its editors can be checked.
    settings.mode = 1;
    startBridge (settings);
    XIP232DeviceSetupSerialScreen screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (bridge.get());
    ASSERT_TRUE (screen.XisTargetGroupShown());
    // The buttons sit at y 375 because the target group is shown.
    EXPECT_EQ (screen.modifyButton.getY(), 375);

    struct Case { bool port; const char* text; bool accepted; const char* shownAfterRefusal; };
    const Case cases[] = {
        { false, "192.168.1", false, "192.168.1.99" }, { false, "300.1.1.1", false, "192.168.1.99" },
        { false, "", false, "192.168.1.99" }, { false, "10.1.2.3", true, "" },
        { true, "0", false, "6000" }, { true, "65536", false, "6000" }, { true, "x1", false, "6000" },
        { true, "65535", true, "" }, { true, " 23", true, "" },
    };
    for (bool byApply : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (byApply ? "Apply " : "Return ") + c.text);
            // Accepted texts are skipped under Apply because Apply would send them; they are sent
            // once after the loop.
            if (byApply && c.accepted)
                continue;
            screen.buttonClicked (&screen.cancelButton);
            screen.buttonClicked (&screen.modifyButton);
            prompt.shown.clear();
            auto& field = c.port ? screen.targetPortEditor : screen.targetIPEditor;
            type (field, c.text);
            if (byApply)
                screen.buttonClicked (&screen.applyButton);
            else
                screen.textEditorReturnKeyPressed (field);
            if (c.accepted)
            {
                EXPECT_TRUE (prompt.shown.empty());
                EXPECT_EQ (field.getText(), c.text);
            }
            else
            {
                ASSERT_EQ (prompt.shown.size(), 1u);
                EXPECT_EQ (prompt.shown[0].message, C_invalidAddress);
                EXPECT_EQ (field.getText(), c.shownAfterRefusal);
            }
            EXPECT_EQ (screen.XisEditing(), ! byApply);
        }
    // No refused case sent a configuration.
    EXPECT_EQ (count (C_sent), 0);

    screen.buttonClicked (&screen.modifyButton);
    type (screen.targetIPEditor, "10.1.2.3");
    type (screen.targetPortEditor, " 23");
    screen.buttonClicked (&screen.applyButton);
    const auto sent = configuration (0);
    EXPECT_EQ (sent.settings.targetIP, (Sim::Address { 10, 1, 2, 3 }));
    EXPECT_EQ (sent.settings.targetPort, 23);
    // Exactly one datagram arrived: the values sent after the loop.
    EXPECT_EQ (simulator->configurations().size(), 1u);
}

TEST (IP232SerialLine, LineParameterOfTheCombos)
{
    // (data-size ID, stop-bits ID, parity ID, the bridge's byte) -> the byte sent.
    struct Case { int dataSize, stopBits, parity; int fallback, expected; };
    // In every row each combo ID is its bit field plus one: data size in bits 0–1, stop bits in
    // bit 2, parity in bits 3–5. ID 0, nothing selected, takes that field from the fallback byte.
    // For example, 4, 5, 25 gives 0x03 | 0x04 | 0x18 = 0x1F, and 4, 1, 0 with fallback 0x13 keeps
    // parity 0x10 and gives 0x13.
    const Case cases[] = {
        { 4, 5, 25, 0x00, 0x1F },   // 8 bits, 2 stop bits, even
        { 3, 1, 9, 0xFF, 0x0A },    // 7 bits, 1 stop bit, odd
        { 1, 1, 1, 0x3F, 0x00 },    // 5 bits, 1 stop bit, none
        { 2, 5, 41, 0x00, 0x2D },   // 6 bits, 2 stop bits, mark
        { 4, 1, 57, 0x00, 0x3B },   // "Clear"
        // No selection keeps that part of the bridge's byte.
        { 4, 1, 0, 0x13, 0x13 },
        { 4, 0, 0, 0x37, 0x37 },
        { 0, 0, 0, 0x2E, 0x2E },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XIP232DeviceSetupSerialScreen::XlineParameterOf (c.dataSize, c.stopBits, c.parity, (juce::uint8) c.fallback),
                   c.expected) << c.dataSize << " " << c.stopBits << " " << c.parity;
}

TEST_F (IP232ScreensTest, SerialCombosShowTheReportedLineAndKeepWhatTheyCannotShow)
{
    auto settings = lobbyBridge();
    settings.lineParameter = 0x1F;
    startBridge (settings);
    XIP232DeviceSetupSerialScreen screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (bridge.get());
    EXPECT_EQ (screen.dataSizeCombo.getText(), "8 bits");
    EXPECT_EQ (screen.stopBitsCombo.getText(), "2 stop bit");
    EXPECT_EQ (screen.parityCombo.getText(), "Even");
    screen.XdeActivateScreen();

    // 4800 baud, parity bits 0x10 and mode 2 are in no list: the combos show nothing and Apply
    // sends what the bridge reported for them.
    simulator.reset();
    bridge.reset();
    settings.baudRate = 4800;
    settings.lineParameter = 0x16;
    settings.mode = 2;
    startBridge (settings);
    screen.XactivateScreen (bridge.get());
    EXPECT_EQ (screen.baudCombo.getSelectedId(), 0);
    EXPECT_EQ (screen.parityCombo.getSelectedId(), 0);
    EXPECT_EQ (screen.modeCombo.getSelectedId(), 0);
    EXPECT_EQ (screen.dataSizeCombo.getText(), "7 bits");
    EXPECT_EQ (screen.stopBitsCombo.getText(), "2 stop bit");
    screen.buttonClicked (&screen.modifyButton);
    // Only the data size changes. In 0x16 the low bits 0x02 become 0x03, giving 0x17, while the
    // unlisted parity 0x10, the stop bit, baud 4800 and mode 2 are sent as the bridge reported
    // them.
    screen.dataSizeCombo.setSelectedId (4, juce::sendNotificationSync);
    screen.buttonClicked (&screen.applyButton);
    const auto sent = configuration (0);
    EXPECT_EQ (sent.settings.baudRate, 4800u);
    EXPECT_EQ (sent.settings.lineParameter, 0x17);
    EXPECT_EQ (sent.settings.mode, 2);
}

TEST_F (IP232ScreensTest, AnOfflineBridgeCannotBeModifiedAndABridgeWithoutProxyShowsDefaults)
{
    // Started offline, so Modify is disabled on all three screens.
    startBridge (lobbyBridge(), false);
    XIP232DeviceSetupNetworkScreen network;
    XIP232DeviceSetupSerialScreen serial;
    XIP232DeviceSetupGeneralScreen general;
    for (auto* s : std::initializer_list<juce::Component*> { &network, &serial, &general })
        s->setSize (576, 10);
    network.XactivateScreen (bridge.get());
    serial.XactivateScreen (bridge.get());
    general.XactivateScreen (bridge.get());
    EXPECT_FALSE (network.modifyButton.isEnabled());
    EXPECT_FALSE (serial.modifyButton.isEnabled());
    EXPECT_FALSE (general.modifyButton.isEnabled());
    network.XdeActivateScreen();
    serial.XdeActivateScreen();

    // A device with no proxy: the screens fall back to default values.
    XIP232PhysicalDevice bare (nullptr);
    serial.XactivateScreen (&bare);
    EXPECT_EQ (serial.modeCombo.getSelectedId(), 2);
    EXPECT_EQ (serial.baudCombo.getText(), "600");
    EXPECT_EQ (serial.dataSizeCombo.getText(), "8 bits");
    EXPECT_EQ (serial.stopBitsCombo.getText(), "1 stop bit");
    EXPECT_EQ (serial.parityCombo.getText(), "None");
    EXPECT_EQ (serial.targetIPEditor.getText(), "0.0.0.0");
    EXPECT_EQ (serial.targetPortEditor.getText(), "0");
    // Nothing can be sent to it: the failure message, editing ended (in mode 3, where the
    // target port 0 is not checked).
    serial.buttonClicked (&serial.modifyButton);
    serial.modeCombo.setSelectedId (4, juce::sendNotificationSync);
    serial.buttonClicked (&serial.applyButton);
    // With nothing to send to, Apply shows the failure message once and still ends editing.
    EXPECT_EQ (count (C_failed), 1);
    EXPECT_FALSE (serial.XisEditing());
    serial.XdeActivateScreen();

    network.XactivateScreen (&bare);
    EXPECT_EQ (network.ipEditor.getText(), "0.0.0.0");
    EXPECT_EQ (network.portEditor.getText(), "0");
    network.XdeActivateScreen();
}

TEST_F (IP232ScreensTest, RenamingChecksTheNameAndAsksButSendsNothing)
{
    startBridge (lobbyBridge());
    // Another bridge known to the device list carries "Stage Bridge".
    auto* otherID = new XIP232DeviceID();
    // A second bridge is registered with the device manager under another device ID, so the name
    // check has a name to collide with.
    otherID->deviceID = 0x77;
    otherID->name = "Stage Bridge";
    XIP232DeviceProxy::Ptr other (new XIP232DeviceProxy (otherID));
    other->objectID = 300010;
    other->XobjectInitialize();
    XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (other.get());

    XIP232DeviceSetupGeneralScreen screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (bridge.get());
    EXPECT_EQ (screen.nameEditor.getText(), "Lobby Bridge");
    // The general screen sets its own height: 190 at width 576.
    EXPECT_EQ (screen.getHeight(), 190);

    const juce::String same ("New name is the same as the existing name. Name not changed.");
    const juce::String blank ("Invalid Device Name. Name cannot be empty string or space. Please retry!");
    const juce::String taken ("Detected another device on the network with the same name. Please retry!");
    // A case ends either in one warning with the old name restored, or in the rename question,
    // whose answer the scripted prompt takes from okAnswer.
    struct Case { const char* name; juce::String warning; bool asked; bool yes; const char* shownAfter; };
    const Case cases[] = {
        { "Lobby Bridge", same, false, true, "Lobby Bridge" },
        { "   \t", blank, false, true, "Lobby Bridge" },
        { "", blank, false, true, "Lobby Bridge" },
        { "Stage Bridge", taken, false, true, "Lobby Bridge" },
        { "STAGE BRIDGE", {}, true, false, "Lobby Bridge" },   // letter case differs: not taken; answered No
        { " Hall", {}, true, true, " Hall" },                  // leading blank passes; answered Yes
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prompt.shown.clear();
        prompt.okAnswer = c.yes;
        // While editing, Modify reads "Apply" and Cancel is shown; each Return ends the edit
        // whatever the outcome.
        screen.buttonClicked (&screen.modifyButton);
        ASSERT_TRUE (screen.XisEditing());
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Apply");
        EXPECT_EQ (screen.cancelButton.getParentComponent(), &screen);
        type (screen.nameEditor, c.name);
        screen.textEditorReturnKeyPressed (screen.nameEditor);
        ASSERT_EQ (prompt.shown.size(), 1u);
        if (c.asked)
        {
            EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_QUESTION);
            EXPECT_EQ (prompt.shown[0].title, "Please Select");
            // The question quotes the typed name, including any leading blank.
            EXPECT_EQ (prompt.shown[0].message, "Will rename device to \"" + juce::String (c.name) + "\"\nDo you want to proceed?");
            EXPECT_EQ (prompt.shown[0].okText, "Yes");
        }
        else
            EXPECT_EQ (prompt.shown[0].message, c.warning);
        EXPECT_FALSE (screen.XisEditing());
        EXPECT_FALSE (screen.nameEditor.isEnabled());
        EXPECT_EQ (screen.nameEditor.getText(), c.shownAfter);
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Modify");
        EXPECT_EQ (screen.cancelButton.getParentComponent(), nullptr);
    }
    // Nothing went to the bridge; activating again shows its reported name.
    EXPECT_EQ (proxy->XgetDeviceName(), "Lobby Bridge");
    // Activating again replaces the " Hall" left in the editor with the name the bridge reports.
    screen.XactivateScreen (bridge.get());
    EXPECT_EQ (screen.nameEditor.getText(), "Lobby Bridge");

    // Escape and Cancel end editing with the current name.
    screen.buttonClicked (&screen.modifyButton);
    type (screen.nameEditor, "Typed");
    // Escape restores the current name and ends editing. During the whole test the simulator
    // received no configuration.
    screen.textEditorEscapeKeyPressed (screen.nameEditor);
    EXPECT_EQ (screen.nameEditor.getText(), "Lobby Bridge");
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_TRUE (simulator->configurations().empty());
}

} // namespace xip232devicesetupscreenstest
