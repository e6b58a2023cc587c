#pragma once
#include "foundation/XJuceHeaders.h"

// The process that the framework's Linux web view shows its pages from, seen from outside the
// framework. The framework's own teardown of the view waits for ever when that process has
// ended by a signal, or ends by one while it is stopped: its reader thread spins on the closed
// pipe, and its last wait only ever accepts an exit. The owner of a view therefore ends the
// process through this class before it deletes the view, so that the framework's teardown finds
// a process that has ended and a pipe that is merely empty.
class XWebBrowserChildProcess
{
public:
    ~XWebBrowserChildProcess();

    // The process IDs of this process's children.
    static juce::Array<int> XlistChildren();
    // The web view's process among the children not in the list taken before the view was made,
    // with this process's ends of the two pipes to it; null when there is none (no web engine,
    // or a process that did not start).
    static std::unique_ptr<XWebBrowserChildProcess> XfindNew (const juce::Array<int>& childrenBefore);

    // Ends the process, whichever way it ends: first asks it to quit, then kills it when it has
    // not ended by the deadline, and waits until it has ended. It is left for the framework to
    // collect. The pipe the view reads from stays open (empty) until this object is deleted,
    // which is after the view; what the view writes afterwards is discarded. Message thread.
    void XendBeforeViewTeardown();

    int XgetProcessID() const { return processID; }
    // Whether the process has ended (it is not collected by asking).
    bool XhasEnded() const;

    // How long the process is given to quit when asked; how often a killed process that has not
    // ended yet is logged.
    static constexpr int C_quitWaitMs = 3000;
    static constexpr int C_killWaitMs = 5000;

private:
    XWebBrowserChildProcess (int processID, int commandWriteEnd, int eventReadEnd);
    bool xwaitForEnd (int milliseconds) const;

    const int processID;
    // This process's ends of the pipes: the view writes its commands to one and reads the
    // process's events from the other.
    const int commandWriteEnd, eventReadEnd;
    // The write end of the empty pipe put in place of the event pipe, and the event pipe's read
    // end kept open beside it.
    int emptyPipeWriteEnd = -1, keptEventReadEnd = -1;
    bool ended = false;

    JUCE_DECLARE_NON_COPYABLE (XWebBrowserChildProcess)
};
