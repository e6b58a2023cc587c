#include <gtest/gtest.h>
#include "support/XApplicationProcess.h"
#include "support/XApplicationRunLock.h"
#include <csignal>
#include <sched.h>
#include <cstdlib>
#include <dlfcn.h>
#include <X11/Xlib.h>
#include "support/TestEnvironment.h"
#include "app/ControlTestSupport.h"
#include "support/XTestPictures.h"
#include "editors/RealInputSupport.h"

namespace controlwindowtest
{

namespace
{
    // The scheduling policy of a process's thread of the given name; -1 when there is none.
    int threadPolicy (pid_t pid, const juce::String& name)
    {
        for (const auto& task : juce::File ("/proc/" + juce::String (pid) + "/task").findChildFiles (juce::File::findDirectories, false))
        {
            if (task.getChildFile ("comm").loadFileAsString().trimEnd() != name)
                continue;
            // Field 41 of the thread's stat line; the fields after the name's closing parenthesis start at 3.
            const auto fields = juce::StringArray::fromTokens (task.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false), true);
            return fields.size() > 39 ? fields[39].getIntValue() : -1;
        }
        return -1;
    }

    // A connection to the X display through the framework's own Xlib.
    struct XDisplayConnection
    {
        // The display DISPLAY names, or the one named.
        explicit XDisplayConnection (const char* name = nullptr)
        {
            lib = ::dlopen ("libX11.so.6", RTLD_NOW);
            if (lib == nullptr)
                return;
            auto openDisplay = (Display* (*) (const char*)) ::dlsym (lib, "XOpenDisplay");
            internAtom = (Atom (*) (Display*, const char*, Bool)) ::dlsym (lib, "XInternAtom");
            sendEvent = (Status (*) (Display*, Window, Bool, long, XEvent*)) ::dlsym (lib, "XSendEvent");
            flush = (int (*) (Display*)) ::dlsym (lib, "XFlush");
            closeDisplay = (int (*) (Display*)) ::dlsym (lib, "XCloseDisplay");
            createWindow = (Window (*) (Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long, unsigned long))
                               ::dlsym (lib, "XCreateSimpleWindow");
            setSelectionOwner = (int (*) (Display*, Atom, Window, Time)) ::dlsym (lib, "XSetSelectionOwner");
            getSelectionOwner = (Window (*) (Display*, Atom)) ::dlsym (lib, "XGetSelectionOwner");
            auto setErrorHandler = (XErrorHandler (*) (XErrorHandler)) ::dlsym (lib, "XSetErrorHandler");
            if (openDisplay && internAtom && sendEvent && flush && closeDisplay && setErrorHandler)
            {
                // A close request that meets a window the quitting application has just
                // destroyed gives BadWindow; Xlib's default handler would end the test process.
                setErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
                display = openDisplay (name);
            }
        }

        ~XDisplayConnection()
        {
            if (display != nullptr)
                closeDisplay (display);
            if (lib != nullptr)
                ::dlclose (lib);
        }

        // The window-manager protocol atoms exist on a desktop with a window manager; a bare
        // virtual display has them only once a client creates them.
        void createWindowManagerAtoms()
        {
            if (display == nullptr)
                return;
            for (auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING" })
                internAtom (display, name, False);
            flush (display);
        }

        // Presses the window's close button the way a window manager does: WM_DELETE_WINDOW.
        bool sendCloseRequest (unsigned long window)
        {
            if (display == nullptr)
                return false;
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = (Window) window;
            event.xclient.message_type = internAtom (display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long) internAtom (display, "WM_DELETE_WINDOW", False);
            event.xclient.data.l[1] = CurrentTime;
            const bool sent = sendEvent (display, (Window) window, False, NoEventMask, &event) != 0;
            flush (display);
            return sent;
        }

        // Claims the screen's window-manager selection (WM_S0) as an ICCCM window manager does,
        // without managing anything. True when this connection owns it.
        bool claimWindowManagerSelection()
        {
            if (display == nullptr || createWindow == nullptr || setSelectionOwner == nullptr || getSelectionOwner == nullptr)
                return false;
            const auto owner = createWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
            const auto selection = internAtom (display, "WM_S0", False);
            setSelectionOwner (display, selection, owner, CurrentTime);
            flush (display);
            return getSelectionOwner (display, selection) == owner;
        }

        void* lib = nullptr;
        Display* display = nullptr;
        Window (*createWindow) (Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long, unsigned long) = nullptr;
        int (*setSelectionOwner) (Display*, Atom, Window, Time) = nullptr;
        Window (*getSelectionOwner) (Display*, Atom) = nullptr;
        Atom (*internAtom) (Display*, const char*, Bool) = nullptr;
        Status (*sendEvent) (Display*, Window, Bool, long, XEvent*) = nullptr;
        int (*flush) (Display*) = nullptr;
        int (*closeDisplay) (Display*) = nullptr;
    };

}

TEST (ControlWindow, RealBinaryShowsItsWindowStoresItsSizeAndQuitsThroughTheCloseButton)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    ASSERT_TRUE (juce::File (STARHARBOR_APP_BINARY).existsAsFile());

    XDisplayConnection x11;
    ASSERT_NE (x11.display, nullptr);
    x11.createWindowManagerAtoms();
    const auto home = XmakeTestFolder ("windowhome");
    const auto settingsFile = home.getChildFile (".config/StarharborControl/Settings.xml");
    const XApplicationRunLock runLock;
    const pid_t pid = XstartApplication (home);
    ASSERT_GT (pid, 0);

    unsigned long window = 0;
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while ((window = XfindVisibleWindow ("StarharborControl")) == 0 && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (100);
    bool sizeStored = false;
    while (! sizeStored && juce::Time::getMillisecondCounter() < end)
    {
        if (auto xml = juce::parseXML (settingsFile))
            if (auto* s = xml->getChildByName ("SYSTEM_SETTINGS"))
                sizeStored = s->getIntAttribute ("LAST_CONTROL_WIDTH") > 0 && s->getIntAttribute ("LAST_CONTROL_HEIGTH") > 0;
        if (! sizeStored)
            juce::Thread::sleep (50);
    }

    EXPECT_TRUE (sizeStored);
    // The framework's timer thread runs as a batch thread (it does not preempt the message thread that wakes it).
    int policy = -1;
    while ((policy = threadPolicy (pid, "JUCE Timer")) != SCHED_BATCH && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (50);
    EXPECT_EQ (policy, SCHED_BATCH);
    // The application quits by itself after the close request; the deadline only keeps a hung
    // run from holding up the suite (shut-down takes longer on a busy host or under a sanitizer).
    // A window still settling right after start can miss the request, so it is sent again
    // while the application runs.
    ASSERT_NE (window, 0u);
    int status = -1;
    const auto quitEnd = juce::Time::getMillisecondCounter() + 60000;
    while (status == -1 && juce::Time::getMillisecondCounter() < quitEnd)
    {
        // Sent only to a window still shown: a quitting application may have closed it.
        if (const auto current = XfindVisibleWindow ("StarharborControl"))
        {
            EXPECT_TRUE (x11.sendCloseRequest (current));
        }
        status = XwaitForExit (pid, 5000);
    }
    if (status == -1)
    {
        ::kill (pid, SIGKILL);
        XwaitForExit (pid, 5000);
        FAIL() << "the application did not quit after its close button";
    }
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
}

// A panel PC in kiosk use runs no window manager: the window takes the whole display by itself.
// A private Xvfb runs none, and its size is neither the window's first size (800 x 480) nor
// that of the shared test display.
TEST (ControlWindow, RealBinaryFillsTheDisplayWithoutAWindowManager)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    XPrivateDisplay display (1024, 768);
    ASSERT_TRUE (display.XgetName().isNotEmpty()) << "Xvfb did not start";
    ASSERT_EQ (display.XgetScreenBounds(), juce::Rectangle<int> (0, 0, 1024, 768));
    const auto home = XmakeTestFolder ("kioskhome");

    // The runtime's canvas colour in every corner of the screen.
    const juce::Colour canvas (0xffcbcbcbu);
    const auto fillsTheScreen = [&] (const juce::Image& screen)
    {
        return screen.isValid() && screen.getWidth() == 1024 && screen.getHeight() == 768
            && screen.getPixelAt (2, 2) == canvas && screen.getPixelAt (1021, 2) == canvas
            && screen.getPixelAt (2, 765) == canvas && screen.getPixelAt (1021, 765) == canvas;
    };
    juce::Rectangle<int> bounds;
    juce::Image screen;
    {
        const XApplicationRunLock runLock;
        const pid_t pid = XstartApplication (home, display.XgetName());
        ASSERT_GT (pid, 0);
        XwaitUntil ([&] {
            bounds = display.XgetLargestWindowBounds();
            screen = display.XcaptureScreenArea ({ 0, 0, 1024, 768 });
            return bounds == display.XgetScreenBounds() && fillsTheScreen (screen);
        }, 60000);
        XstopApplication (pid, 20000);
    }
    EXPECT_TRUE (testpictures::writeArtefact (screen, "app", "full_screen_without_window_manager.png"));
    EXPECT_EQ (bounds.toString(), juce::String ("0 0 1024 768"));
    EXPECT_TRUE (fillsTheScreen (screen)) << "the runtime does not cover the screen";
}

// Where a window manager runs, full screen stays its business: the runtime only asks it. Here
// one claims the display's manager selection but answers nothing, so the window keeps its
// first size in the middle of the screen.
TEST (ControlWindow, RealBinaryLeavesFullScreenToAWindowManager)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    XPrivateDisplay display (1024, 768);
    ASSERT_TRUE (display.XgetName().isNotEmpty()) << "Xvfb did not start";
    XDisplayConnection manager (display.XgetName().toRawUTF8());
    ASSERT_TRUE (manager.claimWindowManagerSelection());
    const auto home = XmakeTestFolder ("managedhome");
    juce::Rectangle<int> bounds;
    {
        const XApplicationRunLock runLock;
        const pid_t pid = XstartApplication (home, display.XgetName());
        ASSERT_GT (pid, 0);
        // The window settles at its first size, centred (it never fills the screen on its way).
        const juce::Rectangle<int> centred (112, 144, 800, 480);
        XwaitUntil ([&] {
            bounds = display.XgetLargestWindowBounds();
            EXPECT_NE (bounds.toString(), juce::String ("0 0 1024 768")) << "the window filled the screen";
            return bounds == centred;
        }, 60000);
        XstopApplication (pid, 20000);
    }
    EXPECT_EQ (bounds.toString(), juce::String ("112 144 800 480"));
}

TEST_F (XControlFixture, ScreenshotsOfTheStartupScreenAndTheMenuBar)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    hosts.ips = { "10.77.0.1" };
    auto& ctl = make();
    juce::DocumentWindow window ("StarharborControl test", juce::Colours::lightgrey, 7);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&ctl, true);
    window.setVisible (true);
    XdeliverPostedMessages();
    fire();   // the start-up event fills the shared look constants
    XdeliverPostedMessages();

    const auto folder = XTestEnvironment::home();
    auto startup = ctl.createComponentSnapshot (ctl.getLocalBounds());
    EXPECT_TRUE (testpictures::writePng (startup, folder.getChildFile ("startup.png")));
    EXPECT_EQ (startup.getPixelAt (3, 3), juce::Colour (0xffcbcbcbu));   // the canvas colour
    EXPECT_EQ (ctl.XgetStartupLabel().getParentComponent(), &ctl);

    fire();
    ctl.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &ctl, &ctl, juce::Time(), {}, juce::Time(), 1, false));
    ASSERT_TRUE (ctl.XisMenuBarShown());
    XdeliverPostedMessages();
    auto* bar = ctl.XgetMenuBar();
    auto barImage = ctl.createComponentSnapshot (bar->getBounds());
    EXPECT_TRUE (testpictures::writePng (barImage, folder.getChildFile ("menubar.png")));
    EXPECT_EQ (barImage.getWidth(), 800);
    EXPECT_EQ (barImage.getHeight(), 50);
    EXPECT_EQ (barImage.getPixelAt (200, 2), juce::Colours::white);
    // The configuration icon paints something other than the bar's white.
    bool iconPainted = false;
    for (int x = 2; x < 48 && ! iconPainted; ++x)
        for (int y = 2; y < 48 && ! iconPainted; ++y)
            iconPainted = barImage.getPixelAt (x, y) != juce::Colours::white;
    EXPECT_TRUE (iconPainted);
    EXPECT_EQ (bar->hideButton.getBounds(), juce::Rectangle<int> (752, 12, 46, 25));
    window.clearContentComponent();
}

// The panel's tooltip window is there while the operator moves the pointer, made by a real
// pointer move over the panel.
TEST_F (XControlFixture, RealMouseMoveOverThePanelBringsTheTooltipWindow)
{
    if (! realinput::haveDisplay())
        return;
    hosts.ips = { "10.77.0.1" };
    auto& ctl = make();
    ASSERT_NE (ctl.XgetTooltipHost(), nullptr);
    realinput::ShownWindow shown (ctl, "StarharborControl tooltips");
    ASSERT_TRUE (shown.waitUntilShown());
    ASSERT_TRUE (shown.waitForPointer());
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetTooltipHost()->XgetWindow() != nullptr; }, 10000));
}

} // namespace controlwindowtest
