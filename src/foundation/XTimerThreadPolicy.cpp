#include "foundation/XTimerThreadPolicy.h"
#include "foundation/XLogger.h"
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sched.h>
#include <string>

bool XTimerThreadPolicy::XrunAsBatch()
{
    auto* tasks = ::opendir ("/proc/self/task");
    if (tasks == nullptr)
        return false;
    bool changed = false;
    while (auto* entry = ::readdir (tasks))
    {
        const int tid = std::atoi (entry->d_name);
        if (tid <= 0)
            continue;
        std::ifstream comm (std::string ("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (! std::getline (comm, name) || name != C_threadName)
            continue;
        const sched_param parameters {};
        changed = ::sched_setscheduler (tid, SCHED_BATCH, &parameters) == 0;
        if (! changed)
            XLogger::Xlog (XLOG_WARNING, "XTimerThreadPolicy->XrunAsBatch: the timer thread keeps its scheduling");
        break;
    }
    ::closedir (tasks);
    return changed;
}
