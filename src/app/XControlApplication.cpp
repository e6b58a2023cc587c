#include "app/XControlApplication.h"
#include "app/XMainWindow.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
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

const juce::String XControlApplication::getApplicationName()    { return "StarharborControl"; }
const juce::String XControlApplication::getApplicationVersion() { return "4.0.0"; }
bool XControlApplication::moreThanOneInstanceAllowed()          { return true; }

void XControlApplication::initialise (const juce::String&)
{
    installTerminationHandler();
    XOem::C_CurrentOEM = 1;
    XSystemSetting::XguardInitialized();
    mainWindow = std::make_unique<XMainWindow> (getApplicationName());
}

void XControlApplication::shutdown()
{
    mainWindow.reset();
}

void XControlApplication::systemRequestedQuit()
{
    quit();
}

void XControlApplication::anotherInstanceStarted (const juce::String&) {}
