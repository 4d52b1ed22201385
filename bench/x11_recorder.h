#pragma once
// What a technician meets on the screen, seen from outside the program: a second client of the
// X server that stamps every window's map and unmap and every drawing that reaches the server
// (DAMAGE on each top-level window), and types keys through XTEST as a keyboard does. Each
// event is stamped on receipt with the wall clock and with a CPU clock of the program watched.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct xcb_connection_t;

class XRecorder {
public:
    using Clock = std::chrono::steady_clock;

    enum class Kind { Map, Unmap, Drawing };
    struct Event {
        Kind kind;
        std::uint32_t window;
        Clock::time_point at;
        double cpuSeconds;   // of the program watched, this recorder's own thread left out
        std::uint32_t width = 0;   // of a window mapped
    };

    // A recorder on $DISPLAY, or nothing when there is no display or it lacks DAMAGE or XTEST.
    static std::unique_ptr<XRecorder> open();
    ~XRecorder();

    // The CPU clock stamped beside each event: this process (the default) or a child's.
    void watchCpuOf(clockid_t programClock);
    double cpuSeconds() const;

    // Gives the window the keyboard focus, as a window manager would on a click.
    void focus(std::uint32_t window);
    // Presses and releases the key (an X keysym) and returns when the server has them; the
    // modifier keys (keysyms too) are held down around it.
    Clock::time_point typeKey(std::uint32_t keysym, std::initializer_list<std::uint32_t> held = {});
    // Moves the pointer to the screen position and clicks the left button `clicks` times.
    void click(int x, int y, int clicks = 1);
    // A button is still down as the server sees it: a window manager that takes a click first
    // (to activate the window under it) holds the pointer's events until it lets them through.
    bool buttonHeld() const;
    // The window that has the X input focus (0 for none).
    std::uint32_t focusedWindow() const;

    // The events since `from`.
    std::vector<Event> eventsSince(Clock::time_point from) const;
    // Waits until the program's work is over (`stillWorking()` no longer holds: its own loop, so
    // that a pause inside the work does not end the wait), the server's events up to then are
    // in, and nothing more was drawn nor mapped for `quiet`; or until `limit` passed. The last
    // event since `from` is returned, or nothing when none came. A loaded machine may bring the
    // drawing of a long piece of work well after the work: the quiet is counted from its end.
    template <typename StillWorking>
    std::optional<Event> lastEventAfter(Clock::time_point from, Clock::duration quiet, Clock::duration limit,
                                        StillWorking stillWorking);

    // Returns once every event the server made before now has been stamped; the drawing this
    // process sent first among them.
    void catchUp();

    std::uint32_t screenWidth() const { return width_; }
    std::uint32_t screenHeight() const { return height_; }

private:
    XRecorder() = default;
    void readEvents();
    void watchWindow(std::uint32_t window);
    void stamp(Kind kind, std::uint32_t window, std::uint32_t width = 0);
    void wakeTheWaiter();
    std::optional<Event> lastEvent(Clock::time_point from) const;
    void fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);
    void roundTrip() const;

    xcb_connection_t* conn_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t marker_ = 0;   // a window of ours never shown, whose property changes mark the stream
    std::uint32_t markersSent_ = 0;
    std::atomic<std::uint32_t> markersSeen_ = 0;
    std::uint32_t width_ = 0, height_ = 0;
    std::uint8_t damageEvent_ = 0;
    std::atomic<clockid_t> programClock_ = CLOCK_PROCESS_CPUTIME_ID;
    clockid_t readerClock_ = CLOCK_THREAD_CPUTIME_ID;
    std::atomic<bool> readerClockKnown_ = false;
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::atomic<bool> stopping_ = false;
    std::thread reader_;
};

// Processes the watched program's events (when in this process) while waiting.
void processProgramEvents();

template <typename StillWorking>
std::optional<XRecorder::Event> XRecorder::lastEventAfter(Clock::time_point from, Clock::duration quiet,
                                                         Clock::duration limit, StillWorking stillWorking)
{
    const Clock::time_point end = Clock::now() + limit;
    std::optional<Clock::time_point> workOver;
    while (Clock::now() < end) {
        processProgramEvents();
        if (stillWorking()) {
            workOver.reset();
            continue;
        }
        if (!workOver) {
            catchUp();
            workOver = Clock::now();
        }
        const std::optional<Event> last = lastEvent(from);
        if (Clock::now() - std::max(last ? last->at : from, *workOver) >= quiet)
            return last;
    }
    return lastEvent(from);
}
