#include <gtest/gtest.h>
#include "support/XApplicationProcess.h"
#include "support/XApplicationRunLock.h"
#include "support/XOutputProcess.h"
#include "support/XTestPictures.h"
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include <cstdlib>
#include <set>
#include <sys/wait.h>

namespace controlendtoendruntest
{

// The real binary as the README's run command starts it: the runtime on 10.77.0.1, the
// simulated DSP device on the other side of the pair (tools/netns-run.sh --pair), the example
// panel in a data folder of the test's own.
namespace
{
    const juce::String C_runtimeMac ("02-00-0A-4D-00-01");

    juce::File sourceRoot() { return juce::File (STARHARBOR_TEST_SOURCE_DIR).getParentDirectory(); }

    // A stopped runtime; fails the test when it does not end cleanly on SIGTERM.
    void stopRuntime (pid_t pid)
    {
        const int status = XstopApplication (pid, 60000);
        if (status == -1)
            FAIL() << "the runtime did not quit after SIGTERM";
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "status " << status;
    }

    int distinctColours (const juce::Image& image)
    {
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                colours.insert (image.getPixelAt (x, y).getARGB());
        return (int) colours.size();
    }

    juce::String lastUsedIP (const juce::File& data)
    {
        auto root = juce::parseXML (data.getChildFile ("Settings.xml"));
        auto* settings = root != nullptr ? root->getChildByName ("SYSTEM_SETTINGS") : nullptr;
        return settings != nullptr ? settings->getStringAttribute ("LAST_USED_IP") : juce::String ("<none>");
    }
}

TEST (ControlEndToEndRun, TheRuntimeFindsTheSimulatedDeviceOnItsOnlyInterfaceAndStartsAgainTheSameWay)
{
    if (std::getenv ("STARHARBOR_DEVICE_NETNS") == nullptr)
        GTEST_SKIP() << "runs in the two-namespace form only (tools/netns-run.sh --pair)";
    ASSERT_TRUE (juce::File (STARHARBOR_APP_BINARY).existsAsFile());

    const auto home = XmakeTestFolder ("demo");
    const auto data = home.getChildFile (".config/StarharborControl");
    ASSERT_TRUE (data.createDirectory());
    const auto example = sourceRoot().getChildFile ("examples/ControlPanelConfig.xml");
    ASSERT_TRUE (example.copyFileTo (data.getChildFile ("ControlPanelConfig.xml")));

    XOutputProcess device;
    ASSERT_TRUE (device.start ({ "sh", sourceRoot().getChildFile ("tools/netns-run.sh").getFullPathName(), "--device",
                                 STARHARBOR_SIMULATOR_BINARY, "--panel", example.getFullPathName(), "--verbose" }));
    ASSERT_TRUE (device.waitForOutput ("parameters bound", 60000)) << device.output();

    XPrivateDisplay display (1024, 768);
    ASSERT_TRUE (display.XgetName().isNotEmpty());
    const XApplicationRunLock runLock;
    const juce::String found ("control DevInfo /Int/SrcMac=" + C_runtimeMac);

    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE ("run " + juce::String (run));
        const pid_t pid = XstartApplication (home, display.XgetName());
        ASSERT_GT (pid, 0);
        // One interface: no question; the device is found by its heartbeat and asked who it is.
        EXPECT_TRUE (device.waitForOutput (found, 120000, run)) << device.output();
        EXPECT_EQ (lastUsedIP (data), "10.77.0.1");
        EXPECT_TRUE (device.waitForOutput ("control GetFileInfo /root/data/GlintaConfig.xml", 60000, run));

        juce::Image window;
        XwaitUntil ([&] { window = display.XcaptureLargestWindow(); return window.isValid(); }, 60000);
        ASSERT_TRUE (window.isValid());
        EXPECT_TRUE (testpictures::writeArtefact (window, "end-to-end", "run-" + juce::String (run) + ".png"));
        EXPECT_GT (distinctColours (window), 4);
        stopRuntime (pid);
    }
    EXPECT_EQ (device.stop(), 0);
}

} // namespace controlendtoendruntest
