#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/surface/XWindowSystemBridge.h"

class Control;

// The runtime's application object: one full-screen main window showing Control.
class StarharborControlApplication : public juce::JUCEApplication
{
public:
    // The one top-level window; its close button shows the shut-down notice and quits 50 ms
    // later, so that the notice is painted first.
    class MainWindow : public juce::DocumentWindow, private juce::Timer
    {
    public:
        explicit MainWindow (const juce::String& name);
        void closeButtonPressed() override;

        Control* control = nullptr;

    private:
        void timerCallback() override;

        // Input that Xlib queued behind another call is dispatched at the window's next refresh.
        XQueuedEventWake eventWake { *this };
    };

    StarharborControlApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;
    void suspended() override;
    void resumed() override;

private:
    // At its first tick, when the framework's timer thread is running, gives that thread its
    // scheduling policy (XTimerThreadPolicy).
    struct TimerThreadPolicyAtFirstTick : juce::Timer
    {
        void timerCallback() override;
    };

    std::unique_ptr<MainWindow> mainWindow;
    TimerThreadPolicyAtFirstTick timerThreadPolicy;
};
