// The page's tick under node: the step, the redraw, the paint by the page's own rasterizer and
// the changed areas turned into the canvas's bytes, as BM_TickOnScreen has it on a desktop, at
// the same lengths and scales. Node has no canvas and no document: texts are boxes, and what
// the browser does with the bytes (putImageData) is measured in the browsers themselves, by
// bench/measure-engines.sh.
//   node coilrun_page_bench.js [SECONDS_PER_CASE]     0.5 unless given
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board.hpp"
#include "toolkit/paint/paint.hpp"
#include "toolkit/window/web/web_canvas_bytes.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct PageTick : TickingBoard {
    PageTick(int length, int scale_percent) : TickingBoard(length) {
        screen.remake(600 * scale_percent / 100, 400 * scale_percent / 100);
        const toolkit::Pixels pixels = screen.pixels();
        shown.assign(static_cast<std::size_t>(pixels.width) * pixels.height, 0);
        show(painter.paint_changes(game.canvas, pixels, true));
        game.canvas.forget_changes();
    }

    void tick() {
        redraw_in_turns();
        show(painter.paint_changes(game.canvas, screen.pixels(), false));
        game.canvas.forget_changes();
    }

    void show(const toolkit::Region& changed) {
        for (const toolkit::PixelRect& area : changed.areas()) {
            toolkit::web::as_canvas_bytes(screen.pixels(), area, shown.data());
        }
    }

    toolkit::Painter painter;
    toolkit::PixelBuffer screen;
    std::vector<std::uint32_t> shown;
};

// Microseconds a tick, the median of three rounds of `seconds` each.
double microseconds_a_tick(int length, int scale_percent, double seconds) {
    PageTick page(length, scale_percent);
    std::array<double, 3> rounds{};
    for (double& round : rounds) {
        long ticks = 0;
        const Clock::time_point started = Clock::now();
        const Clock::time_point until = started + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(seconds));
        Clock::time_point now = started;
        while (now < until || ticks == 0) {
            page.tick();
            ++ticks;
            now = Clock::now();
        }
        round = std::chrono::duration<double, std::micro>(now - started).count() /
                static_cast<double>(ticks);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[1];
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.5;
    if (!(seconds > 0.0)) {
        std::fprintf(stderr, "usage: %s [SECONDS_PER_CASE]\n", argv[0]);
        return 2;
    }
    std::printf("%-32s %12s\n", "the page's tick", "us, median");
    for (const int scale : {100, 150}) {
        for (const int cells : {3, 100, 597}) {
            char name[64];
            std::snprintf(name, sizeof name, "PageTick/cells:%d/scale%%:%d", cells, scale);
            std::printf("%-32s %12.1f\n", name, microseconds_a_tick(cells, scale, seconds));
        }
    }
    return 0;
}
