/*
 * Runs proxy commands on worker threads: a caller takes a processor from XgetProcessor and fills
 * and starts it with XstartCommand; its run carries out the main command and then the following
 * steps before it lets go of the proxy. The pool keeps busy and idle lists under one lock, and
 * each network tick moves finished processors to idle and ages the idle ones. Creation is
 * double-checked against a separate creation lock, and shut-down sets a flag that stops hand-outs
 * before it waits for the commands still running.
 */
#include "live/XProxyProcessorPool.h"
#include "foundation/XAssertionHook.h"
#include "foundation/XLogger.h"
#include "network/XNetworkTimerManager.h"

std::atomic<XProxyProcessorPool*> XProxyProcessorPool::C_Singleton { nullptr };

namespace
{
    juce::CriticalSection C_poolCreateLock;
}

// ---- Processor ----

XProxyProcessor::XProxyProcessor()
    : juce::Thread ("Proxy_Processor")
{
}

XProxyProcessor::~XProxyProcessor()
{
    // Waits up to ten seconds for run to return before the thread object goes away.
    stopThread (10000);
}

bool XProxyProcessor::XstartCommand (XBaseProxy* target, XProxyCommandType newCommand, int newCount, const juce::var* newArguments,
                                     const juce::Array<XBaseProxy::XCommandStep>& following)
{
    // Set again before the thread starts, so that a tick between here and run cannot take the
    // processor for finished.
    busy = true;
    proxy = target;
    command = newCommand;
    count = newCount;
    followingSteps = following;
    // At most C_maxCommandArguments values are copied; a larger count drops the rest, and run then
    // skips the main command.
    if (newArguments != nullptr)
        for (int n = 0; n < juce::jmin (newCount, XBaseProxy::C_maxCommandArguments); ++n)
            arguments[n] = newArguments[n];
    if (startThread())
        return true;
    XLogger::Xlog (XLOG_ERROR, "XProxyProcessor->XstartCommand: Cannot start processor thread");
    proxy = nullptr;
    followingSteps.clear();
    busy = false;
    return false;
}

void XProxyProcessor::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    busy = true;
    if (proxy != nullptr)
    {
        proxy->XpreppareProxyObjectForAsyncProcessing();
        // A count outside 0 to C_maxCommandArguments logs and skips only the main command; the
        // following steps below still run.
        if (count >= 0 && count <= XBaseProxy::C_maxCommandArguments)
            proxy->XperformRemoteCommandWithArguments (command, count, arguments);
        else
            XLogger::Xlog (XLOG_ERROR, "XProxyProcessor->run: Invalid number of argument :" + juce::String (count)
                                           + " Operation Skipped");
        for (const auto& step : followingSteps)
            proxy->XperformRemoteCommandWithArguments (step.command, step.arguments.size(), step.arguments.begin());
        followingSteps.clear();
        proxy->XfinishProxyObjectForAsyncProcessing();
        // The command's hold ends here; a last release deletes the proxy on the message thread.
        proxy = nullptr;
    }
    // Cleared last, after the proxy is let go; the tick also waits for the thread to end before it
    // reuses the processor.
    busy = false;
}

// ---- Pool ----

XProxyProcessorPool* XProxyProcessorPool::XgetInstance()
{
    if (auto* pool = C_Singleton.load())
        return pool;
    XProxyProcessorPool* created = nullptr;
    {
        const juce::ScopedLock sl (C_poolCreateLock);
        // Checked again under the lock: another thread may have made the pool between the first
        // load and here.
        if (auto* pool = C_Singleton.load())
            return pool;
        created = new XProxyProcessorPool();
        C_Singleton = created;
    }
    // Registered outside the creation lock: the tick holds its own lock while it calls
    // listeners, which may ask for the pool.
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (created);
    return created;
}

void XProxyProcessorPool::XshutdownInstance()
{
    XProxyProcessorPool* pool = nullptr;
    {
        const juce::ScopedLock sl (C_poolCreateLock);
        pool = C_Singleton.load();
    }
    if (pool == nullptr)
        return;
    // Shut down while the pointer is still set, so that callers still holding the pool get null
    // from XgetProcessor rather than a new processor.
    pool->xshutDown();
    {
        const juce::ScopedLock sl (C_poolCreateLock);
        C_Singleton = nullptr;
    }
    // The destructor runs xshutDown a second time; every busy processor has already finished by
    // then, so its wait loop ends at once.
    delete pool;
}

XProxyProcessorPool::XProxyProcessorPool() = default;

XProxyProcessorPool::~XProxyProcessorPool()
{
    xshutDown();
    const juce::ScopedLock sl (lock);
    idleList.clear();
    busyList.clear();
}

void XProxyProcessorPool::xshutDown()
{
    XNetworkTimerManager::XremoveFromExistingInstance (this);
    std::vector<XProxyProcessor*> running;
    {
        const juce::ScopedLock sl (lock);
        shuttingDown = true;
        for (auto& processor : busyList)
            running.push_back (processor.get());
    }
    // No processor is handed out any more, so the list is complete; wait without the lock,
    // also for one handed out just before whose caller has not started it yet.
    for (auto* processor : running)
        while (processor->busy.load() || processor->isThreadRunning())
        {
            // waitForThreadToExit returns at once when no thread runs, so the 1 ms sleep keeps the
            // loop from spinning while the busy flag is still set.
            processor->waitForThreadToExit (C_tickMs);
            juce::Thread::sleep (1);
        }
}

XProxyProcessor* XProxyProcessorPool::XgetProcessor()
{
    const juce::ScopedLock sl (lock);
    if (shuttingDown)
        return nullptr;
    std::unique_ptr<XProxyProcessor> processor;
    // The pool sets no upper limit: every request that finds no idle processor makes a new thread
    // object.
    if (idleList.empty())
    {
        processor = std::make_unique<XProxyProcessor>();
    }
    else
    {
        // The front of the idle list is handed out, which is the order XgetIdleProcessors reports.
        processor = std::move (idleList.front());
        idleList.erase (idleList.begin());
    }
    // Marked busy under the lock before it is returned, so that a tick cannot move it back to idle
    // before the caller starts it.
    processor->busy = true;
    processor->idleBudget = C_idleBudgetMs;
    busyList.push_back (std::move (processor));
    return busyList.back().get();
}

void XProxyProcessorPool::XtimerCallback()
{
    const juce::ScopedLock sl (lock);
    if (shuttingDown)
        return;

    // Finished and with its thread ended: a thread still winding down would drop a new start.
    std::vector<std::unique_ptr<XProxyProcessor>> finished;
    for (auto it = busyList.begin(); it != busyList.end();)
    {
        if (! (*it)->busy.load() && ! (*it)->isThreadRunning())
        {
            finished.push_back (std::move (*it));
            it = busyList.erase (it);
        }
        else
        {
            ++it;
        }
    }

    // Each tick takes 1000 ms from a budget of 30000, so a processor left idle is erased, and with
    // it its thread object, on its 30th tick.
    for (auto it = idleList.begin(); it != idleList.end();)
    {
        (*it)->idleBudget -= C_tickMs;
        if ((*it)->idleBudget <= 0)
            it = idleList.erase (it);
        else
            ++it;
    }

    // Added only after the ageing above, so newly finished processors begin with a full budget.
    for (auto& processor : finished)
    {
        processor->idleBudget = C_idleBudgetMs;
        idleList.push_back (std::move (processor));
    }
}

int XProxyProcessorPool::XgetNumBusyProcessors() const
{
    const juce::ScopedLock sl (lock);
    return (int) busyList.size();
}

int XProxyProcessorPool::XgetNumIdleProcessors() const
{
    const juce::ScopedLock sl (lock);
    return (int) idleList.size();
}

// The pointers stay owned by the pool; a later tick may delete any of them.
juce::Array<XProxyProcessor*> XProxyProcessorPool::XgetIdleProcessors() const
{
    const juce::ScopedLock sl (lock);
    juce::Array<XProxyProcessor*> idle;
    for (auto& processor : idleList)
        idle.add (processor.get());
    return idle;
}
