#include <benchmark/benchmark.h>
#include "support/XSchematicFixture.h"
#include "containers/XControlSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDefinitionLibraries.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "devices/XOrvaneDSPDevice.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "modules/XCTLCompilableComponent.h"

// The whole compile of a newer-family processor that is the project controller: 200 DSP
// modules (20 chains of ten) and 200 logic modules in the project's control schematic, into
// fresh images, with the design text saved and read back.
namespace
{
    constexpr VelmarObjectID C_model = 701016;
    constexpr juce::int64 C_unitID = 0x0A000042;
    constexpr int C_modules = 200;

    struct ControllerProject
    {
        ControllerProject()
        {
            auto& libraries = XDefinitionLibraryManager::C_Singleton;
            libraries.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            schematictest::XdefineTestKinds();
            if (dynamic_cast<XOrvaneDeviceDefinition*> (libraries.XgetDefinition ((juce::uint32) C_model)) == nullptr)
            {
                auto* model = new XOrvaneDeviceDefinition();
                model->definitionID = (juce::uint32) C_model;
                model->name = "BENCH_PROCESSOR";
                libraries.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (model);
            }

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            device = dynamic_cast<XOrvaneDSPDevice*> (XBaseObject::XcreateObject (C_model, project.get(), nullptr));
            if (project == nullptr || device == nullptr || project->controlSchematic == nullptr)
                return;
            device->componentID = 1;
            device->mapOnLoad = false;
            project->XaddChild (device);
            device->controllerOption = true;

            XSchematicFixture fixture (VELMAR_DSP_TYPE_ORVANE, 1, 1000000);
            fixture.XaddFixedModules();
            fixture.XbuildChains (C_modules, C_modules);
            auto* schematic = fixture.schematic.release();
            schematic->parent = device;
            device->XaddChild (schematic);

            auto* logic = project->controlSchematic.get();
            for (int i = 0; i < C_modules; ++i)
            {
                auto* object = XBaseObject::XcreateObject (800100, logic, nullptr);
                auto* module = dynamic_cast<XCTLCompilableComponent*> (object);
                if (module == nullptr)
                {
                    delete object;
                    return;
                }
                module->componentID = (juce::uint16) (1 + i);
                module->numInputGroups = 2;
                module->XreConstructIOPointsFromDefinition();
                logic->XaddChild (module);
            }

            auto* identity = new XOrvaneDeviceID();
            identity->deviceID = (juce::uint64) C_unitID;
            identity->name = "Rack";
            auto* unit = new XOrvaneDSPDeviceProxy (identity);
            unit->objectID = 300007;
            unit->XobjectInitialize();
            unit->XsetDeviceDefinitionCache (&unitDefinition);
            proxy = unit;
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
            ready = device->XmapPhysicalDevice (C_unitID);
        }

        ~ControllerProject()
        {
            project.reset();
            proxy = nullptr;
            XPhysicalDeviceManager::XdeleteInstance();
        }

        std::unique_ptr<XProjectContainer> project;
        XOrvaneDSPDevice* device = nullptr;
        XOrvaneDeviceDefinition unitDefinition;
        XDeviceProxy::Ptr proxy;
        bool ready = false;
    };
}

static void BM_OrvaneDSPCompile200DSPAnd200LogicModules (benchmark::State& state)
{
    ControllerProject fixture;
    if (! fixture.ready)
    {
        state.SkipWithError ("the project could not be built");
        return;
    }
    XDeviceIDMap deviceMap, allDevices;
    XGenericParameterMap genericMap;
    XDSPTypeMap typeMap;
    for (auto _ : state)
    {
        bool mapped = false, online = false;
        juce::String name, message;
        auto modified = VELMAR_NETLIST_NOT_COMPARED;
        auto status = VELMAR_RESULT_OK;
        if (! fixture.device->XcompileDevice (deviceMap, allDevices, genericMap, typeMap, mapped, name, online, modified, message,
                                              status))
        {
            state.SkipWithError (message.toRawUTF8());
            break;
        }
        benchmark::DoNotOptimize (fixture.device->netlistImage->XgetNetlistHash());
    }
    state.SetItemsProcessed (state.iterations() * 2 * C_modules);
}
BENCHMARK (BM_OrvaneDSPCompile200DSPAnd200LogicModules)->Unit (benchmark::kMillisecond);
