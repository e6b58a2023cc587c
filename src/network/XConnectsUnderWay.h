#pragma once
#include "foundation/XJuceHeaders.h"
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

// What one client does at each step of XConnectsUnderWay::XfindOrConnect. "Locked" steps run
// under the client's lock; the others run with no lock of the client held.
template <typename Connection>
struct XConnectSteps
{
    // Locked: the connection made ready for the caller, or null when it may not be used.
    std::function<Connection* (Connection&)> handOut;
    // Locked, none in the table: false refuses the caller (the key barred, a connection not wanted).
    std::function<bool()> mayConnect;
    // Locked, the key claimed: a new connection, not yet connected.
    std::function<std::unique_ptr<Connection>()> make;
    // Unlocked: connects the new connection; true when it is connected.
    std::function<bool (Connection&)> connect;
    // Locked, optional: the new connection has just been put in the table.
    std::function<void (Connection&)> kept;
    // Locked: the connect failed.
    std::function<void()> onFailure;
    // Unlocked: a connection not kept (its connect failed, or the client stopped meanwhile).
    std::function<void (std::unique_ptr<Connection>, bool connected)> discard;
};

// The keys a client is connecting outside its lock: one connect per key at a time. A caller
// that finds its key taken waits for that connect to end (no lock of the client held), then
// looks for the connection again.
class XConnectsUnderWay
{
public:
    XConnectsUnderWay() = default;

    // Takes the key for a connect; false when a connect for it is already under way.
    bool XtryBegin (const juce::String& key);
    // Gives the key back and wakes whoever waits for it.
    void Xend (const juce::String& key);
    // Waits until no connect is under way for the key (for any key when it is empty).
    void XwaitFor (const juce::String& key);
    int XgetCount() const;

    // The connection for the key in the client's table, handed out; when there is none, one is
    // made and connected outside clientLock, or the connect under way for the key is waited
    // for. Null when the client does not run, the caller is refused, or the connect failed.
    // `running` and the table are read under clientLock.
    template <typename Table, typename Connection = typename Table::mapped_type::element_type>
    Connection* XfindOrConnect (juce::CriticalSection& clientLock, const bool& running, Table& table, const juce::String& key,
                                const XConnectSteps<Connection>& steps);

private:
    mutable std::mutex mutex;
    std::condition_variable ended;
    std::set<juce::String> keys;

    JUCE_DECLARE_NON_COPYABLE (XConnectsUnderWay)
};

template <typename Table, typename Connection>
Connection* XConnectsUnderWay::XfindOrConnect (juce::CriticalSection& clientLock, const bool& running, Table& table,
                                               const juce::String& key, const XConnectSteps<Connection>& steps)
{
    jassert (steps.handOut && steps.mayConnect && steps.make && steps.connect && steps.onFailure && steps.discard);
    std::unique_ptr<Connection> fresh;
    while (fresh == nullptr)
    {
        {
            const juce::ScopedLock sl (clientLock);
            if (! running)
                return nullptr;
            if (const auto found = table.find (key); found != table.end())
                return steps.handOut (*found->second);
            if (! steps.mayConnect())
                return nullptr;
            if (XtryBegin (key))
                fresh = steps.make();
        }
        // Another caller is connecting for the same key: its result decides.
        if (fresh == nullptr)
            XwaitFor (key);
    }

    // Connected without the client lock: the tick, a stop and the callers of other keys go on
    // meanwhile.
    const bool connected = steps.connect (*fresh);
    Connection* result = nullptr;
    {
        const juce::ScopedLock sl (clientLock);
        if (! connected)
        {
            steps.onFailure();
        }
        else if (running)
        {
            auto& connection = *fresh;
            table[key] = std::move (fresh);
            if (steps.kept)
                steps.kept (connection);
            result = steps.handOut (connection);
        }
        // Given back under the lock: a caller woken by it finds the connection or the bar.
        Xend (key);
    }
    if (fresh != nullptr)
        steps.discard (std::move (fresh), connected);
    return result;
}
