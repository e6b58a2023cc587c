/*
 * Tests the panel design download dialog end to end: each test starts the Control runtime, may
 * write an old panel file, starts a simulated DSP device that holds a design file, opens the
 * dialog, then checks what the screen lists and what choosing a design writes. The fixture helpers
 * must be called in order: startRuntime, then writeOldPanel or startDevice, then open, then
 * choose. dialog(), screen() and confirm() read the dialog class's static pointers, so they are
 * only valid after open. Results are read from the shared setting singleton's data folder, the
 * button recorder, the pending event and the written files.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "support/XTestPictures.h"
#include "support/XThreadStartFailure.h"
#include "app/ControlTestSupport.h"
#include "app/XControlNetworkConfigDialog.h"
#include "live/LiveTestSupport.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XProxyProcessorPool.h"
#include "localisation/XTextTables.h"
#include "foundation/XXMLUtility.h"
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

namespace controlnetworkconfigdialogtest
{

// The panel design download dialog, opened through Control in a started runtime, against a
// simulated newer-family DSP device holding design files.

namespace
{
    using Dialog = XControlNetworkConfigDialog;

    // Shared header with XML_TYPE 3; the reload test reads type 3 back from the written panel, and
    // designFile and C_oldPanel both start with it.
    const juce::String C_header ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n"
                                 "  <VELMAR_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"OrvaneConsole\" XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"0\">"
                                 "</VELMAR_HEADER>\n");
    // A single "Old page"; tests either find that page gone after a write or compare the kept
    // bytes with panelUnchanged.
    const juce::String C_oldPanel (C_header + "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" NAME=\"Old\">"
                                   "<ORVANE_PANEL DEF_ID=\"130020\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" NAME=\"Old page\" "
                                   "CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\"/></ORVANE_CONTROL_DEVICE>\n</VELMAR>\n");

    // One design element: its pages named after the given names, labels in the first page.
    juce::String design (const juce::String& name, const juce::StringArray& pages, const juce::String& attributes = {},
                         int labels = 0, const juce::String& tag = "ORVANE_CONTROL_DEVICE")
    {
        // attributes is pasted straight after NAME, so it must begin with a space, as the callers'
        // " LOAD_PASSWORD=..." do; tag lets a test write a lower-case element name.
        juce::String text ("<" + tag + " DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"" + name + "\"" + attributes + ">\n");
        for (int p = 0; p < pages.size(); ++p)
        {
            // COMP_ID counts from 1 and DISPLAY_ORDER from 0: pages { "Second A", "Second B" }
            // give COMP_ID 1, 2 and DISPLAY_ORDER 0, 1, the order the reload test expects.
            text << "<ORVANE_PANEL DEF_ID=\"130020\" COMP_ID=\"" << (p + 1) << "\" DISPLAY_ORDER=\"" << p << "\" NAME=\""
                 << pages[p] << "\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\">\n";
            // Labels go only into the first page; 2000 of them make the file large enough for the
            // write to fail part way in the file size test.
            if (p == 0)
                for (int l = 0; l < labels; ++l)
                    text << "<COMPONENT DEF_ID=\"112100\" COMP_ID=\"" << (l + 1) << "\" DISPLAY_ORDER=\"" << l
                         << "\" X=\"10\" Y=\"10\" WIDTH=\"100\" HEIGHT=\"20\" LABEL_TEXT=\"Label number " << l << "\"></COMPONENT>\n";
            text << "</ORVANE_PANEL>\n";
        }
        // Closes with the same tag it opened with, so a lower-case tag stays well formed.
        return text + "</" + tag + ">\n";
    }

    // Wraps design bodies between the shared header and the closing VELMAR; an empty body still
    // gives a parseable file that simply has no designs.
    juce::MemoryBlock designFile (const juce::String& body)
    {
        const juce::String text (C_header + body + "</VELMAR>\n");
        // The block holds the UTF-8 bytes only, with no terminating null.
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Keeps every (type, button) pair in call order, so a test can check that exactly one press, {
    // 2, 1 }, was reported.
    struct ButtonRecorder : XDialogButtonListener
    {
        void XdialogButtonPressedHandler (int type, int button) override { presses.push_back ({ type, button }); }
        std::vector<std::pair<int, int>> presses;
    };

    // Every regular file under the folder, with its contents (as a byte vector: the framework's
    // comparison of two empty memory blocks hands memcmp null pointers).
    std::map<juce::String, std::vector<char>> filesUnder (const juce::File& folder)
    {
        // Keyed by full path, so before and after snapshots compare equal whatever order the
        // directory iterator returns files in.
        std::map<juce::String, std::vector<char>> files;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        {
            juce::MemoryBlock data;
            entry.getFile().loadFileAsData (data);
            const auto* bytes = static_cast<const char*> (data.getData());
            files.emplace (entry.getFile().getFullPathName(), std::vector<char> (bytes, bytes + data.getSize()));
        }
        return files;
    }
}

// Drives the real dialog through XControlFixture's runtime; fields below are shared by the helpers
// within one test.
class ControlNetworkConfigDialogTest : public XControlFixture
{
protected:
    void SetUp() override
    {
        XControlFixture::SetUp();
        // Set before any test makes the runtime, so the runtime is created with one address and
        // one MAC.
        hosts.ips = { "10.77.0.1" };
        hosts.macs = { "02-00-0A-4D-00-01" };
    }

    void TearDown() override
    {
        // The runtime is released first, then the base fixture is torn down, and the simulated
        // device is stopped last.
        control.reset();
        XControlFixture::TearDown();
        if (device != nullptr)
            device->stop();
    }

    // Read again on each call, so it follows whatever data folder the runtime's setting singleton
    // holds at that moment.
    static juce::File dataFolder() { return juce::File (XSystemSetting::C_Singleton.dataFolder); }
    static juce::File panelFile() { return dataFolder().getChildFile ("ControlPanelConfig.xml"); }

    // The panel configuration the runtime has before the dialog; its bytes are kept.
    void writeOldPanel()
    {
        ASSERT_TRUE (panelFile().replaceWithText (C_oldPanel));
        // The exact bytes are kept so panelUnchanged can compare byte for byte.
        ASSERT_TRUE (panelFile().loadFileAsData (oldPanel));
    }

    bool panelUnchanged() const
    {
        juce::MemoryBlock now;
        // A panel that cannot be read counts as changed, because the && fails.
        return panelFile().loadFileAsData (now) && now == oldPanel;
    }
    // These three return static members of the dialog class, not members of the fixture; before
    // open they refer to no opened dialog.
    static Dialog* dialog() { return Dialog::C_Singleton; }
    static XControlNetworkConfigScreen* screen() { return Dialog::C_networkConfigScreen; }
    static XControlConfirmScreen* confirm() { return Dialog::C_confirmScreen; }

    static juce::String readLog()
    {
        // Both logs are joined, so a search finds text in whichever of the two places it was
        // written.
        return dataFolder().getChildFile ("OrvaneSystem.log").loadFileAsString()
             + juce::File (XTestEnvironment::home()).getChildFile ("OrvaneSystem.log").loadFileAsString();
    }

    // Control started through its first two events, with the real services on free ports.
    void startRuntime()
    {
        // make creates the runtime; the size is set before the first event is handled.
        make();
        control->setSize (1024, 700);
        // Two events bring the runtime up: after them the service runs and the next event is the
        // periodic one, which later tests compare against XEVENT_RELOAD.
        fire();
        fire();
        ASSERT_TRUE (control->XisOrvaneServiceStarted());
        ASSERT_EQ (control->XgetPendingEvent(), Control::XEVENT_PERIODIC);
        // Logging to file is switched on so readLog has something to search.
        XSystemSetting::C_Singleton.logToFile = true;
        // The simulated device sends no heartbeats: it must not be taken offline meanwhile.
        XSystemSetting::C_Singleton.offlineTorance = 1000000;
    }

    // A DSP device holding the design file, known to the runtime and online.
    void startDevice (const juce::MemoryBlock& file, const juce::String& name = "Hall DSP")
    {
        // The dynamic_cast below to a DSP proxy is asserted non-null, so the model must give a DSP
        // proxy.
        XOrvaneDeviceSimulator::Config config;
        config.model = "ORVANE_DSP_16";
        config.name = name;
        device = std::make_unique<XOrvaneDeviceSimulator> (config);
        ASSERT_TRUE (device->start());
        // The design is stored under the proxy's own config file name, which is the file the
        // dialog downloads.
        device->setFile (XOrvaneDSPDeviceProxy::C_glintaConfigFileName, file);

        auto* proxies = XOrvaneDeviceProxyManager::XgetInstance();
        const auto id = device->deviceID();
        // Heartbeat, then device info, then online count: the device becomes known, identified and
        // online, on the loopback address where the simulator listens.
        proxies->XNewDeviceHeartBeatReceived (id, config.model, config.address, "127.0.0.1", "255.0.0.0", false);
        auto identity = device->makeIdentity();
        identity->version = config.version;
        proxies->XDeviceInfoReceived (id, identity.get(), false);
        proxies->XupdateDeviceOnlineCount (id, 0);
        auto proxy = dynamic_cast<XOrvaneDSPDeviceProxy*> (proxies->XgetOrvaneDeviceProxy ((juce::int64) id).get());
        ASSERT_NE (proxy, nullptr);
        // Waits up to 30 s until the proxy reports a touch panel config and no pool worker is
        // busy, so open starts from a quiet pool.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XhasTouchPanelConfig() && poolIdle(); }, 30000));
    }

    static bool poolIdle()
    {
        // The pool pointer is loaded atomically; a missing pool counts as idle.
        auto* pool = XProxyProcessorPool::C_Singleton.load();
        return pool == nullptr || pool->XgetNumBusyProcessors() == 0;
    }

    // The menu's network configuration with the password accepted; waits for every download.
    void open (bool waitForDownloads = true)
    {
        // This button handler call is what opens the dialog; the asserts check that it became the
        // current dialog and has type 2.
        control->XdialogButtonPressedHandler (8, 0);
        ASSERT_NE (dialog(), nullptr);
        ASSERT_EQ (control->XgetCurrentDialog(), dialog());
        ASSERT_EQ (dialog()->XgetDialogType(), 2);
        // The recorder is attached after the dialog exists, so it sees only presses made later.
        dialog()->XaddDialogButtonListener (&recorder);
        if (waitForDownloads)
        {
            // Done means every device row finished and the refresh button shows; with no devices
            // the loop is empty and only the refresh button decides.
            ASSERT_TRUE (XpumpMessageLoopUntil ([] {
                for (int d = 0; d < screen()->XgetNumDevices(); ++d)
                    if (! screen()->XisDeviceDone (d))
                        return false;
                return screen()->refreshButton.isVisible();
            }, 30000));
        }
    }

    // Chooses a design by its button and answers the confirmation.
    void choose (int design, const juce::String& typed = {})
    {
        // Always device row 0; design is the 0-based index in that row's list.
        auto* button = screen()->XgetDesignButton (0, design);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return confirm()->isVisible(); }, 10000));
        // false sends no change message; the typed text is only read when apply is clicked.
        confirm()->passwordEditor.setText (typed, false);
        // Clicks apply directly, unlike the password test, which goes through the Return key.
        confirm()->buttonClicked (&confirm()->applyButton);
    }

    juce::MemoryBlock oldPanel;
    ButtonRecorder recorder;
    livetest::FakeClock clock;
    // Outlives the runtime's threads, which read it.
    XSteppedNetworkClock networkClock;
    std::unique_ptr<XOrvaneDeviceSimulator> device;
};

// With no devices nothing is queried, so refresh shows at once and no timer runs.
TEST_F (ControlNetworkConfigDialogTest, WithoutADeviceHoldingADesignTheNoticeAndRefreshShowAtOnce)
{
    startRuntime();
    open (false);
    EXPECT_EQ (screen()->XgetNumDevices(), 0);
    EXPECT_TRUE (screen()->refreshButton.isVisible());
    EXPECT_FALSE (screen()->isTimerRunning());
    EXPECT_EQ (screen()->XgetHeadingText(), XLiteral::get (390));
    EXPECT_FALSE (control->XisMenuBarShown());

    // The dialog needs a size before a snapshot can be taken of it.
    dialog()->setBounds (control->getLocalBounds());
    auto picture = dialog()->createComponentSnapshot (dialog()->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "network-config-dialog", "no-device.png"));
    // The red notice is painted in the heading.
    EXPECT_GT (testpictures::countWhere (picture, { 100, 10, picture.getWidth() - 260, 80 },
                                        [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 90; }), 20);

    // Cancel closes it without a reload.
    dialog()->buttonClicked (&dialog()->cancelButton);
    // Cancel leaves the periodic event pending, so no reload was asked for.
    EXPECT_EQ (control->XgetCurrentDialog(), nullptr);
    EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_PERIODIC);
}

// Checks that the selection is kept by index, not by name, when two designs share a name.
TEST_F (ControlNetworkConfigDialogTest, OfTwoSameNamedDesignsTheChosenSecondIsWrittenAndReloaded)
{
    startRuntime();
    writeOldPanel();
    // The second "Lobby" carries an address with markup characters; a lower-case element counts too.
    startDevice (designFile (design ("Lobby", { "First" }) + "<OTHER NAME=\"x\"/>\n"
                             + design ("Lobby", { "Second A", "Second B" }, " MAPPED_CONTROL_IP=\"1.2.3.4&quot;&lt;&amp;\"")
                             + design ("Hall", { "Hall page" }, {}, 0, "orvane_control_device")));
    open();
    // One device row even though three designs are listed, in file order with the duplicate kept.
    ASSERT_EQ (screen()->XgetNumDevices(), 1);
    EXPECT_EQ (screen()->XgetDeviceName (0), "Hall DSP");
    EXPECT_EQ (screen()->XgetDesignNames (0), juce::StringArray ({ "Lobby", "Lobby", "Hall" }));
    EXPECT_EQ (screen()->XgetHeadingText(), XLiteral::get (389));
    // The downloaded copy is named after the device ID, not the device name.
    EXPECT_EQ (screen()->XgetDeviceFile (0).getFileName(), juce::String ((juce::int64) device->deviceID()) + "GlintaConfig.xml");
    // 100 plus 35 per design row plus 30: three designs give 235; the querying test's empty row
    // gives 100 + 35 + 30 = 165.
    EXPECT_EQ (screen()->screenHeight, 100 + 3 * 35 + 30);
    // The downloaded file carries the designs' passwords: it is the owner's only.
    struct stat downloaded {};
    ASSERT_EQ (::stat (screen()->XgetDeviceFile (0).getFullPathName().toRawUTF8(), &downloaded), 0);
    // Only the owner may read or write the copy, mode 0600.
    EXPECT_EQ (downloaded.st_mode & 0777, 0600u);

    // Cancelling the confirmation returns to the list with the selection kept.
    screen()->XgetDesignButton (0, 1)->triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([] { return confirm()->isVisible(); }, 10000));
    EXPECT_EQ (confirm()->messageLabel.getText(),
               XLiteral::get (386) + "Lobby" + XLiteral::get (387) + "Hall DSP" + XLiteral::get (388));
    EXPECT_FALSE (confirm()->passwordEditor.isVisible());
    EXPECT_FALSE (dialog()->okButton.isVisible());
    // Escape hides the confirmation and brings Ok back, without touching the selection.
    confirm()->textEditorEscapeKeyPressed (confirm()->passwordEditor);
    EXPECT_FALSE (confirm()->isVisible());
    EXPECT_TRUE (dialog()->okButton.isVisible());
    EXPECT_EQ (screen()->selectedDevice, 0);
    EXPECT_EQ (screen()->selectedDesign, 1);

    // Design 1 is the second "Lobby", which has no password, so nothing is typed.
    choose (1);
    // The dialog closed as with Ok, and Control asked for the reload.
    EXPECT_EQ (recorder.presses, (std::vector<std::pair<int, int>> { { 2, 1 } }));
    EXPECT_EQ (control->XgetCurrentDialog(), nullptr);
    EXPECT_TRUE (screen()->configWritten);
    EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);

    const auto written = panelFile().loadFileAsString();
    juce::String app, version;
    VelmarOemID oem;
    // The written panel keeps the header's XML type 3.
    EXPECT_EQ (XXMLUtility::XretrieverVelmarXMLType (panelFile(), app, version, oem), 3);
    EXPECT_TRUE (written.contains ("Second A") && written.contains ("Second B"));
    // Only the chosen design's pages are written: the first Lobby, Hall and the old panel are all
    // gone.
    EXPECT_FALSE (written.contains ("\"First\"") || written.contains ("Hall page") || written.contains ("Old page"));
    auto root = juce::parseXML (written);
    ASSERT_NE (root, nullptr);
    auto* element = root->getChildByName ("ORVANE_CONTROL_DEVICE");
    ASSERT_NE (element, nullptr);
    // The escaped attribute reads back decoded: &quot;&lt;&amp; becomes "<&, so the value was
    // written escaped once.
    EXPECT_EQ (element->getStringAttribute ("MAPPED_CONTROL_IP"), "1.2.3.4\"<&");
    struct stat info {};
    ASSERT_EQ (::stat (panelFile().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    // The temporary file used for the write is gone once it has been replaced.
    EXPECT_FALSE (dataFolder().getChildFile ("temp_ControlPanelConfig.xml").exists());

    // The reload shows the chosen design's pages.
    fire();
    EXPECT_NE (control->XgetPendingEvent(), Control::XEVENT_RELOAD);
    ASSERT_EQ (control->XgetPageCount(), 2);
    EXPECT_EQ (control->XgetPageName (0), "Second A");
    EXPECT_EQ (control->XgetPageName (1), "Second B");
}

TEST_F (ControlNetworkConfigDialogTest, ALoadPasswordGuardsTheDesign)
{
    startRuntime();
    writeOldPanel();
    const juce::String secret ("Qz7#secret");
    startDevice (designFile (design ("Guarded", { "Guarded page" }, " LOAD_PASSWORD=\"Qz7#secret\"")));

    struct Case
    {
        juce::String typed;
        bool applied;
    };
    // Only the exact text applies: empty, wrong case, a trailing space and one character short all
    // fail.
    const Case cases[] = { { "", false }, { "qz7#secret", false }, { "Qz7#secret ", false }, { "Qz7#secre", false },
                           { secret, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("typed \"" + c.typed.toStdString() + "\"");
        // Cleared each round so the prompt count belongs to this case alone.
        prompt.shown.clear();
        recorder.presses.clear();
        open();
        screen()->XgetDesignButton (0, 0)->triggerClick();
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return confirm()->isVisible(); }, 10000));
        EXPECT_TRUE (confirm()->passwordNeeded);
        EXPECT_TRUE (confirm()->passwordEditor.isVisible());
        // Typed characters are hidden behind U+2022, the bullet.
        EXPECT_EQ (confirm()->passwordEditor.getPasswordCharacter(), (juce::juce_wchar) 0x2022);
        confirm()->passwordEditor.setText (c.typed, false);
        // Return in the editor confirms as apply does.
        confirm()->textEditorReturnKeyPressed (confirm()->passwordEditor);

        // Either way the dialog closes, and the typed text is gone from the editor.
        EXPECT_EQ (recorder.presses, (std::vector<std::pair<int, int>> { { 2, 1 } }));
        EXPECT_EQ (control->XgetCurrentDialog(), nullptr);
        EXPECT_TRUE (confirm()->passwordEditor.isEmpty());
        EXPECT_EQ (screen()->configWritten, c.applied);
        if (c.applied)
        {
            // A correct password shows no prompt at all.
            EXPECT_TRUE (prompt.shown.empty());
            EXPECT_TRUE (panelFile().loadFileAsString().contains ("Guarded page"));
            EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);
            fire();
            ASSERT_EQ (control->XgetPageCount(), 1);
            EXPECT_EQ (control->XgetPageName (0), "Guarded page");
        }
        else
        {
            // A wrong password gives exactly one prompt with that title and message, and nothing
            // is reloaded.
            ASSERT_EQ (prompt.shown.size(), 1u);
            EXPECT_EQ (prompt.shown[0].title, XLabelText::get (341));
            EXPECT_EQ (prompt.shown[0].message, XLiteral::get (47));
            EXPECT_TRUE (panelUnchanged());
            EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_PERIODIC);
        }
    }
    // The password went into the panel file, and nowhere into the log.
    EXPECT_FALSE (readLog().contains (secret));
}

// A truncated answer must leave no partial copy and no changed file behind.
TEST_F (ControlNetworkConfigDialogTest, ATruncatedDownloadLeavesThePanelAndNoFileBehind)
{
    startRuntime();
    writeOldPanel();
    startDevice (designFile (design ("Lobby", { "New page" })));
    const auto before = filesUnder (dataFolder());
    // The simulator cuts its answer well short of the design file.
    device->setDownloadLimit (40);
    open (false);
    ASSERT_EQ (screen()->XgetNumDevices(), 1);
    EXPECT_FALSE (screen()->refreshButton.isVisible());
    // The device was asked, answered short, and the download has ended.
    ASSERT_TRUE (device->waitFor ([] (const XOrvaneDeviceSimulator& d) {
        return ! d.received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandDownloadFile).empty(); }, 30000));
    // Two ticks after the pool went idle, the screen has had time to see the download end.
    ASSERT_TRUE (XpumpMessageLoopUntil ([] { return poolIdle() && screen()->XgetTicks() >= 2; }, 30000));

    // The row is not done: a short download gives no design buttons and no file.
    EXPECT_FALSE (screen()->XisDeviceDone (0));
    EXPECT_EQ (screen()->XgetDesignButton (0, 0), nullptr);
    EXPECT_FALSE (screen()->XgetDeviceFile (0).exists());
    auto after = filesUnder (dataFolder());
    // The log grows during the test, so it is dropped from both snapshots before comparing.
    after.erase (dataFolder().getChildFile ("OrvaneSystem.log").getFullPathName());
    auto expected = before;
    expected.erase (dataFolder().getChildFile ("OrvaneSystem.log").getFullPathName());
    EXPECT_EQ (after.size(), expected.size());
    EXPECT_TRUE (after == expected);
    EXPECT_TRUE (panelUnchanged());

    // Ok with nothing chosen closes without a reload.
    dialog()->buttonClicked (&dialog()->okButton);
    EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_PERIODIC);
}

// The two minutes of waiting for the downloads are measured on the clock: once they have
// passed, the wait ends at the next tick however few ticks came meanwhile.
TEST_F (ControlNetworkConfigDialogTest, TheWaitForTheDownloadsEndsWhenTwoMinutesHavePassedOnTheClock)
{
    // Runs as the truncation test, but only one tick is awaited and refresh is still hidden
    // afterwards.
    startRuntime();
    writeOldPanel();
    startDevice (designFile (design ("Lobby", { "New page" })));
    device->setDownloadLimit (40);
    open (false);
    ASSERT_TRUE (device->waitFor ([] (const XOrvaneDeviceSimulator& d) {
        return ! d.received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandDownloadFile).empty(); }, 30000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([] { return poolIdle() && screen()->XgetTicks() >= 1; }, 30000));
    EXPECT_FALSE (screen()->refreshButton.isVisible());

    // 120000 ms is exactly the two minutes; the next tick ends the wait.
    networkClock.Xadvance (120000);
    EXPECT_TRUE (XpumpMessageLoopUntil ([] { return screen()->refreshButton.isVisible(); }, 10000));
    // Ending the wait does not mark the device done.
    EXPECT_FALSE (screen()->XisDeviceDone (0));
    EXPECT_TRUE (panelUnchanged());
}

// A device whose request cannot be handed to a worker is not waited for: its row stays
// "Querying device ..." and the refresh shows at once; a refresh then asks it.
TEST_F (ControlNetworkConfigDialogTest, ARequestThatCannotBeQueuedIsNotWaitedFor)
{
    // No old panel is written: nothing is chosen here.
    startRuntime();
    startDevice (designFile (design ("Lobby", { "New page" })));
    {
        // Thread starts fail only inside this block, so open cannot hand its request to a worker.
        XThreadStartFailure noThreads;
        ASSERT_TRUE (noThreads.active);
        open (false);
    }
    ASSERT_EQ (screen()->XgetNumDevices(), 1);
    // The device counts as done at once, without designs.
    EXPECT_TRUE (screen()->XisDeviceDone (0));
    EXPECT_TRUE (screen()->refreshButton.isVisible());
    EXPECT_FALSE (screen()->isTimerRunning());
    EXPECT_EQ (screen()->XgetDesignButton (0, 0), nullptr);

    // The failure block has ended, so the refresh can start a worker and this time finds the
    // design.
    screen()->buttonClicked (&screen()->refreshButton);
    ASSERT_TRUE (XpumpMessageLoopUntil ([] { return screen()->XisDeviceDone (0) && screen()->refreshButton.isVisible(); }, 30000));
    EXPECT_EQ (screen()->XgetDesignNames (0), juce::StringArray ({ "Lobby" }));
}

// A write that fails midway must keep the old panel and leave no temporary file.
TEST_F (ControlNetworkConfigDialogTest, ABodyWriteFailingPartWayKeepsTheOldPanel)
{
    startRuntime();
    writeOldPanel();
    // Far more than the write buffer, so the failure comes while the body is written.
    startDevice (designFile (design ("Large", { "Large page" }, {}, 2000)));
    open();
    ASSERT_NE (screen()->XgetDesignButton (0, 0), nullptr);

    // Files of this process may not grow past 64 kB while the design is written.
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    // The current limit is saved so it can be restored after the choice.
    rlimit previous {};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // 64 kB; with SIGXFSZ ignored, exceeding it makes the write fail with an error rather than
    // ending the process.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &limited), 0);
    choose (0);
    ::setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, oldHandler);

    // The failure is reported in the log, and the pending event stays periodic.
    EXPECT_FALSE (screen()->configWritten);
    EXPECT_TRUE (panelUnchanged());
    EXPECT_FALSE (dataFolder().getChildFile ("temp_ControlPanelConfig.xml").exists());
    EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_PERIODIC);
    EXPECT_TRUE (readLog().contains ("XControlNetworkConfigScreen::XapplyGlintaConfig: panel configuration not replaced"));

    // Without the limit the same design is written.
    open();
    choose (0);
    EXPECT_TRUE (screen()->configWritten);
    EXPECT_TRUE (panelFile().loadFileAsString().contains ("Label number 1999"));
}

// Design and device names with slashes and dots must not become file paths.
TEST_F (ControlNetworkConfigDialogTest, NamesFromTheNetworkNeverBecomePaths)
{
    startRuntime();
    const auto home = juce::File (XTestEnvironment::home());
    startDevice (designFile (design ("../../../outside", { "Up" }) + design ("a/b", { "Slash" }) + design ("..", { "Dots" })),
                 "../../evil/device");
    const auto before = filesUnder (home);
    // Each design is chosen once and reloaded before the next; the last one chosen is ".." with
    // page "Dots".
    for (int d = 0; d < 3; ++d)
    {
        SCOPED_TRACE (d);
        open();
        ASSERT_EQ (screen()->XgetDesignNames (0), juce::StringArray ({ "../../../outside", "a/b", ".." }));
        choose (d);
        EXPECT_TRUE (screen()->configWritten);
        EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);
        fire();
    }

    // The only new files: the downloaded design under the device ID, the panel and the log.
    const juce::StringArray allowed { dataFolder().getChildFile (juce::String ((juce::int64) device->deviceID()) + "GlintaConfig.xml").getFullPathName(),
                                      panelFile().getFullPathName(), dataFolder().getChildFile ("OrvaneSystem.log").getFullPathName(),
                                      home.getChildFile ("OrvaneSystem.log").getFullPathName() };
    // Every file that appeared under home must be one of the allowed paths.
    for (const auto& [path, data] : filesUnder (home))
        if (before.count (path) == 0)
        {
            EXPECT_TRUE (allowed.contains (path)) << path;
        }
    // The panel holds the last choice.
    EXPECT_TRUE (panelFile().loadFileAsString().contains ("Dots"));
}

// Each body is unreadable as a design list: a cut-off element, a foreign element, and nothing at
// all.
TEST_F (ControlNetworkConfigDialogTest, FilesWithoutReadableDesignsKeepTheirRowQuerying)
{
    startRuntime();
    const juce::String bodies[] = { "<ORVANE_CONTROL_DEVICE NAME=\"cut", "<OTHER/>", "" };
    startDevice (designFile (design ("Lobby", { "A" })));
    for (const auto& body : bodies)
    {
        SCOPED_TRACE (body.toStdString());
        // Replaces the device's file before each open, so every round downloads the new body.
        device->setFile (XOrvaneDSPDeviceProxy::C_glintaConfigFileName, designFile (body));
        open();
        EXPECT_TRUE (screen()->XisDeviceDone (0));
        EXPECT_TRUE (screen()->XgetDesignNames (0).isEmpty());
        EXPECT_EQ (screen()->XgetDesignButton (0, 0), nullptr);
        // An empty row still takes one 35 pixel line: 100 + 35 + 30 = 165.
        EXPECT_EQ (screen()->screenHeight, 100 + 35 + 30);
        dialog()->buttonClicked (&dialog()->cancelButton);
    }
}

// Writes the list and the confirmation as test artefacts and checks the layout.
TEST_F (ControlNetworkConfigDialogTest, PicturesOfTheListAndTheConfirmation)
{
    startRuntime();
    startDevice (designFile (design ("Lobby", { "A" }) + design ("Conference room", { "B" }, " LOAD_PASSWORD=\"1593\"")));
    open();
    dialog()->setBounds (control->getLocalBounds());
    auto list = dialog()->createComponentSnapshot (dialog()->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (list, "network-config-dialog", "list.png"));
    const auto buttonArea = screen()->XgetDesignButton (0, 1)->getBoundsInParent();
    // The second design's button sits 180 right of a centred 385 wide block: for a 1024 wide
    // dialog, x = 319 + 180 = 499, at y 135, 200 by 25.
    EXPECT_EQ (buttonArea, juce::Rectangle<int> ((dialog()->getWidth() - 385) / 2 + 180, 135, 200, 25));

    screen()->XgetDesignButton (0, 1)->triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([] { return confirm()->isVisible(); }, 10000));
    confirm()->passwordEditor.setText ("1593", false);
    auto asking = dialog()->createComponentSnapshot (dialog()->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (asking, "network-config-dialog", "confirmation.png"));
    EXPECT_EQ (confirm()->passwordEditor.getBoundsInParent(),
               juce::Rectangle<int> ((dialog()->getWidth() - 250) / 2, dialog()->getHeight() / 2 - 55, 250, 20));
    confirm()->buttonClicked (&confirm()->cancelButton);
}

} // namespace controlnetworkconfigdialogtest
