#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XNetworkTimerListener.h"
#include "live/XBaseProxy.h"
#include <atomic>
#include <memory>
#include <vector>

// A worker thread that carries out one proxy command each time it is started. It holds the
// proxy from hand-over until the command has finished.
class XProxyProcessor : public juce::Thread
{
public:
    XProxyProcessor();
    ~XProxyProcessor() override;

    // Fills the command record (the proxy, the command, copies of the first count arguments,
    // the commands to carry out after it in order) and starts the thread. False when the thread
    // could not be started; the processor is then finished and the proxy released.
    bool XstartCommand (XBaseProxy* proxy, XProxyCommandType command, int count, const juce::var* arguments,
                        const juce::Array<XBaseProxy::XCommandStep>& following = {});

    void run() override;

    bool XisBusy() const { return busy.load(); }
    XProxyCommandType XgetCommand() const { return command; }
    int XgetArgumentCount() const { return count; }

private:
    friend class XProxyProcessorPool;

    XBaseProxy::Ptr proxy;
    XProxyCommandType command = (XProxyCommandType) 0;
    int count = 0;
    juce::var arguments[XBaseProxy::C_maxCommandArguments];
    juce::Array<XBaseProxy::XCommandStep> followingSteps;
    // Milliseconds an idle processor is kept; only touched under the pool's lock.
    int idleBudget = 0;
    std::atomic<bool> busy { false };

    JUCE_DECLARE_NON_COPYABLE (XProxyProcessor)
};

// The process-wide pool of proxy processors. A request that finds no idle processor gets a
// new one, so every command in flight has its own thread. A finished processor goes back to
// the idle list at the next network tick once its thread has ended, and is deleted after 30
// ticks without a new command.
class XProxyProcessorPool : public XNetworkTimerListener
{
public:
    // The pool, made once on first use (registered with the network timer when that exists).
    static XProxyProcessorPool* XgetInstance();
    // Application shut-down: hands out nothing more, waits for every running command without
    // holding its lock, then deletes the processors and the pool. Call once the services and
    // other threads that ask for processors have stopped.
    static void XshutdownInstance();

    // A processor for the caller to fill and start; null while shutting down.
    XProxyProcessor* XgetProcessor();
    // Moves finished processors to the idle list, deletes those idle for 30 ticks.
    void XtimerCallback() override;

    int XgetNumBusyProcessors() const;
    int XgetNumIdleProcessors() const;
    // The idle processors, first to be handed out first.
    juce::Array<XProxyProcessor*> XgetIdleProcessors() const;

    static constexpr int C_idleBudgetMs = 30000;
    static constexpr int C_tickMs = 1000;

    static std::atomic<XProxyProcessorPool*> C_Singleton;

private:
    XProxyProcessorPool();
    ~XProxyProcessorPool() override;
    void xshutDown();

    mutable juce::CriticalSection lock;
    std::vector<std::unique_ptr<XProxyProcessor>> busyList;
    std::vector<std::unique_ptr<XProxyProcessor>> idleList;
    std::atomic<bool> shuttingDown { false };

    JUCE_DECLARE_NON_COPYABLE (XProxyProcessorPool)
};
