// The tone generator's test seams: told of each tone, its own sound, its hold ended at once.
#include "toolkit/sound/tone_impl.hpp"
#include "toolkit/testing.hpp"

namespace toolkit::testing {

// Hands out the tone's own implementation by reference, so what the functions below change there
// takes effect in the tone itself.
struct ToneSeams {
    static Tone::Impl& of(Tone& tone) { return *tone.impl_; }
    static std::unique_ptr<Tone> make(std::unique_ptr<SoundOutput> output) {
        return std::unique_ptr<Tone>(new Tone(std::move(output)));
    }
};

namespace {

// Tells of each tone before handing it on.
class TellingOutput final : public SoundOutput {
  public:
    using Told = std::function<void(int freq, int duration_ms)>;

    TellingOutput(std::unique_ptr<SoundOutput> inner, Told told)
        : inner_(std::move(inner)), told_(std::move(told)) {}

    void sound(int freq, int duration_ms, bool new_cue, Clock::duration after) override {
        // The listener hears of a tone before the inner output does. It must not be empty, as
        // calling an empty std::function throws.
        told_(freq, duration_ms);
        inner_->sound(freq, duration_ms, new_cue, after);
    }
    void cut_short() override { inner_->cut_short(); }
    std::string problem() const override { return inner_->problem(); }

    void tell(Told told) { told_ = std::move(told); }

  private:
    std::unique_ptr<SoundOutput> inner_;
    Told told_;
};

}  // namespace

void on_play(Tone& tone, std::function<void(int freq, int duration_ms)> told) {
    std::unique_ptr<SoundOutput>& output = ToneSeams::of(tone).output;
    // An output already wrapped only gets the new listener, so repeated calls replace it and never
    // nest wrappers.
    if (auto* telling = dynamic_cast<TellingOutput*>(output.get())) {
        telling->tell(std::move(told));
        return;
    }
    // The tone's output moves inside the wrapper, which takes its place, so tones still reach it.
    output = std::make_unique<TellingOutput>(std::move(output), std::move(told));
}

// The tone takes ownership, so a test keeps what it will read later elsewhere, as ScheduledSound
// does with its Record.
std::unique_ptr<Tone> tone_on(std::unique_ptr<SoundOutput> output) {
    return ToneSeams::make(std::move(output));
}

void end_hold(Tone& tone) {
    ToneSeams::of(tone).end_hold();
}

}  // namespace toolkit::testing
