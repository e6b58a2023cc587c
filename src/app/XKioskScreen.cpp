// Compiled on its own, without the precompiled header and outside the batches: it needs the
// framework's X11 declarations, and the X headers bring their macros with them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include "app/XKioskScreen.h"

namespace xkioskscreen
{
    // The window that the root window's (or a check window's) _NET_SUPPORTING_WM_CHECK names, or 0.
    static ::Window supportingCheck (::Display* display, ::Window window, ::Atom check)
    {
        const juce::XWindowSystemUtilities::GetXProperty property (display, window, check, 0, 1, false, XA_WINDOW);
        if (! property.success || property.actualType != XA_WINDOW || property.actualFormat != 32 || property.numItems != 1
             || property.data == nullptr)
            return 0;
        ::Window named = 0;
        std::memcpy (&named, property.data, sizeof (named));
        return named;
    }
}

bool XKioskScreen::XisWindowManagerRunning()
{
    using namespace xkioskscreen;
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return true;
    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const int screen = x->xDefaultScreen (display);
    const auto selection = x->xInternAtom (display, ("WM_S" + juce::String (screen)).toRawUTF8(), False);
    if (selection != None && x->xGetSelectionOwner (display, selection) != None)
        return true;
    // The EWMH check: the root names a window that names itself (a manager that has gone
    // leaves the root's entry behind, naming a window that is gone or names nothing).
    const auto check = x->xInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    const auto named = supportingCheck (display, x->xRootWindow (display, screen), check);
    return named != 0 && supportingCheck (display, named, check) == named;
}

bool XKioskScreen::XfillDisplayWithoutWindowManager (juce::ResizableWindow& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr || ! window.isFullScreen() || XisWindowManagerRunning())
        return false;
    const auto* shown = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    if (shown == nullptr || shown->totalArea.isEmpty())
        return false;
    // Through the peer, which keeps the window's full-screen state (the window's own bounds
    // would end it).
    peer->setBounds (shown->totalArea, true);
    return true;
}

