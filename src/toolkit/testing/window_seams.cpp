// The window's test seams: its timers fired and its events handed in without waiting on a
// clock or a desktop, and what it showed read back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "toolkit/sound/tone_impl.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window/headless/headless_platform.hpp"
#include "toolkit/window/window_impl.hpp"

namespace toolkit::testing {

struct WindowSeams {
    static Window::Impl& of(Window& window) { return *window.impl_; }
    static const Window::Impl& of(const Window& window) { return *window.impl_; }
};

namespace {

// The in-memory platform with what the tests ask of it: it tells when the loop goes to sleep
// in it and when it wakes, counts the frames it puts on screen, and can be a desktop of some
// size at some ratio of pixels to its units.
class TestPlatform final : public headless::HeadlessPlatform {
  public:
    void wait(int timeout_ms) override {
        const auto slept = Window::Clock::now();
        headless::HeadlessPlatform::wait(timeout_ms);
        if (trace) {
            trace(slept, Window::Clock::now());
        }
    }
    Size size() const override {
        return screen_ ? screen_->units : headless::HeadlessPlatform::size();
    }
    Frame frame() override {
        return screen_ ? frame_in(screen_->buffer, screen_->pixels)
                       : headless::HeadlessPlatform::frame();
    }
    void show_frame(const Region&) override { ++frames_shown; }

    void show_as(Size units, double ratio) {
        const auto pixels = [ratio](int length) {
            return static_cast<int>(std::lround(length * ratio));
        };
        screen_.emplace();
        screen_->units = units;
        screen_->pixels = {pixels(units.width), pixels(units.height)};
    }
    std::uint32_t shown_at(int x, int y) const {
        return screen_ ? screen_->buffer.rgb_at(x, y) : pixel_shown(x, y);
    }

    bool focused() const override { return focused_; }
    void set_focused(bool focused) { focused_ = focused; }

    WaitTrace trace;
    int frames_shown = 0;

  private:
    struct Screen {
        Size units;
        Size pixels;
        PixelBuffer buffer;
    };
    std::optional<Screen> screen_;
    bool focused_ = true;
};

// Pads in memory: what the tests queue is read at the loop's next step, told of as the page's
// pads tell, or kept till the pads are next read, as SDL keeps a pad plugged in; what was
// asked of their motors is kept.
class TestPads final : public Pads {
  public:
    bool read(std::vector<PadEvent>& into) override {
        ++reads;
        told = false;
        const std::size_t taken = std::min(queued.size(), kEventsPerRead);
        for (std::size_t i = 0; i < taken; ++i) {
            const PadEvent& event = queued[i];
            if (event.kind == PadEvent::Kind::arrived) {
                ++connected_;
            } else if (event.kind == PadEvent::Kind::gone) {
                --connected_;
            }
            into.push_back(event);
        }
        queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(taken));
        return !queued.empty();
    }
    // As a system's pads do, a read takes so many and says whether more wait.
    static constexpr std::size_t kEventsPerRead = 64;
    bool connected() const override { return connected_ > 0; }
    bool waiting() const override { return told; }
    void rumble(double light, double heavy, std::chrono::milliseconds length) override {
        asked.push_back({light, heavy, static_cast<int>(length.count())});
        rumbling = true;
    }
    void stop_rumble() override {
        if (rumbling) {
            asked.push_back({0.0, 0.0, 0});
        }
        rumbling = false;
    }

    std::vector<PadEvent> queued;
    bool told = false;
    std::vector<Rumble> asked;
    bool rumbling = false;
    int reads = 0;

  private:
    int connected_ = 0;
};

TestPads& test_pads(Window& window) {
    auto& self = WindowSeams::of(window);
    if (auto* made = dynamic_cast<TestPads*>(self.pads.get())) {
        return *made;
    }
    auto made = std::make_unique<TestPads>();
    TestPads& pads = *made;
    self.pads = std::move(made);
    return pads;
}

// The window's test platform, put in place of its in-memory one the first time it is asked
// for; null for a window on a desktop.
TestPlatform* test_platform(Window& window) {
    auto& self = WindowSeams::of(window);
    if (auto* made = dynamic_cast<TestPlatform*>(self.platform.get())) {
        return made;
    }
    if (!dynamic_cast<headless::HeadlessPlatform*>(self.platform.get())) {
        return nullptr;
    }
    const Size size = self.platform->size();
    auto made = std::make_unique<TestPlatform>();
    made->set_content_size(size, size);
    TestPlatform* platform = made.get();
    self.platform = std::move(made);
    // Its frame holds nothing of what was shown.
    self.repaint_owed = true;
    return platform;
}

}  // namespace

std::size_t timers_armed(const Window& window) {
    return WindowSeams::of(window).timers.size();
}

std::optional<int> next_timer_delay_ms(const Window& window) {
    return WindowSeams::of(window).timers.next_delay_ms();
}

std::optional<Window::Clock::time_point> next_timer_due(const Window& window) {
    return WindowSeams::of(window).timers.next_due();
}

bool fire_next_timer(Window& window) {
    auto& self = WindowSeams::of(window);
    end_hold(*self.tone);
    return self.timers.fire_next();
}

void press_key(Window& window, const KeyEvent& event) {
    auto& self = WindowSeams::of(window);
    end_hold(*self.tone);
    self.call_key_handler(event);
}

void queue_key(Window& window, const std::string& keysym, bool repeat) {
    WindowSeams::of(window).events.push_back({DesktopEvent::Kind::key, keysym, repeat});
}

void queue_pointer(Window& window, PointerPhase phase, int pointer, double x, double y) {
    WindowSeams::of(window).events.push_back(DesktopEvent::of_pointer(phase, pointer, x, y));
}

void queue_close(Window& window) {
    WindowSeams::of(window).events.push_back({DesktopEvent::Kind::close, {}});
}

void present_now(Window& window) {
    auto& self = WindowSeams::of(window);
    self.shown = true;
    self.present_if_changed();
}

std::uint32_t pixel_shown(const Window& window, int x, int y) {
    const Platform* platform = WindowSeams::of(window).platform.get();
    if (const auto* tested = dynamic_cast<const TestPlatform*>(platform)) {
        return tested->shown_at(x, y);
    }
    const auto* headless = dynamic_cast<const headless::HeadlessPlatform*>(platform);
    return headless ? headless->pixel_shown(x, y) : 0;
}

bool show_as(Window& window, Size units, double ratio) {
    TestPlatform* platform = test_platform(window);
    if (platform == nullptr) {
        return false;
    }
    platform->show_as(units, ratio);
    WindowSeams::of(window).repaint_owed = true;
    return true;
}

int frames_shown(Window& window) {
    const TestPlatform* platform = test_platform(window);
    return platform ? platform->frames_shown : -1;
}

bool trace_waits(Window& window, WaitTrace trace) {
    TestPlatform* platform = test_platform(window);
    if (platform == nullptr) {
        return false;
    }
    platform->trace = std::move(trace);
    return true;
}

void queue_pad(Window& window, const PadEvent& event, bool told) {
    TestPads& pads = test_pads(window);
    pads.queued.push_back(event);
    pads.told = pads.told || told;
}

int pads_read(Window& window) {
    return test_pads(window).reads;
}

void pads_clock(Window& window, std::function<Window::Clock::time_point()> now) {
    WindowSeams::of(window).pad_reader = PadReader(std::move(now));
}

std::vector<Rumble> rumbles_asked(Window& window) {
    return test_pads(window).asked;
}

bool set_focused(Window& window, bool focused) {
    TestPlatform* platform = test_platform(window);
    if (platform == nullptr) {
        return false;
    }
    platform->set_focused(focused);
    return true;
}

void sound_through(Window& window, std::unique_ptr<SoundOutput> output) {
    WindowSeams::of(window).tone = tone_on(std::move(output));
}

void sound_as_on_a_desktop(Window& window) {
    WindowSeams::of(window).tone = std::make_unique<Tone>(Desktop::user);
}

}  // namespace toolkit::testing
