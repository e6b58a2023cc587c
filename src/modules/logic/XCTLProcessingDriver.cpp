/*
 * Drives the logic modules of a loaded schematic through passes over a shared set of IO buffers.
 * Loading checks the buffer numbers and builds the processing order. It also sizes the value store
 * and the present and changed flags, fills the route table for network writes and registers the
 * driver as each module's request listener. Starting resets the buffers, attaches live parameters,
 * initialises the modules and requests a pass. A pass runs under passLock: it calls the modules in
 * order, then the feedback post-processing, copies the reports and clears the changed flags, and
 * hands the reports to listeners after the lock is released.
 */
#include "modules/logic/XCTLProcessingDriver.h"
#include "modules/logic/XCTLProcessingOrder.h"
#include "foundation/XAssertionHook.h"
#include "modules/logic/XCTLIOModuleComponent.h"
#include "containers/XBaseContainer.h"
#include "containers/XControlSchematicContainer.h"
#include "ids/XDSPVelmarParameterID.h"
#include "foundation/XLogger.h"

// The thread of a driver: a pass when one is due, else a wait for a request or the period.
class XCTLProcessingDriver::PassThread : public juce::Thread
{
public:
    explicit PassThread (XCTLProcessingDriver& d) : juce::Thread ("CTL Processing Thread"), driver (d) {}
    // Waits without limit for run() to return.
    ~PassThread() override { stopThread (-1); }

    void run() override
    {
        X_ASSERT_NOT_MESSAGE_THREAD
        while (! threadShouldExit())
        {
            // After a pass, the loop checks again at once, so requests that arrived during the
            // pass are served without a wait.
            if (driver.XserviceOnce())
                continue;
            juce::int64 wait = driver.passPeriodMs.load();
            {
                const juce::ScopedLock sl (driver.passLock);
                // The wait is the time left until the periodic pass, limited to between 1 ms and
                // the period. With a 50 ms period and the pass due in 12 ms, it waits at most 12
                // ms. A clock jump that puts the pass far ahead still wakes the thread within 50
                // ms. A request ends the wait early through wakeEvent.
                wait = juce::jlimit ((juce::int64) 1, wait, driver.nextPeriodicPass - driver.clock->XgetMilliseconds());
            }
            driver.wakeEvent.wait ((int) wait);
        }
    }

private:
    XCTLProcessingDriver& driver;
};

namespace
{
    juce::String xrouteKey (const juce::String& definitionName, juce::uint16 componentID)
    {
        // For definition name N and ID 7 the key is "N/7". XwriteTarget builds the same key from a
        // decoded target.
        return definitionName + "/" + juce::String ((int) componentID);
    }
}

XCTLProcessingDriver::XCTLProcessingDriver() = default;

XCTLProcessingDriver::~XCTLProcessingDriver()
{
    XunloadModules();
}

//==============================================================================
bool XCTLProcessingDriver::XloadSchematic (XBaseContainer& schematic)
{
    juce::Array<XCTLCompilableComponent*> found;
    for (auto* child : schematic.XgetChildrenSnapshot())
        if (auto* module = dynamic_cast<XCTLCompilableComponent*> (child))
            found.add (module);
    juce::int32 maxIOBuffer = 0;
    if (auto* control = dynamic_cast<XControlSchematicContainer*> (&schematic))
        maxIOBuffer = control->maxIOBuffer;
    return XloadModules (found, maxIOBuffer);
}

bool XCTLProcessingDriver::XloadModules (const juce::Array<XCTLCompilableComponent*>& newModules, juce::int32 maxIOBuffer)
{
    const juce::ScopedLock sl (passLock);
    if (processing)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLProcessingDriver::XloadModules: Cannot load a schematic while processing");
        return false;
    }
    // The previous modules are forgotten before the checks, so a refused schematic also leaves the
    // driver with nothing loaded.
    xforgetModules();

    juce::int32 highest = 0;
    juce::String reason;
    juce::Array<XCTLCompilableComponent*> newOrder;
    if (! XCTLProcessingOrder::XcheckBufferNumbers (newModules, maxIOBuffer, highest, reason)
        || ! XCTLProcessingOrder::XbuildOrder (newModules, newOrder, reason))
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLProcessingDriver::XloadModules: Schematic refused: " + reason);
        return false;
    }

    modules = newModules;
    order = newOrder;
    for (auto* module : order)
    {
        auto* feedback = dynamic_cast<XCTLFeedbackModuleComponent*> (module);
        feedbackInOrder.push_back (feedback != nullptr);
        if (feedback != nullptr)
            feedbackModules.add (feedback);
    }

    // Buffers are numbered from 0 to highest, so a highest number of 20 gives 21 entries.
    const auto size = (size_t) highest + 1;
    valueStore.assign (size, juce::var());
    values.resize (size);
    for (size_t b = 0; b < size; ++b)
        values[b] = &valueStore[b];
    // The trailing () value-initialises every flag to false.
    present.reset (new bool[size]());
    changed.reset (new bool[size]());

    {
        const juce::ScopedLock rl (routeLock);
        for (auto* module : modules)
        {
            const auto key = xrouteKey (module->XgetModuleDefinitionName(), module->componentID);
            // For a duplicate key the first module keeps the route; the later one receives no
            // network writes.
            if (routes.contains (key))
                XLogger::Xlog (XLOG_ERROR, "XCTLProcessingDriver::XloadModules: Two logic modules answer to " + key
                                               + ". Network writes go to the first");
            else
                routes.set (key, module);
        }
    }
    for (auto* module : modules)
    {
        module->XsetClock (clock);
        // From here on, each module's requests wake this driver; xforgetModules removes the
        // listener again.
        module->XaddProcessRequestListener (this);
    }
    return true;
}

void XCTLProcessingDriver::XunloadModules()
{
    // The thread is stopped before passLock is taken. Its passes take passLock, and stopThread(-1)
    // waits without limit for them to end.
    XstopThread();
    XstopProcessing();
    const juce::ScopedLock sl (passLock);
    xforgetModules();
}

void XCTLProcessingDriver::xforgetModules()
{
    for (auto* module : modules)
        module->XremoveProcessRequestListener (this);
    {
        const juce::ScopedLock rl (routeLock);
        routes.clear();
    }
    modules.clearQuick();
    order.clearQuick();
    feedbackModules.clearQuick();
    feedbackInOrder.clear();
    values.clear();
    valueStore.clear();
    present.reset();
    changed.reset();
}

//==============================================================================
void XCTLProcessingDriver::xinitializeModules()
{
    for (auto* module : order)
    {
        module->XsetClock (clock);
        module->XinitializeProcessControl();
    }
}

void XCTLProcessingDriver::xcleanupModules()
{
    for (auto* module : order)
        module->XcleanupProcessControl();
}

void XCTLProcessingDriver::xattachLiveParameters (bool attach)
{
    for (auto* module : order)
        if (auto* io = dynamic_cast<XCTLIOModuleComponent*> (module))
        {
            std::shared_ptr<XCTLLiveParameter> parameter;
            // Without a source or a binding, the IO module gets an empty pointer even when
            // attaching, the same as when detaching.
            if (attach && liveParameterSource != nullptr && io->binding != nullptr)
                parameter = liveParameterSource->XobtainLiveParameter (*io, *io->binding);
            io->XsetLiveParameter (std::move (parameter));
        }
}

void XCTLProcessingDriver::XsetLiveParameterSource (XCTLLiveParameterSource* source)
{
    const juce::ScopedLock sl (passLock);
    liveParameterSource = source;
}

bool XCTLProcessingDriver::XstartProcessing()
{
    const juce::ScopedLock sl (passLock);
    // A second start changes nothing and still returns true.
    if (processing)
        return true;
    // values is empty only when no schematic is loaded, since a successful load sizes it to at
    // least one entry.
    if (values.empty())
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLProcessingDriver::XstartProcessing: No schematic loaded");
        return false;
    }
    // The buffers are emptied before the modules initialise, so no value survives from an earlier
    // run.
    std::fill (valueStore.begin(), valueStore.end(), juce::var());
    std::fill (present.get(), present.get() + values.size(), false);
    std::fill (changed.get(), changed.get() + values.size(), false);
    xattachLiveParameters (true);
    xinitializeModules();
    processing = true;
    // The periodic pass is due at once, and the explicit request also wakes the thread.
    nextPeriodicPass = clock->XgetMilliseconds();
    XprocessRequestHandler();
    return true;
}

void XCTLProcessingDriver::XstopProcessing()
{
    const juce::ScopedLock sl (passLock);
    if (! processing)
        return;
    // This runs under passLock, so cleanup never overlaps a pass. Afterwards, XrunPass and
    // XserviceOnce return without doing anything.
    processing = false;
    xcleanupModules();
    xattachLiveParameters (false);
}

void XCTLProcessingDriver::XreinitializeModules()
{
    const juce::ScopedLock sl (passLock);
    if (! processing)
        return;
    xcleanupModules();
    xinitializeModules();
    XprocessRequestHandler();
}

void XCTLProcessingDriver::XstartThread()
{
    // The thread object is created once and reused, so a stopped thread can be started again.
    if (thread == nullptr)
        thread = std::make_unique<PassThread> (*this);
    thread->startThread();
}

void XCTLProcessingDriver::XstopThread()
{
    if (thread == nullptr)
        return;
    thread->signalThreadShouldExit();
    // The event is signalled so that a thread waiting out the period sees the exit request at
    // once.
    wakeEvent.signal();
    thread->stopThread (-1);
}

void XCTLProcessingDriver::XsetClock (XCTLClock* newClock)
{
    const juce::ScopedLock sl (passLock);
    // Null restores the monotonic clock. Modules that are already loaded get the new clock at
    // once.
    clock = newClock != nullptr ? newClock : &XCTLClock::XgetMonotonicClock();
    for (auto* module : modules)
        module->XsetClock (clock);
}

//==============================================================================
void XCTLProcessingDriver::xclearNoBuffer()
{
    // Number 0 is no buffer: what a module writes there reaches no other module.
    valueStore[0] = juce::var();
    present[0] = false;
    changed[0] = false;
}

void XCTLProcessingDriver::xcallModule (XCTLCompilableComponent& module)
{
    // Modules append report targets as pointers and texts as strings; both arrays grow over the
    // whole pass.
    module.XprocessControlModule (values.data(), present.get(), changed.get(), (int) values.size(), reportTargets, reportTexts);
    xclearNoBuffer();
}

void XCTLProcessingDriver::XrunPass()
{
    juce::StringArray targets, texts;
    {
        const juce::ScopedLock sl (passLock);
        if (! processing)
            return;
        // The flag is cleared before the pass, so a request that arrives while the pass runs sets
        // it again and causes one more pass.
        requestPending = false;
        reportTargets.clearQuick();
        reportTexts.clearQuick();

        for (int m = 0; m < order.size(); ++m)
        {
            // Writers come before their readers in order, so a change made early in the pass is
            // already in changed when a later reader is tested by XneedToProcessModule.
            auto* module = order.getUnchecked (m);
            // Feedback modules put out their stored values in every pass.
            if (feedbackInOrder[(size_t) m] || module->XneedToProcessModule (changed.get()))
                xcallModule (*module);
        }
        for (auto* feedback : feedbackModules)
        {
            // Post-processing runs after every module, so the feedback modules take the values
            // this pass produced and put them out in the next pass.
            feedback->XpostProcessControlModule (values.data(), present.get(), changed.get(), (int) values.size(),
                                                 reportTargets, reportTexts);
            xclearNoBuffer();
        }

        // The target strings are copied while the lock is held, because reportTargets only points
        // to them.
        for (int k = 0; k < reportTargets.size(); ++k)
            targets.add (*reportTargets.getUnchecked (k));
        texts = reportTexts;
        // changed covers one pass only. present is left as it is, so a buffer keeps its value and
        // its presence into the next pass.
        std::fill (changed.get(), changed.get() + values.size(), false);
        ++passCount;
    }

    // Listeners are called outside passLock, with the copied arrays, so a listener can call back
    // into the driver without waiting for a pass.
    if (! targets.isEmpty())
        reportListeners.XcallReverse ([&] (XCTLProcessReportListener& listener) { listener.XprocessReportHandler (targets, texts); });
}

bool XCTLProcessingDriver::XserviceOnce()
{
    {
        const juce::ScopedLock sl (passLock);
        if (! processing)
            return false;
        const auto now = clock->XgetMilliseconds();
        if (! requestPending.load() && now < nextPeriodicPass)
            return false;
        // A pass of either kind restarts the period. With a 50 ms period and a periodic pass at
        // 1000, a request served at 1010 moves the next periodic pass from 1050 to 1060.
        nextPeriodicPass = now + passPeriodMs.load();
    }
    XrunPass();
    return true;
}

void XCTLProcessingDriver::XprocessRequestHandler()
{
    // No lock is taken, so modules and transport threads can call this at any time. Several
    // requests made before a pass merge into one pass.
    requestPending = true;
    wakeEvent.signal();
}

//==============================================================================
bool XCTLProcessingDriver::XwriteTarget (const juce::String& target, const juce::String& text)
{
    XDSPVelmarParameterID address;
    address.dspType = VELMAR_DSP_TYPE_ORVANE;
    // Only a target in its exact form, as the modules make them, is routed.
    const bool decoded = address.XdecodeParameterFromControlString (target) && address.processType == ORVANE_PROCESS_CTL
                      && address.controlString == target;
    XCTLCompilableComponent* module = nullptr;
    if (decoded)
    {
        const juce::ScopedLock rl (routeLock);
        // HashMap's operator[] gives null for an unknown key, which leads to the error below.
        module = routes[xrouteKey (address.moduleDefinitionName, address.modulePermID)];
    }
    if (module == nullptr)
    {
        // The target is cut to 128 characters in the log.
        XLogger::Xlog (XLOG_ERROR, "XCTLProcessingDriver::XwriteTarget: No logic module for target " + target.substring (0, 128));
        return false;
    }
    // The module applies the bytes under its own lock. The pass request follows even when the
    // module ignores the parameter.
    module->XupdateModuleParamFromNetwork (address.description.channel, address.description.aux, address.description.param, text);
    XprocessRequestHandler();
    return true;
}

void XCTLProcessingDriver::XaddReportListener (XCTLProcessReportListener* listener)
{
    reportListeners.Xadd (listener);
}

void XCTLProcessingDriver::XremoveReportListener (XCTLProcessReportListener* listener)
{
    reportListeners.Xremove (listener);
}

juce::var XCTLProcessingDriver::XgetBufferValue (int buffer) const
{
    const juce::ScopedLock sl (passLock);
    // Out-of-range numbers, including any number before a load, give an empty var.
    return (buffer >= 0 && (size_t) buffer < values.size()) ? valueStore[(size_t) buffer] : juce::var();
}

bool XCTLProcessingDriver::XisBufferPresent (int buffer) const
{
    const juce::ScopedLock sl (passLock);
    return buffer >= 0 && (size_t) buffer < values.size() && present[(size_t) buffer];
}
