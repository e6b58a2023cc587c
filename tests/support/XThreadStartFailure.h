#pragma once
#include <pthread.h>
#include <cstddef>

// While alive, a thread started without a stack size of its own cannot start, as when the
// system has no room left for another thread: the default stack is larger than any address
// space. Threads started before keep running.
class XThreadStartFailure
{
public:
    XThreadStartFailure()
    {
        saved = pthread_getattr_default_np (&previous) == 0;
        pthread_attr_t huge;
        pthread_attr_init (&huge);
        pthread_attr_setstacksize (&huge, (size_t) 1 << 62);
        active = saved && pthread_setattr_default_np (&huge) == 0;
        pthread_attr_destroy (&huge);
    }

    ~XThreadStartFailure()
    {
        if (! saved)
            return;
        pthread_setattr_default_np (&previous);
        pthread_attr_destroy (&previous);
    }

    XThreadStartFailure (const XThreadStartFailure&) = delete;
    XThreadStartFailure& operator= (const XThreadStartFailure&) = delete;

    // Thread starts fail from now on.
    bool active = false;

private:
    pthread_attr_t previous;
    bool saved = false;
};
