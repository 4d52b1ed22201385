/*
 * Learns how long the line stays quiet between an exchange and the next request, and polls the
 * line around the moment the next one is due. A call of quiet() starts the measurement and arms
 * the timer if a gap is known; spoke() ends it and keeps or drops the gap; interrupted() ends it
 * without learning. When the timer fires, poll() looks at the line until the exchange or its time
 * is over.
 */
#include "wake_ahead.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdint>
#include <thread>

#include <sys/timerfd.h>
#include <unistd.h>

namespace sim {

void GapLearner::quiet(Time at)
{
    quietSince_ = at;
}

void GapLearner::spoke(Time at)
{
    // Bytes in the middle of an exchange find no quiet under way and leave the learned gap alone.
    if (quietSince_) {
        const Time gap = at - *quietSince_;
        if (gap >= kShortestGap && gap <= kLongestGap)
            gap_ = gap;
        else
            gap_.reset();
    }
    quietSince_.reset();
}

void GapLearner::interrupted()
{
    quietSince_.reset();
}

std::optional<GapLearner::Window> GapLearner::window() const
{
    if (!quietSince_ || !gap_)
        return std::nullopt;
    // With a gap of 20 ms the window runs from 19.6 ms to 20.2 ms after the quiet began.
    const Time due = *quietSince_ + *gap_;
    return Window{due - kEarly, due + kLate};
}

WakeAhead::WakeAhead(std::function<LineLook()> look)
    : look_(std::move(look))
    , timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (timer_ < 0)
        return;
    notifier_ = new QSocketNotifier(timer_, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { poll(); });
}

WakeAhead::~WakeAhead()
{
    // The notifier watches the descriptor, so it goes before the descriptor is closed.
    delete notifier_;
    if (timer_ >= 0)
        ::close(timer_);
}

GapLearner::Time WakeAhead::now()
{
    // The steady clock is CLOCK_MONOTONIC, the timer's clock.
    return std::chrono::steady_clock::now().time_since_epoch();
}

void WakeAhead::quiet()
{
    learner_.quiet(now());
    arm();
}

void WakeAhead::spoke()
{
    learner_.spoke(now());
    disarm();
}

void WakeAhead::interrupted()
{
    learner_.interrupted();
    disarm();
}

void WakeAhead::arm()
{
    const auto window = learner_.window();
    if (timer_ < 0 || !window) {
        disarm();
        return;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(window->from);
    itimerspec at{};
    at.it_value.tv_sec = seconds.count();
    // The nanoseconds must stay below one second, so the whole seconds are taken off first.
    at.it_value.tv_nsec = long((window->from - seconds).count());
    ::timerfd_settime(timer_, TFD_TIMER_ABSTIME, &at, nullptr);
}

void WakeAhead::disarm()
{
    if (timer_ < 0)
        return;
    const itimerspec off{};
    ::timerfd_settime(timer_, 0, &off, nullptr);
}

void WakeAhead::poll()
{
    std::uint64_t expirations = 0;
    // Reading clears the expiry, without which the notifier would fire again; the descriptor does
    // not block, so a timer disarmed meanwhile ends here.
    if (::read(timer_, &expirations, sizeof expirations) <= 0)
        return;
    const auto window = learner_.window();
    if (!window)
        return;
    const GapLearner::Time start = now();
    GapLearner::Time giveUp = window->until;
    GapLearner::Time lastLook = start;
    for (;;) {
        const GapLearner::Time at = now();
        if (at >= giveUp || at - lastLook > kCoreLost)
            return;
        lastLook = at;
        switch (look_()) {
        case LineLook::Silent:
            std::this_thread::yield();
            break;
        case LineLook::Taken:
            // Bytes move the end on from the window's to 400 µs after them, but never past 3 ms
            // from the start.
            giveUp = std::min(now() + kBetweenBytes, start + kLongestPoll);
            // Time spent inside the look that took bytes does not count as a lost core.
            lastLook = now();
            break;
        case LineLook::Over:
            return;
        }
    }
}

} // namespace sim
