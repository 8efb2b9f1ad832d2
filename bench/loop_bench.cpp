// The real event loop for 200 ticks: how far apart the ticks start, against the 100 ms
// promised plus each tick's own work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board.hpp"
#include "toolkit/testing.hpp"

namespace {

using Clock = toolkit::Window::Clock;

// Takes its own copy, so the sort leaves the caller's order alone. An even count gives the upper
// middle: of 200 values, index 100.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The index is cut down to a whole number: 0.9 of 200 values is 179.1, so index 179, and 1.0 gives
// the largest.
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[static_cast<std::size_t>(fraction * (values.size() - 1))];
}

void BM_TickSpacingOnTheRealLoop(benchmark::State& state) {
    headless();
    constexpr int kTicks = 200;
    for (auto _ : state) {
        toolkit::Window window{toolkit::Desktop::in_memory};
        // Each wake-up is a tick's start, and the loop's next sleep its end.
        std::vector<Clock::time_point> starts;
        std::vector<double> work_ms;
        toolkit::testing::trace_waits(window, [&](Clock::time_point slept, Clock::time_point woke) {
            // The first sleep follows no recorded start, so it adds no work; from then on
            // work_ms[i] belongs to the tick begun at starts[i].
            if (!starts.empty()) {
                work_ms.push_back(
                    std::chrono::duration<double, std::milli>(slept - starts.back()).count());
            }
            starts.push_back(woke);
            // 200 spacings need 201 starts.
            if (starts.size() == kTicks + 1) {
                toolkit::testing::queue_close(window);
            }
        });
        Coilrun game(window, 3u);
        game.sound_on = false;
        window.run();
        std::vector<double> lateness_ms;
        for (std::size_t i = 1; i < starts.size(); ++i) {
            const double spacing =
                std::chrono::duration<double, std::milli>(starts[i] - starts[i - 1]).count();
            // A spacing of 103 ms after 2 ms of work, with SPEED at 100, is 1 ms late.
            lateness_ms.push_back(spacing - Coilrun::SPEED - work_ms[i - 1]);
        }
        state.counters["ticks"] = static_cast<double>(lateness_ms.size());
        state.counters["late_median_ms"] = median(lateness_ms);
        state.counters["late_p90_ms"] = percentile(lateness_ms, 0.9);
        state.counters["late_max_ms"] = percentile(lateness_ms, 1.0);
        state.counters["work_median_ms"] = median(work_ms);
    }
}
// One iteration already runs all the ticks, and each further one would overwrite the counters.
BENCHMARK(BM_TickSpacingOnTheRealLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
