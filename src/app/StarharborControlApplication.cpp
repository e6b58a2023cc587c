#include "app/StarharborControlApplication.h"
#include "app/Control.h"
#include "app/XKioskScreen.h"
#include "foundation/XTimerThreadPolicy.h"
#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace
{
    // Termination requests (SIGTERM from the system, SIGINT from a terminal) are taken on the
    // message thread: the signals are blocked before the application starts a thread (threads
    // inherit the mask) and read from a signal descriptor in the event loop, which quits the
    // application the framework's way. No handler runs on whichever thread a signal would hit.
    int terminationSignals = -1;

    void installTerminationHandler()
    {
        sigset_t signals;
        sigemptyset (&signals);
        sigaddset (&signals, SIGTERM);
        sigaddset (&signals, SIGINT);
        if (::pthread_sigmask (SIG_BLOCK, &signals, nullptr) != 0)
            return;
        terminationSignals = ::signalfd (-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
        if (terminationSignals < 0)
            return;
        juce::LinuxEventLoop::registerFdCallback (terminationSignals, [] (int fd)
        {
            signalfd_siginfo info;
            while (::read (fd, &info, sizeof (info)) == (ssize_t) sizeof (info))
            {
            }
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }

    void removeTerminationHandler()
    {
        if (terminationSignals < 0)
            return;
        juce::LinuxEventLoop::unregisterFdCallback (terminationSignals);
        ::close (terminationSignals);
        terminationSignals = -1;
    }
}

StarharborControlApplication::MainWindow::MainWindow (const juce::String& name)
    : juce::DocumentWindow (name, juce::Colours::lightgrey, juce::DocumentWindow::allButtons)
{
    setResizable (true, false);
    setUsingNativeTitleBar (true);
    setResizeLimits (480, 272, 8192, 8192);
    control = new Control();
    setContentOwned (control, true);
    centreWithSize (getWidth(), getHeight());
    setFullScreen (true);
    // The framework's full screen needs a window manager; without one the window takes the
    // display's area itself.
    XKioskScreen::XfillDisplayWithoutWindowManager (*this);
    setVisible (true);
}

void StarharborControlApplication::MainWindow::closeButtonPressed()
{
    if (control == nullptr)
        return;
    control->XcheckAndPrepareToExitApplication();
    startTimer (50);
}

void StarharborControlApplication::MainWindow::timerCallback()
{
    stopTimer();
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

const juce::String StarharborControlApplication::getApplicationName()    { return "StarharborControl"; }
const juce::String StarharborControlApplication::getApplicationVersion() { return "4.0.0"; }
bool StarharborControlApplication::moreThanOneInstanceAllowed()          { return true; }

void StarharborControlApplication::initialise (const juce::String&)
{
    installTerminationHandler();
    XWindowSystemBridge::XsetRefreshRateWhereNoneIsKnown();
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
    timerThreadPolicy.startTimer (1);
}

void StarharborControlApplication::TimerThreadPolicyAtFirstTick::timerCallback()
{
    stopTimer();
    XTimerThreadPolicy::XrunAsBatch();
}

void StarharborControlApplication::shutdown()
{
    // A quit before the first tick leaves it pending.
    timerThreadPolicy.stopTimer();
    mainWindow.reset();
    removeTerminationHandler();
}

void StarharborControlApplication::anotherInstanceStarted (const juce::String&) {}

void StarharborControlApplication::systemRequestedQuit()
{
    quit();
}

void StarharborControlApplication::suspended()
{
    if (mainWindow != nullptr && mainWindow->control != nullptr)
        mainWindow->control->XsuspendApplication();
}

void StarharborControlApplication::resumed()
{
    if (mainWindow != nullptr && mainWindow->control != nullptr)
        mainWindow->control->XresumeApplication();
}
