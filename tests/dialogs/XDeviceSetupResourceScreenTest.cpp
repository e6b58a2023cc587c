/*
 * Tests for the resource-usage screen and the DNS field of the network screen, run against a
 * simulated newer DSP device through the shared setup-screen fixtures. The resource tests activate
 * the screen and compare its figure labels, in label order, with values held in the device ID or
 * served by the simulator. They count resource reads by the temperature segments the simulator
 * received. The network test edits the DNS address, checks which entries are refused and decodes
 * the 17-byte record the screen sends on Apply.
 */
#include "dialogs/DeviceSetupScreenTestSupport.h"
#include "live/XProxyProcessorPool.h"
#include "dialogs/XDeviceSetupResourceScreen.h"
#include "dialogs/XDeviceSetupNetworkScreen.h"
#include "ids/XKalimbreDeviceID.h"

namespace xdevicesetupresourcescreentest
{

using namespace setupscreentest;

namespace
{
    using Screen = XDeviceSetupResourceScreen;

    // Collects the label texts in the order of figureLabels, so one comparison checks every figure
    // and its position.
    juce::StringArray figureTexts (const Screen& screen)
    {
        juce::StringArray texts;
        for (auto& label : screen.figureLabels)
            texts.add (label.getText());
        return texts;
    }

    // Keeps one resource screen next to the simulated device, proxy and prompt of the base
    // fixture.
    struct ResourceScreenTest : NewerDSPScreenTest
    {
        void TearDown() override
        {
            // Deactivates the screen before the base fixture's teardown runs, so the screen has
            // let go of the device by then.
            screen.XdeActivateScreen();
            NewerDSPScreenTest::TearDown();
        }
        // Counts resource reads by counting segments for /CPU/Temperature in the requests sent on
        // the CONTROL channel. Each resource read asks for the temperature exactly once.
        int resourceReads() const
        {
            int reads = 0;
            for (auto& r : simulator->received (XOrvaneDeviceSimulator::CONTROL))
                for (auto& segment : r.segments)
                    reads += segment.first == "/CPU/Temperature" ? 1 : 0;
            return reads;
        }
        Screen screen;
    };

    // Only sets up and releases the GUI constants, for tests that build their own device instead
    // of using the simulator.
    struct ResourceScreenLocalTest : ::testing::Test
    {
        void SetUp() override { XGUIConstant::XinitializeConstant(); }
        void TearDown() override { XGUIConstant::XreleaseConstant(); }
    };
}

TEST_F (ResourceScreenTest, ActivationReadsOnceAndShowsTheNewFiguresWhenTheReadEnds)
{
    // One served value per figure. The negative values show that the sign is kept as it is.
    const std::pair<const char*, const char*> values[] = {
        { "/CPU/PMDA/Used/1", "101" }, { "/CPU/PMDA/Used/2", "102" }, { "/CPU/DMDA/Used/1", "201" }, { "/CPU/DMDA/Used/2", "202" },
        { "/CPU/ExtMem/Used/1", "301" }, { "/CPU/ExtMem/Used/2", "-302" }, { "/CPU/Temperature", "-5" }, { "/CPU/DspErr/Write", "12" },
    };
    for (auto& [target, value] : values)
        simulator->setValue (target, value);
    // The figures of an earlier read.
    proxy->XwithDeviceID ([] (XDeviceID* d)
    {
        // The device-ID cast is assumed to succeed because the fixture's device is a newer DSP.
        auto* o = dynamic_cast<XOrvaneDeviceID*> (d);
        // Fills slots 0 to 7 with 30 to 37, so each shown figure reveals which slot it was taken
        // from.
        for (int i = 0; i < XOrvaneDeviceID::RESOURCE_COUNT; ++i)
            o->resourceUsage[i] = 30 + i;
        return 0;
    });

    // A height of 10 is set only to show that activation imposes the screen's own height, 310.
    screen.setSize (400, 10);
    screen.XactivateScreen (device.get());
    EXPECT_EQ (screen.getBounds(), juce::Rectangle<int> (0, 0, 400, 310));
    // Program 1, 2, data 1, 2, external 1, 2, temperature, errors.
    EXPECT_EQ (figureTexts (screen), juce::StringArray ({ "32", "33", "30", "31", "34", "35", "36C", "37" }));
    // The temperature gets a C suffix, so the served -5 is shown as -5C.
    const juce::StringArray fresh { "101", "102", "201", "202", "301", "-302", "-5C", "12" };
    // The read answers asynchronously, so the message loop is pumped for up to 20 s until the
    // labels hold the served figures.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return figureTexts (screen) == fresh; }, 20000));
    EXPECT_EQ (resourceReads(), 1);
    for (auto& label : screen.figureLabels)
        EXPECT_TRUE (label.isVisible());
    // At a width of 400, the second data column starts at x 322.
    EXPECT_EQ (screen.figureLabels[Screen::C_dataCore2].getBounds(), juce::Rectangle<int> (322, 185, 100, 18));

    // An off-line device is not asked; its figures are shown as held.
    proxy->XsetProxyOnlineStatus (false);
    // Activating the screen again while the device is off-line must leave both the read count and
    // the figures unchanged.
    screen.XactivateScreen (device.get());
    // A read would take a processor of the proxy pool and hold it until the device has answered;
    // once the pool has every processor back, none is under way.
    XdeliverPostedMessages();
    ASSERT_TRUE (XpumpMessageLoopUntil ([]
    {
        auto* pool = XProxyProcessorPool::XgetInstance();
        // Each timer pass lets the pool take back processors that have finished. An idle pool
        // proves that no read is still pending.
        pool->XtimerCallback();
        return pool->XgetNumBusyProcessors() == 0;
    }, 20000));
    EXPECT_EQ (resourceReads(), 1);
    EXPECT_EQ (figureTexts (screen), fresh);
}

TEST_F (ResourceScreenLocalTest, OtherDevicesGetTheNoticeAndTheColumnsFollowTheWidth)
{
    // Builds an older device type with a proxy that is on-line, outside the simulator fixture.
    XKalimbreDeviceProxy::Ptr proxy (new XKalimbreDeviceProxy (new XKalimbreDeviceID()));
    proxy->objectID = 300001;
    proxy->XobjectInitialize();
    proxy->XsetProxyOnlineStatus (true);
    XKalimbrePhysicalDevice older (proxy.get());
    older.XobjectInitialize();

    Screen screen;
    // At a width of 244, the last external column is placed at x 245, past the right edge.
    screen.setSize (244, 10);
    screen.XactivateScreen (&older);
    EXPECT_EQ (screen.getHeight(), 310);
    // This device gets no figures, only a notice.
    for (auto& label : screen.figureLabels)
        EXPECT_FALSE (label.isVisible());
    EXPECT_EQ (screen.figureLabels[Screen::C_externalCore2].getX(), 245);
    const auto picture = screen.createComponentSnapshot (screen.getLocalBounds());
    bool red = false;
    // Searches the notice area for a clearly red pixel (red above 200, green below 80) to show
    // that the notice is painted.
    for (int x = 55; x < 240 && ! red; ++x)
        for (int y = 22; y < 37 && ! red; ++y)
            red = picture.getPixelAt (x, y).getRed() > 200 && picture.getPixelAt (x, y).getGreen() < 80;
    EXPECT_TRUE (red);
    screen.XdeActivateScreen();
    // Deactivation clears the screen's physical device.
    EXPECT_EQ (screen.XgetPhysicalDevice(), nullptr);
}

namespace
{
    // Keeps one network screen and deactivates it before the base fixture's teardown, as the
    // resource fixture does.
    struct NewerNetworkScreenTest : NewerDSPScreenTest
    {
        void TearDown() override
        {
            screen.XdeActivateScreen();
            NewerDSPScreenTest::TearDown();
        }
        XDeviceSetupNetworkScreen screen;
    };
}

TEST_F (NewerNetworkScreenTest, TheDnsServerIsEditedAndSentWithTheNetworkRecord)
{
    proxy->XwithDeviceID ([] (XDeviceID* d)
    {
        auto* o = dynamic_cast<XOrvaneDeviceID*> (d);
        // Static addressing with DHCP off. These values must come back unchanged in the record
        // sent on Apply.
        const juce::uint8 ip[4] { 10, 4, 0, 9 }, mask[4] { 255, 255, 0, 0 }, gateway[4] { 10, 4, 0, 1 }, dns[4] { 10, 4, 0, 2 };
        std::memcpy (o->ip, ip, 4);
        std::memcpy (o->subnetMask, mask, 4);
        std::memcpy (o->gateway, gateway, 4);
        std::memcpy (o->dnsServer, dns, 4);
        o->dhcp = 0;
        return 0;
    });
    screen.setSize (576, 10);
    screen.XactivateScreen (device.get());
    ASSERT_TRUE (screen.XisSectionShown (XDeviceSetupNetworkScreen::C_sectionNetwork));
    EXPECT_EQ (screen.networkDnsEditor.getParentComponent(), &screen);
    // The time section's DNS editor has no parent here, so the network DNS editor is the only DNS
    // editor on the screen.
    EXPECT_EQ (screen.timeDnsEditor.getParentComponent(), nullptr);
    EXPECT_EQ (screen.networkDnsEditor.getText(), "10.4.0.2");

    // Pressing Change enables the network fields for editing.
    screen.buttonClicked (&screen.changeNetworkButton);
    EXPECT_TRUE (screen.networkDnsEditor.isEnabled());
    // Only a complete dotted quad with octets up to 255 and no spaces is accepted. An empty entry
    // is refused.
    for (const auto& [text, accepted] : { std::pair<const char*, bool> { "8.8.4.4", true }, { "8.8.4", false }, { "8.8.4.256", false },
                                          { " 8.8.4.4", false }, { "", false } })
    {
        SCOPED_TRACE (text);
        prompt.shown.clear();
        screen.networkDnsEditor.setText (text, false);
        // A refused entry puts back the last accepted address and shows one prompt. An accepted
        // entry stays as typed and shows none.
        screen.textEditorReturnKeyPressed (screen.networkDnsEditor);
        EXPECT_EQ (screen.networkDnsEditor.getText(), accepted ? juce::String (text) : juce::String ("10.4.0.2"));
        EXPECT_EQ (prompt.shown.size(), accepted ? 0u : 1u);
    }

    // Refused on Apply: the field is restored and nothing is sent.
    prompt.shown.clear();
    screen.networkDnsEditor.setText ("1.2.3", false);
    screen.buttonClicked (&screen.networkApplyButton);
    // Apply shows literal 53 for an entry that is not a valid address.
    EXPECT_EQ (messages (prompt), juce::StringArray (XLiteral::get (53)));
    EXPECT_EQ (screen.networkDnsEditor.getText(), "10.4.0.2");
    // An empty blob at /Sys/NetworkConfig shows that nothing was sent.
    EXPECT_TRUE (simulator->getBlob ("/Sys/NetworkConfig").isEmpty());

    screen.buttonClicked (&screen.changeNetworkButton);
    screen.networkDnsEditor.setText ("10.4.0.53", false);
    screen.buttonClicked (&screen.networkApplyButton);
    // The record is 17 bytes: IP 0–3, gateway 4–7, mask 8–11, DHCP flag at 12, DNS 13–16.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return simulator->getBlob ("/Sys/NetworkConfig").getSize() == 17; }, 20000));
    const auto record = simulator->getBlob ("/Sys/NetworkConfig");
    const auto* b = static_cast<const juce::uint8*> (record.getData());
    EXPECT_EQ (XUtility::XconvertIpAddressToString (b), "10.4.0.9");
    EXPECT_EQ (XUtility::XconvertIpAddressToString (b + 4), "10.4.0.1");
    EXPECT_EQ (XUtility::XconvertIpAddressToString (b + 8), "255.255.0.0");
    EXPECT_EQ (b[12], 0);
    EXPECT_EQ (XUtility::XconvertIpAddressToString (b + 13), "10.4.0.53");
}

} // namespace xdevicesetupresourcescreentest
