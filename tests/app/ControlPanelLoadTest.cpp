/*
 * Checks how Control turns a panel configuration into pages: which elements become pages and in
 * what order, which page is shown first, how controls bind to the simulated device, and how
 * foreign protocols are registered. It also checks how broken, mutated or oversized files are
 * reported and then replaced by a good load. Each test starts a Control through the panel fixture,
 * writes a configuration into the data folder and loads it, either directly or through the timer's
 * reload event. It then inspects pages, dialogs, the menu bar, the status label and the alerts
 * that the fake prompt collected. Small helpers read page names, typed children of a page display,
 * and whether a component is visible on the Control.
 */
#include "app/ControlPanelTestSupport.h"
#include "app/XControlScreenSelectDialog.h"
#include "containers/XControlPanelFamilies.h"
#include "controls/XControlBaseComponent.h"
#include "devices/XOrvaneControlDevice.h"
#include "drawing/XGUIDrawingComponent.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/widgets/XGenericDialogs.h"
#include "gui/controls/XGUIControlComponent.h"
#include "ids/XDSPVelmarParameterID.h"
#include "localisation/XTextTables.h"
#include "support/XDocumentMutation.h"

namespace controlpanelloadtest
{

using namespace paneltest;

namespace
{
    using ControlPanelLoad = PanelFixture;

    // Names are collected in index order from 0 to count minus 1, so comparisons check order as
    // well as content.
    juce::StringArray pageNames (const Control& c)
    {
        juce::StringArray names;
        for (int i = 0; i < c.XgetPageCount(); ++i)
            names.add (c.XgetPageName (i));
        return names;
    }

    // Only direct children of the display are searched; a matching component nested deeper is not
    // found.
    template <typename T>
    juce::Array<T*> guiObjects (XControlDisplay& display)
    {
        juce::Array<T*> found;
        for (int i = 0; i < display.getNumChildComponents(); ++i)
            if (auto* object = dynamic_cast<T*> (display.getChildComponent (i)))
                found.add (object);
        return found;
    }

    bool shown (Control& c, juce::Component* component)
    {
        // Shown means non-null, a direct child of the Control and visible; a display parked
        // elsewhere or hidden counts as not shown.
        return component != nullptr && component->getParentComponent() == &c && component->isVisible();
    }
}

TEST_F (ControlPanelLoad, TheExampleBecomesThreePagesWithTheFirstShown)
{
    auto& ctl = start();
    useExample();
    ASSERT_TRUE (ctl.XloadControlPanelFromConfig());
    // The example must load without raising any alert.
    EXPECT_TRUE (prompt.shown.empty());

    auto* device = ctl.XgetControlDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->password, "2580");
    EXPECT_EQ (device->loadPassword, "1593");
    // The runtime reads the file; it does not map the device to a physical one.
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);
    EXPECT_EQ (pageNames (ctl), juce::StringArray ({ "Main", "Levels", "Service" }));
    // Open is not the same as shown: page 1 is open yet off screen, and page 2 is not open at all.
    EXPECT_TRUE (ctl.XisPageOpen (0));
    EXPECT_TRUE (ctl.XisPageOpen (1));
    EXPECT_FALSE (ctl.XisPageOpen (2));

    // The first page is shown, subscribed, visited; the others wait off screen.
    EXPECT_EQ (ctl.XgetCurrentPage(), 0);
    // Only index 0 is a visible child, subscribed, visited and registered as a display listener;
    // all three pages keep swipe mode and the Control as a page-change listener.
    for (int i = 0; i < 3; ++i)
    {
        auto* display = ctl.XgetPageDisplay (i);
        ASSERT_NE (display, nullptr);
        EXPECT_EQ (shown (ctl, display), i == 0) << i;
        EXPECT_EQ (display->subscribed, i == 0) << i;
        EXPECT_EQ (ctl.XisPageVisited (i), i == 0) << i;
        EXPECT_TRUE (display->swipeMode);
        EXPECT_TRUE (display->pageChangeListeners.contains (&ctl));
        EXPECT_EQ (display->displayListeners.contains (&ctl), i == 0) << i;
        // Labels let clicks through to what lies under them.
        for (auto* drawing : guiObjects<XGUIDrawingInactiveComponent> (*display))
        {
            // self starts as true and children as false, so the checks below fail if the call
            // leaves them untouched.
            bool self = true, children = false;
            drawing->getInterceptsMouseClicks (self, children);
            EXPECT_FALSE (self);
            EXPECT_TRUE (children);
        }
    }
    // After a successful load the status label is not shown.
    EXPECT_FALSE (shown (ctl, &ctl.XgetStatusLabel()));
    auto* bar = ctl.XgetMenuBar();
    // The menu bar gets the page count and the current page from the load, and the lock button
    // stays hidden here.
    EXPECT_EQ (bar->pageCount, 3);
    EXPECT_EQ (bar->currentPage, 0);
    EXPECT_TRUE (bar->screensButton.isVisible());
    EXPECT_FALSE (bar->lockButton.isVisible());

    // The four controls on page one, bound to the simulated DSP device: one value proxy each.
    struct ControlCase
    {
        VelmarObjectID id;
        const char* target;
        int proxies;
    };
    // The button and the LED share one target, yet each of them has exactly one attached proxy.
    const ControlCase controls[] = {
        { 112000, "/DSP/GAIN___0/2/0/0/0/0", 1 },   // dial
        { 112005, "/DSP/GAIN___0/2/0/0/0/1", 1 },   // button
        { 112006, "/DSP/GAIN___0/2/0/0/0/1", 1 },   // LED
        { 112003, "/DSP/METER__0/4/1/0/0/0", 1 },   // meter
    };
    const auto guis = guiObjects<XGUIControlComponent> (*ctl.XgetPageDisplay (0));
    // Exactly four GUI controls are direct children of page 0's display.
    ASSERT_EQ (guis.size(), 4);
    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.id);
        XControlBaseComponent* firstControl = nullptr;
        // If two GUIs carried the same object ID, the later one would be the one checked.
        for (auto* gui : guis)
            if (auto* model = dynamic_cast<XControlBaseComponent*> (gui->model); model != nullptr && model->objectID == c.id)
                firstControl = model;
        ASSERT_NE (firstControl, nullptr);
        ASSERT_EQ (firstControl->parameterIds.size(), 1);
        auto* binding = dynamic_cast<XDSPVelmarParameterID*> (firstControl->parameterIds[0]);
        ASSERT_NE (binding, nullptr);
        EXPECT_EQ (binding->devicePhysicalID, 0x02000A4D0002ull);
        EXPECT_EQ (binding->controlString, c.target);
        EXPECT_EQ (firstControl->XgetAttachedProxies().size(), c.proxies);
    }

    // A second load replaces everything: new device, new displays, the first page again.
    ctl.XmenuPageChangeHandler (1);
    ASSERT_EQ (ctl.XgetCurrentPage(), 1);
    ASSERT_TRUE (ctl.XloadControlPanelFromConfig());
    EXPECT_EQ (ctl.XgetCurrentPage(), 0);
    EXPECT_FALSE (ctl.XisPageVisited (1));
    // Counting page displays among the Control's children shows the old displays were removed
    // rather than hidden: exactly one is left.
    int pagesOnScreen = 0;
    for (int i = 0; i < ctl.getNumChildComponents(); ++i)
        pagesOnScreen += dynamic_cast<XControlDisplay*> (ctl.getChildComponent (i)) != nullptr ? 1 : 0;
    EXPECT_EQ (pagesOnScreen, 1);
}

TEST_F (ControlPanelLoad, PageOrderAndWhatBecomesAPage)
{
    struct Case
    {
        const char* what;
        juce::String text;
        juce::StringArray pages;
        int current;
        bool choice;   // the page choice waits for a login
    };
    // Children are taken by consecutive display order. With orders 0, 1 and 3, B ends the run and
    // D is dropped; with a non-page child filling order 1, C at order 2 is still kept; order
    // 2147483647 alone has no order 0 before it, so it gives no page. A protected page is skipped
    // when the current page is chosen, and -1 means no page is current.
    const Case cases[] = {
        { "orders 0, 1 and 3", panel (page (0, "A") + page (1, "B") + page (3, "D")), { "A", "B" }, 0, false },
        { "a label with order 0 before a page with 1: the page is page 0",
          panel ("<ORVANE_PANEL DEF_ID=\"112100\" DISPLAY_ORDER=\"0\" LABEL_TEXT=\"x\"/>" + page (1, "B")), { "B" }, 0, false },
        { "a non-page child between pages", panel (page (0, "A") + "<ORVANE_PANEL DEF_ID=\"112100\" DISPLAY_ORDER=\"1\"/>" + page (2, "C")),
          { "A", "C" }, 0, false },
        { "first page protected: the second is shown", panel (page (0, "A", " PASSWORD=\"a\"") + page (1, "B")), { "A", "B" }, 1, false },
        { "a page without a name", panel ("<ORVANE_PANEL DEF_ID=\"130020\" DISPLAY_ORDER=\"0\"/>"), { "No Name" }, 0, false },
        { "display order 2147483647 only", panel (page (2147483647, "Far")), {}, -1, false },
        // Last: the page choice stays until a page is opened.
        { "all pages protected: the page choice", panel (page (0, "A", " PASSWORD=\"a\"") + page (1, "B", " PASSWORD=\"b\"")),
          { "A", "B" }, -1, true },
    };
    // One Control serves every case, so each load must fully replace what the previous case left.
    auto& ctl = start();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeConfig (c.text);
        EXPECT_TRUE (ctl.XloadControlPanelFromConfig());
        EXPECT_EQ (pageNames (ctl), c.pages);
        EXPECT_EQ (ctl.XgetCurrentPage(), c.current);
        // The choice counts only when the current dialog is the screen-select singleton and not
        // null, so two nulls do not match.
        EXPECT_EQ (ctl.XgetCurrentDialog() == XControlScreenSelectDialog::C_Singleton && ctl.XgetCurrentDialog() != nullptr,
                   c.choice);
        EXPECT_EQ (ctl.XgetMenuBar()->pageCount, c.pages.size());
        // With no pages, the screens button is hidden.
        EXPECT_EQ (ctl.XgetMenuBar()->screensButton.isVisible(), ! c.pages.isEmpty());
        // An empty device shows nothing at all, not even the status label.
        if (c.pages.isEmpty())
        {
            EXPECT_FALSE (shown (ctl, &ctl.XgetStatusLabel()));
        }
        if (c.choice)
        {
            ctl.XdialogButtonPressedHandler (3, 0);   // still nothing open: the choice comes back
            EXPECT_EQ (ctl.XgetCurrentDialog(), XControlScreenSelectDialog::C_Singleton);
        }
        // None of these panels raises an alert.
        EXPECT_TRUE (prompt.shown.empty());
    }
}

TEST_F (ControlPanelLoad, ForeignDeviceProtocolsAreRegisteredOncePerAddress)
{
    // Builds one generic control that points at the given address with the given protocol number.
    auto generic = [] (int order, const juce::String& ip, int protocol)
    {
        return "<COMPONENT DEF_ID=\"112000\" GENERIC=\"TRUE\" DISPLAY_ORDER=\"" + juce::String (order) + "\" X=\"10\" Y=\"10\" WIDTH=\"80\" "
               "HEIGHT=\"80\"><GENERIC_CONTROL IP=\"" + ip + "\" PROTOCOL=\"" + juce::String (protocol)
             + "\" DSP_MAX=\"10\" DSP_MIN=\"0\"/></COMPONENT>\n";
    };
    // This is the log text before each failed protocol ID; the ID is whatever follows it on the
    // line.
    const juce::String failure ("Control::xregisterGenericProtocols: Error Registering Generic Protocl ID :");
    struct Case
    {
        const char* what;
        juce::String body;
        juce::StringArray failedIDs;   // logged, in order
    };
    // Expected results: the first case's controls are skipped with nothing logged; one address
    // registers only the first control's protocol; two addresses log both, in document order.
    const Case cases[] = {
        { "no address and no protocol are skipped", generic (0, "0.0.0.0", 7001) + generic (1, "10.77.0.20", 9999999), {} },
        { "the same address twice: the first control's protocol, once",
          generic (0, "10.77.0.21", 7002) + generic (1, "10.77.0.21", 7003), { "7002" } },
        { "two addresses", generic (0, "10.77.0.22", 7004) + generic (1, "10.77.0.23", 7005), { "7004", "7005" } },
    };
    auto& ctl = start();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prompt.shown.clear();
        // Only the text after the earlier log's length is searched, so lines from earlier cases
        // and tests are ignored.
        const auto before = log();
        writeConfig (panel (page (0, "A", {}, c.body)));
        EXPECT_TRUE (ctl.XloadControlPanelFromConfig());
        EXPECT_EQ (ctl.XgetCurrentPage(), 0);
        const auto added = log().substring (before.length());
        juce::StringArray logged;
        // Dropping the prefix leaves just the ID, for example 7002.
        for (const auto& line : juce::StringArray::fromLines (added))
            if (line.contains (failure))
                logged.add (line.fromFirstOccurrenceOf (failure, false, false));
        EXPECT_EQ (logged, c.failedIDs);
        // Unknown protocols: one alert after all registrations.
        ASSERT_EQ (prompt.shown.size(), c.failedIDs.isEmpty() ? 0u : 1u);
        if (! c.failedIDs.isEmpty())
        {
            EXPECT_TRUE (prompt.shown[0].message.startsWith (XLiteral::get (232) + "\n\n"));
        }
    }
}

TEST_F (ControlPanelLoad, BrokenPanelsAlertAndAGoodOneLoadsAfter)
{
    // No file is written before start-up, so the first load finds nothing: there are no pages and
    // the label shows its table text.
    auto& ctl = startWithServices();
    ASSERT_EQ (ctl.XgetPageCount(), 0);   // no configuration yet
    EXPECT_EQ (ctl.XgetStatusLabel().getText(), XLiteral::get (18));

    // A picture the framework can decode, as the background of a very wide page.
    juce::MemoryOutputStream png;
    {
        // The image is cleared when it is created, so its pixels are black in RGB; the snapshot
        // check below relies on that.
        juce::Image picture (juce::Image::RGB, 4, 4, true);
        juce::PNGImageFormat().writeImageToStream (picture, png);
    }
    // The PNG bytes are embedded inline in JUCE's own base64 form.
    const auto picture = juce::MemoryBlock (png.getData(), png.getDataSize()).toBase64Encoding();
    const juce::String wide = "<ORVANE_PANEL DEF_ID=\"130020\" DISPLAY_ORDER=\"0\" NAME=\"Wide\" CONTAINER_WIDTH=\"1000000\" "
                              "CONTAINER_HEIGHT=\"1000000\" BG_IMAGE=\"wide.png\" SYS=\"FALSE\" BG_IMAGE_DATA=\"" + picture + "\"></ORVANE_PANEL>\n";

    // The outcome sets the expected alerts: BAD_TYPE gives two, UNREADABLE gives only the second
    // of those, and NOT_FOUND and LOADS give none.
    enum Outcome { NOT_FOUND, BAD_TYPE, UNREADABLE, LOADS };
    struct Case
    {
        const char* what;
        std::function<void()> write;
        Outcome outcome;
        int pages;
    };
    // A directory where the file should be counts as not found and raises no alert.
    const auto folderInPlace = [] { configFile().deleteRecursively(); configFile().createDirectory(); };
    // A valid panel is written, then one byte at offset C_maxConfigFileSize, aiming at a file one
    // byte past the cap.
    const auto overTheCap = []
    {
        configFile().deleteRecursively();
        juce::FileOutputStream stream (configFile());
        stream.write (panel (page (0, "A")).toRawUTF8(), panel (page (0, "A")).getNumBytesAsUTF8());
        stream.setPosition (XOrvaneControlDevice::C_maxConfigFileSize);
        stream.writeByte (' ');
    };
    // A page without DEF_ID is simply passed over, while an unknown component DEF_ID fails the
    // whole load; malformed XML and an oversized file give the same alerts as a wrong header type.
    const Case cases[] = {
        { "missing", [] { configFile().deleteRecursively(); }, NOT_FOUND, 0 },
        { "a folder", folderInPlace, NOT_FOUND, 0 },
        { "header type 4", [] { writeConfig (panel (page (0, "A"), {}, 4)); }, BAD_TYPE, 0 },
        { "no header", [] { writeConfig ("<VELMAR><ORVANE_CONTROL_DEVICE DEF_ID=\"701003\"/></VELMAR>"); }, BAD_TYPE, 0 },
        { "no device element", [] { writeConfig (header() + page (0, "A") + "</VELMAR>"); }, UNREADABLE, 0 },
        { "a page without DEF_ID is passed over",
          [] { writeConfig (panel ("<ORVANE_PANEL DISPLAY_ORDER=\"0\" NAME=\"x\"/>" + page (0, "A"))); }, LOADS, 1 },
        { "an unknown component DEF_ID", [] { writeConfig (panel (page (0, "A", {}, "<COMPONENT DEF_ID=\"130000\"/>"))); }, UNREADABLE, 0 },
        { "malformed", [] { writeConfig (header() + "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\"><ORVANE_PANEL"); }, BAD_TYPE, 0 },
        { "over the size cap", overTheCap, BAD_TYPE, 0 },
        { "display order 2147483647", [] { writeConfig (panel (page (0, "A") + page (2147483647, "Far"))); }, LOADS, 1 },
        { "a background on a page 1000000 wide", [&wide] { writeConfig (panel (wide)); }, LOADS, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prompt.shown.clear();
        c.write();
        // The load goes through the timer's reload event, as at run time.
        reload();
        std::vector<juce::String> expectedAlerts;
        if (c.outcome == BAD_TYPE)
            expectedAlerts = { XLiteral::get (2), XLiteral::get (19) };
        else if (c.outcome == UNREADABLE)
            expectedAlerts = { XLiteral::get (19) };
        EXPECT_EQ (alertMessages(), expectedAlerts);
        EXPECT_EQ (ctl.XgetPageCount(), c.pages);
        if (c.outcome != LOADS)
        {
            // Every failed load says so on the status label, also after a reload.
            EXPECT_TRUE (shown (ctl, &ctl.XgetStatusLabel()));
            EXPECT_EQ (ctl.XgetStatusLabel().getText(), XLiteral::get (18));
        }
        else
        {
            EXPECT_EQ (ctl.XgetCurrentPage(), 0);
            // The page's picture is painted scaled, never blown up to the page's size first.
            auto* display = ctl.XgetPageDisplay (0);
            // The product is computed in 64 bits; the stored background never holds more pixels
            // than C_maxScaledSide squared.
            EXPECT_LE ((juce::int64) display->backgroundImage.getWidth() * display->backgroundImage.getHeight(),
                       (juce::int64) XControlDisplay::C_maxScaledSide * XControlDisplay::C_maxScaledSide);
            if (juce::String (c.what).contains ("background"))
            {
                EXPECT_TRUE (display->backgroundImage.isValid());
                // The black picture must be painted under 10, 10 of the page, not the canvas
                // colour.
                const auto image = display->createComponentSnapshot ({ 0, 0, 64, 64 });
                EXPECT_EQ (image.getPixelAt (10, 10), juce::Colours::black);
            }
        }

        // Then the example loads.
        prompt.shown.clear();
        // Each case ends with a good load, which shows that no failure leaves state that blocks
        // the next file and that the label hides again.
        useExample();
        reload();
        EXPECT_TRUE (prompt.shown.empty());
        EXPECT_EQ (pageNames (ctl), juce::StringArray ({ "Main", "Levels", "Service" }));
        EXPECT_EQ (ctl.XgetCurrentPage(), 0);
        EXPECT_FALSE (shown (ctl, &ctl.XgetStatusLabel()));
    }
}

TEST_F (ControlPanelLoad, MutatedExamplesLoadOrFailWithoutHarm)
{
    auto& ctl = start();
    // The example is read once, and every round mutates a fresh copy of it.
    const auto original = exampleFile().loadFileAsString();
    const juce::StringArray elements { "ORVANE_CONTROL_DEVICE", "ORVANE_PANEL", "COMPONENT", "DSP_CONTROL" };
    // The fixed seed makes all 120 rounds repeat the same mutations on every run.
    juce::Random random (2814);
    for (int round = 0; round < 120; ++round)
    {
        SCOPED_TRACE (round);
        auto text = original;
        // Each round applies one to three mutations, each given the four element names.
        for (int n = 1 + random.nextInt (3); n > 0; --n)
            text = xmlfuzz::XmutateDocument (text, random, elements);
        writeConfig (text);
        prompt.shown.clear();
        const bool loaded = ctl.XloadControlPanelFromConfig();
        if (loaded)
        {
            // A current page of -1 is allowed, but the current page must never reach the page
            // count.
            EXPECT_LE (ctl.XgetCurrentPage(), ctl.XgetPageCount() - 1);
            if (ctl.XgetCurrentPage() >= 0)
            {
                auto* display = ctl.XgetPageDisplay (ctl.XgetCurrentPage());
                // Painting into an offscreen image exercises the drawing of whatever was loaded,
                // with no window needed.
                juce::Image image (juce::Image::ARGB, 200, 120, true);
                juce::Graphics g (image);
                display->paintEntireComponent (g, false);
            }
            // Page changes, swipes and locks on whatever came out.
            ctl.XdisplaySwipeRequest (2);
            ctl.XpageChangeRequestHandler ("Main");
            ctl.XmenuButtonActionHandler (5);
        }
        else
            EXPECT_FALSE (prompt.shown.empty());
        // Leave a password prompt the page changes opened; a page choice stays until a load.
        if (ctl.XgetCurrentDialog() != nullptr && ctl.XgetCurrentDialog() == XAsyncUserInputDialog::C_Singleton)
            ctl.XdialogButtonPressedHandler (6, 1);
    }
    // A final example load shows the Control still works after 120 mutated rounds.
    useExample();
    ASSERT_TRUE (ctl.XloadControlPanelFromConfig());
    EXPECT_EQ (ctl.XgetPageCount(), 3);
}

TEST_F (ControlPanelLoad, MoreComponentsThanSixteenBitIDsLoadAndGo)
{
    // A page with more labels than there are component IDs: loaded, shown, replaced by the
    // example on the next reload.
    std::string crowded;
    // 65600 labels are more than the 65536 distinct values a 16-bit ID can take.
    for (int i = 0; i < 65600; ++i)
        crowded += "<COMPONENT DEF_ID=\"112100\" DISPLAY_ORDER=\"" + std::to_string (i) + "\" X=\"1\" Y=\"1\" WIDTH=\"5\" HEIGHT=\"5\"/>";
    auto& ctl = startWithServices();
    writeConfig (panel (page (0, "Crowded", {}, juce::String (crowded))));
    reload();
    EXPECT_TRUE (prompt.shown.empty());
    ASSERT_EQ (ctl.XgetPageCount(), 1);
    EXPECT_EQ (ctl.XgetCurrentPage(), 0);
    // More than 65535 children exist, so the load did not stop at a 16-bit count.
    EXPECT_GT (ctl.XgetPageDisplay (0)->getNumChildComponents(), 65535);

    // The example then replaces the crowded page, so tearing down all those children is exercised
    // too.
    useExample();
    reload();
    EXPECT_EQ (pageNames (ctl), juce::StringArray ({ "Main", "Levels", "Service" }));
}

} // namespace controlpanelloadtest
