/*
 * Tests the four Dante setup screens one at a time, each activated on a detail device backed by
 * the node fixture and driven by button presses, typed text and notifications. Requests the
 * screens send are read back as text lines from the fixture device. The scripted prompt records
 * every box that is shown, and the tests set its answers and the callbacks it runs while a box is
 * open. The general tests cover renaming, identify and soft reset. The config tests cover latency,
 * rate, encoding, preferred master and clock texts; the network tests cover address parsing, the
 * Apply checks and a device removed during Apply; the channel tests cover rows, notifications and
 * edits.
 */
#include "dialogs/DanteSetupTestSupport.h"
#include "live/XPhysicalDeviceManager.h"

namespace xdantedevicesetupscreenstest
{

using namespace dantesetuptest;

namespace
{
    using General = XDanteDeviceSetupGeneralScreen;
    using Network = XDanteDeviceSetupNetworkScreen;
    using Config = XDanteDeviceSetupConfigScreen;
    using Channel = XDanteDeviceSetupChannelScreen;

    // Warning title and parse-failure message shared by the general and network cases below.
    const juce::String C_warningTitle = "Warning Detected!";
    const juce::String C_invalidAddress = "Invalid IP address format. Please retry!";

    struct DanteGeneralScreenTest : DanteSetupTest
    {
        // A shown screen in edit mode with the text typed into the name editor.
        void typeName (General& screen, const juce::String& text)
        {
            // Enters edit mode only when not already in it, because pressing the same button while
            // editing applies the name.
            if (! screen.XisEditing())
                press (screen, screen.modifyButton);
            screen.nameEditor.setText (text, false);
        }
    };

    struct DanteNetworkScreenTest : DanteSetupTest
    {
        void TearDown() override
        {
            // The physical devices a test had the manager build go with it.
            detail = nullptr;
            // The manager is a singleton; deleting it here keeps the physical devices one test
            // built out of the next test.
            XPhysicalDeviceManager::XdeleteInstance();
            DanteSetupTest::TearDown();
        }

        juce::TextEditor& field (Network& s, int n, int f)
        {
            // Column 0 is the address, 1 the mask and any other value the gateway, each in
            // interface n's column.
            return f == 0 ? s.ipEditors[n] : f == 1 ? s.maskEditors[n] : s.gatewayEditors[n];
        }
    };

    using DanteConfigScreenTest = DanteSetupTest;
    using DanteChannelScreenTest = DanteSetupTest;
}

// ---- general screen ----

TEST_F (DanteGeneralScreenTest, ANewNameIsCheckedForItsCharactersConfirmedAndSentByApplyOrReturn)
{
    // One rename attempt: the text, whether Return or Apply commits it, the answer to the
    // question, the expected refusal and whether a request goes out.
    struct Case
    {
        juce::String typed;
        bool byReturn;
        bool answer;
        juce::String warning;   // the refusal's message, empty when the question is asked
        bool sent;
    };
    // A refusal lists each offending character in the order typed, duplicates included, after this
    // prefix.
    const juce::String invalid = "Name contains the following invalid characters: ";
    // For example, "a_b.c" is refused with the prefix plus "_." and "x__y" with "__". The device
    // is named "Stage-Box", so "stage-box" counts as a different name and is offered.
    const Case cases[] = {
        { "Stage-Box-2", false, true, {}, true },
        { "FOH-01", true, true, {}, true },
        { "Stage-Box-2", true, false, {}, false },
        // An empty name passes the character test and is offered.
        { "", false, true, {}, true },
        { "Stage Box", false, true, invalid + " ", false },
        { "a_b.c", true, true, invalid + "_.", false },
        { "x__y", false, true, invalid + "__", false },
        { juce::String (juce::CharPointer_UTF8 ("B\xc3\xbchne")), false, true, invalid + juce::String (juce::CharPointer_UTF8 ("\xc3\xbc")), false },
        // The comparison is exact: another case is another name.
        { "Stage-Box", false, true, "New name is the same as the existing name. Name not changed.", false },
        { "stage-box", true, true, {}, true },
    };
    auto& device = makeDetail();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed + (c.byReturn ? " by Return" : " by Apply"));
        // A fresh screen for each case, so no edit state carries over from the previous case.
        General screen;
        screen.setSize (576, 10);
        screen.XactivateScreen (&device, true);
        // Cleared after activation so that only the rename's requests and boxes are counted.
        node->device().requests.clear();
        prompt.shown.clear();
        // The answer the scripted prompt gives to the question; true stands for Yes.
        prompt.okAnswer = c.answer;

        typeName (screen, c.typed);
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Apply");
        EXPECT_TRUE (screen.nameEditor.isEnabled());
        if (c.byReturn)
            screen.textEditorReturnKeyPressed (screen.nameEditor);
        else
            press (screen, screen.modifyButton);

        // Each case shows exactly one box: either the refusal or the Yes/No question, never both.
        ASSERT_EQ (prompt.shown.size(), 1u);
        const auto& box = prompt.shown[0];
        if (c.warning.isNotEmpty())
        {
            EXPECT_EQ (box.icon, XUserPrompt::XICON_WARNING);
            EXPECT_EQ (box.title, C_warningTitle);
            EXPECT_EQ (box.message, c.warning);
        }
        else
        {
            EXPECT_EQ (box.icon, XUserPrompt::XICON_QUESTION);
            EXPECT_EQ (box.title, "Please Select");
            EXPECT_EQ (box.okText, "Yes");
            EXPECT_EQ (box.cancelText, "No");
            EXPECT_EQ (box.message, "Renaming a Dante device breaks existing audio routes from this device to other devices\n"
                                    "Are you sure you want to proceed rename device \"Stage-Box\" to \"" + c.typed
                                        + "\"\nDo you want to proceed?");
        }
        // A sent name goes out as a single "name <text>" request; a declined or refused name sends
        // nothing.
        EXPECT_EQ (node->device().requests, c.sent ? juce::StringArray ("name " + c.typed) : juce::StringArray());
        // Idle again; a refused or declined name goes back to the device's, a sent one stays.
        EXPECT_FALSE (screen.XisEditing());
        EXPECT_FALSE (screen.nameEditor.isEnabled());
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Modify");
        EXPECT_EQ (screen.cancelButton.getParentComponent(), nullptr);
        EXPECT_EQ (screen.nameEditor.getText(), c.sent ? c.typed : juce::String ("Stage-Box"));
    }
}

TEST_F (DanteGeneralScreenTest, CancelAndEscapeReturnToTheDevicesName)
{
    auto& device = makeDetail();
    General screen;
    screen.XactivateScreen (&device, true);
    // Pass 0 uses Cancel and pass 1 uses Escape in the name editor, on the same screen, which
    // shows that the first restore leaves the screen ready for another edit.
    for (int way = 0; way < 2; ++way)
    {
        typeName (screen, "Other");
        // Cancel is a child of the screen only while editing.
        EXPECT_EQ (screen.cancelButton.getParentComponent(), &screen);
        if (way == 0)
            press (screen, screen.cancelButton);
        else
            screen.textEditorEscapeKeyPressed (screen.nameEditor);
        EXPECT_FALSE (screen.XisEditing());
        EXPECT_EQ (screen.nameEditor.getText(), "Stage-Box");
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Modify");
    }
    // Neither path asks a question or sends a request.
    EXPECT_TRUE (prompt.shown.empty());
    EXPECT_TRUE (node->device().requests.isEmpty());
}

TEST_F (DanteGeneralScreenTest, RenameReachesTheNodeAndComesBackInItsReport)
{
    // With answers on, the fixture applies each request to itself and reports back, so the detail
    // device's name changes too.
    node->device().answers = true;
    auto& device = makeDetail();
    General screen;
    screen.XactivateScreen (&device, true);
    typeName (screen, "Stage-Left");
    press (screen, screen.modifyButton);

    EXPECT_EQ (node->device().requests, juce::StringArray ("name Stage-Left"));
    EXPECT_EQ (node->device().XgetDanteDeviceName(), "Stage-Left");
    // The detail device picked up the reported name without a new activation.
    EXPECT_EQ (device.name, "Stage-Left");
    // A later activation shows the reported name, and offering it again is refused as the same.
    screen.XactivateScreen (&device, true);
    EXPECT_EQ (screen.nameEditor.getText(), "Stage-Left");
    prompt.shown.clear();
    typeName (screen, "Stage-Left");
    press (screen, screen.modifyButton);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
}

TEST_F (DanteGeneralScreenTest, SectionsFollowTheStandaloneFlagAndTheResetCapability)
{
    struct Case
    {
        bool standalone;
        juce::uint32 capability;
        bool modify, softReset;
    };
    // In these cases soft reset is offered only for a standalone screen with capability 2;
    // capabilities 0 and 5 hide it. Modify needs the standalone flag alone.
    const Case cases[] = {
        { true, 2, true, true },
        { true, 0, true, false },
        { true, 5, true, false },
        { false, 2, false, false },
        { false, 0, false, false },
    };
    auto& device = makeDetail();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.standalone) + " " + juce::String (c.capability));
        node->changeIdentity ([&c] (XDanteDeviceID& d) { d.capability = c.capability; });
        General screen;
        screen.setSize (576, 10);
        screen.XactivateScreen (&device, c.standalone);
        // The height stays 380 whichever sections are shown.
        EXPECT_EQ (screen.getHeight(), 380);
        EXPECT_EQ (screen.XisNameModifiable(), c.modify);
        EXPECT_EQ (screen.modifyButton.getParentComponent() != nullptr, c.modify);
        EXPECT_EQ (screen.XisSoftResetOffered(), c.softReset);
        EXPECT_EQ (screen.softResetButton.getParentComponent() != nullptr, c.softReset);
        EXPECT_TRUE (screen.identifyButton.isVisible());
        EXPECT_EQ (screen.nameEditor.getBounds(), juce::Rectangle<int> (195, 30, 206, 20));
        // The identify button keeps a fixed place whether or not the modify and reset sections are
        // shown.
        EXPECT_EQ (screen.identifyButton.getBounds(), juce::Rectangle<int> (195, 75 + 170, 200, 25));
    }
    // The texts the reset section explains itself with.
    EXPECT_EQ (XLiteral::get (109), "Dante Module Reboot not supported! Need to reset the whole device in General Tab.");
    EXPECT_EQ (XLiteral::get (110), "Dante Module Reboot not supported!");
}

TEST_F (DanteGeneralScreenTest, IdentifyAndSoftResetAreSentOnlyToADanteDeviceButAlwaysReported)
{
    // Capability 2 makes the soft reset button available on a standalone screen.
    node->changeIdentity ([] (XDanteDeviceID& d) { d.capability = 2; });
    const juce::String identified = "Identify request has been sent to Dante device. You can check the identify notification on "
                                    "the physical device.\n\nThe actual identify behaviour of the device will depends on specific "
                                    "manufacturer implementation! You can consult manufacturer's documentation for details.";
    {
        auto& device = makeDetail();
        General screen;
        screen.XactivateScreen (&device, true);
        press (screen, screen.identifyButton);
        // The first soft reset is declined, so its question shows but nothing is sent; the second
        // is accepted.
        prompt.okAnswer = false;
        press (screen, screen.softResetButton);
        prompt.okAnswer = true;
        press (screen, screen.softResetButton);
        EXPECT_EQ (node->device().requests, juce::StringArray ({ "identify", "softReset" }));
        // Four boxes: the identify notice, the declined question, the accepted question and the
        // reset notice.
        ASSERT_EQ (prompt.shown.size(), 4u);
        EXPECT_EQ (prompt.shown[0].message, identified);
        EXPECT_EQ (prompt.shown[1].message, "Do you want to soft reset Dante Device :\"Stage-Box\"");
        EXPECT_EQ (prompt.shown[3].title, "Application Information");
        EXPECT_EQ (prompt.shown[3].message, "Reset request has been sent to Dante device. Device is rebooting and will be back online shortly.");
    }
    // Without a physical device nothing is sent, and the box still comes.
    prompt.shown.clear();
    // A detail device with no physical device behind it shows an empty name, and identify still
    // shows its notice.
    auto& lone = makeDetail (false);
    General screen;
    screen.XactivateScreen (&lone, true);
    EXPECT_EQ (screen.nameEditor.getText(), "");
    press (screen, screen.identifyButton);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].message, identified);
}

// ---- configuration screen ----

TEST_F (DanteConfigScreenTest, LatencyChoiceAndEnabledTogglesFollowTheDevice)
{
    struct Case
    {
        juce::uint64 current, minimum;
        int on;                 // the latency of the toggle turned on
        std::vector<int> enabled;
    };
    const std::vector<int> all { 150, 250, 500, 1000, 2000, 5000 };
    // On is the smallest latency at or above the current one, or 5000 when the current one is
    // above them all; enabled are those at or above the minimum. For example, 151 selects 250;
    // 1001 with minimum 2000 selects 2000 and enables only 2000 and 5000; a minimum of 5001
    // disables every toggle.
    const Case cases[] = {
        { 600, 300, 1000, { 500, 1000, 2000, 5000 } },
        // No minimum reported counts as 200.
        { 100, 0, 150, { 250, 500, 1000, 2000, 5000 } },
        { 0, 150, 150, all },
        { 150, 150, 150, all },
        { 151, 150, 250, all },
        { 250, 250, 250, { 250, 500, 1000, 2000, 5000 } },
        { 1001, 2000, 2000, { 2000, 5000 } },
        { 2001, 1, 5000, all },
        { 99999, 5001, 5000, {} },
    };
    auto& device = makeDetail();
    Config screen;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " " + juce::String (c.minimum));
        node->device().unicastLatency = c.current;
        node->device().minimumLatency = c.minimum;
        // Reactivating the same screen selects again from the device's current values in each
        // case.
        screen.XactivateScreen (&device, true);
        std::vector<int> on, enabled;
        for (int i = 0; i < Config::C_numLatencies; ++i)
        {
            if (screen.latencyToggles[i].getToggleState())
                on.push_back (Config::C_latencies[i]);
            if (screen.latencyToggles[i].isEnabled())
                enabled.push_back (Config::C_latencies[i]);
            // All six toggles share one radio group, so only one can be on.
            EXPECT_EQ (screen.latencyToggles[i].getRadioGroupId(), 1234);
        }
        EXPECT_EQ (on, std::vector<int> { c.on });
        EXPECT_EQ (enabled, c.enabled);
    }
    // A detail report selects again from the device, without sending anything.
    node->device().unicastLatency = 480;
    node->device().minimumLatency = 0;
    // With 480 current, 500 (index 2) is chosen; a minimum of 0 counts as 200, which disables 150.
    node->reportDetail();
    EXPECT_TRUE (screen.latencyToggles[2].getToggleState());
    EXPECT_FALSE (screen.latencyToggles[0].isEnabled());
    EXPECT_TRUE (node->device().requests.isEmpty());

    // Choosing one sends its latency with the device's frames per packet.
    node->device().framesPerPacket = 16;
    // Index 4 is 2000; the request carries the latency and then the frames per packet.
    press (screen, screen.latencyToggles[4]);
    EXPECT_EQ (node->device().requests, juce::StringArray ("latency 2000 16"));
    EXPECT_EQ (screen.getHeight(), 380);
}

TEST_F (DanteConfigScreenTest, RatesAndEncodingsAreListedWithTheCurrentOneSelected)
{
    using Values = juce::Array<juce::uint64>;
    struct Case
    {
        Values values;
        juce::uint64 current;
        juce::StringArray items;
        std::vector<int> ids;
        int selected;
    };
    const juce::String noRate = "Does not support Sampling Rate Configuration";
    const juce::String noEncoding = "Does not support Encoding Configuration";
    // The selected id is the current value's list position plus one, or 0 when it is not listed.
    // An empty list gives a single item with id 99999, whose text is the placeholder when the
    // current value is 0 and otherwise the current value itself.
    const Case rates[] = {
        { { 44100, 48000, 96000 }, 48000, { "44100", "48000", "96000" }, { 1, 2, 3 }, 2 },
        { { 44100, 48000 }, 88200, { "44100", "48000" }, { 1, 2 }, 0 },
        { {}, 0, { noRate }, { 99999 }, 99999 },
        { {}, 48000, { "48000" }, { 99999 }, 99999 },
    };
    // The expected texts name 4864 "RAW 32" and 16, 24 and 32 "PCM16", "PCM24" and "PCM32"; with
    // 4864 current but not listed, nothing is selected.
    const Case encodings[] = {
        { { 4864, 24 }, 24, { "RAW 32", "PCM24" }, { 1, 2 }, 2 },
        { { 16, 24, 32 }, 4864, { "PCM16", "PCM24", "PCM32" }, { 1, 2, 3 }, 0 },
        { {}, 0, { noEncoding }, { 99999 }, 99999 },
        { {}, 4864, { "RAW 32" }, { 99999 }, 99999 },
    };
    auto itemsOf = [] (juce::ComboBox& box, juce::StringArray& texts, std::vector<int>& ids)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            texts.add (box.getItemText (i));
            ids.push_back (box.getItemId (i));
        }
    };
    auto& device = makeDetail();
    Config screen;
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        node->changeIdentity ([&] (XDanteDeviceID& d)
        {
            d.availableSamplingRates = rates[i].values;
            d.samplingRate = rates[i].current;
            d.availableEncodings = encodings[i].values;
            d.encoding = encodings[i].current;
        });
        screen.XactivateScreen (&device, true);
        juce::StringArray texts;
        std::vector<int> ids;
        itemsOf (screen.samplingRateBox, texts, ids);
        EXPECT_EQ (texts, rates[i].items);
        EXPECT_EQ (ids, rates[i].ids);
        EXPECT_EQ (screen.samplingRateBox.getSelectedId(), rates[i].selected);
        texts.clear();
        ids.clear();
        itemsOf (screen.encodingBox, texts, ids);
        EXPECT_EQ (texts, encodings[i].items);
        EXPECT_EQ (ids, encodings[i].ids);
        EXPECT_EQ (screen.encodingBox.getSelectedId(), encodings[i].selected);
        // The first item goes out unless it is the placeholder.
        screen.samplingRateBox.setSelectedId (screen.samplingRateBox.getItemId (0), juce::sendNotificationSync);
        screen.encodingBox.setSelectedId (screen.encodingBox.getItemId (0), juce::sendNotificationSync);
    }
    // Two requests from each of the first two cases, in the order the boxes were set.
    EXPECT_EQ (node->device().requests, juce::StringArray ({ "rate 44100", "encoding 4864", "rate 44100", "encoding 16" }));
}

TEST_F (DanteConfigScreenTest, AChosenSamplingRateReachesTheNodeAndComesBackInItsReport)
{
    node->device().answers = true;
    node->changeIdentity ([] (XDanteDeviceID& d)
    {
        d.availableSamplingRates = { 44100, 48000, 96000 };
        d.samplingRate = 48000;
        d.availableEncodings = { 24, 32 };
        d.encoding = 24;
    });
    auto& device = makeDetail();
    Config screen;
    screen.XactivateScreen (&device, true);
    // Id 3 is 96000 in the rate box; id 2 is 32 in the encoding box.
    screen.samplingRateBox.setSelectedId (3, juce::sendNotificationSync);
    screen.encodingBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (node->device().requests, juce::StringArray ({ "rate 96000", "encoding 32" }));
    EXPECT_EQ (node->device().XgetDanteDeviceSRate(), 96000u);

    // Choosing the rate the node now reports sends nothing; the next activation selects it.
    screen.samplingRateBox.setSelectedId (3, juce::sendNotificationSync);
    // Still only the two earlier requests.
    EXPECT_EQ (node->device().requests.size(), 2);
    // Moves the box away without notifying, so the activation below must restore id 3 from the
    // node's report.
    screen.samplingRateBox.setSelectedId (1, juce::dontSendNotification);
    screen.XactivateScreen (&device, true);
    EXPECT_EQ (screen.samplingRateBox.getSelectedId(), 3);
    EXPECT_EQ (screen.encodingBox.getSelectedId(), 2);

    // The preferred-master choice goes out too, and follows the node's report.
    press (screen, screen.preferredMasterToggle);
    EXPECT_EQ (node->device().requests[2], "preferredMaster 1");
    EXPECT_TRUE (node->device().XgetDanteDeviceClockPreferredMaster());
    EXPECT_TRUE (screen.preferredMasterToggle.getToggleState());
}

TEST_F (DanteConfigScreenTest, ClockStatusTexts)
{
    struct Case
    {
        int interfaces, state0, state1, servo;
        juce::String first, second;
    };
    // In these cases the first text is "SYNC" when one of the first `interfaces` clock states is
    // 6, and otherwise the servo state name. The second text gives the primary and secondary names
    // with two interfaces, the primary name alone with one, and the servo name with none. With one
    // interface and states 2 and 6, it reads "Servo" because the second state is not counted.
    const Case cases[] = {
        { 2, 2, 6, 0, "SYNC", "Primary: Locked-A    Secondary: Locked-B" },
        { 2, 2, 2, 3, "Servo", "Primary: Locked-A    Secondary: Locked-B" },
        { 1, 2, 6, 0, "Servo", "Primary: Locked-A" },
        { 1, 6, 0, 0, "SYNC", "Primary: Locked-A" },
        { 0, 6, 6, 0, "Servo", "Servo" },
    };
    auto& device = makeDetail();
    Config screen;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.interfaces);
        node->setInterfaces (c.interfaces);
        node->device().clockStates[0] = c.state0;
        node->device().clockStates[1] = c.state1;
        node->device().clockStateNames[0] = "Locked-A";
        node->device().clockStateNames[1] = "Locked-B";
        node->device().servoStateName = "Servo";
        node->device().servoState = c.servo;
        screen.XactivateScreen (&device, true);
        EXPECT_EQ (screen.XclockStateText(), c.first);
        EXPECT_EQ (screen.XclockInterfaceText(), c.second);
    }
}

// ---- network screen ----

TEST_F (DanteNetworkScreenTest, ReturnInAnAddressFieldKeepsAParsedTextAndRestoresARefusedOne)
{
    struct Case
    {
        int n, f;
        juce::String typed;
        bool accepted;
        juce::String shown;
    };
    const Case cases[] = {
        { 0, 0, "192.168.1.30", true, "192.168.1.30" },
        { 0, 1, "255.255.0.0", true, "255.255.0.0" },
        { 1, 2, "10.0.0.254", true, "10.0.0.254" },
        { 0, 0, "192.168.1", false, "192.168.1.20" },
        { 0, 0, "192.168.1.256", false, "192.168.1.20" },
        { 0, 1, "abc", false, "255.255.255.0" },
        { 1, 0, "", false, "10.0.0.20" },
        { 1, 2, "10.0.0.-1", false, "10.0.0.1" },
        { 1, 1, ".0.0.0", false, "255.0.0.0" },
    };
    auto& device = makeDetail();
    Network screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (&device, true);
    // Change enters edit mode; Return then parses only the one field it was pressed in.
    press (screen, screen.changeButton);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        prompt.shown.clear();
        auto& editor = field (screen, c.n, c.f);
        editor.setText (c.typed, false);
        screen.textEditorReturnKeyPressed (editor);
        EXPECT_EQ (editor.getText(), c.shown);
        if (c.accepted)
            EXPECT_TRUE (prompt.shown.empty());
        else
        {
            ASSERT_EQ (prompt.shown.size(), 1u);
            EXPECT_EQ (prompt.shown[0].title, C_warningTitle);
            EXPECT_EQ (prompt.shown[0].message, C_invalidAddress);
        }
    }
    // Return never ends the edit and never sends a request.
    EXPECT_TRUE (screen.XisEditing());
    EXPECT_TRUE (node->device().requests.isEmpty());
}

TEST_F (DanteNetworkScreenTest, ApplyChecksBothInterfacesAndSendsOnlyWhatChanged)
{
    struct Entry
    {
        int n, f;
        juce::String text;
    };
    struct Case
    {
        const char* what;
        std::vector<Entry> typed;
        std::vector<bool> dhcp;   // per interface, when the toggles are switched
        juce::String warning;     // empty when accepted
        bool goesOn;              // the apply goes on after the warning
        juce::StringArray sent;
        bool informed;
    };
    // Each request carries all three values of its interface, with the untouched ones taken from
    // the device. In "both", interface 0 keeps its address and takes the new gateway, and
    // interface 1 takes the new address and keeps its mask and gateway.
    const Case cases[] = {
        { "nothing changed", {}, {}, {}, true, {}, false },
        { "interface 0", { { 0, 0, "192.168.1.30" } }, {}, {}, true, { "static 0 192.168.1.30 255.255.255.0 192.168.1.1" }, true },
        { "both", { { 0, 2, "192.168.1.254" }, { 1, 0, "10.1.2.3" } }, {}, {}, true,
          { "static 0 192.168.1.20 255.255.255.0 192.168.1.254", "static 1 10.1.2.3 255.0.0.0 10.0.0.1" }, true },
        { "dhcp on 1", {}, { false, true }, {}, true, { "dynamic 1" }, true },
        // DHCP skips the address checks.
        { "dhcp with zero address", { { 0, 0, "0.0.0.0" } }, { true, false }, {}, true, { "dynamic 0" }, true },
        { "zero gateway", { { 1, 2, "0.0.0.0" } }, {}, XLiteral::get (351), false, {}, false },
        { "gateway elsewhere", { { 0, 2, "192.168.2.1" } }, {}, XLiteral::get (352), false, {}, false },
        { "mask makes the gateway foreign", { { 1, 1, "255.255.255.0" }, { 1, 2, "10.0.1.1" } }, {}, XLiteral::get (352), false, {}, false },
        // A text that does not parse takes the device's value back; what was read before it is
        // sent, what comes after it keeps the device's values.
        { "unparsable second interface", { { 0, 0, "192.168.1.30" }, { 1, 1, "255.0.0" }, { 1, 2, "10.9.9.9" } }, {}, C_invalidAddress, true,
          { "static 0 192.168.1.30 255.255.255.0 192.168.1.1" }, true },
        { "unparsable first", { { 0, 0, "x" }, { 1, 0, "10.1.2.3" } }, {}, C_invalidAddress, true, {}, false },
    };
    auto& device = makeDetail();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Network screen;
        screen.setSize (576, 10);
        screen.XactivateScreen (&device, true);
        node->device().requests.clear();
        prompt.shown.clear();
        press (screen, screen.changeButton);
        for (const auto& e : c.typed)
            field (screen, e.n, e.f).setText (e.text, false);
        for (int n = 0; n < (int) c.dhcp.size(); ++n)
            if (c.dhcp[(size_t) n])
                press (screen, screen.dhcpToggles[n]);
        // Apply asks its question first, then checks the fields.
        press (screen, screen.applyButton);

        ASSERT_GE (prompt.shown.size(), 1u);
        // The question is always the first box, whatever the fields hold.
        EXPECT_EQ (prompt.shown[0].message, "Setting IP address for Dante Device :Stage-Box\nDo you want to proceed?");
        EXPECT_EQ (node->device().requests, c.sent);
        const size_t warnings = c.warning.isNotEmpty() ? 1u : 0u;
        if (warnings > 0)
        {
            ASSERT_GE (prompt.shown.size(), 2u);
            EXPECT_EQ (prompt.shown[1].icon, XUserPrompt::XICON_WARNING);
            EXPECT_EQ (prompt.shown[1].message, c.warning);
        }
        // The confirmation stops the statistics query, whether the fields pass or not.
        EXPECT_FALSE (node->proxy().interfaceStatisticsQuery.load());
        if (! c.goesOn)
        {
            // Refused: editing goes on.
            EXPECT_EQ (prompt.shown.size(), 2u);
            EXPECT_TRUE (screen.XisEditing());
            EXPECT_EQ (screen.applyButton.getParentComponent(), &screen);
        }
        else
        {
            // For example, "unparsable second interface" shows the question, the warning and the
            // success notice: three boxes.
            EXPECT_EQ (prompt.shown.size(), 1u + warnings + (c.informed ? 1u : 0u));
            if (c.informed)
            {
                EXPECT_TRUE (prompt.shown.back().message.startsWith ("Dante Network configuration successful!"));
            }
            EXPECT_FALSE (screen.XisEditing());
            EXPECT_EQ (screen.changeButton.getParentComponent(), &screen);
        }
    }
    // Literal 53 is the parse-failure text the cases above expect.
    EXPECT_EQ (XLiteral::get (53), C_invalidAddress);
}

// Cancel on the Apply question ends the edit: nothing is parsed or sent, the typed texts stay,
// and the statistics are still queried.
TEST_F (DanteNetworkScreenTest, CancellingTheApplyQuestionEndsTheEditAndKeepsTheStatisticsQuery)
{
    auto& device = makeDetail();
    Network screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (&device, true);
    ASSERT_TRUE (node->proxy().interfaceStatisticsQuery.load());
    press (screen, screen.changeButton);
    field (screen, 0, 0).setText ("192.168.1.99", false);
    // This text is never parsed when the question is cancelled, so no warning appears.
    field (screen, 1, 1).setText ("not an address", false);
    prompt.shown.clear();
    // The scripted answer for the Apply question is Cancel.
    prompt.okAnswer = false;
    press (screen, screen.applyButton);

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Please Select");
    EXPECT_EQ (prompt.shown[0].message, "Setting IP address for Dante Device :Stage-Box\nDo you want to proceed?");
    EXPECT_EQ (prompt.shown[0].okText, "Ok");
    EXPECT_EQ (prompt.shown[0].cancelText, "Cancel");
    EXPECT_TRUE (node->device().requests.isEmpty());
    EXPECT_TRUE (node->proxy().interfaceStatisticsQuery.load());
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_EQ (screen.changeButton.getParentComponent(), &screen);
    EXPECT_EQ (screen.applyButton.getParentComponent(), nullptr);
    EXPECT_EQ (screen.cancelButton.getParentComponent(), nullptr);
    EXPECT_FALSE (field (screen, 0, 0).isEnabled());
    EXPECT_FALSE (screen.dhcpToggles[0].isEnabled());
    EXPECT_EQ (field (screen, 0, 0).getText(), "192.168.1.99");
    EXPECT_EQ (field (screen, 1, 1).getText(), "not an address");
    // The device's values were not replaced by the typed ones.
    const auto ip = node->device().XgetDanteDeviceIp (0).value_or (XDeviceProxy::XAddress {});
    EXPECT_EQ (XUtility::XconvertIpAddressToString (ip.data()), "192.168.1.20");
}

// The boxes of Apply run modal loops, in which the node can leave the network: its physical
// device is removed from the manager and deleted. The apply then ends without touching it,
// without a report, with the edit over; a device that stays gets the whole apply.
TEST_F (DanteNetworkScreenTest, ADeviceRemovedWhileApplyShowsABoxEndsTheApply)
{
    struct Case
    {
        const char* what;
        bool whileAsked, whileWarned;   // when the device is removed
        juce::StringArray boxes;
    };
    const juce::String question = "Setting IP address for Dante Device :Stage-Box\nDo you want to proceed?";
    const juce::String reported = "Dante Network configuration successful!";
    // Interface 1's mask "255.0.0" does not parse, so a device that stays sees the question, the
    // warning and the success notice.
    const Case cases[] = {
        { "kept", false, false, { question, C_invalidAddress, reported } },
        { "removed while the question is open", true, false, { question } },
        { "removed while a field's warning is open", false, true, { question, C_invalidAddress } },
    };
    auto* devices = XPhysicalDeviceManager::XgetInstance();
    const auto id = (juce::int64) node->proxy().XgetDeviceID();
    // Removes the node's physical device only while the manager still has it, so calling it twice
    // is harmless.
    auto remove = [devices, id, this]
    {
        if (devices->XgetDevice (id) != nullptr)
            devices->XproxyRemovedHandler (&node->proxy());
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case adds the node to the manager again, because the previous case ended by
        // removing it.
        devices->XproxyAddedHandler (&node->proxy());
        auto* physical = devices->XgetDevice (id);
        ASSERT_NE (physical, nullptr);
        detail = dantetest::make<XDanteConnectionDetailDevice> (dantetest::C_detailID, physical);
        ASSERT_NE (detail, nullptr);
        Network screen;
        screen.setSize (576, 10);
        screen.XactivateScreen (detail.get(), true);
        ASSERT_EQ (screen.XgetInterfaceCount(), 2);
        ASSERT_TRUE (node->proxy().interfaceStatisticsQuery.load());

        press (screen, screen.changeButton);
        field (screen, 0, 0).setText ("192.168.1.30", false);
        field (screen, 1, 1).setText ("255.0.0", false);
        prompt.shown.clear();
        // These hooks run inside the box's modal wait: one while the question is open, the other
        // while a warning is shown.
        prompt.whileWaiting = c.whileAsked ? std::function<void()> (remove) : nullptr;
        prompt.whileNoticeShown = c.whileWarned ? std::function<void()> (remove) : nullptr;
        press (screen, screen.applyButton);
        prompt.whileWaiting = nullptr;
        prompt.whileNoticeShown = nullptr;

        juce::StringArray shown;
        for (const auto& box : prompt.shown)
            shown.add (box.message.startsWith (reported) ? reported : box.message);
        EXPECT_EQ (shown.joinIntoString (" | "), c.boxes.joinIntoString (" | "));
        const bool removed = c.whileAsked || c.whileWarned;
        EXPECT_EQ (devices->XgetDevice (id) == nullptr, removed);
        // The screen forgets a removed physical device rather than keeping its pointer.
        EXPECT_EQ (screen.XgetShownPhysicalDevice(), removed ? nullptr : physical);
        EXPECT_FALSE (screen.XisEditing());
        EXPECT_EQ (screen.changeButton.getParentComponent(), &screen);
        EXPECT_EQ (screen.applyButton.getParentComponent(), nullptr);
        EXPECT_EQ (screen.cancelButton.getParentComponent(), nullptr);
        EXPECT_FALSE (field (screen, 0, 0).isEnabled());
        // Removed before the question was answered: nothing of the apply reached the node.
        EXPECT_EQ (node->proxy().interfaceStatisticsQuery.load(), c.whileAsked);
        screen.XdeActivateScreen();
        // Also removes the device kept in the first case, so the next case starts by adding it
        // fresh.
        remove();
    }
}

// The field that does not parse shows the device's value again.
TEST_F (DanteNetworkScreenTest, AnUnparsableFieldInApplyShowsTheDevicesValueAgain)
{
    auto& device = makeDetail();
    Network screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (&device, true);
    press (screen, screen.changeButton);
    // 300 is out of the 0 to 255 range, so this mask fails when Apply parses it.
    field (screen, 0, 1).setText ("255.255.0.300", false);
    field (screen, 1, 0).setText ("10.7.7.7", false);
    press (screen, screen.applyButton);
    // The failed field shows the device's mask again. Nothing is sent, not even interface 1's
    // valid address typed after it, because the failing field comes first.
    EXPECT_EQ (field (screen, 0, 1).getText(), "255.255.255.0");
    EXPECT_TRUE (node->device().requests.isEmpty());
    EXPECT_FALSE (screen.XisEditing());
}

TEST_F (DanteNetworkScreenTest, BothInterfacesNetworkRecordsReachTheNodeAndComeBack)
{
    node->device().answers = true;
    auto& device = makeDetail();
    Network screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (&device, true);
    EXPECT_TRUE (node->proxy().interfaceStatisticsQuery.load());

    press (screen, screen.changeButton);
    screen.ipEditors[0].setText ("192.168.5.9", false);
    screen.maskEditors[0].setText ("255.255.0.0", false);
    screen.gatewayEditors[0].setText ("192.168.0.1", false);
    screen.ipEditors[1].setText ("172.16.0.9", false);
    screen.maskEditors[1].setText ("255.240.0.0", false);
    screen.gatewayEditors[1].setText ("172.16.0.1", false);
    press (screen, screen.applyButton);
    // One request per interface, in interface order, each with all three values.
    EXPECT_EQ (node->device().requests, juce::StringArray ({ "static 0 192.168.5.9 255.255.0.0 192.168.0.1",
                                                             "static 1 172.16.0.9 255.240.0.0 172.16.0.1" }));

    // The node's records now hold them, and a fresh screen shows them.
    auto address = [] (std::optional<XDeviceProxy::XAddress> a) { return XUtility::XconvertIpAddressToString (a.value_or (XDeviceProxy::XAddress {}).data()); };
    // The node's records now hold the applied values, and they are read back per interface.
    auto& physical = node->device();
    EXPECT_EQ (address (physical.XgetDanteDeviceIp (1)), "172.16.0.9");
    EXPECT_EQ (address (physical.XgetDanteDeviceSubnetMask (1)), "255.240.0.0");
    EXPECT_EQ (address (physical.XgetDanteDeviceGateway (0)), "192.168.0.1");
    Network fresh;
    fresh.XactivateScreen (&device, true);
    EXPECT_EQ (fresh.ipEditors[0].getText(), "192.168.5.9");
    EXPECT_EQ (fresh.gatewayEditors[1].getText(), "172.16.0.1");

    // Applying the same again sends nothing.
    physical.requests.clear();
    prompt.shown.clear();
    press (fresh, fresh.changeButton);
    press (fresh, fresh.applyButton);
    EXPECT_TRUE (physical.requests.isEmpty());
    // Only the question is shown: with nothing changed, no notice follows.
    EXPECT_EQ (prompt.shown.size(), 1u);

    // Deactivation stops the statistics query.
    fresh.XdeActivateScreen();
    screen.XdeActivateScreen();
    // Both screens were active, and the query is off once both are deactivated.
    EXPECT_FALSE (node->proxy().interfaceStatisticsQuery.load());
}

TEST_F (DanteNetworkScreenTest, OneInterfaceShowsOneColumnAndDhcpDisablesItsEditors)
{
    node->setInterfaces (1);
    auto& device = makeDetail();
    Network screen;
    screen.setSize (576, 10);
    screen.XactivateScreen (&device, true);
    // With one interface, only column 0 is added and the screen is 340 high.
    EXPECT_EQ (screen.getHeight(), 340);
    EXPECT_EQ (screen.ipEditors[0].getParentComponent(), &screen);
    EXPECT_EQ (screen.ipEditors[1].getParentComponent(), nullptr);
    EXPECT_EQ (screen.dhcpToggles[1].getParentComponent(), nullptr);
    // Outside edit mode the editors are disabled until Change is pressed.
    EXPECT_FALSE (screen.ipEditors[0].isEnabled());
    EXPECT_EQ (screen.ipEditors[0].getBounds(), juce::Rectangle<int> (195, 75, 150, 20));

    press (screen, screen.changeButton);
    EXPECT_TRUE (screen.ipEditors[0].isEnabled());
    // DHCP on disables that interface's address, mask and gateway editors and paints them in the
    // disabled colour.
    press (screen, screen.dhcpToggles[0]);
    EXPECT_FALSE (screen.ipEditors[0].isEnabled());
    EXPECT_FALSE (screen.gatewayEditors[0].isEnabled());
    EXPECT_EQ (screen.maskEditors[0].findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_fieldDisabledColour);
    // Cancel undoes the toggle along with the edit.
    press (screen, screen.cancelButton);
    EXPECT_FALSE (screen.dhcpToggles[0].getToggleState());
    EXPECT_FALSE (screen.XisEditing());

    // The error counters are reset on request.
    press (screen, screen.resetErrorsButton);
    EXPECT_EQ (node->device().requests, juce::StringArray ("clearErrors"));
}

TEST_F (DanteNetworkScreenTest, RateTexts)
{
    // Rates below 1000 are shown in Kbps; from 1000 up they are divided by 1000 and truncated, so
    // 1500 gives "1Mbps" and 123456 gives "123Mbps".
    const std::pair<int, const char*> cases[] = { { 1500, "1Mbps" }, { 999, "999Kbps" }, { 1000, "1Mbps" }, { 0, "0Kbps" }, { 123456, "123Mbps" } };
    for (const auto& [rate, text] : cases)
        EXPECT_EQ (Network::XrateText (rate), text) << rate;
}

// ---- channel screen ----

TEST_F (DanteChannelScreenTest, RowsFollowTheChannelCountsAndTheListsThatReachThem)
{
    struct Case
    {
        int receive, transmit;
        int height;
        bool muteAll;
    };
    // Rows = the larger of the two clamped counts, and height = rows × 23 + 115; 200 and 130 both
    // clamp to 128, giving 3059. Mute-all is shown only when there are transmit channels;
    // unmute-all is always shown.
    const Case cases[] = {
        { 8, 16, 16 * 23 + 115, true },
        { 0, 0, 115, false },
        { 3, 0, 3 * 23 + 115, false },
        { 200, 130, 128 * 23 + 115, true },
        { -4, 2, 2 * 23 + 115, true },
    };
    auto& device = makeDetail();
    auto& physical = node->device();
    Channel screen;
    screen.setSize (576, 10);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.receive) + " " + juce::String (c.transmit));
        node->setChannels (c.receive, c.transmit);
        screen.XactivateScreen (&device, true);
        // Counts are clamped into [0, 128], so -4 shows no receive rows.
        const int receive = juce::jlimit (0, 128, c.receive), transmit = juce::jlimit (0, 128, c.transmit);
        EXPECT_EQ (screen.XgetShownReceiveCount(), receive);
        EXPECT_EQ (screen.XgetShownTransmitCount(), transmit);
        EXPECT_EQ (screen.getHeight(), c.height);
        EXPECT_EQ (screen.muteAllButton.getParentComponent() != nullptr, c.muteAll);
        EXPECT_EQ (screen.unmuteAllButton.getParentComponent(), &screen);
        // Checks the first, second and last of the 128 possible rows.
        for (int i : { 0, 1, 127 })
        {
            EXPECT_EQ (screen.receiveNameBoxes[i].editor.getParentComponent() != nullptr, i < receive) << i;
            EXPECT_EQ (screen.muteButtons[i].getParentComponent() != nullptr, i < transmit) << i;
        }
    }

    // Names come from lists that reach every row; a short list changes nothing.
    node->setChannels (3, 2);
    physical.receiveNames = { "In-A", "In-B", "In-C" };
    physical.transmitNames = { "Out-A", "Out-B" };
    physical.transmitLabels = { "L", "R" };
    physical.transmitMutes = { true, false };
    screen.XactivateScreen (&device, true);
    EXPECT_EQ (screen.receiveNameBoxes[2].editor.getText(), "In-C");
    EXPECT_EQ (screen.transmitNameLabels[0].getText(), "Out-A");
    EXPECT_EQ (screen.transmitLabelBoxes[1].editor.getText(), "R");
    EXPECT_EQ (screen.muteButtons[0].getButtonText(), "UnMute");
    EXPECT_EQ (screen.muteButtons[1].getButtonText(), "Mute");
    // A list shorter than the channel count is ignored as a whole: row 0 keeps "In-A" and its mute
    // state.
    physical.receiveNames = { "Short" };
    physical.transmitMutes = { false };
    screen.XactivateScreen (&device, true);
    EXPECT_EQ (screen.receiveNameBoxes[0].editor.getText(), "In-A");
    EXPECT_EQ (screen.muteButtons[0].getButtonText(), "UnMute");
    EXPECT_EQ (screen.transmitLabelBoxes[0].editor.getText(), "L");

    // The layout of one transmit row and the buttons at 576 wide.
    EXPECT_EQ (screen.transmitNameLabels[1].getBounds(), juce::Rectangle<int> (230 + 90, 95 + 23, 92, 20));
    EXPECT_EQ (screen.transmitLabelBoxes[1].editor.getBounds(), juce::Rectangle<int> (230 + 92 + 100, 95 + 23, 92, 20));
    EXPECT_EQ (screen.muteButtons[1].getBounds(), juce::Rectangle<int> (516, 118, 40, 20));
    EXPECT_EQ (screen.receiveNameBoxes[0].editor.getBounds(), juce::Rectangle<int> (90, 95, 110, 20));
}

TEST_F (DanteChannelScreenTest, NotificationsUpdateTheirRowAndRefuseChannelsOutsideTheRows)
{
    struct Case
    {
        bool input;
        VelmarDanteConnectionChangeType type;
        int channel;
        juce::String receiveName, transmitName, label, mute;   // row 1 afterwards
        const char* logged;
    };
    // The _2 types act like their base types. RX_MUTE, RX_CONNECTION_2 and TX_ENABLED change no
    // row, and RX_NAME sent as an output notification is ignored. A channel of 128 or more, or
    // below 0, is logged with the handler name and the value.
    const Case cases[] = {
        { true, VELMAR_DANTE_RX_NAME, 1, "rx-new", "tx", "lab", "Mute", nullptr },
        { true, VELMAR_DANTE_RX_NAME_2, 1, "rx-new", "tx", "lab", "Mute", nullptr },
        { true, VELMAR_DANTE_RX_MUTE, 1, "rx", "tx", "lab", "Mute", nullptr },
        { true, VELMAR_DANTE_RX_CONNECTION_2, 1, "rx", "tx", "lab", "Mute", nullptr },
        { false, VELMAR_DANTE_TX_NAME, 1, "rx", "tx-new", "lab", "Mute", nullptr },
        { false, VELMAR_DANTE_TX_NAME_2, 1, "rx", "tx-new", "lab", "Mute", nullptr },
        { false, VELMAR_DANTE_TX_LABEL, 1, "rx", "tx", "lab-new", "Mute", nullptr },
        { false, VELMAR_DANTE_TX_LABEL_2, 1, "rx", "tx", "lab-new", "Mute", nullptr },
        { false, VELMAR_DANTE_TX_MUTE, 1, "rx", "tx", "lab", "UnMute", nullptr },
        { false, VELMAR_DANTE_TX_MUTE_2, 1, "rx", "tx", "lab", "UnMute", nullptr },
        { false, VELMAR_DANTE_TX_ENABLED, 1, "rx", "tx", "lab", "Mute", nullptr },
        { false, VELMAR_DANTE_RX_NAME, 1, "rx", "tx", "lab", "Mute", nullptr },
        { true, VELMAR_DANTE_RX_NAME, 128, "rx", "tx", "lab", "Mute",
          "XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler: channel number too large:128" },
        { false, VELMAR_DANTE_TX_LABEL, 500, "rx", "tx", "lab", "Mute",
          "XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler: channel number too large:500" },
        { true, VELMAR_DANTE_RX_NAME, -1, "rx", "tx", "lab", "Mute",
          "XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler: channel number negative:-1" },
        { false, VELMAR_DANTE_TX_MUTE, -7, "rx", "tx", "lab", "Mute",
          "XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler: channel number negative:-7" },
    };
    auto& device = makeDetail();
    auto& physical = node->device();
    node->setChannels (2, 2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.type) + " " + juce::String (c.channel));
        physical.receiveNames = { "rx0", "rx" };
        physical.transmitNames = { "tx0", "tx" };
        physical.transmitLabels = { "lab0", "lab" };
        physical.transmitMutes = { false, false };
        Channel screen;
        screen.XactivateScreen (&device, true);
        physical.receiveNames.set (1, "rx-new");
        physical.transmitNames.set (1, "tx-new");
        physical.transmitLabels.set (1, "lab-new");
        physical.transmitMutes.set (1, true);
        // The lists change after activation, so only the notification can bring row 1 its new
        // value.
        if (c.input)
            screen.XdanteConnectionInputModifiedHandler (c.type, &device, c.channel);
        else
            screen.XdanteConnectionOutputModifiedHandler (c.type, &device, c.channel);
        EXPECT_EQ (screen.receiveNameBoxes[1].editor.getText(), c.receiveName);
        EXPECT_EQ (screen.transmitNameLabels[1].getText(), c.transmitName);
        EXPECT_EQ (screen.transmitLabelBoxes[1].editor.getText(), c.label);
        EXPECT_EQ (screen.muteButtons[1].getButtonText(), c.mute);
        // Row 0 is never touched by a notification for row 1.
        EXPECT_EQ (screen.receiveNameBoxes[0].editor.getText(), "rx0");
        if (c.logged != nullptr)
        {
            EXPECT_EQ (countInLog (c.logged), 1);
        }
    }

    // The node's own reports reach the rows through the detail device.
    Channel screen;
    screen.XactivateScreen (&device, true);
    physical.transmitMutes.set (0, true);
    // The fixture's report passes through the detail device to the screen registered as its
    // connection listener.
    node->reportChannel (Node::TransmitMute, true, 0);
    EXPECT_EQ (screen.muteButtons[0].getButtonText(), "UnMute");

    // A device without physical device shows a mute notification as muted, names as empty.
    auto lone = dantetest::make<XDanteConnectionDetailDevice> (dantetest::C_detailID);
    // Row 1 already shows UnMute from the lists the last case left; channel 0's mute with no
    // physical device reads as muted.
    screen.XdanteConnectionOutputModifiedHandler (VELMAR_DANTE_TX_MUTE, lone.get(), 0);
    screen.XdanteConnectionInputModifiedHandler (VELMAR_DANTE_RX_NAME, lone.get(), 0);
    EXPECT_EQ (screen.muteButtons[1].getButtonText(), "UnMute");
    EXPECT_EQ (screen.muteButtons[0].getButtonText(), "UnMute");
    EXPECT_EQ (screen.receiveNameBoxes[0].editor.getText(), "");
    // Without a device nothing changes.
    screen.XdanteConnectionOutputModifiedHandler (VELMAR_DANTE_TX_LABEL, nullptr, 0);
    EXPECT_EQ (screen.transmitLabelBoxes[0].editor.getText(), "lab0");
}

TEST_F (DanteChannelScreenTest, EditsAndMutesGoToTheNodeAndShowWhenItReports)
{
    auto& device = makeDetail();
    auto& physical = node->device();
    // With answers on, each edit comes back as a report and updates the row it came from.
    physical.answers = true;
    node->setChannels (8, 3);
    physical.receiveNames = { "a", "b", "c", "d", "e", "f", "g", "h" };
    physical.transmitNames = { "o1", "o2", "o3" };
    physical.transmitLabels = { "", "", "" };
    physical.transmitMutes = { false, true, false };
    Channel screen;
    screen.XactivateScreen (&device, true);

    auto& box = screen.receiveNameBoxes[3];
    // setText with notification, then Return commits the box and sends its channel and text.
    box.editor.setText ("Vox", true);
    box.textEditorReturnKeyPressed (box.editor);
    auto& label = screen.transmitLabelBoxes[2];
    label.editor.setText ("Mon", true);
    label.textEditorReturnKeyPressed (label.editor);
    // Row 1 was muted, so the press sends 0, and the report turns the button back to "Mute".
    press (screen, screen.muteButtons[1]);
    EXPECT_EQ (physical.requests, juce::StringArray ({ "receiveName 3 Vox", "transmitLabel 2 Mon", "transmitMute 1 0" }));
    EXPECT_EQ (physical.receiveNames[3], "Vox");
    EXPECT_EQ (box.editor.getText(), "Vox");
    EXPECT_EQ (screen.muteButtons[1].getButtonText(), "Mute");

    physical.requests.clear();
    // Mute-all sends one request per transmit channel, in channel order.
    press (screen, screen.muteAllButton);
    EXPECT_EQ (physical.requests, juce::StringArray ({ "transmitMute 0 1", "transmitMute 1 1", "transmitMute 2 1" }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (screen.muteButtons[i].getButtonText(), "UnMute") << i;
    physical.requests.clear();
    press (screen, screen.unmuteAllButton);
    // Unmute-all likewise sends one request per transmit channel: three here.
    EXPECT_EQ (physical.requests.size(), 3);

    // An ID outside the boxes is logged; with no transmit channel unmute-all sends nothing.
    juce::var text ("x");
    // Receive box 127 uses 1128, so 1129 lies beyond every box and is only logged.
    screen.XpropertyDataChangedHandler (1129, text);
    EXPECT_EQ (countInLog ("XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:1129"), 1);
    // Zero transmit channels leave unmute-all with nothing to send.
    node->setChannels (8, 0);
    screen.XactivateScreen (&device, true);
    physical.requests.clear();
    press (screen, screen.unmuteAllButton);
    EXPECT_TRUE (physical.requests.isEmpty());
}

} // namespace xdantedevicesetupscreenstest
