/*
 * Drives the timer queue by hand: tests arm timers, move now forward and run a round, then check
 * which callbacks ran, in what order, and how long the queue says to wait. The queue reads the
 * time through a callback that returns now, so nothing sleeps and the deadlines are exact.
 * Callbacks leave their names in fired, the record the checks read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/window/timer_queue.hpp"

using Clock = toolkit::TimerQueue::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// A queue on a clock that only the test moves.
class TimerQueueTest : public ::testing::Test {
  protected:
    Clock::time_point now{Clock::time_point() + std::chrono::hours(1)};
    toolkit::TimerQueue queue{[this] { return now; }};
    std::vector<std::string> fired;

    void arm(int delay_ms, std::string name) {
        queue.add(delay_ms, [this, name] { fired.push_back(name); });
    }
    void run_round() {
        queue.run_due([this] { queue.fire_next(); }, [] { return true; });
    }
};

struct DueCase {
    const char* name;
    std::vector<int> delays;
    microseconds advance;
    std::vector<std::string> fired;
    // -1 when nothing is left armed, otherwise whole milliseconds to the next deadline.
    int wait_after;
};

class TimerQueueDueTest : public TimerQueueTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(TimerQueueDueTest, RunsWhatIsDueInOrderAndSaysHowLongToSleep) {
    const DueCase& c = GetParam();
    for (std::size_t i = 0; i < c.delays.size(); ++i) {
        arm(c.delays[i], std::to_string(c.delays[i]) + "#" + std::to_string(i));
    }
    now += c.advance;
    run_round();
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(queue.wait_ms(), c.wait_after);
}

// Waits round to the nearest millisecond: 99.6 ms into a 100 ms delay leaves 0.4, which counts as
// due, while 99.4 leaves 0.6, reported as 1. A name such as 10#1 is the delay and its place in the
// arming order, counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerQueueDueTest,
    ::testing::Values(
        DueCase{"NothingArmed", {}, milliseconds(5), {}, -1},
        DueCase{"NotYetDue", {100}, milliseconds(40), {}, 60},
        DueCase{"DueExactly", {100}, milliseconds(100), {"100#0"}, -1},
        DueCase{"WithinHalfAMillisecondRunsNow", {100}, microseconds(99600), {"100#0"}, -1},
        DueCase{"MoreThanHalfAMillisecondWaits", {100}, microseconds(99400), {}, 1},
        DueCase{"SameDeadlineInArmingOrder",
                {10, 10, 10},
                milliseconds(10),
                {"10#0", "10#1", "10#2"},
                -1},
        DueCase{
            "EarliestFirstWhateverTheOrder", {30, 10, 20}, milliseconds(25), {"10#1", "20#2"}, 5},
        DueCase{"NegativeDelayIsZero", {-5}, milliseconds(0), {"-5#0"}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerQueueTest, ATimerArmedDuringARoundWaitsForTheNext) {
    std::function<void()> again = [&] {
        fired.push_back("tick");
        queue.add(0, again);
    };
    queue.add(0, again);
    run_round();
    EXPECT_EQ(fired.size(), 1u) << "a chain of zero delays must not hold the loop";
    EXPECT_EQ(queue.wait_ms(), 0);
    run_round();
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerQueueTest, RoundStopsWhenAskedTo) {
    arm(0, "a");
    arm(0, "b");
    // The second callback is asked before each timer: true while fired is empty, so a runs, then
    // false, so b stays armed.
    queue.run_due([this] { queue.fire_next(); }, [this] { return fired.empty(); });
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    EXPECT_EQ(queue.size(), 1u);
}

// A tick that played a cue ends when the cue does, and its next tick counts from there.
TEST_F(TimerQueueTest, ATimerArmedFromALaterMomentCountsFromIt) {
    // Due 400 + 100 = 500 ms from the start, so plain at 450 runs first though armed second, and
    // 50 ms remain.
    queue.add(
        100, [this] { fired.push_back("after the cue"); }, now + milliseconds(400));
    arm(450, "plain");
    EXPECT_EQ(queue.wait_ms(), 450);
    now += milliseconds(450);
    run_round();
    EXPECT_EQ(fired, (std::vector<std::string>{"plain"}));
    EXPECT_EQ(queue.wait_ms(), 50);
}

TEST_F(TimerQueueTest, FireNextRunsTheEarliestWhetherDueOrNot) {
    arm(500, "late");
    arm(200, "early");
    EXPECT_EQ(queue.next_delay_ms(), 200);
    // The clock does not move in this test: fire_next takes the earliest deadline without asking
    // whether it has come, and returns false once the queue is empty.
    EXPECT_TRUE(queue.fire_next());
    EXPECT_TRUE(queue.fire_next());
    EXPECT_FALSE(queue.fire_next());
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
}
