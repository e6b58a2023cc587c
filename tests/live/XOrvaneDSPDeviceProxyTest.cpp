#include "live/OrvaneProxyTestSupport.h"
#include "live/OrvaneSimulatorUpdates.h"
#include "support/XOrvaneWrittenBytes.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDeviceImageFile.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include <algorithm>

namespace xorvanedspdeviceproxytest
{

using namespace livetest;

namespace
{
    using Sim = XOrvaneDeviceSimulator;

    juce::String target (int param) { return orvaneGainTarget (param); }

    class XOrvaneDSPDeviceProxyTest : public OrvaneDSPProxyTest {};

    juce::var v (juce::ReferenceCountedObject* o) { return juce::var (o); }

    // The processor heard through the newer-family service, its heartbeats carrying its status
    // word.
    class XOrvaneDSPDeviceStatusTest : public OrvaneDSPProxyTest
    {
    protected:
        void SetUp() override
        {
            OrvaneDSPProxyTest::SetUp();
            ASSERT_TRUE (startServiceForHeartbeats());
        }

        void TearDown() override
        {
            stopServiceForHeartbeats();
            OrvaneDSPProxyTest::TearDown();
        }

        void hear (unsigned status)
        {
            deliver (orvanewritten::heartBeat (simulator->macText().toStdString(), simulator->controlPort(), "127.0.0.1",
                                               deviceModel().toStdString(), std::to_string (status)));
        }

        // The device's current-value block with the gain at value.
        void setDeviceGain (int value)
        {
            const juce::String values (target (1) + ":" + juce::String (value) + ";" + target (2) + ":22\r");
            simulator->setBlob ("/Dev/CurrentValue", juce::MemoryBlock (values.toRawUTF8(), (size_t) values.getNumBytesAsUTF8()));
        }
    };
}

TEST_F (XOrvaneDSPDeviceProxyTest, OnlineDownloadsOnlyWhatDiffers)
{
    simulator->setDesign (deviceDesign());
    attachControl();
    auto proxy = heardAndOnline();
    ASSERT_NE (proxy, nullptr);
    ActionRecorder actions (proxy.get());
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));

    // Everything was new: each image once, then the values; the value of a parameter without a
    // proxy made one, held once by the device proxy.
    EXPECT_EQ (simulator->downloadCount ("/Dev/Netlist"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Schematic"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Preset/1"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Preset/6"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/CurrentValue"), 1);
    EXPECT_EQ (proxy->XgetNetlistHash(), netlist->XgetNetlistHash());
    EXPECT_EQ (proxy->XgetSchematicHash(), schematic->XgetHash());
    EXPECT_EQ (proxy->XgetPresetHash (5), presets->XgetHash (5));
    EXPECT_EQ (proxy->XgetNumHeldParameterProxies(), 1);
    auto record = proxy->XcopyDeviceID();
    auto* orvane = dynamic_cast<XOrvaneDeviceID*> (record.get());
    ASSERT_NE (orvane, nullptr);
    EXPECT_EQ (orvane->netlistHash, netlist->XgetNetlistHash());
    EXPECT_EQ (orvane->schematicSize, schematic->XgetSize());
    EXPECT_EQ (orvane->presetHashes[5], presets->XgetHash (5));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return control->XgetValue().toString() == "11" && actions.count ("i") >= 1; }, 10000));

    // Offline and online again: only the preset list and the values are read.
    proxy->XsetDeviceOnlineStatus (false);
    // The offline command has ended (only the test and the map hold the proxy).
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->getReferenceCount() <= 2; }, 20000));
    ASSERT_TRUE (tickClients());
    proxy->XsetReadyStatus (VELMAR_DEVICE_NOT_READY);
    proxies()->XupdateDeviceOnlineCount (simulator->deviceID(), 0);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    EXPECT_EQ (simulator->downloadCount ("/Dev/Netlist"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Schematic"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Preset/1"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Preset/6"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/CurrentValue"), 2);
    EXPECT_EQ (proxy->XgetNumHeldParameterProxies(), 1);

    // The presets changed on the device, the netlist and schematic did not: only the presets are
    // read again.
    buildDesign (2);
    auto changed = deviceDesign();
    changed.netlist = juce::MemoryBlock (simulator->getBlob ("/Dev/Netlist"));
    simulator->setDesign (changed);
    simulator->setValue ("/Dev/Netlist/Hash", orvane->netlistHash);
    simulator->setValue ("/Dev/Schematic/Hash", orvane->schematicHash);
    simulator->setValue ("/Dev/Schematic/Size", juce::String (orvane->schematicSize));
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (simulator->downloadCount ("/Dev/Netlist"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Schematic"), 1);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Preset/1"), 2);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Preset/6"), 2);
    EXPECT_EQ (proxy->XgetPresetHash (5), presets->XgetHash (5));
}

TEST_F (XOrvaneDSPDeviceProxyTest, ADeviceWithoutDesignOrReadableConfigIsMarked)
{
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    // Netlist size 0: nothing downloaded, status 3.
    simulator->setValue ("/Dev/Netlist/Size", "0");
    EXPECT_FALSE (proxy->xcheckDSPDeviceOnlineAction (false, true, true));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_NO_DESIGN);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Netlist"), 0);
    // An unreadable configuration: status 2.
    simulator->setValue ("/Dev/Netlist/Size", "4294967295");
    EXPECT_FALSE (proxy->xcheckDSPDeviceOnlineAction (false, true, true));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READ_FAILED);
    EXPECT_EQ (countInLog ("XOrvaneDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading device config!"), 1);

    // Every attempt fails: three tries 5 s apart, one line.
    simulator->setErrorReplies (5);
    clock.setGated (false);
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (countInLog ("XOrvaneDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry."), 1);
    int pauses = 0;
    for (int ms : clock.requested())
        pauses += ms == XOrvaneDSPDeviceProxy::C_retryPauseMs ? 1 : 0;
    EXPECT_EQ (pauses, 3);
}

TEST_F (XOrvaneDSPDeviceProxyTest, LyingSizesFailLoggedWithoutAllocatingPastTheCaps)
{
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    const auto design = deviceDesign();
    const auto netlistSize = (juce::uint32) design.netlist.getSize();
    const auto schematicSize = (juce::uint32) design.schematic.getSize();
    // A preset's information reports the length of its value text, the image less its header.
    const auto presetSize = (juce::uint32) design.presets.at (5).first.getSize() - 80;

    struct Row { const char* name; juce::uint32 netlist, schematic, preset; const char* line; };
    const Row rows[] = {
        { "netlist past capacity", 0x7FFFFFF0u, schematicSize, presetSize, "reported netlist size 2147483632 above the netlist's capacity" },
        { "schematic past the limit", netlistSize, 0x7FFFFFF0u, presetSize, "reported schematic size 2147483632 above the limit" },
        { "preset past the image", netlistSize, schematicSize, 0x7FFFFFF0u, "reported size 2147483632 of preset 5 outside the preset image" },
        { "preset text one byte past its limit", netlistSize, schematicSize, 1048577, "reported size 1048577 of preset 5 outside the preset image" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A fresh identity each time, so that every image is asked for.
        proxy->XwithDeviceID ([] (XDeviceID* d) { auto* o = dynamic_cast<XOrvaneDeviceID*> (d); o->netlistHash = {}; o->schematicHash = {}; return 0; });
        simulator->setDesign (design);
        simulator->setReportedSizes (row.netlist, row.schematic);
        simulator->setReportedPresetSize (5, row.preset);
        const int before = countInLog (row.line);
        EXPECT_FALSE (proxy->xcheckDSPDeviceOnlineAction (true, false, true));
        EXPECT_EQ (countInLog (row.line), before + 1);
    }

    // A device file whose reported size is past the limit is not downloaded.
    simulator->setFile (XOrvaneDSPDeviceProxy::C_glintaConfigFileName, juce::MemoryBlock ("<G/>", 4));
    const auto local = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("panel.xml");
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_TOUCH_PANEL_FILE, juce::var (local.getFullPathName())));
    EXPECT_EQ (local.loadFileAsString(), "<G/>");
    simulator->setReportedFileSize (XOrvaneDSPDeviceProxy::C_glintaConfigFileName, 0x7FFFFFF0u);
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_TOUCH_PANEL_FILE, juce::var (local.getFullPathName())));
    EXPECT_EQ (countInLog ("XOrvaneDSPDeviceProxy->xreadDeviceFileToLocalFile: reported size 2147483632 of /root/data/GlintaConfig.xml above the limit"), 1);
    EXPECT_EQ (local.loadFileAsString(), "<G/>");
}

// The netlist and a preset are asked for with their whole buffers: a device that sends more
// than it reported (its answer padded, or a reported size short of what it holds) is read, and
// the image keeps the reported size.
TEST_F (XOrvaneDSPDeviceProxyTest, ImagesSentLongerThanReportedAreReadWithTheReportedSize)
{
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    const auto design = deviceDesign();
    const auto netlistSize = (juce::uint32) design.netlist.getSize();
    const auto schematicSize = (juce::uint32) design.schematic.getSize();
    const auto& presetImage = design.presets.at (5).first;
    const auto presetText = (juce::uint32) presetImage.getSize() - 80;

    // A preset's hash: MD5 over the header and text length bytes of the image, its hash field
    // (bytes 39 to 70) read as 0xFF, in lower-case hex.
    auto presetHash = [&presetImage] (juce::uint32 textLength)
    {
        juce::MemoryBlock image (presetImage.getData(), 80 + (size_t) textLength);
        std::memset (static_cast<char*> (image.getData()) + 39, 0xFF, 32);
        return juce::MD5 (image).toHexString();
    };

    struct Row { const char* name; const char* paddedTarget; juce::uint32 reportedNetlist, reportedText; };
    const Row rows[] = {
        { "netlist answered with 4096 bytes more", "/Dev/Netlist", netlistSize, presetText },
        { "netlist reported 16 bytes short", "", netlistSize - 16, presetText },
        { "preset answered with 4096 bytes more", "/Dev/Preset/6", netlistSize, presetText },
        { "preset text reported 1 byte short", "", netlistSize, presetText - 1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A device without a design first: the local presets are cleared, so preset 5 is read.
        simulator->setValue ("/Dev/Netlist/Size", "0");
        EXPECT_FALSE (proxy->xcheckDSPDeviceOnlineAction (false, false, false));
        simulator->setDesign (design);
        simulator->setReportedSizes (row.reportedNetlist, schematicSize);
        simulator->setReportedPresetSize (5, row.reportedText);
        if (*row.paddedTarget != 0)
            simulator->setDownloadPadding (row.paddedTarget, 4096);
        const int readsBefore = simulator->downloadCount ("/Dev/Preset/6");

        EXPECT_TRUE (proxy->xcheckDSPDeviceOnlineAction (true, false, true));
        EXPECT_EQ (simulator->downloadCount ("/Dev/Preset/6"), readsBefore + 1);
        const auto record = proxy->XcopyDeviceID();
        const auto* orvane = dynamic_cast<const XOrvaneDeviceID*> (record.get());
        ASSERT_NE (orvane, nullptr);
        EXPECT_EQ (orvane->netlistSize, row.reportedNetlist);
        EXPECT_EQ (orvane->netlistHash, netlist->XgetNetlistHash());
        EXPECT_EQ (proxy->XgetNetlistHash(), netlist->XgetNetlistHash());
        EXPECT_EQ (proxy->XgetPresetHash (5), presetHash (row.reportedText));
        if (*row.paddedTarget != 0)
            simulator->setDownloadPadding (row.paddedTarget, 0);
    }
}

// A design without 3rd-party records sends only the count bytes 0x00 0x00; the read-back takes
// the device's answer into the whole image and compares the count alone, also when the device
// answers with its whole table. The image cached is the whole image: the count, then 0xFF.
TEST_F (XOrvaneDSPDeviceProxyTest, AnEmptyThirdPartyConfigurationIsPushedAsItsCountAndVerifiedByIt)
{
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    config = new XDSPOrvane3rdPartyControlConfig();
    config->XinitializeBuffer();
    juce::MemoryBlock wholeEmptyTable (131072);
    wholeEmptyTable.fillWith (0xFF);
    static_cast<juce::uint8*> (wholeEmptyTable.getData())[0] = 0x00;
    static_cast<juce::uint8*> (wholeEmptyTable.getData())[1] = 0x00;
    const auto cache = XDeviceImageFile::XgetDataFolderFile (juce::String ((juce::int64) simulator->deviceID()) + "_3rdParty.dat");

    struct Row { const char* name; unsigned padding; };
    const Row rows[] = { { "the device answers what it was sent", 0 }, { "the device answers with its whole table", 131070 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        cache.deleteFile();
        simulator->setDownloadPadding ("/Dev/3rdPartyConfig", row.padding);
        const int verificationErrors = countInLog ("XOrvaneDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: 3rd party config verification error!");
        EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_PROJECT_FULL, v (netlist.get()), v (schematic.get()), v (presets.get()),
                                                   v (config.get()), juce::var (false), juce::var ("Hall"), juce::var (juce::String())));
        EXPECT_EQ (countInLog ("XOrvaneDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: 3rd party config verification error!"),
                   verificationErrors);
        EXPECT_EQ (simulator->getBlob ("/Dev/3rdPartyConfig"), juce::MemoryBlock ("\x00\x00", 2));
        EXPECT_EQ (simulator->downloadCount ("/Dev/3rdPartyConfig"), (int) (&row - rows) + 1);
        juce::MemoryBlock cached;
        EXPECT_TRUE (cache.loadFileAsData (cached));
        EXPECT_TRUE (cached == wholeEmptyTable);
        EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
        EXPECT_FALSE (proxy->XisTransferInProgress());
    }
    simulator->setDownloadPadding ("/Dev/3rdPartyConfig", 0);
}

TEST_F (XOrvaneDSPDeviceProxyTest, PushesSendTheDesignInOrderAndReadItBack)
{
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    simulator->clearRecords();

    // Forced push (14) to an empty device: everything goes, in order, and is read back.
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_PROJECT_FULL, v (netlist.get()), v (schematic.get()), v (presets.get()),
                                               v (config.get()), juce::var (false), juce::var ("Hall"), juce::var (juce::String())));
    std::vector<std::string> order;
    for (auto& r : simulator->received (Sim::CONTROL))
    {
        if (r.command == VelmarOrvaneCommandKeepAlive || r.segments.empty())
            continue;
        const auto& first = r.segments.front().first;
        const auto name = std::string (XOrvaneMessage::C_protocolCommand[r.command]) + " " + first.substr (0, first.find ('['));
        if (order.empty() || order.back() != name)
            order.push_back (name);
    }
    const std::vector<std::string> expected {
        "Run /Dev/NetlistInit", "SetStr /Dev/ProjectID", "Upload /Dev/Netlist", "Upload /Dev/Schematic", "SetStr /Dev/ProjectID",
        "Upload /Dev/Preset/1", "Upload /Dev/Preset/6", "Upload /Dev/3rdPartyConfig", "ProjectGroup /Dev/GroupID",
        "Set /Dev/Scheduler/Enable", "Set /Dev/Controller/Enable",
        // read-back
        "GetStr /Sys/Clock", "GetFileInfo /root/data/GlintaConfig.xml", "GetStr /Dev/ProjectID", "Get /Dev/Scheduler/Enable",
        "Get /Dev/Controller/Enable", "Download /Dev/Netlist", "Download /Dev/Schematic", "Download /Dev/PresetInfo",
        "Download /Dev/Preset/1", "Download /Dev/Preset/6", "Download /Dev/3rdPartyConfig",
        "Set /Dev/PowerOnPreset", "SetStr /Dev/Name", "Run /Dev/NetlistRun" };
    EXPECT_EQ (order, expected);
    EXPECT_EQ (simulator->getBlob ("/Dev/Netlist"), juce::MemoryBlock (netlist->XgetBuffer(), netlist->XgetNetlistSize()));
    EXPECT_EQ (simulator->getBlob ("/Dev/GroupID"), juce::MemoryBlock ("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    EXPECT_EQ (simulator->getValue ("/Dev/Name"), "Hall");
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    auto record = proxy->XcopyDeviceID();
    EXPECT_EQ (dynamic_cast<XOrvaneDeviceID*> (record.get())->netlistHash, netlist->XgetNetlistHash());
    EXPECT_FALSE (proxy->XisTransferInProgress());

    // Unforced push (13) of the same design with preset 5 gone: no netlist or schematic, no run;
    // preset 5 is deleted on the device; the rest goes.
    presets->XclearPreset (5);
    simulator->clearRecords();
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_PROJECT, v (netlist.get()), v (schematic.get()), v (presets.get()),
                                               v (config.get()), juce::var (false), juce::var ("Hall"), juce::var (juce::String())));
    EXPECT_TRUE (simulator->received (Sim::CONTROL, VelmarOrvaneCommandUpload).size() == 1u);   // the 3rd-party configuration
    EXPECT_EQ (simulator->downloadCount ("/Dev/Netlist"), 0);
    EXPECT_EQ (simulator->getValue ("/Dev/PresetDelete"), "5");
    EXPECT_EQ (simulator->received (Sim::CONTROL, VelmarOrvaneCommandProjectGroup).size(), 1u);
    for (auto& r : simulator->received (Sim::CONTROL, VelmarOrvaneCommandRun))
        EXPECT_NE (r.segments.front().first, "/Dev/NetlistRun");

    // Over 256 group IDs are refused before anything of them is sent.
    for (int i = 0; i < 300; ++i)
        schematic->groupIDs.add ((juce::uint64) i);
    simulator->clearRecords();
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_PROJECT, v (netlist.get()), v (schematic.get()), v (presets.get()),
                                                v (config.get()), juce::var (false), juce::var ("Hall"), juce::var (juce::String())));
    EXPECT_TRUE (simulator->received (Sim::CONTROL, VelmarOrvaneCommandProjectGroup).empty());
    EXPECT_FALSE (proxy->XisTransferInProgress());
    // A wrong object: false, nothing sent.
    simulator->clearRecords();
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_PROJECT, juce::var ("x"), v (schematic.get()), v (presets.get()),
                                                v (config.get()), juce::var (false), juce::var ("Hall"), juce::var (juce::String())));
    EXPECT_TRUE (simulator->received (Sim::CONTROL, VelmarOrvaneCommandRun).empty());
}

TEST_F (XOrvaneDSPDeviceProxyTest, PartialReadAsksOnlyForTheValuesInUse)
{
    XOrvaneDSPDeviceProxy::C_proxyBehaviour = 1;
    simulator->setDesign (deviceDesign());
    simulator->setValue (target (1), "33");
    // Without parameter proxies nothing is read at all.
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    simulator->clearRecords();
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_DEVICE_AGAIN));
    EXPECT_TRUE (simulator->received (Sim::CONTROL, VelmarOrvaneCommandGet).empty());

    attachControl();
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
    EXPECT_EQ (simulator->downloadCount ("/Dev/Netlist"), 0);
    EXPECT_EQ (simulator->downloadCount ("/Dev/CurrentValue"), 0);
    EXPECT_EQ (simulator->received (Sim::CONTROL, VelmarOrvaneCommandGet).size(), 1u);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return control->XgetValue().toString() == "33"; }, 10000));
    XOrvaneDSPDeviceProxy::C_proxyBehaviour = 0;
}

// A value the device reports only to subscribers (a meter) is asked for by the partial read
// while its proxy, in use, has no value yet: a control needs a value to come online, and the
// shown page subscribes only controls that are online. Once it has one, it is left to the
// subscription; the device going offline and back asks for it again.
TEST_F (XOrvaneDSPDeviceProxyTest, PartialReadAsksForAValueReportedOnlyToSubscribersUntilItHasOne)
{
    XOrvaneDSPDeviceProxy::C_proxyBehaviour = 1;
    simulator->setDesign (deviceDesign());
    const juce::String meterTarget ("/DSP/METER/4/1/0/0/0");
    simulator->setValue (meterTarget, "-6000");
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    XDSPVelmarParameterID meter;
    meter.dspType = VELMAR_DSP_TYPE_ORVANE;
    ASSERT_TRUE (meter.XdecodeParameterFromControlString (meterTarget));
    ASSERT_EQ (meter.description.moduleType, 1);
    meter.devicePhysicalID = simulator->deviceID();
    meter.XregenerateProxyKey();
    auto meterProxy = manager().XgetDSPProxyObject ((juce::int64) simulator->deviceID(), &meter);
    ASSERT_NE (meterProxy, nullptr);
    meterProxy->XaddUse();
    attachControl();

    // The targets the device was asked for since the last call, in text order.
    auto targetsAsked = [&]
    {
        std::vector<std::string> asked;
        for (auto& r : simulator->received (Sim::CONTROL, VelmarOrvaneCommandGet))
            for (auto& segment : r.segments)
                asked.push_back (segment.first);
        simulator->clearRecords();
        std::sort (asked.begin(), asked.end());
        return asked;
    };
    const std::string gain = target (1).toStdString(), level = meterTarget.toStdString();
    const std::vector<std::string> both { level < gain ? level : gain, level < gain ? gain : level };
    simulator->clearRecords();
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (targetsAsked(), both);
    EXPECT_TRUE (meterProxy->XgetValue().equalsWithSameType (-6000));
    EXPECT_TRUE (meterProxy->XhasReceivedValue() && meterProxy->XgetProxyOnlineStatus());

    // With its value: the periodic re-read asks for the gain alone.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_DEVICE_AGAIN));
    EXPECT_EQ (targetsAsked(), (std::vector<std::string> { gain }));

    // The device's parameters going offline clear the value received: online again asks for
    // the meter too.
    manager().XupdateDSPProxyOnlineStatus ((juce::int64) simulator->deviceID(), false);
    EXPECT_FALSE (meterProxy->XhasReceivedValue());
    simulator->clearRecords();
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (targetsAsked(), both);
    EXPECT_TRUE (meterProxy->XhasReceivedValue());

    meterProxy->XreleaseUse();
    XOrvaneDSPDeviceProxy::C_proxyBehaviour = 0;
}

// The partial read asks for DSP targets by number and control-logic targets by text; an
// address of another kind held for the same device is in neither request.
TEST_F (XOrvaneDSPDeviceProxyTest, PartialReadAsksEachTargetKindItsOwnWay)
{
    XOrvaneDSPDeviceProxy::C_proxyBehaviour = 1;
    simulator->setDesign (deviceDesign());
    const juce::String logicTarget ("/CTL/LOGIC1/12/3/0/1/7");
    simulator->setValue (logicTarget, "1");
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);

    attachControl();
    XDSPVelmarParameterID logic;
    logic.dspType = VELMAR_DSP_TYPE_ORVANE;
    ASSERT_TRUE (logic.XdecodeParameterFromControlString (logicTarget));
    logic.devicePhysicalID = simulator->deviceID();
    logic.XregenerateProxyKey();
    auto logicProxy = manager().XgetDSPProxyObject ((juce::int64) simulator->deviceID(), &logic);
    ASSERT_NE (logicProxy, nullptr);
    logicProxy->XaddUse();
    XDSPGenericParameterID generic;
    generic.ipAddress = "10.77.0.9";
    generic.protocolID = 9999999;
    generic.XregenerateProxyKey();
    auto genericProxy = manager().XgetDSPProxyObject ((juce::int64) simulator->deviceID(), &generic);
    ASSERT_NE (genericProxy, nullptr);
    genericProxy->XaddUse();

    simulator->clearRecords();
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_DEVICE_AGAIN));
    const auto numeric = simulator->received (Sim::CONTROL, VelmarOrvaneCommandGet);
    const auto text = simulator->received (Sim::CONTROL, VelmarOrvaneCommandGetStr);
    ASSERT_EQ (numeric.size(), 1u);
    ASSERT_EQ (text.size(), 1u);
    ASSERT_EQ (numeric.front().segments.size(), 1u);
    EXPECT_EQ (numeric.front().segments.front().first, "/DSP/GAIN/3/0/0/0/1");
    ASSERT_EQ (text.front().segments.size(), 1u);
    EXPECT_EQ (text.front().segments.front().first, logicTarget.toStdString());

    logicProxy->XreleaseUse();
    genericProxy->XreleaseUse();
    XOrvaneDSPDeviceProxy::C_proxyBehaviour = 0;
}

TEST_F (XOrvaneDSPDeviceProxyTest, TheManagerListsItsDSPDeviceProxies)
{
    juce::Array<XOrvaneDSPDeviceProxy::Ptr> list;
    EXPECT_FALSE (proxies()->XgetOrvaneDSPDeviceProxyList (list));
    auto proxy = discover (false);
    ASSERT_NE (dynamic_cast<XOrvaneDSPDeviceProxy*> (proxy.get()), nullptr);
    EXPECT_TRUE (proxies()->XgetOrvaneDSPDeviceProxyList (list));
    EXPECT_EQ (list.size(), 1);
    EXPECT_TRUE (proxy->XusesDanteCardByMac());
    // An entry held before counts too.
    XOrvaneDeviceProxyManager::XdeleteInstance();
    EXPECT_TRUE (proxies()->XgetOrvaneDSPDeviceProxyList (list));
}

TEST_F (XOrvaneDSPDeviceProxyTest, AnUnwritableBackupArchiveFailsThePush)
{
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    const auto project = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Hall.project");
    ASSERT_TRUE (project.replaceWithText ("<PROJECT NAME=\"Hall\"/>"));

    // The archive's place is taken by a directory that cannot be removed.
    const auto archive = XDeviceImageFile::XgetDataFolderFile ("TempProjectXML.zip");
    ASSERT_TRUE (archive.createDirectory().wasOk());
    ASSERT_TRUE (archive.getChildFile ("held").replaceWithText ("x"));
    const juce::String line ("XOrvaneDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: error writing project backup archive");
    simulator->clearRecords();
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_PROJECT_FULL, v (netlist.get()), v (schematic.get()), v (presets.get()),
                                                v (config.get()), juce::var (false), juce::var ("Hall"), juce::var (project.getFullPathName())));
    EXPECT_EQ (countInLog (line), 1);
    EXPECT_FALSE (simulator->hasFile (XOrvaneDSPDeviceProxy::C_projectBackupFileName));
    for (auto& r : simulator->received (Sim::CONTROL, VelmarOrvaneCommandRun))
        EXPECT_NE (r.segments.front().first, "/Dev/NetlistRun");
    EXPECT_FALSE (proxy->XisTransferInProgress());
    EXPECT_TRUE (archive.getChildFile ("held").existsAsFile());

    // Writable again: the archive of the project goes to the device and the push ends.
    ASSERT_TRUE (archive.deleteRecursively());
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_PUSH_PROJECT_FULL, v (netlist.get()), v (schematic.get()), v (presets.get()),
                                               v (config.get()), juce::var (false), juce::var ("Hall"), juce::var (project.getFullPathName())));
    EXPECT_EQ (countInLog (line), 1);
    const auto sent = simulator->getFile (XOrvaneDSPDeviceProxy::C_projectBackupFileName);
    juce::MemoryInputStream zipped (sent, false);
    juce::ZipFile zip (zipped);
    ASSERT_EQ (zip.getNumEntries(), 1);
    std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->readEntireStreamAsString(), "<PROJECT NAME=\"Hall\"/>");
}

TEST_F (XOrvaneDSPDeviceProxyTest, ADownloadThatCannotReplaceTheLocalFileFailsAndKeepsIt)
{
    auto proxy = XOrvaneDSPDeviceProxy::Ptr (dynamic_cast<XOrvaneDSPDeviceProxy*> (discover (false).get()));
    ASSERT_NE (proxy, nullptr);
    simulator->setFile (XOrvaneDSPDeviceProxy::C_glintaConfigFileName, juce::MemoryBlock ("<NEW/>", 6));
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("downloads");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto local = folder.getChildFile ("panel.xml");
    const auto temporary = folder.getChildFile (".panel.xml.download");
    const juce::String line ("XOrvaneDSPDeviceProxy->xreadDeviceFileToLocalFile: error removing old File: " + local.getFullPathName());
    auto download = [&] { return proxy->XperformRemoteCommand (XPROXY_CMD_READ_TOUCH_PANEL_FILE, juce::var (local.getFullPathName())); };

    // The temporary cannot be written (its name is a directory in use): the old file stays.
    ASSERT_TRUE (local.replaceWithText ("<OLD/>"));
    ASSERT_TRUE (temporary.getChildFile ("held").create().wasOk());
    EXPECT_FALSE (download());
    EXPECT_EQ (countInLog (line), 1);
    EXPECT_EQ (local.loadFileAsString(), "<OLD/>");
    EXPECT_TRUE (temporary.getChildFile ("held").existsAsFile());
    ASSERT_TRUE (temporary.deleteRecursively());

    // The temporary is written but cannot be moved over the target (a directory in use): the
    // target stays, the temporary goes.
    ASSERT_TRUE (local.deleteFile());
    ASSERT_TRUE (local.getChildFile ("held").create().wasOk());
    EXPECT_FALSE (download());
    EXPECT_EQ (countInLog (line), 2);
    EXPECT_TRUE (local.getChildFile ("held").existsAsFile());
    EXPECT_FALSE (temporary.exists());
    ASSERT_TRUE (local.deleteRecursively());

    // Nothing in the way: the old file is replaced, no temporary is left.
    ASSERT_TRUE (local.replaceWithText ("<OLD/>"));
    EXPECT_TRUE (download());
    EXPECT_EQ (local.loadFileAsString(), "<NEW/>");
    EXPECT_FALSE (temporary.exists());
    EXPECT_EQ (countInLog (line), 2);
}

// The status word of the device's heartbeats: bit 0x20 clearing drops the update connection
// and reads every value again; bit 0x80 clearing drops both connections; a bit being set does
// neither. A dropped connection shows as a new one on the device at the next request.
TEST_F (XOrvaneDSPDeviceStatusTest, ClearingConnectionBitsDropConnectionsAndReadTheValuesAgain)
{
    simulator->setDesign (deviceDesign());
    attachControl();
    hear (0);
    auto proxy = dspProxy();
    ASSERT_NE (proxy, nullptr);
    // The online check has ended: it sets the ready status last.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return proxy->XgetReadyStatus() == VELMAR_DEVICE_READY; }, 20000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control->XgetValue().toString() == "11"; }, 20000));
    const auto controlClient = XOrvaneService::C_Singleton.XgetControlClient();
    const auto updateClient = XOrvaneService::C_Singleton.XgetUpdateClient();
    ASSERT_NE (controlClient, nullptr);
    ASSERT_NE (updateClient, nullptr);

    // Both connections in place: the update connection through a subscription, then the control
    // connection through a read.
    auto connect = [&]
    {
        return openUpdateConnection (*simulator) && proxy->XperformRemoteCommand (XPROXY_CMD_READ_DEVICE_AGAIN);
    };

    struct Row { unsigned status; bool updateDropped, controlDropped, valuesRead; };
    const Row rows[] = {
        { 0x20, false, false, false },
        { 0x00, true, false, true },
        { 0x80, false, false, false },
        { 0x00, true, true, false },
        { 0xA0, false, false, false },
        { 0x00, true, true, true },
        { 0x20, false, false, false },
        { 0xA0, false, false, false },
        { 0x80, true, false, true },
    };
    int gain = 11;
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("row " + std::to_string (&row - rows) + ", status " + std::to_string (row.status));
        ASSERT_TRUE (tickClients());
        ASSERT_TRUE (connect());
        const int reads = simulator->downloadCount ("/Dev/CurrentValue");
        const int controlOpened = simulator->connectionsOpened (Sim::CONTROL);
        const int updateOpened = simulator->connectionsOpened (Sim::UPDATE);
        setDeviceGain (++gain);

        hear (row.status);
        EXPECT_EQ (proxy->XgetDeviceStatusFlags(), row.status);
        // The proxy reacts on the thread that reports the status.
        EXPECT_EQ (simulator->downloadCount ("/Dev/CurrentValue"), reads + (row.valuesRead ? 1 : 0));
        EXPECT_EQ (updateClient->XgetReleasedConnectionCount(), row.updateDropped ? 1 : 0);
        EXPECT_EQ (controlClient->XgetReleasedConnectionCount(), row.controlDropped ? 1 : 0);
        if (row.valuesRead)
        {
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return control->XgetValue().toString() == juce::String (gain); }, 20000));
        }

        ASSERT_TRUE (tickClients());
        ASSERT_TRUE (connect());
        EXPECT_EQ (simulator->connectionsOpened (Sim::UPDATE), updateOpened + (row.updateDropped ? 1 : 0));
        EXPECT_EQ (simulator->connectionsOpened (Sim::CONTROL), controlOpened + (row.controlDropped ? 1 : 0));
    }
}

} // namespace xorvanedspdeviceproxytest
