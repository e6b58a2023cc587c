// The framework's floor for the runtime benchmark: a window as the runtime shows it (the
// framework's document window with the native title bar, full screen, the whole display where
// no window manager runs, refreshed at the same rate) over the same libraries, and nothing else:
// the framework's timer thread scheduled as the runtime schedules it; no timers, no threads and
// no work of its own. What it costs at rest and how long it takes to
// its first paint is what the framework costs any application.
#include "foundation/XJuceHeaders.h"
#include "app/XKioskScreen.h"
#include "foundation/XTimerThreadPolicy.h"
#include "gui/surface/XWindowSystemBridge.h"

namespace
{
    class BareContent : public juce::Component
    {
    public:
        BareContent() { setSize (800, 480); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    };

    class BareWindow : public juce::DocumentWindow
    {
    public:
        BareWindow() : juce::DocumentWindow ("BareWindow", juce::Colours::lightgrey, juce::DocumentWindow::allButtons)
        {
            setResizable (true, false);
            setUsingNativeTitleBar (true);
            setContentOwned (new BareContent(), true);
            centreWithSize (getWidth(), getHeight());
            setFullScreen (true);
            XKioskScreen::XfillDisplayWithoutWindowManager (*this);
            setVisible (true);
        }

        void closeButtonPressed() override { juce::JUCEApplicationBase::quit(); }
    };

    class BareWindowApplication : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override { return "BareWindow"; }
        const juce::String getApplicationVersion() override { return "1.0"; }
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise (const juce::String&) override
        {
            XWindowSystemBridge::XsetRefreshRateWhereNoneIsKnown();
            window = std::make_unique<BareWindow>();
            // The framework's timer thread exists once its first timer (the window's refresh) runs.
            juce::MessageManager::callAsync ([] { XTimerThreadPolicy::XrunAsBatch(); });
        }

        void shutdown() override { window.reset(); }

    private:
        std::unique_ptr<BareWindow> window;
    };
}

START_JUCE_APPLICATION (BareWindowApplication)
