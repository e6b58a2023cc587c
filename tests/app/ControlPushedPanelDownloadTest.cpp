/*
 * Runs a full round trip of touch-panel configurations. A simulated processor unit is started and
 * registered with the runtime's proxy manager. A project holding the processor and its associated
 * panels is built from XML, compiled and force-pushed to the unit. The runtime's network
 * configuration dialog then downloads the pushed file and writes each chosen panel as its own
 * panel configuration. The test must call startRuntime, startUnit, buildProject, compile and push
 * in that order, since each reads the fields the one before filled: device, proxy, project and
 * processor.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/XOrvaneDeviceSimulator.h"
#include "support/XSchematicFixture.h"
#include "app/ControlTestSupport.h"
#include "app/XControlNetworkConfigDialog.h"
#include "containers/ProjectTestSupport.h"
#include "devices/DevicePushTestSupport.h"
#include "devices/XOrvaneControlDevice.h"
#include "devices/XOrvaneDSPDevice.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "live/XProxyProcessorPool.h"
#include "foundation/XXMLUtility.h"
#include "gui/widgets/XGenericDialogs.h"

namespace controlpushedpaneldownloadtest
{

// A processor design with associated touch panels, compiled and pushed to a simulated newer-family
// processor from a started runtime; the runtime's panel download then takes each pushed panel
// from the unit as its own panel configuration.

namespace
{
    using Dialog = XControlNetworkConfigDialog;
    // Used to define the processor kind when the definition library lacks it, and to create panel
    // objects through the object factory; the panel value is the same number panelElement writes
    // as DEF_ID.
    constexpr VelmarObjectID C_processorModel = 701016;
    constexpr VelmarObjectID C_controlDeviceModel = 701003;

    // A panel that a processor is associated with, as the design holds it.
    struct Panel
    {
        // Written as COMP_ID, and assigned again on the created device after its XML load, so this
        // value is the one the processor's associatedDeviceIDs list holds.
        juce::uint16 componentID;
        // loadPassword is written only when it is not empty, so an empty one leaves LOAD_PASSWORD
        // out of the element, and the loaded panel is then expected to give an empty loadPassword
        // back.
        juce::String name, password, loadPassword;
        // Page names in display order; each one becomes a child element whose COMP_ID starts at 1
        // and whose DISPLAY_ORDER starts at 0.
        juce::StringArray pages;
    };

    juce::String escaped (const juce::String& text)
    {
        // The ampersand must be replaced first; replacing it later would turn the ampersands of
        // the entities already inserted into &amp;amp;. For example, Lobby & "Bar" becomes Lobby
        // &amp; &quot;Bar&quot;.
        return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;").replace ("'", "&apos;");
    }

    // Builds the element text by concatenation with every user-given attribute escaped, so names
    // and passwords holding &, quotes and angle brackets reach juce::parseXML intact.
    juce::String panelElement (const Panel& p)
    {
        juce::String text ("<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"" + juce::String (p.componentID) + "\" NAME=\""
                           + escaped (p.name) + "\" PASSWORD=\"" + escaped (p.password) + "\"");
        if (p.loadPassword.isNotEmpty())
            text << " LOAD_PASSWORD=\"" << escaped (p.loadPassword) << "\"";
        text << ">";
        // For the first test panel, the pages Main and Levels <2> give COMP_ID 1 and 2 with
        // DISPLAY_ORDER 0 and 1, each with an 800 by 480 container.
        for (int i = 0; i < p.pages.size(); ++i)
            text << "<ORVANE_PANEL DEF_ID=\"130020\" COMP_ID=\"" << (i + 1) << "\" DISPLAY_ORDER=\"" << i << "\" NAME=\""
                 << escaped (p.pages[i]) << "\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\"></ORVANE_PANEL>";
        return text + "</ORVANE_CONTROL_DEVICE>";
    }

    // Gives page names in the order XgetPagesInDisplayOrder returns them, so they compare directly
    // with a Panel's pages list.
    juce::StringArray pageNames (const XOrvaneControlDevice& device)
    {
        juce::StringArray names;
        for (auto* page : device.XgetPagesInDisplayOrder())
            names.add (page->name);
        return names;
    }
}

// In gtest an ASSERT inside a void helper returns only from that helper, so a failed step stops
// the helper but the test body goes on.
class ControlPushedPanelDownloadTest : public XControlFixture
{
protected:
    void SetUp() override
    {
        XControlFixture::SetUp();
        // With a single host address, start-up takes it without the address selection dialog, so
        // the two events in startRuntime reach the started services.
        hosts.ips = { "10.77.0.1" };
        hosts.macs = { "02-00-0A-4D-00-01" };
    }

    void TearDown() override
    {
        // Order of release: the project first, then the proxy reference, the physical device
        // manager and the runtime; the simulator is stopped only after the base fixture's
        // teardown.
        project.reset();
        proxy = nullptr;
        XPhysicalDeviceManager::XdeleteInstance();
        control.reset();
        XControlFixture::TearDown();
        // device stays null when startUnit was never reached.
        if (device != nullptr)
            device->stop();
    }

    static juce::File dataFolder() { return juce::File (XSystemSetting::C_Singleton.dataFolder); }
    static juce::File panelFile() { return dataFolder().getChildFile ("ControlPanelConfig.xml"); }
    static Dialog* dialog() { return Dialog::C_Singleton; }
    static XControlNetworkConfigScreen* screen() { return Dialog::C_networkConfigScreen; }
    static XControlConfirmScreen* confirm() { return Dialog::C_confirmScreen; }

    // A pool that does not exist yet counts as idle, so waits built on this check do not hang
    // before the pool is created.
    static bool poolIdle()
    {
        auto* pool = XProxyProcessorPool::C_Singleton.load();
        return pool == nullptr || pool->XgetNumBusyProcessors() == 0;
    }

    static juce::String readLog()
    {
        // Searches both the data folder's log and the test home's log, so the final password check
        // covers both files.
        return dataFolder().getChildFile ("OrvaneSystem.log").loadFileAsString()
             + juce::File (XTestEnvironment::home()).getChildFile ("OrvaneSystem.log").loadFileAsString();
    }

    // Control started through its first two events, with the real services on free ports.
    void startRuntime()
    {
        make();
        control->setSize (1024, 700);
        // The first fire runs the start-up event and the second runs the start-services event;
        // only after both is the Orvane service expected to be running.
        fire();
        fire();
        ASSERT_TRUE (control->XisOrvaneServiceStarted());
        // File logging is switched on so that readLog has something to search at the end.
        XSystemSetting::C_Singleton.logToFile = true;
        // The simulated unit sends no heartbeats: it must not be taken offline meanwhile.
        XSystemSetting::C_Singleton.offlineTorance = 1000000;
    }

    // A processor unit without a design, known to the runtime, online and checked once.
    void startUnit()
    {
        XOrvaneDeviceSimulator::Config config;
        config.model = "ORVANE_DSP_16";
        config.name = "Rack unit";
        device = std::make_unique<XOrvaneDeviceSimulator> (config);
        ASSERT_TRUE (device->start());
        auto* proxies = XOrvaneDeviceProxyManager::XgetInstance();
        const auto id = device->deviceID();
        // Heartbeat, identity with the simulator's version, then an online count of zero: through
        // these direct calls, in this order, the unit becomes known, identified and online to the
        // manager.
        proxies->XNewDeviceHeartBeatReceived (id, config.model, config.address, "127.0.0.1", "255.0.0.0", false);
        auto identity = device->makeIdentity();
        identity->version = config.version;
        proxies->XDeviceInfoReceived (id, identity.get(), false);
        proxies->XupdateDeviceOnlineCount (id, 0);
        // The proxy is looked up by the simulator's id and cast to the processor proxy type; a
        // proxy of any other type gives null, which the next assertion catches.
        proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (proxies->XgetOrvaneDeviceProxy ((juce::int64) id).get()));
        ASSERT_NE (proxy, nullptr);
        // Waits until the simulator's control channel has received a file-info request, then until
        // the pool drains, so the proxy's first check is over before its touch-panel state is
        // read.
        ASSERT_TRUE (device->waitFor ([] (const XOrvaneDeviceSimulator& d) {
            return ! d.received (XOrvaneDeviceSimulator::CONTROL, VelmarOrvaneCommandGetFileInfo).empty(); }, 30000));
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return poolIdle(); }, 30000));
        // A unit with no design holds no touch-panel configuration yet; after the push the test
        // waits for this to become true.
        EXPECT_FALSE (proxy->XhasTouchPanelConfig());
        ASSERT_NE (pushtest::physicalFor (*proxy), nullptr);
    }

    // The project: a processor with a small chain, and the panels it is associated with.
    void buildProject (const std::vector<Panel>& panels)
    {
        ASSERT_TRUE (schematictest::XdefineTestKinds());
        XObjectFactory::XregisterCreator ("XOrvaneDSPDevice", [] (const void*) -> XBaseObject* { return new XOrvaneDSPDevice(); });
        XObjectFactory::XregisterCreator ("XOrvaneControlDevice", [] (const void*) -> XBaseObject* { return new XOrvaneControlDevice(); });
        // The processor model is defined only when the library lacks it, so a repeated call in the
        // same process does not define it a second time.
        if (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) C_processorModel) == nullptr)
            conntest::defineDevice ((juce::uint32) C_processorModel, [] (XOrvaneDeviceDefinition&) {});
        project = projecttest::make<XProjectContainer> (130001);
        ASSERT_NE (project, nullptr);
        project->projectID = "P-12";

        processor = containertest::addChild<XOrvaneDSPDevice> (*project, C_processorModel, [] (XOrvaneDSPDevice& d) { d.componentID = 1; });
        ASSERT_NE (processor, nullptr);
        processor->name = "Rack";
        processor->mapOnLoad = false;
        processor->webOption = processor->scheduleOption = processor->controllerOption = false;
        XSchematicFixture fixture (VELMAR_DSP_TYPE_ORVANE);
        fixture.XaddFixedModules();
        fixture.XbuildChains (2, 2);
        // The schematic is released from the fixture and handed to the processor, with its parent
        // set before XaddChild.
        auto* schematic = fixture.schematic.release();
        schematic->parent = processor;
        ASSERT_TRUE (processor->XaddChild (schematic));

        for (const auto& p : panels)
        {
            auto* panel = containertest::addChild<XOrvaneControlDevice> (*project, C_controlDeviceModel, [&] (XOrvaneControlDevice& d)
            {
                d.mapOnLoad = false;
                auto element = juce::parseXML (panelElement (p));
                ASSERT_NE (element, nullptr);
                EXPECT_TRUE (d.XloadXML (element.get()));
                // componentID is set after XloadXML, so the struct's value wins over whatever the
                // load assigned.
                d.componentID = p.componentID;
            });
            ASSERT_NE (panel, nullptr);
            // Checks that the escaped XML reads back to the same page names, including the one
            // with angle brackets.
            ASSERT_EQ (pageNames (*panel), p.pages);
            processor->associatedDeviceIDs.add (p.componentID);
        }
        // Turns the listed component ids into associatedDevices objects; exactly one object must
        // result for each panel.
        processor->XreGenerateAssociatedControlDeviceObject();
        ASSERT_EQ (processor->associatedDevices.size(), (int) panels.size());
        ASSERT_TRUE (processor->XmapPhysicalDevice ((juce::int64) device->deviceID()));
    }

    void compile()
    {
        XDeviceIDMap deviceMap, allDevices;
        // Only the processor is listed, mapped from its componentID to the simulator's id.
        allDevices.set ((juce::int16) processor->componentID, (juce::int64) device->deviceID());
        XGenericParameterMap genericMap;
        XDSPTypeMap typeMap;
        bool mapped = false, online = false;
        juce::String name, message;
        auto modified = VELMAR_NETLIST_NOT_COMPARED;
        auto status = VELMAR_RESULT_OK;
        ASSERT_TRUE (processor->XcompileDevice (deviceMap, allDevices, genericMap, typeMap, mapped, name, online, modified, message, status))
            << message;
        EXPECT_EQ (status, VELMAR_RESULT_OK) << message;
        EXPECT_TRUE (mapped);
    }

    // A forced push; waits for the unit's final ready state and the proxy's work to end.
    VelmarDeviceReadyStatus push()
    {
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        EXPECT_TRUE (processor->XpushProjectToPhysicalDevice (devices, true, false, message)) << message;
        // Ends once the proxy has left the no-design state and the pool has no busy processors, so
        // a status still being changed by pool work is not returned.
        EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() != VELMAR_DEVICE_NO_DESIGN && poolIdle(); }, 120000));
        return proxy->XgetReadyStatus();
    }

    // The menu's network configuration, the password of the runtime's panel typed; waits for
    // every download.
    void open (const juce::String& typed)
    {
        // The answer to the password prompt is stored before the menu button is handled.
        XAsyncUserInputDialog::XgetInstance()->userInput = typed;
        // The handler call with 8 must make the network configuration dialog current, as the next
        // two assertions check.
        control->XdialogButtonPressedHandler (8, 0);
        ASSERT_NE (dialog(), nullptr);
        ASSERT_EQ (control->XgetCurrentDialog(), dialog());
        // Done when every listed device's download is done and the refresh button is visible; with
        // no devices, the refresh button alone decides.
        ASSERT_TRUE (XpumpMessageLoopUntil ([] {
            for (int d = 0; d < screen()->XgetNumDevices(); ++d)
                if (! screen()->XisDeviceDone (d))
                    return false;
            return screen()->refreshButton.isVisible();
        }, 30000));
    }

    // Chooses a design by its button and answers the confirmation.
    void choose (int design, const juce::String& typed)
    {
        // Design buttons are indexed by device and then by design; device 0 is the only unit.
        auto* button = screen()->XgetDesignButton (0, design);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return confirm()->isVisible(); }, 10000));
        // The password is set without a change notification, and Apply is handled directly rather
        // than through a click.
        confirm()->passwordEditor.setText (typed, false);
        confirm()->buttonClicked (&confirm()->applyButton);
    }

    livetest::FakeClock clock;
    std::unique_ptr<XOrvaneDeviceSimulator> device;
    // Reference-counted; TearDown clears it before the physical device manager is deleted.
    XOrvaneDSPDeviceProxy::Ptr proxy;
    std::unique_ptr<XProjectContainer> project;
    XOrvaneDSPDevice* processor = nullptr;
};

TEST_F (ControlPushedPanelDownloadTest, EachPushedPanelLoadsBackAsTheRuntimesPanel)
{
    const std::vector<Panel> panels = {
        { 21, "Lobby & \"Bar\"", "2&\"5", "<9>", { "Main", "Levels <2>" } },
        { 22, "Hall", "7'7", {}, { "Only" } },
    };
    startRuntime();
    startUnit();
    buildProject (panels);
    compile();
    const auto compiledPanels = pushtest::bytesOf (processor->XgetTouchPanelFile());
    // The compiled file is compared byte for byte later, both with the file on the unit and with
    // the file the runtime fetched.
    ASSERT_GT (compiledPanels.getSize(), 0u);

    ASSERT_EQ (push(), VELMAR_DEVICE_READY);
    EXPECT_EQ (device->getFile (XOrvaneDSPDeviceProxy::C_glintaConfigFileName), compiledPanels);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XhasTouchPanelConfig(); }, 30000));

    // Each applied panel's password guards the runtime's menu from then on.
    juce::String menuPassword;
    for (int d = 0; d < (int) panels.size(); ++d)
    {
        const auto& expected = panels[(size_t) d];
        SCOPED_TRACE (expected.name.toStdString());
        // The first round opens the menu with an empty password; each later round uses the
        // password of the panel applied in the round before.
        open (menuPassword);
        ASSERT_EQ (screen()->XgetNumDevices(), 1);
        // Every round offers both designs of the pushed file, in the order of panels.
        EXPECT_EQ (screen()->XgetDesignNames (0), juce::StringArray (panels[0].name, panels[1].name));
        // The file the runtime fetched is the one the design tool pushed.
        EXPECT_EQ (pushtest::bytesOf (screen()->XgetDeviceFile (0)), compiledPanels);
        choose (d, expected.loadPassword);
        ASSERT_TRUE (screen()->configWritten);
        // Writing the configuration leaves a reload pending; the fire below runs it.
        EXPECT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);

        const auto written = pushtest::bytesOf (panelFile());
        EXPECT_EQ (pushtest::xmlTypeOf (written), 3);
        EXPECT_TRUE (pushtest::xmllintAccepts (written));
        // Owner read and write only.
        EXPECT_EQ (pushtest::permissionsOf (panelFile()), 0600);

        // The panel loader reads it back to the pushed panel's pages and passwords.
        std::unique_ptr<XOrvaneControlDevice> loaded (
            dynamic_cast<XOrvaneControlDevice*> (XBaseObject::XcreateObject (C_controlDeviceModel, nullptr, nullptr)));
        ASSERT_NE (loaded, nullptr);
        loaded->mapOnLoad = false;
        ASSERT_TRUE (loaded->XloadOrvaneControlDeviceXML (panelFile()));
        EXPECT_EQ (loaded->name, expected.name);
        EXPECT_EQ (pageNames (*loaded), expected.pages);
        EXPECT_EQ (loaded->password, expected.password);
        EXPECT_EQ (loaded->loadPassword, expected.loadPassword);

        // The runtime's reload shows the same pages.
        fire();
        // After the reload, the page count and page names come from the file just written.
        ASSERT_EQ (control->XgetPageCount(), expected.pages.size());
        for (int p = 0; p < expected.pages.size(); ++p)
            EXPECT_EQ (control->XgetPageName (p), expected.pages[p]);
        menuPassword = expected.password;
    }
    // The passwords went through files only, never into the log.
    const auto log = readLog();
    for (const auto& p : panels)
    {
        EXPECT_FALSE (log.contains (p.password)) << p.password;
        // Only non-empty load passwords are searched, since an empty string is contained in any
        // text.
        if (p.loadPassword.isNotEmpty())
        {
            EXPECT_FALSE (log.contains (p.loadPassword)) << p.loadPassword;
        }
    }
}

} // namespace controlpushedpaneldownloadtest
