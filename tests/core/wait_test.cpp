#include "core/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class WaitTest : public ::testing::Test {
protected:
    void TearDown() override { timing::setScale(1.0); }
};

TEST_F(WaitTest, ScaledKeepsEveryPositiveIntervalAtLeastOneMillisecond)
{
    struct Case {
        double scale;
        int ms;
        int expected;
    };
    const Case cases[] = {
        {1.0, 250, 250}, {1.0, 0, 0}, {1.0, -5, 0},
        {0.001, 5000, 5}, {0.001, 1000, 1}, {0.001, 1, 1}, {0.001, 0, 0},
    };
    for (const Case& c : cases) {
        timing::setScale(c.scale);
        EXPECT_EQ(timing::scaled(c.ms), c.expected) << c.scale << " " << c.ms;
    }
}

TEST_F(WaitTest, WaitUntilReturnsWhenAnEventSetsTheCondition)
{
    bool flag = false;
    QTimer::singleShot(5, [&] { flag = true; });
    EXPECT_TRUE(waitUntil([&] { return flag; }, 10000));
}

TEST_F(WaitTest, WaitUntilGivesUpAtItsScaledBound)
{
    timing::setScale(0.001);
    int checks = 0;
    EXPECT_FALSE(waitUntil([&] { return ++checks < 0; }, 20000));
    EXPECT_GT(checks, 0);
}

TEST_F(WaitTest, PauseProcessesEventsInTheirOrder)
{
    std::vector<char> order;
    auto post = [&](char tag) {
        QMetaObject::invokeMethod(qApp, [&order, tag] { order.push_back(tag); }, Qt::QueuedConnection);
    };
    post('a');
    QMetaObject::invokeMethod(qApp, [&] { order.push_back('b'); post('d'); }, Qt::QueuedConnection);
    post('c');
    QTimer::singleShot(1, [&] { order.push_back('t'); });

    pause(50);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'c', 'd', 't'}));
}

// The system needs its gap between two messages whole: a pause may end late, never early,
// even when the events it runs take time of their own or the pause counts from earlier.
TEST_F(WaitTest, APauseIsNeverShorterThanAsked)
{
    struct Case {
        int ms;
        int passedMs;   // pauseSince: time already gone since the reference
        int eventMs;    // an event run during the pause takes this long
    };
    const Case cases[] = {{20, -1, 0}, {20, -1, 5}, {3, -1, 0}, {1, -1, 0}, {20, 8, 0}, {20, 8, 15}, {20, 25, 0}};
    for (const Case& c : cases) {
        QElapsedTimer since;
        since.start();
        while (c.passedMs >= 0 && since.elapsed() < c.passedMs) {
        }
        if (c.eventMs > 0)
            QTimer::singleShot(0, [&c] {
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < c.eventMs) {
                }
            });
        QElapsedTimer clock;
        clock.start();
        if (c.passedMs < 0)
            pause(c.ms);
        else
            pauseSince(since, c.ms);
        const qint64 lengthNs = c.passedMs < 0 ? clock.nsecsElapsed() : since.nsecsElapsed();
        EXPECT_GE(lengthNs, qint64(c.ms) * 1'000'000) << c.ms << " " << c.passedMs << " " << c.eventMs;
    }
}

// A pause that listens to the line ends at what it hears; one that hears nothing is the whole
// pause, as pause() would make it.
TEST_F(WaitTest, PauseUnlessEndsAtTheEventThatSetsItsConditionOrLastsTheWholePause)
{
    bool heard = false;
    QTimer::singleShot(5, [&] { heard = true; });
    EXPECT_TRUE(pauseUnless([&] { return heard; }, 10000));

    // Counted from now, or from `since` (the answer) when given.
    const std::pair<int, int> cases[] = {{20, -1}, {3, -1}, {1, -1}, {20, 8}, {20, 25}};
    for (const auto& [ms, passedMs] : cases) {
        QElapsedTimer since;
        since.start();
        while (passedMs >= 0 && since.elapsed() < passedMs) {
        }
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(pauseUnless([] { return false; }, ms, passedMs < 0 ? QElapsedTimer() : since));
        const qint64 lengthNs = passedMs < 0 ? clock.nsecsElapsed() : since.nsecsElapsed();
        EXPECT_GE(lengthNs, qint64(ms) * 1'000'000) << ms << " " << passedMs;
    }
}

TEST_F(WaitTest, ZeroPauseStillProcessesPendingEvents)
{
    bool ran = false;
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    pause(0);
    EXPECT_TRUE(ran);
}

// Work posted for "later" looks at this to stay out of a routine that waits or yields.
TEST_F(WaitTest, TheTopOfTheEventLoopIsOutsideEveryWaitAndYield)
{
    std::vector<bool> seen;
    auto post = [&] {
        QMetaObject::invokeMethod(qApp, [&] { seen.push_back(atTopOfEventLoop()); }, Qt::QueuedConnection);
    };
    post();
    pause(0);
    post();
    yieldOnce();
    post();
    waitUntil([&] { return seen.size() == 3; }, 1000);
    post();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(atTopOfEventLoop());
}

class TimerTest : public WaitTest {
protected:
    TimerTest()
    {
        timer_.setOnTimeout([this] { ticks_.push_back(clock_.elapsed()); });
        clock_.start();
    }
    Timer timer_;
    QElapsedTimer clock_;
    std::vector<qint64> ticks_;
};

TEST_F(TimerTest, FiresRepeatedlyWhileEnabledAndNeverWhenDisabled)
{
    timer_.setInterval(10);
    timer_.setEnabled(true);
    EXPECT_TRUE(waitUntil([&] { return ticks_.size() >= 3; }, 10000));

    timer_.setEnabled(false);
    const size_t ticksWhenStopped = ticks_.size();
    pause(50);
    EXPECT_EQ(ticks_.size(), ticksWhenStopped);
    EXPECT_FALSE(timer_.enabled());
}

TEST_F(TimerTest, EnablingAgainRestartsTheCount)
{
    constexpr int kInterval = 200;
    timer_.setInterval(kInterval);
    timer_.setEnabled(true);
    pause(kInterval * 3 / 4);

    timer_.setEnabled(false);
    timer_.setEnabled(true);
    const qint64 restarted = clock_.elapsed();
    const size_t ticksBefore = ticks_.size();
    ASSERT_TRUE(waitUntil([&] { return ticks_.size() > ticksBefore; }, 10000));

    // Had the count gone on, the tick would come a quarter interval after the restart.
    EXPECT_GE(ticks_[ticksBefore] - restarted, kInterval / 2);
}

TEST_F(TimerTest, ScaledIntervalAndZeroInterval)
{
    timing::setScale(0.001);
    timer_.setInterval(60000);
    timer_.setEnabled(true);
    EXPECT_TRUE(waitUntil([&] { return !ticks_.empty(); }, 10000000));

    timer_.setInterval(0);
    const size_t ticksWhenZeroed = ticks_.size();
    timing::setScale(1.0);
    pause(30);
    EXPECT_EQ(ticks_.size(), ticksWhenZeroed);
    EXPECT_TRUE(timer_.enabled());
}

} // namespace
