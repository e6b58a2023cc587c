// The older-family DSP device proxy's full read: a whole current-value block (4094 parameter
// slots) read from a simulated device and applied to the parameter proxies; and the device
// list file "Devices.xml" rewritten for 200 devices. Run inside tools/netns-run.sh.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemSetting.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDeviceImageFile.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyProcessorPool.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "support/XKalimbreDeviceSimulator.h"

static void BM_FullValueBlockAppliedToParameterProxies (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;
    XKalimbreDeviceSimulator::Config config;
    XKalimbreDeviceSimulator simulator (config);
    if (! simulator.start())
    {
        state.SkipWithError ("no simulator");
        return;
    }
    // A netlist with every writable slot in use, its values in the block.
    XDSPKalimbreNetlist net;
    // The header is set for the simulated device, then each writable slot is written. Slot i goes
    // to module 10 + i / 256 at index i % 256, so i = 300 lands in module 11 at index 44.
    net.XinitializeNetlistHeader (simulator.deviceID(), 1);
    net.XsetHeaderNumOfModule (0, 1);
    for (juce::uint32 i = 0; i < XDSPKalimbreNetlist::C_numOfWritableSlots; ++i)
        net.XwriteParameterSlot ((juce::uint16) (10 + i / 256), 7, (juce::uint8) (i % 256), 0, 5, 0);
    net.XwriteModuleEntry (10, 1, "EQ");
    // The size is updated after the module entry so that the header covers everything written.
    net.XupdateNetlistSize();
    // The served image is the netlist's whole capacity, copied.
    juce::MemoryBlock image (net.XgetBuffer(), net.XgetCapacity());
    simulator.setImage (XKalimbreDeviceSimulator::NETLIST, image);
    // The info carries a size of 4096 and the MD5 text of exactly the bytes served.
    simulator.setImageInfo (false, 4096, XDeviceImageFile::Xmd5Text (image.getData(), image.getSize()));
    simulator.setImageInfo (true, 4, "x");
    simulator.setImage (XKalimbreDeviceSimulator::SCHEMATIC, juce::MemoryBlock ("abcd", 4));
    simulator.setImage (XKalimbreDeviceSimulator::PRESET, juce::MemoryBlock (20992, true), 70);

    auto& service = XKalimbreService::C_Singleton;
    XKalimbreServiceSettings settings;
    // The service talks to the simulator's own TCP and UDP ports.
    settings.deviceTcpPort = simulator.tcpPort();
    settings.deviceUdpPort = simulator.udpPort();
    service.XsetSettings (settings);
    service.XstartClient();

    // The static behaviour is set before the proxy is constructed.
    XKalimbreDSPDeviceProxy::C_proxyBehaviour = 0;
    XKalimbreDSPDeviceProxy::Ptr proxy (new XKalimbreDSPDeviceProxy (simulator.makeIdentity().release()));
    proxy->XobjectInitialize();
    if (! proxy->xcheckDSPDeviceOnlineAction (false, true, false))
        state.SkipWithError ("online action failed");
    // Each iteration is one full value read from the network; the first failure ends the run.
    for (auto _ : state)
        if (! proxy->XupdateAllDSPValueFromNetwork())
        {
            state.SkipWithError ("read failed");
            break;
        }
    // Values per second equal the iterations times the writable slots, divided by wall time.
    state.counters["values_per_s"] = benchmark::Counter ((double) state.iterations() * XDSPKalimbreNetlist::C_numOfWritableSlots,
                                                         benchmark::Counter::kIsRate);
    // The proxy is released before the processor pool and the proxy manager go; the service stops
    // before the simulator.
    proxy = nullptr;
    XProxyProcessorPool::XshutdownInstance();
    XDSPProxyManager::XdeleteInstance();
    service.XstopClient();
    simulator.stop();
}
// Runs for at least 3 s of wall time, since the reads wait on a socket.
BENCHMARK (BM_FullValueBlockAppliedToParameterProxies)->MinTime (3.0)->UseRealTime()->Unit (benchmark::kMillisecond);

static void BM_DeviceListFileFor200Devices (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;
    juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    XSystemSetting::C_Singleton.dataFolder = folder.getFile().getFullPathName();

    XOrvaneDeviceDefinition definition;
    juce::Array<XDeviceProxy::Ptr> proxies;
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    // Example: n = 5 gives ID 0x020000000005 and IP 10.0.0.5. Names carry '&' and '<', which the
    // XML output has to escape.
    for (int n = 0; n < 200; ++n)
    {
        auto* id = new XKalimbreDeviceID();
        id->deviceID = 0x020000000000ull + (juce::uint64) n;
        id->name = "Device " + juce::String (n) + " & <co>";
        id->modelName = "KALIMBRE_DSP_8";
        id->ipText = "10.0.0." + juce::String (n);
        for (int p = 0; p < 10; ++p)
            id->presetHashes.set ((juce::int16) p, "0123456789abcdef0123456789abcdef");
        XKalimbreDSPDeviceProxy::Ptr proxy (new XKalimbreDSPDeviceProxy (id));
        // The qualified call picks XKalimbreDeviceProxy's version, and all 200 proxies share one
        // definition.
        proxy->XKalimbreDeviceProxy::XsetDeviceDefinitionCache (&definition);
        manager->XproxyAddedHandler (proxy.get());
        // A Ptr to every proxy is kept here for the whole run.
        proxies.add (proxy.get());
    }
    for (auto _ : state)
        manager->xupdateDeviceListXML();
    state.counters["files_per_s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    // The manager is deleted before the proxies are released, and the folder goes last.
    XPhysicalDeviceManager::XdeleteInstance();
    proxies.clear();
    folder.getFile().deleteRecursively();
}
BENCHMARK (BM_DeviceListFileFor200Devices)->MinTime (3.0)->UseRealTime()->Unit (benchmark::kMillisecond);
