#include "live/KalimbreProxyTestSupport.h"
#include "devices/DevicePushTestSupport.h"
#include "devices/XKalimbrePanelDevices.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"

namespace xkalimbrepaneldevicespushtest
{

// The older panels' compile into images and their push to a simulated panel: what the panel
// receives, the pushes that send nothing, and a transfer the panel breaks off.

using namespace livetest;
using namespace pushtest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    // A design device of one panel kind and the unit it is pushed to.
    struct PanelKind
    {
        const char* what;
        const char* unitModel;          // the simulated unit's model
        VelmarObjectID deviceModel;     // the design device's model
        VelmarObjectID pageObjectID;
        const char* fileName;           // the panel file, after the mapped ID and "temp_"
        VelmarXMLType xmlType;          // of the panel file's header
        const char* element;            // the device's element in the panel file
        const char* pageElement;
        bool flags[3];                  // the XML-writing flags of the panel file
        const char* unitFileName;       // the panel file's name on the unit; none for the mini panel
        int picturesSent;               // of the two pages' pictures
        int handOverRow;                // message row of a refused hand-over
        int saveRow;                    // message row of a panel file that cannot be written
        const char* saveLogPrefix;
        int faultSkip;                  // requests answered before the unit refuses one
        const char* faultLine;          // the proxy's log line for that refusal
    };

    const PanelKind C_panelKinds[] = {
        { "Mini", "KALIMBRE_MINI_4", 700110, 130008, "PanelSchematic.xml", VELMAR_XML_SMALL_PANEL, "KALPANEL_MINI_DEVICE",
          "MINI_PANEL", { false, false, false }, nullptr, 0, 67, 70, "XKalimbreMiniDevice::XsaveMiniPanelDeviceXML: ", 2,
          "XKalimbreMiniDeviceProxy::xloadDeviceMiniPanelConfig: error updating device Panel Config!" },
        { "PC", "KALIMBRE_PC", 700100, 130007, "PCPanelDevice.xml", VELMAR_XML_CONTROL_PANEL, "KALPANEL_PC_DEVICE", "PC_PANEL",
          { false, false, true }, "PCPanel.xml", 0, 75, 74, "XKalimbrePCDevice::XsavePCDeviceXML: ", 0, "XKalimbrePCDeviceProxy::xloadDevicePanelConfig: error updating device Panel Config!" },
        // The configuration arrives; the first picture is refused.
        { "Touch", "KALIMBRE_TOUCH_7", 700104, 130013, "PanelDevice.xml", VELMAR_XML_CONTROL_PANEL, "KALPANEL_TOUCH_DEVICE",
          "TOUCH_PANEL", { false, true, true }, "TouchPanel.xml", 2, 75, 74, "XKalimbreTouchDevice::XsaveTouchDeviceXML: ", 1,
          "XKalimbreTouchDeviceProxy->xloadDevicePanelConfig: error loading image to device!" },
    };

    class XKalimbrePanelDevicesPushTest : public KalimbreProxyTest, public ::testing::WithParamInterface<PanelKind>
    {
    protected:
        juce::String deviceModel() const override { return GetParam().unitModel; }

        void SetUp() override
        {
            KalimbreProxyTest::SetUp();
            proxy = discover();
            ASSERT_NE (proxy, nullptr);
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
            unit = physicalFor (*proxy);
            ASSERT_NE (unit, nullptr);

            device.reset (dynamic_cast<XKalimbreDevice*> (XBaseObject::XcreateObject (GetParam().deviceModel, nullptr, nullptr)));
            ASSERT_NE (device, nullptr);
            device->name = "Lobby";
            // Pages with a picture each: one for the mini panel, two for the others.
            for (int n = 0; n < (isMini() ? 1 : 2); ++n)
            {
                auto* page = dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (GetParam().pageObjectID, device.get(), nullptr));
                ASSERT_NE (page, nullptr);
                if (isMini())
                {
                    // The model's template (four keys and a knob) and three more keys and
                    // knobs without bindings: a record each.
                    ASSERT_TRUE (page->XloadContainerXMLFromResource ("MiniPanelTemplate_xml"));
                    for (VelmarObjectID id : { 113000, 113001, 113000 })
                    {
                        auto* control = XBaseObject::XcreateObject (id, page, nullptr);
                        ASSERT_NE (control, nullptr);
                        ASSERT_TRUE (page->XaddChild (control));
                    }
                }
                page->name = "Page " + juce::String (n + 1);
                page->displayOrder = n;
                page->backgroundImageName = "back" + juce::String (n + 1) + ".png";
                page->backgroundImageData = kalimbrePattern ((size_t) (700 + 300 * n), n + 1);
                pictures.add (page->backgroundImageData);
                ASSERT_TRUE (device->XaddChild (page));
            }
            ASSERT_TRUE (device->XmapPhysicalDevice ((juce::int64) simulator->deviceID()));
        }

        void TearDown() override
        {
            device.reset();
            XPhysicalDeviceManager::XdeleteInstance();
            KalimbreProxyTest::TearDown();
        }

        static bool isMini() { return GetParam().unitFileName == nullptr; }

        struct Outcome
        {
            bool result = false, mapped = false, online = false;
            juce::String unitName, message;
            VelmarDSPNetlistModifiedType modified = VELMAR_NETLIST_MODIFIED;
            VelmarResultStatus status = VELMAR_RESULT_OK;
        };

        Outcome compile()
        {
            XDeviceIDMap a, b;
            XGenericParameterMap generic;
            XDSPTypeMap types;
            Outcome o;
            o.result = device->XcompileDevice (a, b, generic, types, o.mapped, o.unitName, o.online, o.modified, o.message, o.status);
            return o;
        }

        bool push (juce::String& message, juce::Array<XPhysicalDevice*>& pushed)
        {
            return device->XpushProjectToPhysicalDevice (pushed, false, false, message);
        }

        // The panel file as the kind's table row says it is written: header, device element, footer.
        juce::MemoryBlock expectedPanelFile()
        {
            const auto& k = GetParam();
            const auto file = XTestEnvironment::home().getChildFile ("expected.xml");
            file.deleteFile();
            {
                juce::FileOutputStream out (file);
                EXPECT_TRUE (XXMLUtility::XwriteXMLHeader (&out, k.xmlType));
                EXPECT_TRUE (device->XupdateXML (&out, k.flags[0], k.flags[1], k.flags[2]));
                EXPECT_TRUE (XXMLUtility::XwriteXMLFooter (&out));
            }
            return bytesOf (file);
        }

        XKalimbreMiniDevice* mini() const { return dynamic_cast<XKalimbreMiniDevice*> (device.get()); }
        XKalimbrePagePanelDevice* pagePanel() const { return dynamic_cast<XKalimbrePagePanelDevice*> (device.get()); }

        bool holdsImages() const
        {
            if (auto* m = mini())
                return m->miniPanelImage != nullptr || m->schematicImage != nullptr;
            return pagePanel()->panelImage != nullptr || pagePanel()->panelImageList != nullptr;
        }

        // The PC data loads of a command the unit received, in order: device-side name and bytes.
        std::vector<std::pair<juce::String, juce::MemoryBlock>> pcLoads (juce::uint16 command) const
        {
            std::vector<std::pair<juce::String, juce::MemoryBlock>> loads;
            for (const auto& r : simulator->received (Sim::TCP, command))
            {
                const auto* raw = r.raw.data();
                if (r.raw.size() < 62)
                    continue;
                const juce::uint32 size = ((juce::uint32) raw[57] << 24) | ((juce::uint32) raw[58] << 16) | ((juce::uint32) raw[59] << 8) | raw[60];
                if (61 + (size_t) size > r.raw.size())
                    continue;
                // The name field: 32 bytes, ended early by a 0 or 0xFF byte.
                int length = 0;
                while (length < 32 && raw[25 + length] != 0 && raw[25 + length] != 0xFF)
                    ++length;
                loads.emplace_back (juce::String::fromUTF8 ((const char*) raw + 25, length), juce::MemoryBlock (raw + 61, size));
            }
            return loads;
        }

        bool waitReady (VelmarDeviceReadyStatus status)
        {
            return XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == status && unit->XgetReadyStatus() == status; }, 30000);
        }

        juce::String row (int n) const { return XDevicePushSteps::XrowMessage (n, "Lobby"); }
        void miniSizeLimits();

        XKalimbreDeviceProxy::Ptr proxy;
        XPhysicalDevice* unit = nullptr;
        std::unique_ptr<XKalimbreDevice> device;
        juce::Array<juce::MemoryBlock> pictures;
    };

    std::string kindName (const ::testing::TestParamInfo<PanelKind>& info) { return info.param.what; }
    void PrintTo (const PanelKind& kind, std::ostream* os) { *os << kind.what; }
}

TEST_P (XKalimbrePanelDevicesPushTest, TheUnitReceivesTheImagesByteForByte)
{
    const auto& k = GetParam();
    const auto o = compile();
    ASSERT_TRUE (o.result) << o.message;
    EXPECT_TRUE (o.mapped);
    EXPECT_TRUE (o.online);
    EXPECT_EQ (o.unitName, simulator->getConfig().name);
    EXPECT_EQ (o.modified, VELMAR_NETLIST_NOT_COMPARED);
    ASSERT_TRUE (holdsImages());

    // What the unit must end up with, taken before the push drops the images.
    const auto file = expectedPanelFile();
    EXPECT_EQ (xmlTypeOf (file), (int) k.xmlType);
    auto xml = juce::parseXML (textOf (file));
    ASSERT_NE (xml, nullptr);
    auto* element = xml->getChildByName (k.element);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getNumChildElements() >= (isMini() ? 1 : 2), true);
    EXPECT_NE (element->getChildByName (k.pageElement), nullptr);
    juce::MemoryBlock configuration;
    juce::String configurationHash;
    if (auto* m = mini())
    {
        // A record per control, sent in whole 1024-byte blocks.
        ASSERT_EQ (m->miniPanelImage->usedSize, (5u + 3u) * 64);
        const auto covered = (m->miniPanelImage->usedSize + 1023) / 1024 * 1024;
        configuration = juce::MemoryBlock (m->miniPanelImage->XgetBuffer(), covered);
        configurationHash = m->miniPanelImage->XgenerateHash();
        EXPECT_EQ (m->schematicImage->powerOnPreset, 1000);
    }
    else
    {
        EXPECT_EQ (pagePanel()->panelImageList->XgetNumOfImages(), k.picturesSent);
    }

    // Leftovers of an earlier run are replaced and gone afterwards.
    const auto working = XDevicePushSteps::XgetDeviceWorkingFile ((juce::int64) simulator->deviceID(), k.fileName);
    working.replaceWithText ("stale");
    simulator->clearRecords();
    juce::String message;
    juce::Array<XPhysicalDevice*> pushed;
    ASSERT_TRUE (push (message, pushed)) << message;
    EXPECT_TRUE (message.isEmpty()) << message;
    EXPECT_EQ (pushed, juce::Array<XPhysicalDevice*> ({ unit }));
    EXPECT_FALSE (holdsImages());
    EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");
    ASSERT_TRUE (waitReady (VELMAR_DEVICE_READY)) << readLog();

    EXPECT_EQ (simulator->getName(), "Lobby");
    EXPECT_EQ (simulator->received (Sim::TCP, XKALIMBRE_CMD_REMOTE_RESET).size(), 1u);
    if (isMini())
    {
        EXPECT_EQ (simulator->getImage (Sim::MINI_PANEL), configuration);
        EXPECT_EQ (simulator->getImage (Sim::SCHEMATIC), file);
        EXPECT_EQ (simulator->getImageInfo (false), std::make_pair ((juce::uint32) configuration.getSize(), configurationHash));
        EXPECT_EQ (simulator->getImageInfo (true),
                   std::make_pair ((juce::uint32) file.getSize(), XDeviceImageFile::Xmd5Text (file.getData(), file.getSize())));
    }
    else
    {
        const auto panels = pcLoads (XKALIMBRE_CMD_PC_PANEL_CONFIG_LOAD);
        ASSERT_EQ (panels.size(), 1u);
        EXPECT_EQ (panels[0].first, k.unitFileName);
        EXPECT_EQ (panels[0].second, file);
        const auto images = pcLoads (XKALIMBRE_CMD_PC_IMAGE_FILE_LOAD);
        ASSERT_EQ (images.size(), (size_t) k.picturesSent);
        for (size_t i = 0; i < images.size(); ++i)
        {
            EXPECT_EQ (images[i].first, "PanelImage_" + juce::String ((int) i + 1));
            EXPECT_EQ (images[i].second, pictures[(int) i]) << i;
        }
    }

    // The images went with the push: a second one sends nothing.
    simulator->clearRecords();
    message.clear();
    pushed.clear();
    EXPECT_FALSE (push (message, pushed));
    EXPECT_EQ (message, row (XDevicePushSteps::C_rowCannotObtainCompiledData));
    EXPECT_TRUE (pushed.isEmpty());
    EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
}

TEST_P (XKalimbrePanelDevicesPushTest, PushesThatCannotHandOverSendNothing)
{
    const auto& k = GetParam();
    // Physical devices beside the simulated one: a panel of another kind, one of this kind
    // without a proxy, and one of this kind whose proxy is of another kind.
    const bool isPC = GetParam().deviceModel == 700100;
    std::unique_ptr<XPhysicalDevice> otherKind (isPC ? (XPhysicalDevice*) new XKalimbreTouchPhysicalDevice (nullptr)
                                                     : (XPhysicalDevice*) new XKalimbrePCPhysicalDevice (nullptr));
    auto ownKind = [&] (XDeviceProxy* p) -> XPhysicalDevice*
    {
        if (isMini())
            return new XKalimbreMiniPhysicalDevice (p);
        if (isPC)
            return new XKalimbrePCPhysicalDevice (p);
        return new XKalimbreTouchPhysicalDevice (p);
    };
    std::unique_ptr<XPhysicalDevice> bare (ownKind (nullptr));
    XDeviceProxy::Ptr strangerProxy (new XKalimbreSMDeviceProxy (simulator->makeIdentity().release()));
    std::unique_ptr<XPhysicalDevice> stranger (ownKind (strangerProxy.get()));

    struct Case
    {
        const char* what;
        XPhysicalDevice* target;
        bool mapped;
        juce::String message;
    };
    const Case cases[] = {
        // The mini push misses the images the refused compile did not make; the others learn
        // the kind in the shared step.
        { "a panel of another kind", otherKind.get(), false,
          isMini() ? row (XDevicePushSteps::C_rowCannotObtainCompiledData) : notMapped ("Lobby") },
        { "no proxy", bare.get(), true, row (k.handOverRow) },
        { "a proxy of another kind", stranger.get(), true, row (k.handOverRow) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        device->mappedPhysicalDevice = c.target;
        auto o = compile();
        EXPECT_TRUE (o.result);
        EXPECT_EQ (o.mapped, c.mapped);
        EXPECT_EQ (o.status, c.mapped ? VELMAR_RESULT_OK : VELMAR_RESULT_WARNING);
        EXPECT_EQ (holdsImages(), c.mapped);

        simulator->clearRecords();
        juce::String message;
        juce::Array<XPhysicalDevice*> pushed;
        EXPECT_FALSE (push (message, pushed));
        EXPECT_EQ (message, c.message);
        // A unit of the right kind is counted as pushed before its proxy is asked.
        EXPECT_EQ (pushed.size(), c.mapped ? 1 : 0);
        EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");
        EXPECT_TRUE (simulator->received (Sim::TCP).empty());
        EXPECT_NE (c.target->XgetReadyStatus(), VELMAR_DEVICE_NO_DESIGN);
        EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    }
    device->mappedPhysicalDevice = unit;

    // A folder in the panel file's place: the file is not written, the temporary file it was
    // written to is gone, and nothing is sent.
    const auto blocker = XDevicePushSteps::XgetDeviceWorkingFile ((juce::int64) simulator->deviceID(), k.fileName);
    ASSERT_TRUE (blocker.getChildFile ("keep").create().wasOk());
    ASSERT_TRUE (compile().result);
    simulator->clearRecords();
    const int logged = countInLog (juce::String (k.saveLogPrefix) + "Error copying temp file");
    juce::String message;
    juce::Array<XPhysicalDevice*> pushed;
    EXPECT_FALSE (push (message, pushed));
    EXPECT_EQ (message, row (k.saveRow));
    EXPECT_TRUE (pushed.isEmpty());
    EXPECT_FALSE (holdsImages());
    EXPECT_EQ (countInLog (juce::String (k.saveLogPrefix) + "Error copying temp file"), logged + 1);
    EXPECT_TRUE (blocker.deleteRecursively());
    EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);

    if (isMini())
        miniSizeLimits();
}

// What the mini panel cannot store is not sent: the shared step checks the sizes first. A
// panel without controls has an empty configuration and is handed over all the same; the
// unit's load of no bytes then fails and ends in ready state 2.
void XKalimbrePanelDevicesPushTest::miniSizeLimits()
{
    struct Case
    {
        const char* what;
        juce::uint32 usedSize;
        juce::uint32 textSize;
        bool sent;
        const char* line = "Panel data too large";
    };
    const Case cases[] = {
        { "configuration of 15361 bytes", 15361, 10, false },
        { "design text above 65535 blocks of 512 bytes", 100, 65535u * 512u + 1u, false },
        { "an empty configuration", 0, 10, true },
        { "a full configuration", 15360, 10, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XKalimbreMiniPanelConfig::Ptr configuration (new XKalimbreMiniPanelConfig());
        configuration->usedSize = c.usedSize;
        XDSPVelmarSchematic::Ptr text (new XDSPVelmarSchematic());
        juce::HeapBlock<char> bytes (c.textSize, true);
        text->XsetData (bytes.get(), c.textSize);
        text->XgenerateHash();
        simulator->clearRecords();
        const auto line = juce::String ("XKalimbreMiniDevice::XgenericPushProjectToPhysicalDevice: ") + c.line;
        const int logged = countInLog (line);
        juce::String message;
        juce::Array<XPhysicalDevice*> pushed;
        EXPECT_EQ (XKalimbreMiniDevice::XgenericPushProjectToPhysicalDevice ("Lobby", unit, configuration.get(), text.get(), pushed,
                                                                             message),
                   c.sent);
        if (c.sent && c.usedSize == 0)
        {
            EXPECT_TRUE (message.isEmpty()) << message;
            EXPECT_EQ (pushed, juce::Array<XPhysicalDevice*> (unit));
            ASSERT_TRUE (waitReady (VELMAR_DEVICE_READ_FAILED)) << readLog();
            EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: Number of segment is less than or equal zero"), 1);
            EXPECT_EQ (countInLog ("XKalimbreMiniDeviceProxy::xloadDeviceMiniPanelConfig: error updating device Panel Config!"), 1);
            continue;
        }
        if (c.sent)
        {
            EXPECT_TRUE (message.isEmpty()) << message;
            ASSERT_TRUE (waitReady (VELMAR_DEVICE_READY)) << readLog();
            EXPECT_EQ (simulator->getImage (Sim::MINI_PANEL).getSize(), (size_t) c.usedSize);
            EXPECT_EQ (pushed, juce::Array<XPhysicalDevice*> (unit));
            continue;
        }
        EXPECT_EQ (message, row (XDevicePushSteps::C_rowCannotObtainCompiledData));
        EXPECT_TRUE (pushed.isEmpty());
        EXPECT_EQ (countInLog (line), logged + 1);
        EXPECT_TRUE (simulator->received (Sim::TCP).empty());
        EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    }
}

TEST_P (XKalimbrePanelDevicesPushTest, AFaultMidTransferEndsInReadyTwoWithTheStepsLine)
{
    const auto& k = GetParam();
    ASSERT_TRUE (compile().result);
    const int before = countInLog (k.faultLine);
    simulator->setFault (Sim::FAULT_ERROR_CODE, 1, k.faultSkip);
    juce::String message;
    juce::Array<XPhysicalDevice*> pushed;
    ASSERT_TRUE (push (message, pushed)) << message;   // queued; the failure comes later
    ASSERT_TRUE (waitReady (VELMAR_DEVICE_READ_FAILED)) << readLog();
    EXPECT_EQ (countInLog (k.faultLine), before + 1) << readLog();
    EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");

    // A new compile and push bring the panel back.
    simulator->setFault (Sim::FAULT_NONE, 0, 0);
    ASSERT_TRUE (compile().result);
    message.clear();
    ASSERT_TRUE (push (message, pushed)) << message;
    ASSERT_TRUE (waitReady (VELMAR_DEVICE_READY)) << readLog();
}

INSTANTIATE_TEST_SUITE_P (PanelKinds, XKalimbrePanelDevicesPushTest, ::testing::ValuesIn (C_panelKinds), kindName);

} // namespace xkalimbrepaneldevicespushtest
