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
    ASSERT_TRUE (example.loadFileAsString().contains ("XML_TYPE=\"3\""));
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

// Seen from the LAN: at the end of its start-up the runtime broadcasts one older-family
// device-information request to UDP port 10002, a CPU frame with command 14 from its own MAC to
// every device (six 0xFF bytes); also while a panel that failed to load shows its alert and
// nobody is at the panel to close it.
TEST (ControlEndToEndRun, TheStartUpAsksTheOlderFamilyOnTheLan)
{
    if (std::getenv ("STARHARBOR_DEVICE_NETNS") == nullptr)
        GTEST_SKIP() << "runs in the two-namespace form only (tools/netns-run.sh --pair)";
    ASSERT_TRUE (juce::File (STARHARBOR_APP_BINARY).existsAsFile());

    // The frame as the older family's frame table gives it: start byte, L = 24, checksum,
    // transport 2 (UDP), source and destination MAC, payload type 1 (CPU), result 0, command
    // word 14, preset and payload numbers 0, end byte.
    std::vector<juce::uint8> frame { 0x04, 0x00, 0x18, 0x00, 0x02, 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x05 };
    int sum = 0;
    for (size_t i = 1; i <= 24; ++i)
        if (i != 3)
            sum += frame[i];
    frame[3] = (juce::uint8) sum;
    const auto expected = juce::String::toHexString (frame.data(), (int) frame.size(), 0);

    const auto example = sourceRoot().getChildFile ("examples/ControlPanelConfig.xml");
    struct Case { const char* what; juce::String panel; };
    const Case cases[] = {
        { "the example panel", example.loadFileAsString() },
        // A header of another file kind: the load alerts, and the box stays open.
        { "a panel that fails to load", example.loadFileAsString().replace ("XML_TYPE=\"3\"", "XML_TYPE=\"4\"") },
    };
    XPrivateDisplay display (800, 600);
    const XApplicationRunLock runLock;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A listener on the device side of the pair prints every datagram to port 10002.
        XOutputProcess lan;
        ASSERT_TRUE (lan.start ({ "sh", sourceRoot().getChildFile ("tools/netns-run.sh").getFullPathName(), "--device", "python3", "-u", "-c",
                                  "import socket\n"
                                  "s = socket.socket (socket.AF_INET, socket.SOCK_DGRAM)\n"
                                  "s.bind (('', 10002))\n"
                                  "print ('listening', flush=True)\n"
                                  "while True:\n"
                                  "    data, sender = s.recvfrom (65536)\n"
                                  "    print (sender[0], data.hex(), flush=True)\n" }));
        ASSERT_TRUE (lan.waitForOutput ("listening", 20000)) << lan.output();

        const auto home = XmakeTestFolder ("lan");
        const auto data = home.getChildFile (".config/StarharborControl");
        ASSERT_TRUE (data.createDirectory());
        ASSERT_TRUE (data.getChildFile ("ControlPanelConfig.xml").replaceWithText (c.panel));
        const pid_t pid = XstartApplication (home, display.XgetName());
        ASSERT_GT (pid, 0);
        EXPECT_TRUE (lan.waitForOutput ("10.77.0.1 " + expected, 30000)) << lan.output();
        stopRuntime (pid);
        lan.stop();
        EXPECT_EQ (lan.countInOutput (expected), 1) << lan.output();
    }
}

} // namespace controlendtoendruntest
