/*
 * Checks the design-side device base through XOrvaneControlDevice: its defaults, how it joins and
 * leaves a physical device's listener lists, mapping through the device manager, control
 * addresses, and XML loading and saving. It also covers the family's compile and push steps, Dante
 * channel names and labels, property attributes, bill-of-materials rows and DXF drawing. Probe
 * wraps a physical device class to expose how many status and Dante listeners it holds, so
 * registration can be counted. knownDevice announces a Kalimbre proxy to the manager so
 * XmapPhysicalDevice can find it by ID, and the fixture deletes the manager after each test.
 * Several tests call a base-class member by qualified name to reach the family's own behaviour
 * instead of the control device's.
 */
#include "live/LiveTestSupport.h"
#include "devices/DanteChannelTestSupport.h"
#include "devices/XOrvaneControlDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XPropertyDataList.h"
#include "ids/XDanteDeviceID.h"
#include "ids/XKalimbreDeviceID.h"
#include "live/XDantePhysicalDevice.h"
#include "support/XDanteNodeFixture.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "export/XDxfDocWriter.h"

namespace xdesigndevicebasetest
{

using namespace livetest;
using namespace dantechannels;

namespace
{
    // A physical device whose listener lists the test can count.
    template <typename Base>
    struct Probe : Base
    {
        using Base::Base;
        int status() const { return this->statusListeners.size(); }
        // Dante registration spans two lists, counted together, so a registered design device
        // shows up as 2.
        int dante() const { return this->danteListeners.size() + this->danteDetailListeners.size(); }
    };

    class XDesignDeviceBaseTest : public LiveTest
    {
    protected:
        // The manager singleton is deleted before the base teardown, so proxies announced in one
        // test do not remain for the next.
        void TearDown() override
        {
            XPhysicalDeviceManager::XdeleteInstance();
            LiveTest::TearDown();
        }

        // Builds a Kalimbre proxy with the given ID and a name such as "Unit 85" for 0x55, the ID
        // in decimal. It gives the proxy the fixture's definition and announces it to the manager;
        // the returned pointer keeps it alive for the test.
        XKalimbreDeviceProxy::Ptr knownDevice (juce::uint64 id)
        {
            auto* identity = new XKalimbreDeviceID();
            identity->deviceID = id;
            identity->name = "Unit " + juce::String (id);
            identity->modelName = "KALIMBRE_DSP_8";
            XKalimbreDeviceProxy::Ptr proxy (new XKalimbreDSPDeviceProxy (identity));
            proxy->objectID = 300002;
            proxy->XobjectInitialize();
            proxy->XKalimbreDeviceProxy::XsetDeviceDefinitionCache (&definition);
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
            return proxy;
        }

        // Created through XBaseObject::XcreateObject so the object initialisation runs;
        // MapOnLoadOnlyWhenTheFlagIsSet relies on that for mapOnLoad being set.
        static std::unique_ptr<XOrvaneControlDevice> makeDevice()
        {
            std::unique_ptr<XOrvaneControlDevice> device (
                dynamic_cast<XOrvaneControlDevice*> (XBaseObject::XcreateObject (701003, nullptr, nullptr)));
            EXPECT_NE (device, nullptr);
            return device;
        }

        XOrvaneDeviceDefinition definition;
    };
}

TEST_F (XDesignDeviceBaseTest, AnUnmappedDeviceAnswersTheDefaults)
{
    XOrvaneControlDevice device;
    XBaseDevice& base = device;
    EXPECT_EQ (base.mappedDeviceID, 0);
    EXPECT_FALSE (base.XisOnline());
    // The base-class versions are called by name, so these are XBaseDevice's answers, not the
    // control device's.
    EXPECT_TRUE (base.XBaseDevice::XgetDeviceModel().isEmpty());
    EXPECT_EQ (base.XBaseDevice::XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (base.XBaseDevice::XgetNumIOPoints (2, VELMAR_IO_INPUT), 0);
    EXPECT_EQ (base.XBaseDevice::XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_EQ (base.XgetDeviceVendor(), "Unknown");
    EXPECT_EQ (base.XgetGenericControlDeviceParameter(), nullptr);
    // The instance allows one panel element type, although the shared table C_allowedXMLNode has
    // more entries.
    EXPECT_EQ (base.allowedXMLNodeCount, 1);
    EXPECT_EQ (base.allowedXMLNode[0], "ORVANE_PANEL");
    EXPECT_EQ (XBaseDevice::C_allowedXMLNode[8], "EXPANABLE_PANEL");
    EXPECT_EQ (device.width, 200);
    EXPECT_EQ (device.height, 300);
}

TEST_F (XDesignDeviceBaseTest, ListensToItsPhysicalDeviceByTheDanteRule)
{
    struct Case
    {
        bool dante;
        int status, danteLists;
    };
    // A plain physical device takes the design device as a status listener only; a Dante one also
    // adds it to both Dante lists.
    for (const auto& c : { Case { false, 1, 0 }, Case { true, 1, 2 } })
    {
        std::unique_ptr<XPhysicalDevice> physical;
        Probe<XPhysicalDevice>* plain = nullptr;
        Probe<XDantePhysicalDevice>* dante = nullptr;
        if (c.dante)
            physical.reset (dante = new Probe<XDantePhysicalDevice> (danteProxy ("Stage", 2, 2).get()));
        else
            physical.reset (plain = new Probe<XPhysicalDevice> (nullptr));
        // Reads the counts from whichever probe this case built.
        auto counts = [&] { return std::make_pair (plain ? plain->status() : dante->status(), plain ? plain->dante() : dante->dante()); };
        {
            XOrvaneControlDevice device (physical.get());
            EXPECT_EQ (counts(), std::make_pair (c.status, c.danteLists));
            // A device without proxy gives no ID, so it is not online.
            EXPECT_EQ (device.mappedDeviceID, c.dante ? 0x77 : 0);
            EXPECT_FALSE (device.XisOnline());
            // Unmapping removes the design device from every list it joined and clears its
            // pointer.
            EXPECT_TRUE (device.XunMapPhysicalDevice());
            EXPECT_EQ (counts(), std::make_pair (0, 0));
            EXPECT_EQ (device.mappedPhysicalDevice, nullptr);
        }
        {
            // Destroying the mapped physical device unmaps; another component is ignored.
            auto* released = physical.release();
            XOrvaneControlDevice device (released);
            XNamedComponent stranger;
            // A destroy notice for a component other than the mapped device leaves the mapping
            // alone.
            device.XdeviceDestroyedHandler (&stranger);
            EXPECT_EQ (device.mappedPhysicalDevice, released);
            // Deleting the mapped device notifies the design device, which clears both the pointer
            // and the ID.
            delete released;
            EXPECT_EQ (device.mappedPhysicalDevice, nullptr);
            EXPECT_EQ (device.mappedDeviceID, 0);
        }
    }
}

// A physical device whose Dante card was dropped after the design device began to listen:
// unmapping or destroying the design device still takes it off every list, so no report of the
// card restored later reaches a freed device.
TEST_F (XDesignDeviceBaseTest, LeavesTheDanteListsWhateverCardTheDeviceHasNow)
{
    XDanteNodeFixture card (0x1D42, "Card");
    Probe<XPhysicalDevice> physical (nullptr);
    // A plain physical device joins the Dante lists through its auxiliary Dante proxy, as the
    // count of 2 below shows.
    physical.XsetDanteAuxDeviceProxy (&card.proxy());
    {
        XOrvaneControlDevice device (&physical);
        EXPECT_EQ (physical.dante(), 2);
        // The card is dropped while the design device still listens, so leaving the lists must not
        // depend on it.
        physical.XsetDanteAuxDeviceProxy (nullptr);
        EXPECT_TRUE (device.XunMapPhysicalDevice());
        EXPECT_EQ (physical.status(), 0);
        EXPECT_EQ (physical.dante(), 0);
    }
    physical.XsetDanteAuxDeviceProxy (&card.proxy());
    {
        auto device = std::make_unique<XOrvaneControlDevice> (&physical);
        EXPECT_EQ (physical.dante(), 2);
        physical.XsetDanteAuxDeviceProxy (nullptr);
        device.reset();
        EXPECT_EQ (physical.status(), 0);
        EXPECT_EQ (physical.dante(), 0);
    }
    // The card comes back and reports: nobody freed is called.
    physical.XsetDanteAuxDeviceProxy (&card.proxy());
    // If a list still held a freed design device, this report would reach it.
    physical.actionListenerCallback (XBaseProxy::C_actionText[14]);   // the Dante identity changed
    physical.XsetDanteAuxDeviceProxy (nullptr);
}

TEST_F (XDesignDeviceBaseTest, MappingThroughTheManager)
{
    auto proxy = knownDevice (0x1234);
    auto device = makeDevice();
    // Cleared so the test can see which calls mark the device modified.
    device->modified = false;

    // Unknown ID on an unmapped device: false, the ID kept, nothing logged, not modified.
    device->mappedDeviceID = 99;
    const auto before = readLog();
    EXPECT_FALSE (device->XmapPhysicalDevice (0x999));
    EXPECT_EQ (device->mappedDeviceID, 99);
    EXPECT_EQ (readLog(), before);
    EXPECT_FALSE (device->modified);

    // A known ID maps the device, marks it modified and exposes the proxy's model name.
    ASSERT_TRUE (device->XmapPhysicalDevice (0x1234));
    EXPECT_EQ (device->mappedDeviceID, 0x1234);
    EXPECT_TRUE (device->modified);
    EXPECT_EQ (device->XBaseDevice::XgetDeviceModel(), "KALIMBRE_DSP_8");
    // Once the device is mapped, its online state follows the proxy's online status.
    proxy->XsetProxyOnlineStatus (true);
    EXPECT_TRUE (device->XisOnline());

    // Unknown ID on a mapped device: unmapped first, so 0 afterwards.
    EXPECT_FALSE (device->XmapPhysicalDevice (0x999));
    EXPECT_EQ (device->mappedDeviceID, 0);
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);

    // The manager removing the device unmaps the design device.
    ASSERT_TRUE (device->XmapPhysicalDevice (0x1234));
    // Removing the proxy from the manager reaches the design device mapped to it.
    XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxy.get());
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);
    EXPECT_EQ (device->mappedDeviceID, 0);
}

TEST_F (XDesignDeviceBaseTest, ControlAddressAndItsDeviceID)
{
    struct Case
    {
        const char* text;
        juce::int64 id;
    };
    const Case cases[] = {
        { "192.168.1.20", 0x0F000000C0A80114LL },
        { "255.255.255.255", 0x0F000000FFFFFFFFLL },
        { "not an address", 0x0F00000000000000LL },
        { "", 0x0F00000000000000LL },
        { "1.2.3", 0x0F00000000000000LL },
    };
    auto device = makeDevice();
    for (const auto& c : cases)
    {
        device->modified = false;
        EXPECT_TRUE (device->XsetControlDeviceID (c.text));
        EXPECT_EQ (device->controlDeviceID, c.id) << c.text;
        EXPECT_EQ (device->controlIPText, c.text);
        EXPECT_TRUE (device->modified);
    }
    // Clearing zeroes the whole ID, high part included, unlike setting unparsable text.
    EXPECT_TRUE (device->XclearControlDeviceID());
    EXPECT_EQ (device->controlDeviceID, 0);
    EXPECT_TRUE (device->controlIPText.isEmpty());

    // The project's check of a configuration address.
    device->name = "Lobby";
    device->XsetControlDeviceID ("10.0.0.5");
    juce::String message ("kept"), other ("10.0.0.6"), own ("10.0.0.5");
    // Another address is not in use, so the result is false and the message is untouched.
    EXPECT_FALSE (device->XcheckConfigIPUsed (other, message));
    EXPECT_EQ (message, "kept");
    // The device's own address counts as used, and the message is replaced rather than appended
    // to.
    EXPECT_TRUE (device->XcheckConfigIPUsed (own, message));
    EXPECT_EQ (message, "Device Config IP address 10.0.0.5 is being used by device Lobby\n\nPlease enter another IP Address!");
}

TEST_F (XDesignDeviceBaseTest, DanteGettersRefuseOtherInterfaces)
{
    Probe<XDantePhysicalDevice> dante (danteProxy ("Stage", 2, 2).get());
    const auto before = readLog();
    // A null device gives no value and logs nothing.
    EXPECT_FALSE (XBaseDevice::XgetDanteDeviceIp (nullptr, 0).has_value());
    EXPECT_FALSE (XBaseDevice::XgetDanteDeviceDHCP (nullptr, 5));
    EXPECT_EQ (readLog(), before);

    struct Case
    {
        const char* operation;
        std::function<bool (int)> call;
    };
    const Case cases[] = {
        { "XgetDanteDeviceIp", [&] (int n) { return XBaseDevice::XgetDanteDeviceIp (&dante, n).has_value(); } },
        { "XgetDanteDeviceSubnetMask", [&] (int n) { return XBaseDevice::XgetDanteDeviceSubnetMask (&dante, n).has_value(); } },
        { "XgetDanteDeviceGateway", [&] (int n) { return XBaseDevice::XgetDanteDeviceGateway (&dante, n).has_value(); } },
        { "XgetDanteDeviceDHCP", [&] (int n) { return XBaseDevice::XgetDanteDeviceDHCP (&dante, n); } },
    };
    for (const auto& c : cases)
    {
        // Interfaces 2 and -1 are both refused, and each refusal logs once, naming the operation
        // and the number.
        EXPECT_FALSE (c.call (2));
        EXPECT_FALSE (c.call (-1));
        EXPECT_EQ (countInLog ("XBaseDevice->" + juce::String (c.operation) + ": Invalid interface Number 2"), 1) << c.operation;
        EXPECT_EQ (countInLog ("XBaseDevice->" + juce::String (c.operation) + ": Invalid interface Number -1"), 1) << c.operation;
    }
}

TEST_F (XDesignDeviceBaseTest, MappingAttributesRoundTripEscaped)
{
    // Loading needs the definition libraries, which are released again at the end of the test.
    XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
    struct Case
    {
        const char* attributes;
        juce::int64 mapped;
        const char* ip;
        juce::int64 control;
        const char* written;   // the mapping attributes written back
    };
    const Case cases[] = {
        { "", 0, "", 0x0F00000000000000LL, "" },
        { "MAPPED_DEVICE_ID=\"-5\"", -5, "", 0x0F00000000000000LL, " MAPPED_DEVICE_ID=\"-5\"" },
        { "MAPPED_DEVICE_ID=\"12abc\" MAPPED_CONTROL_IP=\"10.1.2.3\"", 12, "10.1.2.3", 0x0F0000000A010203LL,
          " MAPPED_DEVICE_ID=\"12\" MAPPED_CONTROL_IP=\"10.1.2.3\"" },
        { "MAPPED_DEVICE_ID=\"x\" MAPPED_CONTROL_IP=\"a&amp;b&quot;&lt;c&gt;\"", 0, "a&b\"<c>", 0x0F00000000000000LL,
          " MAPPED_CONTROL_IP=\"a&amp;b&quot;&lt;c&gt;\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto device = makeDevice();
        // Turned off so loading does not try to map the ID to a physical device.
        device->mapOnLoad = false;
        auto element = juce::parseXML ("<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" NAME=\"d\" " + juce::String (c.attributes) + "/>");
        ASSERT_TRUE (device->XloadXML (element.get()));
        EXPECT_EQ (device->mappedDeviceID, c.mapped);
        EXPECT_EQ (device->controlIPText, c.ip);
        EXPECT_EQ (device->controlDeviceID, c.control);
        // Loading does not count as a change.
        EXPECT_FALSE (device->modified);

        const auto file = XTestEnvironment::home().getChildFile ("device.xml");
        file.deleteFile();
        {
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (device->XupdateXML (&stream, true, false, false));
        }
        const auto text = file.loadFileAsString();
        // The opening tag up to its first '>', whose end must be exactly the mapping attributes.
        const auto start = text.upToFirstOccurrenceOf (">", false, false);
        EXPECT_TRUE (start.endsWith (c.written)) << start;
        auto back = makeDevice();
        back->mapOnLoad = false;
        // Reloading the written file gives back the same address text and ID.
        ASSERT_TRUE (back->XloadXML (juce::parseXML (text).get()));
        EXPECT_EQ (back->controlIPText, c.ip);
        EXPECT_EQ (back->mappedDeviceID, c.mapped);
    }
    XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
}

TEST_F (XDesignDeviceBaseTest, MapOnLoadOnlyWhenTheFlagIsSet)
{
    // The returned pointer is dropped; the test relies on the manager still finding the device by
    // its ID.
    knownDevice (0x4321);
    const juce::String text ("<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" MAPPED_DEVICE_ID=\"" + juce::String (0x4321) + "\"/>");
    for (bool flag : { true, false })
    {
        auto device = makeDevice();
        EXPECT_TRUE (device->mapOnLoad);   // set by the initialisation
        device->mapOnLoad = flag;
        ASSERT_TRUE (device->XloadXML (juce::parseXML (text).get()));
        // Loading maps to the known device only with the flag set, but the ID is stored either
        // way.
        EXPECT_EQ (device->mappedPhysicalDevice != nullptr, flag);
        EXPECT_EQ (device->mappedDeviceID, 0x4321);
    }
    // An ID no device has: loaded, not mapped, the ID kept.
    auto device = makeDevice();
    ASSERT_TRUE (device->XloadXML (juce::parseXML ("<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" MAPPED_DEVICE_ID=\"777\"/>").get()));
    EXPECT_EQ (device->mappedPhysicalDevice, nullptr);
    EXPECT_EQ (device->mappedDeviceID, 777);
}

TEST_F (XDesignDeviceBaseTest, GenericCompileStep)
{
    auto proxy = knownDevice (0x55);
    XDeviceIDMap a, b;
    XGenericParameterMap g;
    XDSPTypeMap t;
    struct Case
    {
        bool configMapping, controlMapping, mapped;
        const char* ip;
        bool expectMapped;
        int status, modified;
        const char* name;
    };
    // With configMapping, the device counts as mapped only when mapped to a physical device; the
    // name is then the proxy's ("Unit 85" for 0x55) and modified becomes 0. With controlMapping, a
    // control address counts as the mapping, the name is that address and modified is 3 in both
    // rows. An unmapped row reports status 1, and a definition with neither flag counts as mapped
    // and changes nothing.
    const Case cases[] = {
        { true, false, false, "", false, 1, -1, "-" },
        { false, true, false, "", false, 1, 3, "-" },
        { false, true, false, "10.0.0.9", true, 0, 3, "10.0.0.9" },
        { true, false, true, "", true, 0, 0, "Unit 85" },
        { false, false, false, "", true, 0, -1, "-" },
    };
    for (const auto& c : cases)
    {
        XOrvaneDeviceDefinition model;
        model.configMapping = c.configMapping;
        model.controlMapping = c.controlMapping;
        XOrvaneControlDevice device;
        device.definition = &model;
        if (c.mapped)
            device.XmapPhysicalDevice (0x55);
        if (juce::String (c.ip).isNotEmpty())
            device.XsetControlDeviceID (c.ip);
        bool mapped = false, online = true;
        juce::String name ("-"), message;
        // -1 shows whether the step wrote modified at all.
        auto modified = (VelmarDSPNetlistModifiedType) -1;
        auto status = VELMAR_RESULT_OK;
        // The family's step, which the control device's own compile does not use.
        EXPECT_TRUE (device.XOrvaneBaseDevice::XcompileDevice (a, b, g, t, mapped, name, online, modified, message, status));
        EXPECT_EQ (mapped, c.expectMapped);
        EXPECT_EQ ((int) status, c.status);
        EXPECT_EQ ((int) modified, c.modified);
        EXPECT_EQ (name, c.name);
        device.definition = nullptr;
    }
}

TEST_F (XDesignDeviceBaseTest, DantePushSetsChannelsAndSubscriptions)
{
    RecordingDante unit (danteProxy ("Stage", 3, 3).get());
    XOrvaneControlDevice device (&unit);
    XOrvaneControlDevice source;
    source.componentID = 7;

    // Two network-audio outputs, one input fed by a design device's Dante output, one not fed.
    networkPoint (device, VELMAR_IO_OUTPUT, "Main L", "");
    // An empty first name falls back to the second, so this output is sent as "Out 2".
    networkPoint (device, VELMAR_IO_OUTPUT, "", "Out 2");
    auto* fed = networkPoint (device, VELMAR_IO_INPUT, "Mic", "");
    networkPoint (device, VELMAR_IO_INPUT, "", "");
    networkPoint (source, VELMAR_IO_OUTPUT, "", "Src 1");

    XSystemNetworkAudioLink cable;
    cable.sourceComponent = &source;
    cable.sourceOutIndex = 0;
    // The cable feeds the input from the source's output 0.
    fed->inputLink = &cable;
    juce::String deviceName ("x"), channelName ("y");
    fed->XgetConnectedDanteSourceInfo (deviceName, channelName);
    EXPECT_EQ (deviceName, "");        // the source device is not mapped
    EXPECT_EQ (channelName, "Src 1");

    // The source mapped to a Dante device: its Dante name.
    RecordingDante sourceUnit (danteProxy ("Rack", 2, 2).get());
    XOrvaneControlDevice mappedSource (&sourceUnit);
    networkPoint (mappedSource, VELMAR_IO_OUTPUT, "Feed", "");
    // Rewired to a source mapped to a Dante device, so the push below connects to "Rack@Feed": the
    // source's Dante device name, '@', then its output's name.
    cable.sourceComponent = &mappedSource;

    VelmarResultStatus status = VELMAR_RESULT_OK;
    juce::String message;
    juce::Array<XPhysicalDevice*> devices;
    device.XpushProjectPreProcessing (status, message);
    // The family's part of a push, which the control device runs after sending its panel.
    device.XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, false, false, message);
    device.XpushProjectPostProcessing (status, message);
    // Expected order: transmit channels 0 and 1 (the two outputs) are muted, and all three
    // transmit channels are named, channel 2 with an empty name since no output maps to it. Next
    // the fed receive channel is named and connected, and the unfed and unused receive channels
    // are cleared. Finally the outputs are unmuted.
    EXPECT_EQ (unit.calls, juce::StringArray ({ "mute 0 1", "mute 1 1",
                                                "tx 0 Main L", "tx 1 Out 2", "tx 2 ",
                                                "rx 0 Mic", "connect 0 Rack@Feed", "clear 1", "clear 2",
                                                "mute 0 0", "mute 1 0" }));
    // The second flag skips the push part.
    unit.calls.clear();
    device.XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, false, true, message);
    EXPECT_TRUE (unit.calls.isEmpty());

    // Out of range or other kinds: nothing.
    cable.sourceOutIndex = 5;
    // An output index beyond the source's outputs empties both names.
    fed->XgetConnectedDanteSourceInfo (deviceName, channelName);
    EXPECT_TRUE (deviceName.isEmpty() && channelName.isEmpty());
    fed->inputLink = nullptr;
}

TEST_F (XDesignDeviceBaseTest, DanteOutputLabelsMustBeFilledAndUnique)
{
    XOrvaneControlDevice device;
    auto* a = networkPoint (device, VELMAR_IO_OUTPUT, "A", "");
    auto* b = networkPoint (device, VELMAR_IO_OUTPUT, "", "B");
    networkPoint (device, VELMAR_IO_INPUT, "In", "");
    struct Case
    {
        XIO* point;
        const char* label;
        const char* refusal;   // empty: not refused by the Dante rule
    };
    // Point b was built with only its second name "B", yet giving a the label "B" is refused, so
    // that name counts as b's label in the duplicate check. Input labels are not compared with
    // output labels.
    const Case cases[] = {
        { a, "", "Dante Output label cannot be empty! Please retry!" },
        { a, "B", "Detected duplicate label name for Dante output channels :B" },
        { b, "A", "Detected duplicate label name for Dante output channels :A" },
        { a, "In", "" },   // an input's label is no duplicate here
        { a, "New", "" },
    };
    for (const auto& c : cases)
    {
        juce::String label (c.label), refusal;
        const bool accepted = device.XtriggerConnectivityComponentCheckLabelName (true, c.point, c.point, label, refusal);
        if (juce::String (c.refusal).isNotEmpty())
        {
            EXPECT_FALSE (accepted) << c.label;
            EXPECT_EQ (refusal, c.refusal);
        }
        else
        {
            // Other rules may still refuse these labels, so only the two Dante refusals are ruled
            // out.
            EXPECT_FALSE (refusal.startsWith ("Dante Output") || refusal.startsWith ("Detected duplicate")) << c.label;
        }
    }
}

TEST_F (XDesignDeviceBaseTest, DantePointsNamedAfterTheMappedDevice)
{
    RecordingDante unit (danteProxy ("Stage", 2, 2).get());
    // Receive channel 1 is blank apart from spaces.
    unit.receiveNames = { "Mic A", "  " };
    unit.transmitNames = { "tx0", "tx1" };
    unit.transmitLabels = { "Lab0", "" };
    XOrvaneControlDevice device (&unit);
    struct Case
    {
        VelmarIOBehavior behaviour;
        int channel;
        const char* after;
    };
    // Inputs take the receive channel's name, with blank names becoming empty. Outputs take the
    // transmit label and fall back to the channel name. A point whose channel index is past the
    // count keeps its label.
    const Case cases[] = {
        { VELMAR_IO_INPUT, 0, "Mic A" },
        { VELMAR_IO_INPUT, 1, "" },        // a blank name gives an empty label
        { VELMAR_IO_INPUT, 5, "keep" },    // above the channel count: untouched
        { VELMAR_IO_OUTPUT, 0, "Lab0" },
        { VELMAR_IO_OUTPUT, 1, "tx1" },    // no label: the channel name
    };
    juce::Array<XSystemNetworkAudioIO*> points;
    for (const auto& c : cases)
    {
        points.add (networkPoint (device, c.behaviour, "keep", ""));
        // The channel each point maps to is set after the point is created.
        points.getLast()->danteIndex = c.channel;
    }
    int inputs = -1, outputs = -1;
    // Also reports the unit's receive and transmit channel counts.
    device.XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    EXPECT_EQ (inputs, 2);
    EXPECT_EQ (outputs, 2);
    for (int i = 0; i < points.size(); ++i)
        EXPECT_EQ (points[i]->label, cases[i].after) << i;

    // Without a mapped device nothing changes.
    XOrvaneControlDevice alone;
    inputs = outputs = -1;
    alone.XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    // Without a mapped device the counts are not written.
    EXPECT_EQ (inputs, -1);
    EXPECT_EQ (outputs, -1);

    // Output points and unconnected inputs have no Dante source.
    juce::String deviceName ("x"), channelName ("y");
    // points[3] is an output point.
    points[3]->XgetConnectedDanteSourceInfo (deviceName, channelName);
    EXPECT_TRUE (deviceName.isEmpty() && channelName.isEmpty());
    deviceName = channelName = "z";
    // points[0] is an input with no link.
    points[0]->XgetConnectedDanteSourceInfo (deviceName, channelName);
    EXPECT_TRUE (deviceName.isEmpty() && channelName.isEmpty());
}

TEST_F (XDesignDeviceBaseTest, ManufacturerAndModelFromTheDefinition)
{
    struct Case
    {
        const char* manufacturer;   // null: no definition
        const char* ownManufacturer;
        const char* ownModel;
        const char* shownManufacturer;
        const char* shownModel;
        bool readOnly;
    };
    // If the definition's manufacturer is not "Unknown", the definition supplies the manufacturer
    // and its description as model, and both are read-only. With "Unknown", the device's own
    // values are used where set and the definition's otherwise. Without a definition, only the
    // device's own values show.
    const Case cases[] = {
        { "Velmar", "ACME", "X1", "Velmar", "Model desc", true },
        { "Unknown", "ACME", "", "ACME", "Model desc", false },
        { "Unknown", "", "X1", "Unknown", "X1", false },
        { nullptr, "ACME", "X1", "ACME", "X1", false },
        { nullptr, "", "", "", "", false },
    };
    for (const auto& c : cases)
    {
        XOrvaneDeviceDefinition model;
        model.description = "Model desc";
        XOrvaneControlDevice device;
        if (c.manufacturer != nullptr)
        {
            model.manufacturer = c.manufacturer;
            device.definition = &model;
        }
        device.manufacturerOverride = c.ownManufacturer;
        device.modelOverride = c.ownModel;
        XPropertyDataList list;
        device.XloadPropertyAttributes (list, true, true);
        // Slots 20 and 42 are where the list holds the shown manufacturer and model.
        EXPECT_EQ (list.slots[20].value.toString(), c.shownManufacturer);
        EXPECT_EQ (list.slots[42].value.toString(), c.shownModel);
        EXPECT_EQ (list.slots[20].readOnly, c.readOnly);
        EXPECT_EQ (list.slots[42].readOnly, c.readOnly);
        device.definition = nullptr;
    }
}

TEST_F (XDesignDeviceBaseTest, BillOfMaterialsRowWithItsCards)
{
    XIOBoardDefinition a, b, c, unnamed;
    a.sku = "A";
    b.description = "B";          // no SKU: the description
    c.sku = "C";
    struct Case
    {
        std::vector<const XIOBoardDefinition*> slots;
        const XIOBoardDefinition* dante;
        bool danteOption;
        const char* configuration;
    };
    // Cards are counted by SKU, or by description when there is none, in order of first
    // appearance; empty slots and cards with neither are skipped. The Dante entry is added last
    // when the option is available, and with no Dante card fitted it still adds "1 x ()".
    const Case cases[] = {
        { { &a, &a, &b }, nullptr, false, "2 x (A), 1 x (B)" },
        { { &a, &a, &b }, &c, true, "2 x (A), 1 x (B), 1 x (C)" },
        { { &b, &unnamed, nullptr, &a, &b }, nullptr, false, "2 x (B), 1 x (A)" },
        { {}, nullptr, true, "1 x ()" },
        { {}, nullptr, false, "" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.configuration);
        XOrvaneDeviceDefinition model;
        model.manufacturer = "Velmar";
        model.description = "Model desc";
        model.ioCardConfigurable = true;
        model.ioCardMax = 8;
        model.danteOptionAvailable = k.danteOption;
        XOrvaneControlDevice device;
        device.definition = &model;
        device.modelOverride = "Own model";
        for (size_t i = 0; i < k.slots.size(); ++i)
            if (k.slots[i] != nullptr)
                device.slotCards[i] = std::make_unique<XDeviceIOCard> (k.slots[i]);
        if (k.dante != nullptr)
            device.danteCard = std::make_unique<XDeviceIOCard> (k.dante);
        XBOMData row;
        juce::Array<XBOMData*> rows;
        bool added = false;
        int item = 0, sub = 0;
        // The row's model is the device's own model, even though the definition names a
        // manufacturer.
        device.XfillBOMList (&row, true, added, rows, true, item, sub);
        EXPECT_EQ (row.configuration, k.configuration);
        EXPECT_EQ (row.manufacturer, "Velmar");
        EXPECT_EQ (row.model, "Own model");
        EXPECT_EQ (rows.size(), 1);
        device.definition = nullptr;
    }
    XOrvaneControlDevice device;
    juce::Array<XBOMData*> rows;
    bool added = false;
    int item = 0, sub = 0;
    // A null row is logged, and nothing is added to the list.
    device.XfillBOMList (nullptr, true, added, rows, true, item, sub);
    EXPECT_EQ (countInLog ("XOrvaneBaseDevice::XfillBOMList: null bomData"), 1);
    EXPECT_TRUE (rows.isEmpty());
}

// The drawing carries the device picture below the title: its top edge 19 units under the
// box's top, within the box's width less 4, registered once for the export.
TEST_F (XDesignDeviceBaseTest, DrawingCarriesTheDevicePictureBelowTheTitle)
{
    auto device = makeDevice();
    device->x = 40;
    device->y = 30;
    device->width = 200;
    device->height = 120;
    const auto file = XTestEnvironment::home().getChildFile ("device.dxf");
    file.deleteFile();
    juce::Point<int> origin (10, 500), size;
    juce::uint32 handle = 100;
    {
        // The scope collects the images registered while it lives, so they can be counted before
        // it ends.
        XDxfExportScope scope;
        {
            // The stream closes at the end of this block, so the file is complete before it is
            // read back.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (device->XprintDXFAttribute (&out, &origin, &size, handle, 0));
        }
        ASSERT_EQ (XDxfDocWriter::XgetImages().size(), 1);
        EXPECT_EQ (XDxfDocWriter::XgetImages()[0]->name, device->XgetDeviceImageName());
    }

    // The IMAGE entity's insertion point (10, 20), scale (11) and pixel size (13, 23).
    juce::StringArray items;
    items.addTokens (file.loadFileAsString(), "\r\n", {});
    items.removeEmptyStrings();
    const int image = items.indexOf ("IMAGE");
    ASSERT_GE (image, 0);
    // Walks code/value pairs after the IMAGE entity and returns the value following the first
    // matching group code, or -1 if none matches.
    auto value = [&] (const juce::String& code) {
        for (int i = image + 1; i + 1 < items.size(); i += 2)
            if (items[i] == code)
                return items[i + 1].getDoubleValue();
        return -1.0;
    };
    const double scale = value ("11"), pixelWidth = value ("13"), pixelHeight = value ("23");
    ASSERT_GT (pixelWidth, 0.0);
    ASSERT_GT (scale, 0.0);
    // Worked out: left = origin x 10 + device x 40 + 3 = 53, and top = origin y 500 − device y 30
    // − 19 = 451. The device's y is subtracted from the origin, so the drawing's y grows upward.
    const double left = 10 + 40 + 3, top = 500 - 30 - 19;
    // The image's top edge, insertion y plus pixel height times scale, must sit exactly at that
    // offset.
    EXPECT_NEAR (value ("20") + pixelHeight * scale, top, 0.01);
    EXPECT_GE (value ("10"), left - 0.01);
    // The right edge stays within the box's width less 4 (200 − 4 = 196) from the left edge.
    EXPECT_LE (value ("10") + pixelWidth * scale, left + 196 + 0.01);
}

} // namespace xdesigndevicebasetest
