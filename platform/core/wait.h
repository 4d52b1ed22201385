#pragma once
// Waiting without blocking the user interface, and timers with injectable time.
//
// Every interval and pause goes through timing::scaled(), so tests run the same code with
// the clock scaled down to milliseconds. The waits need a QCoreApplication.

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace timing {

// 1.0 in the program; tests set e.g. 0.001.
void setScale(double scale);
double scale();
// `ms` on the current scale: 0 for ms <= 0, otherwise at least 1.
int scaled(int ms);

} // namespace timing

// Processes events (in their order) until done() holds or timing::scaled(timeoutMs) has passed.
// Returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

// Waits timing::scaled(ms) while processing events, in place of a blocking sleep.
// Pending events are processed even when the pause is 0.
void pause(int ms);

// The same pause counted from `since` instead of from now: the caller's own work since then
// (storing a reply) takes its place in the pause. An invalid `since` waits the whole pause.
void pauseSince(const QElapsedTimer& since, int ms);

// The pause of pause() (of pauseSince() when `since` is valid), as exact, that ends early once
// done() holds: a pause in which the line is listened to. done() is looked at as events come;
// what comes in the pause's last milliseconds (slept, not looked at) waits for the caller's own
// look after it. Returns done().
bool pauseUnless(const std::function<bool()>& done, int ms, const QElapsedTimer& since = QElapsedTimer());

// Processes the pending events once, from inside a running routine.
void yieldOnce();

// True when no wait or yield of a running routine and no modal loop is under way: the event
// loop is the program's own, so work posted for "later" cannot cut into a routine.
bool atTopOfEventLoop();

// A timer like the VB Timer control: Interval in (unscaled) ms, Enabled = false stops it,
// Enabled = true after false starts the count again; an interval of 0 never fires.
class Timer {
public:
    Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms);   // a running timer restarts its count with the new interval
    int interval() const { return intervalMs_; }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    void setOnTimeout(std::function<void()> onTimeout);

private:
    void restart();

    QTimer timer_;
    int intervalMs_ = 0;
    bool enabled_ = false;
    std::function<void()> onTimeout_;
};
