/*
 * Tests how the runtime picks its network identity at start-up from the host's addresses and
 * hardware addresses. The fixture's `hosts` lists stand in for the host's interfaces, `make()`
 * builds a Control and `fire()` runs its pending event. When that event shows the interface
 * dialog, `choose` picks an item and presses OK. Each case then checks the chosen IP and MAC, the
 * next pending event, any alerts and the saved `LAST_USED_IP`.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/XTestPictures.h"
#include "app/ControlTestSupport.h"
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "localisation/XTextTables.h"

namespace controlinterfacechoicetest
{

namespace
{
    using Dialog = XNetworkInterfaceSelectionDialog;

    // Picks an item in the shown dialog and presses OK; true once Control has closed it.
    bool choose (Control& ctl, int itemID)
    {
        // The screen pointer is null when no dialog was built, and checking the current dialog
        // keeps a click from going to a dialog Control is no longer showing.
        auto* screen = Dialog::C_networkScreen;
        if (screen == nullptr || ctl.XgetCurrentDialog() != Dialog::C_Singleton)
            return false;
        // With `dontSendNotification` the selection change itself fires no callbacks, so only the
        // OK click below reaches the dialog's listeners; an item ID of 0 clears the selection.
        screen->addressBox.setSelectedId (itemID, juce::dontSendNotification);
        Dialog::C_Singleton->okButton.triggerClick();
        // Returns false if the dialog is still current after 5 seconds.
        return XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == nullptr; }, 5000);
    }
}

// The host's addresses decide whether the operator is asked; the chosen address and the
// matching hardware address become the runtime's identity and are remembered in the settings.
TEST_F (XControlFixture, InterfaceChoiceByAddressList)
{
    struct Case
    {
        const char* name;
        juce::StringArray ips, macs;
        const char* lastIP;
        const char* lastMAC;
        int choice;               // item ID picked in the dialog; 0: no dialog expected
        const char* ip;
        const char* mac;
    };
    // The expected MACs follow one pattern: the chosen item's position picks the MAC at the same
    // position when there are that many MACs, otherwise the first one. For example, choosing item
    // 3 with two MACs gives `-01`. A remembered MAC in the list wins even when its letter case
    // differs, and an empty MAC list yields `00-00-00-00-00-66`.
    const Case cases[] = {
        { "one address: no question", { "10.77.0.1" }, { "02-00-0A-4D-00-01" }, "192.168.1.7", "", 0,
          "10.77.0.1", "02-00-0A-4D-00-01" },
        { "two, the remembered one present", { "10.77.0.1", "192.168.1.7" }, { "02-00-0A-4D-00-01" }, "192.168.1.7", "", 0,
          "192.168.1.7", "02-00-0A-4D-00-01" },
        { "two, the remembered one missing; one MAC", { "10.77.0.1", "192.168.1.7" }, { "02-00-0A-4D-00-01" }, "172.16.0.1", "", 2,
          "192.168.1.7", "02-00-0A-4D-00-01" },
        { "two, nothing remembered; two MACs", { "10.77.0.1", "192.168.1.7" }, { "02-00-0A-4D-00-01", "02-00-0A-4D-00-02" }, "", "", 2,
          "192.168.1.7", "02-00-0A-4D-00-02" },
        { "three, the first chosen", { "10.77.0.1", "192.168.1.7", "172.16.0.9" }, { "02-00-0A-4D-00-01", "02-00-0A-4D-00-02" },
          "10.0.0.1", "", 1, "10.77.0.1", "02-00-0A-4D-00-01" },
        { "three, the third chosen; three MACs", { "10.77.0.1", "192.168.1.7", "172.16.0.9" },
          { "02-00-0A-4D-00-01", "02-00-0A-4D-00-02", "02-00-0A-4D-00-03" }, "10.0.0.1", "", 3, "172.16.0.9", "02-00-0A-4D-00-03" },
        { "three, the third chosen; two MACs take the first", { "10.77.0.1", "192.168.1.7", "172.16.0.9" },
          { "02-00-0A-4D-00-01", "02-00-0A-4D-00-02" }, "10.0.0.1", "", 3, "172.16.0.9", "02-00-0A-4D-00-01" },
        { "three, the remembered MAC wins whatever the case", { "10.77.0.1", "192.168.1.7", "172.16.0.9" },
          { "02-00-0A-4D-00-01", "02-00-0A-4D-00-02", "02-00-0A-4D-00-03" }, "10.0.0.1", "02-00-0a-4d-00-02", 3,
          "172.16.0.9", "02-00-0A-4D-00-02" },
        { "no MAC at all", { "10.77.0.1", "192.168.1.7" }, {}, "", "", 1, "10.77.0.1", "00-00-00-00-00-66" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case starts from reset singletons, fresh ports, a cleared timer flag and its own
        // settings file, so nothing carries over from the previous Control.
        XresetFoundationState();
        XuseFreeOrvanePorts();
        XNetworkTimerManager::C_timerExited = false;
        XwriteSettings (juce::String ("LAST_USED_IP=\"") + c.lastIP + "\" LAST_USED_MAC=\"" + c.lastMAC + "\"");
        timer = {};
        services = {};
        hosts.ips = c.ips;
        hosts.macs = c.macs;
        auto& ctl = make();
        // The first event decides whether to ask. With one address, or when the remembered one is
        // present, it picks without a dialog.
        fire();
        if (c.choice > 0)
        {
            ASSERT_EQ (ctl.XgetCurrentDialog(), Dialog::C_Singleton);
            auto& box = Dialog::C_networkScreen->addressBox;
            // Item IDs run 1..n in host order, which is why a choice of 0 means nothing selected.
            ASSERT_EQ (box.getNumItems(), c.ips.size());
            for (int i = 0; i < c.ips.size(); ++i)
            {
                EXPECT_EQ (box.getItemId (i), i + 1);
                EXPECT_EQ (box.getItemText (i), c.ips[i]);
            }
            EXPECT_EQ (box.getSelectedId(), 1);
            EXPECT_EQ (Dialog::C_networkScreen->promptLabel.getText(), XLiteral::get (27));
            // No system device exists until the operator has chosen.
            EXPECT_EQ (XSystemSetting::C_Singleton.systemDevice, nullptr);
            ASSERT_TRUE (choose (ctl, c.choice));
            EXPECT_EQ (Dialog::C_Singleton->getParentComponent(), nullptr);
            EXPECT_EQ (Dialog::C_Singleton->XgetNumDialogButtonListeners(), 0);
        }
        else
        {
            EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);
        }
        EXPECT_FALSE (ctl.XisQuitRequested());
        EXPECT_EQ (XsystemDeviceIp(), c.ip);
        EXPECT_EQ (XsystemDeviceMac(), c.mac);
        // A successful choice moves Control on to starting its services, with no alert shown.
        EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_START_SERVICES);
        EXPECT_TRUE (prompt.shown.empty());
        auto settings = XreadSettings();
        ASSERT_NE (settings, nullptr);
        EXPECT_EQ (settings->getStringAttribute ("LAST_USED_IP"), c.ip);
        // The Control is destroyed before the next case resets the shared state.
        control.reset();
    }
}

// OK with nothing selected ends the program: a log line, a box, a quit; nothing is remembered.
TEST_F (XControlFixture, InterfaceChoiceWithoutAnItemLogsAlertsAndQuits)
{
    // The remembered address is not among the three, which forces the dialog. File logging is on
    // so the abort line can be read from the log below.
    XwriteSettings ("LAST_USED_IP=\"172.16.0.1\" LOG_TO_FILE=\"TRUE\"");
    XresetFoundationState();
    hosts.ips = { "10.77.0.1", "192.168.1.7", "172.16.0.9" };
    hosts.macs = { "02-00-0A-4D-00-01" };
    auto& ctl = make();
    fire();
    ASSERT_EQ (ctl.XgetCurrentDialog(), Dialog::C_Singleton);

    // What the operator sees, kept as a picture.
    auto picture = ctl.createComponentSnapshot (ctl.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "interface-choice.png"));
    const auto boxArea = Dialog::C_networkScreen->addressBox.getScreenBounds() - ctl.getScreenPosition();
    // More than 20 dark pixels inside the address box show that the box was drawn with content.
    EXPECT_GT (testpictures::countWhere (picture, boxArea, [] (juce::Colour c) { return c.getBrightness() < 0.5f; }), 20);

    ASSERT_TRUE (choose (ctl, 0));
    EXPECT_TRUE (ctl.XisQuitRequested());
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_QUESTION);
    EXPECT_EQ (prompt.shown[0].title, XLabelText::get (85));
    EXPECT_EQ (prompt.shown[0].message, XLiteral::get (26));
    EXPECT_EQ (prompt.shown[0].okText, XLabelText::get (79));
    EXPECT_EQ (prompt.shown[0].cancelText, XLabelText::get (80));
    EXPECT_EQ (XSystemSetting::C_Singleton.systemDevice, nullptr);
    // A quit leaves start-up unfinished, and the remembered address is left unchanged.
    EXPECT_NE (ctl.XgetPendingEvent(), Control::XEVENT_START_SERVICES);
    const auto log = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("OrvaneSystem.log").loadFileAsString();
    EXPECT_TRUE (log.contains ("User did not select IP address. Abort!")) << log;
    auto settings = XreadSettings();
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("LAST_USED_IP"), "172.16.0.1");
}

} // namespace controlinterfacechoicetest
