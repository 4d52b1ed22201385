#include "core/background_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

int niceOf(pid_t thread)
{
    return getpriority(PRIO_PROCESS, id_t(thread));
}

}  // namespace

// Lowering the whole process would hold up the main thread behind every other program.
TEST(BackgroundThread, RunsBelowTheMainThreadWhichKeepsItsPriority)
{
    const int mainBefore = niceOf(gettid());
    int background = 0;
    int mainSeenFromThread = 0;
    std::thread reader([&, mainThread = gettid()] {
        RunThisThreadInTheBackground();
        background = niceOf(gettid());
        mainSeenFromThread = niceOf(mainThread);
    });
    reader.join();
    EXPECT_GT(background, mainBefore);
    EXPECT_EQ(mainSeenFromThread, mainBefore);
    EXPECT_EQ(niceOf(gettid()), mainBefore);
}
