// The work of one tick (step, redraw, paint of the window's picture) at several lengths.
#include <benchmark/benchmark.h>

#include <vector>

#include "board.hpp"
#include "support/allocation_count.hpp"
#include "toolkit/paint/paint.hpp"

namespace {

struct Bench : TickingBoard {
    explicit Bench(int length) : TickingBoard(length) {}

    void paint() { painter.paint(game.canvas, picture.pixels()); }

    static toolkit::PixelBuffer screen(int width, int height) {
        toolkit::PixelBuffer pixels;
        pixels.remake(width, height);
        return pixels;
    }

    toolkit::Painter painter;
    toolkit::PixelBuffer picture = screen(600, 400);
};

void BM_Tick(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    const long allocations_before = allocations_so_far();
    for (auto _ : state) {
        bench.lay_out();
        bench.game.move_snake();
        bench.game.draw_objects();
        bench.paint();
    }
    state.counters["items"] = static_cast<double>(bench.game.canvas.items().size());
    state.counters["allocs_per_tick"] =
        static_cast<double>(allocations_so_far() - allocations_before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_Tick)->Arg(3)->Arg(100)->Arg(597)->Unit(benchmark::kMicrosecond);

// As the window does it: only what the step changed is painted again. The second argument is
// the scale in hundredths: 150 is a desktop at 1.5, the window 900 x 600 pixels.
void BM_TickOnScreen(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    const int width = static_cast<int>(600 * state.range(1) / 100);
    const int height = static_cast<int>(400 * state.range(1) / 100);
    toolkit::PixelBuffer screen = Bench::screen(width, height);
    bench.painter.paint_changes(bench.game.canvas, screen.pixels(), true);
    bench.game.canvas.forget_changes();
    for (auto _ : state) {
        bench.redraw_in_turns();
        bench.painter.paint_changes(bench.game.canvas, screen.pixels(), false);
        bench.game.canvas.forget_changes();
    }
}
BENCHMARK(BM_TickOnScreen)
    ->ArgsProduct({{3, 100, 597}, {100, 150}})
    ->ArgNames({"cells", "scale%"})
    ->Unit(benchmark::kMicrosecond);

// The same tick as the window meets it: after 100 ms asleep, with the caches taken by whatever
// else ran. A pass over memory larger than the last-level cache stands for the rest of the
// machine, outside the timing.
void BM_TickOnScreenCold(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    toolkit::PixelBuffer screen = Bench::screen(600, 400);
    bench.painter.paint_changes(bench.game.canvas, screen.pixels(), true);
    bench.game.canvas.forget_changes();
    std::vector<unsigned char> elsewhere(64u << 20);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t at = 0; at < elsewhere.size(); at += 64) {
            elsewhere[at] = static_cast<unsigned char>(elsewhere[at] + 1);
        }
        benchmark::ClobberMemory();
        state.ResumeTiming();
        bench.redraw_in_turns();
        bench.painter.paint_changes(bench.game.canvas, screen.pixels(), false);
        bench.game.canvas.forget_changes();
    }
}
BENCHMARK(BM_TickOnScreenCold)
    ->Arg(3)
    ->Arg(597)
    ->ArgName("cells")
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_StepAndRedrawOnly(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.lay_out();
        bench.game.move_snake();
        bench.game.draw_objects();
        benchmark::DoNotOptimize(bench.game.canvas.items().data());
    }
}
BENCHMARK(BM_StepAndRedrawOnly)->Arg(3)->Arg(597)->Unit(benchmark::kMicrosecond);

// The least any canvas could spend on a redraw's items: each segment's look written once into
// memory kept from the tick before, with no lookup, no deletion and no comparison. What a tick
// of a long body costs beyond a short one can be no less than this.
void BM_LooksWrittenOnly(benchmark::State& state) {
    const std::vector<Cell> body = body_of(static_cast<int>(state.range(0)));
    std::vector<toolkit::Look> looks(body.size());
    const toolkit::Colour fill{0x33, 0x99, 0x33, true};
    const toolkit::Colour outline{0x11, 0x66, 0x11, true};
    for (auto _ : state) {
        for (std::size_t i = 0; i < body.size(); ++i) {
            const Cell& cell = body[i];
            looks[i] = {toolkit::ItemKind::rectangle,
                        static_cast<double>(cell.x),
                        static_cast<double>(cell.y),
                        static_cast<double>(cell.x + Coilrun::SIZE),
                        static_cast<double>(cell.y + Coilrun::SIZE),
                        fill,
                        outline};
        }
        benchmark::DoNotOptimize(looks.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LooksWrittenOnly)->Arg(3)->Arg(597)->Unit(benchmark::kMicrosecond);

void BM_PaintOnly(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.paint();
    }
}
BENCHMARK(BM_PaintOnly)->Arg(3)->Arg(597)->Unit(benchmark::kMicrosecond);

void BM_PaintAtTwice(benchmark::State& state) {
    Bench bench(597);
    toolkit::PixelBuffer large = Bench::screen(1200, 800);
    for (auto _ : state) {
        bench.painter.paint(bench.game.canvas, large.pixels());
    }
}
BENCHMARK(BM_PaintAtTwice)->Unit(benchmark::kMicrosecond);

// A new score: the label's text changes and is laid out again at the next paint.
void BM_LabelTextChange(benchmark::State& state) {
    Bench bench(3);
    int score = 0;
    for (auto _ : state) {
        bench.game.canvas.set_text(bench.game.score_text, Coilrun::score_label_text(++score));
        bench.paint();
    }
}
BENCHMARK(BM_LabelTextChange)->Unit(benchmark::kMicrosecond);

}  // namespace
