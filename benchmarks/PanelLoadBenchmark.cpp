// The runtime's start of services and panel (its second timer event) up to the first paint of a
// generated panel of 500 controls on one page (dials, meters, buttons and LEDs, a quarter each,
// bound to one newer-family DSP device), as a counter; the iterations time a reload of the same
// panel up to its paint. Runs
// inside the private network namespace (tools/netns-run.sh): the services open their ports.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "app/Control.h"
#include "foundation/XHostInterfaces.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "model/XBaseObject.h"

namespace
{
    constexpr int C_numControls = 500;
    constexpr VelmarObjectID C_controlIDs[] = { 112000, 112003, 112005, 112006 };

    struct ManualTimer : XControlTimerDriver
    {
        void XstartTimer (int) override {}
        void XstopTimer() override {}
    };

    struct OneInterface : XHostInterfaces
    {
        bool XlistAddresses (juce::Array<XHostInterfaceEntry>& entries) override
        {
            entries.clear();
            XHostInterfaceEntry e;
            e.kind = XHostInterfaceEntry::IPV4;
            XUtility::XconvertStringToIPAddress ("10.77.0.1", e.ipv4);
            entries.add (e);
            return true;
        }
    };

    juce::String generatedPanel()
    {
        juce::String body;
        for (int i = 0; i < C_numControls; ++i)
        {
            const bool meter = C_controlIDs[i % 4] == 112003;
            body << "<COMPONENT DEF_ID=\"" << (int) C_controlIDs[i % 4] << "\" DISPLAY_ORDER=\"" << i << "\" X=\"" << (i % 25) * 50
                 << "\" Y=\"" << (i / 25) * 50 << "\" WIDTH=\"48\" HEIGHT=\"48\"><DSP_CONTROL DSP_TYPE=\"1\" MN=\""
                 << (meter ? "METER__0" : "GAIN___0") << "\" MID=\"" << (meter ? 3 : 2) << "\" DEVICE_PHYSICAL_ID=\"2199196073986\" MT=\""
                 << (meter ? 1 : 0) << "\" C=\"" << i % 16 << "\" A=\"0\" P=\"" << (i % 2) << "\"></DSP_CONTROL></COMPONENT>\n";
        }
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n  <VELMAR_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"OrvaneConsole\" "
               "XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"0\"></VELMAR_HEADER>\n<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" NAME=\"Bench\">\n"
               "<ORVANE_PANEL DEF_ID=\"130020\" DISPLAY_ORDER=\"0\" NAME=\"Big\" CONTAINER_WIDTH=\"1250\" CONTAINER_HEIGHT=\"1000\">\n"
             + body + "</ORVANE_PANEL>\n</ORVANE_CONTROL_DEVICE>\n</VELMAR>\n";
    }

    void paintOnce (Control& control)
    {
        juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
        juce::Graphics g (image);
        control.paintEntireComponent (g, false);
    }
}

static void BM_StartServicesAndPanelToFirstPaint (benchmark::State& state)
{
    const auto home = juce::File::createTempFile ("panelbench");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    auto interfaces = std::make_shared<OneInterface>();
    XHostInterfaces::XsetSource (interfaces);
    ManualTimer timer;
    XControlEnvironment environment;
    environment.timer = &timer;
    {
        auto control = std::make_unique<Control> (environment);
        control->setSize (1250, 1000);
        XSystemSetting::C_Singleton.logToFile = false;
        control->timerCallback();   // start-up: libraries, menu bar, own identity
        juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("ControlPanelConfig.xml").replaceWithText (generatedPanel());

        // The second event once, timed by hand; then reloads of the same panel.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        control->timerCallback();
        paintOnce (*control);
        state.counters["event2_to_first_paint_ms"] = juce::Time::getMillisecondCounterHiRes() - start;
        for (auto _ : state)
        {
            control->XrequestReload();
            control->timerCallback();
            paintOnce (*control);
        }
        if (control->XgetPageCount() != 1)
            state.SkipWithError ("the panel did not load");
        control.reset();
    }
    XHostInterfaces::XsetSource (nullptr);
    home.deleteRecursively();
}
BENCHMARK (BM_StartServicesAndPanelToFirstPaint)->Unit (benchmark::kMillisecond)->Iterations (10);
