// The simulator's learning of the program's pause: where it polls the line for the next request.

#include "wake_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using sim::GapLearner;
using Time = GapLearner::Time;

enum class Event { Quiet, Spoke, Interrupted };

struct Step {
    Event event;
    Time at;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::optional<Time> due;   // the moment the window is set around; none: no window
};

std::optional<GapLearner::Window> windowAfter(const std::vector<Step>& steps)
{
    GapLearner learner;
    for (const Step& step : steps) {
        switch (step.event) {
        case Event::Quiet:
            learner.quiet(step.at);
            break;
        case Event::Spoke:
            learner.spoke(step.at);
            break;
        case Event::Interrupted:
            learner.interrupted();
            break;
        }
    }
    return learner.window();
}

class GapLearning : public ::testing::TestWithParam<Case> {};

TEST_P(GapLearning, PollsAroundTheNextRequestOnlyAfterARegularPause)
{
    const Case& c = GetParam();
    const auto window = windowAfter(c.steps);
    ASSERT_EQ(window.has_value(), c.due.has_value());
    if (!window)
        return;
    EXPECT_EQ(window->from, *c.due - GapLearner::kEarly);
    EXPECT_EQ(window->until, *c.due + GapLearner::kLate);
}

const Case kCases[] = {
    {"NothingLearnedYet", {{Event::Quiet, 0ms}}, std::nullopt},
    {"PauseRepeats", {{Event::Quiet, 0ms}, {Event::Spoke, 20ms}, {Event::Quiet, 25ms}}, 45ms},
    {"LatestPauseCounts",
     {{Event::Quiet, 0ms}, {Event::Spoke, 50ms}, {Event::Quiet, 60ms}, {Event::Spoke, 80ms}, {Event::Quiet, 90ms}},
     110ms},
    {"NoWindowWhileTheProgramSpeaks", {{Event::Quiet, 0ms}, {Event::Spoke, 20ms}}, std::nullopt},
    // Bytes inside an exchange are no pause: the gap learned before stands.
    {"BytesMidExchangeKeepTheGap",
     {{Event::Quiet, 0ms}, {Event::Spoke, 20ms}, {Event::Spoke, 21ms}, {Event::Quiet, 22ms}},
     42ms},
    {"TooShortIsNoPause", {{Event::Quiet, 0ms}, {Event::Spoke, 1ms}, {Event::Quiet, 2ms}}, std::nullopt},
    {"TooLongIsNoPause", {{Event::Quiet, 0ms}, {Event::Spoke, 300ms}, {Event::Quiet, 301ms}}, std::nullopt},
    {"AnIrregularGapForgetsThePause",
     {{Event::Quiet, 0ms}, {Event::Spoke, 20ms}, {Event::Quiet, 25ms}, {Event::Spoke, 2s}, {Event::Quiet, 2010ms}},
     std::nullopt},
    // The program answers a notice of the system's own at once: that gap is none of its pauses.
    {"TheSystemSpeakingFirstIsNoPause",
     {{Event::Quiet, 0ms}, {Event::Spoke, 20ms}, {Event::Quiet, 25ms}, {Event::Interrupted, 30ms}},
     std::nullopt},
    {"AfterTheSystemSpokeTheOldPauseStands",
     {{Event::Quiet, 0ms}, {Event::Spoke, 20ms}, {Event::Quiet, 25ms}, {Event::Interrupted, 30ms},
      {Event::Spoke, 30100us}, {Event::Quiet, 31ms}},
     51ms},
};

INSTANTIATE_TEST_SUITE_P(Simulator, GapLearning, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
