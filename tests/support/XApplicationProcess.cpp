/*
 * Starts the application under a chosen HOME and display, waits for processes or stops them, and
 * gives tests a private virtual X server to capture images from. Child processes start through
 * posix_spawnp with their output discarded, and XstopApplication moves from SIGTERM to SIGKILL.
 * XPrivateDisplay starts Xvfb, reads the display number Xvfb reports on a pipe, and opens that
 * display through an Xlib loaded at run time. Its capture methods find the largest viewable
 * top-level window or read the root window, then turn the server's pixels into a JUCE RGB image.
 * The static helpers open a separate connection to a display given by name.
 */
#include "support/XApplicationProcess.h"
#include <csignal>
#include <cstring>
#include <string>
#include <vector>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>

// The parent's environment, which is copied into each child process.
extern char** environ;

namespace
{
    // Spawns the program with the environment and with stdout and stderr sent to /dev/null;
    // extraFd, when not -1, becomes descriptor 3 of the child.
    pid_t spawnQuietly (const std::vector<std::string>& arguments, std::vector<std::string> environment, int extraFd = -1)
    {
        // args is a mutable copy because data() on a const string gives const pointers, and
        // environment is taken by value for the same reason; neither vector changes after this, so
        // the pointers stay valid through posix_spawnp.
        std::vector<char*> argv, envp;
        auto args = arguments;
        for (auto& a : args)
            argv.push_back (a.data());
        argv.push_back (nullptr);
        for (auto& e : environment)
            envp.push_back (e.data());
        envp.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        // The file actions run in the child before exec, so only the child's stdout and stderr are
        // redirected to /dev/null.
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        if (extraFd >= 0)
            posix_spawn_file_actions_adddup2 (&actions, extraFd, 3);
        pid_t pid = -1;
        // posix_spawnp looks argv[0] up on PATH; a nonzero result means no child started, and pid
        // is set to -1 so callers can test for that one value.
        if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
        return pid;
    }

    // Counts the entries before the null terminator of a list such as environ.
    size_t countEntries (char** list)
    {
        size_t n = 0;
        while (list[n] != nullptr)
            ++n;
        return n;
    }

    // Compares only the prefix's own length, so "HOME=/tmp/x" matches "HOME=" but "HOMEDIR=/x"
    // does not.
    bool hasPrefix (const char* entry, const char* prefix)
    {
        return std::strncmp (entry, prefix, std::strlen (prefix)) == 0;
    }
}

pid_t XstartApplication (const juce::File& home, const juce::String& displayName, const juce::String& binary)
{
    std::vector<std::string> environment;
    // Keeps every parent variable except HOME and XDG_CONFIG_HOME, and also drops DISPLAY when a
    // display name is given; an empty name leaves the parent's DISPLAY in place.
    for (char** e = environ; *e != nullptr; ++e)
        if (! hasPrefix (*e, "HOME=") && ! hasPrefix (*e, "XDG_CONFIG_HOME=")
             && ! (displayName.isNotEmpty() && hasPrefix (*e, "DISPLAY=")))
            environment.emplace_back (*e);
    environment.push_back ("HOME=" + home.getFullPathName().toStdString());
    if (displayName.isNotEmpty())
        environment.push_back ("DISPLAY=" + displayName.toStdString());
    // An empty binary falls back to STARHARBOR_APP_BINARY; the result is the child's pid, or -1 if
    // it could not be started.
    return spawnQuietly ({ binary.isNotEmpty() ? binary.toStdString() : std::string (STARHARBOR_APP_BINARY) }, environment);
}

// Polls waitpid every 20 ms without blocking and returns the raw wait status, or -1 when the time
// runs out; a waitpid error is not reported separately, so the loop then runs until the time is
// up.
int XwaitForExit (pid_t pid, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
            return status;
        if (juce::Time::getMillisecondCounter() >= end)
            return -1;
        juce::Thread::sleep (20);
    }
}

// Returns the status from the first wait, so -1 means the process ignored SIGTERM for timeoutMs
// and was killed, then reaped for up to 5 s more.
int XstopApplication (pid_t pid, int timeoutMs)
{
    ::kill (pid, SIGTERM);
    const int status = XwaitForExit (pid, timeoutMs);
    if (status == -1)
    {
        ::kill (pid, SIGKILL);
        XwaitForExit (pid, 5000);
    }
    return status;
}

unsigned long XfindVisibleWindow (const juce::String& name)
{
    juce::ChildProcess search;
    // The name is anchored with ^ and $, so only a window whose whole title matches is found.
    if (! search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--name", "^" + name + "$" }))
        return 0;
    const auto output = search.readAllProcessOutput().trim();
    search.waitForProcessToFinish (5000);
    // Takes the first window id xdotool prints; no match, or no output, gives 0.
    return output.isEmpty() ? 0 : (unsigned long) juce::StringArray::fromLines (output)[0].getLargeIntValue();
}

//==============================================================================
// The few Xlib calls a capture needs, from the framework's own Xlib.
struct XPrivateDisplay::Xlib
{
    // If the library or any symbol is missing, display stays nullptr, and every caller checks for
    // that before making an Xlib call.
    explicit Xlib (const juce::String& displayName)
    {
        lib = ::dlopen ("libX11.so.6", RTLD_NOW);
        if (lib == nullptr)
            return;
        auto openDisplay = (Display* (*) (const char*)) ::dlsym (lib, "XOpenDisplay");
        closeDisplay = (int (*) (Display*)) ::dlsym (lib, "XCloseDisplay");
        queryTree = (Status (*) (Display*, Window, Window*, Window*, Window**, unsigned int*)) ::dlsym (lib, "XQueryTree");
        getAttributes = (Status (*) (Display*, Window, XWindowAttributes*)) ::dlsym (lib, "XGetWindowAttributes");
        getImage = (XImage* (*) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int)) ::dlsym (lib, "XGetImage");
        xfree = (int (*) (void*)) ::dlsym (lib, "XFree");
        auto setErrorHandler = (XErrorHandler (*) (XErrorHandler)) ::dlsym (lib, "XSetErrorHandler");
        if (openDisplay && closeDisplay && queryTree && getAttributes && getImage && xfree && setErrorHandler)
        {
            // A window the application destroys between the tree query and the attribute read
            // gives BadWindow; Xlib's default handler would end the test process.
            setErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
            display = openDisplay (displayName.toRawUTF8());
        }
    }

    // The display is closed before the library is unloaded, because closeDisplay is code inside
    // that library.
    ~Xlib()
    {
        if (display != nullptr)
            closeDisplay (display);
        if (lib != nullptr)
            ::dlclose (lib);
    }

    void* lib = nullptr;
    Display* display = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    Status (*queryTree) (Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    Status (*getAttributes) (Display*, Window, XWindowAttributes*) = nullptr;
    XImage* (*getImage) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
    int (*xfree) (void*) = nullptr;
};

XPrivateDisplay::XPrivateDisplay (int width, int height)
{
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child; only the descriptor 3 copy made by dup2
    // reaches Xvfb.
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return;
    // The server writes its display number to descriptor 3 once it accepts connections.
    serverPid = spawnQuietly ({ "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                                std::to_string (width) + "x" + std::to_string (height) + "x24" },
                              std::vector<std::string> (environ, environ + countEntries (environ)), fds[1]);
    ::close (fds[1]);

    // The parent's write end is closed first, so if Xvfb exits the read returns 0 and the loop
    // stops. Bytes are read until a newline: for "5\n" the result is number "5" and display ":5".
    // The 200 ms poll lets the 20 s deadline be checked again.
    std::string number;
    const auto end = juce::Time::getMillisecondCounter() + 20000;
    while (serverPid > 0 && juce::Time::getMillisecondCounter() < end)
    {
        pollfd p { fds[0], POLLIN, 0 };
        if (::poll (&p, 1, 200) <= 0)
            continue;
        char c = 0;
        if (::read (fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close (fds[0]);
    // Without a number, xlib stays null and name is not set, so every capture returns an empty
    // image.
    if (number.empty())
        return;

    xlib = std::make_unique<Xlib> (":" + juce::String (number));
    // name is set only after a connection has actually opened.
    if (xlib->display != nullptr)
        name = ":" + juce::String (number);
}

XPrivateDisplay::~XPrivateDisplay()
{
    // The connection is closed before the server is stopped; the server is then stopped the same
    // way XstopApplication does it.
    xlib.reset();
    if (serverPid > 0)
    {
        ::kill (serverPid, SIGTERM);
        if (XwaitForExit (serverPid, 10000) == -1)
        {
            ::kill (serverPid, SIGKILL);
            XwaitForExit (serverPid, 5000);
        }
    }
}

// Captures every 100 ms until shows accepts an image or the time runs out; the last capture is
// returned either way, so the caller must check it again.
juce::Image XPrivateDisplay::XcaptureWhen (const std::function<bool (const juce::Image&)>& shows, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        auto image = XcaptureLargestWindow();
        if (shows (image) || juce::Time::getMillisecondCounter() >= end)
            return image;
        juce::Thread::sleep (100);
    }
}

// Looks only at the root's direct children. The largest viewable area wins, and a tie keeps the
// window found first. Because bounds start empty, a window with zero area is never chosen, and no
// viewable window gives 0.
unsigned long XPrivateDisplay::xfindLargestWindow (juce::Rectangle<int>& bounds)
{
    bounds = {};
    if (xlib == nullptr || xlib->display == nullptr)
        return 0;
    auto* display = xlib->display;

    Window rootReturn = 0, parent = 0, best = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (xlib->queryTree (display, DefaultRootWindow (display), &rootReturn, &parent, &children, &count) == 0)
        return 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        // A window destroyed since the tree query fails here and is skipped; the no-op error
        // handler absorbs the BadWindow error.
        if (xlib->getAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
             && attributes.width * attributes.height > bounds.getWidth() * bounds.getHeight())
        {
            best = children[i];
            bounds = { attributes.x, attributes.y, attributes.width, attributes.height };
        }
    }
    if (children != nullptr)
        xlib->xfree (children);
    return best;
}

juce::Image XPrivateDisplay::xcapture (unsigned long window, juce::Rectangle<int> area)
{
    if (xlib == nullptr || xlib->display == nullptr)
        return {};
    return xcaptureWith (*xlib, window, area);
}

juce::Image XPrivateDisplay::xcaptureWith (Xlib& lib, unsigned long window, juce::Rectangle<int> area)
{
    if (window == 0 || area.isEmpty())
        return {};
    // area is in the window's own coordinates; the result is null if the request fails.
    XImage* captured = lib.getImage (lib.display, window, area.getX(), area.getY(), (unsigned int) area.getWidth(),
                                       (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (captured == nullptr)
        return {};

    // shiftOf gives the position of the mask's lowest set bit, and channel scales the masked value
    // to 0–255. With red_mask 0xFF0000: shift 16, maximum 255, and pixel 0x804020 gives red 128. A
    // 565 green mask 0x07E0 gives shift 5 and maximum 63, so the value 63 becomes 255.
    auto shiftOf = [] (unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && ((mask >> shift) & 1) == 0)
            ++shift;
        return shift;
    };
    auto channel = [] (unsigned long pixel, unsigned long mask, int shift)
    {
        const auto maximum = mask >> shift;
        return maximum == 0 ? (juce::uint8) 0 : (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
    };
    const int rs = shiftOf (captured->red_mask), gs = shiftOf (captured->green_mask), bs = shiftOf (captured->blue_mask);
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = captured->f.get_pixel (captured, x, y);
            pixels.setPixelColour (x, y, juce::Colour (channel (pixel, captured->red_mask, rs), channel (pixel, captured->green_mask, gs),
                                                       channel (pixel, captured->blue_mask, bs)));
        }
    // The XImage is freed through its own function table, which Xlib filled in when it created the
    // image.
    captured->f.destroy_image (captured);
    return image;
}

juce::Image XPrivateDisplay::XcaptureLargestWindow()
{
    juce::Rectangle<int> bounds;
    const auto window = xfindLargestWindow (bounds);
    // bounds hold the window's position on the root, but xcapture reads from the window itself, so
    // its origin is moved to 0,0.
    return xcapture (window, bounds.withZeroOrigin());
}

juce::Rectangle<int> XPrivateDisplay::XgetLargestWindowBounds()
{
    juce::Rectangle<int> bounds;
    xfindLargestWindow (bounds);
    return bounds;
}

juce::Rectangle<int> XPrivateDisplay::XgetScreenBounds()
{
    if (xlib == nullptr || xlib->display == nullptr)
        return {};
    XWindowAttributes root {};
    if (xlib->getAttributes (xlib->display, DefaultRootWindow (xlib->display), &root) == 0)
        return {};
    return { 0, 0, root.width, root.height };
}

// Opens its own connection to the named display. The area is clipped to the root's size so the
// request stays inside the drawable; an area fully outside gives an empty rectangle and so an
// empty image.
juce::Image XPrivateDisplay::XcaptureScreenAreaOf (const juce::String& displayName, juce::Rectangle<int> area)
{
    Xlib lib (displayName);
    if (lib.display == nullptr)
        return {};
    XWindowAttributes root {};
    if (lib.getAttributes (lib.display, DefaultRootWindow (lib.display), &root) == 0)
        return {};
    return xcaptureWith (lib, DefaultRootWindow (lib.display), area.getIntersection ({ 0, 0, root.width, root.height }));
}

// Returns the viewable top-level window ids, lowest in the stack first, or an empty array if the
// display cannot be opened.
juce::Array<unsigned long> XPrivateDisplay::XstackOf (const juce::String& displayName)
{
    juce::Array<unsigned long> stack;
    Xlib lib (displayName);
    if (lib.display == nullptr)
        return stack;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The children come in stacking order, the lowest first.
    if (lib.queryTree (lib.display, DefaultRootWindow (lib.display), &rootReturn, &parent, &children, &count) == 0)
        return stack;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (lib.getAttributes (lib.display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            stack.add (children[i]);
    }
    if (children != nullptr)
        lib.xfree (children);
    return stack;
}

juce::Image XPrivateDisplay::XcaptureScreenArea (juce::Rectangle<int> area)
{
    const auto screen = XgetScreenBounds();
    if (screen.isEmpty())
        return {};
    // xlib->display is known to be open here, because XgetScreenBounds returned an empty rectangle
    // otherwise.
    return xcapture (DefaultRootWindow (xlib->display), area.getIntersection (screen));
}

// Xlib's macros would replace JUCE's names in the sources compiled after this one in a batch.
#undef KeyPress
#undef KeyRelease
#undef None
#undef Bool
#undef Status
#undef Success
#undef Always
#undef FocusIn
#undef FocusOut
#undef DestroyAll
