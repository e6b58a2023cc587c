// Parameter writes per second from the older-family service to a simulated device: each
// XsendDSPWriteCommand is one request and its acknowledgement over one TCP connection.
// Run inside tools/netns-run.sh.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemSetting.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "ids/XDSPVelmarParameterID.h"
#include "support/XKalimbreDeviceSimulator.h"

static void BM_KalimbreDSPWritesPerSecond (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;

    XKalimbreDeviceSimulator::Config config;
    // The simulator listens on a loopback address other than 127.0.0.1. The service learns its TCP
    // and UDP ports only after start has succeeded.
    config.address = "127.0.0.2";
    XKalimbreDeviceSimulator simulator (config);
    if (! simulator.start())
    {
        state.SkipWithError ("no simulator");
        return;
    }
    XKalimbreService service;
    XKalimbreServiceSettings settings;
    settings.deviceTcpPort = simulator.tcpPort();
    settings.deviceUdpPort = simulator.udpPort();
    service.XsetSettings (settings);
    // The client is started only after the settings carrying the simulator's ports are in place.
    service.XstartClient();
    auto device = simulator.makeIdentity();

    XDSPVelmarParameterID parameter;
    parameter.XsetModuleDefinitionName (juce::String ("GAIN"));
    parameter.XsetDSPModType (2);
    parameter.XsetModulePermID (17);
    // The value goes up by one on every write, so no two consecutive requests carry the same
    // value.
    juce::int32 value = 0;
    for (auto _ : state)
    {
        if (! service.XsendDSPWriteCommand (device.get(), &parameter, value++))
        {
            state.SkipWithError ("write failed");
            break;
        }
    }
    // kIsRate divides the iteration count by the elapsed time, giving writes per second.
    state.counters["writes_per_s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    service.XstopClient();
    simulator.stop();
}
// Real time is used because each write mostly waits on the network, which CPU time would not
// count.
BENCHMARK (BM_KalimbreDSPWritesPerSecond)->MinTime (3.0)->UseRealTime()->Unit (benchmark::kMicrosecond);
