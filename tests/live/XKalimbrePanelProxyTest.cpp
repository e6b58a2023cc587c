/*
 * Exercises the PC, site-master and mini panel proxies against the simulated device. Each test
 * builds a proxy around the simulator's identity, runs a command in immediate mode, then checks
 * what the simulator received, what it stores and what the proxy logged. The push tests check
 * which images and files are skipped or sent. The mini tests check how the proxy handles reported
 * sizes that are too large or zero during read-back.
 */
#include "live/KalimbreProxyTestSupport.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XKalimbrePanelConfig.h"
#include "ids/XKalimbrePanelImageConfig.h"
#include "ids/XKalimbreWebFileListConfig.h"
#include "ids/XDeviceImageFile.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"

namespace xkalimbrepanelproxytest
{

using namespace livetest;

namespace
{
    using Sim = XKalimbreDeviceSimulator;

    // Panel proxies made directly around the simulated device's identity.
    class XKalimbrePanelProxyTest : public KalimbreProxyTest
    {
    protected:
        // Builds any panel proxy type from a fresh simulator identity. The released pointer passes
        // ownership to the proxy, and XobjectInitialize runs before the proxy is returned, so each
        // test receives a proxy that is ready for commands.
        template <typename Proxy>
        juce::ReferenceCountedObjectPtr<Proxy> make()
        {
            juce::ReferenceCountedObjectPtr<Proxy> proxy (new Proxy (simulator->makeIdentity().release()));
            proxy->XobjectInitialize();
            return proxy;
        }
    };
}

TEST_F (XKalimbrePanelProxyTest, PCPanelPushSkipsNullImages)
{
    auto proxy = make<XKalimbrePCDeviceProxy>();
    XKalimbrePanelConfig::Ptr config (new XKalimbrePanelConfig());
    config->XsetConfiguration ("<PANEL/>", 8);
    config->XsetDeviceID (simulator->deviceID());
    XKalimbrePanelImageConfig::Ptr images (new XKalimbrePanelImageConfig());
    juce::MemoryBlock first ("one", 3), third ("three", 5);
    images->XsetNextImage (&first);
    // The null slot is skipped, but it still takes a position. Only two image loads reach the
    // device, and the last one is named PanelImage_3 after its place in the list.
    images->XsetNextImage (nullptr);
    images->XsetNextImage (&third);

    // The third argument, "Panel", is the name the device ends up with, as the check of getName
    // shows.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_PUSH_PANEL_PROJECT, juce::var (config.get()),
                                               juce::var (images.get()), juce::var ("Panel")));
    EXPECT_EQ (simulator->getPCData (XKALIMBRE_CMD_PC_PANEL_CONFIG_LOAD).first, "PCPanel.xml");
    EXPECT_EQ (simulator->received (Sim::TCP, XKALIMBRE_CMD_PC_IMAGE_FILE_LOAD).size(), 2u);
    EXPECT_EQ (simulator->getPCData (XKALIMBRE_CMD_PC_IMAGE_FILE_LOAD).first, "PanelImage_3");
    EXPECT_EQ (simulator->getName(), "Panel");
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);

    // A wrong object: refused, nothing sent.
    simulator->clearRecords();
    // A string instead of a panel configuration object is refused before any TCP traffic, so the
    // cleared record stays empty.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_PUSH_PANEL_PROJECT, juce::var ("x"),
                                                juce::var (images.get()), juce::var ("Panel")));
    EXPECT_TRUE (simulator->received (Sim::TCP).empty());
}

TEST_F (XKalimbrePanelProxyTest, SiteMasterPushSendsOnlyWhatDiffers)
{
    auto proxy = make<XKalimbreSMDeviceProxy>();
    const auto folder = juce::File (XSystemSetting::C_Singleton.dataFolder);
    auto same = folder.getChildFile ("same.html");
    auto changed = folder.getChildFile ("changed.html");
    same.replaceWithText ("same");
    changed.replaceWithText ("changed");
    // The device already holds same.html with a matching MD5, so that file is not resent.
    // missing.html is never created locally, so only changed.html goes out as a web file.
    simulator->setFile ("www/same.html", juce::MemoryBlock ("same", 4), XDeviceImageFile::Xmd5Text ("same", 4));

    XKalimbreWebFileListConfig::Ptr files (new XKalimbreWebFileListConfig());
    for (auto& f : { same, folder.getChildFile ("missing.html"), changed })
        files->lists[0].add (f.getFullPathName());
    files->lists[1].addArray ({ "www/same.html", "www/missing.html", "www/changed.html" });
    XKalimbrePanelImageConfig::Ptr images (new XKalimbrePanelImageConfig());
    juce::MemoryBlock empty, picture ("png", 3);
    // The empty block is skipped like a null one, and the picture is sent as PanelImage_2.
    // Together with changed.html, this gives the two FILE_LOAD_BEGIN commands expected below.
    images->XsetNextImage (&empty);
    images->XsetNextImage (&picture);

    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_PUSH_SITE_MASTER_PROJECT, juce::var (files.get()),
                                               juce::var (images.get()), juce::var ("Site")));
    EXPECT_TRUE (simulator->hasFile ("www/changed.html"));
    EXPECT_FALSE (simulator->hasFile ("www/missing.html"));
    EXPECT_TRUE (simulator->hasFile ("images/PanelImage_2"));
    EXPECT_FALSE (simulator->hasFile ("images/PanelImage_1"));
    EXPECT_EQ (simulator->received (Sim::TCP, XKALIMBRE_CMD_FILE_LOAD_BEGIN).size(), 2u);
    EXPECT_EQ (simulator->received (Sim::TCP, XKALIMBRE_CMD_SITE_MANAGER_CLEAR).size(), 1u);
    EXPECT_EQ (simulator->received (Sim::TCP, XKALIMBRE_CMD_SITE_MANAGER_RELOAD).size(), 1u);
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_READY);
}

TEST_F (XKalimbrePanelProxyTest, MiniPanelReadBackRefusesOversizedReports)
{
    auto proxy = make<XKalimbreMiniDeviceProxy>();
    // The configuration report of 0xFFFFFFFF makes the online check fail even though the schematic
    // report is valid, and the proxy stays at NO_DESIGN.
    simulator->setImageInfo (false, 0xFFFFFFFFu, {});
    simulator->setImageInfo (true, 10, "x");
    EXPECT_FALSE (proxy->xcheckMiniDeviceOnlineAction());
    EXPECT_EQ (proxy->XgetReadyStatus(), VELMAR_DEVICE_NO_DESIGN);

    // Above the panel's 15360-byte image: refused before reading.
    simulator->setImageInfo (false, 15361, "big");
    simulator->clearRecords();
    EXPECT_FALSE (proxy->xcheckMiniDeviceOnlineAction());
    // The proxy sends no command 58 here, which shows that the size limit is applied before any
    // data is requested.
    EXPECT_TRUE (simulator->received (Sim::TCP, 58).empty());
    EXPECT_EQ (countInLog ("XKalimbreMiniDeviceProxy::xcheckMiniDeviceOnlineAction: reported size above the limit"), 1);
}

// A mini page without controls is reported as a configuration of 0 bytes: there is nothing to
// read or copy; the read-back fails as a block read of nothing does, and the configuration
// image the proxy holds stays as it was.
TEST_F (XKalimbrePanelProxyTest, MiniPanelReadBackOfAnEmptyConfigurationLeavesTheImage)
{
    auto proxy = make<XKalimbreMiniDeviceProxy>();
    // The hash is taken before the read-back so the test can prove that a failed read of a
    // zero-byte configuration leaves the held image unchanged.
    const auto before = proxy->XgetConfigHash();
    const juce::MemoryBlock schematic ("<MINI/>", 7);
    simulator->setImage (Sim::SCHEMATIC, schematic);
    simulator->setImageInfo (true, (juce::uint32) schematic.getSize(), "s");
    // A size of 0 gives a block read with no segments, which the service rejects with the
    // segment-count log checked below.
    simulator->setImageInfo (false, 0, "c");

    EXPECT_FALSE (proxy->xcheckMiniDeviceOnlineAction());
    EXPECT_EQ (countInLog ("XKalimbreService->xtcpSendCommandSequenceAndGetReply: Number of segment is less than or equal zero"), 1);
    EXPECT_EQ (countInLog ("XKalimbreMiniDeviceProxy::xcheckMiniDeviceOnlineAction: error reading Config Data from Device!"), 1);
    EXPECT_TRUE (simulator->received (Sim::TCP, 58).empty());
    EXPECT_EQ (proxy->XgetConfigHash(), before);
}

} // namespace xkalimbrepanelproxytest
