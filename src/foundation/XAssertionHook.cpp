/*
 * Routes failed assertions to a handler kept in an atomic, so any thread may report while another
 * swaps it. Xreport counts every call, then calls the handler unless this thread is already inside
 * one. XlogFailure is both the starting handler and the one that XsetHandler(nullptr) puts back.
 */
#include "foundation/XAssertionHook.h"
#include <atomic>
#include <cstdio>
#include "foundation/XLogger.h"

namespace
{
    std::atomic<XAssertionHook::Handler> currentHandler { &XAssertionHook::XlogFailure };
    std::atomic<int> reportCount { 0 };
    // Set while this thread reports: an assertion inside a handler does not call it again.
    thread_local bool reporting = false;
}

void XAssertionHook::Xreport (const char* file, int line) noexcept
{
    // Counted before the guard, so an assertion raised inside a handler still shows in
    // XgetReportCount.
    ++reportCount;
    if (reporting)
        return;
    reporting = true;
    currentHandler.load() (file != nullptr ? file : "?", line);
    reporting = false;
}

XAssertionHook::Handler XAssertionHook::XsetHandler (Handler handler) noexcept
{
    return currentHandler.exchange (handler != nullptr ? handler : &XAssertionHook::XlogFailure);
}

XAssertionHook::Handler XAssertionHook::XgetHandler() noexcept
{
    return currentHandler.load();
}

void XAssertionHook::XlogFailure (const char* file, int line)
{
    std::fprintf (stderr, "JUCE Assertion failure in %s:%d\n", file, line);
    juce::String text ("XAssertionHook->Xreport: assertion failure in ");
    text << juce::String (juce::CharPointer_UTF8 (file)) << ":" << line;
    XLogger::Xlog (XLOG_ERROR, text);
}

int XAssertionHook::XgetReportCount() noexcept
{
    return reportCount.load();
}
