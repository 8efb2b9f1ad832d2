// Tones through the page's Web Audio: the browser schedules each tone itself, back to back, with
// no thread of ours; the game is held for their length by the window, as on the desktops.
// Before the page has had a key press or a click, the browser keeps its sound suspended: cues
// are then silent and the game plays on.
#include <emscripten.h>

#include <chrono>
#include <memory>

#include "toolkit/sound/web/web_audio.hpp"

namespace toolkit::web {

namespace {

// clang-format off
EM_JS(int, page_has_web_audio, (), { return Toolkit.hasWebAudio() ? 1 : 0; });
EM_JS(void, page_tone, (int freq, int duration_ms, int new_cue, double after_ms, int fade_ms,
                       double level), {
    Toolkit.tone(freq, duration_ms, new_cue != 0, after_ms, fade_ms, level);
});
EM_JS(void, page_silence, (), { Toolkit.silence(); });
// clang-format on

class WebAudio final : public SoundOutput {
  public:
    void sound(int freq, int duration_ms, bool new_cue, Clock::duration after) override {
        page_tone(freq, duration_ms, new_cue ? 1 : 0,
                  std::chrono::duration<double, std::milli>(after).count(), kFadeMs, kToneLevel);
    }
    void cut_short() override { page_silence(); }
    std::string problem() const override {
        return page_has_web_audio() != 0 ? std::string() : "the browser offers no Web Audio";
    }
};

}  // namespace

std::unique_ptr<SoundOutput> open_audio() {
    return std::make_unique<WebAudio>();
}

}  // namespace toolkit::web
