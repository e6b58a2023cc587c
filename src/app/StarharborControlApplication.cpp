#include "app/StarharborControlApplication.h"
#include "app/Control.h"
#include <csignal>
#include <unistd.h>

namespace
{
    // The framework quits its message loop cleanly on SIGINT; a termination request from the
    // system (SIGTERM) takes the same way. kill() is safe inside a signal handler.
    void forwardTerminationRequest (int)
    {
        ::kill (::getpid(), SIGINT);
    }

    void installTerminationHandler()
    {
        struct sigaction action {};
        action.sa_handler = forwardTerminationRequest;
        sigemptyset (&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction (SIGTERM, &action, nullptr);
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
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void StarharborControlApplication::shutdown()
{
    mainWindow.reset();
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
