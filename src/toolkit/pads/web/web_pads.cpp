#include "toolkit/pads/web/web_pads.hpp"

#include <emscripten.h>

#include <array>

namespace toolkit::web {

namespace {

// clang-format off
EM_JS(int, page_has_pads, (), { return Toolkit.hasPads() ? 1 : 0; });
EM_JS(void, page_listen_for_pads, (), { Toolkit.listenForPads(); });
EM_JS(int, page_any_pad, (), { return Toolkit.anyPad() ? 1 : 0; });
EM_JS(int, page_pads_waiting, (), { return Toolkit.padsWaiting() ? 1 : 0; });
EM_JS(int, page_read_pads, (double* out, int most), {
    return Toolkit.readPads(HEAPF64.subarray(out >> 3, (out >> 3) + most * 6), most);
});
EM_JS(void, page_rumble_pads, (double light, double heavy, int ms), {
    Toolkit.rumblePads(light, heavy, ms);
});
// clang-format on

// Events taken per read, so that a pad that floods cannot hold the loop: the rest wait for the
// next, which comes at once.
constexpr int kEventsPerRead = 64;
constexpr int kNumbersPerEvent = 6;

class WebPads final : public Pads {
  public:
    bool read(std::vector<PadEvent>& into) override {
        const int count = page_read_pads(taken_.data(), kEventsPerRead);
        for (int i = 0; i < count; ++i) {
            const double* event = &taken_[static_cast<std::size_t>(i * kNumbersPerEvent)];
            PadEvent pad{static_cast<PadEvent::Kind>(event[0]), static_cast<int>(event[1]),
                         static_cast<PadButton>(event[2]), event[3], event[4]};
            pad.together = static_cast<unsigned>(event[5]);
            into.push_back(pad);
        }
        return page_pads_waiting() != 0;
    }
    bool connected() const override { return page_any_pad() != 0; }
    bool waiting() const override { return page_pads_waiting() != 0; }
    // The page reads its pads at the browser's frames and wakes the loop for what they did.
    std::optional<std::chrono::milliseconds> read_within(bool) const override {
        return std::nullopt;
    }
    // The browser stops each rumble by itself once its length is over.
    void rumble(double light, double heavy, std::chrono::milliseconds length) override {
        page_rumble_pads(light, heavy, static_cast<int>(length.count()));
    }
    void stop_rumble() override {}

  private:
    std::array<double, kEventsPerRead * kNumbersPerEvent> taken_{};
};

}  // namespace

std::unique_ptr<Pads> open_pads(std::string& problem) {
    if (page_has_pads() == 0) {
        problem = "this browser has no Gamepad API";
        return nullptr;
    }
    page_listen_for_pads();
    return std::make_unique<WebPads>();
}

}  // namespace toolkit::web
