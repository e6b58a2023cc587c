/*
 * Measures display-server activity for a runtime benchmark and injects pointer input, over two X
 * connections of its own. One connection is read only by a background thread, which watches the
 * root window's children for creation, mapping and DAMAGE notices and stores the first and latest
 * times in atomics that the getters read from any thread. The other connection sends XTEST pointer
 * requests from the caller's thread. The constructor starts the thread only after both connections
 * open and both extensions answer.
 */
#include "XScreenProbe.h"
#include <chrono>
#include <poll.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

struct XScreenProbe::Connection
{
    explicit Connection (const std::string& name) : display (XOpenDisplay (name.c_str())) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* display;
};

namespace
{
    // Windows go away while they are watched: their errors are expected and ignored.
    int ignoreErrors (Display*, XErrorEvent*) { return 0; }
}

std::int64_t XScreenProbe::nowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

XScreenProbe::XScreenProbe (const std::string& displayName)
{
    // Installed before either connection opens, so errors from windows that vanish while being
    // watched, including ones already listed at start-up, are swallowed.
    XSetErrorHandler (ignoreErrors);
    events = std::make_unique<Connection> (displayName);
    auto in = std::make_unique<Connection> (displayName);
    int base = 0, error = 0, major = 0, minor = 0;
    if (events->display == nullptr || in->display == nullptr || ! XDamageQueryExtension (events->display, &base, &error)
        || ! XTestQueryExtension (in->display, &base, &error, &major, &minor))
        return;
    // Set only after every check passes, so works() stays false when either connection or
    // extension is missing.
    input = std::move (in);
    // The root's children are watched from here on; the ones there already too.
    auto* d = events->display;
    const auto root = DefaultRootWindow (d);
    XSelectInput (d, root, SubstructureNotifyMask);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, root, &rootReturn, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
            XDamageCreate (d, children[i], XDamageReportNonEmpty);
        if (children != nullptr)
            XFree (children);
    }
    // Waits until the server has applied the selection and every damage object before the thread
    // starts reading this connection.
    XSync (d, False);
    // From here on only the watcher thread touches this connection.
    watcher = std::thread ([this] { watch(); });
}

XScreenProbe::~XScreenProbe()
{
    stop = true;
    if (watcher.joinable())
        watcher.join();
}

void XScreenProbe::watch()
{
    auto* d = events->display;
    int damageBase = 0, damageError = 0;
    // Asked again here because the constructor's base was overwritten by the XTEST query, and
    // DAMAGE event codes are offset by this connection's event base.
    XDamageQueryExtension (d, &damageBase, &damageError);
    pollfd socket { ConnectionNumber (d), POLLIN, 0 };
    while (! stop)
    {
        if (XPending (d) == 0)
        {
            ::poll (&socket, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent (d, &event);
        const auto at = nowMicroseconds();
        if (event.type == CreateNotify)
        {
            std::int64_t none = 0;
            // Stores only if still 0, so the first creation wins: one at 1200 then one at 1500
            // leaves 1200.
            createdAt.compare_exchange_strong (none, at);
            XDamageCreate (d, event.xcreatewindow.window, XDamageReportNonEmpty);
        }
        else if (event.type == MapNotify)
        {
            std::int64_t none = 0;
            mappedAt.compare_exchange_strong (none, at);
        }
        else if (event.type == damageBase + XDamageNotify)
        {
            std::int64_t none = 0;
            firstDamageAt.compare_exchange_strong (none, at);
            lastDamageAt = at;
            ++damage;
            // The next drawing notifies again.
            XDamageSubtract (d, reinterpret_cast<XDamageNotifyEvent&> (event).damage, 0, 0);
            XFlush (d);
        }
    }
}

std::int64_t XScreenProbe::moveTo (int x, int y)
{
    const auto at = nowMicroseconds();
    // Screen -1 means the current screen; XSync makes the call return once the server has
    // processed the request.
    XTestFakeMotionEvent (input->display, -1, x, y, CurrentTime);
    XSync (input->display, False);
    return at;
}

std::int64_t XScreenProbe::press()
{
    const auto at = nowMicroseconds();
    XTestFakeButtonEvent (input->display, 1, True, CurrentTime);
    XSync (input->display, False);
    return at;
}

std::int64_t XScreenProbe::release()
{
    const auto at = nowMicroseconds();
    XTestFakeButtonEvent (input->display, 1, False, CurrentTime);
    XSync (input->display, False);
    return at;
}
