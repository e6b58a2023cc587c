#include <gtest/gtest.h>
#include "support/XApplicationProcess.h"
#include "support/XApplicationRunLock.h"
#include "support/XOutputProcess.h"
#include "support/XTestPictures.h"
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>

namespace controlendtoendoperationtest
{

// The example panel operated in the real binary as a user would, with synthetic mouse and
// keyboard input (xdotool) on a display of the test's own, against the device simulator across
// the pair (tools/netns-run.sh --pair): what the simulator receives, and what the screen shows.
namespace
{
    const juce::String C_gain ("/DSP/GAIN___0/2/0/0/0/0");
    const juce::String C_mute ("/DSP/GAIN___0/2/0/0/0/1");
    // The meter's level: module type 1, which the device reports by itself to subscribers.
    const juce::String C_level ("/DSP/METER__0/4/1/0/0/0");

    // Page one of examples/ControlPanelConfig.xml, in the page's coordinates.
    const juce::Rectangle<int> C_title (20, 16, 360, 32);
    const juce::Rectangle<int> C_dial (40, 80, 120, 140);
    const juce::Rectangle<int> C_muteButton (200, 100, 120, 60);
    const juce::Rectangle<int> C_led (340, 115, 30, 30);
    const juce::Rectangle<int> C_meter (420, 70, 70, 200);
    const juce::Rectangle<int> C_leftPageButton (540, 400, 110, 50);    // "Levels" on page one
    const juce::Rectangle<int> C_rightPageButton (670, 400, 110, 50);   // "Service" on page one, back to page one elsewhere

    // The example's dial: a knob over the gain's range -80000..12000 in steps of 100, its value
    // label 22 high (font height 15 × 1.5), so its rail is 140 - 3 - 22 high and its knob a
    // square of 114 at (3, 3).
    struct Knob
    {
        static constexpr int minimum = -80000, maximum = 12000, rail = 115;

        static juce::Point<int> centre() { return C_dial.getPosition() + juce::Point<int> (3 + 57, 3 + 57); }

        // The value a vertical drag by dy from a press on the knob sets, the knob showing v:
        // the press takes the handle's place on the rail, the drag moves it, the rail's place
        // scales into the range (upwards is more) and snaps to the step.
        static int valueAfterDrag (int v, int dy)
        {
            const int origin = (maximum - v) * rail / (maximum - minimum) + 3;
            const int place = juce::jlimit (0, rail, origin + dy - 3);
            const auto value = (int) (minimum + (double) (maximum - minimum) * (rail - place) / rail);
            return value > minimum && value < maximum ? value - (value - minimum) % 100 : value;
        }
    };

    juce::File sourceRoot() { return juce::File (STARHARBOR_TEST_SOURCE_DIR).getParentDirectory(); }

    juce::File exampleFile() { return sourceRoot().getChildFile ("examples/ControlPanelConfig.xml"); }

    // Pixels that differ between two pictures of the same size (all of them when the sizes differ).
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight(), 1);
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++n;
        return n;
    }

    double fractionWhere (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
    {
        if (! image.isValid())
            return 0.0;
        return testpictures::countWhere (image, image.getBounds(), test) / (double) (image.getWidth() * image.getHeight());
    }

    bool isLight (juce::Colour c) { return c.getRed() > 170 && c.getGreen() > 170 && c.getBlue() > 170; }
    bool isDark (juce::Colour c) { return c.getRed() < 60 && c.getGreen() < 60 && c.getBlue() < 60; }
    bool isLitSegment (juce::Colour c) { return c.getBlue() > 150 && c.getBlue() > c.getRed() + 60; }
    bool isLitRed (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 80 && c.getBlue() < 80; }

    // The runtime with the example panel in a data folder of the test's own, on a private
    // display, and the simulated device on the other side of the pair.
    class Session
    {
    public:
        Session() : display (1024, 768) {}

        ~Session()
        {
            if (pid > 0)
            {
                ::kill (pid, SIGKILL);
                XwaitForExit (pid, 10000);
            }
        }

        // The simulator with the example panel, taking commands on its standard input.
        bool startDevice (XOutputProcess& device, const juce::StringArray& extra = {})
        {
            juce::StringArray arguments { "sh", sourceRoot().getChildFile ("tools/netns-run.sh").getFullPathName(), "--device",
                                          STARHARBOR_SIMULATOR_BINARY, "--panel", exampleFile().getFullPathName(), "--verbose" };
            arguments.addArray (extra);
            return device.start (arguments, true) && device.waitForOutput ("parameters bound", 60000);
        }

        // Starts the runtime and waits until page one shows its controls online (no offline
        // cover over the dial). Settings, when given, are the attributes of its settings file.
        bool startRuntime (const juce::String& settings = {})
        {
            const auto data = home.getChildFile (".config/StarharborControl");
            if (! data.createDirectory() || ! exampleFile().copyFileTo (data.getChildFile ("ControlPanelConfig.xml")))
                return false;
            if (settings.isNotEmpty()
                && ! data.getChildFile ("Settings.xml").replaceWithText ("<VELMAR><SYSTEM_SETTINGS " + settings + "/></VELMAR>"))
                return false;
            pid = XstartApplication (home, display.XgetName());
            if (pid <= 0)
                return false;
            return XwaitUntil ([&] { return xfindPage() && showsPageOneOnline(); }, 120000);
        }

        // The page's top left corner on the screen: the first pixel of the canvas colour (the
        // window may be larger than its content).
        bool xfindPage()
        {
            const auto screen = display.XcaptureScreenArea ({ 0, 0, 1024, 768 });
            const juce::Colour canvas (0xffcbcbcb);
            for (int y = 0; y < screen.getHeight(); ++y)
                for (int x = 0; x < screen.getWidth(); ++x)
                    if (screen.getPixelAt (x, y) == canvas)
                    {
                        origin = { x, y };
                        return true;
                    }
            return false;
        }

        bool runtimeIsRunning() const { return pid > 0 && ::waitpid (pid, nullptr, WNOHANG) == 0; }

        // Ends the runtime with SIGTERM; true when it quits cleanly.
        bool stopRuntime()
        {
            ::kill (pid, SIGTERM);
            const int status = XwaitForExit (pid, 60000);
            if (status == -1)
                return false;
            pid = -1;
            return WIFEXITED (status) && WEXITSTATUS (status) == 0;
        }

        // What the screen shows over an area of the page.
        juce::Image capture (juce::Rectangle<int> pageArea) { return display.XcaptureScreenArea (pageArea + origin); }
        juce::Image window() { return capture ({ 0, 0, 800, 480 }); }

        bool showsPageOneOnline()
        {
            auto knob = capture (C_dial.reduced (20));
            return fractionWhere (capture (C_title), isDark) > 0.5 && fractionWhere (knob, isDark) > 0.4
                   && fractionWhere (knob, isLight) < 0.2;
        }

        // Waits until an area shows the same twice in a row; what it shows then.
        juce::Image settled (juce::Rectangle<int> area)
        {
            juce::Image last;
            XwaitUntil ([&] {
                auto now = capture (area);
                const bool same = differingPixels (now, last) == 0;
                last = now;
                return same;
            }, 30000);
            return last;
        }

        // Waits until an area looks other than it did.
        bool waitForChange (juce::Rectangle<int> area, const juce::Image& before, int timeoutMs = 30000)
        {
            return XwaitUntil ([&] { return differingPixels (capture (area), before) > 10; }, timeoutMs);
        }

        bool xdotool (const juce::StringArray& arguments)
        {
            juce::StringArray all { "env", "DISPLAY=" + display.XgetName(), "xdotool" };
            all.addArray (arguments);
            return XrunCommand (all) == 0;
        }

        juce::StringArray at (juce::Point<int> pagePoint)
        {
            const auto p = pagePoint + origin;
            return { "mousemove", juce::String (p.x), juce::String (p.y) };
        }

        bool click (juce::Point<int> pagePoint)
        {
            auto arguments = at (pagePoint);
            arguments.addArray ({ "click", "1" });
            return xdotool (arguments);
        }

        bool type (const juce::String& text) { return xdotool ({ "type", "--delay", "50", text }) && xdotool ({ "key", "Return" }); }

        // The page title as read by the text recogniser.
        juce::String readTitle()
        {
            const auto title = capture (C_title);
            juce::Image enlarged (juce::Image::RGB, title.getWidth() * 3, title.getHeight() * 3, false);
            for (int y = 0; y < enlarged.getHeight(); ++y)
                for (int x = 0; x < enlarged.getWidth(); ++x)
                    enlarged.setPixelAt (x, y, juce::Colour (0xffffffff - (title.getPixelAt (x / 3, y / 3).getARGB() & 0x00ffffff)));
            const auto file = home.getChildFile ("title.png");
            juce::String text;
            if (! testpictures::writePng (enlarged, file)
                || XrunCommand ({ "env", "OMP_THREAD_LIMIT=1", "tesseract", file.getFullPathName(), "stdout", "--psm", "7" }, &text, 60000) != 0)
                return {};
            return text.trim();
        }

        bool waitForTitle (const juce::String& expected)
        {
            juce::String seen;
            const bool found = XwaitUntil ([&] { return (seen = readTitle()).contains (expected); }, 30000);
            if (! found)
                ADD_FAILURE() << "title \"" << seen << "\", expected \"" << expected << "\"";
            return found;
        }

        void keep (const juce::String& name) { testpictures::writeArtefact (window(), "end-to-end", name); }

        juce::File home { XmakeTestFolder ("operated") };
        XPrivateDisplay display;
        pid_t pid = -1;
        juce::Point<int> origin { -1, -1 };
    };

    bool inTwoNamespaces() { return std::getenv ("STARHARBOR_DEVICE_NETNS") != nullptr; }

    juce::String setLine (const juce::String& target, int value)
    {
        return "control Set " + target + "=" + juce::String (value) + "\n";
    }
}

TEST (ControlEndToEndOperation, TheDialAndTheButtonSetTheDeviceAndTheDevicesUpdatesShowOnThem)
{
    if (! inTwoNamespaces())
        GTEST_SKIP() << "runs in the two-namespace form only (tools/netns-run.sh --pair)";
    const XApplicationRunLock runLock;
    Session session;
    ASSERT_TRUE (session.display.XgetName().isNotEmpty());
    XOutputProcess device;
    ASSERT_TRUE (session.startDevice (device, { "--value", C_level + "=-70000" })) << device.output();
    ASSERT_TRUE (session.startRuntime()) << device.output();
    session.keep ("operated-start.png");
    // The device holds a preset, which the runtime read on its way online; the page shown
    // subscribed the meter's level on the update connection.
    EXPECT_TRUE (device.waitForOutput ("control Download /Dev/Preset/1\n", 30000)) << device.output();
    EXPECT_TRUE (device.waitForOutput ("update Subscribe " + C_level + "\n", 30000)) << device.output();

    // Drags on the knob, each from where the one before left it: within the range, past the
    // bottom and past the top of the rail.
    struct Drag { const char* name; int dy; };
    const Drag drags[] = { { "down a little", 37 }, { "far down", 200 }, { "far up", -240 } };
    int shown = 0;   // the gain's default, which the runtime read from the device
    int pressIndex = 0;
    for (const auto& drag : drags)
    {
        SCOPED_TRACE (drag.name);
        const int expected = Knob::valueAfterDrag (shown, drag.dy);
        // Presses alternate 24 px apart: two presses close in place and time count as a
        // double click, which drags the knob eight times finer.
        const auto start = Knob::centre() + juce::Point<int> (pressIndex++ % 2 == 0 ? -12 : 12, 0);
        auto press = session.at (start);
        press.addArray ({ "mousedown", "1" });
        ASSERT_TRUE (session.xdotool (press));
        // A hand's drag: in steps, the Sets on the way are the throttled earlier positions.
        for (int step = 1; step <= 10; ++step)
            ASSERT_TRUE (session.xdotool (session.at (start + juce::Point<int> (0, drag.dy * step / 10))));
        EXPECT_TRUE (device.waitForOutput (setLine (C_gain, expected), 30000)) << device.output().getLastCharacters (2000);
        ASSERT_TRUE (session.xdotool ({ "mouseup", "1" }));
        shown = expected;
    }
    EXPECT_EQ (Knob::valueAfterDrag (0, 37), -29600);

    // The Mute button toggles the device's mute; the button follows, and the LED lights for
    // mute on only.
    const auto unmuted = session.capture (C_muteButton);
    const auto ledLit = [&] { return fractionWhere (session.capture (C_led), isLitRed); };
    EXPECT_LT (ledLit(), 0.02);
    ASSERT_TRUE (session.click (C_muteButton.getCentre()));
    EXPECT_TRUE (device.waitForOutput (setLine (C_mute, 1), 30000)) << device.output().getLastCharacters (2000);
    EXPECT_TRUE (session.waitForChange (C_muteButton, unmuted));
    EXPECT_TRUE (XwaitUntil ([&] { return ledLit() > 0.2; }, 30000)) << "the LED stays dark: " << ledLit();
    session.keep ("operated-muted.png");
    ASSERT_TRUE (session.click (C_muteButton.getCentre()));
    EXPECT_TRUE (device.waitForOutput (setLine (C_mute, 0), 30000)) << device.output().getLastCharacters (2000);
    EXPECT_TRUE (XwaitUntil ([&] { return ledLit() < 0.02; }, 30000)) << "the LED stays lit: " << ledLit();

    // The device's own changes: the level, subscribed, goes out as an Update and moves the
    // meter, more level lighting more of its segments; the gain, which nothing subscribed, is
    // not reported.
    const auto meterBefore = session.capture (C_meter);
    ASSERT_TRUE (device.send ("set " + C_gain + " -40000"));
    EXPECT_TRUE (device.waitForOutput ("set " + C_gain + "=-40000\n", 30000)) << device.output().getLastCharacters (2000);
    ASSERT_TRUE (device.send ("set " + C_level + " -10000"));
    EXPECT_TRUE (device.waitForOutput ("set " + C_level + "=-10000 update-sent", 30000)) << device.output().getLastCharacters (2000);
    EXPECT_TRUE (session.waitForChange (C_meter, meterBefore));
    EXPECT_GT (fractionWhere (session.capture (C_meter), isLitSegment), fractionWhere (meterBefore, isLitSegment) + 0.2);
    session.keep ("operated-device-update.png");

    EXPECT_TRUE (session.stopRuntime());
    EXPECT_EQ (device.stop(), 0);
}

TEST (ControlEndToEndOperation, PageButtonsSwitchPagesAndTheProtectedPageOpensOnlyWithItsPassword)
{
    if (! inTwoNamespaces())
        GTEST_SKIP() << "runs in the two-namespace form only (tools/netns-run.sh --pair)";
    const XApplicationRunLock runLock;
    Session session;
    ASSERT_TRUE (session.display.XgetName().isNotEmpty());
    XOutputProcess device;
    ASSERT_TRUE (session.startDevice (device, { "--value", C_level + "=-40000" })) << device.output();
    ASSERT_TRUE (session.startRuntime()) << device.output();
    ASSERT_TRUE (session.waitForTitle ("Main Zone"));
    const auto pageOne = session.window();

    // No menu bar until an upward swipe on the page.
    const auto screen = [&] { return session.display.XcaptureScreenArea ({ 0, 0, 1024, 768 }); };
    const auto withoutBar = screen();
    auto swipe = session.at ({ 400, 300 });
    swipe.addArray ({ "mousedown", "1" });
    ASSERT_TRUE (session.xdotool (swipe));
    for (int y : { 260, 220, 180, 150 })
        ASSERT_TRUE (session.xdotool (session.at ({ 400, y })));
    ASSERT_TRUE (session.xdotool ({ "mouseup", "1" }));
    EXPECT_TRUE (XwaitUntil ([&] { return differingPixels (screen(), withoutBar) > 5000; }, 30000)) << "no menu bar";
    testpictures::writeArtefact (screen(), "end-to-end", "pages-menu-bar.png");
    // Its "Done": the bar lies along the bottom of the window, which fills the 1024 x 768 screen
    // (no window manager runs there); "Done" at its right end.
    ASSERT_TRUE (session.click (juce::Point<int> (1024 - 25, 768 - 26) - session.origin));
    EXPECT_TRUE (XwaitUntil ([&] { return differingPixels (screen(), withoutBar) < 200; }, 30000)) << "the menu bar stays";

    // "Levels" and back.
    ASSERT_TRUE (session.click (C_leftPageButton.getCentre()));
    ASSERT_TRUE (session.waitForTitle ("Levels"));
    EXPECT_LT (fractionWhere (session.capture (C_dial), isDark), 0.05) << "page one's dial is gone";
    session.keep ("pages-levels.png");
    ASSERT_TRUE (session.click (C_rightPageButton.getCentre()));
    ASSERT_TRUE (session.waitForTitle ("Main Zone"));

    // "Service" asks for its password: a wrong one is refused with a warning and page one
    // stays; the right one opens the page.
    // The prompt and the warning sit in the middle of the screen, which the window fills.
    const auto screenCentre = juce::Point<int> (1024 / 2, 768 / 2) - session.origin;
    struct Attempt { const char* password; bool opens; };
    const Attempt attempts[] = { { "1234", false }, { "47110", false }, { "4711", true } };
    for (const auto& attempt : attempts)
    {
        SCOPED_TRACE (attempt.password);
        ASSERT_TRUE (session.click (C_rightPageButton.getCentre()));
        ASSERT_TRUE (XwaitUntil ([&] { return fractionWhere (session.capture (C_title), isDark) < 0.2; }, 30000))
            << "no password prompt over the page";
        session.keep (juce::String ("pages-prompt-") + attempt.password + ".png");
        // The prompt's text field takes the keyboard.
        ASSERT_TRUE (session.click (screenCentre + juce::Point<int> (0, -9)));
        ASSERT_TRUE (session.type (attempt.password));
        if (attempt.opens)
        {
            EXPECT_TRUE (session.waitForTitle ("Service"));
            session.keep ("pages-service.png");
            break;
        }
        // The warning over page one, then page one alone again once it is answered.
        ASSERT_TRUE (session.waitForTitle ("Main Zone"));
        ASSERT_TRUE (XwaitUntil ([&] { return differingPixels (session.window(), pageOne) > 1000; }, 30000)) << "no warning";
        session.keep (juce::String ("pages-refused-") + attempt.password + ".png");
        // Its "Ok".
        ASSERT_TRUE (session.click (screenCentre + juce::Point<int> (-44, 45)));
        const bool back = XwaitUntil ([&] { return differingPixels (session.window(), pageOne) < 200; }, 30000);
        if (! back)
            session.keep (juce::String ("pages-after-ok-") + attempt.password + ".png");
        EXPECT_TRUE (back) << "page one did not come back as it was";
    }

    // Back to page one from the protected page.
    ASSERT_TRUE (session.click (C_rightPageButton.getCentre()));
    EXPECT_TRUE (session.waitForTitle ("Main Zone"));
    EXPECT_TRUE (session.stopRuntime());
    EXPECT_EQ (device.stop(), 0);
}

TEST (ControlEndToEndOperation, ControlsGoOfflineWithTheDeviceAndShowItsCurrentValuesWhenItIsBack)
{
    if (! inTwoNamespaces())
        GTEST_SKIP() << "runs in the two-namespace form only (tools/netns-run.sh --pair)";
    const XApplicationRunLock runLock;
    Session session;
    ASSERT_TRUE (session.display.XgetName().isNotEmpty());
    XOutputProcess device;
    ASSERT_TRUE (session.startDevice (device, { "--value", C_level + "=-70000" })) << device.output();
    // The gain is not reported by the device (nothing subscribes it): the runtime reads all the
    // device's values again every 3 s.
    ASSERT_TRUE (session.startRuntime ("FULL_PARAM_READ=\"TRUE\" DSP_PERIODIC_READ=\"1\"")) << device.output();

    // How the dial and the meter look at the values the device will have when it is back (their
    // insides: partial repaints may leave the edges' smoothing and the meter's label a little apart).
    const auto dial = C_dial.reduced (4), meter = C_meter.reduced (4);
    const auto dialAtStart = session.capture (dial), meterAtStart = session.capture (meter);
    ASSERT_TRUE (device.send ("set " + C_gain + " -40000"));
    ASSERT_TRUE (device.send ("set " + C_level + " -10000"));
    ASSERT_TRUE (session.waitForChange (dial, dialAtStart));
    ASSERT_TRUE (session.waitForChange (meter, meterAtStart));
    const auto dialLater = session.settled (dial), meterLater = session.settled (meter);
    ASSERT_TRUE (device.send ("set " + C_gain + " 0"));
    ASSERT_TRUE (device.send ("set " + C_level + " -70000"));
    ASSERT_TRUE (session.waitForChange (dial, dialLater));
    ASSERT_TRUE (session.waitForChange (meter, meterLater));

    // The device goes away: the controls are covered and cannot be worked; the runtime runs on.
    EXPECT_EQ (device.stop(), 0);
    auto covered = [&] (juce::Rectangle<int> area) { return fractionWhere (session.capture (area.reduced (8)), isLight) > 0.6; };
    EXPECT_TRUE (XwaitUntil ([&] { return covered (C_dial) && covered (C_muteButton) && covered (C_meter); }, 60000));
    session.keep ("offline.png");
    EXPECT_TRUE (session.runtimeIsRunning());
    ASSERT_TRUE (session.click (C_muteButton.getCentre()));
    ASSERT_TRUE (session.click (C_leftPageButton.getCentre()));
    ASSERT_TRUE (session.waitForTitle ("Levels")) << "the runtime still follows its pages";
    ASSERT_TRUE (session.click (C_rightPageButton.getCentre()));
    ASSERT_TRUE (session.waitForTitle ("Main Zone"));

    // Back with other values: the controls come online showing them, and nothing was sent
    // for the click on the covered button.
    XOutputProcess again;
    ASSERT_TRUE (session.startDevice (again, { "--value", C_gain + "=-40000", "--value", C_level + "=-10000" })) << again.output();
    // The dial looks as it did at that value; the meter lights as many segments.
    const auto lit = [] (const juce::Image& image) { return fractionWhere (image, isLitSegment); };
    EXPECT_TRUE (XwaitUntil ([&] {
        return differingPixels (session.capture (dial), dialLater) < 20 && std::abs (lit (session.capture (meter)) - lit (meterLater)) < 0.01;
    }, 120000)) << "dial: " << differingPixels (session.capture (dial), dialLater) << " pixels unlike before; meter lit "
                  << lit (session.capture (meter)) << " against " << lit (meterLater);
    session.keep ("online-again.png");
    EXPECT_FALSE (covered (C_muteButton));
    EXPECT_FALSE (again.output().contains ("control Set " + C_mute)) << again.output();
    EXPECT_TRUE (session.stopRuntime());
    EXPECT_EQ (again.stop(), 0);
}

// The meter's level is reported by the device only to subscribers, and only as it changes. It
// comes online showing the level the device holds, is subscribed, and follows the levels the
// device pushes, whichever way the runtime reads the device's values as the device comes
// online: the whole current-value block, or the values in use.
TEST (ControlEndToEndOperation, TheMeterComesOnlineAndFollowsTheDevicesLevelUnderTheFullAndThePartialRead)
{
    if (! inTwoNamespaces())
        GTEST_SKIP() << "runs in the two-namespace form only (tools/netns-run.sh --pair)";
    const XApplicationRunLock runLock;
    struct Mode { const char* name; const char* settings; };
    const Mode modes[] = {
        { "full read", "FULL_PARAM_READ=\"TRUE\"" },
        // A settings file without the attribute reads only the values in use.
        { "partial read", "LOG_TO_FILE=\"TRUE\"" },
    };
    const auto lit = [] (const juce::Image& image) { return fractionWhere (image, isLitSegment); };
    for (const auto& mode : modes)
    {
        SCOPED_TRACE (mode.name);
        Session session;
        ASSERT_TRUE (session.display.XgetName().isNotEmpty());
        XOutputProcess device;
        // The device holds -6 dB: nothing is pushed until the level changes.
        ASSERT_TRUE (session.startDevice (device, { "--value", C_level + "=-6000" })) << device.output();
        ASSERT_TRUE (session.startRuntime (mode.settings)) << device.output();
        EXPECT_TRUE (device.waitForOutput ("update Subscribe " + C_level + "\n", 30000)) << device.output().getLastCharacters (2000);
        const auto meter = C_meter.reduced (4);
        const auto uncovered = [&] { return fractionWhere (session.capture (C_meter.reduced (8)), isLight) < 0.3; };
        ASSERT_TRUE (XwaitUntil (uncovered, 30000)) << "the meter stays offline";
        session.keep (juce::String ("meter-") + (mode.name[0] == 'f' ? "full" : "partial") + ".png");

        // Pushed levels above and below the held one light more and fewer segments than it.
        const auto held = session.settled (meter);
        ASSERT_TRUE (device.send ("set " + C_level + " 15000"));
        EXPECT_TRUE (device.waitForOutput ("set " + C_level + "=15000 update-sent", 30000)) << device.output().getLastCharacters (2000);
        EXPECT_TRUE (session.waitForChange (meter, held));
        const auto high = session.settled (meter);
        ASSERT_TRUE (device.send ("set " + C_level + " -70000"));
        EXPECT_TRUE (device.waitForOutput ("set " + C_level + "=-70000 update-sent", 30000)) << device.output().getLastCharacters (2000);
        EXPECT_TRUE (session.waitForChange (meter, high));
        const auto low = session.settled (meter);
        EXPECT_GT (lit (high), lit (held) + 0.05) << lit (high) << " " << lit (held);
        EXPECT_LT (lit (low), lit (held) - 0.05) << lit (low) << " " << lit (held);

        EXPECT_TRUE (session.stopRuntime());
        EXPECT_EQ (device.stop(), 0);
    }
}

} // namespace controlendtoendoperationtest
