#include "core/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cmath>
#include <thread>

namespace timing {
namespace {
std::atomic<double> currentScale{1.0};
} // namespace

void setScale(double scale)
{
    currentScale = scale;
}

double scale()
{
    return currentScale;
}

int scaled(int ms)
{
    if (ms <= 0)
        return 0;
    return std::max(1, int(std::lround(ms * currentScale.load())));
}

} // namespace timing

namespace {
// How often a wait wakes up to look at its condition when no event arrives.
constexpr int kWakeMs = 10;

int gActiveWaits = 0;

// Counts the waits and yields under way while it lives.
class WaitScope {
public:
    WaitScope() { ++gActiveWaits; }
    ~WaitScope() { --gActiveWaits; }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
};

// Processes events until done() holds or `boundMs` (already scaled) has passed. The wake-up
// that looks at done() without an event is set no later than the end of the wait, so the
// wait ends on time instead of at the next wake-up after it.
bool waitAtMost(const std::function<bool()>& done, std::int64_t boundMs)
{
    const QDeadlineTimer deadline(boundMs, Qt::PreciseTimer);
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    QEventLoop loop;
    WaitScope scope;
    while (!done() && !deadline.hasExpired()) {
        if (!wake.isActive()) {
            const std::int64_t leftMs = (deadline.remainingTimeNSecs() + 999'999) / 1'000'000;
            wake.start(int(std::clamp<std::int64_t>(leftMs, 1, kWakeMs)));
        }
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

} // namespace

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    return waitAtMost(done, timing::scaled(timeoutMs));
}

namespace {

// A pause runs the event loop but for its last milliseconds: the loop's timers count whole
// milliseconds and wake late by up to one more, and a sleep by a tenth of one, which a run of
// hundreds of mandated pauses adds up. It sleeps them, and spins the last fraction. It ends
// early once done() holds; what comes in the slept milliseconds waits for the caller's look.
// The loop's share is counted back from the pause's end, so that what the first yield ran (a
// window's drawing) is taken out of the pause instead of added to it.
bool pauseFor(std::chrono::nanoseconds length, const std::function<bool()>& done)
{
    constexpr std::chrono::milliseconds kSlept{2};
    constexpr std::chrono::microseconds kSpun{200};
    const QDeadlineTimer end(length, Qt::PreciseTimer);
    yieldOnce();
    if (done())
        return true;
    const auto loopedMs = std::chrono::duration_cast<std::chrono::milliseconds>(end.remainingTimeAsDuration() - kSlept);
    if (loopedMs.count() > 0 && waitAtMost(done, loopedMs.count()))
        return true;
    if (const std::chrono::nanoseconds left = end.remainingTimeAsDuration(); left > kSpun)
        std::this_thread::sleep_for(left - kSpun);
    while (!end.hasExpired())
        std::this_thread::yield();
    return done();
}

bool never()
{
    return false;
}

} // namespace

void pause(int ms)
{
    pauseFor(std::chrono::milliseconds(timing::scaled(ms)), never);
}

namespace {

std::chrono::nanoseconds leftSince(const QElapsedTimer& since, int ms)
{
    const std::chrono::nanoseconds passed(since.isValid() ? since.nsecsElapsed() : 0);
    return std::max(std::chrono::nanoseconds(0), std::chrono::milliseconds(timing::scaled(ms)) - passed);
}

} // namespace

void pauseSince(const QElapsedTimer& since, int ms)
{
    pauseFor(leftSince(since, ms), never);
}

bool pauseUnless(const std::function<bool()>& done, int ms, const QElapsedTimer& since)
{
    return pauseFor(leftSince(since, ms), done);
}

void yieldOnce()
{
    WaitScope scope;
    QCoreApplication::processEvents();
}

bool atTopOfEventLoop()
{
    // The program's own loop is level 1; tests that drive events themselves run at level 0.
    return gActiveWaits == 0 && QThread::currentThread()->loopLevel() <= 1;
}

Timer::Timer()
{
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (onTimeout_)
            onTimeout_();
    });
}

void Timer::setInterval(int ms)
{
    intervalMs_ = ms;
    if (enabled_)
        restart();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        restart();
    else
        timer_.stop();
}

void Timer::setOnTimeout(std::function<void()> onTimeout)
{
    onTimeout_ = std::move(onTimeout);
}

void Timer::restart()
{
    if (intervalMs_ > 0)
        timer_.start(timing::scaled(intervalMs_));
    else
        timer_.stop();
}
