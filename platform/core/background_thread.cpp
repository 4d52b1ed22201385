#include "core/background_thread.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int kBackgroundNice = 5;
}

void RunThisThreadInTheBackground()
{
    // On Linux the nice value belongs to the thread named by its id, not to the process.
    setpriority(PRIO_PROCESS, id_t(gettid()), kBackgroundNice);
}
