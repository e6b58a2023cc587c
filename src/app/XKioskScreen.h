#pragma once
#include "foundation/XJuceHeaders.h"

// Full screen where no window manager runs. With the native title bar the framework leaves full
// screen to the window manager (it asks it to maximise the window); a panel PC in kiosk use often
// runs none, and the window would keep its size in the middle of the screen.
struct XKioskScreen
{
    // True when a window manager runs on the display: an ICCCM manager owns the WM_Sn selection
    // of the screen, or an EWMH manager names its check window on the root window. Also true
    // where there is no X display to ask (the framework's own way is then kept).
    static bool XisWindowManagerRunning();

    // For a window just switched to full screen: where no window manager runs, gives it the
    // whole area of the display it is on, still full screen. True when it did.
    static bool XfillDisplayWithoutWindowManager (juce::ResizableWindow& window);
};
