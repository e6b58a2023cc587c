/*
 * Tests Dante devices and Dante connection-detail devices driven by a simulated node. Reported
 * channel counts rebuild the IO points, and counts out of range are clamped and logged. Channel
 * events reach every connection listener as change types, and some of them also send a change
 * message. Listener lists keep each listener once and call the last added first, and they stay
 * consistent when a listener removes itself or others during a call. Other tests cover the detail
 * device's name, fixed geometry and clone rules, and when a mapped Dante device counts as online.
 */
#include "devices/DanteDeviceTestSupport.h"
#include "containers/XControlPanelFamilies.h"

namespace xdantedevicetest
{

using namespace dantetest;
using Node = XDanteNodeFixture;

namespace
{
    // Input points of the given kind, network input points, and output points of the given kind.
    struct Counts
    {
        int danteIn, networkIn, danteOut;
        bool operator== (const Counts& o) const { return danteIn == o.danteIn && networkIn == o.networkIn && danteOut == o.danteOut; }
    };

    std::ostream& operator<< (std::ostream& out, const Counts& c)
    {
        return out << "{" << c.danteIn << ", " << c.networkIn << ", " << c.danteOut << "}";
    }

    Counts countsOf (XOrvaneBaseDevice& device, int kind)
    {
        return { device.XgetNumIOPoints (pointTypeOf (kind), VELMAR_IO_INPUT),
                 device.XgetNumIOPoints (pointTypeOf (C_kindNetwork), VELMAR_IO_INPUT),
                 device.XgetNumIOPoints (pointTypeOf (kind), VELMAR_IO_OUTPUT) };
    }

    // What the connection listeners were told, in order.
    struct Told
    {
        bool input;
        int type;
        XBaseDevice* device;
        int channel;
        bool operator== (const Told& o) const { return input == o.input && type == o.type && device == o.device && channel == o.channel; }
    };

    // Records every call from both listener interfaces. note() adds the listener's name to a
    // shared order list and then runs onCall, which lets a test remove listeners in the middle of
    // a notification.
    struct RecordingListener : XDanteConnectionListener, XDanteDetailListener
    {
        // Without an order list, calls are only kept in told and details.
        explicit RecordingListener (std::vector<juce::String>* order = nullptr, juce::String id = {}) : calls (order), name (id) {}
        void XdanteConnectionInputModifiedHandler (VelmarDanteConnectionChangeType type, XBaseDevice* device, int channel) override
        {
            told.push_back ({ true, (int) type, device, channel });
            note();
        }
        void XdanteConnectionOutputModifiedHandler (VelmarDanteConnectionChangeType type, XBaseDevice* device, int channel) override
        {
            told.push_back ({ false, (int) type, device, channel });
            note();
        }
        void XdanteDeviceDetailUpdatedHandler() override
        {
            ++details;
            note();
        }
        void note()
        {
            if (calls != nullptr)
                calls->push_back (name);
            if (onCall)
                onCall();
        }

        std::vector<Told> told;
        int details = 0;
        std::vector<juce::String>* calls;
        juce::String name;
        std::function<void()> onCall;
    };
}

class XDanteDeviceTest : public DanteTest {};

// Worked cases: 200 inputs are clamped to 128, 7 interfaces to 2 (so 2 network inputs), and -5
// outputs to 0. Each clamp is logged once.
TEST_F (XDanteDeviceTest, ReportedChannelCountsRebuildThePoints)
{
    struct Case
    {
        int interfaces, receive, transmit;
        Counts expected;
        const char* logged;   // a clamping line, or null
    };
    const Case cases[] = {
        { 2, 8, 4, { 8, 2, 4 }, nullptr },
        { 1, 0, 0, { 0, 1, 0 }, nullptr },
        { 0, 128, 128, { 128, 0, 128 }, nullptr },
        // A node reporting more than the channel table or the interfaces shows what fits.
        { 2, 200, 3, { 128, 2, 3 }, "XDanteDevice::XsetNumOfDanteInputOutput: input count 200 out of range, 128 used" },
        { 7, 1, 1, { 1, 2, 1 }, "XDanteDevice::XsetNumOfDanteInputOutput: interface count 7 out of range, 2 used" },
        { 1, 2, -5, { 2, 1, 0 }, "XDanteDevice::XsetNumOfDanteInputOutput: output count -5 out of range, 0 used" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.interfaces) + " " + juce::String (c.receive) + " " + juce::String (c.transmit));
        Node node;
        auto device = make<XDanteDevice> (C_danteID, &node.device());
        ASSERT_NE (device, nullptr);
        // Exactly one change is delivered per report, even when a count is clamped.
        ChangeCounter changes (*device);
        node.setInterfaces (c.interfaces);
        node.setChannels (c.receive, c.transmit);
        node.reportChannelCounts();
        EXPECT_EQ (countsOf (*device, C_kindDanteAudio), c.expected);
        EXPECT_EQ (changes.delivered(), 1);
        // With no clamp, no "out of range" line may appear at all.
        if (c.logged != nullptr)
            EXPECT_EQ (countInLog (c.logged), 1);
        else
            EXPECT_EQ (countInLog ("out of range"), 0);
    }

    // Without a physical device there are no network points; the detail device has Dante-
    // detail points only and ignores the interfaces.
    auto unmapped = make<XDanteDevice> (C_danteID);
    // With no physical device there are no network points, whatever the interface count.
    unmapped->XsetNumOfDanteInputOutput (-1, 3, 5);
    EXPECT_EQ (countsOf (*unmapped, C_kindDanteAudio), (Counts { 3, 0, 5 }));
    auto detail = make<XDanteConnectionDetailDevice> (C_detailID);
    detail->XsetNumOfDanteInputOutput (2, 6, 6);
    EXPECT_EQ (countsOf (*detail, C_kindDanteDetail), (Counts { 6, 0, 6 }));
    EXPECT_EQ (countsOf (*detail, C_kindDanteAudio), (Counts { 0, 0, 0 }));
    // The detail device clamps 129 inputs to 128 and logs the line under its own class name.
    detail->XsetNumOfDanteInputOutput (0, 129, 1);
    EXPECT_EQ (countsOf (*detail, C_kindDanteDetail), (Counts { 128, 0, 1 }));
    EXPECT_EQ (countInLog ("XDanteConnectionDetailDevice::XsetNumOfDanteInputOutput: input count 129 out of range, 128 used"), 1);
}

TEST_F (XDanteDeviceTest, ChannelEventsReachTheListenersAsTheirChangeTypes)
{
    struct Case
    {
        Node::ChannelEvent event;
        bool input;
        // For example, ReceiveName gives 0 without the flag and 4 with it. The sampling events
        // give the same type either way.
        int first, second;   // change type without and with the flag
        // Only the receive name and the transmit name, label and mute also deliver a change
        // message.
        bool changeMessage;
    };
    const Case cases[] = {
        { Node::ReceiveName, true, 0, 4, true },
        { Node::ReceiveMute, true, 1, 5, false },
        { Node::ReceiveSampling, true, 2, 2, false },
        { Node::ReceiveConnection, true, 3, 6, false },
        { Node::TransmitName, false, 7, 12, true },
        { Node::TransmitLabel, false, 8, 13, true },
        { Node::TransmitMute, false, 9, 14, true },
        { Node::TransmitSampling, false, 10, 10, false },
        { Node::TransmitEnabled, false, 11, 15, false },
    };
    Node node;
    auto detail = make<XDanteConnectionDetailDevice> (C_detailID, &node.device());
    ASSERT_NE (detail, nullptr);
    XBaseDevice* asDevice = detail.get();
    ChangeCounter changes (*detail);
    RecordingListener first, second;
    detail->XaddDanteConnectionListener (&first);
    detail->XaddDanteConnectionListener (&second);
    for (const auto& c : cases)
        for (const bool flag : { false, true })
        {
            // Each event is reported both without and with the flag, on channel 5.
            SCOPED_TRACE (Node::channelText (c.event, flag, 0));
            first.told.clear();
            second.told.clear();
            const int before = changes.delivered();
            node.reportChannel (c.event, flag, 5);
            const Told expected { c.input, flag ? c.second : c.first, asDevice, 5 };
            EXPECT_EQ (first.told, std::vector<Told> { expected });
            EXPECT_EQ (second.told, std::vector<Told> { expected });
            // Compares the change messages delivered by this one report.
            EXPECT_EQ (changes.delivered() - before, c.changeMessage ? 1 : 0);
        }
    // first and second are destroyed before detail, so they are unregistered here.
    detail->XremoveDanteConnectionListener (&first);
    detail->XremoveDanteConnectionListener (&second);
}

TEST_F (XDanteDeviceTest, ListenersAreCalledLastFirstAndMayLeaveDuringTheWalk)
{
    Node node;
    auto detail = make<XDanteConnectionDetailDevice> (C_detailID, &node.device());
    std::vector<juce::String> calls;
    RecordingListener a (&calls, "a"), b (&calls, "b"), c (&calls, "c");

    // Kept once, null ignored, an absent one removed without effect.
    detail->XaddDanteDetailListener (&a);
    detail->XaddDanteDetailListener (&a);
    detail->XaddDanteDetailListener (nullptr);
    detail->XremoveDanteDetailListener (&b);
    detail->XaddDanteDetailListener (&b);
    detail->XaddDanteDetailListener (&c);
    EXPECT_EQ (detail->XgetDetailListeners().size(), 3);

    node.reportDetail();
    // The last added is called first.
    EXPECT_EQ (calls, (std::vector<juce::String> { "c", "b", "a" }));

    // b leaves while it is called: everyone still called once, nothing past the end.
    calls.clear();
    b.onCall = [&] { detail->XremoveDanteDetailListener (&b); };
    node.reportDetail();
    EXPECT_EQ (calls, (std::vector<juce::String> { "c", "b", "a" }));
    // After b removed itself during its own call, a and c remain.
    EXPECT_EQ (detail->XgetDetailListeners(), (juce::Array<XDanteDetailListener*> { &a, &c }));

    // c removes everyone else: the removed are not called, c only once.
    calls.clear();
    c.onCall = [&] { detail->XremoveDanteDetailListener (&a); };
    b.onCall = nullptr;
    node.reportDetail();
    // a was removed by c before it was reached, and b was already gone, so only c is called.
    EXPECT_EQ (calls, (std::vector<juce::String> { "c" }));

    // The same for the connection listeners, on a channel event.
    calls.clear();
    // On the first event c and then a are called, and a removes itself. On the second event only c
    // is left.
    a.onCall = [&] { detail->XremoveDanteConnectionListener (&a); };
    c.onCall = nullptr;
    detail->XaddDanteConnectionListener (&a);
    detail->XaddDanteConnectionListener (&a);
    detail->XaddDanteConnectionListener (&c);
    node.reportChannel (Node::TransmitMute, false, 1);
    node.reportChannel (Node::TransmitMute, false, 2);
    EXPECT_EQ (calls, (std::vector<juce::String> { "c", "a", "c" }));
    EXPECT_EQ (detail->XgetConnectionListeners().size(), 1);
}

TEST_F (XDanteDeviceTest, TheDetailDeviceTakesTheDanteNameAndReadOnlyGeometry)
{
    Node node;
    auto detail = make<XDanteConnectionDetailDevice> (C_detailID, &node.device());
    ChangeCounter changes (*detail);
    // Identity reports set the device name and deliver one change.
    node.setIdentity ("Rack-7", "Vendor", "Model");
    node.reportIdentity();
    EXPECT_EQ (detail->name, "Rack-7");
    EXPECT_EQ (changes.delivered(), 1);
    EXPECT_TRUE (detail->nonEditable);
    EXPECT_EQ (detail->XgetNetworkViewGUIObjectID(), 410007);
    EXPECT_EQ (detail->guiObjectID, 420001);
    // The size a device block is built with.
    XDanteConnectionDetailDevice builtDetail;
    XDanteDevice builtDante;
    XGenericDevice builtGeneric;
    X3rdPartyDevice built3rdParty;
    // All four device classes are built at 250 by 120.
    for (const XSizableComponent* built : { (const XSizableComponent*) &builtDetail, (const XSizableComponent*) &builtDante,
                                           (const XSizableComponent*) &builtGeneric, (const XSizableComponent*) &built3rdParty })
        EXPECT_EQ (std::make_pair (built->width, built->height), std::make_pair (250, 120));

    // The label goes into another detail device only.
    detail->danteLabel = "Stage left";
    auto copy = make<XDanteConnectionDetailDevice> (C_detailID);
    // Cloning into another detail device copies the label. Cloning into a plain Dante device is
    // refused and logged once, by the detail device's clone only.
    detail->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->danteLabel, "Stage left");
    auto plain = make<XDanteDevice> (C_danteID);
    detail->XobjectClone (plain.get(), false);
    EXPECT_EQ (countInLog ("XDanteConnectionDetailDevice::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (countInLog ("XOrvaneBaseDevice::XobjectClone: Invalid object type!"), 0);
}

TEST_F (XDanteDeviceTest, OnlineAndVendorFollowTheMapping)
{
    Node node;
    auto device = make<XDanteDevice> (C_danteID, &node.device());
    // Before any identity report the vendor reads "Unknown".
    EXPECT_EQ (device->XgetDeviceVendor(), "Unknown");
    EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410007);
    EXPECT_TRUE (device->danteNode);

    // Without configuration mapping the device counts as online.
    device->definition = nullptr;
    EXPECT_TRUE (device->XisOnline());
    device->definition = &definition;
    EXPECT_FALSE (device->XisOnline());
    node.setOnline (true);
    EXPECT_TRUE (device->XisOnline());
    device->XunMapPhysicalDevice();
    EXPECT_FALSE (device->XisOnline());
    device->definition = nullptr;
    EXPECT_EQ (XDanteDevice::C_danteKnownVendorLogo[1], "device_ashley_png");
    EXPECT_EQ (XDanteDevice::C_danteKnownVendorLogo[5], "device_ashley_png");
    EXPECT_EQ (XDanteDevice::C_danteKnownVendorLogo[8], "device_karray_png");
}

} // namespace xdantedevicetest
