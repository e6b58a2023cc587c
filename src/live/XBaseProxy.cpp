/*
 * Carries out the shared plumbing of every proxy. Each XprocessRemoteCommand overload packs its
 * arguments into an array, then either dispatches them at once through
 * XperformRemoteCommandWithArguments to the kind's XperformRemoteCommand overload, or hands them
 * to a worker from XProxyProcessorPool. XqueueCommandsInOrder uses the same hand-over for a chain
 * of steps. The base XperformRemoteCommand overloads know no command and only log a refusal, so
 * each proxy kind overrides the ones it serves. Reference counting is done by hand in an atomic,
 * and the final release routes destruction to the message thread.
 */
#include "live/XBaseProxy.h"
#include "live/XProxyProcessorPool.h"
#include "foundation/XLogger.h"
#include <memory>

namespace
{
    // Maps 0 to 25 onto 'a' to 'z' and 26 upward onto 'A' onward; index 30 gives 'A' + 4 = 'E',
    // and the last table index, 39, gives 'N'.
    juce::String xactionTextOf (int index)
    {
        const char c = index < 26 ? (char) ('a' + index) : (char) ('A' + (index - 26));
        return juce::String::charToString ((juce::juce_wchar) c);
    }
}

// Filled at static initialisation with one call per index from 0 to 39, so a text's position in
// the table is the index that produced it.
const juce::String XBaseProxy::C_actionText[C_numActionTexts] =
{
    xactionTextOf (0), xactionTextOf (1), xactionTextOf (2), xactionTextOf (3), xactionTextOf (4),
    xactionTextOf (5), xactionTextOf (6), xactionTextOf (7), xactionTextOf (8), xactionTextOf (9),
    xactionTextOf (10), xactionTextOf (11), xactionTextOf (12), xactionTextOf (13), xactionTextOf (14),
    xactionTextOf (15), xactionTextOf (16), xactionTextOf (17), xactionTextOf (18), xactionTextOf (19),
    xactionTextOf (20), xactionTextOf (21), xactionTextOf (22), xactionTextOf (23), xactionTextOf (24),
    xactionTextOf (25), xactionTextOf (26), xactionTextOf (27), xactionTextOf (28), xactionTextOf (29),
    xactionTextOf (30), xactionTextOf (31), xactionTextOf (32), xactionTextOf (33), xactionTextOf (34),
    xactionTextOf (35), xactionTextOf (36), xactionTextOf (37), xactionTextOf (38), xactionTextOf (39)
};

XBaseProxy::XBaseProxy() = default;

XBaseProxy::~XBaseProxy() = default;

void XBaseProxy::XobjectInitialize()
{
    // Cleared before the object's own initialisation, so a following XsetProxyOnlineStatus (true)
    // reports a change.
    onlineStatus = false;
    XBaseObject::XobjectInitialize();
}

void XBaseProxy::XobjectClone (XBaseObject*, bool)
{
    // Nothing is copied into the target, and the caller gets no failure result, only the log line.
    XLogger::Xlog (XLOG_ERROR, "XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!");
}

bool XBaseProxy::XsetProxyOnlineStatus (bool online)
{
    // exchange stores the new flag and returns the old one in one atomic step, so of two threads
    // setting the same value only one sees a change. From false, setting true returns true, and
    // setting true again returns false.
    return onlineStatus.exchange (online) != online;
}

bool XBaseProxy::decReferenceCountWithoutDeleting() noexcept
{
    jassert (referenceCount.load() > 0);
    // The atomic pre-decrement gives each caller a distinct result, so exactly one releaser sees
    // zero and deletes.
    if (--referenceCount == 0)
        xdeleteOnMessageThread();
    // Always false, so a ReferenceCountedObjectPtr dropping the last reference never deletes the
    // proxy itself.
    return false;
}

void XBaseProxy::xdeleteOnMessageThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    // With no message manager there is no thread to post to, and on the message thread the
    // deletion already runs where it must, so both cases delete at once.
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        delete this;
        return;
    }
    // The message owns the proxy: delivered, it deletes it on the message thread; when it
    // cannot be posted (the loop is gone) it deletes it here. The holder moves into the message,
    // so that no copy is left on this thread to outlive a message delivered meanwhile.
    std::shared_ptr<XBaseProxy> holder (this);
    juce::MessageManager::callAsync ([owner = std::move (holder)] {});
}

// ---- Commands ----

bool XBaseProxy::xqueueCommand (XProxyCommandType command, int count, const juce::var* arguments,
                                const juce::Array<XCommandStep>& following)
{
    // A missing pool and a pool that yields no processor end alike: logged, false, nothing queued.
    auto* pool = XProxyProcessorPool::XgetInstance();
    auto* processor = pool != nullptr ? pool->XgetProcessor() : nullptr;
    if (processor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!");
        return false;
    }
    // False when the worker's thread could not start: the command is dropped (logged there).
    return processor->XstartCommand (this, command, count, arguments, following);
}

bool XBaseProxy::XqueueCommandsInOrder (const juce::Array<XCommandStep>& steps)
{
    // Every step is checked before anything is queued, so one step with more than eight arguments
    // stops the whole sequence.
    for (const auto& step : steps)
        if (step.arguments.size() > C_maxCommandArguments)
        {
            XLogger::Xlog (XLOG_ERROR, "XBaseProxy->XqueueCommandsInOrder: Invalid number of argument :" + juce::String (step.arguments.size()));
            return false;
        }
    // An empty sequence succeeds with nothing queued.
    if (steps.isEmpty())
        return true;
    // The first step becomes the command and the rest are copied as its following list. For steps
    // [A with 2 arguments, B with none] this calls xqueueCommand (A, 2, A's arguments, [B]).
    const auto& first = steps.getReference (0);
    juce::Array<XCommandStep> following (steps);
    following.remove (0);
    return xqueueCommand (first.command, first.arguments.size(), first.arguments.begin(), following);
}

bool XBaseProxy::xprocess (XProxyProcessingMode mode, XProxyCommandType command, int count, const juce::var* arguments)
{
    // Immediate mode returns the command's own result; pooled mode returns only whether a worker
    // took the command, not how it later ended.
    if (mode == XPROXY_MODE_IMMEDIATE)
        return XperformRemoteCommandWithArguments (command, count, arguments);
    if (mode == XPROXY_MODE_POOLED)
        return xqueueCommand (command, count, arguments);
    XLogger::Xlog (XLOG_ERROR, "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!");
    return false;
}

bool XBaseProxy::XperformRemoteCommandWithArguments (XProxyCommandType command, int count, const juce::var* a)
{
    // Virtual dispatch reaches the proxy kind's override. Only the first count entries of a are
    // read, and a count below 0 or above 8 returns false without a log line.
    switch (count)
    {
        case 0: return XperformRemoteCommand (command);
        case 1: return XperformRemoteCommand (command, a[0]);
        case 2: return XperformRemoteCommand (command, a[0], a[1]);
        case 3: return XperformRemoteCommand (command, a[0], a[1], a[2]);
        case 4: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3]);
        case 5: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4]);
        case 6: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5]);
        case 7: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        case 8: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        default: break;
    }
    return false;
}

bool XBaseProxy::xrefuse (int count, XProxyCommandType command)
{
    // The log names the argument count and the command number, which shows which overload received
    // a command it does not know.
    XLogger::Xlog (XLOG_ERROR, "XBaseProxy->XperformRemoteCommand: unknown command with " + juce::String (count)
                                   + " argument :" + juce::String ((int) command));
    return false;
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c)
{
    // Each overload copies its arguments in order into a local array and passes its length as
    // count. This zero-argument form passes a null pointer, which the immediate path never reads
    // for a count of 0.
    return xprocess (m, c, 0, nullptr);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1)
{
    const juce::var a[] = { a1 };
    return xprocess (m, c, 1, a);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2)
{
    const juce::var a[] = { a1, a2 };
    return xprocess (m, c, 2, a);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3)
{
    const juce::var a[] = { a1, a2, a3 };
    return xprocess (m, c, 3, a);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4)
{
    const juce::var a[] = { a1, a2, a3, a4 };
    return xprocess (m, c, 4, a);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4, juce::var a5)
{
    const juce::var a[] = { a1, a2, a3, a4, a5 };
    return xprocess (m, c, 5, a);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4, juce::var a5, juce::var a6)
{
    const juce::var a[] = { a1, a2, a3, a4, a5, a6 };
    return xprocess (m, c, 6, a);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4, juce::var a5, juce::var a6, juce::var a7)
{
    const juce::var a[] = { a1, a2, a3, a4, a5, a6, a7 };
    return xprocess (m, c, 7, a);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4, juce::var a5, juce::var a6, juce::var a7, juce::var a8)
{
    const juce::var a[] = { a1, a2, a3, a4, a5, a6, a7, a8 };
    return xprocess (m, c, 8, a);
}

// Each base overload refuses through xrefuse with its own argument count and returns false.
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c) { return xrefuse (0, c); }
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var) { return xrefuse (1, c); }
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var) { return xrefuse (2, c); }
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var) { return xrefuse (3, c); }
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var) { return xrefuse (4, c); }
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var, juce::var)
{
    return xrefuse (5, c);
}
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var, juce::var, juce::var)
{
    return xrefuse (6, c);
}
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var, juce::var, juce::var,
                                        juce::var)
{
    return xrefuse (7, c);
}
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var, juce::var, juce::var,
                                        juce::var, juce::var)
{
    return xrefuse (8, c);
}
