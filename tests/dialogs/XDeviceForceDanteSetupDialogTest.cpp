/*
 * Tests the forced-Dante setup dialog, a tabbed singleton whose fifth tab is a Dante network
 * screen, and tests that screen against a simulated device. The dialog tests check that only the
 * current tab's screen is attached to the physical device. They also check that Done, or the
 * device's destruction, leaves no screen attached and no status listener behind. The screen tests
 * activate the screen on a discovered proxy, switch it into editing with Change, type into the
 * three address editors and press Return, Apply or Cancel. They then check the prompts, whether an
 * ethernet setup command reached the simulator, the record it stores, and the values read back
 * after the next device report.
 */
#include <gtest/gtest.h>
#include "live/KalimbreProxyTestSupport.h"
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XTestPictures.h"
#include "dialogs/XDeviceForceDanteSetupDialog.h"
#include "dialogs/XDeviceSetupForceDanteNetworkScreen.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "ids/XKalimbreDeviceID.h"
#include "localisation/XTextTables.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "foundation/XUtility.h"

namespace xdeviceforcedantesetupdialogtest
{

using namespace livetest;

namespace
{
    using Dialog = XDeviceForceDanteSetupDialog;
    using Screen = XDeviceSetupForceDanteNetworkScreen;
    using Sim = XKalimbreDeviceSimulator;

    // A physical device on a proxy that is not on the network; it shows who listens to it.
    class WatchedDevice : public XKalimbrePhysicalDevice
    {
    public:
        // The proxy comes from a fresh identity and is not discovered. numStatusListeners lets
        // tests check that every screen stopped listening to the device.
        WatchedDevice() : XKalimbrePhysicalDevice (new XKalimbreDeviceProxy (new XKalimbreDeviceID())) {}
        int numStatusListeners() const { return statusListeners.size(); }
    };

    // Lists the tab indices whose screen holds this device; a null device gives an empty list.
    std::vector<int> attachedTabs (const XPhysicalDevice* device)
    {
        std::vector<int> tabs;
        for (int i = 0; i < Dialog::C_numScreens; ++i)
            if (device != nullptr && Dialog::XgetScreen (i)->XgetPhysicalDevice() == device)
                tabs.push_back (i);
        return tabs;
    }

    juce::DialogWindow* windowOf (Dialog* dialog) { return dialog->findParentComponentOfClass<juce::DialogWindow>(); }

    // The window is gone once the dialog has no parent; waits at most 5000 ms.
    bool waitForWindowGone (Dialog* dialog)
    {
        return XpumpMessageLoopUntil ([dialog] { return dialog->getParentComponent() == nullptr; }, 5000);
    }

    // The window appears only through the message loop, so the loop is pumped until the dialog
    // sits in one.
    void open (XPhysicalDevice* device)
    {
        Dialog::XopenDialog (device);
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return windowOf (Dialog::C_Singleton) != nullptr; }, 5000));
    }

    struct ForceDanteDialogTest : ::testing::Test
    {
        void SetUp() override
        {
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
        }
        void TearDown() override
        {
            // A window the test left open is closed, and waited for, before the instance is
            // deleted.
            if (Dialog::C_Singleton != nullptr)
                if (auto* window = windowOf (Dialog::C_Singleton))
                {
                    window->exitModalState (0);
                    waitForWindowGone (Dialog::C_Singleton);
                }
            Dialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }
    };

    // Dotted text of the four address bytes starting at a.
    juce::String text (const juce::uint8* a) { return XUtility::XconvertIpAddressToString (a); }
}

TEST_F (ForceDanteDialogTest, IsBuiltOnceWithTheDeviceTabsAndTheDanteNetworkTab)
{
    auto* dialog = Dialog::XgetInstance();
    // A later call returns the same instance.
    ASSERT_EQ (dialog, Dialog::XgetInstance());
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600, 460));
    // Four device screens come before the Dante network tab at index 4.
    EXPECT_EQ (dialog->getTabNames(), juce::StringArray ({ "General", "Network", "Device Option Configuration", "Resource Usage",
                                                           "Dante Network Setup" }));
    ASSERT_NE (Dialog::C_danteNetworkScreen, nullptr);
    EXPECT_EQ (Dialog::XgetScreen (4), Dialog::C_danteNetworkScreen);
    // Tab 4's content is the scroll view, not the screen itself, so the screen can be wider than
    // the tab.
    EXPECT_EQ (dialog->getTabContentComponent (4), Dialog::C_danteNetworkScroll);
    EXPECT_EQ (Dialog::C_danteNetworkScroll->getViewedComponent(), Dialog::C_danteNetworkScreen);
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (263, 416, 70, 30));
    // A new Dante network screen: nothing but its notice, its group 70 from the top.
    EXPECT_EQ (Dialog::C_danteNetworkScreen->XgetGroupTop(), 70);
    EXPECT_EQ (Dialog::C_danteNetworkScreen->getNumChildComponents(), 0);

    // At 450 wide, the scroll view is 446 while the screen stays 480.
    dialog->setSize (450, 300);
    EXPECT_EQ (Dialog::C_danteNetworkScroll->getWidth(), 446);
    EXPECT_EQ (Dialog::C_danteNetworkScreen->getWidth(), 480);

    // Deleting the instance also clears both static pointers.
    Dialog::XdeleteInstance();
    EXPECT_EQ (Dialog::C_danteNetworkScreen, nullptr);
    EXPECT_EQ (Dialog::C_danteNetworkScroll, nullptr);
}

TEST_F (ForceDanteDialogTest, EveryTabAttachesOnlyItsScreenAndDoneLeavesNoListener)
{
    // Two devices that count their listeners; the dialog is put on tab 0 before opening.
    WatchedDevice a, b;
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (0);
    open (&a);
    // Every switch, including returns to tabs 0 and 4, leaves only the current tab's screen
    // attached.
    for (int tab : { 1, 2, 3, 4, 0, 4 })
    {
        SCOPED_TRACE (tab);
        dialog->setCurrentTabIndex (tab);
        EXPECT_EQ (dialog->XgetScreenIndex(), tab);
        EXPECT_EQ (attachedTabs (&a), std::vector<int> { tab });
    }
    // Another device right after: the shown screen moves to it.
    dialog->XsetPhysicalDevice (&b);
    // Moving to b detaches a completely, so no status listener remains on it.
    EXPECT_EQ (a.numStatusListeners(), 0);
    EXPECT_EQ (attachedTabs (&b), std::vector<int> { 4 });

    // Done closes the window and detaches everything. b keeps no listener, the dialog holds no
    // device, and the screen index is -1. A later tab switch attaches nothing.
    dialog->doneButton.triggerClick();
    ASSERT_TRUE (waitForWindowGone (dialog));
    EXPECT_EQ (b.numStatusListeners(), 0);
    EXPECT_TRUE (attachedTabs (&b).empty());
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    dialog->setCurrentTabIndex (1);
    EXPECT_TRUE (attachedTabs (&b).empty());
}

TEST_F (ForceDanteDialogTest, ADeviceDestroyedWhileShownIsForgotten)
{
    auto a = std::make_unique<WatchedDevice>();
    auto* dialog = Dialog::XgetInstance();
    dialog->setCurrentTabIndex (4);
    open (a.get());
    ASSERT_EQ (attachedTabs (a.get()), std::vector<int> { 4 });
    // Destroying the shown device makes the screen and dialog drop their pointers, and the later
    // tab switch does not reattach it.
    a.reset();
    EXPECT_EQ (Dialog::C_danteNetworkScreen->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog->XgetScreenIndex(), -1);
    dialog->setCurrentTabIndex (2);
    EXPECT_EQ (Dialog::XgetScreen (2)->XgetPhysicalDevice(), nullptr);
    dialog->doneButton.triggerClick();
    EXPECT_TRUE (waitForWindowGone (dialog));
}

// ---- The Dante network screen against the simulated older-family device ----

namespace
{
    // Built on KalimbreProxyTest, which supplies the simulator and discover. Each test gets a
    // discovered proxy, an initialized physical device on it, and a 576-wide screen activated on
    // that device.
    class ForceDanteScreenTest : public KalimbreProxyTest
    {
    protected:
        void SetUp() override
        {
            KalimbreProxyTest::SetUp();
            XGUIConstant::XinitializeConstant();
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            device = std::make_unique<XKalimbrePhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            screen = std::make_unique<Screen>();
            // The height of 10 is only a start; activation sets the screen's own height, 270 once
            // activated.
            screen->setSize (576, 10);
            screen->XactivateScreen (device.get());
        }

        void TearDown() override
        {
            // Torn down in reverse order: the screen before the device it is activated on, the
            // device before the proxy, then the simulator's base.
            screen.reset();
            device.reset();
            proxy = nullptr;
            XGUIConstant::XreleaseConstant();
            KalimbreProxyTest::TearDown();
        }

        // Field 0 is the IP address, 1 the mask and 2 the gateway.
        juce::TextEditor& editor (int field) { return field == 0 ? screen->ipEditor : (field == 1 ? screen->maskEditor : screen->gatewayEditor); }

        void type (int field, const juce::String& t)
        {
            // Sets the text without a change message; the tests then call the screen's handlers
            // directly.
            editor (field).setText (t, false);
        }

        // Counts the ethernet-setup commands the simulator received over TCP.
        size_t sentSetups() const { return simulator->received (Sim::TCP, XKALIMBRE_CMD_ETHERNET_SETUP).size(); }

        // Nothing was handed to the device: no record made and no request arrived.
        void expectNothingSent()
        {
            // The device side holds no network config record.
            EXPECT_EQ (device->XgetNetworkConfig(), nullptr);
            EXPECT_EQ (sentSetups(), 0u);
        }

        XKalimbreDeviceProxy::Ptr proxy;
        std::unique_ptr<XKalimbrePhysicalDevice> device;
        std::unique_ptr<Screen> screen;
        XScriptedUserPrompt prompt;
    };

    // What the device reports for its first Dante interface (the simulator's information block).
    const juce::String C_reportedIP = "169.254.1.2", C_reportedMask = "255.255.255.0", C_reportedGateway = "0.0.0.0";
}

TEST_F (ForceDanteScreenTest, ActivationShowsTheReportedInterfaceWithTheEditorsClosed)
{
    // Activation copies the simulator's first-interface report into the editors and leaves them
    // disabled until Change.
    EXPECT_EQ (screen->ipEditor.getText(), C_reportedIP);
    EXPECT_EQ (screen->maskEditor.getText(), C_reportedMask);
    EXPECT_EQ (screen->gatewayEditor.getText(), C_reportedGateway);
    // The group sits at 80 once a device is shown, against 70 on a new screen.
    EXPECT_EQ (screen->XgetGroupTop(), 80);
    EXPECT_EQ (screen->getHeight(), 270);
    EXPECT_FALSE (screen->ipEditor.isEnabled());
    EXPECT_FALSE (screen->dhcpBox.isEnabled());
    EXPECT_EQ (screen->changeButton.getParentComponent(), screen.get());
    EXPECT_TRUE (screen->changeButton.isEnabled());
    // Apply is attached only while editing.
    EXPECT_EQ (screen->applyButton.getParentComponent(), nullptr);
    EXPECT_EQ (screen->ipEditor.getBounds(), juce::Rectangle<int> (195, 125, 150, 20));
    // Change is centred on the 576 width: (576 - 150) / 2 = 213. Apply's place is fixed even while
    // it is off the screen.
    EXPECT_EQ (screen->changeButton.getBounds(), juce::Rectangle<int> (213, 225, 150, 25));
    EXPECT_EQ (screen->applyButton.getBounds(), juce::Rectangle<int> (158, 225, 80, 25));
}

TEST_F (ForceDanteScreenTest, DHCPClosesTheAddressEditorsWhileEditing)
{
    // setToggleState sends nothing, so each DHCP handler runs once, from the test's own
    // buttonClicked call. Here DHCP is set before Change is pressed.
    screen->dhcpBox.setToggleState (true, juce::dontSendNotification);
    screen->buttonClicked (&screen->changeButton);
    ASSERT_TRUE (screen->XisEditing());
    screen->dhcpBox.setToggleState (true, juce::dontSendNotification);
    // With DHCP on, the address editors stay closed and take the disabled colour, while the DHCP
    // box itself stays enabled.
    screen->buttonClicked (&screen->dhcpBox);
    EXPECT_TRUE (screen->dhcpBox.isEnabled());
    EXPECT_FALSE (screen->ipEditor.isEnabled());
    EXPECT_EQ (screen->ipEditor.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_fieldDisabledColour);
    screen->dhcpBox.setToggleState (false, juce::dontSendNotification);
    // Turning DHCP off while editing opens the editors again; editing swaps Change for Apply on
    // the screen.
    screen->buttonClicked (&screen->dhcpBox);
    EXPECT_TRUE (screen->ipEditor.isEnabled());
    EXPECT_TRUE (screen->gatewayEditor.isEnabled());
    EXPECT_EQ (screen->ipEditor.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_fieldEnabledColour);
    EXPECT_EQ (screen->applyButton.getParentComponent(), screen.get());
    EXPECT_EQ (screen->changeButton.getParentComponent(), nullptr);
}

TEST_F (ForceDanteScreenTest, EveryFieldAcceptsAndRefusesTheSameTextsByReturnAndByApply)
{
    struct Case { const char* text; bool accepted; };
    // Four dotted numbers from 0 to 255 pass, with surrounding spaces allowed. Refused:
    // out-of-range parts, wrong part counts, letters, an empty text, signs, empty parts and
    // trailing characters.
    const Case cases[] = {
        { "10.1.2.3", true }, { "0.0.0.0", true }, { "255.255.255.255", true }, { " 10.1.2.3 ", true },
        { "256.1.1.1", false }, { "300.1.1.1", false }, { "1.2.3", false }, { "1.2.3.4.5", false }, { "a.b.c.d", false },
        { "", false }, { "-1.2.3.4", false }, { "1..2.3", false }, { "1.2.3.4x", false },
    };
    const juce::String reported[] = { C_reportedIP, C_reportedMask, C_reportedGateway };
    for (int field = 0; field < 3; ++field)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (field) + " '" + c.text + "'");
            // By Return: a refusal warns and puts the reported value back; nothing is sent.
            prompt.shown.clear();
            // Each round re-enters editing with Change, since the previous round may have ended
            // it.
            screen->buttonClicked (&screen->changeButton);
            ASSERT_TRUE (screen->XisEditing());
            type (field, c.text);
            screen->textEditorReturnKeyPressed (editor (field));
            if (c.accepted)
            {
                EXPECT_TRUE (prompt.shown.empty());
                // An accepted text stays as typed, spaces included.
                EXPECT_EQ (editor (field).getText(), c.text);
            }
            else
            {
                ASSERT_EQ (prompt.shown.size(), 1u);
                EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
                EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
                EXPECT_EQ (prompt.shown[0].message, "Invalid IP address format. Please retry!");
                // The refused text is replaced by the value last reported for that field.
                EXPECT_EQ (editor (field).getText(), reported[field]);
            }
            // Return never ends editing, whether the text was accepted or not.
            EXPECT_TRUE (screen->XisEditing());

            // By Apply, the other fields left valid but unworkable (refused before sending):
            // a refused text warns once, is restored, and editing ends.
            if (! c.accepted)
            {
                prompt.shown.clear();
                // The question is answered yes, so the address check after it runs.
                prompt.okAnswer = true;
                type (field, c.text);
                screen->buttonClicked (&screen->applyButton);
                ASSERT_FALSE (screen->XisEditing());
                ASSERT_EQ (prompt.shown.size(), 2u);   // the question, then the warning
                EXPECT_EQ (prompt.shown[1].message, "Invalid IP address format. Please retry!");
                EXPECT_EQ (editor (field).getText(), reported[field]);
                EXPECT_FALSE (screen->XisEditing());
                // Change comes back once editing ends.
                EXPECT_EQ (screen->changeButton.getParentComponent(), screen.get());
            }
            else
            {
                // Accepted texts are not applied here; Cancel ends editing instead.
                screen->buttonClicked (&screen->cancelButton);
                ASSERT_FALSE (screen->XisEditing());
                EXPECT_EQ (editor (field).getText(), reported[field]);   // Cancel reloads the reported values
            }
            // Neither path hands anything to the device.
            expectNothingSent();
        }
}

// The forced setting is sent as entered: a LAN without a router has no gateway, or one outside
// the interface's segment.
TEST_F (ForceDanteScreenTest, AddressesThatNeedNoRouterAreSentAsEntered)
{
    struct Case { const char* ip; const char* mask; const char* gateway; };
    const Case cases[] = {
        { "10.1.2.3", "255.255.255.0", "0.0.0.0" },
        { "10.1.2.3", "255.255.255.0", "10.1.3.1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gateway);
        // Records are cleared so the wait counts only this case's command.
        simulator->clearRecords();
        prompt.shown.clear();
        screen->buttonClicked (&screen->changeButton);
        type (0, c.ip);
        type (1, c.mask);
        type (2, c.gateway);
        screen->buttonClicked (&screen->applyButton);
        // The send happens asynchronously, so the test waits up to 20 seconds for the command.
        ASSERT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_ETHERNET_SETUP, 1, 20000));
        // Two prompts: the confirmation question, then the success information.
        ASSERT_EQ (prompt.shown.size(), 2u);
        EXPECT_EQ (prompt.shown[1].icon, XUserPrompt::XICON_INFO);
        EXPECT_TRUE (prompt.shown[1].message.startsWith ("Dante Network configuration successful!"));
        EXPECT_FALSE (screen->XisEditing());
        ASSERT_TRUE (XpumpMessageLoopUntil ([&]
        {
            const auto stored = simulator->getEthernetData();
            // Polled because the simulator stores the record only after recording the command.
            // Offsets 13, 17 and 21 hold the address, gateway and mask.
            return stored.size() >= 39 && text (stored.data() + 13) == c.ip && text (stored.data() + 17) == c.gateway;
        }, 20000));
        EXPECT_EQ (text (simulator->getEthernetData().data() + 21), c.mask);
    }
}

TEST_F (ForceDanteScreenTest, CancellingTheQuestionSendsNothingAndEndsEditing)
{
    screen->buttonClicked (&screen->changeButton);
    type (0, "10.1.2.3");
    type (1, "255.255.255.0");
    type (2, "10.1.2.1");
    // Answers no to the confirmation question.
    prompt.okAnswer = false;
    screen->buttonClicked (&screen->applyButton);
    ASSERT_FALSE (screen->XisEditing());
    // Only the question was shown, with no warning after the refusal.
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Please Select");
    EXPECT_TRUE (prompt.shown[0].message.startsWith ("Setting IP address for Dante Device :"));
    EXPECT_TRUE (prompt.shown[0].message.endsWith ("\nDo you want to proceed?"));
    expectNothingSent();
}

TEST_F (ForceDanteScreenTest, AppliedSettingsReachTheDeviceWithTheSecondInterfaceEmptyAndAreReadBack)
{
    struct Case { const char* ip; const char* mask; const char* gateway; bool dhcp; };
    const Case cases[] = {
        { "10.20.30.40", "255.255.0.0", "10.20.0.1", false },
        { "0.0.0.0", "0.0.0.0", "0.0.0.0", true },   // DHCP skips the combination checks
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ip);
        simulator->clearRecords();
        prompt.shown.clear();
        screen->buttonClicked (&screen->changeButton);
        // DHCP is set and handled after Change, so the editors follow it; the texts are still
        // typed into the closed editors.
        screen->dhcpBox.setToggleState (c.dhcp, juce::dontSendNotification);
        screen->buttonClicked (&screen->dhcpBox);
        type (0, c.ip);
        type (1, c.mask);
        type (2, c.gateway);
        screen->buttonClicked (&screen->applyButton);
        ASSERT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_ETHERNET_SETUP, 1, 20000));
        ASSERT_EQ (prompt.shown.size(), 2u);
        EXPECT_EQ (prompt.shown[1].icon, XUserPrompt::XICON_INFO);
        EXPECT_EQ (prompt.shown[1].title, "Application Information");
        EXPECT_TRUE (prompt.shown[1].message.startsWith ("Dante Network configuration successful!"));
        EXPECT_FALSE (screen->XisEditing());

        // The record: the device's own interface as it is, interface 1 as entered (address,
        // gateway, mask, DHCP), interface 2 all zero with DHCP on. The simulator records the
        // command before it stores the record.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&]
        {
            const auto stored = simulator->getEthernetData();
            return stored.size() >= 39 && text (stored.data() + 13) == c.ip;
        }, 20000));
        const auto data = simulator->getEthernetData();
        ASSERT_GE (data.size(), 39u);
        // The device's own address comes from the proxy, for comparison with the record's first
        // four bytes.
        const auto own = proxy->XgetDeviceIPAddress();
        ASSERT_TRUE (own.has_value());
        EXPECT_EQ (text (data.data()), text (own->data()));
        EXPECT_EQ (text (data.data() + 13), c.ip);
        EXPECT_EQ (text (data.data() + 17), c.gateway);
        EXPECT_EQ (text (data.data() + 21), c.mask);
        EXPECT_EQ (data[25], c.dhcp ? 1 : 0);
        // Bytes 26 to 37 are interface 2's address, gateway and mask (3 times 4 bytes), all zero,
        // and byte 38 is its DHCP flag.
        for (size_t i = 26; i < 38; ++i)
            EXPECT_EQ (data[i], 0) << i;
        EXPECT_EQ (data[38], 1);

        // The device's next report carries the new settings, and the screen shows them.
        ASSERT_TRUE (simulator->sendDeviceInfo());
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return screen->ipEditor.getText() == c.ip; }, 20000));
        EXPECT_EQ (screen->maskEditor.getText(), c.mask);
        EXPECT_EQ (screen->gatewayEditor.getText(), c.gateway);
    }
}

TEST_F (ForceDanteScreenTest, ScreenshotOfTheDanteNetworkTab)
{
    // The fixture's own screen goes first, so only the dialog's Dante screen is activated on the
    // device.
    screen.reset();
    auto* dialog = Dialog::XgetInstance();
    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    dialog->setCurrentTabIndex (4);
    dialog->XsetPhysicalDevice (device.get());
    // Change puts the screen into editing, so the picture shows the open editors.
    Dialog::C_danteNetworkScreen->buttonClicked (&Dialog::C_danteNetworkScreen->changeButton);
    auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "device-force-dante-network-tab.png"));
    // The red notice sits above the group.
    const int red = testpictures::countWhere (picture, { 60, 45, 480, 50 }, [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 80; });
    EXPECT_GT (red, 50);
    // Detached and restored before deleting, since this fixture's TearDown does not delete the
    // dialog and the device is destroyed after this test body.
    dialog->XsetPhysicalDevice (nullptr);
    dialog->setLookAndFeel (nullptr);
    Dialog::XdeleteInstance();
}

} // namespace xdeviceforcedantesetupdialogtest
