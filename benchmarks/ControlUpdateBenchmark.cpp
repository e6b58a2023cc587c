// Device reports reaching panel controls: a simulated newer-family device pushes "Update"
// messages for 1,000 parameters, each bound to its own control; one iteration lasts until
// every control shows its new value (proxy, change message, read path on the message thread).
// Run inside tools/netns-run.sh.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemSetting.h"
#include "controls/XControlBaseComponent.h"
#include "ids/XDSPVelmarParameterID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XDeviceProxyDirectory.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyProcessorPool.h"
#include "protocols/orvane/XOrvaneService.h"
#include "support/XOrvaneDeviceSimulator.h"

namespace
{
    // With 50 segments per message, one round of 1,000 controls is sent as 20 pushUpdate calls.
    constexpr int C_numControls = 1000;
    constexpr int C_segmentsPerMessage = 50;

    // The simulated device, known and online.
    class OneDeviceDirectory : public XDeviceProxyDirectory
    {
    public:
        // The directory is registered for the newer family for as long as this object lives, and
        // the destructor clears the registration; as a local of the benchmark, it covers the whole
        // run.
        explicit OneDeviceDirectory (std::shared_ptr<XDeviceID> identityToUse) : identity (std::move (identityToUse))
        {
            XDeviceProxyDirectory::XsetDirectory (XNEWER_FAMILY, this);
        }
        ~OneDeviceDirectory() override { XDeviceProxyDirectory::XsetDirectory (XNEWER_FAMILY, nullptr); }
        // Only the simulated device's ID gets a fresh copy of its identity; any other ID gives
        // null.
        std::shared_ptr<XDeviceID> XcopyDeviceIdentity (juce::uint64 deviceID) override
        {
            if (deviceID != identity->deviceID)
                return nullptr;
            auto copy = std::make_shared<XOrvaneDeviceID>();
            copy->XcopyFromIDObject (identity.get(), false);
            return copy;
        }
        // The online flag is set to true even for an unknown ID; only the return value tells
        // whether the ID is known.
        bool XgetDeviceOnlineStatus (juce::uint64 deviceID, bool& online) override
        {
            online = true;
            return deviceID == identity->deviceID;
        }

    private:
        std::shared_ptr<XDeviceID> identity;
    };

    // Runs the message loop in 1 ms slices until the condition holds, and returns false once the
    // deadline passes. The deadline is checked only after a false condition, so a condition
    // already true returns true at once.
    bool pumpUntil (std::function<bool()> condition, double timeoutMs)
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
}

static void BM_SimulatorUpdateOf1000ParametersTo1000Controls (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;
    XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);

    XOrvaneDeviceSimulator simulator;
    if (! simulator.start())
    {
        state.SkipWithError ("simulator did not start");
        return;
    }
    // The released simulator identity becomes shared by the directory and the subscription call
    // below.
    std::shared_ptr<XDeviceID> identity (simulator.makeIdentity().release());
    OneDeviceDirectory directory (identity);
    XOrvaneServiceSettings settings;
    settings.controlPort = settings.updatePort = settings.groupPort = settings.udpPort = 0;
    // Settings are applied before the client starts, and the proxy manager's service starts after
    // the client.
    XOrvaneService::C_Singleton.XsetSettings (settings);
    XOrvaneService::C_Singleton.XstartClient();
    XDSPProxyManager::XgetInstance()->XstartService();

    // 1,000 controls, each on the gain of its own gain module (modules 1 to 1,000).
    std::vector<std::unique_ptr<XControlBaseComponent>> controls;
    juce::StringArray targets;
    for (int i = 0; i < C_numControls; ++i)
    {
        auto control = std::make_unique<XControlBaseComponent>();
        control->objectID = 112000;
        control->XobjectInitialize();
        control->alwaysOnline = true;
        auto* id = new XDSPVelmarParameterID();
        id->dspType = VELMAR_DSP_TYPE_ORVANE;
        id->moduleDefinitionName = "GAIN___0";
        id->modulePermID = (juce::uint16) (1 + i);
        id->description.param = 0;
        id->devicePhysicalID = simulator.deviceID();
        // The proxy key and control string are rebuilt after every address field is set, so
        // targets[i] names the parameter of controls[i]; the update loop relies on that index
        // match.
        id->XregenerateProxyKey();
        id->XupdateVelmarControlString();
        targets.add (id->controlString);
        control->XaddDSPParameter (id);
        control->xremapAllDSPProxy();
        controls.push_back (std::move (control));
    }

    // The device's update connection: opened by a subscription the device has received.
    juce::String marker ("/Int/Marker");
    juce::Array<juce::String*> markers { &marker };
    XOrvaneService::C_Singleton.XsendDSPSubscriptionMessage (dynamic_cast<XOrvaneDeviceID*> (identity.get()), markers);
    // Waits up to 10 s for the device to receive one subscribe command on its update connection.
    if (! simulator.waitForCount (XOrvaneDeviceSimulator::UPDATE, VelmarOrvaneCommandSubscribe, 1, 10000))
    {
        state.SkipWithError ("no update connection");
        return;
    }

    // Each round sends values that no earlier round sent to that control, so a stale value never
    // passes the check: in round 3, control 12 expects 3 * 7 + 12 % 5 = 23, and in round 4 it
    // expects 30.
    int round = 0;
    long long updates = 0;
    for (auto _ : state)
    {
        ++round;
        for (int first = 0; first < C_numControls; first += C_segmentsPerMessage)
        {
            std::vector<std::pair<juce::String, juce::String>> segments;
            // The i < C_numControls bound only matters if the count is not a multiple of 50.
            for (int i = first; i < first + C_segmentsPerMessage && i < C_numControls; ++i)
                segments.emplace_back (targets[i], juce::String (round * 7 + i % 5));
            simulator.pushUpdate (segments);
        }
        // The iteration ends only when all 1,000 controls show this round's value, with 20 s
        // allowed.
        const bool all = pumpUntil ([&]
        {
            for (int i = 0; i < C_numControls; ++i)
                if (controls[(size_t) i]->displayRawValue != round * 7 + i % 5)
                    return false;
            return true;
        }, 20000);
        if (! all)
        {
            state.SkipWithError ("values lost");
            break;
        }
        // Only rounds that every control confirmed add to the rate.
        updates += C_numControls;
    }
    // kIsRate divides the count by the measured time, which is wall time here.
    state.counters["control_updates_per_s"] = benchmark::Counter ((double) updates, benchmark::Counter::kIsRate);

    // The controls go first, then the processor pool, the proxy manager, the client and the
    // libraries.
    controls.clear();
    XProxyProcessorPool::XshutdownInstance();
    XDSPProxyManager::XgetInstance()->XstopService();
    XDSPProxyManager::XdeleteInstance();
    XOrvaneService::C_Singleton.XstopClient();
    XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
}
// There are 20 fixed iterations on wall time, since the work happens on the network and message
// threads rather than on this one.
BENCHMARK (BM_SimulatorUpdateOf1000ParametersTo1000Controls)->Iterations (20)->UseRealTime()->Unit (benchmark::kMillisecond);
