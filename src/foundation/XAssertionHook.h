#pragma once
// Where the framework's failed assertions go. This header is included ahead of every source
// (the build force-includes it), so that the framework's own sources report through it too;
// it therefore includes nothing of the framework.

// Receives each failed assertion: the source file and line of the check.
class XAssertionHook
{
public:
    using Handler = void (*) (const char* file, int line);

    // Reports one failed assertion to the handler in use. Safe from any thread; a report made
    // while the same thread is already reporting only counts.
    static void Xreport (const char* file, int line) noexcept;
    // Installs a handler; null puts the default back. Returns the handler it replaces.
    static Handler XsetHandler (Handler handler) noexcept;
    // The handler in use.
    static Handler XgetHandler() noexcept;
    // The handler of the running program: logs the failure and writes it to stderr.
    static void XlogFailure (const char* file, int line);
    // Failed assertions reported since the start of the process.
    static int XgetReportCount() noexcept;
};

// Debug builds (and builds that log assertions) route the framework's assertion log to the
// hook; a release build keeps its assertions off.
#if defined (_DEBUG) || (defined (JUCE_LOG_ASSERTIONS) && JUCE_LOG_ASSERTIONS)
 #define JUCE_LOG_CURRENT_ASSERTION ::XAssertionHook::Xreport (__FILE__, __LINE__);
#endif

// For code that must not run on the message thread (workers' loops and their commands).
#define X_ASSERT_NOT_MESSAGE_THREAD \
    jassert (! juce::MessageManager::existsAndIsCurrentThread());
