#pragma once
// The real system's processor polls its UART and never sleeps. The simulator sleeps in its event
// loop, and where idle cores halt, every byte that finds it asleep waits for its core to wake,
// the first after one of the program's pauses the longest. As the pauses repeat, it learns the
// quiet gap before a request, wakes shortly before the next one is due and polls the line until
// the exchange is over; a poll that hears nothing for a while, or loses its core to other work,
// sleeps as before.

#include <chrono>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace sim {

// The gap from the end of an exchange to the program's next byte, and the window to poll in
// around the moment the next one is due. Times count on the steady clock.
class GapLearner {
public:
    using Time = std::chrono::nanoseconds;
    struct Window {
        Time from;
        Time until;
    };

    // Gaps outside these bounds are no pause of a bulk run: nothing is polled for them.
    static constexpr Time kShortestGap = std::chrono::milliseconds(2);
    static constexpr Time kLongestGap = std::chrono::milliseconds(250);
    // Before the due moment: more than a halted core takes to wake to the poll's own timer.
    static constexpr Time kEarly = std::chrono::microseconds(400);
    static constexpr Time kLate = std::chrono::microseconds(200);

    // The exchange is over at `at`: the line is quiet until the program's next byte.
    void quiet(Time at);
    // The program sent bytes, read at `at`.
    void spoke(Time at);
    // The system spoke first (a notice, a late answer): the quiet was no pause of the program's.
    void interrupted();

    // Where to poll for the next byte; none when no quiet is under way or no gap is known.
    std::optional<Window> window() const;

private:
    std::optional<Time> quietSince_;
    std::optional<Time> gap_;
};

// What one look at the line found.
enum class LineLook {
    Silent,   // no byte waits
    Taken,    // bytes were read and taken; the exchange goes on
    Over,     // the exchange is over, or what is to be sent waits for the line
};

// Polls the line from the learned window on: a timer on the monotonic clock wakes the event
// loop at the window's start, and `look` is called until the exchange is over.
class WakeAhead {
public:
    // The longest the program takes between two bytes of an exchange.
    static constexpr GapLearner::Time kBetweenBytes = std::chrono::microseconds(400);
    // One poll at most, whatever the program sends.
    static constexpr GapLearner::Time kLongestPoll = std::chrono::milliseconds(3);
    // A look this long after the last one lost the core: the machine is busy, and a task woken
    // from sleep gets a core sooner than one that spins.
    static constexpr GapLearner::Time kCoreLost = std::chrono::microseconds(50);

    explicit WakeAhead(std::function<LineLook()> look);
    ~WakeAhead();
    WakeAhead(const WakeAhead&) = delete;
    WakeAhead& operator=(const WakeAhead&) = delete;

    void quiet();
    void spoke();
    void interrupted();

private:
    static GapLearner::Time now();
    void arm();
    void disarm();
    void poll();

    std::function<LineLook()> look_;
    GapLearner learner_;
    int timer_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace sim
