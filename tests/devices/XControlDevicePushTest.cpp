/*
 * Tests pushing an Orvane control device to panel units. Each test builds the device from XML with
 * two pages, a name and passwords that all carry XML entities, maps it to a recording, real or
 * simulated unit proxy, and pushes it. The checks cover the returned result, the text added to the
 * message, the log lines, the pages' modified flags, the list of written devices and what the
 * proxy or simulator received. Other tests cover the ready-state announcement, the outputs of
 * XcompileDevice and the owner-only permissions of saved files. The simulated-unit fixtures
 * destroy the device before the physical-device manager in TearDown.
 */
#include "devices/DevicePushTestSupport.h"
#include "live/KalimbreProxyTestSupport.h"
#include "live/OrvaneProxyTestSupport.h"
#include "devices/XOrvaneControlDevice.h"
#include "containers/XControlPanelFamilies.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XOrvanePanelDeviceProxies.h"

namespace xcontroldevicepushtest
{

using namespace livetest;
using namespace pushtest;

namespace
{
    // A control device with two pages; the first holds the given controls.
    juce::String controlDevice (const juce::String& controls, const juce::String& name = "Lobby &amp; &quot;Bar&quot;")
    {
        // The entities decode to the name Lobby & "Bar" and the passwords 2&"5 and <9>, which the
        // tests below compare against.
        return "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" NAME=\"" + name + "\" PASSWORD=\"2&amp;&quot;5\" LOAD_PASSWORD=\"&lt;9&gt;\">"
               "<ORVANE_PANEL DEF_ID=\"130020\" DISPLAY_ORDER=\"0\" NAME=\"Main\">" + controls + "</ORVANE_PANEL>"
               "<ORVANE_PANEL DEF_ID=\"130020\" DISPLAY_ORDER=\"1\" NAME=\"Levels &lt;2&gt;\"></ORVANE_PANEL>"
               "</ORVANE_CONTROL_DEVICE>";
    }

    // An empty controls string leaves the first page with no controls, which is the "no generic
    // protocol" case.
    std::unique_ptr<XOrvaneControlDevice> makeControlDevice (const juce::String& controls = {})
    {
        return deviceFrom<XOrvaneControlDevice> (701003, controlDevice (controls));
    }

    // Lets the saved device and the reloaded one be compared page by page, in display order.
    juce::StringArray pageNames (const XOrvaneControlDevice& device)
    {
        juce::StringArray names;
        for (auto* p : device.XgetPagesInDisplayOrder())
            names.add (p->name);
        return names;
    }

    // What a control device's panel file must hold, checked on the bytes a unit received.
    void expectPanelFile (const juce::MemoryBlock& received, XOrvaneControlDevice& device)
    {
        // The same device saved again gives the same bytes.
        const auto again = XTestEnvironment::home().getChildFile ("again.xml");
        // Saving again must give exactly the received bytes, so the file depends only on the
        // device's state.
        ASSERT_TRUE (device.XsaveOrvaneControlDeviceXML (again));
        EXPECT_EQ (received, bytesOf (again));
        // The header must carry XML type 3.
        EXPECT_EQ (xmlTypeOf (received), 3);
        // In the raw text the passwords must stay entity-escaped.
        EXPECT_TRUE (textOf (received).contains (" PASSWORD=\"2&amp;&quot;5\" LOAD_PASSWORD=\"&lt;9&gt;\""));
        EXPECT_TRUE (xmllintAccepts (received));

        // The runtime's loader reads it back to the same pages and passwords.
        std::unique_ptr<XOrvaneControlDevice> loaded (dynamic_cast<XOrvaneControlDevice*> (XBaseObject::XcreateObject (701003, nullptr, nullptr)));
        ASSERT_NE (loaded, nullptr);
        loaded->mapOnLoad = false;
        // The bytes are loaded under the same file name the control unit receives them as.
        ASSERT_TRUE (loaded->XloadOrvaneControlDeviceXML (asFile (received, "ControlPanelConfig.xml")));
        EXPECT_EQ (pageNames (*loaded), pageNames (device));
        // Loading decodes the entities, so the plain password text must come back.
        EXPECT_EQ (loaded->password, "2&\"5");
        EXPECT_EQ (loaded->loadPassword, "<9>");
        EXPECT_EQ (loaded->name, device.name);
    }

    // Pushes with proxies that record what they are handed.
    class XControlDevicePushTest : public PanelPushTest
    {
    protected:
        using ControlProxy = RecordingProxy<XOrvaneControlDeviceProxy>;
        using TouchProxy = RecordingProxy<XGlintaDeviceProxy>;

        // NONE means the device is pushed with no proxy and no mapping.
        enum Unit { NONE, CONTROL, TOUCH, DSP };

        // A proxy of the unit kind with that ID, known to the physical-device manager.
        XDeviceProxy::Ptr unitProxy (Unit unit, juce::int64 id)
        {
            // With id 42 the name is "Unit 42", which CompileAnswers expects as the physical name.
            const auto name = "Unit " + juce::String (id);
            if (unit == TOUCH)
                return makeUnitProxy<TouchProxy, XOrvaneDeviceID> (id, name, 300011, definition);
            if (unit == CONTROL)
                return makeUnitProxy<ControlProxy, XKalimbreDeviceID> (id, name, 300009, definition);
            // DSP and any other kind get a real processor proxy, which records nothing.
            return makeUnitProxy<XKalimbreDSPDeviceProxy, XKalimbreDeviceID> (id, name, 300002, definition);
        }
    };
}

TEST_F (XControlDevicePushTest, PushEdgeCases)
{
    // Three controls that use two protocols: one known protocol twice and one unknown. The clean
    // push expects only "2000001", so the repeat is listed once and the unknown protocol is left
    // out.
    const auto generic = genericControl (1, C_knownProtocol) + genericControl (2, C_unknownProtocol) + genericControl (3, C_knownProtocol);
    struct Case
    {
        const char* what;
        Unit unit;
        juce::int64 id;
        juce::String controls;
        // Whether the recording control proxy takes the command. It is set only on ControlProxy.
        bool accept;
        juce::String blocker;          // a folder in the way, in the data folder
        // The expected return value of XpushProjectToPhysicalDevice.
        bool result;
        int messageRow;                // 0: the not-mapped line, -1: none
        juce::String logLine;
        bool saved;                    // the panel file was written
        // Whether the image reached the proxy. expectReadyAfterPush also uses it.
        bool handedOver;
        juce::StringArray protocols;   // the DEFINITION IDs of the image's protocol text
    };
    // Each blocker is a folder created under a working file's name, so that one write step fails.
    // For id -123 the file name starts with "-123", which shows the device ID prefix keeps its
    // minus sign.
    const Case cases[] = {
        { "unmapped: nothing written", NONE, 0, generic, true, {}, false, 0, {}, false, false, {} },
        { "a clean push to a control unit", CONTROL, 123, generic, true, {}, true, -1, {}, true, true, { "2000001" } },
        { "a touch panel gets the protocols too", TOUCH, 124, generic + genericControl (4, C_otherKnownProtocol), true, {}, true, -1, {},
          true, true, { "2000001", "2000002" } },
        { "no generic protocol: empty protocol text", CONTROL, 125, {}, true, {}, true, -1, {}, true, true, {} },
        { "only unknown protocols: an empty library", CONTROL, 126, genericControl (1, C_unknownProtocol), true, {}, true, -1, {}, true,
          true, {} },
        { "a unit of another kind fails after the save", DSP, 127, generic, true, {}, false, 0, {}, true, false, {} },
        { "a refused command", CONTROL, 128, generic, false, {}, false, 75, {}, true, false, { "2000001" } },
        { "the panel file's place is a folder", CONTROL, 129, generic, true, "129temp_OrvaneControlDevice.xml", false, 74,
          "XOrvaneControlDevice::XsaveOrvaneControlDeviceXML: Error copying temp file", false, false, {} },
        { "a negative device ID names the files with a minus", CONTROL, -123, generic, true, "-123temp_OrvaneControlDevice.xml", false, 74,
          "XOrvaneControlDevice::XsaveOrvaneControlDeviceXML: Error copying temp file", false, false, {} },
        { "the work file cannot be made", CONTROL, 130, generic, true, "temp_PanelDevice.xml", false, 74,
          "XOrvaneControlDevice::XsaveOrvaneControlDeviceXML: Error creating temp file", false, false, {} },
        { "the protocol file cannot be made", CONTROL, 131, generic, true, "temp_ControlGenericProtocol.xml", false, 68,
          "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error creating protocol file", true, false, {} },
        { "without protocols the protocol file is not needed", CONTROL, 132, {}, true, "temp_ControlGenericProtocol.xml", true, -1, {},
          true, true, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh device per case, so no case sees another case's files or flags.
        auto device = makeControlDevice (c.controls);
        ASSERT_NE (device, nullptr);
        XDeviceProxy::Ptr proxy;
        XPhysicalDevice* unit = nullptr;
        if (c.unit != NONE)
        {
            proxy = unitProxy (c.unit, c.id);
            unit = mapToUnit (*device, c.id);
            ASSERT_NE (unit, nullptr);
            // Only the control recorder has an accept switch. The touch and DSP proxies are left
            // as they are.
            if (auto* p = dynamic_cast<ControlProxy*> (proxy.get()))
                p->accept = c.accept;
        }
        if (c.blocker.isNotEmpty())
        {
            // The folder must exist before the push, so the file write at that path fails.
            ASSERT_TRUE (dataFolder().getChildFile (c.blocker).createDirectory().wasOk());
        }
        // Every page is marked modified, so afterwards a cleared flag shows the panel file was
        // saved.
        for (auto* page : device->XgetChildrenSnapshot())
            dynamic_cast<XComponent*> (page)->modified = true;

        juce::Array<XPhysicalDevice*> devices;
        // The message starts with earlier text, to check that the push adds to it rather than
        // replacing it.
        juce::String message ("earlier\n");
        // The log is counted before the push, so exactly one new matching line can be required.
        const auto logBefore = countInLog (c.logLine);
        EXPECT_EQ (device->XpushProjectToPhysicalDevice (devices, false, false, message), c.result);

        const juce::String name ("Lobby & \"Bar\"");
        juce::String expected ("earlier\n");
        // For example, the refused command must give "earlier\n" followed by literal 75, "Lobby &
        // \"Bar\"" and a newline. Row -1 leaves only "earlier\n".
        if (c.messageRow == 0)
            expected << notMapped (name);
        else if (c.messageRow > 0)
            expected << XLiteral::get (c.messageRow) << name << "\n";
        EXPECT_EQ (message, expected);
        if (c.logLine.isNotEmpty())
        {
            EXPECT_EQ (countInLog (c.logLine), logBefore + 1);
        }
        // panelConfig must be null after every push, whether it succeeded or failed.
        EXPECT_EQ (device->panelConfig, nullptr);
        for (auto* page : device->XgetChildrenSnapshot())
            EXPECT_EQ (dynamic_cast<XComponent*> (page)->modified, ! c.saved);

        // The unit counts as written to once it is of a panel kind.
        const bool panelUnit = c.unit == CONTROL || c.unit == TOUCH;
        // The unit is listed only for a panel kind, a saved file and no protocol-file failure (row
        // 68). When unmapped, unit is null and must not be listed.
        EXPECT_EQ (devices.contains (unit), panelUnit && c.saved && c.messageRow != 68);

        if (auto* recording = dynamic_cast<ControlProxy*> (proxy.get()))
        {
            // The control recorder also gets commands when it refuses them after a successful
            // save, not only when the image is handed over.
            const bool called = ! recording->commands.isEmpty();
            EXPECT_EQ (called, c.handedOver || (panelUnit && c.saved && ! c.accept));
            if (called)
                expectHandedOver (*recording, name, c.id, 3, c.protocols, c.controls.isEmpty());
        }
        if (auto* recording = dynamic_cast<TouchProxy*> (proxy.get()))
        {
            // The protocol text the touch proxy got must list exactly the expected IDs and be
            // valid XML.
            EXPECT_EQ (protocolIDsIn (recording->protocol), c.protocols);
            EXPECT_EQ (xmllintAccepts (recording->protocol), true);
        }
        if (unit != nullptr)
            expectReadyAfterPush (*unit, *proxy, c.handedOver);
        endCase (c.blocker, device, proxy);
    }
}

// Checks that the push announces the ready change through the proxy once and does not announce it
// again on a repeat push. Also checks the static send step with no image or no unit.
TEST_F (XControlDevicePushTest, TheReadyStatesGoToThreeAndTheProxyAnnouncesIt)
{
    auto device = makeControlDevice();
    auto proxy = unitProxy (CONTROL, 77);
    // The unit is looked up by ID, after unitProxy has made it known to the manager.
    auto* unit = XPhysicalDeviceManager::XgetInstance()->XgetDevice (77);
    ASSERT_TRUE (device->XmapPhysicalDevice (77));
    ActionRecorder actions (proxy.get());
    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    ASSERT_TRUE (device->XpushProjectToPhysicalDevice (devices, false, false, message));
    // Already 3 when the command was queued, so the worker's final state is the last word.
    EXPECT_EQ (dynamic_cast<ControlProxy*> (proxy.get())->readyAtCall, VELMAR_DEVICE_NO_DESIGN);
    // Waits for exactly one "b" action from the proxy, giving up after the timeout of 10000.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return actions.count ("b") == 1; }, 10000));
    EXPECT_EQ (unit->XgetReadyStatus(), VELMAR_DEVICE_NO_DESIGN);

    // Already 3: no second announcement.
    ASSERT_TRUE (device->XpushProjectToPhysicalDevice (devices, false, false, message));
    // Delivers pending messages, so a second announcement would have arrived before the count is
    // checked.
    XdeliverPostedMessages();
    EXPECT_EQ (actions.count ("b"), 1);
    // A successful push adds nothing to the message.
    EXPECT_TRUE (message.isEmpty());

    // The send step alone: no image, or no unit.
    juce::String sendMessage;
    EXPECT_FALSE (XOrvaneControlDevice::XgenericPushProjectToPhysicalDevice ("P", unit, nullptr, devices, sendMessage));
    // With no unit, only the not-mapped line is added (see the next check). The missing image is
    // not reported then.
    EXPECT_FALSE (XOrvaneControlDevice::XgenericPushProjectToPhysicalDevice ("P", nullptr, nullptr, devices, sendMessage));
    // The first call adds the compiled-data line and the second adds only the not-mapped line.
    EXPECT_EQ (sendMessage, "Cannot obtain compiled data for Device:P\n" + notMapped ("P"));
}

TEST_F (XControlDevicePushTest, CompileAnswers)
{
    struct Case
    {
        const char* what;
        Unit unit;
        bool online;
        bool mapped;
        VelmarResultStatus status;
        juce::String name;
        bool onlineOut;
    };
    const Case cases[] = {
        { "unmapped: status 1, the pages still compile", NONE, false, false, VELMAR_RESULT_WARNING, {}, false },
        { "control unit online", CONTROL, true, true, VELMAR_RESULT_OK, "Unit 42", true },
        { "touch panel offline", TOUCH, false, true, VELMAR_RESULT_OK, "Unit 43", false },
        { "a processor is no panel unit", DSP, true, false, VELMAR_RESULT_WARNING, {}, false },
    };
    // Incremented before use, so the cases get IDs 41 to 44: the control unit gets 42 ("Unit 42")
    // and the touch panel gets 43.
    juce::int64 id = 40;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ++id;
        auto device = makeControlDevice (genericControl (1, C_knownProtocol));
        XDeviceProxy::Ptr proxy;
        if (c.unit != NONE)
        {
            proxy = unitProxy (c.unit, id);
            proxy->XsetProxyOnlineStatus (c.online);
            ASSERT_TRUE (device->XmapPhysicalDevice (id));
        }
        XDeviceIDMap deviceMap, allMap;
        XGenericParameterMap genericMap;
        XDSPTypeMap typeMap;
        // The outputs start opposite to or apart from the expected values, so an output the call
        // never writes is caught.
        bool mapped = ! c.mapped, online = false;
        juce::String physicalName, message;
        auto modified = VELMAR_NETLIST_SAME;
        auto status = VELMAR_RESULT_OK;
        // Compiling succeeds even unmapped or mapped to a processor. Those cases report a warning
        // status and no mapping instead.
        EXPECT_TRUE (device->XcompileDevice (deviceMap, allMap, genericMap, typeMap, mapped, physicalName, online, modified, message, status));
        EXPECT_EQ (mapped, c.mapped);
        EXPECT_EQ (status, c.status);
        EXPECT_EQ (physicalName, c.name);
        EXPECT_EQ (online, c.onlineOut);
        EXPECT_EQ (modified, VELMAR_NETLIST_NOT_COMPARED);
        EXPECT_TRUE (message.isEmpty());
        // The device, then the proxy, then the manager are released, so the next ID starts with an
        // empty manager.
        device.reset();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
    }
}

TEST_F (XControlDevicePushTest, WorkingFilesHoldingPasswordsAreOwnerOnly)
{
    auto device = makeControlDevice();
    const auto target = XTestEnvironment::home().getChildFile ("saved.xml");
    // A stale file readable by everyone is replaced by an owner-only one.
    target.replaceWithText ("old");
    ::chmod (target.getFullPathName().toRawUTF8(), 0644);
    const auto before = readLog();
    ASSERT_TRUE (device->XsaveOrvaneControlDeviceXML (target));
    EXPECT_EQ (permissionsOf (target), 0600);
    // Only the log lines added by this save are searched, for the start of the decoded password.
    EXPECT_FALSE (readLog().substring (before.length()).contains ("2&"));
    EXPECT_EQ (leftovers(), juce::StringArray());

    // A failed write leaves the old file and no temporary.
    target.replaceWithText ("old");
    // A writer that returns false makes the write fail. The log line starts with the given prefix.
    EXPECT_FALSE (XDevicePushSteps::XwriteDocumentFile (target, dataFolder().getChildFile ("temp_PanelDevice.xml"), VELMAR_XML_CONTROL_PANEL,
                                                        [] (juce::FileOutputStream&) { return false; }, "T::S: ", true));
    // The failure is logged once, as the prefix followed by "Error writing panel XML".
    EXPECT_EQ (countInLog ("T::S: Error writing panel XML"), 1);
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (leftovers(), juce::StringArray());
}

// ---- against simulated units ----

namespace
{
    // Runs pushes against a simulated control unit of the given model. SetUp requires the design
    // libraries. TearDown destroys the device before the physical-device manager, and both before
    // the base fixture's teardown.
    class XControlDeviceKalimbrePushTest : public KalimbreProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "STARHARBOR_CONTROL_II"; }
        void SetUp() override
        {
            KalimbreProxyTest::SetUp();
            ASSERT_TRUE (useDesignLibraries());
        }
        void TearDown() override
        {
            device.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            KalimbreProxyTest::TearDown();
        }
        // Kept in the fixture, so TearDown decides when it is destroyed.
        std::unique_ptr<XOrvaneControlDevice> device;
    };

    // The same as the fixture above, with a simulated touch panel of the given model.
    class XControlDeviceTouchPanelPushTest : public OrvaneProxyTest
    {
    protected:
        juce::String deviceModel() const override { return "GLINTA_PANEL_7"; }
        void SetUp() override
        {
            OrvaneProxyTest::SetUp();
            ASSERT_TRUE (useDesignLibraries());
        }
        void TearDown() override
        {
            device.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            OrvaneProxyTest::TearDown();
        }
        std::unique_ptr<XOrvaneControlDevice> device;
    };
}

TEST_F (XControlDeviceKalimbrePushTest, TheControlUnitReceivesThePanelFile)
{
    auto proxy = discover();
    ASSERT_NE (dynamic_cast<XOrvaneControlDeviceProxy*> (proxy.get()), nullptr);
    // The online action ends by setting the ready state; a push must not race it.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    auto* unit = physicalFor (*proxy);
    ASSERT_NE (unit, nullptr);
    device = makeControlDevice (genericControl (1, C_knownProtocol));
    // The device is mapped to the simulator's device ID.
    ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));

    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    ASSERT_TRUE (device->XpushProjectToPhysicalDevice (devices, false, false, message)) << message;
    // The control unit must be the only device counted as written to.
    EXPECT_EQ (devices, juce::Array<XPhysicalDevice*> ({ unit }));
    // The proxy must get back to ready after the push, and then the unit must too.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 60000));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return unit->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));

    // Gives the file name and the bytes the simulator got with the panel-config load command.
    const auto received = simulator->getPCData (XKALIMBRE_CMD_PC_PANEL_CONFIG_LOAD);
    EXPECT_EQ (received.first, "ControlPanelConfig.xml");
    expectPanelFile (received.second, *device);
    // The unit takes the decoded device name.
    EXPECT_EQ (simulator->getName(), "Lobby & \"Bar\"");
    EXPECT_EQ (leftovers(), juce::StringArray());
}

TEST_F (XControlDeviceTouchPanelPushTest, TheTouchPanelReceivesThePanelFileAndEachProtocolOnce)
{
    auto proxy = discover();
    ASSERT_NE (dynamic_cast<XGlintaDeviceProxy*> (proxy.get()), nullptr);
    // The online action ends by setting the ready state; a push must not race it.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    auto* unit = physicalFor (*proxy);
    ASSERT_NE (unit, nullptr);
    // Four controls: two of them share the known protocol and one protocol is unknown. The
    // protocol file must list "2000001" and "2000002" once each and nothing else.
    device = makeControlDevice (genericControl (1, C_knownProtocol) + genericControl (2, C_otherKnownProtocol)
                                + genericControl (3, C_knownProtocol) + genericControl (4, C_unknownProtocol));
    ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));

    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    ASSERT_TRUE (device->XpushProjectToPhysicalDevice (devices, false, false, message)) << message;
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 60000));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return unit->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 10000));

    // The touch panel stores the panel file and the protocol file as files, unlike the control
    // unit's command data.
    expectPanelFile (simulator->getFile ("/./ControlPanelConfig.xml"), *device);
    const auto protocols = simulator->getFile ("/./ConfigXML/CustomGenericProtocolConf.xml");
    EXPECT_EQ (protocolIDsIn (protocols), juce::StringArray ({ "2000001", "2000002" }));
    EXPECT_TRUE (xmllintAccepts (protocols));
    EXPECT_EQ (leftovers(), juce::StringArray());
}

} // namespace xcontroldevicepushtest
