/*
 * Tests for the device setup dialog's general screen, run against locally built Kalimbre and Dante
 * proxies and, through the shared fixtures, against simulated devices. The local fixture only sets
 * up the GUI constants, while the older-device and newer-DSP fixtures supply the proxy, device,
 * simulator, prompt queue and sent-record counters the other tests use. Each test activates a
 * screen on a device and drives it by calling its button and key handlers directly. Prompts are
 * answered from queued answers, and the test then checks the prompts shown, the records the
 * simulator received and the state of the screen's components. Each fixture that owns a screen
 * deactivates it before its base teardown runs.
 */
#include "dialogs/DeviceSetupScreenTestSupport.h"
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "live/XDantePhysicalDevice.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "dialogs/XDeviceSetupDialog.h"
#include "gui/look/XLookAndFeel.h"
#include "support/XTestPictures.h"

namespace xdevicesetupgeneralscreentest
{

using namespace setupscreentest;

namespace
{
    using Screen = XDeviceSetupGeneralScreen;

    // Builds an initialized Kalimbre proxy whose identity is named "Box". The two passwords let a
    // case say whether the device has a password and whether it is also known locally, and a null
    // definition gives a proxy with no cached model definition.
    XKalimbreDeviceProxy::Ptr localProxy (const XOrvaneDeviceDefinition* definition, const juce::String& password,
                                          const juce::String& localPassword, bool online)
    {
        auto* identity = new XKalimbreDeviceID();
        identity->name = "Box";
        identity->devicePassword = password;
        identity->localPassword = localPassword;
        XKalimbreDeviceProxy::Ptr proxy (new XKalimbreDeviceProxy (identity));
        proxy->objectID = 300001;
        proxy->XobjectInitialize();
        proxy->XsetDeviceDefinitionCache (definition);
        proxy->XsetProxyOnlineStatus (online);
        return proxy;
    }

    // Encodes the shown sections as one character per section in index order, so "111001" means
    // the first three sections and the last one are shown.
    juce::String sectionsOf (const Screen& screen)
    {
        juce::String text;
        for (int s = 0; s < Screen::C_numSections; ++s)
            text << (screen.XisSectionShown (s) ? "1" : "0");
        return text;
    }

    struct GeneralScreenLocalTest : ::testing::Test
    {
        // Only the GUI constants are set up here, because each test builds its own proxies and
        // devices.
        void SetUp() override { XGUIConstant::XinitializeConstant(); }
        void TearDown() override { XGUIConstant::XreleaseConstant(); }
    };

    struct GeneralScreenTest : OlderDeviceScreenTest
    {
        void SetUp() override
        {
            OlderDeviceScreenTest::SetUp();
            // The width is fixed and the height left at 10, because activation sets the height
            // from the shown sections.
            screen.setSize (576, 10);
        }
        void TearDown() override
        {
            screen.XdeActivateScreen();
            OlderDeviceScreenTest::TearDown();
        }
        void setDevicePassword (const juce::String& password)
        {
            // Changes only the password the device reports in its identity; the locally known
            // password is left as it is.
            proxy->XwithDeviceID ([&] (XDeviceID* d) { dynamic_cast<XKalimbreDeviceID*> (d)->devicePassword = password; return 0; });
        }
        Screen screen;
    };
}

TEST_F (GeneralScreenLocalTest, SectionsButtonsAndHeightAreSettledAtActivation)
{
    auto definition = fullDefinition();
    // A copy of the full definition with password setting turned off models a device without
    // security.
    auto noSecurity = fullDefinition();
    noSecurity->setPassword = false;
    struct Case
    {
        const char* name;
        const XOrvaneDeviceDefinition* definition;
        juce::String password, localPassword;
        bool online;
        const char* sections;   // name, identity, security, backup, diagnostic, reset
        int height;
        bool modify, changePassword, clearPassword, reset;
        const char* passwordText;
    };
    // Height grows by 65 for each shown section: two sections give 190, three give 255 and four
    // give 320. Off line, every button checked here is disabled. A password the device has but
    // this side lacks hides the reset section and disables Modify and reset.
    const Case cases[] = {
        { "on line, no password", definition.get(), "", "", true, "111001", 320, true, true, false, true, "Add Password" },
        { "off line", definition.get(), "", "", false, "111001", 320, false, false, false, false, "Add Password" },
        { "password known here", definition.get(), "PW", "PW", true, "111001", 320, true, true, true, true, "Change Password" },
        { "password not known here", definition.get(), "PW", "", true, "111000", 255, false, true, true, false, "Change Password" },
        { "model without password", noSecurity.get(), "", "", true, "110001", 255, true, false, false, true, "Add Password" },
        { "no definition", nullptr, "", "", true, "110000", 190, true, false, false, false, "Add Password" },
    };
    Screen screen;
    screen.setSize (576, 10);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets its own proxy and device, but the screen is shared and is deactivated at
        // the end of every pass.
        auto proxy = localProxy (c.definition, c.password, c.localPassword, c.online);
        XKalimbrePhysicalDevice device (proxy.get());
        device.XobjectInitialize();
        screen.XactivateScreen (&device);
        EXPECT_EQ (sectionsOf (screen), c.sections);
        EXPECT_EQ (screen.getHeight(), c.height);
        // The name comes from the identity, but the editor stays disabled until Modify starts an
        // edit.
        EXPECT_EQ (screen.nameEditor.getText(), "Box");
        EXPECT_FALSE (screen.nameEditor.isEnabled());
        EXPECT_EQ (screen.modifyButton.isEnabled(), c.modify);
        // Outside an edit, Modify is on the screen and Cancel is not attached to it.
        EXPECT_EQ (screen.modifyButton.getParentComponent(), &screen);
        EXPECT_EQ (screen.cancelButton.getParentComponent(), nullptr);
        // The password buttons are checked only when the security section is shown; otherwise the
        // password button must not be attached at all.
        if (screen.XisSectionShown (Screen::C_sectionSecurity))
        {
            EXPECT_EQ (screen.passwordButton.getButtonText(), c.passwordText);
            EXPECT_EQ (screen.passwordButton.isEnabled(), c.changePassword);
            EXPECT_EQ (screen.clearPasswordButton.isEnabled(), c.clearPassword);
        }
        else
        {
            EXPECT_EQ (screen.passwordButton.getParentComponent(), nullptr);
        }
        // The reset button is attached exactly when its section is shown, and the backup button is
        // never attached for these Kalimbre devices.
        EXPECT_EQ (screen.resetButton.getParentComponent() != nullptr, screen.XisSectionShown (Screen::C_sectionReset));
        EXPECT_EQ (screen.resetButton.isEnabled(), c.reset);
        EXPECT_EQ (screen.backupButton.getParentComponent(), nullptr);
        screen.XdeActivateScreen();
    }

    // A Dante node shows its name and identity only, and cannot be renamed.
    XDanteDeviceProxy::Ptr dante (new XDanteDeviceProxy (new XDanteDeviceID()));
    dante->objectID = 300006;
    dante->XobjectInitialize();
    dante->XsetProxyOnlineStatus (true);
    XDantePhysicalDevice node (dante.get());
    node.XobjectInitialize();
    screen.XactivateScreen (&node);
    // The Dante node shows only name and identity, and at 190 it is the same height as the
    // no-definition case.
    EXPECT_EQ (sectionsOf (screen), "110000");
    EXPECT_EQ (screen.getHeight(), 190);
    EXPECT_FALSE (screen.modifyButton.isEnabled());
    screen.XdeActivateScreen();
    // As a proxy manager letting go: an online proxy holds itself while on the network tick.
    dante->XdetachFromTimer();
}

TEST_F (GeneralScreenTest, RenameSendsTheTypedNameAndRefusesBlankSameAndTakenNames)
{
    // Another known device already carries "Taken".
    auto* otherIdentity = new XKalimbreDeviceID();
    otherIdentity->name = "Taken";
    otherIdentity->deviceID = 0x0200AA000001ull;
    // The other device is a Kalimbre mini proxy registered with the device manager, so the name
    // check sees "Taken" as in use.
    XKalimbreDeviceProxy::Ptr other (new XKalimbreMiniDeviceProxy (otherIdentity));
    other->objectID = 300003;
    other->XobjectInitialize();
    other->XsetDeviceDefinitionCache (definition.get());
    XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (other.get());
    // Guards the premise: if the manager did not count the name as taken, the last refused case
    // would check nothing.
    ASSERT_FALSE (XPhysicalDeviceManager::XgetInstance()->XcheckAvailableDeviceName ("Taken"));

    screen.XactivateScreen (device.get());
    const auto oldName = proxy->XgetDeviceName();
    ASSERT_TRUE (oldName.isNotEmpty());

    struct Case { juce::String typed; int warning; };
    // Blank text (including whitespace only), the current name and a taken name each give their
    // own warning literal.
    const Case refused[] = { { " \t \n", 51 }, { "", 51 }, { oldName, 101 }, { "Taken", 52 } };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.typed);
        prompt.shown.clear();
        // Each pass starts an edit with Modify, which relabels the button Apply and attaches
        // Cancel.
        screen.buttonClicked (&screen.modifyButton);
        ASSERT_TRUE (screen.XisEditingName());
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Apply");
        EXPECT_EQ (screen.cancelButton.getParentComponent(), &screen);
        screen.nameEditor.setText (c.typed, false);
        // Return acts as Apply. A refusal ends the edit and puts the device's name back in the
        // disabled editor.
        screen.textEditorReturnKeyPressed (screen.nameEditor);
        EXPECT_EQ (messages (prompt), juce::StringArray (XLiteral::get (c.warning)));
        EXPECT_FALSE (screen.XisEditingName());
        EXPECT_EQ (screen.nameEditor.getText(), oldName);
        EXPECT_FALSE (screen.nameEditor.isEnabled());
        EXPECT_EQ (screen.modifyButton.getButtonText(), "Modify");
        EXPECT_EQ (screen.cancelButton.getParentComponent(), nullptr);
    }

    // "No" to the question sends nothing; Escape abandons an edit.
    prompt.okAnswers = { false };
    // Modify starts the edit, and the second click applies it. The queued No to the question
    // leaves the old name in place.
    screen.buttonClicked (&screen.modifyButton);
    screen.nameEditor.setText ("Stage Left", false);
    screen.buttonClicked (&screen.modifyButton);
    EXPECT_EQ (screen.nameEditor.getText(), oldName);
    screen.buttonClicked (&screen.modifyButton);
    screen.nameEditor.setText ("Stage Left", false);
    screen.textEditorEscapeKeyPressed (screen.nameEditor);
    EXPECT_EQ (screen.nameEditor.getText(), oldName);
    // Neither the refused names, the No nor the Escape sent anything under command 11.
    EXPECT_EQ (sent (11), 0u);

    prompt.shown.clear();
    // This time the question is accepted, so exactly two prompts appear: the question quoting the
    // new name, then literal 49. The simulator is polled for up to 10 seconds until it carries the
    // name.
    screen.buttonClicked (&screen.modifyButton);
    screen.nameEditor.setText ("Stage Left", false);
    screen.textEditorReturnKeyPressed (screen.nameEditor);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[0].message, XLiteral::get (103) + "\"Stage Left\"" + XLiteral::get (36));
    EXPECT_EQ (prompt.shown[0].okText, "Yes");
    EXPECT_EQ (prompt.shown[1].message, XLiteral::get (49));
    EXPECT_EQ (screen.nameEditor.getText(), "Stage Left");
    ASSERT_TRUE (simulator->waitFor ([] (const XKalimbreDeviceSimulator& s) { return s.getName() == "Stage Left"; }, 10000));
    // Unregistering the other proxy keeps it out of the device manager for later tests.
    XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (other.get());
}

TEST_F (GeneralScreenTest, PasswordsAreAskedMaskedSentInUpperCaseAndNeverLogged)
{
    // The device reports a password and the proxy logs in with it, so the password is known
    // locally and the button reads Change Password.
    setDevicePassword ("KALPASS1");
    proxy->XloginToDevice ("KALPASS1", true);
    screen.XactivateScreen (device.get());
    ASSERT_TRUE (screen.XisSectionShown (Screen::C_sectionSecurity));
    EXPECT_EQ (screen.passwordButton.getButtonText(), "Change Password");

    struct Case { const char* name; std::vector<std::optional<juce::String>> answers; std::vector<int> messages; };
    // Each refused case stops at a different step: a wrong current password, a cancelled current
    // password, two differing new entries, or a cancelled confirmation. The expected messages list
    // the prompts shown up to that point.
    const Case refused[] = {
        { "wrong current password", { juce::String ("nope") }, { 40, 47 } },
        { "cancelled current password", { std::nullopt }, { 40 } },
        { "entries differ", { juce::String ("kalpass1"), juce::String ("abc"), juce::String ("abd") }, { 40, 41, 42, 46 } },
        { "new password cancelled", { juce::String ("kalpass1"), juce::String ("abc"), std::nullopt }, { 40, 41, 42 } },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        prompt.shown.clear();
        // Text prompts take their answers in order, and std::nullopt stands for a cancelled
        // prompt.
        prompt.textAnswers.assign (c.answers.begin(), c.answers.end());
        screen.buttonClicked (&screen.passwordButton);
        juce::StringArray expected;
        for (int m : c.messages)
            expected.add (XLiteral::get (m));
        EXPECT_EQ (messages (prompt), expected);
        // Every question prompt, unlike the result messages, must be masked and carry the button's
        // title.
        for (auto& s : prompt.shown)
            if (s.icon == XUserPrompt::XICON_QUESTION)
            {
                EXPECT_TRUE (s.masked);
                EXPECT_EQ (s.title, "Change Password");
            }
    }
    // None of the refused attempts sent anything under command 3.
    EXPECT_EQ (sent (3), 0u);

    // The current password typed in lower case; the new one sent in upper case.
    prompt.shown.clear();
    // The current password matches ignoring case, and the confirmation "NEW2pw" is accepted
    // against "new2pw", so the two new entries are also compared ignoring case. The simulator must
    // end with "NEW2PW".
    prompt.textAnswers = { juce::String ("kalpass1"), juce::String ("new2pw"), juce::String ("NEW2pw") };
    screen.buttonClicked (&screen.passwordButton);
    EXPECT_EQ (messages (prompt), literals ({ 40, 41, 42, 43 }));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (prompt.shown[(size_t) i].masked);
    ASSERT_TRUE (simulator->waitFor ([] (const XKalimbreDeviceSimulator& s) { return s.getPassword() == "NEW2PW"; }, 10000));
    // The locally known password follows the change.
    EXPECT_EQ (proxy->XgetDeviceLocalPassword(), "NEW2PW");

    // Clearing asks for the current password (the device reports the new one), then Yes/No.
    setDevicePassword ("NEW2PW");
    screen.XactivateScreen (device.get());
    prompt.shown.clear();
    prompt.textAnswers = { juce::String ("new2pw") };
    // The current password passes, but the Yes/No question is answered No, so command 3 still
    // counts only the change made above.
    prompt.okAnswers = { false };
    screen.buttonClicked (&screen.clearPasswordButton);
    EXPECT_EQ (messages (prompt), literals ({ 40, 48 }));
    EXPECT_EQ (sent (3), 1u);
    prompt.shown.clear();
    // With the queued No used up, the clear goes through: a third message follows and a second
    // command-3 record arrives. Both the simulator's password and the local password end up empty.
    prompt.textAnswers = { juce::String ("NEW2PW") };
    screen.buttonClicked (&screen.clearPasswordButton);
    EXPECT_EQ (messages (prompt), literals ({ 40, 48, 45 }));
    EXPECT_EQ (prompt.shown[1].okText, "Yes");
    ASSERT_TRUE (waitSent (3, 2));
    EXPECT_EQ (simulator->getPassword(), "");
    EXPECT_EQ (proxy->XgetDeviceLocalPassword(), "");

    // None of the typed or stored passwords may appear in the log, in either case.
    for (const char* secret : { "KALPASS1", "NEW2PW", "new2pw", "kalpass1" })
        EXPECT_FALSE (readLog().containsIgnoreCase (secret)) << secret;
}

TEST_F (GeneralScreenTest, RemoteResetAsksWithTheNameAndSendsOnlyOnOk)
{
    screen.XactivateScreen (device.get());
    // The first reset question is answered No and sends nothing under command 1; the second is
    // answered OK.
    prompt.okAnswers = { false, true };
    screen.buttonClicked (&screen.resetButton);
    EXPECT_EQ (sent (1), 0u);
    screen.buttonClicked (&screen.resetButton);
    ASSERT_EQ (prompt.shown.size(), 2u);
    // The question puts the device's name between two literals, much as the rename question quotes
    // the new name.
    EXPECT_EQ (prompt.shown[1].message, XLiteral::get (31) + proxy->XgetDeviceName() + XLiteral::get (36));
    EXPECT_EQ (prompt.shown[1].title, "Please Select");
    EXPECT_TRUE (waitSent (1));
}

namespace
{
    // Runs the general screen against a newer DSP device, which the files test needs for its
    // diagnostic report and project backup.
    struct GeneralScreenFilesTest : NewerDSPScreenTest
    {
        void TearDown() override
        {
            screen.XdeActivateScreen();
            NewerDSPScreenTest::TearDown();
        }
        Screen screen;
    };
}

TEST_F (GeneralScreenFilesTest, BackupAndDiagnosticFilesArriveByteIdentical)
{
    // Each block is 3000 bytes. The report is all "R", while the backup cycles through byte values
    // as i times 7 wrapping at 256 (i = 37 gives 259, stored as 3), so a reordered or truncated
    // copy fails the comparison.
    juce::MemoryBlock report, backup;
    for (int i = 0; i < 3000; ++i)
    {
        report.append ("R", 1);
        const auto b = (juce::uint8) (i * 7);
        backup.append (&b, 1);
    }
    // The simulator serves these blocks under the proxy's own file names.
    simulator->setFile (XOrvaneDSPDeviceProxy::C_diagnosticFileName, report);
    simulator->setFile (XOrvaneDSPDeviceProxy::C_projectBackupFileName, backup);
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    screen.setSize (576, 10);
    screen.XactivateScreen (device.get());

    struct Case { juce::Button* button; juce::String local; juce::MemoryBlock expected; int question; const char* title; const char* pattern; };
    const Case cases[] = {
        { &screen.diagnosticButton, "report.txt", report, 354, "Select the file to save the diagnostic report.", "*" },
        { &screen.backupButton, "backup.pjxml", backup, 385, "Select the file to save the project backup file.", "*.pjxml" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.local);
        const auto target = home.getChildFile (c.local);
        // Cancelled at the question, then at the chooser: nothing is asked of the device.
        prompt.okAnswers = { false, true };
        // The first click meets the No. The second gets past the question, but the chooser returns
        // an empty file, which counts as cancelled.
        prompt.fileAnswers = { juce::File() };
        screen.buttonClicked (c.button);
        screen.buttonClicked (c.button);
        EXPECT_FALSE (target.exists());
        prompt.shown.clear();
        prompt.fileAnswers = { target };
        screen.buttonClicked (c.button);
        // A full run shows two prompts: this file's question literal, then the file chooser with
        // its title.
        ASSERT_EQ (prompt.shown.size(), 2u);
        EXPECT_EQ (prompt.shown[0].message, XLiteral::get (c.question));
        EXPECT_EQ (prompt.shown[1].title, c.title);
        // The copy arrives asynchronously, so the message loop is pumped until the file reaches
        // the expected size or 20 seconds pass; only then are the contents compared.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return target.getSize() == (juce::int64) c.expected.getSize(); }, 20000));
        juce::MemoryBlock got;
        ASSERT_TRUE (target.loadFileAsData (got));
        EXPECT_EQ (got, c.expected);
    }
}

TEST_F (GeneralScreenLocalTest, ScreenshotsOfTheTabsWithDevices)
{
    // Writes four pictures of the setup dialog's tabs: three for a Kalimbre device filled with
    // network settings and one for an Orvane DSP with resource figures.
    auto definition = fullDefinition();
    auto older = localProxy (definition.get(), "PW", "PW", true);
    // Fills in the identity fields the network tab shows: MAC, address, mask, model name, time
    // zone and the DHCP flag.
    older->XwithDeviceID ([] (XDeviceID* d)
    {
        auto* k = dynamic_cast<XKalimbreDeviceID*> (d);
        const juce::uint8 mac[6] { 0x02, 0x00, 0x0B, 0x4D, 0x00, 0x02 }, ip[4] { 10, 1, 2, 3 }, mask[4] { 255, 255, 255, 0 };
        std::memcpy (k->mac, mac, 6);
        std::memcpy (k->ip, ip, 4);
        std::memcpy (k->subnetMask, mask, 4);
        k->modelName = "KALIMBRE_IO_BOX";
        k->timeZone = "PST+08:00:00PDT+07:00:00";
        k->dhcp = 0;
        return 0;
    });
    XKalimbrePhysicalDevice device (older.get());
    device.XobjectInitialize();
    XOrvaneDSPDeviceProxy::Ptr dsp (new XOrvaneDSPDeviceProxy (new XOrvaneDeviceID()));
    dsp->objectID = 320008;
    dsp->XobjectInitialize();
    dsp->XwithDeviceID ([] (XDeviceID* d)
    {
        auto* o = dynamic_cast<XOrvaneDeviceID*> (d);
        o->name = "Rack DSP";
        // Each resource reads 1000 times its index plus one, except the CPU temperature, which is
        // set to 41.
        for (int i = 0; i < XOrvaneDeviceID::RESOURCE_COUNT; ++i)
            o->resourceUsage[i] = 1000 * (i + 1);
        o->resourceUsage[XOrvaneDeviceID::RESOURCE_CPU_TEMPERATURE] = 41;
        return 0;
    });
    XOrvaneDSPPhysicalDevice processor (dsp.get());
    processor.XobjectInitialize();

    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    // Tab 3 is taken once with the DSP and once with the Kalimbre device, so the resource tab is
    // pictured for both kinds.
    const std::tuple<XPhysicalDevice*, int, const char*> shots[] {
        { &device, 0, "device-setup-general.png" },
        { &device, 1, "device-setup-network.png" },
        { &processor, 3, "device-setup-resource.png" },
        { &device, 3, "device-setup-resource-other.png" },
    };
    for (auto& [shown, tab, name] : shots)
    {
        SCOPED_TRACE (name);
        dialog->setCurrentTabIndex (tab);
        dialog->XsetPhysicalDevice (shown);
        // Posted messages are delivered so the tab shows the device before the snapshot is taken.
        XdeliverPostedMessages();
        const auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", name));
    }
    // Done closes the dialog, and the look and feel is reset before the singleton is deleted.
    dialog->buttonClicked (&dialog->doneButton);
    dialog->setLookAndFeel (nullptr);
    XDeviceSetupDialog::XdeleteInstance();
}

} // namespace xdevicesetupgeneralscreentest
