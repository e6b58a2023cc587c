/*
 * Builds a project holding one older-family DSP device with a 200-module chained schematic and a
 * mapped unit, then times that device's compile on each iteration through the shared compile
 * helper. The OlderProject fixture first sets the global settings and the definition libraries,
 * then creates the project and the device, adds one named project preset per device preset, builds
 * the schematic and the unit, and records in ready whether mapping the unit succeeded. The
 * benchmark skips when ready is false. The destructor tears everything down in roughly the reverse
 * order.
 */
#include "DSPCompileBenchmarkSupport.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XKalimbreDSPDevice.h"
#include "foundation/XSystemSetting.h"
#include "ids/XKalimbreDeviceID.h"
#include "live/XKalimbreDSPDeviceProxy.h"

// The whole compile of an older-family processor: 200 DSP modules (20 chains of ten) into
// fresh netlist, preset, design-text and 3rd-party images, with the project's 70 unit presets
// named and the design text saved to its working file and read back. The unit is a stand-in
// that is never reached (offline: no comparison).
namespace
{
    constexpr VelmarObjectID C_model = 700000;
    constexpr juce::int64 C_unitID = 0x0A000043;
    constexpr int C_modules = 200;

    struct OlderProject
    {
        OlderProject()
        {
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.logToFile = false;
            // createTempFile only returns an unused path. createDirectory turns it into the folder
            // used as the data folder, which the destructor deletes recursively.
            dataFolder = juce::File::createTempFile ("older-compile-benchmark");
            dataFolder.createDirectory();
            XSystemSetting::C_Singleton.dataFolder = dataFolder.getFullPathName();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            schematictest::XdefineTestKinds();

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            device = dynamic_cast<XKalimbreDSPDevice*> (XBaseObject::XcreateObject (C_model, project.get(), nullptr));
            // An early return leaves ready false, so the benchmark skips instead of using a null
            // project, device or preset list.
            if (project == nullptr || device == nullptr || project->presetList == nullptr)
                return;
            for (int n = 0; n < XKalimbreDSPDevice::C_numDevicePresets; ++n)
            {
                juce::String presetName ("Preset " + juce::String (n));
                // The presets are numbered 0 to C_numDevicePresets - 1 and named "Preset 0",
                // "Preset 1" and so on. The index is cast to uint16 for the preset call.
                project->presetList->XaddProjectPresetData ((juce::uint16) n, presetName, false);
            }
            device->componentID = 1;
            device->mapOnLoad = false;
            device->name = "Rack";
            project->XaddChild (device);

            dspcompilebench::addChainedSchematic (*device, VELMAR_DSP_TYPE_KALIMBRE, C_modules);
            proxy = dspcompilebench::addStandInUnit<XKalimbreDSPDeviceProxy, XKalimbreDeviceID> (C_unitID, "Unit", 300002,
                                                                                                unitDefinition);
            // ready is true only when mapping the device onto the unit succeeds. Every failure
            // above leaves it false.
            ready = device->XmapPhysicalDevice (C_unitID);
        }

        ~OlderProject()
        {
            // Teardown goes project, then proxy reference, then the physical-device manager, the
            // definition libraries, and finally the data folder on disk.
            project.reset();
            proxy = nullptr;
            XPhysicalDeviceManager::XdeleteInstance();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            dataFolder.deleteRecursively();
        }

        juce::File dataFolder;
        std::unique_ptr<XProjectContainer> project;
        XKalimbreDSPDevice* device = nullptr;
        XOrvaneDeviceDefinition unitDefinition;
        XDeviceProxy::Ptr proxy;
        bool ready = false;
    };
}

static void BM_KalimbreDSPCompile200Modules (benchmark::State& state)
{
    // The fixture is built once per run, outside the timed loop, so only the compile inside the
    // helper is measured.
    OlderProject fixture;
    if (! fixture.ready)
    {
        state.SkipWithError ("the project could not be built");
        return;
    }
    dspcompilebench::compileEachIteration (state, *fixture.device, C_modules);
}
BENCHMARK (BM_KalimbreDSPCompile200Modules)->Unit (benchmark::kMillisecond);
