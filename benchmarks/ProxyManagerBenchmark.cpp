// Device reports routed by the parameter proxy manager per second: newer-family value texts
// for 1000 parameters of one device, each found by device ID and key and applied to its proxy
// (a changed value every time), and reports for keys without a proxy, which are dropped.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemSetting.h"
#include "ids/XDSPVelmarParameterID.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyProcessorPool.h"
#include <vector>

namespace
{
    // Parameter n goes to module n / 100 + 1 and parameter n % 100, so n = 257 gives module 3,
    // parameter 57, and the 1,000 parameters span modules 1 to 10.
    constexpr int C_parameters = 1000;
    constexpr juce::int64 C_device = 0x02000A4D0002;

    struct Routing
    {
        // Each address has its proxy key regenerated from its fields before the manager is asked
        // for that device's proxy object; the proxy is kept alive and the key is kept for routing
        // reports.
        Routing()
        {
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.logToFile = false;
            for (int n = 0; n < C_parameters; ++n)
            {
                XDSPVelmarParameterID address;
                address.dspType = VELMAR_DSP_TYPE_ORVANE;
                address.moduleDefinitionName = "GAIN____";
                address.modulePermID = (juce::uint16) (n / 100 + 1);
                address.description.param = (juce::uint8) (n % 100);
                address.devicePhysicalID = (juce::uint64) C_device;
                address.XregenerateProxyKey();
                proxies.push_back (XDSPProxyManager::XgetInstance()->XgetDSPProxyObject (C_device, &address));
                keys.push_back ((juce::int64) address.proxyKey);
            }
        }

        // The proxies are released first, then the manager is deleted, and the processor pool is
        // shut down last.
        ~Routing()
        {
            proxies.clear();
            XDSPProxyManager::XdeleteInstance();
            XProxyProcessorPool::XshutdownInstance();
        }

        std::vector<XDSPProxy::Ptr> proxies;
        std::vector<juce::int64> keys;
    };
}

static void BM_ProxyManagerReportsPerSecond (benchmark::State& state)
{
    Routing routing;
    auto* manager = XDSPProxyManager::XgetInstance();
    // Rounds alternate between the two values by the parity of the round count, so every report
    // changes the proxy's value: round 0 sends "-300", and round 1 sends "-600".
    juce::String values[2] = { "-300", "-600" };
    // This counts rounds, not single reports; the items processed are rounds × 1,000.
    long long reports = 0;
    for (auto _ : state)
    {
        for (size_t n = 0; n < routing.keys.size(); ++n)
            manager->XDSPOrvaneDataUpdated (C_device, routing.keys[n], values[(size_t) (reports & 1)]);
        ++reports;
    }
    state.SetItemsProcessed (reports * (long long) routing.keys.size());
}
BENCHMARK (BM_ProxyManagerReportsPerSecond)->Unit (benchmark::kMicrosecond);

static void BM_ProxyManagerDroppedReportsPerSecond (benchmark::State& state)
{
    Routing routing;
    auto* manager = XDSPProxyManager::XgetInstance();
    juce::String value ("1");
    long long reports = 0;
    for (auto _ : state)
    {
        for (size_t n = 0; n < routing.keys.size(); ++n)
            manager->XDSPOrvaneDataUpdated (C_device, routing.keys[n] + 1, value);
        ++reports;
    }
    state.SetItemsProcessed (reports * (long long) routing.keys.size());
}
BENCHMARK (BM_ProxyManagerDroppedReportsPerSecond)->Unit (benchmark::kMicrosecond);
