/*
 * Times the message-thread part of a recovery started from a network-view processor box. It writes
 * a recovery file whose boot ID matches a device definition, and installs an AnsweringPrompt as
 * the global prompt so the box's question and file chooser are answered at once with that file. It
 * then builds a proxy, a DSP physical device over it and, through the object factory, the box for
 * that device. Each iteration times one popup action on the box, then pauses the clock to check
 * for a notice and wait until the pooled workers are idle. Teardown shuts the pool down before the
 * device leaves scope.
 */
#include <benchmark/benchmark.h>
#include "gui/networkview/XNVOrvaneDeviceGUIComponent.h"
#include "model/XObjectFactory.h"
#include "gui/look/XGUIConstant.h"
#include "gui/widgets/XGenericDialogs.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDeviceProxy.h"
#include "live/XProxyProcessorPool.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XOrvaneRecoveryFirmware.h"
#include "ids/XDeviceImageFile.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"

// The message thread's share of a CPU-board recovery from the network view: the box's
// question and chooser (answered at once), then the device's checks of a full-size recovery
// file (its 32 MiB block), the rebuilt image and its archive, up to the hand-over to the
// proxy. The transfer itself runs on a pooled worker and is waited for outside the timing.
// Run inside tools/netns-run.sh: the worker may try to reach the (absent) device.
namespace
{
    // The same value goes into the file's header and into the device definition, so the device
    // accepts the file.
    constexpr juce::uint16 C_bootID = 0x2010;

    // Answers Ok to every question and the given file to every chooser.
    class AnsweringPrompt : public XUserPrompt
    {
    public:
        explicit AnsweringPrompt (juce::File f) : file (std::move (f)) {}
        void XshowOkCancelNotice (XIcon, const juce::String&, const juce::String& message, const juce::String&, const juce::String&) override
        {
            // Only the last notice is kept. The benchmark treats any non-empty notice as a failure
            // and reports its text.
            lastNotice = message;
        }
        void XshowMessage (XIcon, const juce::String&, const juce::String&, const juce::String&) override {}
        void XaskOkCancel (XIcon, const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                           std::function<void (bool)> answer) override { answer (true); }
        bool XaskOkCancelAndWait (XIcon, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override
        {
            return true;
        }
        bool XaskText (const juce::String&, const juce::String&, juce::String&, bool) override { return false; }
        void XchooseFileToOpen (const juce::String&, const juce::File&, const juce::String&, std::function<void (const juce::File&)> chosen) override
        {
            chosen (file);
        }
        void XchooseFileToSave (const juce::String&, const juce::File&, const juce::String&, std::function<void (const juce::File&)> chosen) override
        {
            chosen (juce::File());
        }
        // Every menu is answered with item 0.
        void XchooseMenuItem (const juce::PopupMenu&, std::function<void (int)> chosen) override { chosen (0); }
        juce::File file;
        juce::String lastNotice;
    };

    // CRC, boot ID, block A with its length, the zeroed 32 MiB block B, blocks C and D with
    // theirs; the CRC covers everything after it.
    juce::MemoryBlock fullSizeRecoveryFile()
    {
        juce::MemoryOutputStream out;
        // A zero placeholder for the CRC, overwritten once every later byte is known.
        out.writeIntBigEndian (0);
        out.writeShortBigEndian ((short) C_bootID);
        // A fixed seed makes the random blocks identical on every run.
        juce::Random random (7);
        for (int size : { 4096 })
        {
            out.writeIntBigEndian (size);
            for (int i = 0; i < size; ++i)
                out.writeByte ((char) random.nextInt (256));
        }
        // The second argument zero-fills the block. It is written with no length prefix in front
        // of it.
        juce::MemoryBlock blockB (XOrvaneRecoveryFirmware::C_blockBSize, true);
        out.write (blockB.getData(), blockB.getSize());
        for (int size : { 65536, 1024 })
        {
            out.writeIntBigEndian (size);
            for (int i = 0; i < size; ++i)
                out.writeByte ((char) random.nextInt (256));
        }
        auto bytes = out.getMemoryBlock();
        auto* b = static_cast<juce::uint8*> (bytes.getData());
        // The CRC covers every byte after the first four and is stored big-endian in them. The
        // file totals C_blockBSize plus 70,674 bytes: 4+2, plus 4+4096, plus 4+65536, plus 4+1024.
        XDeviceImageFile::XputBE32 (b, XUtility::XcalculateCRC32 (b + 4, bytes.getSize() - 4));
        return bytes;
    }

    void waitForIdleWorkers()
    {
        // Polls at most 2000 times with 5 ms of message dispatch each, about ten seconds. It
        // returns early when there is no pool or no processor is busy, and returns silently at the
        // limit.
        for (int i = 0; i < 2000; ++i)
        {
            auto* pool = XProxyProcessorPool::C_Singleton.load();
            if (pool == nullptr || pool->XgetNumBusyProcessors() == 0)
                return;
            // Running the dispatch loop lets messages posted by the workers be handled while
            // waiting.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }
}

static void BM_NetworkRecoveryFromTheBox (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;
    auto folder = juce::File::createTempFile ("network-recovery-benchmark");
    folder.createDirectory();
    XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
    // The GUI constants are set up before the box is created and released at the end.
    XGUIConstant::XinitializeConstant();

    auto file = folder.getChildFile ("board.xfw");
    {
        const auto bytes = fullSizeRecoveryFile();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        state.counters["file MiB"] = (double) bytes.getSize() / (1024.0 * 1024.0);
    }
    AnsweringPrompt prompt (file);
    // The prompt is installed before the box acts so it receives the question and the chooser. It
    // is cleared again before the prompt object goes out of scope.
    XUserPrompt::XsetInstance (&prompt);

    XOrvaneDeviceDefinition definition;
    definition.bootID = C_bootID;
    definition.firmwareType = 4;
    XOrvaneDeviceProxy::Ptr proxy (new XOrvaneDeviceProxy (new XOrvaneDeviceID()));
    proxy->XobjectInitialize();
    proxy->XsetDeviceDefinitionCache (&definition);
    proxy->XsetProxyOnlineStatus (true);
    {
        XOrvaneDSPPhysicalDevice device (proxy.get());
        device.XobjectInitialize();
        // The device is passed as the third argument, and the unique_ptr owns the created object.
        // The dynamic_cast below checks that it is the expected box type.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (410008, nullptr, static_cast<XBaseObject*> (&device)));
        auto* box = dynamic_cast<XNVOrvaneDSPDeviceGUIComponent*> (object.get());
        if (box == nullptr)
        {
            state.SkipWithError ("no processor box");
        }
        else
        {
            for (auto _ : state)
            {
                // Only this call is timed. Any transfer it hands to a worker runs outside the
                // timing.
                box->XperformPopupAction (17);
                // The notice check and the wait for the workers are excluded from the timing.
                state.PauseTiming();
                if (prompt.lastNotice.isNotEmpty())
                {
                    state.SkipWithError (prompt.lastNotice.toRawUTF8());
                    break;
                }
                // Each iteration starts only after the previous transfer's workers have gone idle.
                waitForIdleWorkers();
                state.ResumeTiming();
            }
        }
        // The box is destroyed first, then the remaining work is awaited and the pool is shut
        // down, all before the device leaves this block.
        object.reset();
        waitForIdleWorkers();
        XProxyProcessorPool::XshutdownInstance();
    }
    // The proxy is released while the definition it was given is still in scope.
    proxy = nullptr;
    XUserPrompt::XsetInstance (nullptr);
    XAsyncUserSelectionDialog::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
    folder.deleteRecursively();
}
// Eight fixed iterations, measured in wall-clock time because the action waits on the prompt and
// the file checks.
BENCHMARK (BM_NetworkRecoveryFromTheBox)->Unit (benchmark::kMillisecond)->Iterations (8)->UseRealTime();
