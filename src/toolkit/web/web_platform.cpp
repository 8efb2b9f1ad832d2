// The page as a desktop: one canvas filling the viewport, its backing store the viewport's
// size times the device's pixel ratio; keys, resizes and a change of ratio from the page's
// own events (page.js); the loop's steps called by the page's timers, as its main thread may
// never sleep.
#include <emscripten.h>

#include <memory>

#include "toolkit/page_loop.hpp"
#include "toolkit/pixels.hpp"
#include "toolkit/platform.hpp"

namespace toolkit {

namespace {

// clang-format off
EM_JS(void, page_open, (unsigned background), { Coilrun.open(background); });
EM_JS(void, page_set_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, page_set_icon, (const unsigned* words, int width, int height, int stride), {
    Coilrun.setIcon(HEAPU32, words >> 2, width, height, stride);
});
EM_JS(void, page_show, (), { Coilrun.show(); });
EM_JS(int, page_css_width, (), { return Coilrun.cssWidth(); });
EM_JS(int, page_css_height, (), { return Coilrun.cssHeight(); });
EM_JS(int, page_device_width, (), { return Coilrun.deviceWidth(); });
EM_JS(int, page_device_height, (), { return Coilrun.deviceHeight(); });
EM_JS(void, page_put, (const unsigned* words, int stride, int x, int y, int width, int height), {
    Coilrun.put(HEAPU32, words >> 2, stride, x, y, width, height);
});
EM_JS(void, page_drive, (), { Coilrun.drive(); });
// clang-format on

class WebPlatform;
WebPlatform* the_page = nullptr;
Window* driven = nullptr;

class WebPlatform final : public Platform {
  public:
    explicit WebPlatform(const Application& application) {
        page_open(word_of(Colour::parse(application.background)));
        the_page = this;
    }
    ~WebPlatform() override { the_page = nullptr; }
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void set_title(const std::string& title) override { page_set_title(title.c_str()); }
    void set_icon(const Pixels& icon) override {
        page_set_icon(icon.words, icon.width, icon.height, icon.stride);
    }
    // The page is the window: the board fits whatever viewport the browser gives it.
    void set_content_size(Size, Size) override {}
    Size size() const override { return {page_css_width(), page_css_height()}; }
    void show() override { page_show(); }

    // The page's main thread never sleeps: its timers call the steps.
    void wait(int) override {}
    bool end_requested() const override { return false; }
    std::optional<std::string> lost() const override { return std::nullopt; }

    Frame frame() override {
        return frame_in(buffer_, {page_device_width(), page_device_height()});
    }
    void show_frame(const Region& changed) override {
        const Pixels pixels = buffer_.pixels();
        for (const PixelRect& area : changed.areas()) {
            page_put(pixels.words, pixels.stride, area.x, area.y, area.width, area.height);
        }
    }

    void arrive(DesktopEvent event) { arrived().push_back(std::move(event)); }

  private:
    PixelBuffer buffer_;
};

}  // namespace

std::unique_ptr<Platform> open_desktop_platform(const Application& application) {
    return std::make_unique<WebPlatform>(application);
}

// The browser's allocator hands nothing back to a page's memory, which only grows; frames of
// every size a resize goes through reuse what is there.
void prepare_memory_for_frames() {}

void run_from_page(Window& window) {
    driven = &window;
    page_drive();
}

}  // namespace toolkit

// Called by page.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void coilrun_key(const char* keysym, int repeat) {
    if (toolkit::the_page != nullptr) {
        toolkit::the_page->arrive({toolkit::DesktopEvent::Kind::key, keysym, repeat != 0});
    }
}

EMSCRIPTEN_KEEPALIVE void coilrun_repaint() {
    if (toolkit::the_page != nullptr) {
        toolkit::the_page->arrive({toolkit::DesktopEvent::Kind::repaint, {}});
    }
}

// How long until the loop next needs a step, in milliseconds: -1 when only an event can bring
// one, -2 once it has ended.
EMSCRIPTEN_KEEPALIVE int coilrun_step() {
    if (toolkit::driven == nullptr) {
        return -2;
    }
    const toolkit::Window::Turn turn = toolkit::driven->step();
    return turn.ended ? -2 : turn.wait_ms;
}
}
