/*
 * Takes tones and cuts and does nothing with them, so callers need no case for missing sound;
 * problem() keeps returning the text given at opening.
 */
#include "toolkit/sound/headless/silent_sound.hpp"

namespace toolkit::headless {

namespace {

class SilentSound final : public SoundOutput {
  public:
    explicit SilentSound(std::string problem) : problem_(std::move(problem)) {}

    void sound(int, int, bool, Clock::duration) override {}
    void cut_short() override {}
    std::string problem() const override { return problem_; }

  private:
    std::string problem_;
};

}  // namespace

std::unique_ptr<SoundOutput> open_silent_sound(std::string problem) {
    return std::make_unique<SilentSound>(std::move(problem));
}

}  // namespace toolkit::headless
