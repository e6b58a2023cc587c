#pragma once
#include "foundation/XJuceHeaders.h"
#include <functional>
#include <sys/types.h>

// Starts the application binary with HOME set to the given folder (XDG_CONFIG_HOME removed)
// and, when displayName is not empty, DISPLAY set to it; binary, when not empty, in place of the
// build's own. Its output is dropped. The process id, or -1.
pid_t XstartApplication (const juce::File& home, const juce::String& displayName = {}, const juce::String& binary = {});

// Waits for the process to end; its wait status, or -1 when it is still running.
int XwaitForExit (pid_t pid, int timeoutMs);

// Sends SIGTERM and waits; SIGKILL when the process has not ended within timeoutMs. Its wait
// status after SIGTERM, or -1 when it had to be killed.
int XstopApplication (pid_t pid, int timeoutMs);

// The id of the visible top-level window with that exact name on the display DISPLAY names, or 0.
unsigned long XfindVisibleWindow (const juce::String& name);

// A virtual X display of the test's own (Xvfb), so that windows of tests running beside it can
// neither cover nor be confused with the window under test. The server ends with the object.
class XPrivateDisplay
{
public:
    XPrivateDisplay (int width, int height);
    ~XPrivateDisplay();

    // ":N" once the server is ready; empty when it could not be started.
    const juce::String& XgetName() const { return name; }

    // The largest viewable top-level window's content; a null image when there is none.
    juce::Image XcaptureLargestWindow();
    // Where that window lies on the screen; empty when there is none.
    juce::Rectangle<int> XgetLargestWindowBounds();
    // The screen's size.
    juce::Rectangle<int> XgetScreenBounds();
    // What the screen shows in an area (clipped to the screen); a null image when it cannot be read.
    juce::Image XcaptureScreenArea (juce::Rectangle<int> area);

    // What the screen of another display, given by name (":0"), shows over an area; a null
    // image when it cannot be read. A connection of its own, so that the display has handled
    // what every other client sent before.
    static juce::Image XcaptureScreenAreaOf (const juce::String& displayName, juce::Rectangle<int> area);
    // The viewable top-level windows of another display, from the bottom of the stack to its top.
    static juce::Array<unsigned long> XstackOf (const juce::String& displayName);

    // Captures the largest window until `shows` accepts it; the last capture (possibly a null
    // image) when timeoutMs passes first.
    juce::Image XcaptureWhen (const std::function<bool (const juce::Image&)>& shows, int timeoutMs);

private:
    struct Xlib;
    unsigned long xfindLargestWindow (juce::Rectangle<int>& bounds);
    juce::Image xcapture (unsigned long window, juce::Rectangle<int> area);
    static juce::Image xcaptureWith (Xlib& lib, unsigned long window, juce::Rectangle<int> area);
    pid_t serverPid = -1;
    juce::String name;
    std::unique_ptr<Xlib> xlib;

    JUCE_DECLARE_NON_COPYABLE (XPrivateDisplay)
};
