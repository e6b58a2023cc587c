/*
 * Moves a thread to Linux's SCHED_BATCH policy through sched_setscheduler: either the calling
 * thread (tid 0), or the one thread of this process whose /proc comm name equals C_threadName.
 */
#include "foundation/XTimerThreadPolicy.h"
#include "foundation/XLogger.h"
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sched.h>
#include <string>

namespace
{
    bool runAsBatch (int tid)
    {
        // SCHED_BATCH requires static priority 0, which the zero-initialised parameters give.
        const sched_param parameters {};
        return ::sched_setscheduler (tid, SCHED_BATCH, &parameters) == 0;
    }
}

bool XTimerThreadPolicy::XrunCallingThreadAsBatch()
{
    return runAsBatch (0);
}

bool XTimerThreadPolicy::XrunAsBatch()
{
    auto* tasks = ::opendir ("/proc/self/task");
    if (tasks == nullptr)
        return false;
    bool changed = false;
    while (auto* entry = ::readdir (tasks))
    {
        // Non-numeric entries such as "." and ".." give 0 and are skipped.
        const int tid = std::atoi (entry->d_name);
        if (tid <= 0)
            continue;
        std::ifstream comm (std::string ("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (! std::getline (comm, name) || name != C_threadName)
            continue;
        changed = runAsBatch (tid);
        if (! changed)
            XLogger::Xlog (XLOG_WARNING, "XTimerThreadPolicy->XrunAsBatch: the timer thread keeps its scheduling");
        // Only the first match is changed. When no thread has the name, the result is false.
        break;
    }
    ::closedir (tasks);
    return changed;
}
