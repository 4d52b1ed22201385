#include "core/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>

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
} // namespace

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const int bound = timing::scaled(timeoutMs);
    QDeadlineTimer deadline(bound, Qt::PreciseTimer);
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(std::clamp(bound, 1, kWakeMs));
    QEventLoop loop;
    WaitScope scope;
    while (!done() && !deadline.hasExpired())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

void pause(int ms)
{
    yieldOnce();
    waitUntil([] { return false; }, ms);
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
