// Update segments delivered per second on one update connection: a device's update port
// (a plain socket here) pushes "Update" messages of 20 segments; the newer-family service
// reads them on its update client and hands every value to a DSP-service listener.
// Run inside tools/netns-run.sh.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemSetting.h"
#include "protocols/orvane/XOrvaneService.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "ids/XOrvaneDeviceID.h"
#include <atomic>

namespace
{
    // Each value the service hands over adds one to an atomic count, which the benchmark thread
    // reads while it waits for delivery.
    struct CountingListener : XOrvaneDSPServiceListener
    {
        std::atomic<long long> segments { 0 };
        void XDSPOrvaneDataUpdated (juce::int64, juce::int64, juce::String&) override { ++segments; }
        // The startup subscription list is left as it is given, so no subscriptions are added.
        void XObtainStartupSubscriptionList (juce::int64, juce::Array<juce::String*>&) override {}
    };
}

static void BM_OrvaneUpdateSegmentsPerSecond (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;

    // This listening socket plays the device's update port; port 0 lets the system pick a free
    // port, which is read back below and given to the service.
    juce::StreamingSocket listener;
    if (! listener.createListener (0, "127.0.0.1"))
    {
        state.SkipWithError ("no listener");
        return;
    }
    const int updatePort = listener.getBoundPort();

    XOrvaneDeviceID system;
    system.mac[5] = 1;
    XOrvaneService service;
    XOrvaneServiceSettings settings;
    settings.controlPort = settings.updatePort = settings.groupPort = 0;
    service.XsetSettings (settings);
    CountingListener counter;
    service.XaddDSPServiceListener (&counter);
    service.XstartClient();

    juce::String ip ("127.0.0.1");
    const juce::uint64 deviceID = 0x02000A4D0002ull;
    // The service connects out to the listener, and waitForNextConnection blocks until it does;
    // the accepted socket is the device side that writes the updates.
    service.xcheckAndCreateUpdateTCPConnection (deviceID, ip, updatePort);
    std::unique_ptr<juce::StreamingSocket> device (listener.waitForNextConnection());
    if (device == nullptr)
    {
        state.SkipWithError ("no connection");
        return;
    }

    // One batch: 500 messages of 20 segments each.
    XOrvaneNumericMessage update;
    update.XinitializeMessage (VelmarOrvaneCommandUpdate);
    for (int n = 0; n < 20; ++n)
        update.XaddSegment (VelmarOrvaneCommandUpdate, "/DSP/Meter/" + juce::String (n + 1) + "/7/0/0/1/", juce::String (-n * 3));
    juce::MemoryBlock batch;
    // The same built message is appended 500 times, so one iteration writes a single contiguous
    // buffer.
    for (int m = 0; m < 500; ++m)
        batch.append (update.XgetBuildBuffer(), update.XgetBuildLength());
    const long long perBatch = 500LL * 20LL;

    // The listener's count is never reset, so the target is cumulative: after iteration k it must
    // reach k × 10,000.
    long long expected = 0;
    for (auto _ : state)
    {
        expected += perBatch;
        // A write may take only part of the buffer, so sending resumes at the offset sent; a write
        // of zero or less ends the loop, and the wait below then reports the shortfall.
        for (size_t sent = 0; sent < batch.getSize();)
        {
            const int written = device->write (static_cast<const char*> (batch.getData()) + sent, (int) (batch.getSize() - sent));
            if (written <= 0)
                break;
            sent += (size_t) written;
        }
        // The timed iteration includes waiting until every segment of the batch has been counted,
        // with a 10-second limit.
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
        while (counter.segments.load() < expected && juce::Time::getMillisecondCounterHiRes() < deadline)
            std::this_thread::yield();
        if (counter.segments.load() < expected)
        {
            state.SkipWithError ("segments lost");
            break;
        }
    }
    // With kIsRate the total segment count is divided by the run's measured time.
    state.counters["segments_per_s"] = benchmark::Counter ((double) counter.segments.load(), benchmark::Counter::kIsRate);
    service.XstopClient();
}
BENCHMARK (BM_OrvaneUpdateSegmentsPerSecond)->Iterations (40)->UseRealTime()->Unit (benchmark::kMillisecond);
