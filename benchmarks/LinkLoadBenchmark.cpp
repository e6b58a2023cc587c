// A panel configuration file whose control device has one output point carrying many links, read
// the way the runtime reads an uploaded panel: the file parsed, the control device loaded (its
// points, their links and the clean-up after loading), then released. The argument is the number
// of links on the point; each link names another destination, so none is a duplicate.
#include <benchmark/benchmark.h>
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XOrvaneControlDevice.h"
#include "foundation/XSystemSetting.h"

namespace
{
    juce::String panelWithLinks (int links)
    {
        juce::String body;
        body.preallocateBytes ((size_t) links * 80 + 1024);
        for (int i = 0; i < links; ++i)
            body << "<SA_LNK DEF_ID=\"290004\" SRCID=\"1\" DSTID=\"" << (2 + i / 256) << "\" DSTIDX=\"" << (i % 256)
                 << "\"></SA_LNK>\n";
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n  <VELMAR_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"OrvaneConsole\" "
               "XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"0\"></VELMAR_HEADER>\n"
               "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"Bench\" NUM_OUT_IO=\"1\" CH_OFFSET_DONE=\"TRUE\">\n"
               "<SA_OUT DEF_ID=\"280004\" IO=\"1\">\n"
             + body + "</SA_OUT>\n"
               "<ORVANE_PANEL DEF_ID=\"130020\" DISPLAY_ORDER=\"0\" NAME=\"Page\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\">"
               "</ORVANE_PANEL>\n</ORVANE_CONTROL_DEVICE>\n</VELMAR>\n";
    }
}

static void BM_PanelLoadWithLinksOnOnePoint (benchmark::State& state)
{
    juce::TemporaryFile dataFolder;
    dataFolder.getFile().createDirectory();
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.dataFolder = dataFolder.getFile().getFullPathName();
    XSystemSetting::C_Singleton.logToFile = false;
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    manager.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);

    const auto file = dataFolder.getFile().getChildFile ("ControlPanelConfig.xml");
    file.replaceWithText (panelWithLinks ((int) state.range (0)));
    bool loaded = false;
    for (auto _ : state)
    {
        std::unique_ptr<XOrvaneControlDevice> device (
            dynamic_cast<XOrvaneControlDevice*> (XBaseObject::XcreateObject (701003, nullptr, nullptr)));
        if (device == nullptr)
        {
            state.SkipWithError ("no control device");
            break;
        }
        device->mapOnLoad = false;
        loaded = device->XloadOrvaneControlDeviceXML (file);
        device.reset();
    }
    state.counters["loaded"] = loaded ? 1 : 0;
    state.counters["fileMB"] = (double) file.getSize() / (1024.0 * 1024.0);
    manager.XcleanupLibraries();
    dataFolder.getFile().deleteRecursively();
}
BENCHMARK (BM_PanelLoadWithLinksOnOnePoint)->Arg (1000)->Arg (100000)->Unit (benchmark::kMillisecond)->Iterations (1);
