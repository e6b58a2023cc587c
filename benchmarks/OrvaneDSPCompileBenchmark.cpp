#include "DSPCompileBenchmarkSupport.h"
#include "containers/XControlSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDefinitionLibraries.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XOrvaneDSPDevice.h"
#include "foundation/XSystemSetting.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "live/XDSPProxyManager.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XProxyProcessorPool.h"
#include "modules/logic/XCTLCompilableComponent.h"
#include "protocols/orvane/XOrvaneService.h"
#include "support/XOrvaneDeviceSimulator.h"

// The whole compile of a newer-family processor that is the project controller: 200 DSP
// modules (20 chains of ten) and 200 logic modules in the project's control schematic, into
// fresh images, with the design text saved and read back; and the same compile followed by a
// forced push to a simulated processor on this host (that one opens sockets: run it inside
// tools/netns-run.sh).
namespace
{
    constexpr VelmarObjectID C_model = 701016;
    constexpr juce::int64 C_unitID = 0x0A000042;
    constexpr int C_modules = 200;

    struct ControllerProject
    {
        // Without a unit's proxy the processor is mapped to a stand-in unit that is never reached.
        explicit ControllerProject (XDeviceProxy::Ptr unitProxy = nullptr, juce::int64 unitID = C_unitID)
        {
            auto& libraries = XDefinitionLibraryManager::C_Singleton;
            // A unit's proxy comes with the libraries it was made from.
            if (unitProxy == nullptr)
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

            dspcompilebench::addChainedSchematic (*device, VELMAR_DSP_TYPE_ORVANE, C_modules);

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

            proxy = unitProxy;
            if (proxy != nullptr)
                XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
            else
                proxy = dspcompilebench::addStandInUnit<XOrvaneDSPDeviceProxy, XOrvaneDeviceID> (unitID, "Rack", 300007,
                                                                                                 unitDefinition);
            ready = device->XmapPhysicalDevice (unitID);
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

    // The compile with the project's device list holding the processor on its unit.
    bool compile (XOrvaneDSPDevice& device, juce::int64 unitID, juce::String& message)
    {
        XDeviceIDMap deviceMap, allDevices;
        allDevices.set ((juce::int16) device.componentID, unitID);
        XGenericParameterMap genericMap;
        XDSPTypeMap typeMap;
        bool mapped = false, online = false;
        juce::String name;
        auto modified = VELMAR_NETLIST_NOT_COMPARED;
        auto status = VELMAR_RESULT_OK;
        return device.XcompileDevice (deviceMap, allDevices, genericMap, typeMap, mapped, name, online, modified, message, status);
    }

    bool pumpUntil (const std::function<bool()>& condition, double timeoutMs)
    {
        auto* mm = juce::MessageManager::getInstance();
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;
            mm->runDispatchLoopUntil (1);
        }
        return true;
    }

    bool poolIdle()
    {
        auto* pool = XProxyProcessorPool::C_Singleton.load();
        return pool == nullptr || pool->XgetNumBusyProcessors() == 0;
    }
}

static void BM_OrvaneDSPCompile200DSPAnd200LogicModules (benchmark::State& state)
{
    ControllerProject fixture;
    if (! fixture.ready)
    {
        state.SkipWithError ("the project could not be built");
        return;
    }
    dspcompilebench::compileEachIteration (state, *fixture.device, 2 * C_modules);
}
BENCHMARK (BM_OrvaneDSPCompile200DSPAnd200LogicModules)->Unit (benchmark::kMillisecond);

// One iteration: the compile, then a forced push of its images (netlist, schematic, presets,
// 3rd-party form, design text, protocols) to the simulated processor, until the proxy's worker
// has read the design back and set its final ready state (the wait for the worker's return to
// the pool is left out).
static void BM_OrvaneDSPCompileAndPush200DSPAnd200LogicModules (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;
    // The working files of the compile and the push go to a data folder of the run's own.
    const auto dataFolder = juce::File::createTempFile ("push-benchmark");
    dataFolder.createDirectory();
    XSystemSetting::C_Singleton.dataFolder = dataFolder.getFullPathName();
    // The simulated unit sends no heartbeats: it must not be taken offline meanwhile.
    XSystemSetting::C_Singleton.offlineTorance = 1000000;
    auto* system = new XOrvaneDeviceID();
    const juce::uint8 mac[6] = { 0x02, 0x00, 0x0A, 0x4D, 0x00, 0x01 };
    std::memcpy (system->mac, mac, 6);
    system->deviceID = 0x02000A4D0001ull;
    XSystemSetting::C_Singleton.systemDevice.reset (system);
    XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);

    XOrvaneDeviceSimulator::Config config;
    config.model = "ORVANE_DSP_16";
    XOrvaneDeviceSimulator simulator (config);
    if (! simulator.start())
    {
        state.SkipWithError ("simulator did not start");
        return;
    }
    XOrvaneServiceSettings settings;
    settings.controlPort = settings.updatePort = settings.groupPort = settings.udpPort = 0;
    XOrvaneService::C_Singleton.XsetSettings (settings);
    XOrvaneService::C_Singleton.XstartClient();
    XDSPProxyManager::XgetInstance()->XstartService();

    auto identity = simulator.makeIdentity();
    identity->version = config.version;
    auto* proxies = XOrvaneDeviceProxyManager::XgetInstance();
    proxies->XDeviceInfoReceived (simulator.deviceID(), identity.get(), false);
    XOrvaneDSPDeviceProxy::Ptr proxy (dynamic_cast<XOrvaneDSPDeviceProxy*> (proxies->XgetOrvaneDeviceProxy ((juce::int64) simulator.deviceID()).get()));
    {
        std::unique_ptr<ControllerProject> fixture;
        if (proxy != nullptr)
        {
            proxy->XsetProxyOnlineStatus (true);
            fixture = std::make_unique<ControllerProject> (XDeviceProxy::Ptr (proxy.get()), (juce::int64) simulator.deviceID());
        }
        if (fixture == nullptr || ! fixture->ready)
            state.SkipWithError ("the project or the unit's proxy could not be made");
        else
        {
            for (auto _ : state)
            {
                juce::String message;
                if (! compile (*fixture->device, (juce::int64) simulator.deviceID(), message))
                {
                    state.SkipWithError (message.toRawUTF8());
                    break;
                }
                juce::Array<XPhysicalDevice*> devices;
                if (! fixture->device->XpushProjectToPhysicalDevice (devices, true, false, message)
                    || ! pumpUntil ([&] { return proxy->XgetReadyStatus() != VELMAR_DEVICE_NO_DESIGN; }, 120000)
                    || proxy->XgetReadyStatus() != VELMAR_DEVICE_READY)
                {
                    state.SkipWithError (("push failed, ready state " + juce::String ((int) proxy->XgetReadyStatus()) + " " + message).toRawUTF8());
                    break;
                }
                // The pool takes its finished workers back on its once-a-second tick: not part of the push.
                state.PauseTiming();
                const bool idle = pumpUntil ([] { return poolIdle(); }, 120000);
                state.ResumeTiming();
                if (! idle)
                {
                    state.SkipWithError ("the proxy's worker did not end");
                    break;
                }
            }
            state.SetItemsProcessed (state.iterations() * 2 * C_modules);
        }
    }
    proxy = nullptr;
    XProxyProcessorPool::XshutdownInstance();
    XOrvaneDeviceProxyManager::XdeleteInstance();
    XDSPProxyManager::XgetInstance()->XstopService();
    XDSPProxyManager::XdeleteInstance();
    XOrvaneService::C_Singleton.XstopClient();
    simulator.stop();
    XSystemSetting::C_Singleton.systemDevice.reset();
    XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
    dataFolder.deleteRecursively();
}
BENCHMARK (BM_OrvaneDSPCompileAndPush200DSPAnd200LogicModules)->Iterations (20)->UseRealTime()->Unit (benchmark::kMillisecond);
