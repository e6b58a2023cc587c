/*
 * Runs one parameterised suite over four panel kinds of XKalConsoleDevice, each against a
 * simulated Kalimbre unit of that case's model. SetUp discovers the proxy, waits until it is
 * ready, builds a project with a console of the kind and its default page, adds three controls for
 * the mini panel, and maps the console to the simulator's ID. Each test compiles, then pushes. The
 * bytes the unit receives are compared with a file written by XupdateXMLWithNodeName under the
 * kind's element name and flags, between a header and footer of the kind's XML type. A second test
 * redirects the definition or the mapping for each row and restores both afterwards.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "devices/DevicePushTestSupport.h"
#include "devices/XKalConsoleDevice.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XProjectContainer.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"

namespace xkalconsolepanelpushtest
{

// A panel console pushes itself as the panel device of its kind: the file it writes, what the
// simulated unit receives, and the pushes that send nothing.

using namespace livetest;
using namespace pushtest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;
    using Kind = XKalConsoleDevice::XConsoleKind;

    struct PanelCase
    {
        Kind kind;
        const char* unitModel;          // the simulated unit
        const char* fileName;           // the working file after the ID and "temp_"
        const char* elementName;
        int xmlType;
        bool second;                    // the second writing flag
        const char* received;           // the file name the unit stores, or null (mini panel)
        const char* noProxyLine;        // the line of a unit without a proxy, before the name
        Kind otherKind;                 // a panel kind that refuses this unit
    };

    // The mini panel is the only kind written with XML type 6 and without a received file name,
    // because it goes to the unit as its design text. The touch and Orvane control kinds set the
    // second writing flag.
    const PanelCase C_panelCases[] = {
        { XKalConsoleDevice::XCONSOLE_TOUCH, "KALIMBRE_TOUCH_7", "PanelDevice.xml", "KALPANEL_TOUCH_DEVICE", 3, true,
          "TouchPanel.xml", "Error Loading Panel Config to Device:", XKalConsoleDevice::XCONSOLE_PC },
        { XKalConsoleDevice::XCONSOLE_MINI, "KALIMBRE_MINI_4", "PanelSchematic.xml", "KALPANEL_MINI_DEVICE", 6, false,
          nullptr, "Error Loading Netlist to Device:", XKalConsoleDevice::XCONSOLE_TOUCH },
        { XKalConsoleDevice::XCONSOLE_PC, "KALIMBRE_PC", "PCPanelDevice.xml", "KALPANEL_PC_DEVICE", 3, false,
          "PCPanel.xml", "Error Loading Panel Config to Device:", XKalConsoleDevice::XCONSOLE_TOUCH },
        { XKalConsoleDevice::XCONSOLE_ORVANE_CONTROL, "STARHARBOR_CONTROL_II", "OrvaneControlDevice.xml", "ORVANE_CONTROL_DEVICE",
          3, true, "ControlPanelConfig.xml", "Error Loading Panel Config to Device:", XKalConsoleDevice::XCONSOLE_PC },
    };

    class XKalConsolePanelPushTest : public KalimbreProxyTest, public ::testing::WithParamInterface<PanelCase>
    {
    protected:
        // Chooses the model of the simulated unit that the proxy test fixture brings up for this
        // case.
        juce::String deviceModel() const override { return GetParam().unitModel; }

        void SetUp() override
        {
            KalimbreProxyTest::SetUp();
            ASSERT_TRUE (useDesignLibraries());
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            // Messages are pumped for up to 20000 ms until the proxy reports ready; a later push
            // needs a ready unit.
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
            unit = physicalFor (*proxy);
            ASSERT_NE (unit, nullptr);

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            ASSERT_NE (project, nullptr);
            // One model serves every kind; only its compile type changes, and the child resource
            // is the same mini panel template for all of them.
            model.name = "KAL_CONSOLE_PANEL";
            model.compileType = GetParam().kind;
            model.childResource = "MiniPanelTemplate_xml";
            // The console is owned by the project once XaddChild succeeds.
            device = new XKalConsoleDevice();
            device->XobjectInitialize();
            device->definition = &model;
            // The quotes in the name check that the simulator stores it unescaped.
            device->name = "Desk \"A\"";
            device->parent = project.get();
            ASSERT_TRUE (project->XaddChild (device));
            auto* page = device->XcreateDefaultChild();
            ASSERT_NE (page, nullptr);
            // The template has no controls: keys and a knob without bindings give the mini
            // panel a record each.
            if (GetParam().kind == XKalConsoleDevice::XCONSOLE_MINI)
                for (VelmarObjectID id : { 113000, 113001, 113000 })
                {
                    // Each control is made with the page as its parent and then added to it; a
                    // failure at either step stops the setup.
                    auto* control = XBaseObject::XcreateObject (id, page, nullptr);
                    ASSERT_NE (control, nullptr);
                    ASSERT_TRUE (dynamic_cast<XBaseContainer*> (page)->XaddChild (control));
                }
            // Maps the console to the simulator's device ID, so that the compile sees it as mapped
            // and online.
            ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
        }

        void TearDown() override
        {
            project.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            KalimbreProxyTest::TearDown();
        }

        // Every compile is expected to find the console mapped; online is reported only when the
        // caller asks for it.
        bool compile (juce::String& message, bool* online = nullptr)
        {
            XDeviceIDMap a, b;
            XGenericParameterMap generic;
            XDSPTypeMap types;
            bool mapped = false, isOnline = false;
            juce::String unitName;
            auto modified = VELMAR_NETLIST_NOT_COMPARED;
            auto status = VELMAR_RESULT_OK;
            const bool ok = device->XcompileDevice (a, b, generic, types, mapped, unitName, isOnline, modified, message, status);
            EXPECT_TRUE (mapped);
            if (online != nullptr)
                *online = isOnline;
            return ok;
        }

        bool push (juce::String& message)
        {
            juce::Array<XPhysicalDevice*> pushed;
            // The list of pushed devices is not examined; only the result and the message are.
            return device->XpushProjectToPhysicalDevice (pushed, false, false, message);
        }

        // The first element of a panel file after its header.
        static juce::String firstElementOf (const juce::MemoryBlock& bytes)
        {
            // Returns an empty string when the bytes do not parse or hold nothing but the header.
            if (auto root = juce::parseXML (textOf (bytes)))
                for (auto* child : root->getChildIterator())
                    if (child->getTagName() != "VELMAR_HEADER")
                        return child->getTagName();
            return {};
        }

        XDeviceProxy::Ptr proxy;
        XPhysicalDevice* unit = nullptr;
        XKalimbreDeviceDefinition model;
        std::unique_ptr<XProjectContainer> project;
        // Only a raw pointer is kept because the project owns the console; TearDown resets the
        // project before the physical device manager is deleted.
        XKalConsoleDevice* device = nullptr;   // owned by the project
    };
}

TEST_P (XKalConsolePanelPushTest, TheUnitReceivesThePanelFileOfItsKind)
{
    const auto& c = GetParam();
    // The layout is zero-initialised and filled by a static lookup on the kind alone, before any
    // compile.
    XKalConsoleDevice::XPanelFileLayout layout {};
    ASSERT_TRUE (XKalConsoleDevice::XgetPanelFileLayout (c.kind, layout));
    EXPECT_STREQ (layout.fileName, c.fileName);
    EXPECT_STREQ (layout.elementName, c.elementName);
    EXPECT_EQ ((int) layout.xmlType, c.xmlType);
    EXPECT_EQ (layout.second, c.second);

    juce::String message;
    bool online = false;
    ASSERT_TRUE (compile (message, &online)) << message;
    EXPECT_TRUE (online);
    // The push fills these images with the file's bytes before it hands them over.
    XKalimbrePanelConfig::Ptr panel = device->panelImage;
    XDSPVelmarSchematic::Ptr text = device->schematicImage;
    XKalimbreMiniPanelConfig::Ptr mini = device->miniPanelImage;
    // Clearing the records makes the simulator's data come from this push alone.
    simulator->clearRecords();
    ASSERT_TRUE (push (message)) << message;
    EXPECT_TRUE (message.isEmpty()) << message;
    EXPECT_EQ (device->panelImage, nullptr);
    EXPECT_EQ (device->schematicImage, nullptr);
    EXPECT_EQ (device->miniPanelImage, nullptr);
    EXPECT_EQ (device->panelImageList, nullptr);
    // Waits up to 60000 ms for both the proxy and the unit to be ready again, and prints both
    // states if they are not.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY
                                                     && unit->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 60000))
        << "ready states: proxy " << (int) proxy->XgetReadyStatus() << ", unit " << (int) unit->XgetReadyStatus();
    EXPECT_EQ (leftovers(), juce::StringArray());

    // The file as the panel device of the kind would write it.
    juce::MemoryBlock expected;
    {
        const auto file = XTestEnvironment::home().getChildFile ("expected.xml");
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            // The expected file uses the kind's XML type, element name and second flag with false
            // and false, the flags the push is expected to use.
            ASSERT_TRUE (XXMLUtility::XwriteXMLHeader (&out, (VelmarXMLType) c.xmlType));
            ASSERT_TRUE (device->XupdateXMLWithNodeName (&out, c.elementName, c.second, false, false));
            ASSERT_TRUE (XXMLUtility::XwriteXMLFooter (&out));
        }
        file.loadFileAsData (expected);
    }

    juce::MemoryBlock arrived;
    if (c.received != nullptr)
    {
        ASSERT_NE (panel, nullptr);
        // The panel image must hold exactly the expected file, and the unit must store the same
        // bytes under the kind's file name.
        const juce::MemoryBlock image (panel->XgetConfiguration(), panel->XgetConfigurationSize());
        EXPECT_EQ (image, expected);
        const auto data = simulator->getPCData (XKALIMBRE_CMD_PC_PANEL_CONFIG_LOAD);
        EXPECT_EQ (data.first, c.received);
        arrived = data.second;
    }
    else
    {
        // The mini panel takes the file as its design text, beside its configuration.
        ASSERT_NE (text, nullptr);
        ASSERT_NE (mini, nullptr);
        EXPECT_EQ (juce::MemoryBlock (text->XgetData(), text->XgetSize()), expected);
        arrived = simulator->getImage (Sim::SCHEMATIC);
        // A record per control of the page, sent in whole 1024-byte blocks.
        ASSERT_GT (mini->usedSize, 0u);
        // Rounds the used size up to whole blocks: 300 bytes give (300 + 1023) / 1024 * 1024 =
        // 1024, and 1025 bytes give 2048.
        const auto covered = (mini->usedSize + 1023) / 1024 * 1024;
        EXPECT_EQ (simulator->getImage (Sim::MINI_PANEL), juce::MemoryBlock (mini->XgetBuffer(), covered));
    }
    EXPECT_EQ (arrived, expected);
    EXPECT_EQ (xmlTypeOf (arrived), c.xmlType);
    EXPECT_EQ (firstElementOf (arrived), c.elementName);
    EXPECT_EQ (simulator->getName(), "Desk \"A\"");

    // Pushed again without a compile: nothing to send.
    message.clear();
    // The first push dropped the images, so a second push fails and quotes the console's name.
    EXPECT_FALSE (push (message));
    EXPECT_EQ (message, "Cannot obtain compiled data for Device:Desk \"A\"\n");
}

TEST_P (XKalConsolePanelPushTest, PushesThatSendNothing)
{
    const auto& c = GetParam();
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        juce::String message;
    };
    std::unique_ptr<XPhysicalDevice> orphan;
    // The orphan physical device matches the case's kind but has no proxy; the default branch
    // covers the Orvane control kind.
    switch (c.kind)
    {
        case XKalConsoleDevice::XCONSOLE_TOUCH: orphan = std::make_unique<XKalimbreTouchPhysicalDevice> (nullptr); break;
        case XKalConsoleDevice::XCONSOLE_MINI: orphan = std::make_unique<XKalimbreMiniPhysicalDevice> (nullptr); break;
        case XKalConsoleDevice::XCONSOLE_PC: orphan = std::make_unique<XKalimbrePCPhysicalDevice> (nullptr); break;
        default: orphan = std::make_unique<XOrvaneControlPhysicalDevice> (nullptr); break;
    }
    // A definition of another panel kind, which refuses this unit.
    XKalimbreDeviceDefinition other;
    other.compileType = c.otherKind;
    other.childResource = "MiniPanelTemplate_xml";
    const juce::String name ("Desk \"A\"");
    // Each row still compiles successfully; only the push fails. The first row makes the console
    // treat the unit as unmapped, and the second row reports the kind's load error followed by the
    // name.
    const Case cases[] = {
        // A console of another panel kind takes the unit for an unmapped one.
        { "unit of another kind", [&] { device->definition = &other; }, notMapped (name) },
        { "unit without a proxy", [&] { device->mappedPhysicalDevice = orphan.get(); }, c.noProxyLine + name + "\n" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        juce::String message;
        k.arrange();
        EXPECT_TRUE (compile (message)) << message;
        // Only the push's own text is compared.
        message.clear();
        simulator->clearRecords();
        EXPECT_FALSE (push (message));
        EXPECT_EQ (message, k.message);
        EXPECT_EQ (leftovers(), juce::StringArray());
        // The definition and mapping are restored after each row, so every row starts from the
        // setup's console.
        device->definition = &model;
        device->mappedPhysicalDevice = unit;
    }
    // No row sent anything over TCP, and the proxy stays ready throughout.
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
}

// Each instance is named after the stem of its working file, so "PanelDevice.xml" gives
// "PanelDevice".
INSTANTIATE_TEST_SUITE_P (Kinds, XKalConsolePanelPushTest, ::testing::ValuesIn (C_panelCases),
                          [] (const ::testing::TestParamInfo<PanelCase>& paramInfo) { return juce::String (paramInfo.param.fileName).upToFirstOccurrenceOf (".", false, false).toStdString(); });

} // namespace xkalconsolepanelpushtest
