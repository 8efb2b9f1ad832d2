/*
 * Gives a source of pads that is never connected, yields no events and ignores rumbles, so that
 * callers need no special case.
 */
#include "toolkit/pads/headless/no_pads.hpp"

namespace toolkit::headless {

namespace {

class NoPads final : public Pads {
  public:
    bool read(std::vector<PadEvent>&) override { return false; }
    bool connected() const override { return false; }
    void rumble(double, double, std::chrono::milliseconds) override {}
    void stop_rumble() override {}
};

}  // namespace

std::unique_ptr<Pads> open_no_pads() {
    return std::make_unique<NoPads>();
}

}  // namespace toolkit::headless
