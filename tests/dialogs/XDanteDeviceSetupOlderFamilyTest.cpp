/*
 * Runs the Dante network screen against an older-family device reached through a simulated device
 * proxy, with a Dante node fixture attached as the device's auxiliary proxy. SetUp discovers the
 * proxy, builds the physical device on it, gives the node two interfaces with static addresses,
 * and wraps the device in a detail device. TearDown destroys them in reverse order and then
 * releases the GUI constants. The test checks that Apply travels as one Ethernet-setup command to
 * the simulator, carrying both interfaces, and that the device's stored network record reads the
 * values back.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "dialogs/DanteSetupTestSupport.h"
#include <algorithm>

namespace xdantedevicesetupolderfamilytest
{

// The network tab of an older-family device's Dante card: Apply goes to the device in one
// request that carries both interfaces, read back from the simulated device.
namespace
{
    using Sim = XKalimbreDeviceSimulator;
    using Network = XDanteDeviceSetupNetworkScreen;

    class OlderFamilyDanteNetworkTest : public livetest::KalimbreProxyTest
    {
    protected:
        void SetUp() override
        {
            livetest::KalimbreProxyTest::SetUp();
            conntest::defineCard (600000, "CUSTOM", {}, false);
            // The screens read GUI constants, so they are set up before any screen is built and
            // released in TearDown.
            XGUIConstant::XinitializeConstant();
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            node = std::make_unique<XDanteNodeFixture> (0x1D02, "Card-Dante");
            node->setInterfaces (2);
            node->setInterfaceNetwork (0, { 192, 168, 1, 20 }, { 255, 255, 255, 0 }, { 192, 168, 1, 1 }, false);
            node->setInterfaceNetwork (1, { 10, 0, 0, 20 }, { 255, 0, 0, 0 }, { 10, 0, 0, 1 }, false);
            device = std::make_unique<XKalimbrePhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            device->XsetDanteAuxDeviceProxy (&node->proxy());
            detail = dantetest::make<XDanteConnectionDetailDevice> (dantetest::C_detailID, device.get());
            ASSERT_NE (detail, nullptr);
        }

        void TearDown() override
        {
            // The detail device goes first because it was made on the physical device, which was
            // given the node's proxy and the discovered proxy.
            detail = nullptr;
            device = nullptr;
            node = nullptr;
            proxy = nullptr;
            XGUIConstant::XreleaseConstant();
            livetest::KalimbreProxyTest::TearDown();
        }

        XKalimbreDeviceProxy::Ptr proxy;
        std::unique_ptr<XDanteNodeFixture> node;
        std::unique_ptr<XKalimbrePhysicalDevice> device;
        std::unique_ptr<XDanteConnectionDetailDevice> detail;
        // Records every box the screens show and answers it as the test scripts, so no modal
        // window opens.
        XScriptedUserPrompt prompt;
    };

    // True when the bytes appear as a contiguous run somewhere in the data, for example {10, 0, 0,
    // 254} inside the stored Ethernet record.
    bool holds (const Sim::Bytes& data, std::initializer_list<juce::uint8> bytes)
    {
        const Sim::Bytes wanted (bytes);
        return std::search (data.begin(), data.end(), wanted.begin(), wanted.end()) != data.end();
    }
}

TEST_F (OlderFamilyDanteNetworkTest, ApplySendsBothInterfacesInOneRequest)
{
    Network screen;
    screen.setSize (576, 10);
    // Activated with the standalone flag off; the screen still fills both interface columns from
    // the node.
    screen.XactivateScreen (detail.get(), false);
    EXPECT_EQ (screen.XgetInterfaceCount(), 2);
    EXPECT_EQ (screen.ipEditors[1].getText(), "10.0.0.20");

    // A refused record sends nothing.
    dantesetuptest::press (screen, screen.changeButton);
    screen.gatewayEditors[1].setText ("172.16.0.1", false);
    dantesetuptest::press (screen, screen.applyButton);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].message, XLiteral::get (352));
    EXPECT_EQ (device->XgetNetworkConfig(), nullptr);
    EXPECT_TRUE (screen.XisEditing());

    prompt.shown.clear();
    screen.ipEditors[0].setText ("192.168.1.77", false);
    screen.gatewayEditors[1].setText ("10.0.0.254", false);
    // Turning DHCP on for interface 1 is carried in the same record as interface 0's new address.
    dantesetuptest::press (screen, screen.dhcpToggles[1]);
    dantesetuptest::press (screen, screen.applyButton);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].title, "Application Information");
    EXPECT_TRUE (prompt.shown[1].message.startsWith ("Dante Network configuration successful!"));
    EXPECT_FALSE (screen.XisEditing());
    // Nothing goes through the node fixture; the change reaches the device as a command instead.
    EXPECT_TRUE (node->device().requests.isEmpty());

    // Waits up to 20 seconds for the simulator to count one Ethernet-setup command on TCP.
    ASSERT_TRUE (simulator->waitForCount (Sim::TCP, XKALIMBRE_CMD_ETHERNET_SETUP, 1, 20000));
    // The simulator records the command before it stores the record.
    EXPECT_TRUE (simulator->waitFor ([] (const XKalimbreDeviceSimulator& s)
    {
        const auto data = s.getEthernetData();
        return holds (data, { 192, 168, 1, 77 }) && holds (data, { 10, 0, 0, 254 });
    }, 20000));
    // The device's network record is filled from what the simulator stored, so it reflects the
    // applied values.
    auto* config = device->XgetNetworkConfig();
    ASSERT_NE (config, nullptr);
    EXPECT_EQ (XDeviceProxy::XtoAddress (config->danteIP[0]), (XDeviceProxy::XAddress { 192, 168, 1, 77 }));
    EXPECT_EQ (XDeviceProxy::XtoAddress (config->danteSubnetMask[1]), (XDeviceProxy::XAddress { 255, 0, 0, 0 }));
    EXPECT_EQ (XDeviceProxy::XtoAddress (config->danteGateway[1]), (XDeviceProxy::XAddress { 10, 0, 0, 254 }));
    EXPECT_FALSE (config->danteDhcp[0]);
    EXPECT_TRUE (config->danteDhcp[1]);
    // Deactivation removes the screen's registrations before the fixture's members are torn down.
    screen.XdeActivateScreen();
}

} // namespace xdantedevicesetupolderfamilytest
